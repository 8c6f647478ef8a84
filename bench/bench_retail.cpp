// The retail tab with 500 or 2,000 lines in its cart: a code typed into the scanner field
// until its row shows (back office on loopback), the cart's totals, taxes and customer-display
// message after a change, the settlement's recompute of 500 lines and the sale's body built on
// paying. Each reports the median and the 99th percentile. The scan runs with a customer
// display connected, whose client reads every cart message from the local socket. The memory case scans 2,000 codes
// into an empty till and compares the resident size with the empty till's (goal: at most 1.5 times).
#include "app/SubScreenHost.h"
#include "common/JsonLineChannel.h"
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePageController.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// Answers "CommSpCommodity/appList" by exact barcode: goods 7000 + i has barcode 69<i>.
class LoopbackBackOffice : public QAbstractHttpServer {
protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const QString barcode = request.query().queryItemValue(QStringLiteral("barcode"));
        Json content = Json::array();
        if (barcode.startsWith(QLatin1String("69"))) {
            const int i = barcode.mid(2).toInt();
            content.push_back(Json{{"id", 7000 + i},
                                   {"name", "Goods " + std::to_string(i)},
                                   {"barcode", barcode.toStdString()},
                                   {"sellPrice", 3.5 + i % 7},
                                   {"type", 1},
                                   {"goodsStatus", 1},
                                   {"taxList", Json::array({Json{{"rate", 6}}})}});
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

std::vector<GoodsBean> cartLines(int count)
{
    std::vector<GoodsBean> lines;
    for (int i = 0; i < count; ++i) {
        GoodsBean line;
        line.id = 1 + i;
        line.name = QStringLiteral("Line %1").arg(i);
        line.sellPrice = 2.5 + i % 9;
        line.originalSellPrice = line.sellPrice;
        line.number = 1 + i % 3;
        line.type = 1;
        line.addMaterialId = QStringLiteral("line-%1").arg(i);
        TaxBean tax;
        tax.rate = 6;
        line.taxList = std::vector<TaxBean>{tax};
        lines.push_back(line);
    }
    return lines;
}

void report(benchmark::State& state, std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    if (millis.empty())
        return;
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

// A logged-in terminal with the shop's taxes on and the retail page on screen.
struct Terminal {
    QTemporaryDir dir;
    GlobalController global;
    MemberController* member = nullptr;
    HomePageController home;
    Navigator nav;
    RetailPage* page = nullptr;

    bool start()
    {
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        SpUtil::init();
        SpUtil::putInt("shopId", 101);
        SpUtil::putInt("userId", 5);
        global.init();
        GlobalController::setCurrent(&global);
        global.cashierConfigurationService()->isRate = true;
        member = new MemberController(CommonLoadingProxy(), &nav);
        MemberController::setCurrent(member);
        HomePageController::setCurrent(&home);
        nav.resize(1440, 810);
        nav.push(new QWidget);
        page = new RetailPage;
        nav.push(page);
        nav.show();
        QElapsedTimer waited;
        waited.start();
        while (!page->isBuildFinish() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return page->isBuildFinish() && page->shopCartController();
    }
    ~Terminal()
    {
        ShopCartForRetailController::setSubScreenSink({});
        HomePageController::setCurrent(nullptr);
        MemberController::setCurrent(nullptr);
        GlobalController::setCurrent(nullptr);
    }
};

// Types a code into the scanner field and waits until the row of goodsId tops the list.
void scanUntilShown(Terminal& terminal, const QString& code, qint64 goodsId)
{
    RawKeyboardTextField* field = terminal.page->scanField();
    for (const QChar c : code) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    const auto shown = [&] {
        const auto rows = terminal.page->cartList()->visibleRows();
        return !rows.isEmpty() && rows.first()->goodsBean().id == goodsId;
    };
    while (!shown())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Resident size of this process in kB, from /proc.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs first, while the process is still small.
void BM_CartMemory2000(benchmark::State& state)
{
    LoopbackBackOffice server;
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))) {
        state.SkipWithError("no loopback back office");
        return;
    }
    for (auto _ : state) {
        Terminal terminal;
        if (!terminal.start()) {
            state.SkipWithError("no retail page");
            return;
        }
        // One scan first: the lookup, the overlay and the first row are part of an empty till.
        scanUntilShown(terminal, QStringLiteral("69%1").arg(200000), 7000 + 200000);
        terminal.page->shopCartController()->clean();
        QCoreApplication::processEvents();
        const long empty = residentKb();
        for (int i = 1; i <= 2000; ++i)
            scanUntilShown(terminal, QStringLiteral("69%1").arg(200000 + i), 7000 + 200000 + i);
        QCoreApplication::processEvents();
        const long full = residentKb();
        state.counters["rss_empty_mb"] = empty / 1024.0;
        state.counters["rss_2000_mb"] = full / 1024.0;
        state.counters["ratio"] = empty > 0 ? double(full) / double(empty) : 0.0;
    }
}
BENCHMARK(BM_CartMemory2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScanToCartLine(benchmark::State& state)
{
    Terminal terminal;
    LoopbackBackOffice server;
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))
        || !terminal.start()) {
        state.SkipWithError("no loopback back office or no retail page");
        return;
    }
    // The cashier's end of the display socket, and a display client reading every line.
    SubScreenHost::Options display;
    display.serverPath = terminal.dir.filePath(QStringLiteral("display"));
    SubScreenHost host(display);
    host.installOnChannel();
    QLocalSocket client;
    JsonLineChannel lines(&client);
    qint64 messages = 0;
    lines.setOnObject([&messages](Json) { ++messages; });
    if (!host.start() || (client.connectToServer(display.serverPath), !client.waitForConnected(2000))) {
        state.SkipWithError("no display socket");
        return;
    }
    while (!host.isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ShopCartForRetailController* cart = terminal.page->shopCartController();
    cart->addBatch(cartLines(int(state.range(0))));
    std::vector<double> millis;
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("69%1").arg(100000 + i % 1000);
        const qint64 goodsId = 7000 + 100000 + i % 1000;
        ++i;
        const auto start = std::chrono::steady_clock::now();
        scanUntilShown(terminal, code, goodsId);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Back to the lines it started with, outside the measured part.
        cart->removeOneByLocalId(cart->goodsList.front().addMaterialId.value_or(QString()));
    }
    report(state, std::move(millis));
    state.counters["display_lines"] = double(messages);
    NativeMethodChannel::getInstance().setSubScreenHandler({});
}
BENCHMARK(BM_ScanToCartLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CartRecompute500(benchmark::State& state)
{
    Terminal terminal;
    if (!terminal.start()) {
        state.SkipWithError("no retail page");
        return;
    }
    ShopCartForRetailController* cart = terminal.page->shopCartController();
    cart->addBatch(cartLines(500));
    // The cart alone: no page rebuild, the message goes to a recorder.
    QObject::disconnect(cart, &ShopCartForRetailController::changed, nullptr, nullptr);
    int messages = 0;
    ShopCartForRetailController::setSubScreenSink([&messages](const SubScreenMessage&) { ++messages; });
    std::vector<double> millis;
    double paid = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cart->update();
        paid += cart->getOrderPaidAmount() + cart->getGoodsNumber();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(paid);
    if (messages == 0)
        state.SkipWithError("no customer-display message");
    report(state, std::move(millis));
}
BENCHMARK(BM_CartRecompute500)->Unit(benchmark::kMillisecond)->Iterations(500);

// Every key on the settlement's amount page recomputes it: 500 taxed lines, a reduction and a
// wipe-zero, the average prices, both taxes and the display message.
void BM_SettlementUpdate500(benchmark::State& state)
{
    Terminal terminal;
    if (!terminal.start()) {
        state.SkipWithError("no retail page");
        return;
    }
    SettleInfoParam order;
    order.industryMode = IndustryMode::retail;
    order.orderType = OrderType::cashier;
    order.goodsBeans = cartLines(500);
    int messages = 0;
    SettlementController::setSubScreenSink([&messages](const SubScreenMessage&) { ++messages; });
    SettlementController settlement(order);
    settlement.init();
    std::vector<double> millis;
    double paid = 0;
    int i = 0;
    for (auto _ : state) {
        settlement.wholeOrderReduceAmount = 1 + i % 10;
        settlement.moLingAmount = 0.01 * (i % 50);
        ++i;
        const auto start = std::chrono::steady_clock::now();
        settlement.updateSettlementInfo();
        paid += settlement.paidAmount.value_or(0.0);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(paid);
    SettlementController::setSubScreenSink({});
    if (messages == 0 || settlement.goodsTaxesAmount == 0.0)
        state.SkipWithError("no taxes or no customer-display message");
    report(state, std::move(millis));
}
BENCHMARK(BM_SettlementUpdate500)->Unit(benchmark::kMillisecond)->Iterations(500);

// Paying builds the sale's body from the settlement: 500 taxed lines and the post's own time,
// which is kept before it is handed out.
void BM_SaleBody500(benchmark::State& state)
{
    Terminal terminal;
    if (!terminal.start()) {
        state.SkipWithError("no retail page");
        return;
    }
    SettleInfoParam order;
    order.industryMode = IndustryMode::retail;
    order.orderType = OrderType::cashier;
    order.goodsBeans = cartLines(500);
    SettlementController settlement(order);
    settlement.init();
    std::vector<double> millis;
    size_t lines = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<SettleMakeOrderParam> body = settlement.createOrderParams();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        lines += body && body->detailList ? body->detailList->size() : 0;
    }
    benchmark::DoNotOptimize(lines);
    if (lines == 0)
        state.SkipWithError("no body");
    report(state, std::move(millis));
}
BENCHMARK(BM_SaleBody500)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
