// Switching the goods pane to a category whose 200 goods are cached: the tab tap, the grid
// reset and the tiles in view built and laid out, in a 1440 x 810 window. Goal: 16 ms.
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

void BM_SwitchCachedCategory200(benchmark::State& state)
{
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    LoopbackBackOffice server;
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))) {
        state.SkipWithError("no loopback back office");
        return;
    }
    Navigator nav;
    nav.resize(1440, 810);
    auto* page = new CommonSelectGoodsListPage({});
    nav.push(page);
    nav.show();
    QElapsedTimer wait;
    wait.start();
    while (!visibleTab(page, QStringLiteral("Bakery")) && wait.elapsed() < 5000)
        QTest::qWait(10);
    QTest::qWait(100);
    GoodsDataController& data = page->dataController();
    for (const QString& key : {QStringLiteral("1_null"), QStringLiteral("2_null")}) {
        data.goodsCache[key] = goods(200, key);
        data.mCurPage[key] = 10;
        data.mTotalPage[key] = 10;
    }

    std::vector<double> millis;
    int i = 0;
    for (auto _ : state) {
        QWidget* tab = visibleTab(page, i++ % 2 ? QStringLiteral("Coffee") : QStringLiteral("Bakery"));
        if (!tab) {
            state.SkipWithError("no category tab");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(tab, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (page->grid()->count() != 200 || page->grid()->builtCount() == 0)
            state.SkipWithError("the cached goods did not show");
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["p50_ms"] = millis[millis.size() / 2];
        state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
        state.counters["tiles_built"] = page->grid()->builtCount();
    }
}
BENCHMARK(BM_SwitchCachedCategory200)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
