#pragma once
// The receipt of an online order from the mall or scan-to-order: the sale receipt's goods and
// member blocks under an order head that says how the order is served and when.
#include "printing/ticket/OrderPrintTemplate.h"

class TakeOutOrderPrintTemplate : public OrderPrintTemplate {
public:
    using OrderPrintTemplate::OrderPrintTemplate;

    QString createCashierOrderTemplate() const;

    // Puts this template into the online-order slot of PrintTemplates; safe to call again.
    static void install();

private:
    void appendOrderHead(QString& t) const;
    void appendServing(QString& t) const;
    void appendAmounts(QString& t) const;
};
