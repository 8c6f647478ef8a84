// The table cart with 500 lines (some with add-ons, some ordered, taxes on): update, which
// recounts the lines and builds the customer-display message, then the amount to pay.
// Reports the median and the 99th percentile.
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "utils/SpUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

std::vector<GoodsBean> tableLines(int count, qint64 state)
{
    std::vector<GoodsBean> lines;
    for (int i = 0; i < count; ++i) {
        GoodsBean line;
        line.id = 1 + i;
        line.name = QStringLiteral("Dish %1").arg(i);
        line.sellPrice = 2.5 + i % 9;
        line.originalSellPrice = line.sellPrice;
        line.number = 1 + i % 3;
        line.type = i % 10 == 0 ? 2 : 1;
        line.tableId = 101;
        line.orderStatus = state;
        line.addMaterialId = QStringLiteral("line-%1-%2").arg(state).arg(i);
        TaxBean tax;
        tax.rate = 6;
        line.taxList = std::vector<TaxBean>{tax};
        if (i % 5 == 0) {
            GoodsBean addOn;
            addOn.id = 9000;
            addOn.sellPrice = 2.0;
            addOn.originalSellPrice = 2.0;
            addOn.number = 1;
            addOn.commodityExtraType = 2;
            addOn.taxList = line.taxList;
            line.chargings = std::vector<GoodsBean>{addOn};
        }
        lines.push_back(line);
    }
    return lines;
}

void BM_TableCartUpdate500(benchmark::State& state)
{
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    GlobalController global;
    global.init();
    GlobalController::setCurrent(&global);
    global.cashierConfigurationService()->isRate = true;
    auto* member = new MemberController(CommonLoadingProxy());
    MemberController::setCurrent(member);
    {
        DeskShopCartController cart;
        int messages = 0;
        DeskShopCartController::setSubScreenSink([&messages](const SubScreenMessage&) { ++messages; });
        DeskModel desk;
        desk.id = 101;
        desk.deskName = QStringLiteral("A01");
        desk.isRelation = 0;
        DeskOrderType ordered;
        ordered.isDelete = 0;
        ordered.goods = tableLines(250, 0);
        DeskOrderType fresh;
        fresh.isDelete = -1;
        fresh.goods = tableLines(250, -1);
        desk.orderGroups = std::vector<DeskOrderType>{ordered, fresh};
        cart.deskList = {desk};

        std::vector<double> millis;
        double paid = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            cart.update();
            paid += cart.getOrderPaidAmount();
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(paid);
        if (messages == 0)
            state.SkipWithError("no customer-display message");
        std::sort(millis.begin(), millis.end());
        if (!millis.empty()) {
            state.counters["p50_ms"] = millis[millis.size() / 2];
            state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
        }
        DeskShopCartController::setSubScreenSink({});
    }
    MemberController::setCurrent(nullptr);
    delete member;
    GlobalController::setCurrent(nullptr);
}
BENCHMARK(BM_TableCartUpdate500)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
