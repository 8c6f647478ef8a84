// The orders tab's hot paths: reading an order of 500 lines from its answer (against a raw
// JSON parse of the same bytes) and grouping its add-on lines, and reprinting a sale of 100
// lines to printer bytes (records, layout and GBK encoding).
// Goals: the read within 1.2x of the raw parse, the grouping at most 1 ms, the reprint at most 0.5 ms.
#include "common/MemoryReuse.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "models/order/OrderDetailBean.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/service/OrderManagementPrinterHandler.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/OrderPrintTemplate.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// Main lines, every fifth with two add-on lines named in its sunId.
Json orderAnswer(int lines)
{
    Json detail = Json::array();
    // The loop is bounded by the lines produced, not by i. Five values of i yield seven lines,
    // four single ones and one group of three. For 500, 71 rounds give 497 lines and the next
    // group lands exactly on 500; for 100, 14 rounds give 98 and the next group ends at 101,
    // because a group is never cut.
    for (int i = 0; detail.size() < size_t(lines); ++i) {
        Json main{{"name", i % 3 == 0 ? "红烧牛肉面（大份）" : "Sparkling water 500ml"},
                  {"count", 2},
                  {"originalNumber", 2},
                  {"price", 6.75},
                  {"discountPrice", 6.5},
                  {"refundPrice", 6.5},
                  {"newTotalPrice", 13.0},
                  {"commodityType", 1},
                  {"type", i % 7 == 0 ? 2 : 1},
                  {"note", "less ice"},
                  {"taxList",
                   Json::array({Json{{"taxId", 1}, {"name", "VAT"}, {"rateAmount", 0.78}, {"commodityRate", 2}}})}};
        if (i % 5 == 0) {
            const std::string a = "a" + std::to_string(i);
            const std::string b = "b" + std::to_string(i);
            // sunId is a JSON array dumped to a string, so it sits as text inside the outer JSON
            // and needs a parse of its own. Its addMaterialId values are the link to the two
            // add-on lines pushed next; the index in a and b keeps them unique within the order.
            main["sunId"] = Json::array({Json{{"addMaterialId", a}, {"commodityNum", 1}, {"sellPrice", 2}},
                                         Json{{"addMaterialId", b}, {"commodityNum", 1}, {"sellPrice", 2.5}}})
                                .dump();
            detail.push_back(main);
            // The add-on's count 2 is the main line's count 2 times the commodityNum 1 named in
            // sunId, and its price repeats the sellPrice there. Keep the two sides in step when
            // changing either.
            detail.push_back(Json{{"name", "Pearls"},
                                  {"count", 2},
                                  {"discountPrice", 2},
                                  {"price", 2},
                                  {"commodityType", 2},
                                  {"addMaterialId", a}});
            detail.push_back(Json{{"name", "Jelly"},
                                  {"count", 2},
                                  {"discountPrice", 2.5},
                                  {"price", 2.5},
                                  {"commodityType", 2},
                                  {"addMaterialId", b}});
        } else {
            detail.push_back(main);
        }
    }
    return Json{{"id", 1},
                {"orderNo", "XS202612150001"},
                {"createTime", "2026-12-15 09:30:00"},
                {"isOrder", true},
                {"orderType", 1},
                {"payWay", 1},
                {"totalPrice", 3300},
                {"paidAmount", 3300},
                {"collection", 3300},
                {"changes", 0},
                {"rateAmount", 39},
                {"memberId", 5001},
                {"customerPhone", "13900139000"},
                {"detailList", detail}};
}

const std::string& answerBytes()
{
    // Built on the first call and then kept, so the raw parse and the typed read work on the very
    // same bytes and their times can be divided by each other.
    static const std::string bytes = Json{{"code", 0}, {"data", orderAnswer(500)}}.dump();
    return bytes;
}

void BM_RawParse500(benchmark::State& state)
{
    for (auto _ : state) {
        Json parsed = Json::parse(answerBytes());
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_ReadOrder500(benchmark::State& state)
{
    for (auto _ : state) {
        // Covers the whole way from text to a filled OrderDetailBean, while the raw parse stops at
        // the JSON tree; the difference is the cost of filling the records.
        std::optional<OrderDetailBean> order = fromJsonText<OrderDetailBean>(answerBytes(), "data");
        benchmark::DoNotOptimize(order);
    }
}

void BM_GroupOrder500(benchmark::State& state)
{
    // The order is read once, ahead of the loop, so only the grouping is timed. The result is
    // dereferenced directly, so orderAnswer must stay readable as an OrderDetailBean.
    const OrderDetailBean order = *fromJson<OrderDetailBean>(orderAnswer(500));
    for (auto _ : state) {
        std::vector<OrderInfoGoodsBean> rows = OrderDetailsHandler::actionOrderGoodsList(order);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Reprint100(benchmark::State& state)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    const auto service = std::make_shared<TicketTemplateConfigurationService>();
    const OrderDetailBean order = *fromJson<OrderDetailBean>(orderAnswer(100));
    OrderManagementPrinterHandler::Context context;
    // The shop name mixes Latin and Chinese text, as do the goods names, so the encoder meets both
    // one-byte and two-byte GBK characters.
    context.shopName = QStringLiteral("Korvane小店");
    for (auto _ : state) {
        // Each round repeats all three stages: the order becomes print parameters, these become
        // the ticket text, and the text becomes GBK bytes. The printer settings and the template
        // service are made once outside the loop and are not timed.
        const TicketPrintParam sale = OrderManagementPrinterHandler::offlineOrderTicket(order, context);
        const QString text = OrderPrintTemplate(printer, sale, service).createCashierOrderTemplate();
        QByteArray bytes = GbkCodec::encode(text);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(BM_RawParse500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOrder500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupOrder500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reprint100)->Unit(benchmark::kMillisecond);
// Written out instead of using BENCHMARK_MAIN so that the memory setting is in place before the
// library and the benchmarks start allocating.
int main(int argc, char** argv)
{
    keepFreedMemoryForReuse(); // as the program starts
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over is reported and ends the
    // run with code 1 before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
