// The stock-in cart with 500 lines: its totals and the record it posts, and a weighed goods'
// scale label typed into the stock-in page's scanner field until its row shows (back office on
// loopback). The scan reports the median and the 99th percentile.
#include "http/HttpManager.h"
#include "models/RecordKit.h"
#include "routes/base/Navigator.h"
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePageController.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockCartListWidget.h"
#include "routes/setting/management/StockManagementPage.h"
#include "utils/SpUtil.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace {

// Answers goods lookups by barcode with weighed goods 9000 + barcode, and every other list
// (the goods pane's categories and goods) with an empty page.
class StockBackOffice : public QAbstractHttpServer {
protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const QString barcode = request.query().queryItemValue(QStringLiteral("barcode"));
        Json content = Json::array();
        // Both conditions are needed: a list request on the same path without a barcode must get
        // the empty page, or a weighed goods would turn up in an ordinary listing.
        if (request.url().path().endsWith(QLatin1String("CommSpCommodity/appList")) && !barcode.isEmpty()) {
            // toInt drops leading zeros, so 01000 and 1000 both become goods id 10000. The barcode
            // itself goes back exactly as it was asked for.
            const int code = barcode.toInt();
            content.push_back(Json{{"id", 9000 + code},
                                   {"name", "Weighed " + std::to_string(code)},
                                   {"barcode", barcode.toStdString()},
                                   {"sellPrice", 12.8},
                                   {"commodityCost", 7.35},
                                   {"type", 2},
                                   {"goodsStatus", 1}});
        }
        const Json body
            = {{"code", 0}, {"data", {{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}}}};
        makeResponder(request, socket).write(QByteArray::fromStdString(body.dump()), "application/json");
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }
};

// 500 stock lines, newest first; every fifth carries two add-ons with their own quantities.
std::vector<GoodsBean> stockLines(int count)
{
    std::vector<GoodsBean> lines;
    for (int i = 0; i < count; ++i) {
        GoodsBean line;
        line.id = 100 + i % 120;
        line.name = QStringLiteral("Stock line %1").arg(i);
        line.sellPrice = 4.5 + i % 11;
        line.commodityCost = 0.1 * (1 + i % 37);
        // Every fourth line is a weighed one with a fraction: i = 4 gives 0.375 + 1 = 1.375 and
        // type 2. The others hold whole pieces from 1 to 6, as i = 5 gives 6 with type 1.
        line.number = i % 4 == 0 ? 0.375 + i % 3 : double(1 + i % 6);
        line.type = i % 4 == 0 ? 2 : 1;
        line.commodityExtraType = 1;
        line.addMaterialId = QStringLiteral("stock-%1").arg(i);
        // Each line is one millisecond older than the one before it, so no two share a time and
        // the list is already in newest-first order.
        line.operationTime = qint64(1'900'000'000'000) - i;
        if (i % 5 == 0) {
            GoodsBean pearls;
            pearls.id = 700;
            pearls.commodityCost = 0.35;
            pearls.number = 2.0;
            // Starts as a copy of pearls, so each field set on pearls is set again here; a field
            // added above and not below would be shared by both add-ons.
            GoodsBean syrup = pearls;
            syrup.id = 701;
            syrup.commodityCost = 0.15;
            syrup.number = 1.0;
            line.chargings = std::vector<GoodsBean>{pearls, syrup};
        }
        lines.push_back(line);
    }
    return lines;
}

// Takes the times by value because sorting reorders them. The empty case returns before the
// indexing, where size() - 1 would wrap around. For 300 times the indexes are 150 and 297.
void reportPercentiles(benchmark::State& state, std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    if (millis.empty())
        return;
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

// A logged-in terminal showing the stock-in page as home module 7.
struct StockTerminal {
    // Members are destroyed in reverse order, so the navigator goes before the home and global
    // controllers, and the folder with the preference file goes last.
    QTemporaryDir dir;
    GlobalController global;
    MemberController* member = nullptr;
    HomePageController home;
    Navigator nav;
    StockManagementPage* page = nullptr;

    // Enough for a benchmark of the cart alone, without a window. The file path must be set before
    // SpUtil::init, and the shop and user ids are stored before the global controller is
    // initialised.
    void logIn()
    {
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        SpUtil::init();
        SpUtil::putInt("shopId", 101);
        SpUtil::putInt("userId", 5);
        global.init();
        GlobalController::setCurrent(&global);
        member = new MemberController(CommonLoadingProxy(), &nav);
        MemberController::setCurrent(member);
        HomePageController::setCurrent(&home);
    }
    bool open()
    {
        logIn();
        // The menu index is set before the page is built, so the page already finds its own module
        // selected when it starts.
        global.setCurrentMenuTabIndex(StockManagementPage::kHomeIndex);
        nav.resize(1440, 810);
        nav.push(new QWidget);
        page = new StockManagementPage;
        nav.push(page);
        nav.show();
        // One timer serves both waits, so they are not added up: a build that took 300 ms is
        // followed by 500 ms more, and one that took over 800 ms by none. The first wait gives up
        // after 5 seconds, and the return value then reports the page as not built.
        QElapsedTimer waited;
        waited.start();
        while (!page->isBuildFinish() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The goods pane's first load, so no overlay stands in the way of the scans.
        while (waited.elapsed() < 800)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return page->isBuildFinish() && page->shopCartController();
    }
    ~StockTerminal()
    {
        // The cart is reached through a static call and not held as a member, so its lines are
        // cleared here, while the current controllers are still set. existing() can give null,
        // hence the check.
        if (StockCartForRetailController* cart = StockCartForRetailController::existing())
            cart->clean();
        HomePageController::setCurrent(nullptr);
        MemberController::setCurrent(nullptr);
        GlobalController::setCurrent(nullptr);
    }
};

// Every change to the stock-in cart recomputes its kinds, quantity and cost; confirming builds
// the record from the same lines.
void BM_StockTotals500(benchmark::State& state)
{
    StockTerminal terminal;
    terminal.logIn();
    StockCartForRetailController* cart = StockCartForRetailController::instance();
    // Assigned directly and without update(), so the loop times only the getters and the building
    // of the record.
    cart->goodsList = stockLines(500);
    double sink = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        sink += cart->getTotalBuyAmount() + cart->getGoodsNumber() + cart->getGoodsType();
        const StockMakeOrderParam body
            = cart->createStockParam(cart->findSettleGoodsList(), 2, QStringLiteral("500 lines"));
        // Adds up the record's line count, so that building it has a result that DoNotOptimize can
        // keep alive.
        bytes += body.list->size();
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(bytes);
    cart->clean();
}
BENCHMARK(BM_StockTotals500)->Unit(benchmark::kMillisecond);

// Gives null both when the list is not found and when it has no visible row, since value(0) on an
// empty list yields a null pointer. The scan's wait relies on that while nothing is shown yet.
StockCartGoodsItemWidget* firstStockRow(StockManagementPage* page)
{
    auto* list = page->findChild<StockCartListWidget*>(QStringLiteral("stockCartList"));
    return list ? list->visibleRows().value(0) : nullptr;
}

void BM_StockScanToLine500(benchmark::State& state)
{
    StockTerminal terminal;
    StockBackOffice server;
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    // The order of the three tests matters: the port must be known before HttpManager gets the
    // address, and the page loads its lists on opening, so the server has to be reachable by then.
    if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))
        || !terminal.open()) {
        state.SkipWithError("no loopback back office or no stock-in page");
        return;
    }
    StockCartForRetailController* cart = terminal.page->shopCartController();
    // Replacing the list does not refresh the page by itself; update() announces the 500 lines, so
    // the scans start with them in place.
    cart->goodsList = stockLines(500);
    cart->update();
    auto* field = terminal.page->findChild<RawKeyboardTextField*>(QStringLiteral("stockScanField"));
    std::vector<double> millis;
    int i = 0;
    for (auto _ : state) {
        // "22", a 0 and the 4-digit goods code, 1.250 kg, a check digit that is not verified.
        const int goodsCode = 1000 + i % 900;
        ++i;
        // For i = 0 this is 2201000012505 and the goods id is 10000. The 300 runs use codes 1000
        // to 1299, so each one waits for an id that no earlier scan used, and the stock lines' ids
        // end at 219.
        const QString code = QStringLiteral("220") + QString::number(goodsCode) + QStringLiteral("012505");
        const qint64 goodsId = 9000 + goodsCode;
        const auto start = std::chrono::steady_clock::now();
        for (const QChar c : code) {
            // The digit keys are consecutive in Qt, so '5' becomes Key_5. The event also carries
            // the character as text. sendEvent delivers it before returning, which is why an event
            // on the stack will do.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        // The quantity is checked along with the id, so a row that lost the label's weight does
        // not count. 1.25 has an exact binary value, so comparing with == works here.
        const auto shown = [&] {
            const StockCartGoodsItemWidget* row = firstStockRow(terminal.page);
            return row && row->goodsBean().id == goodsId && row->goodsBean().number == 1.25;
        };
        QElapsedTimer waited;
        waited.start();
        while (!shown() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (!shown()) {
            // Static, so that the text behind the pointer outlives this function after the early
            // return.
            static std::string why;
            why = QStringLiteral("the row did not show (%1 lines)").arg(cart->goodsList.size()).toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        // Only these times leave out the clean-up that follows; the library's own time per
        // iteration still includes it.
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Back to 500 lines, outside the measured part.
        cart->goodsList.erase(cart->goodsList.begin());
        cart->update();
    }
    reportPercentiles(state, std::move(millis));
}
BENCHMARK(BM_StockScanToLine500)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
