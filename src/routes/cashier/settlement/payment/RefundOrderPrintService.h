#pragma once
// The print jobs of a saved refund: the refund receipt for the cashier printers and the
// refund kitchen ticket for the kitchen printers. The receipt says how the money went back (the
// saved refund's way, or each way of a combined payment with its amount); a refund that pays
// any cash back pulses the cash drawer on printers linked to one, any other leaves it shut.
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/SettleOrderInfoBean.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "utils/Json.h"

#include <optional>
#include <vector>

class RefundOrderPrintService {
public:
    // A way the money went back ("payWay" code) and how much went that way.
    struct Way {
        qint64 payWay = 0;
        double amount = 0.0;
    };
    // The two ways of a combined payment's refund as its body sent them; none for a refund that
    // goes back one way.
    static std::vector<Way> waysSent(const Json& refundBody);

    // Starts the print run and returns at once. sendAmount: the delivery fee of an online
    // order (even 0 selects the online-order layout); originalOrderInfo: the refunded
    // order's facts for the kitchen ticket; ways: those of a combined payment (waysSent), else
    // the saved refund's own way takes the whole amount.
    static void printRefundOrderTicket(const SettleOrderInfoBean& order,
                                       std::optional<double> sendAmount = std::nullopt,
                                       std::optional<OrderRefundOriginalOrderInfo> originalOrderInfo = std::nullopt,
                                       const std::vector<Way>& ways = {});

    static RefundOrderTicketPrintParam refundTicket(const SettleOrderInfoBean& order, std::optional<double> sendAmount,
                                                    const std::vector<Way>& ways = {});
    // The paper's refund method: the one way (payWay, paySoft), or each of ways with its amount.
    static void nameWays(RefundOrderTicketPrintParam& paper, std::optional<qint64> payWay,
                         std::optional<qint64> paySoft, const std::vector<Way>& ways);
    // Cash goes back by one of the ways: the drawer opens to pay it out.
    static bool paysOutCash(const SettleOrderInfoBean& order, const std::vector<Way>& ways = {});
    // None when the refund has no lines.
    static std::optional<KitchenTicketParam>
    kitchenTicket(const SettleOrderInfoBean& order, const RefundOrderTicketPrintParam& receipt,
                  const std::optional<OrderRefundOriginalOrderInfo>& originalOrderInfo);
    // One refunded line as the kitchen reads it.
    static TicketPrintGoodsInfoBean _convertPrintGoodsInfo(const CommodityDetail& line);
};
