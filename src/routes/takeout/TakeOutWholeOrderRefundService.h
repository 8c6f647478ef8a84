#pragma once
// The whole-order refund of an online order paid by combined payment: the body the orders
// tab sends for its own orders, built from the online order, posted without the settlement
// pages; then the success toast and the refund receipt with the order's delivery fee and its
// way of serving.
#include "models/order/OrderDetailBean.h"
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/takeout/TakeOutOrderDetailModel.h"

#include <QCoroTask>

class QWidget;

class TakeOutWholeOrderRefundService {
public:
    // The online order as the refund body needs it (lines with their pictures as "picPath").
    static OrderDetailBean asRefundedOrder(const TakeOutOrderDetailModel& order);
    static RefundSettleMakeOrderParam createParams(const TakeOutOrderDetailModel& order);
    // The refunded order's facts for the refund receipt: its source (2 scan-to-order, 3 mall),
    // table, meal code and way of serving.
    static OrderRefundOriginalOrderInfo originalOrderInfo(const TakeOutOrderDetailModel& order);
    // Posts body under page's loading overlay; true once the server has refunded.
    static QCoro::Task<bool> wholeOrderRefund(QWidget* page, TakeOutOrderDetailModel order,
                                              RefundSettleMakeOrderParam body);
};
