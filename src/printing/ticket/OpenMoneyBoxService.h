#pragma once
// Opens the cash drawer outside a print job, through every enabled printer linked to it.
#include "models/print/TicketPrinterConfiguration.h"

#include <QCoroTask>
#include <QList>

class OpenMoneyBoxService {
public:
    // Callers need not wait; the pulse goes through the print queue.
    static QCoro::Task<> open();
    // True when a printer that is not disabled has a linked drawer.
    static bool isRelationMoneyBox(const QList<TicketPrinterConfiguration>& configurations);

private:
    static QCoro::Task<> pulse(QList<TicketPrinterConfiguration> configurations);
};
