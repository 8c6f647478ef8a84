#pragma once
// The requests of the official QR-code payment on the scan page: the pay link, the polled pay
// status, the order's paid flag and the cashier's own confirmation. Each answer is a
// RequestOutcome; nothing is thrown.
#include "models/order/SettleOrderInfoBean.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

namespace paystatus {

// GET "PayOrder/getPayLink" {"hqId", "shopId", "orderNo", "amount", "mac", "isOtherPayChannel": false}.
QCoro::Task<RequestOutcome> requestPayLink(const SettleOrderInfoBean& order);
// GET "PayOrder/getOrderPayStatus" {"orderNo", "shopId"}.
QCoro::Task<RequestOutcome> queryPayStatus(const SettleOrderInfoBean& order);
// GET "OrderOffline/info" {"id"}.
QCoro::Task<RequestOutcome> queryOrder(const SettleOrderInfoBean& order);
// PUT "OrderOffline/updateOrderPayStatus", {"orderId", "point"} in the query (no point: 0).
QCoro::Task<RequestOutcome> confirmReceipt(std::optional<qint64> orderId, std::optional<qint64> point);

} // namespace paystatus
