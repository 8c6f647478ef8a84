// The customer display with 500 lines in its cart: one cart message (901) with one line
// changed, from the channel's text to the rows on screen (the envelope checked and read, the
// event delivered, the message read by the pane and its rows updated in place). Reports the
// median and the 99th percentile.
#include "eventbus/EventManager.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/page/SettleInfoPage.h"
#include "widgets/SizeAdapter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

namespace {

// Builds a whole cart as JSON and times how long the channel and the event loop take to bring it
// to the display page. Each round dumps a cart to text, hands it to the channel singleton, then
// pumps events until a subscriber sees the ShopCartOrderChangedEvent. The rows must exist before
// timing starts, so an untimed first message goes through the same channel beforehand.
Json displayCart(int lines, int changed, int iteration)
{
    Json goods = Json::array();
    for (int i = 0; i < lines; ++i) {
        const double count = i == changed ? 1 + iteration % 5 : 1 + i % 3;
        goods.push_back(Json{{"name", "Goods " + std::to_string(i)},
                             {"price", 2.5 + i % 9},
                             {"count", count},
                             {"totalPrice", (2.5 + i % 9) * count},
                             {"type", i % 10 == 0 ? 2 : 1},
                             {"imageUrl", nullptr}});
    }
    return Json{{"code", 901},
                {"message",
                 Json{{"memberPhone", "13900139000"},
                      {"point", 12.0},
                      {"commodities", goods},
                      {"totalAmount", 1234.5},
                      {"cardNumber", "A001"}}}};
}

void BM_DisplayCart500(benchmark::State& state)
{
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    channel.init();
    QWidget window;
    window.resize(514, 1080);
    SizeAdapter::setDesignSize(QSizeF(514, 1080));
    SizeAdapter::track(&window);
    auto* layout = new QVBoxLayout(&window);
    auto* page = new SettleInfoPage;
    layout->addWidget(page);
    window.show();
    QCoreApplication::processEvents();
    // The first message builds the 500 rows.
    channel.handleHostCall(QStringLiteral("dispatchMessage"), Json(displayCart(500, 0, 0).dump()));
    // Several passes, because handling one event can queue others; leftovers from the first build
    // would otherwise be counted in the first sample.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    std::vector<double> millis;
    int iteration = 1;
    int applied = 0;
    auto subscription = EventManager::instance().on<ShopCartOrderChangedEvent>(
        [&applied](const ShopCartOrderChangedEvent&) { ++applied; });
    for (auto _ : state) {
        state.PauseTiming();
        const Json text(displayCart(500, iteration % 500, iteration).dump());
        ++iteration;
        // Read before the message is sent, so a delivery made inside handleHostCall itself also
        // ends the wait below. Read afterwards, such a delivery would leave the loop waiting for a
        // second one.
        const int before = applied;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        channel.handleHostCall(QStringLiteral("dispatchMessage"), text);
        while (applied == before)
            QCoreApplication::processEvents();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["p50_ms"] = millis[millis.size() / 2];
        // With 300 samples the sorted indexes are 150 for the median and 300 * 99 / 100 = 297 for
        // the 99th percentile.
        state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    }
    state.counters["rows"] = double(page->findChildren<QLabel*>(QStringLiteral("goodsName")).size());
}
BENCHMARK(BM_DisplayCart500)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
