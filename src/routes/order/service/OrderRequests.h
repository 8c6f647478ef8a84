#pragma once
// The requests of the orders tab: one page of the shop's order list and one order in full
// with its member.
#include "http/HttpError.h"
#include "models/member/MemberInfoBean.h"
#include "models/order/OrderDetailBean.h"
#include "models/order/QueryOfflineOrdersParam.h"
#include "routes/common/RequestOutcome.h"
#include "utils/Json.h"

#include <QCoroTask>

#include <QDate>

#include <exception>
#include <functional>
#include <optional>

namespace orderrequests {

constexpr int kPageSize = 20;

// The list's query code of a type filter row: row 0 (all) sends none, row 5 (self-service)
// sends 8, rows 1 to 4 send their own number.
std::optional<qint64> formatOrderType(int selectedType);

// The list query of the logged-in shop. A non-empty keyword searches every order, so it
// carries neither the type nor the days.
QueryOfflineOrdersParam listQuery(int page, int selectedType, const std::optional<QString>& keyword,
                                  const std::optional<QDate>& startDate, const std::optional<QDate>& endDate);

// The query's parameters as sent: absent and empty values left out.
Json queryParams(const QueryOfflineOrdersParam& query);

// GET "OrderOffline/appList"; throws the request's HttpError.
QCoro::Task<Json> queryOrders(const QueryOfflineOrdersParam& query);

// An order in full and the member it names.
struct OrderDetailAnswer {
    RequestOutcome order; // the order's read
    std::optional<OrderDetailBean> detail; // none for a null or unreadable answer
    bool unreadable = false;
    // The member lookup, asked only when the order names a customer phone.
    bool memberAsked = false;
    std::optional<MemberInfoBean> member;
    std::exception_ptr memberFailure;
};
// GET "OrderOffline/info" with the order's id: the order alone.
QCoro::Task<RecordAnswer<OrderDetailBean>> readOrderDetail(qint64 id);
// The same, then the member of the order's customer phone
// (an answer without a member is no failure: the order shows without member values).
QCoro::Task<OrderDetailAnswer> loadOrderDetail(qint64 id);

} // namespace orderrequests
