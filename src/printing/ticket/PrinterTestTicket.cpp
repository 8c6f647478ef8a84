/*
 * Builds a sample receipt with fixed goods and prints it through the shared queue. print wraps the
 * whole exchange with the printer in one Job and awaits PrintQueue, so it finishes only after the
 * earlier jobs and its own are over.
 */
#include "printing/ticket/PrinterTestTicket.h"

#include "languagepack/Messages.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/Printer.h"
#include "utils/MLog.h"

QString PrinterTestTicket::build(const TicketPrinterConfiguration& configuration)
{
    // The paper width decides the layout: the goods columns add up to 48 on 80 mm and to 32 on 58
    // mm. Without a width the goods title and rows shrink to bare line ends.
    const PrintStyleHandler h(configuration.ticketPaperWidth);
    QString t;
    t += h.newLine();
    t += h.createCenterTextLine(Messages::text("str_korvanexiaodian"));
    t += h.newLine();
    t += h.createJustifiedTextLine(Messages::text("str_dingdanhao0"), QStringLiteral("NO.1234567809"));
    t += h.createJustifiedTextLine(Messages::text("str_jiesuanshijian0"), QStringLiteral("2022-06-15 14:20"));
    t += h.createJustifiedTextLine(Messages::text("str_zhifufangshi8"), Messages::text("str_xianjinzhifu"));
    t += h.newLine();
    t += h.createGoodsListTitleLine();
    t += h.createGoodsInfoLine(Messages::text("str_csspa"), QStringLiteral("1"), QStringLiteral("3.00"),
                               QStringLiteral("3.00"));
    t += h.createGoodsInfoLine(Messages::text("str_csspb"), QStringLiteral("2"), QStringLiteral("3.00"),
                               QStringLiteral("6.00"));
    t += h.createGoodsInfoLine(Messages::text("str_csspc"), QStringLiteral("3"), QStringLiteral("3.00"),
                               QStringLiteral("9.00"));
    t += h.newLine();
    return t;
}

QCoro::Task<> PrinterTestTicket::print(TicketPrinterConfiguration configuration, BaseAdapter* adapter)
{
    // The job holds a copy of the configuration but only a pointer to the adapter, so the adapter
    // must outlive the wait in the queue.
    PrintQueue::Job job = [configuration, adapter]() -> QCoro::Task<> {
        MLog::d(QStringLiteral("PrinterTestTicket"), QStringLiteral("print"), configuration.name.value_or(QString()));
        Printer printer(adapter, configuration);
        if (!co_await printer.connect())
            co_return; // the connect has told the user; nothing is sent
        co_await printer.reset();
        co_await printer.writeWithString(build(configuration));
        co_await printer.disconnect();
    };
    // run keeps the lambda in its own frame until the job ends, which the job's coroutine needs to
    // reach its captures.
    co_await PrintQueue::instance().run(std::move(job));
}
