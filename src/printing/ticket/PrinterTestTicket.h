#pragma once
// The fixed test ticket of the printer edit pages: one queued job that connects, resets
// the printer, writes the ticket once and disconnects. No cut, feed or drawer pulse, and
// copy counts do not apply. An unreachable printer gets nothing (the connect tells the user).
#include "models/print/TicketPrinterConfiguration.h"

#include <QCoroTask>
#include <QString>

class BaseAdapter;

class PrinterTestTicket {
public:
    static QString build(const TicketPrinterConfiguration& configuration);
    static QCoro::Task<> print(TicketPrinterConfiguration configuration, BaseAdapter* adapter);
};
