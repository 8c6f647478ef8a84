// A scanned code to the goods handed to the page, against a loopback back office holding
// 1,000 goods: the lookup part of scan-to-line. Reports the mean and the 99th percentile.
#include "http/HttpManager.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <algorithm>
#include <chrono>

namespace {

// Answers "CommSpCommodity/appList" by exact barcode from its goods.
class LoopbackBackOffice : public QAbstractHttpServer {
public:
    explicit LoopbackBackOffice(int goodsCount)
    {
        for (int i = 0; i < goodsCount; ++i) {
            // Pads i to 11 digits behind "69", so goods 37 is stored under 6900000000037. The scan
            // loop in BM_ScanToGoods builds its codes with the same width and fill; if the two
            // differed, the exact lookup would find nothing.
            const std::string barcode = QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')).toStdString();
            _goods.emplace(barcode,
                           Json{{"id", 1000 + i},
                                {"name", "Goods " + std::to_string(i)},
                                {"barcode", barcode},
                                {"sellPrice", 3.5 + i % 7},
                                {"buyPrice", 2.1},
                                {"type", 1},
                                {"goodsStatus", 1},
                                {"inventoryNum", 40},
                                {"unit", "pcs"},
                                {"parentId", 1 + i % 4},
                                {"memberDiscount", 100},
                                {"resUrl", ""},
                                {"taxList", Json::array()}});
        }
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const QUrlQuery query = request.query();
        const std::string barcode = query.queryItemValue(QStringLiteral("barcode")).toStdString();
        Json content = Json::array();
        // An unknown barcode still gets code 0, with an empty content and totalSizes 0, so a miss
        // reaches the client as an empty list and not as an HTTP error.
        if (auto it = _goods.find(barcode); it != _goods.end())
            content.push_back(it->second);
        const Json body = {{"code", 0},
                           {"msg", "success"},
                           {"data", {{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}}}};
        makeResponder(request, socket).write(QByteArray::fromStdString(body.dump()), "application/json");
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    std::map<std::string, Json> _goods;
};

// The preference path is set before init, and the server listens before HttpManager gets its
// address, because port 0 lets the system pick a free port. The server lives on this thread, so it
// can answer only while waitFor runs the event loop.
void BM_ScanToGoods(benchmark::State& state)
{
    QTemporaryDir dir;
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    SpUtil::init();
    SpUtil::putInt("shopId", 101);
    LoopbackBackOffice server(1000);
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port || !HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port))) {
        state.SkipWithError("no loopback back office");
        return;
    }
    std::vector<double> millis;
    int found = 0;
    // Multiplying by 37, which shares no factor with 1000, visits each goods once per 1,000 scans
    // in a scattered order: i = 28 gives 1036 % 1000 = 36.
    int i = 0;
    for (auto _ : state) {
        // Barcodes spread over the catalogue.
        const QString barcode = QStringLiteral("69%1").arg((i * 37) % 1000, 11, 10, QLatin1Char('0'));
        ++i;
        const auto start = std::chrono::steady_clock::now();
        // A new service for each scan, so its construction is part of the time. The callback is
        // set before the query starts, since found is counted only there.
        ScanCodeQueryCommodityService service;
        service.onQueryResult = [&found](const GoodsBean&) { ++found; };
        QCoro::waitFor(service.queryGoodsByBarcode(barcode));
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // One callback is expected per scan, so a missed lookup leaves found short and marks the run
    // as failed.
    if (found != int(millis.size()))
        state.SkipWithError("a scan found no goods");
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        // With 2,000 sorted times the median is index 1000 and the 99th percentile index 1980.
        state.counters["p50_ms"] = millis[millis.size() / 2];
        state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    }
}
BENCHMARK(BM_ScanToGoods)->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace
