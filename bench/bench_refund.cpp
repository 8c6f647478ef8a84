// The refund by goods page's recomputation after each tap: the selected quantity, the whole
// refund test and the amounts with the commission share, over an order of 500 lines.
// Goal: at most 1 ms per recomputation.
#include "models/RecordKit.h"
#include "models/order/OrderDetailBean.h"
#include "routes/order/service/OrderRefundHandler.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// Main lines, every fifth with two add-on lines named in its sunId; every seventh weighed.
OrderDetailBean order500()
{
    Json detail = Json::array();
    // Five values of i add seven lines, so 71 rounds give 497 and the group of three at i = 355
    // brings the list to exactly 500. Another target could be overshot by up to two lines, as a
    // group is added whole.
    for (int i = 0; detail.size() < 500; ++i) {
        // A weighed line has count 0.75 and total 4.99, which is not 0.75 * 6.5 = 4.875; for the
        // others the total 13.0 is 2 * 6.5. Where i divides by both 5 and 7, such as 0 and 35, a
        // weighed line also has add-ons.
        const bool weighed = i % 7 == 0;
        Json main{{"name", "Sparkling water 500ml"},
                  {"count", weighed ? 0.75 : 2.0},
                  {"price", 6.75},
                  {"discountPrice", 6.5},
                  {"averagePrice", 6.5},
                  {"newTotalPrice", weighed ? 4.99 : 13.0},
                  {"rateAmount", 0.78},
                  {"commodityType", 1},
                  {"type", weighed ? 2 : 1},
                  {"taxList",
                   Json::array({Json{{"taxId", 1}, {"name", "VAT"}, {"rateAmount", 0.78}, {"commodityRate", 2}}})}};
        if (i % 5 == 0) {
            const std::string a = "a" + std::to_string(i);
            const std::string b = "b" + std::to_string(i);
            main["sunId"] = Json::array({Json{{"addMaterialId", a}, {"commodityNum", 1}, {"sellPrice", 2}},
                                         Json{{"addMaterialId", b}, {"commodityNum", 1}, {"sellPrice", 2.5}}})
                                .dump();
            detail.push_back(main);
            for (const std::string& id : {a, b})
                detail.push_back(Json{{"name", "Pearls"},
                                      {"count", 2},
                                      {"price", 2},
                                      {"newTotalPrice", 4},
                                      {"commodityType", 2},
                                      {"addMaterialId", id}});
        } else {
            detail.push_back(main);
        }
    }
    // A commission of 33 on 3300 paid is 1 %, so there is a nonzero amount to share out.
    const Json order{{"orderNo", "XS202612150001"}, {"isOrder", true},    {"orderType", 1},   {"payWay", 5},
                     {"paidAmount", 3300},          {"givenBalance", 20}, {"commission", 33}, {"detailList", detail}};
    return *fromJson<OrderDetailBean>(order);
}

void refundBench(benchmark::State& state, bool lowerOne)
{
    const OrderDetailBean order = order500();
    std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(order);
    // Taken before any row is lowered, so it stands for the quantity of the full order. Taken
    // later, the partial run would hand compute the reduced quantity as its starting point.
    const double entry = OrderRefundHandler::computeGoodsNumber(rows);
    // Unweighed lines and add-ons start at 2, so a count of 1 leaves part of the order unselected.
    if (lowerOne)
        rows[1].count = 1;
    for (auto _ : state) {
        OrderRefundHandler::Amounts a = OrderRefundHandler::compute(order, rows, entry);
        benchmark::DoNotOptimize(a);
    }
}

void BM_RefundAmountsWhole500(benchmark::State& state)
{
    refundBench(state, false);
}

void BM_RefundAmountsPartial500(benchmark::State& state)
{
    refundBench(state, true);
}

} // namespace

BENCHMARK(BM_RefundAmountsWhole500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefundAmountsPartial500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
