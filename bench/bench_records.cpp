// Reading and writing a page of 1,000 goods records, as the whole-catalogue query returns, and
// hanging the add-on lines of a large table order under their main lines.
#include "models/GoodsModel.h"
#include "models/PageModel.h"
#include "models/desk/DeskOrderModel.h"

#include <benchmark/benchmark.h>

namespace {

// Produces a page of goods through the same toJson that the program's records use, then times
// reading such a page from text and writing its goods back to text. The third benchmark is
// independent of the page and times DeskOrderModel::convertGoods on an order made to match as
// often as possible. Inputs are prepared before each loop, so only the conversions are measured.
Json goodsPage(int count)
{
    Json content = Json::array();
    for (int i = 0; i < count; ++i) {
        GoodsBean g;
        g.id = i + 1;
        g.name = QStringLiteral("Goods %1").arg(i);
        g.sellPrice = 12.5 + i;
        g.number = 1.0;
        g.type = 1 + i % 2;
        g.barcode = QString::number(6900000000000LL + i);
        g.images = QStringLiteral("https://img.example/%1.png").arg(i);
        g.taxList = std::vector<TaxBean>{TaxBean{1, g.id, 3, 0, QStringLiteral("VAT"), 6.0, std::nullopt}};
        PracticeBean way{1, 2, QStringLiteral("heat"), std::vector<PracticeInfo>(2)};
        g.wayList = std::vector<PracticeBean>{way};
        content.push_back(toJson(g));
    }
    Json page = Json::object();
    page["totalSizes"] = count;
    page["totalPages"] = 1;
    page["content"] = std::move(content);
    return page;
}

void BM_ReadGoodsPage(benchmark::State& state)
{
    const std::string text = goodsPage(1000).dump();
    for (auto _ : state) {
        // Parsing the text is part of the timed work, followed by the page and then its goods
        // records; the dump above is not.
        auto page = PageModel::fromJson(*rk::parse(text));
        auto items = page->items<GoodsBean>();
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadGoodsPage)->Unit(benchmark::kMillisecond);

void BM_WriteGoodsPage(benchmark::State& state)
{
    auto page = PageModel::fromJson(goodsPage(1000));
    // The records are taken out of the page once, so the loop times only listToJson and the dump.
    const auto items = *page->items<GoodsBean>();
    for (auto _ : state) {
        std::string text = listToJson(items).dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WriteGoodsPage)->Unit(benchmark::kMillisecond);

// 1,000 main lines and 1,000 add-on lines, every main line naming every add-on's id.
void BM_ConvertDeskOrderAddOns(benchmark::State& state)
{
    Json details = Json::array();
    // All 1,000 main lines name the id \"x\" and all 1,000 add-on lines carry it, which makes
    // 1,000 * 1,000 = 1,000,000 matching pairs. That is the heaviest case for a given number of
    // lines, and it shows whether the cost follows the pairs or the lines.
    for (int i = 0; i < 1000; ++i)
        details.push_back({{"commodityId", i}, {"commodityType", 1}, {"sunId", R"([{"addMaterialId":"x"}])"}});
    for (int i = 0; i < 1000; ++i)
        details.push_back({{"commodityId", 1000 + i}, {"commodityType", 2}, {"addMaterialId", "x"}});
    const auto order = fromJson<DeskOrderModel>(Json{{"id", 1}, {"details", details}});
    for (auto _ : state) {
        auto lines = DeskOrderModel::convertGoods(*order);
        benchmark::DoNotOptimize(lines);
    }
    // Counts the 1,000 main and 1,000 add-on lines given as input, not the pairs.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ConvertDeskOrderAddOns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
