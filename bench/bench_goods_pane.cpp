// Switching the goods pane to a category whose 200 goods are cached: the tab tap, the grid
// switch and the tiles in view shown and painted, in a 1440 x 810 window.
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "routes/common/GoodsDataController.h"
#include "routes/common/goods/CommonSelectGoodsListPage.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QAbstractHttpServer>
#include <QApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// Two categories; the goods list is never asked while switching between cached ones.
class LoopbackBackOffice : public QAbstractHttpServer {
protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        Json data = Json{{"totalSizes", 0}, {"totalPages", 0}, {"content", Json::array()}};
        if (request.url().path().endsWith(QLatin1String("CommCategory/selectTree")))
            data = Json::array(
                {{{"id", 1}, {"name", "Coffee"}, {"parentId", 0}}, {{"id", 2}, {"name", "Bakery"}, {"parentId", 0}}});
        const Json body = {{"code", 0}, {"msg", "success"}, {"data", data}};
        makeResponder(request, socket).write(QByteArray::fromStdString(body.dump()), "application/json");
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }
};

QList<GoodsBean> goods(int count, const QString& prefix)
{
    QList<GoodsBean> list;
    for (int i = 0; i < count; ++i) {
        GoodsBean g;
        g.id = i + 1;
        g.name = prefix + QString::number(i + 1);
        g.spec = QStringLiteral("500 g");
        g.sellPrice = 3.5 + i % 7;
        g.type = 1;
        list << g;
    }
    return list;
}

QWidget* visibleTab(QWidget* page, const QString& name)
{
    for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("categoryTab")))
        if (w->accessibleName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The goods pane in a 1440 x 810 window on the loopback back office, with 200 goods cached
// for each of the two categories.
class GoodsPaneBench {
public:
    bool open(benchmark::State& state)
    {
        SpUtil::setFilePathOverride(_dir.filePath("prefs.ini"));
        SpUtil::init();
        SpUtil::putInt("shopId", 101);
        const quint16 port = _server.listen(QHostAddress::LocalHost, 0);
        if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))) {
            state.SkipWithError("no loopback back office");
            return false;
        }
        _nav.resize(1440, 810);
        page = new CommonSelectGoodsListPage({});
        _nav.push(page);
        _nav.show();
        QElapsedTimer wait;
        wait.start();
        while (!visibleTab(page, QStringLiteral("Bakery")) && wait.elapsed() < 5000)
            QTest::qWait(10);
        QTest::qWait(100);
        for (const QString& key : {QStringLiteral("1_null"), QStringLiteral("2_null")})
            cache(key);
        return true;
    }

    // A new list of 200 goods for a category, as a reload gives.
    void cache(const QString& key)
    {
        GoodsDataController& data = page->dataController();
        data.goodsCache[key] = goods(200, key);
        data.mCurPage[key] = 10;
        data.mTotalPage[key] = 10;
    }

    // Taps the tab and lets the pane lay out and paint; the time taken in milliseconds.
    double tap(benchmark::State& state, const QString& name)
    {
        QWidget* tab = visibleTab(page, name);
        if (!tab) {
            state.SkipWithError("no category tab");
            return 0;
        }
        QApplication::processEvents(); // idle before the tap, as between a cashier's taps
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(tab, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (page->grid()->count() != 200 || page->grid()->builtCount() == 0)
            state.SkipWithError("the cached goods did not show");
        return ms;
    }

    CommonSelectGoodsListPage* page = nullptr;

private:
    QTemporaryDir _dir;
    LoopbackBackOffice _server;
    Navigator _nav;
};

void report(benchmark::State& state, std::vector<double> millis, GoodsGridView* grid)
{
    std::sort(millis.begin(), millis.end());
    if (millis.empty())
        return;
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    state.counters["tiles_built"] = grid->builtCount();
}

// Switching back and forth between two categories that were each shown once before: their
// tiles are kept and come back without being built. Goal: p99 3 ms.
void BM_SwitchCachedCategory200(benchmark::State& state)
{
    GoodsPaneBench bench;
    if (!bench.open(state))
        return;
    // Each shown once, as a cashier has before switching back.
    for (const QString& name : {QStringLiteral("Bakery"), QStringLiteral("Coffee"), QStringLiteral("Bakery")})
        bench.tap(state, name);
    std::vector<double> millis;
    int i = 0;
    for (auto _ : state)
        millis.push_back(bench.tap(state, i++ % 2 ? QStringLiteral("Bakery") : QStringLiteral("Coffee")));
    report(state, std::move(millis), bench.page->grid());
}
BENCHMARK(BM_SwitchCachedCategory200)->Unit(benchmark::kMillisecond)->Iterations(200);

// Switching to a category whose 200 goods were reloaded since it was shown: the tiles in view
// are built and painted for the first time.
void BM_SwitchReloadedCategory200(benchmark::State& state)
{
    GoodsPaneBench bench;
    if (!bench.open(state))
        return;
    for (const QString& name : {QStringLiteral("Bakery"), QStringLiteral("Coffee")})
        bench.tap(state, name);
    std::vector<double> millis;
    int i = 0;
    for (auto _ : state) {
        const bool bakery = i++ % 2 == 0;
        bench.cache(bakery ? QStringLiteral("2_null") : QStringLiteral("1_null"));
        millis.push_back(bench.tap(state, bakery ? QStringLiteral("Bakery") : QStringLiteral("Coffee")));
    }
    report(state, std::move(millis), bench.page->grid());
}
BENCHMARK(BM_SwitchReloadedCategory200)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
