/*
 * Builds the JSON that joins, moves or merges tables, sends it through deskrequests, and prepares
 * the change-table tickets. relationBody makes what editStatus sends, while moveQuery serves both
 * changeDesk and consolidateOrders, which also carry the kitchen's record over once the server has
 * accepted. For a change of table the data runs from queryDeskOrders through changeTicketDesk into
 * printChangeTickets. The coroutines take tables and bodies by value, because a reference could
 * dangle while a request is awaited.
 */
#include "routes/cashier/restaurant/TableOperationRequests.h"

#include "common/Global.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/common/ServiceFeedback.h"
#include "routes/common/UnknownAttempts.h"
#include "utils/MLog.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tableops {

namespace {

const QString kTableOperationRequestsPlace = QStringLiteral("TableOperation");

void putText(Json& query, const char* key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        query[key] = value->toStdString();
}

// Only an absent id is left out; an id of 0 is still sent.
void putId(Json& query, const char* key, const std::optional<qint64>& value)
{
    if (value)
        query[key] = *value;
}

} // namespace

// With ids 12 and 15 and status 8 this gives id 12, status 8, dinersNum 0 and relationId [12, 15],
// so the order of ids decides which table leads. An empty list gives a null id and an empty array.
Json relationBody(const std::vector<qint64>& ids, int status)
{
    Json body = Json::object();
    body["id"] = ids.empty() ? Json() : Json(ids.front());
    body["status"] = status;
    body["dinersNum"] = 0;
    body["relationId"] = Json(ids);
    return body;
}

Json moveQuery(const DeskModel& out, const DeskModel& in)
{
    Json query = Json::object();
    putId(query, "oldDeskId", out.id);
    putId(query, "deskId", in.id);
    putText(query, "deskName", in.deskName);
    putId(query, "areaId", in.areaId);
    putText(query, "areaName", in.areaName);
    return query;
}

QCoro::Task<deskrequests::Answer> editStatus(Json body)
{
    // The dump has to come before the request, which moves the body away.
    MLog::d(kTableOperationRequestsPlace, QStringLiteral("editStatus"), QString::fromStdString(body.dump()));
    co_return co_await deskrequests::put(QStringLiteral("EsShopDesk/editStatus"), Json::object(), std::move(body));
}

QCoro::Task<deskrequests::Answer> changeDesk(DeskModel out, DeskModel in)
{
    deskrequests::Answer answer
        = co_await deskrequests::patch(QStringLiteral("OrderPre/updateDeskId"), moveQuery(out, in));
    // The party sits at the new table now: what the kitchen had of it goes along.
    if (answer.ok() && out.id && in.id)
        tablekitchen::moved(*out.id, *in.id);
    co_return answer;
}

// As in changeDesk, the kitchen record moves only after an accepted request and only when both ids
// exist, since both are dereferenced.
QCoro::Task<deskrequests::Answer> consolidateOrders(DeskModel out, DeskModel in)
{
    deskrequests::Answer answer
        = co_await deskrequests::patch(QStringLiteral("OrderPre/consolidateOrders"), moveQuery(out, in));
    if (answer.ok() && out.id && in.id)
        tablekitchen::moved(*out.id, *in.id);
    co_return answer;
}

QCoro::Task<OrdersRead> queryDeskOrders(DeskModel desk, QWidget* context)
{
    // The widget may be destroyed during the request, so it is watched here and read again only
    // when a toast is due.
    QPointer<QWidget> where(context);
    Json query = Json::object();
    // A missing shop or table id goes out as null instead of being dropped, unlike in moveQuery.
    query["shopId"] = Global::getShopId() ? Json(*Global::getShopId()) : Json();
    query["tableId"] = desk.id ? Json(*desk.id) : Json();
    query["isFictitious"] = false;
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("OrderPre/find"), query);
    if (!answer.ok()) {
        MLog::d(kTableOperationRequestsPlace, QStringLiteral("queryDeskOrders"), answer.error->toString());
        ToastMan::show(answer.error->messageText(), where.data());
        co_return OrdersRead{};
    }
    const Json data = answer.data.value_or(Json());
    // No data, a non-array or an empty array all count as a successful read without orders.
    if (!data.is_array() || data.empty())
        co_return OrdersRead{{}, true};
    ReadError error;
    std::optional<std::vector<DeskOrderModel>> orders = listFromJson<DeskOrderModel>(data, &error);
    if (!orders) {
        // Nothing is thrown: the exception object only carries the key and reason of the parse
        // error into the shared report.
        const auto failure = std::make_exception_ptr(std::runtime_error(error.key + ": " + error.reason));
        servicefeedback::report(kTableOperationRequestsPlace, QStringLiteral("queryDeskOrders"), failure,
                                servicefeedback::ToastOther::Generic);
        co_return OrdersRead{};
    }
    co_return OrdersRead{deskrequests::mergeByState(*orders), true};
}

// An empty list gives false, so callers must check OrdersRead::ok before relying on the answer.
bool holdsPaidOrder(const std::vector<DeskOrderModel>& orders)
{
    return std::any_of(orders.begin(), orders.end(), [](const DeskOrderModel& o) { return o.isDelete == 1; });
}

// Works on its own copy of the table, replacing the groups it came with. An order that covert
// turns into nothing is left out of the tickets.
DeskModel changeTicketDesk(DeskModel out, const std::vector<DeskOrderModel>& orders)
{
    std::vector<DeskOrderType> groups;
    for (const DeskOrderModel& order : orders)
        if (std::optional<DeskOrderType> group = DeskOrderType::covert(order))
            groups.push_back(std::move(*group));
    out.orderGroups = std::move(groups);
    out.handleType = 5;
    return out;
}

QString orderedDishesText(const DeskModel& desk)
{
    Json lines = Json::array();
    for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
        if (group.isDelete.value_or(-1) == 0)
            for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                if (line.commodityExtraType != 2 && line.updateType != 2 && line.updateType != 3)
                    lines.push_back(Json{{"name", line.name.value_or(QString()).toStdString()},
                                         {"number", line.number.value_or(0.0)}});
    return lines.empty() ? QString() : unknownattempts::goodsListText(lines, "name", "number");
}

void printChangeTickets(DeskModel out, const DeskModel& in)
{
    // Set again here so that a table not built by changeTicketDesk prints as the same operation.
    out.handleType = 5;
    MakeOrderPrintService().singleDeskMakeOrderPrint(out, QString(), false, in);
}

} // namespace tableops
