#pragma once
// The refund receipt: order number, time and the way the money went back, what went back,
// taxes and fee, and the amount paid back. The print service opens the cash drawer from the
// job; this text never does.
#include "models/print/RefundOrderTicketPrintParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class RefundOrderPrintTemplate : public BasePrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    RefundOrderPrintTemplate(const TicketPrinterConfiguration& configuration, const RefundOrderTicketPrintParam& param,
                             std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);
    virtual ~RefundOrderPrintTemplate() = default;

    QString createTemplate() const;

    // Puts this template into the refund slot of PrintTemplates; safe to call again.
    static void install();

protected:
    // The caption and value of the order-type line.
    virtual std::pair<QString, QString> orderTypeLine() const;
    // The add-on, practice and tax lines under one goods line.
    virtual void appendGoodsDetails(QString& t, const TicketPrintGoodsInfoBean& goods) const;
    // How the money went back: one way on the caption's line, or each way with its amount.
    void appendRefundWays(QString& t) const;
    // The lines between the goods and the refund amount.
    virtual void appendCharges(QString& t) const;
    virtual int closingBlankLines() const { return 2; }

    const RefundOrderTicketPrintParam& param;
};
