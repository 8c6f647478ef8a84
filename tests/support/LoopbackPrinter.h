#pragma once
// A network printer on 127.0.0.1 as the printer pages store it: enabled, no copies of any
// ticket yet (tests set the counts they print); NetworkAdapter::setPortForTesting points it at
// a FakePrinter.
#include "models/print/TicketPrinterConfiguration.h"

inline TicketPrinterConfiguration loopbackPrinter(const QString& id, TicketPointType point = TicketPointType::cashier,
                                                  TicketPaperWidth width = TicketPaperWidth::mm80)
{
    TicketPrinterConfiguration c;
    c.id = id;
    c.name = id;
    c.printerType = PrinterType::network;
    c.ipAddress = QStringLiteral("127.0.0.1");
    c.ticketPaperWidth = width;
    c.status = PrinterConfigurationStatus::enable;
    c.ticketPointType = point;
    c.printCountBean = TicketPrintCountBean{};
    return c;
}
