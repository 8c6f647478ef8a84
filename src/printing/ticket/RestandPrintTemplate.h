#pragma once
// The cashier-side copy of a table order event (order, added dishes, a return, a cancelled
// order, a change of table, the bills): the goods with modification marks, the ticket kind
// and, for the pre-checkout bill, its amounts.
#include "models/print/RestandPrintParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class RestandPrintTemplate : public BasePrintTemplate {
public:
    // Without a service the shop's current one is used; with none every gated line is off.
    RestandPrintTemplate(const TicketPrinterConfiguration& configuration, const RestandPrintParam& param,
                         std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration = nullptr);

    // Empty text for a job without a kind.
    QString createCashierOrderTemplate() const;

    // Puts this template into the restaurant slot of PrintTemplates; safe to call again.
    static void install();
    // The caption of a ticket kind; empty for an unknown kind.
    static QString typeCaption(std::optional<qint64> type);

private:
    void appendHead(QString& t) const;
    void appendGoods(QString& t) const;
    void appendFoot(QString& t) const;

    const RestandPrintParam& param;
};
