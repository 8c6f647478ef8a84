#pragma once
// The shift hand-over ticket: sales, recharges, payments, returns, times cards and the
// shift's times, each line switched by the shop's hand-over attributes.
#include "models/print/HandOverTicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <memory>

class HandOverPrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    HandOverPrintTemplate(const TicketPrinterConfiguration& configuration, const HandOverTicketPrintParam& param,
                          std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);

    QString createTemplate() const;

    // Puts this template into the hand-over slot of PrintTemplates; safe to call again.
    static void install();

private:
    bool on(HandOverTicketAttr attr) const;

    const HandOverTicketPrintParam& param;
    PrintStyleHandler printStyleHandler;
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration;
};
