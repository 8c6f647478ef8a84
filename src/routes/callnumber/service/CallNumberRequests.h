#pragma once
// The requests of the call-number page, the kitchen display and the take-meal screen,
// awaited one at a time. Each answer is either the envelope's data or the HttpError;
// nothing is thrown. Table pre-orders use the "OrderPre/" paths, every other order the
// "OrderOffline/" ones.
#include "models/CashierModel.h"
#include "models/order/CallNumberOrderGoodsInfoBean.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <optional>

namespace callnumberrequests {

constexpr int kPageSize = 20;
// The order tab that lists table pre-orders, on both screens.
constexpr int kPreOrderTab = 6;

// The call-number page's list query: the order tab's fields (0 to 6), "isPick" by the
// status tab (false on 1, true on 2) and the keyword when one was typed.
QueryCallNumberOrdersParam listQuery(int orderTab, int statusTab, const std::optional<QString>& keyword, int page);
// The kitchen display's query: the tab's fields (0 to 7); "isHave" true on tab 7 only.
QueryCallNumberOrdersParam kitchenQuery(int tabIndex, int page);
// The take-meal screen's query: the head office and the shop alone.
QueryCallNumberOrdersParam takeListQuery();

// The query as sent: keys in their order, absent values left out.
Json queryParams(const QueryCallNumberOrdersParam& query);
// The body of a take or prepare of one unit: "orderId", "commodityId", "count" 1,
// "wayValueId", "sunId", "addMaterialId", in this order, absent values as null.
Json unitBody(const CallNumberOrderGoodsInfoBean& line);

// GET "OrderPre/getCallNumberList" (pre-orders) or "OrderOffline/getCallNumberList".
QCoro::Task<RequestOutcome> queryOrders(bool preOrder, QueryCallNumberOrdersParam query);
// GET "OrderOffline/info" with "id".
QCoro::Task<RequestOutcome> queryOrderInfo(qint64 id);
// PUT ".../call" with "orderId" in the query.
QCoro::Task<RequestOutcome> callOrder(bool preOrder, qint64 orderId);
// POST ".../take" {"orderId"}: the whole order.
QCoro::Task<RequestOutcome> takeWholeOrder(bool preOrder, qint64 orderId);
// POST ".../take" with one unit of the line, by the line's pre-order mark.
QCoro::Task<RequestOutcome> takeOne(CallNumberOrderGoodsInfoBean line);
// POST ".../have" with one prepared unit of the line, by the line's pre-order mark.
QCoro::Task<RequestOutcome> prepareOne(CallNumberOrderGoodsInfoBean line);
// GET "OrderOffline/getTakeList".
QCoro::Task<RequestOutcome> queryTakeList();

} // namespace callnumberrequests
