#pragma once
// The configured printers, kept as one JSON array under "ticketPrinterConfigrations".
// A stored text that cannot be read is kept under "ticketPrinterConfigrations.damaged"
// before it is overwritten. Every call reads the preference afresh; save and delete rewrite the whole array.
#include "models/print/TicketPrinterConfiguration.h"

#include <QList>

class PrinterConfigurationHandler {
public:
    static QList<TicketPrinterConfiguration> queryConfigurations(std::optional<TicketPointType> pointType
                                                                 = std::nullopt);
    static QList<TicketPrinterConfiguration> queryEnableConfigurations(std::optional<TicketPointType> pointType
                                                                       = std::nullopt);
    static void saveConfiguration(const TicketPrinterConfiguration& configuration);
    static void deleteConfiguration(const QString& id);

private:
    struct Stored {
        QList<TicketPrinterConfiguration> list;
        bool damaged = false;
        QString text;
    };
    static Stored readStored();
    static void writeStored(const Stored& before, const QList<TicketPrinterConfiguration>& list);
};
