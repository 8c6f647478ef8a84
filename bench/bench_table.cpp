// The table cart with 500 lines (some with add-ons, some ordered, taxes on): update, which
// recounts the lines and builds the customer-display message, then the amount to pay.
// Reports the median and the 99th percentile.
#include "common/DetachedTask.h"
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/goods/GoodsListCommonHandler.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/OrderGroupItemWidget.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "routes/main/HomePageController.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// The state goes into orderStatus and into the local id, so two sets built with different states
// keep distinct lines ("line-0-7" and "line--1-7") although their goods ids are the same.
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
        // Every tenth line has type 2. These are also multiples of five, so they carry an add-on
        // as well.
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
            // The add-on takes the line's tax list, so it is taxed at the same 6. A set of 250
            // lines holds 50 add-ons.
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
    // Built without a navigator and deleted by hand at the end, unlike in BM_TapToTableLine500,
    // where it is given one.
    auto* member = new MemberController(CommonLoadingProxy());
    MemberController::setCurrent(member);
    {
        // The block ends the cart's life before the member and global controllers are taken away,
        // so they are still there when it is destroyed.
        DeskShopCartController cart;
        int messages = 0;
        DeskShopCartController::setSubScreenSink([&messages](const SubScreenMessage&) { ++messages; });
        DeskModel desk;
        desk.id = 101;
        desk.deskName = QStringLiteral("A01");
        desk.isRelation = 0;
        DeskOrderType ordered;
        // The two groups differ in the same way as their lines: 0 marks the ordered group and its
        // orderStatus, -1 the group not yet ordered.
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
        // The counter shows that update() really built and sent its message; without one, the
        // times would leave out a part they are meant to cover.
        if (messages == 0)
            state.SkipWithError("no customer-display message");
        std::sort(millis.begin(), millis.end());
        if (!millis.empty()) {
            // For 500 runs the median is index 250 and the 99th percentile index 495.
            state.counters["p50_ms"] = millis[millis.size() / 2];
            state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
        }
        // The sink is static and holds a reference to the local counter, so it is removed before
        // the counter goes.
        DeskShopCartController::setSubScreenSink({});
    }
    // Nothing may find the member controller as the current one once it is deleted, so the pointer
    // is cleared first.
    MemberController::setCurrent(nullptr);
    delete member;
    GlobalController::setCurrent(nullptr);
}
BENCHMARK(BM_TableCartUpdate500)->Unit(benchmark::kMillisecond)->Iterations(500);

// The kitchen's record of a table party: 500 dishes placed, half of them sent. Every read of the
// table asks what is due of the 500 its order holds (kitchenDue); a ticket printed records
// what it sent, which writes the preferences (kitchenSent).
void BM_KitchenRecord500(benchmark::State& state, bool recordSent)
{
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    const std::vector<GoodsBean> held = tableLines(500, 0);
    const std::vector<GoodsBean> half(held.begin(), held.begin() + 250);
    std::size_t due = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from the same record: end drops what the previous pass left, then 500
        // dishes are placed and the first 250 marked as sent. This set-up is kept out of the time.
        tablekitchen::end(101);
        tablekitchen::placed(101, held);
        tablekitchen::sent(101, half);
        state.ResumeTiming();
        const std::vector<GoodsBean> told = tablekitchen::due(101, held);
        // Timed only in the kitchenSent variant, so the difference between the two variants is the
        // cost of recording the ticket.
        if (recordSent)
            tablekitchen::sent(101, told);
        due += told.size();
    }
    // Both variants ask what is due before anything more is sent, so each pass must yield 250: 100
    // passes make 25,000.
    if (due != 250 * std::size_t(state.iterations()))
        state.SkipWithError("not half of the dishes due");
    tablekitchen::end(101);
}
BENCHMARK_CAPTURE(BM_KitchenRecord500, kitchenDue, false)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_KitchenRecord500, kitchenSent, true)->Unit(benchmark::kMillisecond)->Iterations(100);

// Two dishes of one party, placed at a table.
std::vector<GoodsBean> partyDishes(qint64 table, int party)
{
    std::vector<GoodsBean> dishes = tableLines(2, 0);
    for (GoodsBean& dish : dishes) {
        // Replaces the fixed table 101 that tableLines sets. The party number in front of the
        // local id, as in "party-7-line-0-1", keeps the dishes of parties at the same table apart.
        dish.tableId = table;
        dish.addMaterialId = QStringLiteral("party-%1-%2").arg(party).arg(*dish.addMaterialId);
    }
    return dishes;
}

// One Place order's work on the kitchen's record (placed, what is due, sent) after 200 parties
// of two dishes at twenty tables. ended: each party's record ended with it (paid, cancelled,
// cleared, moved); else each was left behind, as the roads that never ended it did. inMemory:
// the preferences on a memory file system, where the file's sync to disk (paid by every
// preference write, whatever it holds) does not drown the record's own work.
void BM_KitchenRecordAfterParties(benchmark::State& state, bool ended, bool inMemory)
{
    const QString memoryFolder = QStringLiteral("/dev/shm");
    // This folder is there on Linux; where it is missing or read-only, the in-memory variants are
    // skipped instead of quietly measuring the disk.
    if (inMemory && !QFileInfo(memoryFolder).isWritable()) {
        state.SkipWithError("no memory file system");
        return;
    }
    QTemporaryDir dir(inMemory ? memoryFolder + QStringLiteral("/bench-XXXXXX") : QString());
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    for (int party = 0; party < 200; ++party) {
        // Parties take tables 101 to 120 in turn, ten each: party 20 sits at table 101 again.
        // Without the end below, a table gathers the dishes of all ten.
        const qint64 table = 101 + party % 20;
        const std::vector<GoodsBean> dishes = partyDishes(table, party);
        tablekitchen::placed(table, dishes);
        tablekitchen::sent(table, dishes);
        if (ended)
            tablekitchen::end(table);
    }
    // Read before the timed loop, so it shows what the 200 parties left and nothing of the
    // measured one. It counts the characters of the stored text.
    state.counters["record_bytes"] = double(SpUtil::getString(PrefKeys::tableKitchen).value_or(QString()).size());
    // Counts on from 1001, well above the earlier parties' 0 to 199, so the new dishes' local ids
    // cannot match a kept one.
    int party = 1000;
    std::size_t due = 0;
    for (auto _ : state) {
        // Table 130 is outside the earlier parties' range, so its own record is empty at the start
        // of each pass, and the time differs between variants through the rest of the record.
        // Building the two dishes is part of the time.
        const std::vector<GoodsBean> dishes = partyDishes(130, ++party);
        tablekitchen::placed(130, dishes);
        const std::vector<GoodsBean> told = tablekitchen::due(130, dishes);
        tablekitchen::sent(130, told);
        due += told.size();
        state.PauseTiming();
        // Clears table 130 for the next pass, off the clock. Otherwise the measured parties would
        // make the record grow in both variants.
        tablekitchen::end(130);
        state.ResumeTiming();
    }
    // Both dishes are new in each pass, so 200 passes must give 400 due.
    if (due != 2 * std::size_t(state.iterations()))
        state.SkipWithError("not both dishes due");
    // Needed for the variants that left their parties behind, so that their records do not stay
    // for a later benchmark.
    for (qint64 table = 101; table <= 120; ++table)
        tablekitchen::end(table);
}
// The two flags are ended and inMemory. Comparing leftBehind with ended shows what a grown record
// costs, and the in-memory pair shows it without the disk sync.
BENCHMARK_CAPTURE(BM_KitchenRecordAfterParties, leftBehind, false, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_KitchenRecordAfterParties, ended, true, false)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_KitchenRecordAfterParties, leftBehindInMemory, false, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_KitchenRecordAfterParties, endedInMemory, true, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// Takes the full time even when nothing is left to do. It lets timers, layouts and replies run
// their course where there is no single condition to wait for.
void spinFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The table cart page on screen with 500 lines on the table (250 ordered, 250 not): a goods
// tap in the catalogue until the new line's row shows.
void BM_TapToTableLine500(benchmark::State& state)
{
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    // Nothing listens there: the page's read of the table fails at once and keeps the lines.
    HttpManager::instance().init(QStringLiteral("http://127.0.0.1:9/prod-api/"));
    GlobalController global;
    global.init();
    GlobalController::setCurrent(&global);
    global.setCurrentMenuTabIndex(0);
    global.cashierConfigurationService()->isRate = true;
    HomePageController home;
    HomePageController::setCurrent(&home);
    // An empty widget stands in for the goods pane, so no catalogue is built or loaded; the tap is
    // started through the handler instead. The factory is static and is reset at the end.
    DeskShopCartPage::setGoodsPaneFactory([](int) -> QWidget* { return new QWidget; });
    {
        // The block destroys the navigator while the home and global controllers are still set as
        // current.
        Navigator nav;
        auto* member = new MemberController(CommonLoadingProxy(), &nav);
        MemberController::setCurrent(member);
        auto* cart = new DeskShopCartController(&nav);
        // The page is built without being handed a cart, so the current one is set before the page
        // is created.
        DeskShopCartController::setCurrent(cart);
        DeskShopCartController::setSubScreenSink([](const SubScreenMessage&) {});
        DeskModel desk;
        desk.id = 101;
        desk.deskName = QStringLiteral("A01");
        desk.areaName = QStringLiteral("Main hall");
        desk.isRelation = 0;
        desk.status = 3;
        desk.dinersNum = 4;
        cart->deskList = {desk};
        nav.resize(1440, 810);
        auto* restaurant = new PaneNavigator(DeskShopCartController::kRestaurantNavigatorId);
        nav.push(restaurant);
        restaurant->push(new QWidget);
        auto* page = new DeskShopCartPage;
        restaurant->push(page);
        nav.show();
        // Lets the page build and its failing read of the table finish before the lines go in, so
        // neither falls into the measured part.
        spinFor(300);
        DeskOrderType ordered;
        ordered.isDelete = 0;
        ordered.goods = tableLines(250, 0);
        DeskOrderType fresh;
        fresh.isDelete = -1;
        fresh.goods = tableLines(250, -1);
        // The order of the groups matters: the clean-up after each tap looks for the new line in
        // group 1, the one not yet ordered.
        cart->deskList.front().orderGroups = std::vector<DeskOrderType>{ordered, fresh};
        cart->update();
        spinFor(50);

        GoodsBean goods = tableLines(1, -1).front();
        // No line from tableLines has id 8000 here, as theirs run from 1 to 250 and the add-ons
        // use 9000, so a row with this id can only come from the tap.
        goods.id = 8000;
        goods.addMaterialId.reset();
        goods.orderStatus.reset();
        goods.tableId.reset();
        goods.type = 1;
        QWidget* blocks = page->findChild<QWidget*>(QStringLiteral("tableGoodsBlocks"));
        std::vector<double> millis;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            // The click runs as a detached task and its end is not awaited; the time stops when
            // the row is seen. The goods are passed unchanged in each pass.
            startDetached(
                GoodsListCommonHandler::onGoodsItemClickService(goods, DeskShopCartPage::kGoodsNavigatorId, page), page,
                QStringLiteral("tap"));
            // The blocks' own rows, not a search of every widget on screen (it costs more
            // than the change).
            const auto shown = [blocks] {
                for (auto* block : blocks->findChildren<OrderGroupItemWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    for (RestaurantGoodsItemWidget* row : block->rows())
                        if (row->goodsBean().id == 8000 && row->isVisible())
                            return true;
                return false;
            };
            while (!shown())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // Back to 500 lines, outside the measured part.
            std::vector<GoodsBean>& lines = *(*cart->deskList.front().orderGroups)[1].goods;
            // The tapped line is expected at the end of group 1. value_or hands over a copy of its
            // local id, so the argument stays valid while the line it came from is removed.
            cart->removeOneByLocalId(lines.back().addMaterialId.value_or(QString()));
            // Lets the page react to the removal before the next tap. If the old row were still
            // visible, shown() would be true at once and the next time would be far too short.
            QCoreApplication::processEvents();
        }
        std::sort(millis.begin(), millis.end());
        if (!millis.empty()) {
            state.counters["p50_ms"] = millis[millis.size() / 2];
            state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
        }
        // The sink and the current pointers are cleared inside the block, before the navigator
        // that the cart and the member controller were given is destroyed.
        DeskShopCartController::setSubScreenSink({});
        DeskShopCartController::setCurrent(nullptr);
        MemberController::setCurrent(nullptr);
    }
    DeskShopCartPage::setGoodsPaneFactory({});
    HomePageController::setCurrent(nullptr);
    GlobalController::setCurrent(nullptr);
}
BENCHMARK(BM_TapToTableLine500)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
