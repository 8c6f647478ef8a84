#pragma once
// Small helpers shared by the user-centre and hand-over tests.
#include "languagepack/Messages.h"
#include "printing/ticket/PrinterConfigurationHandler.h"

#include <QString>

namespace usertest {

inline QString text(const char* key)
{
    return Messages::text(QString::fromLatin1(key));
}

// The shop's one cashier printer on 127.0.0.1 (the test points the port at a fake),
// tied to the cash drawer, printing the hand-over ticket the given number of times.
inline void saveCashierPrinter(qint64 handoverCount)
{
    TicketPrinterConfiguration c;
    c.id = QStringLiteral("front");
    c.name = c.id;
    c.printerType = PrinterType::network;
    c.ipAddress = QStringLiteral("127.0.0.1");
    c.ticketPaperWidth = TicketPaperWidth::mm58;
    c.status = PrinterConfigurationStatus::enable;
    c.ticketPointType = TicketPointType::cashier;
    c.relationMoneyBox = true;
    c.printCountBean = TicketPrintCountBean{};
    c.printCountBean->handoverCount = handoverCount;
    PrinterConfigurationHandler::saveConfiguration(c);
}

} // namespace usertest
