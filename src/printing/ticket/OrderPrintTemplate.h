#pragma once
// The sale receipt of a paid retail or restaurant order, also printed on reprint.
#include "models/print/TicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

class OrderPrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    OrderPrintTemplate(const TicketPrinterConfiguration& configuration, const TicketPrintParam& param,
                       std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);

    QString createCashierOrderTemplate() const;

private:
    bool on(SaleTicketAttr attr) const;
    void appendHead(QString& t) const;
    void appendGoods(QString& t) const;
    void appendAmounts(QString& t) const;
    void appendMemberAndFooter(QString& t) const;

    const TicketPrinterConfiguration& configuration;
    const TicketPrintParam& param;
    PrintStyleHandler printStyleHandler;
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration;
};

// A text field is present when it is set and not empty.
inline bool isPresent(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}
