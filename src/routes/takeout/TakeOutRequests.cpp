/*
 * Turns typed arguments into back-office HTTP calls and hands back their tasks, while the two
 * query builders at the end fill the parameters that the order list calls send. The request
 * functions hold no co_await themselves: each reads its arguments and builds the call before it
 * returns the task, so a reference passed in need not outlive the call.
 */
#include "routes/takeout/TakeOutRequests.h"

#include <nlohmann/json.hpp>

namespace takeoutrequests {

QCoro::Task<RequestOutcome> querySetting()
{
    return requestOutcome(HttpCall::get(QStringLiteral("wechat/getMiniproparmSetting")));
}

QCoro::Task<RequestOutcome> queryOrders(const QueryTakeOutOrdersParam& query)
{
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/smallList"), toJson(query)));
}

// Bypasses requestOutcome, so the caller has no ok flag to check and must handle a failure where
// it awaits the task.
QCoro::Task<Json> queryOrderPage(const QueryTakeOutOrdersParam& query)
{
    return HttpManager::instance().request(HttpCall::get(QStringLiteral("OrderOffline/smallList"), toJson(query)));
}

QCoro::Task<RequestOutcome> queryOrderInfo(const QString& orderNo)
{
    return requestOutcome(
        HttpCall::get(QStringLiteral("OrderOffline/getOrderInfo"), Json{{"orderNo", orderNo.toStdString()}}));
}

QCoro::Task<RequestOutcome> updateOrderReadStatus(qint64 orderId)
{
    // The empty HttpData holds the place of the body, which puts orderId into the query argument
    // after it.
    return requestOutcome(
        HttpCall::put(QStringLiteral("OrderOffline/updateOrderReadStatus"), HttpData(), Json{{"orderId", orderId}}));
}

QCoro::Task<RequestOutcome> acceptOrRefuse(const QString& orderNo, int optState)
{
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/take-out-food-order-accept-or-refuse"),
                                        Json{{"orderNo", orderNo.toStdString()}, {"optState", optState}}));
}

QCoro::Task<RequestOutcome> pickUpGoods(const QString& orderNo)
{
    return requestOutcome(
        HttpCall::get(QStringLiteral("OrderOffline/user-pick-up-goods"), Json{{"orderNo", orderNo.toStdString()}}));
}

QCoro::Task<RequestOutcome> sendOrder(qint64 orderId)
{
    return requestOutcome(
        HttpCall::put(QStringLiteral("OrderOffline/sendOrder"), HttpData(), Json{{"orderId", orderId}}));
}

QCoro::Task<RequestOutcome> receiptOrder(qint64 orderId)
{
    return requestOutcome(
        HttpCall::put(QStringLiteral("OrderOffline/receiptOrder"), HttpData(), Json{{"orderId", orderId}}));
}

QCoro::Task<RequestOutcome> stopRefundOrder(const QString& orderNo)
{
    // The number travels under the key refundOrderNo here, not orderNo as in the other calls.
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/take-out-food-stop-refund-order"),
                                        Json{{"refundOrderNo", orderNo.toStdString()}}));
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QueryTakeOutOrdersParam pollQuery(const QDate& from, const QDate& to)
{
    QueryTakeOutOrdersParam q;
    q.page = 1;
    q.size = 999;
    q.isRead = false;
    q.orderSourceList = QStringLiteral("5,6");
    q.statusList = QStringLiteral("2,5,10,11");
    // Both days count in full: with from and to on 2026-12-15 the range runs from 2026-12-15
    // 00:00:00 to 2026-12-15 23:59:59.
    q.searchStartTime = dayText(from) + QStringLiteral(" 00:00:00");
    q.searchEndTime = dayText(to) + QStringLiteral(" 23:59:59");
    return q;
}

QueryTakeOutOrdersParam listQuery(int page, qint64 status, const std::optional<QString>& keyword, const QDate& start,
                                  const QDate& end, std::optional<qint64> shopId)
{
    QueryTakeOutOrdersParam q;
    q.page = page;
    q.size = 20;
    q.shopId = shopId;
    q.orderNo = keyword;
    q.orderSourceList = QStringLiteral("5,6");
    // A keyword that is present but empty is no search, so the status and the days still apply.
    const bool searching = keyword && !keyword->isEmpty();
    // Either status or statusList is set, not both. Status 5 without a keyword sends status 5
    // alone; status 5 with keyword "1702" drops the 5 and sends the whole list with isPay 1, as
    // status 0 does.
    if (status != 0 && !searching) {
        q.status = status;
    } else {
        q.statusList = QStringLiteral("2,3,4,5,6,7,8,9,10,11,12");
        q.isPay = 1;
    }
    if (!searching) {
        q.searchStartTime = dayText(start) + QStringLiteral(" 00:00:00");
        q.searchEndTime = dayText(end) + QStringLiteral(" 23:59:59");
    }
    return q;
}

} // namespace takeoutrequests
