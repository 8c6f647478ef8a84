#pragma once
// The refund receipt of an online order: the refund receipt with a "refund" ticket type,
// bare goods lines, the delivery fee in place of taxes and fee, and a longer tail.
#include "printing/ticket/RefundOrderPrintTemplate.h"

class TakeOutRefundOrderPrintTemplate : public RefundOrderPrintTemplate {
public:
    using RefundOrderPrintTemplate::RefundOrderPrintTemplate;

    // Puts this template into the online-order refund slot of PrintTemplates; safe to call again.
    static void install();

protected:
    std::pair<QString, QString> orderTypeLine() const override;
    void appendGoodsDetails(QString& t, const TicketPrintGoodsInfoBean& goods) const override;
    void appendCharges(QString& t) const override;
    int closingBlankLines() const override { return 4; }
};
