// Renders a sale ticket of 100 goods lines to printer bytes (layout plus GBK encoding).
#include "languagepack/Messages.h"
#include "routes/setting/ticket_printer/GbkCodec.h"
#include "routes/setting/ticket_printer/OrderPrintTemplate.h"

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<TicketTemplateConfigurationService> allLinesOn()
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json attrs = Json::array();
    QString detail;
    for (int id = 1; id <= 17; ++id) {
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 1}});
        detail += QString::number(id) + ",";
    }
    service->setTemplates(Json::array({{{"type", 3}, {"detail", detail.toStdString()}}}));
    service->setAttributes(attrs);
    service->merge();
    return service;
}

TicketPrintParam hundredLines()
{
    TicketPrintParam p;
    p.shopName = "Korvane小店";
    p.orderNo = "XS202612140001";
    p.settleDate = "2026-12-14 09:30:00";
    p.shouldReceiveAmount = "1234.50";
    p.actualReceiveAmount = "1234.50";
    p.memberPhone = "13812345678";
    std::vector<TicketPrintGoodsInfoBean> lines;
    for (int i = 0; i < 100; ++i) {
        TicketPrintGoodsInfoBean g;
        g.goodsName = i % 3 == 0 ? QStringLiteral("红烧牛肉面（大份）") : QStringLiteral("Sparkling water 500ml");
        g.number = "2";
        g.price = "6.75";
        g.totalAmount = "13.50";
        if (i % 5 == 0)
            g.taste = "少辣";
        lines.push_back(g);
    }
    p.goodsBeans = lines;
    return p;
}

void BM_RenderSaleTicket100(benchmark::State& state, TicketPaperWidth width)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = width;
    const auto service = allLinesOn();
    const TicketPrintParam sale = hundredLines();
    for (auto _ : state) {
        const QString text = OrderPrintTemplate(printer, sale, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_RenderSaleTicket100, mm58, TicketPaperWidth::mm58);
BENCHMARK_CAPTURE(BM_RenderSaleTicket100, mm80, TicketPaperWidth::mm80);
BENCHMARK_MAIN();
