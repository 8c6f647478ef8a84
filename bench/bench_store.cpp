// Parking and restoring a 200-line retail order on a real store file, and the time a post is
// given once the till has given a thousand.
#include "common/Global.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/Clock.h"
#include "utils/SpUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

HangOrderCart bigCart()
{
    HangOrderCart cart;
    for (int i = 0; i < 200; ++i) {
        GoodsBean g;
        g.id = 1000 + i;
        g.name = QStringLiteral("goods %1").arg(i);
        g.sellPrice = 3.5;
        g.number = 2;
        g.barcode = QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'));
        g.tastes = std::vector<qint64>{1, 2};
        g.addMaterialId = QString::number(1700000000000LL + i);
        cart.lines.push_back(std::move(g));
    }
    cart.numberCard = QStringLiteral("8");
    return cart;
}

void BM_ParkAndRestore200Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!DataBaseManager::getInstance().initStore(dir.path())) {
        state.SkipWithError("store did not open");
        return;
    }
    const HangOrderCart cart = bigCart();
    for (auto _ : state) {
        HangOrderService service;
        service.hangOrder(cart);
        auto orders = service.queryOrdersByUserId(Global::getUserId(), Global::getShopId());
        benchmark::DoNotOptimize(orders);
        // The store starts empty and each pass deletes the order it parked, so front() is that
        // order and the query reads one order in each pass. Without the delete, later passes would
        // read an ever longer list.
        service.deleteOrderById(*orders.front().orderId);
    }
    // Closed before dir goes out of scope and removes the folder with the store file.
    DataBaseManager::getInstance().closeStore();
}
BENCHMARK(BM_ParkAndRestore200Lines)->Unit(benchmark::kMillisecond);

// Each post a few seconds after the one before, on a real preference file, with the kept
// seconds full.
void BM_PostTime(benchmark::State& state)
{
    QTemporaryDir dir;
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    if (!SpUtil::init()) {
        state.SkipWithError("no preference file");
        return;
    }
    qint64 now = QDateTime(QDate(2031, 3, 1), QTime(9, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    // Asks for kKeptGiven times, 7 seconds apart, before measuring, so that no timed call runs
    // with a shorter history.
    for (int i = 0; i < AttemptTime::kKeptGiven; ++i, now += 7000)
        benchmark::DoNotOptimize(AttemptTime::next());
    for (auto _ : state) {
        now += 7000;
        benchmark::DoNotOptimize(AttemptTime::next());
    }
    // The clock reads the local variable now by reference, so it has to be taken out before this
    // function returns.
    Clock::set({});
    SpUtil::resetForTests();
}
BENCHMARK(BM_PostTime)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
