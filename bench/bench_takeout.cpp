// The new-order worker's judgement of one poll: a 999-row unread answer read and judged
// against the 2,000 orders this shop has already seen, on a real store file. The refund
// page's entry and its recomputation after a tap over an online order of 500 lines
// (goal: at most 1 ms).
#include "common/MemoryReuse.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"
#include "routes/takeout/TakeOutNewOrderPullWorker.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "utils/SpUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// Rows 0..998 of today; the first 900 were seen before among 2,000 older numbers.
Json pollAnswer()
{
    // Order numbers are zero-padded to four digits, so row 7 is WM20261215000007. The seeding loop
    // in BM_FindNewOrders999 builds the same pattern; if one changes without the other, no row
    // counts as seen.
    Json rows = Json::array();
    for (int i = 0; i < 999; ++i)
        rows.push_back(Json{{"shopId", 7},
                            {"id", 10000 + i},
                            {"status", i % 2 ? 2 : 5},
                            {"orderNo", QStringLiteral("WM2026121500%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
                            {"paidAmount", 23.5},
                            {"createTime", "2026-12-15 11:20:00"},
                            {"customerPhone", "13800000000"},
                            {"isRead", false},
                            {"sendType", 0},
                            {"orderSource", i % 2 ? 6 : 5},
                            {"deskName", nullptr},
                            {"mealCode", "A001"}});
    return Json{{"totalSizes", 999}, {"totalPages", 1}, {"content", rows}};
}

void BM_FindNewOrders999(benchmark::State& state)
{
    // The directory is deleted when dir leaves scope, so closeStore at the end must come before
    // that, while the store's files still exist.
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath(QStringLiteral("prefs.ini")));
    // The || stops at the first failure, so the store is not opened when the preferences did not
    // load. Returning here reports an error instead of a time.
    if (!SpUtil::init() || !DataBaseManager::getInstance().initStore(dir.path())) {
        state.SkipWithError("store did not open");
        return;
    }
    // Matches the shopId 7 that pollAnswer puts in its rows.
    SpUtil::putInt(QStringLiteral("shopId"), 7);
    TakeOutWaitReceiptOrderService seenBefore;
    // From i = 900 on the prefix is of the day before: 900 gives WM20261214000900, not row 900's
    // WM20261215000900. Rows 900 to 998, 99 in all, therefore have numbers that were not saved.
    for (int i = 0; i < 2000; ++i)
        seenBefore.saveOrder(i < 900 ? QStringLiteral("WM2026121500%1").arg(i, 4, 10, QLatin1Char('0'))
                                     : QStringLiteral("WM2026121400%1").arg(i, 4, 10, QLatin1Char('0')));
    const Json answer = pollAnswer();
    TakeOutSettingModel settings;
    settings.receipt = 0;
    // The answer is built above, outside the timing. Each pass converts the rows again and reads
    // the seen numbers through a new service, so both costs are in the result.
    for (auto _ : state) {
        const std::vector<TakeOutOrderModel> rows = TakeOutNewOrderPullWorker::readRows(answer);
        const QSet<QString> seen = TakeOutWaitReceiptOrderService().seenOrderNos();
        int fresh = 0;
        for (const TakeOutOrderModel& row : rows)
            fresh += TakeOutNewOrderPullWorker::isNewOrder(row, settings, seen) ? 1 : 0;
        benchmark::DoNotOptimize(fresh);
    }
    DataBaseManager::getInstance().closeStore();
    SpUtil::setFilePathOverride({});
}
BENCHMARK(BM_FindNewOrders999)->Unit(benchmark::kMillisecond);

// 500 lines: main lines with tax, every fifth with two add-on lines named in its sunId.
TakeOutOrderDetailModel takeOutOrder500()
{
    Json detail = Json::array();
    // Five rounds add seven rows, since the first of them brings two add-ons. After 355 rounds
    // there are 497 rows, and round 355 adds three, which lands exactly on 500: 356 main lines and
    // 144 add-ons. A round can add three rows at once, so another limit may be overshot.
    for (int i = 0; detail.size() < 500; ++i) {
        Json main{{"name", "Milk tea"},     {"count", 3.0},       {"price", 15.5},
                  {"discountPrice", 12.99}, {"rateAmount", 0.78}, {"commodityType", 1}};
        if (i % 5 == 0) {
            const std::string a = "a" + std::to_string(i);
            const std::string b = "b" + std::to_string(i);
            // sunId holds the array as dumped JSON text, not as a nested array. Its ids, such as
            // a5 and b5, are repeated as addMaterialId in the two rows that follow, which ties
            // them to this main line.
            main["sunId"] = Json::array({Json{{"addMaterialId", a}, {"commodityNum", 1}, {"sellPrice", 2}},
                                         Json{{"addMaterialId", b}, {"commodityNum", 1}, {"sellPrice", 2.5}}})
                                .dump();
            detail.push_back(main);
            for (const std::string& id : {a, b})
                detail.push_back(Json{{"name", "Pearls"},
                                      {"count", 1},
                                      {"price", 2},
                                      {"discountPrice", 2},
                                      {"commodityType", 2},
                                      {"addMaterialId", id}});
        } else {
            detail.push_back(main);
        }
    }
    const Json order{{"orderNo", "WM202612150001"}, {"paidAmount", 5000}, {"sendAmount", 5},
                     {"pointDeductionAmount", 10},  {"couponAmount", 5},  {"rateAmount", 300},
                     {"detailList", detail}};
    // The result is dereferenced without a check, so any edit to the fields above must keep the
    // order readable.
    return *fromJson<TakeOutOrderDetailModel>(order);
}

void BM_TakeOutRefund500(benchmark::State& state)
{
    const TakeOutOrderDetailModel order = takeOutOrder500();
    for (auto _ : state) {
        // A new page in each pass lets minus start from the same freshly initialised row; a reused
        // page would carry the earlier taps along.
        TakeOutOrderRefundState page;
        page.initState(order, true);
        TakeOutOrderRefundState::minus(page.refundGoodsList[0]);
        page.onRowChanged();
        benchmark::DoNotOptimize(page.computeGoodsNumber());
        benchmark::DoNotOptimize(page.computeTotalAmount());
    }
}
BENCHMARK(BM_TakeOutRefund500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryForReuse(); // as the program starts
    // Written out instead of BENCHMARK_MAIN so that the Qt application object exists before the
    // first benchmark and lives until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
