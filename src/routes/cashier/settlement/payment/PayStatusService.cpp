/*
 * Builds the parameters of the payment status requests and returns each call's outcome as a task.
 * These are plain functions, not coroutines: the order and the shop's ids are read before the task
 * is returned, so a caller's order need not outlive the call.
 */
#include "routes/cashier/settlement/payment/PayStatusService.h"

#include "common/Global.h"
#include "common/RequestParams.h"

namespace paystatus {

namespace {

// A missing id keeps its key in the request, with JSON null as its value: an id of 7 goes out as
// 7, none as null, never as 0.
Json payIdOrNull(const std::optional<qint64>& id)
{
    return id ? Json(*id) : Json();
}

} // namespace

QCoro::Task<RequestOutcome> requestPayLink(const SettleOrderInfoBean& order)
{
    Json params = Json::object();
    params["hqId"] = payIdOrNull(Global::getHqId());
    params["shopId"] = payIdOrNull(Global::getShopId());
    // An order without a number sends an empty string here, and one without a paid amount sends 0.
    params["orderNo"] = order.orderNo.value_or(QString()).toStdString();
    params["amount"] = order.paidAmount.value_or(0.0);
    params["mac"] = requestparams::macNo();
    params["isOtherPayChannel"] = false;
    return requestOutcome(HttpCall::get(QStringLiteral("PayOrder/getPayLink"), std::move(params)));
}

QCoro::Task<RequestOutcome> queryPayStatus(const SettleOrderInfoBean& order)
{
    Json params = Json::object();
    params["orderNo"] = order.orderNo.value_or(QString()).toStdString();
    params["shopId"] = payIdOrNull(Global::getShopId());
    return requestOutcome(HttpCall::get(QStringLiteral("PayOrder/getOrderPayStatus"), std::move(params)));
}

QCoro::Task<RequestOutcome> queryOrder(const SettleOrderInfoBean& order)
{
    Json params = Json::object();
    params["id"] = payIdOrNull(order.id);
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/info"), std::move(params)));
}

QCoro::Task<RequestOutcome> confirmReceipt(std::optional<qint64> orderId, std::optional<qint64> point)
{
    Json params = Json::object();
    params["orderId"] = payIdOrNull(orderId);
    params["point"] = point.value_or(0);
    return requestOutcome(HttpCall::put(QStringLiteral("OrderOffline/updateOrderPayStatus"), {}, std::move(params)));
}

} // namespace paystatus
