/*
 * Carries one print job from its options to finished tickets. print() queues runJob(), which
 * settles the list of printers and hands them to printOn() one after another. printOn() works out
 * the copies and the drawer, has the subclass build the text, and opens a connection only when
 * there is something to do. Kitchen subclasses can get their text from
 * handleKitchenTicketTemplate(), which filters, numbers and splits the goods.
 */
#include "printing/ticket/BaseTicketPrinterService.h"

#include "common/DetachedTask.h"

#include "printing/ticket/CommonHandler.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/Printer.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketPrintGoodsFilter.h"
#include "utils/MLog.h"

namespace {
const QString kBaseTicketPrinterServicePlace = QStringLiteral("BaseTicketPrinterService");
}

// With 0 copies printOn() builds no text, so a job kind that does not override this prints nothing
// on kitchen printers, except that a reprint forces one copy and then relies on the template being
// empty.
qint64 BaseTicketPrinterService::getKitChenPrintCount(const TicketPrinterConfiguration&) const
{
    return 0;
}

QString BaseTicketPrinterService::createKitChenTicketTemplate(const TicketPrinterConfiguration&) const
{
    return {};
}

bool BaseTicketPrinterService::needOpenBox() const
{
    return false;
}

QString BaseTicketPrinterService::createRestaurantTemplate(const TicketPrinterConfiguration&) const
{
    return {};
}

qint64 BaseTicketPrinterService::count(const TicketPrinterConfiguration& configuration, const char* key)
{
    return CommonHandler::countOf(configuration.printCountBean, QString::fromLatin1(key));
}

// lock() gives null instead of throwing when no shared_ptr owns the service; the job then has
// nothing that extends its life, hence the need for std::make_shared.
QCoro::Task<> BaseTicketPrinterService::print(PrintOptions options)
{
    // Keep the service alive for the whole job when the caller drops it.
    std::shared_ptr<BaseTicketPrinterService> self = weak_from_this().lock();
    // A named job: GCC 12 destroys a lambda temporary inside co_await twice.
    PrintQueue::Job job = [this, self, options]() { return runJob(options); };
    co_await PrintQueue::instance().run(std::move(job));
}

QCoro::Task<> BaseTicketPrinterService::runJob(PrintOptions options)
{
    const bool makeUp = options.isMakeUp.value_or(false);
    QList<TicketPrinterConfiguration> configurations;
    // A reprint never asks for the enabled printers. If it comes without a configuration the list
    // stays empty and the job ends without printing.
    if (makeUp) {
        if (options.makeUpPrintConfiguration)
            configurations.append(*options.makeUpPrintConfiguration);
    } else {
        configurations = PrinterConfigurationHandler::queryEnableConfigurations();
    }
    for (const auto& configuration : configurations) {
        // The try sits inside the loop so that one failing printer does not cost the following
        // ones their tickets. C++ allows no co_await in a handler, so the catch can only log.
        try {
            co_await printOn(configuration, options);
        } catch (const std::exception& e) {
            // The printer's connection is already closed by its destructor.
            MLog::d(kBaseTicketPrinterServicePlace, QStringLiteral("printer failed"),
                    configuration.name.value_or(QString()) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
}

void BaseTicketPrinterService::printDetached(std::shared_ptr<BaseTicketPrinterService> job, PrintOptions options,
                                             const QString& step)
{
    // The lambda captures nothing and takes its data by value: parameters are moved into the
    // coroutine frame, while captures would stay in the closure object, which is gone once
    // printDetached() returns.
    auto run = [](std::shared_ptr<BaseTicketPrinterService> service, PrintOptions o, QString s) -> QCoro::Task<> {
        QCoro::Task<> printing = service->print(std::move(o));
        co_await std::move(printing);
        MLog::d(kBaseTicketPrinterServicePlace, s, QStringLiteral("done"));
    };
    startDetached(run(std::move(job), std::move(options), step), nullptr, step);
}

QCoro::Task<> BaseTicketPrinterService::printOn(const TicketPrinterConfiguration& configuration,
                                                const PrintOptions& options)
{
    const bool makeUp = options.isMakeUp.value_or(false);
    // Only a normal job skips a disabled printer; a reprint goes to the printer it names whatever
    // its status.
    if (!makeUp && configuration.status == PrinterConfigurationStatus::disable)
        co_return;
    const bool kitchen = configuration.ticketPointType == TicketPointType::kitchen;
    const qint64 copies = makeUp ? 1 : (kitchen ? getKitChenPrintCount(configuration) : getPrintCount(configuration));
    // The drawer opens on its printer even when that printer prints no copy of this kind.
    const bool drawer = needOpenBox() && configuration.relationMoneyBox.value_or(false);
    QString text;
    if (copies > 0) {
        // isRestaurant changes only the cashier's receipt; a kitchen printer gets the kitchen
        // template on both branches. The text is built once, before connecting, and reused for
        // each copy.
        if (options.isRestaurant)
            text = kitchen ? createKitChenTicketTemplate(configuration) : createRestaurantTemplate(configuration);
        else
            text = kitchen ? createKitChenTicketTemplate(configuration) : createTemplate(configuration);
    }
    // A printer with nothing to print and no drawer to open is left alone.
    if (text.isEmpty() && !drawer)
        co_return;

    BaseAdapter* adapter = Printer::adapterFor(configuration.printerType);
    if (!adapter) {
        MLog::d(kBaseTicketPrinterServicePlace, QStringLiteral("skipped, no printer type"),
                configuration.name.value_or(QString()));
        co_return;
    }
    Printer printer(adapter, configuration);
    const bool connected = co_await printer.connect();
    // A refused connection is no exception: this printer gets neither text nor drawer kick, and
    // runJob() goes on with the next one.
    if (!connected) {
        co_await printer.disconnect();
        co_return;
    }
    co_await printer.reset();
    // The drawer is opened once per job and ahead of the text, so three copies still give a single
    // kick.
    if (drawer)
        co_await printer.openMoneyBox();

    // Text is empty here when the printer was reached just for its drawer; skipping the loop then
    // avoids feeding and cutting blank paper. Otherwise each copy gets its own feed and cut.
    if (!text.isEmpty()) {
        for (qint64 i = 0; i < copies; ++i) {
            co_await printer.writeWithString(text);
            co_await printer.write(EscPosCmd::FEED_BEFORE_CUT());
            co_await printer.cutPaper();
        }
    }
    co_await printer.disconnect();
}

QString BaseTicketPrinterService::handleKitchenTicketTemplate(const TicketPrinterConfiguration& configuration,
                                                              const std::optional<KitchenTicketParam>& kitchen) const
{
    if (!kitchen || !kitchen->commodities || kitchen->commodities->empty())
        return {};
    std::vector<TicketPrintGoodsInfoBean> lines
        = TicketPrintGoodsFilter::doFilter(configuration, *kitchen->commodities);
    if (lines.empty())
        return {};
    // Numbering follows the filter so that the ticket has no gaps: if 2 of 5 goods belong to this
    // printer they become "1" and "2".
    int serial = 1;
    for (auto& line : lines)
        line.serialNumber = QString::number(serial++);

    const auto& builder = PrintTemplates::kitchen();
    // An unset print way counts as 1, one ticket with all the lines.
    if (configuration.printWay.value_or(1) == 1) {
        KitchenTicketParam job = copyOf(*kitchen);
        job.commodities = lines;
        return PrintTemplates::build(builder, configuration, job);
    }
    QString joined;
    // Each line keeps the number it got in the full list, so three goods give three tickets
    // numbered "1", "2" and "3". The other fields of the kitchen data are copied into each ticket.
    for (const auto& line : lines) {
        KitchenTicketParam job = copyOf(*kitchen);
        job.commodities = std::vector<TicketPrintGoodsInfoBean>{copyOf(line)};
        joined += PrintTemplates::build(builder, configuration, job);
    }
    return joined;
}
