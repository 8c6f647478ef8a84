#pragma once
// The shift hand-over ticket: sales, recharges, payments, returns, times cards and the
// shift's times, each line switched by the shop's hand-over attributes.
#include "models/print/HandOverTicketPrintParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class HandOverPrintTemplate : public BasePrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    HandOverPrintTemplate(const TicketPrinterConfiguration& configuration, const HandOverTicketPrintParam& param,
                          std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);

    QString createTemplate() const;

    // Puts this template into the hand-over slot of PrintTemplates; safe to call again.
    static void install();

private:
    const HandOverTicketPrintParam& param;
};
