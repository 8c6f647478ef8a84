// Renders the sale, online-order, restaurant table and kitchen tickets of 100 goods lines to printer bytes
// (layout plus GBK encoding), and turns a saved order of 100 lines into its receipt job and bytes.
#include "languagepack/Messages.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/SettleLabelPrinter.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/OrderPrintTemplate.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "printing/ticket/TakeOutOrderPrintTemplate.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// One template of type 3 lists the ids 1 to 17 in its detail, and 17 attributes of the same type
// carry those ids with status 1. The two lists must stay in step: an id in only one of them has no
// partner when merge runs.
std::shared_ptr<TicketTemplateConfigurationService> allLinesOn()
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json attrs = Json::array();
    QString detail;
    for (int id = 1; id <= 17; ++id) {
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 1}});
        // Leaves a trailing comma: the text reads 1,2, and so on up to 17, with the comma after
        // it.
        detail += QString::number(id) + ",";
    }
    // The outermost braces are the list given to array, and the next pair makes one object from
    // its key and value pairs, so this is an array of one template.
    service->setTemplates(Json::array({{{"type", 3}, {"detail", detail.toStdString()}}}));
    service->setAttributes(attrs);
    service->merge();
    return service;
}

// Shared by the sale and online-order benchmarks, so a change here moves both results. The amounts
// are ready-made text; the head's 1234.50 is set on its own and is not added up from the lines.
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
        // 34 of the 100 names are Chinese and 66 are ASCII. The Chinese name has 9 characters,
        // which GBK stores in 18 bytes, and the other has 21 characters in 21 bytes, so layout and
        // encoding meet both widths.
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
    // Set in every benchmark of this file because the locale is shared by the whole process and a
    // filter may run any one of them alone.
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = width;
    const auto service = allLinesOn();
    const TicketPrintParam sale = hundredLines();
    // The configuration, service and parameters are made once. Building the template object,
    // laying out the text and encoding it are repeated, so the time covers these three.
    for (auto _ : state) {
        const QString text = OrderPrintTemplate(printer, sale, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

// An online delivery order of 100 lines: order head, receiver and delivery fee on top of the goods.
void BM_TakeOutTicket100(benchmark::State& state)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    const auto service = allLinesOn();
    // Not const, unlike in the sale benchmark: the same head and goods are taken over and the
    // delivery fields are added to them.
    TicketPrintParam order = hundredLines();
    order.orderSource = 3;
    order.sendType = 0;
    order.takeMealsNumber = "A017";
    order.pickUpDate = "2026-12-15 12:00";
    order.receiverName = "王女士";
    order.receiverPhone = "13800001111";
    order.receiverAddress = "人民路8号3楼";
    order.sendAmount = "4.00";
    for (auto _ : state) {
        const QString text = TakeOutOrderPrintTemplate(printer, order, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

// The head amounts agree with each other: 1350 less 10 discount is 1340 paid, and 1400 collected
// less 1340 gives 60 change.
SettleOrderInfoBean savedOrder100()
{
    SettleOrderInfoBean o;
    o.orderNo = "XS202612140001";
    o.createTime = "2026-12-14 09:30:00";
    o.payWay = 1;
    o.totalPrice = 1350.0;
    o.discount = 10.0;
    o.paidAmount = 1340.0;
    o.collection = 1400.0;
    o.changes = 60.0;
    std::vector<CommodityDetail> lines;
    for (int i = 0; i < 100; ++i) {
        CommodityDetail d;
        d.name = i % 3 == 0 ? QStringLiteral("红烧牛肉面（大份）") : QStringLiteral("Sparkling water 500ml");
        // Every fourth line has a count of 0.5 and type 2. Half of 6.75 is 3.375, which does not
        // fit in two decimals, while 2 x 6.75 is a plain 13.50.
        d.count = i % 4 == 0 ? 0.5 : 2.0;
        d.type = i % 4 == 0 ? 2 : 1;
        d.price = 6.75;
        d.commodityType = 1;
        if (i % 5 == 0)
            d.note = "少辣";
        lines.push_back(d);
    }
    o.detailList = lines;
    return o;
}

// Goal: at most 0.5 ms per receipt.
void BM_SavedOrderToReceipt100(benchmark::State& state)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    const auto service = allLinesOn();
    const SettleOrderInfoBean order = savedOrder100();
    PaymentTicketParams::Context context;
    context.shopName = "Korvane小店";
    for (auto _ : state) {
        // Inside the loop on purpose of the measurement: turning the saved order into ticket
        // parameters is timed together with layout and encoding.
        const TicketPrintParam sale = PaymentTicketParams::saleTicket(order, context);
        const QString text = OrderPrintTemplate(printer, sale, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

std::vector<TicketPrintGoodsInfoBean> hundredTableLines()
{
    std::vector<TicketPrintGoodsInfoBean> lines;
    for (int i = 0; i < 100; ++i) {
        TicketPrintGoodsInfoBean g;
        g.serialNumber = QString::number(i + 1);
        g.goodsName = i % 3 == 0 ? QStringLiteral("红烧牛肉面（大份）") : QStringLiteral("Sparkling water 500ml");
        g.number = "2";
        g.price = "6.75";
        g.totalAmount = "13.50";
        if (i % 5 == 0) {
            g.taste = "少辣";
            g.charging = "加蛋x1";
        }
        if (i % 7 == 0)
            g.practice = "汤面";
        lines.push_back(g);
    }
    return lines;
}

// A pre-checkout bill: every line of the ticket, amounts included.
void BM_RestaurantTicket100(benchmark::State& state, TicketPaperWidth width)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = width;
    const auto service = allLinesOn();
    RestandPrintParam bill;
    bill.shopName = "Korvane小店";
    bill.orderNo = "7001";
    bill.settleDate = "2026-12-14 19:30:00";
    bill.deskNumber = "大厅A01";
    bill.type = 8;
    bill.dinnerType = 0;
    // Equals the sum of the table lines, 100 x 13.50, with nothing taken off.
    bill.shouldReceiveAmount = "1350.00";
    bill.preferentialAmount = "0.00";
    bill.actualReceiveAmount = "1350.00";
    bill.commodities = hundredTableLines();
    for (auto _ : state) {
        const QString text = RestandPrintTemplate(printer, bill, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

// The kitchen template takes no configuration service, so allLinesOn is not needed; the goods are
// the same as on the restaurant bill.
void BM_KitchenTicket100(benchmark::State& state, TicketPaperWidth width)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = width;
    KitchenTicketParam job;
    job.type = 1;
    job.orderSource = 1;
    job.dinnerType = 2;
    job.deskNumber = "大厅A01";
    job.orderNo = "7001";
    job.settleDate = "2026-12-14 19:30:00";
    job.commodities = hundredTableLines();
    for (auto _ : state) {
        const QString text = KitchenPrintTemplate(printer, job).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

// 100 saved order lines to their price-label jobs in TSPL bytes, with the shipped template
// plus a custom text.
void BM_LabelJobs100(benchmark::State& state)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    PriceLabelModel labelTemplate = SettleLabelPrinter::defaultTemplate().value_or(PriceLabelModel{});
    // A copy of the first item, so the new one keeps all its other settings and only the mark and
    // the text differ. Being a copy, it also stays valid when push_back moves the list's storage.
    SubLabelItem custom = labelTemplate.labelData.front();
    custom.mLabelAttrValue = SubLabelItem::customTextMark;
    custom.customValue = QStringLiteral("新鲜直达");
    labelTemplate.labelData.push_back(custom);
    std::vector<CommodityDetail> lines;
    for (int i = 0; i < 100; ++i) {
        CommodityDetail l;
        l.name = i % 3 == 0 ? QStringLiteral("红烧牛肉面（大份）") : QStringLiteral("Sparkling water 500ml");
        l.barcode = QStringLiteral("69012345%1").arg(i, 4, 10, QLatin1Char('0'));
        l.price = 6.75;
        l.discountPrice = 6.5;
        l.count = 2;
        l.type = i % 4 == 0 ? 2 : 1;
        lines.push_back(l);
    }
    // One pass makes all 100 labels, so divide the reported time by 100 for one. The sizes are
    // summed only to give each job's bytes a use the compiler cannot drop.
    for (auto _ : state) {
        qsizetype total = 0;
        for (const auto& l : lines)
            total += PrintProcessor::buildJob(PrintProcessor::orderConvert(l), labelTemplate).size();
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_SavedOrderToReceipt100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelJobs100)->Unit(benchmark::kMicrosecond);
// The second argument becomes part of the reported name, as in BM_RenderSaleTicket100/mm58, and
// the third is passed as width. With no Unit given, these report in nanoseconds.
BENCHMARK_CAPTURE(BM_RenderSaleTicket100, mm58, TicketPaperWidth::mm58);
BENCHMARK_CAPTURE(BM_RenderSaleTicket100, mm80, TicketPaperWidth::mm80);
BENCHMARK_CAPTURE(BM_RestaurantTicket100, mm58, TicketPaperWidth::mm58);
BENCHMARK_CAPTURE(BM_RestaurantTicket100, mm80, TicketPaperWidth::mm80);
BENCHMARK_CAPTURE(BM_KitchenTicket100, mm58, TicketPaperWidth::mm58);
BENCHMARK_CAPTURE(BM_KitchenTicket100, mm80, TicketPaperWidth::mm80);
BENCHMARK(BM_TakeOutTicket100)->Unit(benchmark::kMicrosecond);
// This main creates no QCoreApplication, so code measured here must work without one;
// bench_takeout.cpp shows a main that has it.
BENCHMARK_MAIN();
