#pragma once
// A refund receipt.
#include "models/print/TicketPrintBaseParam.h"
#include "models/print/TicketPrintGoodsInfoBean.h"

// One way a refund's money went back and how much of it went that way.
struct RefundWayLine {
    std::optional<QString> way;
    std::optional<QString> amount;

    template <class V>
    void fields(V& v)
    {
        v("way", way);
        v("amount", amount);
    }
};

struct RefundOrderTicketPrintParam : TicketPrintBaseParam {
    std::optional<QString> orderNo;
    std::optional<QString> settleDate;
    // How the money went back ("Cash payment", "Mobile payment (WeChat)", ...).
    std::optional<QString> refundWay;
    // A refund that went back more than one way (a combined payment): each with its amount.
    std::optional<std::vector<RefundWayLine>> refundWays;
    std::optional<std::vector<TicketPrintGoodsInfoBean>> commodities;
    std::optional<QString> backAmount;
    std::optional<QString> sendAmount;
    std::optional<bool> isTakeOutOrder;
    std::optional<QString> taxAmount;
    std::optional<QString> commission;

    template <class V>
    void fields(V& v)
    {
        baseFields(v);
        v("orderNo", orderNo);
        v("settleDate", settleDate);
        v("refundWay", refundWay);
        v("refundWays", refundWays);
        v("commodities", commodities);
        v("backAmount", backAmount);
        v("sendAmount", sendAmount);
        v("isTakeOutOrder", isTakeOutOrder);
        v("taxAmount", taxAmount);
        v("commission", commission);
    }
};
