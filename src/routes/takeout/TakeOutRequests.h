#pragma once
// The back-office requests of online orders: the shop's takeout settings, the order list,
// one order in full and the read mark.
#include "models/takeout/QueryTakeOutOrdersParam.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <optional>

namespace takeoutrequests {

// GET "wechat/getMiniproparmSetting".
QCoro::Task<RequestOutcome> querySetting();
// GET "OrderOffline/smallList" with the query as parameters.
QCoro::Task<RequestOutcome> queryOrders(const QueryTakeOutOrdersParam& query);
// The same for a paged list: the data, or HttpError.
QCoro::Task<Json> queryOrderPage(const QueryTakeOutOrdersParam& query);
// GET "OrderOffline/getOrderInfo" {"orderNo"}.
QCoro::Task<RequestOutcome> queryOrderInfo(const QString& orderNo);
// PUT "OrderOffline/updateOrderReadStatus" with "orderId" in the query and no body.
QCoro::Task<RequestOutcome> updateOrderReadStatus(qint64 orderId);

// GET "OrderOffline/take-out-food-order-accept-or-refuse" {"orderNo", "optState"}: 1 accept, 2 refuse.
QCoro::Task<RequestOutcome> acceptOrRefuse(const QString& orderNo, int optState);
// GET "OrderOffline/user-pick-up-goods" {"orderNo"}.
QCoro::Task<RequestOutcome> pickUpGoods(const QString& orderNo);
// PUT "OrderOffline/sendOrder" and "OrderOffline/receiptOrder" with "orderId" in the query.
QCoro::Task<RequestOutcome> sendOrder(qint64 orderId);
QCoro::Task<RequestOutcome> receiptOrder(qint64 orderId);
// GET "OrderOffline/take-out-food-stop-refund-order" {"refundOrderNo"}: a failed channel refund
// is stopped, to be handed out in cash.
QCoro::Task<RequestOutcome> stopRefundOrder(const QString& orderNo);

// The new-order poll: page 1 of 999 unread orders of both sources in the four states a new
// order can have, created from `from` 00:00:00 to `to` 23:59:59.
QueryTakeOutOrdersParam pollQuery(const QDate& from, const QDate& to);
// A page of the takeout list: 20 orders of both sources. Without a keyword: the chosen
// status (every listed state and paid only for 0) and the days; with one: every paid order
// of any day whose number matches.
QueryTakeOutOrdersParam listQuery(int page, qint64 status, const std::optional<QString>& keyword, const QDate& start,
                                  const QDate& end, std::optional<qint64> shopId);
// "2026-12-15"
QString dayText(const QDate& day);

} // namespace takeoutrequests
