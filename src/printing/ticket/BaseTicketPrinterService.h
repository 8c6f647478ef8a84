#pragma once
// One print job: print data in, tickets out on every enabled printer. Create it with
// std::make_shared and start print() without waiting; the job keeps the service alive
// and runs in the print queue, one printer after another.
#include "models/print/KitchenTicketParam.h"
#include "models/print/TicketPrinterConfiguration.h"

#include <QCoroTask>

#include <memory>

struct PrintOptions {
    // A reprint on the one printer below, always one copy.
    std::optional<bool> isMakeUp;
    bool isRestaurant = false;
    std::optional<TicketPrinterConfiguration> makeUpPrintConfiguration;
};

class BaseTicketPrinterService : public std::enable_shared_from_this<BaseTicketPrinterService> {
public:
    virtual ~BaseTicketPrinterService() = default;

    // Completes when the last printer has been disconnected.
    QCoro::Task<> print(PrintOptions options = {});
    // Prints job in the background (nobody awaits it); the log names step once it is done.
    static void printDetached(std::shared_ptr<BaseTicketPrinterService> job, PrintOptions options, const QString& step);

    virtual qint64 getPrintCount(const TicketPrinterConfiguration& configuration) const = 0;
    virtual qint64 getKitChenPrintCount(const TicketPrinterConfiguration& configuration) const;
    virtual QString createTemplate(const TicketPrinterConfiguration& configuration) const = 0;
    virtual QString createKitChenTicketTemplate(const TicketPrinterConfiguration& configuration) const;
    virtual bool needOpenBox() const;

    // Kitchen tickets of one printer: its goods scope, lines numbered from "1", one ticket
    // or (print way other than 1) one ticket per line joined into one text.
    QString handleKitchenTicketTemplate(const TicketPrinterConfiguration& configuration,
                                        const std::optional<KitchenTicketParam>& kitchen) const;

protected:
    // The restaurant receipt of a table order (cashier printers with isRestaurant).
    virtual QString createRestaurantTemplate(const TicketPrinterConfiguration& configuration) const;

    static qint64 count(const TicketPrinterConfiguration& configuration, const char* key);

private:
    QCoro::Task<> runJob(PrintOptions options);
    QCoro::Task<> printOn(const TicketPrinterConfiguration& configuration, const PrintOptions& options);
};
