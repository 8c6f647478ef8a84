#pragma once
// The print jobs of a saved refund: the refund receipt for the cashier printers and the
// refund kitchen ticket for the kitchen printers. The receipt says how the money went back (the
// saved refund's way); a refund paid back in cash pulses the cash drawer on printers linked to
// one, any other way leaves it shut.
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/SettleOrderInfoBean.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"

#include <optional>

class RefundOrderPrintService {
public:
    // Starts the print run and returns at once. sendAmount: the delivery fee of an online
    // order (even 0 selects the online-order layout); originalOrderInfo: the refunded
    // order's facts for the kitchen ticket.
    static void printRefundOrderTicket(const SettleOrderInfoBean& order,
                                       std::optional<double> sendAmount = std::nullopt,
                                       std::optional<OrderRefundOriginalOrderInfo> originalOrderInfo = std::nullopt);

    static RefundOrderTicketPrintParam refundTicket(const SettleOrderInfoBean& order, std::optional<double> sendAmount);
    // None when the refund has no lines.
    static std::optional<KitchenTicketParam>
    kitchenTicket(const SettleOrderInfoBean& order, const RefundOrderTicketPrintParam& receipt,
                  const std::optional<OrderRefundOriginalOrderInfo>& originalOrderInfo);
    // One refunded line as the kitchen reads it.
    static TicketPrintGoodsInfoBean _convertPrintGoodsInfo(const CommodityDetail& line);
};
