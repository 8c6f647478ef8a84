#pragma once
// The member recharge receipt: order number and time, the member's phone in full, what was
// paid in, the gift and the stored value after the recharge.
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class MemberRechargeOrderPrintTemplate : public BasePrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    MemberRechargeOrderPrintTemplate(const TicketPrinterConfiguration& configuration,
                                     const MemberRechargeTicketPrintParam& param,
                                     std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration
                                     = nullptr);

    QString createTemplate() const;

    // Puts this template into the recharge slot of PrintTemplates; safe to call again.
    static void install();

private:
    const MemberRechargeTicketPrintParam& param;
};
