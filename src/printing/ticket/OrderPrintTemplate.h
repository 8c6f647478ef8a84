#pragma once
// The sale receipt of a paid retail or restaurant order, also printed on reprint.
#include "models/print/TicketPrintParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class OrderPrintTemplate : public BasePrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    OrderPrintTemplate(const TicketPrinterConfiguration& configuration, const TicketPrintParam& param,
                       std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);

    QString createCashierOrderTemplate() const;

private:
    void appendHead(QString& t) const;
    void appendGoods(QString& t) const;
    void appendAmounts(QString& t) const;
    void appendMemberAndFooter(QString& t) const;

    const TicketPrintParam& param;
};
