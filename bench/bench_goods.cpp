// Goods arithmetic on the sizes a busy till meets: a 500-line cart recomputed, a kitchen ticket
// of 100 lines merged and converted, and one line's tax.
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/GoodsMergePrintHandler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds goods lines from an index alone, so each run works on the same data, and feeds them to
// the goods handlers. A rich line starts as a plain line and gains tax, practices and add-ons;
// cart mixes the two kinds by even and odd index. The cart benchmark keeps updating one set of
// lines, whereas the kitchen benchmark starts each round from a fresh copy.
GoodsBean plainLine(int i)
{
    GoodsBean g;
    // Id, name and price repeat every 40 lines while addMaterialId does not: indexes 3 and 43 are
    // both goods 1003 at 2.5 + 3 * 0.35 = 3.55, with different addMaterialId values.
    g.id = 1000 + i % 40;
    g.name = QStringLiteral("Goods %1").arg(i % 40);
    g.sellPrice = 2.5 + (i % 40) * 0.35;
    g.originalSellPrice = g.sellPrice;
    g.number = 1 + i % 3;
    g.addMaterialId = QString::number(1700000000000LL + i);
    return g;
}

// A milk tea with two add-ons, a practice chosen and a 6 % tax.
GoodsBean richLine(int i)
{
    GoodsBean g = plainLine(i);
    g.type = i % 4 == 0 ? 2 : 1;
    // Type 2 lines get a fractional number, for example 0.333 + (4 % 7) * 0.125 = 0.833 at index
    // 4; the rest get a whole number from 1 to 3.
    g.number = g.type == 2 ? 0.333 + (i % 7) * 0.125 : 1 + i % 3;
    g.newPrice = *g.sellPrice - 0.5;
    g.taxList = std::vector<TaxBean>{TaxBean{}};
    g.taxList->front().taxId = 1;
    g.taxList->front().rate = 6;
    g.wayList = std::vector<PracticeBean>{PracticeBean{}};
    g.wayList->front().wayId = 1;
    g.wayList->front().valueList = std::vector<PracticeInfo>(3);
    for (int k = 0; k < 3; ++k) {
        g.wayList->front().valueList->at(static_cast<std::size_t>(k)).id = 10 + k;
        // Exactly one of the three values is ticked, the one at i % 3.
        g.wayList->front().valueList->at(static_cast<std::size_t>(k)).isCheck = k == i % 3;
    }
    g.chargings = std::vector<GoodsBean>(2);
    g.chargingRelationItems = std::vector<ChargingRelationItem>(2);
    const double prices[] = {2.0, 3.5};
    for (std::size_t k = 0; k < 2; ++k) {
        GoodsBean& addOn = g.chargings->at(k);
        // k is unsigned and at most 1, so the subtraction cannot wrap; the ids are 2102 and 2101.
        addOn.id = static_cast<qint64>(2102 - k);
        addOn.sellPrice = prices[k];
        addOn.originalSellPrice = prices[k];
        addOn.number = static_cast<double>(k + 1);
        addOn.commodityExtraType = 2;
        addOn.addMaterialId = QStringLiteral("a%1_%2").arg(i).arg(k);
        // The link repeats the add-on's id, price, number and addMaterialId at the same index, so
        // chargings and chargingRelationItems must be changed together.
        ChargingRelationItem& link = g.chargingRelationItems->at(k);
        link.commodityId = addOn.id;
        link.name = k == 0 ? QStringLiteral("Pearls") : QStringLiteral("Cheese foam");
        link.sellPrice = prices[k];
        link.commodityNum = addOn.number;
        link.addMaterialId = addOn.addMaterialId;
    }
    return g;
}

std::vector<GoodsBean> cart(int n)
{
    std::vector<GoodsBean> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        lines.push_back(i % 2 == 0 ? richLine(i) : plainLine(i));
    return lines;
}

void BM_CartArithmetic500(benchmark::State& state)
{
    std::vector<GoodsBean> lines = cart(500);
    for (auto _ : state) {
        double total = 0;
        for (GoodsBean& line : lines) {
            GoodsCommonHandler::updateCommoditySalePrice(line);
            total += GoodsCommonHandler::computeAssociatedGoodsSellPrice(line);
            total += GoodsCommonHandler::computeGoodsTaxAmount(line);
            benchmark::DoNotOptimize(GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(line));
            benchmark::DoNotOptimize(GoodsCommonHandler::createGoodsAssociatedSelectedIdsValue(line));
        }
        benchmark::DoNotOptimize(total);
    }
    // Counts lines, not carts, so the reported rate is lines per second.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_CartArithmetic500)->Unit(benchmark::kMillisecond);

void BM_KitchenMerge100(benchmark::State& state)
{
    // Ten dishes, each ordered ten times, as the printer collects them.
    std::vector<GoodsBean> ordered;
    // i and i % 10 have the same parity, so each dish is built the same way all ten times: five
    // dishes are rich and five plain, and the repeats are identical down to addMaterialId.
    for (int i = 0; i < 100; ++i)
        ordered.push_back(i % 2 == 0 ? richLine(i % 10) : plainLine(i % 10));
    for (auto _ : state) {
        // The merge works on the vector it is given, so each round needs its own copy; otherwise
        // later rounds would merge lines that are already merged. The copy is part of the measured
        // time.
        std::vector<GoodsBean> lines = ordered;
        GoodsMergePrintHandler::mergeWithGoodsBeans(lines);
        std::vector<TicketPrintGoodsInfoBean> printed;
        printed.reserve(lines.size());
        for (const GoodsBean& line : lines)
            printed.push_back(GoodsCommonHandler::convertPrintGoodsInfo(line));
        benchmark::DoNotOptimize(printed);
    }
}
BENCHMARK(BM_KitchenMerge100)->Unit(benchmark::kMicrosecond);

void BM_LineTax(benchmark::State& state)
{
    // Index 4 gives number 0.833, sellPrice 2.5 + 4 * 0.35 = 3.9 and newPrice 3.4, along with two
    // add-ons.
    GoodsBean line = richLine(4); // weighed, 6 %
    for (auto _ : state)
        benchmark::DoNotOptimize(GoodsCommonHandler::computeGoodsTaxAmount(line));
}
BENCHMARK(BM_LineTax);

} // namespace

BENCHMARK_MAIN();
