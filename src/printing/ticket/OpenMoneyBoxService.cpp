/*
 * Opens cash drawers by sending a pulse through the printers linked to them. open first checks the
 * stored configurations and shows a message if there are no printers or none has a drawer, then
 * hands the work to the print queue, where pulse visits the printers one after another.
 */
#include "printing/ticket/OpenMoneyBoxService.h"

#include "languagepack/Messages.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/Printer.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "utils/MLog.h"

bool OpenMoneyBoxService::isRelationMoneyBox(const QList<TicketPrinterConfiguration>& configurations)
{
    for (const auto& c : configurations) {
        // A configuration that does not say whether it has a drawer counts as having none.
        if (c.status != PrinterConfigurationStatus::disable && c.relationMoneyBox.value_or(false))
            return true;
    }
    return false;
}

QCoro::Task<> OpenMoneyBoxService::open()
{
    QList<TicketPrinterConfiguration> configurations = PrinterConfigurationHandler::queryConfigurations();
    if (configurations.isEmpty()) {
        PrintFeedback::toast(Messages::text(QStringLiteral("str_qxszdyj")));
        co_return;
    }
    if (!isRelationMoneyBox(configurations)) {
        PrintFeedback::toast(Messages::text(QStringLiteral("str_qzxpszzglqx")));
        co_return;
    }
    // The job holds its own copy of the list, as it may run after the local one is gone.
    PrintQueue::Job job = [configurations]() { return pulse(configurations); };
    co_await PrintQueue::instance().run(std::move(job));
}

QCoro::Task<> OpenMoneyBoxService::pulse(QList<TicketPrinterConfiguration> configurations)
{
    for (const auto& configuration : configurations) {
        // Only a printer with a drawer behind it has anything to do.
        if (configuration.status == PrinterConfigurationStatus::disable
            || !configuration.relationMoneyBox.value_or(false))
            continue;
        BaseAdapter* adapter = Printer::adapterFor(configuration.printerType);
        if (!adapter) {
            MLog::d(QStringLiteral("OpenMoneyBoxService"), QStringLiteral("skipped, no printer type"),
                    configuration.name.value_or(QString()));
            continue;
        }
        Printer printer(adapter, configuration);
        // Reset and pulse need a connection, but disconnect runs either way, and a printer that
        // fails to connect does not keep the next one from its turn.
        if (co_await printer.connect()) {
            co_await printer.reset();
            co_await printer.openMoneyBox();
        }
        co_await printer.disconnect();
    }
}
