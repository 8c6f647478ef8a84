#pragma once
// The requests of joining, changing and merging tables, shared by the table operations page
// of the map and the table selection page of the cart: their bodies and queries, the awaited
// read of a table's pre-orders and the change-table tickets.
#include "http/HttpError.h"
#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderModel.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace tableops {

// "EsShopDesk/editStatus" states of a table operation.
inline constexpr int kJoinStatus = 8;
inline constexpr int kMergeTablesStatus = 9;

// Join (8) or merge (9) of tables: "id" the first, "dinersNum" 0 and every id in "relationId".
Json relationBody(const std::vector<qint64>& ids, int status);
// The query of a change of table or a merge of orders: the out table's id, then the in
// table's id, name and area; absent or empty values are left out.
Json moveQuery(const DeskModel& out, const DeskModel& in);

QCoro::Task<deskrequests::Answer> editStatus(Json body);
// PATCH "OrderPre/updateDeskId" / "OrderPre/consolidateOrders" with moveQuery, no body.
QCoro::Task<deskrequests::Answer> changeDesk(DeskModel out, DeskModel in);
QCoro::Task<deskrequests::Answer> consolidateOrders(DeskModel out, DeskModel in);

struct OrdersRead {
    // Combined by state; empty when the table has none.
    std::vector<DeskOrderModel> orders;
    bool ok = false;
};
// The table's pre-orders ("OrderPre/find", not as a joint group). A failed request toasts its
// message over context; an answer that cannot be read toasts the generic failure. Both give
// ok false: a caller never takes a failed read for a table without orders.
QCoro::Task<OrdersRead> queryDeskOrders(DeskModel desk, QWidget* context);

bool holdsPaidOrder(const std::vector<DeskOrderModel>& orders);

// The table carrying its pre-orders as order groups and the change-of-table operation, as the
// change-table tickets read it.
DeskModel changeTicketDesk(DeskModel out, const std::vector<DeskOrderModel>& orders);
// The dishes of the table's ordered groups (those the kitchen had), named with their counts
// ("Americano ×1, Latte ×2"); empty when it holds none.
QString orderedDishesText(const DeskModel& desk);
// The restaurant and kitchen tickets of a change from out to in (out holds its order groups);
// nothing is printed when out has no ordered goods.
void printChangeTickets(DeskModel out, const DeskModel& in);

} // namespace tableops
