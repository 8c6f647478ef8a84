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

protected:
    // The goods block: title, dividers, and each line with its remark, add-on, practice and tax.
    void appendGoods(QString& t) const;
    // The member figures under their switches, then a divider; only with a member phone. A
    // balance the job does not carry is left out.
    void appendMember(QString& t) const;

    const TicketPrintParam& param;

private:
    void appendHead(QString& t) const;
    void appendAmounts(QString& t) const;
    void appendMemberAndFooter(QString& t) const;
};
