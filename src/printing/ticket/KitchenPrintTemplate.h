#pragma once
// The kitchen ticket: what to prepare, return or change, in the big font, one dish a line.
// The print run has already cut the goods down to the printer's scope and numbered them.
// It has no shop switches, no shop name and no advertisement.
#include "models/print/KitchenTicketParam.h"
#include "printing/ticket/BasePrintTemplate.h"

class KitchenPrintTemplate : public BasePrintTemplate {
public:
    KitchenPrintTemplate(const TicketPrinterConfiguration& configuration, const KitchenTicketParam& param);

    // Empty text for a job without a kind: such a job prints nothing.
    QString createCashierOrderTemplate() const;
    // The goods lines; modification marks only when asked for.
    QString getKitchenCommodityData(const std::optional<std::vector<TicketPrintGoodsInfoBean>>& goods,
                                    bool marks) const;

    // Puts this template into the kitchen slot of PrintTemplates; safe to call again.
    static void install();

private:
    void appendOrderHead(QString& t, const QString& mark) const;

    const KitchenTicketParam& param;
};
