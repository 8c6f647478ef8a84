// The retail cart's messages to the customer display: the whole cart first, then only what
// changed; a display that misses a change or joins late still ends up with the whole, right
// cart. In the first tests a hand-made host hands each message to the display's channel (and
// can drop one); the last goes over the real socket.
#include "goods/GoodsFixture.h"

#include "app/SubScreenHost.h"
#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/service/SettleInfoHandler.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "support/LoggedInFixture.h"
#include "utils/JsonText.h"

#include <QTimer>

namespace {

using goodstest::line;

std::vector<GoodsBean> feedLines(int count)
{
    std::vector<GoodsBean> lines;
    for (int i = 0; i < count; ++i) {
        GoodsBean goods = line(100 + i, 1.25 + i % 7, 1 + i % 3);
        goods.addMaterialId = QStringLiteral("line-%1").arg(i);
        lines.push_back(goods);
    }
    return lines;
}

class CartFeedTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        NativeMethodChannelFroSubScreen& display = NativeMethodChannelFroSubScreen::getInstance();
        display.reset();
        display.setTransport(
            [this](const QString& method, const Json&, NativeMethodChannelFroSubScreen::Answer answer) {
                if (method == QLatin1String("resyncCart")) {
                    ++resyncs;
                    // As the host does: the cart sends itself whole, after the answer.
                    QTimer::singleShot(0, [] { NativeMethodChannel::getInstance().resyncSubScreen(); });
                }
                answer(std::nullopt);
            });
        display.init();
        NativeMethodChannel::SubScreenHandler host;
        host.handOver = [this](const QString& method, const Json& message) {
            sent.push_back(message);
            if (std::exchange(dropNext, false))
                return;
            const auto result = method == QLatin1String("sendCartChange")
                ? NativeMethodChannelFroSubScreen::getInstance().handleHostCall(QStringLiteral("dispatchCartChange"),
                                                                                message)
                : NativeMethodChannelFroSubScreen::getInstance().handleHostCall(QStringLiteral("dispatchMessage"),
                                                                                Json(rk::dump(message)));
            EXPECT_TRUE(result.ok) << result.error.toStdString();
        };
        NativeMethodChannel::getInstance().setSubScreenHandler(host);
        cart = std::make_unique<ShopCartForRetailController>();
    }
    void TearDown() override
    {
        cart.reset();
        NativeMethodChannel::getInstance().setSubScreenHandler({});
        NativeMethodChannel::getInstance().setSubScreenResync({});
        NativeMethodChannelFroSubScreen::getInstance().reset();
        LoggedInTest::TearDown();
    }

    void add(GoodsBean goods)
    {
        // Goods that are not weighed go in without waiting.
        startDetached(cart->add(std::move(goods)), nullptr, QStringLiteral("add"));
    }
    // What the display holds, next to what the cart would send whole.
    Json shown() const { return NativeMethodChannelFroSubScreen::getInstance().currentCart(); }
    Json whole() const { return cart->buildSubScreenMessage().message; }

    std::unique_ptr<ShopCartForRetailController> cart;
    std::vector<Json> sent;
    bool dropNext = false;
    int resyncs = 0;
};

} // namespace

TEST_F(CartFeedTest, AfterTheWholeCartEachChangeCarriesOnlyItsLines)
{
    int posted = 0;
    auto seen
        = EventManager::instance().on<ShopCartOrderChangedEvent>([&](const ShopCartOrderChangedEvent&) { ++posted; });
    cart->addBatch(feedLines(40));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back()["keys"].size(), 40u);
    EXPECT_EQ(shown(), whole());

    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t lines, removed;
    };
    const std::vector<Step> steps{
        {"a new line", [&] { add(line(900, 4.5)); }, 1, 0},
        {"the same goods merged", [&] { add(line(900, 4.5)); }, 1, 0},
        {"an older line merged and moved to the top", [&] { add(line(120, 1.25 + 20 % 7)); }, 1, 0},
        {"a quantity changed",
         [&] {
             GoodsBean changed = cart->goodsList[7];
             changed.number = 6.0;
             cart->updateOneByLocalId(changed);
         },
         1, 0},
        {"a line removed", [&] { cart->removeOneByLocalId(QStringLiteral("line-30")); }, 0, 1},
    };
    for (const Step& step : steps) {
        const std::size_t before = sent.size();
        step.change();
        ASSERT_EQ(sent.size(), before + 1) << step.what;
        const Json& change = sent.back();
        EXPECT_FALSE(change.contains("message")) << step.what;
        EXPECT_EQ(change["lines"].size(), step.lines) << step.what;
        EXPECT_EQ(change["removed"].size(), step.removed) << step.what;
        EXPECT_EQ(shown(), whole()) << step.what;
    }
    EXPECT_EQ(shown()["commodities"].size(), 40u);
    EXPECT_EQ(shown()["commodities"][0]["count"], 4.0); // the older line, merged
    EXPECT_EQ(shown()["commodities"][1]["count"], 2.0);
    // The display's pages got every change as the whole cart.
    EXPECT_TRUE(testutil::waitUntil([&] { return posted == 1 + int(steps.size()); }));
    EXPECT_EQ(resyncs, 0);

    // Emptied: the whole (empty) cart again.
    cart->clean();
    EXPECT_EQ(shown(), whole());
    EXPECT_EQ(shown()["commodities"].size(), 0u);
}

// A pearl milk tea with Pearls and Coconut jelly: its line on the display holds its add-ons,
// as its cart row does, and the lines add up to the total; two teas twice that.
TEST_F(CartFeedTest, ALineCarriesItsAddOns)
{
    GoodsBean tea = line(2001, 15.0);
    tea.commodityExtraType = 1;
    tea.chargings
        = std::vector<GoodsBean>{goodstest::addOn("Pearls", 2.0, 1), goodstest::addOn("Coconut jelly", 2.5, 1)};
    tea.chargingRelationItems = std::vector<ChargingRelationItem>{goodstest::link(2101, "Pearls", 2.0, 1),
                                                                  goodstest::link(2103, "Coconut jelly", 2.5, 1)};
    add(tea);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown()["commodities"].size() == 1; }));
    struct Case {
        const char* what;
        double count, line, total;
    } cases[] = {{"one tea", 1, 19.5, 19.5}, {"two teas", 2, 39.0, 39.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.count > 1) {
            GoodsBean changed = cart->goodsList[0];
            changed.number = c.count;
            cart->updateOneByLocalId(changed);
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return shown()["commodities"][0]["count"] == c.count; }));
        const Json shownLine = shown()["commodities"][0];
        EXPECT_EQ(shownLine["price"], 19.5);
        EXPECT_EQ(shownLine["totalPrice"], c.line);
        EXPECT_EQ(shown()["totalAmount"], c.total);
        EXPECT_EQ(shown(), whole());
    }
}

TEST_F(CartFeedTest, ADisplayThatMissesAChangeAsksOnceAndGetsTheWholeCart)
{
    cart->addBatch(feedLines(12));
    dropNext = true;
    add(line(900, 4.5)); // lost on the way
    add(line(901, 2.0)); // out of turn: not applied, the whole cart is asked for
    cart->removeOneByLocalId(QStringLiteral("line-3")); // still waiting: not applied either
    EXPECT_NE(shown(), whole());
    ASSERT_TRUE(testutil::waitUntil([&] { return shown() == whole(); }));
    EXPECT_EQ(resyncs, 1);
    EXPECT_EQ(shown()["commodities"].size(), 13u);
    EXPECT_TRUE(sent.back().contains("message"));

    // Back in step: changes again.
    GoodsBean changed = cart->goodsList[0];
    changed.number = 3.0;
    cart->updateOneByLocalId(changed);
    EXPECT_FALSE(sent.back().contains("message"));
    EXPECT_EQ(shown(), whole());
    EXPECT_EQ(resyncs, 1);

    // A change that does not read is refused, and the whole cart is asked for again.
    Json broken = sent.back();
    broken["seq"] = broken["seq"].get<qint64>() + 1;
    broken["lines"] = Json::array({Json{{"key", "x"}, {"at", 0}, {"line", Json{{"count", "two"}}}}});
    EXPECT_FALSE(
        NativeMethodChannelFroSubScreen::getInstance().handleHostCall(QStringLiteral("dispatchCartChange"), broken).ok);
    ASSERT_TRUE(testutil::waitUntil([&] { return resyncs == 2 && sent.back().contains("message"); }));
    EXPECT_EQ(shown(), whole());
}

TEST_F(CartFeedTest, ADisplayThatConnectsLateShowsTheWholeCartAndFollowsIt)
{
    QTemporaryDir runtime;
    SubScreenHost::Options options;
    options.serverPath = runtime.filePath(QStringLiteral("display"));
    SubScreenHost host(options);
    host.installOnChannel();
    ASSERT_TRUE(host.start());
    NativeMethodChannelFroSubScreen::getInstance().reset();
    cart->addBatch(feedLines(25));
    add(line(900, 4.5));

    SubScreenSocketClient client;
    NativeMethodChannelFroSubScreen& display = NativeMethodChannelFroSubScreen::getInstance();
    display.setTransport(client.transport());
    display.init();
    client.connectToHost(options.serverPath);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown() == whole(); }));
    EXPECT_EQ(shown()["commodities"].size(), 26u);

    cart->removeOneByLocalId(QStringLiteral("line-0"));
    GoodsBean changed = cart->goodsList[4];
    changed.number = 9.0;
    cart->updateOneByLocalId(changed);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown() == whole(); }));
    EXPECT_EQ(shown()["commodities"].size(), 25u);
    EXPECT_EQ(shown()["commodities"][4]["count"], 9.0);
}

// The cart the display follows goes away with a logout, an unbind or a change of shop: the
// display shows its welcome, and a display that asks for the whole cart afterwards gets the
// welcome too, never the lines of the sale that is gone. A cart the display does not follow
// goes without a word.
TEST_F(CartFeedTest, ACartThatGoesAwayLeavesTheDisplayAtItsWelcome)
{
    const auto welcome
        = [&] { return SettleInfoHandler::checkShopCartOrderInfoEmpty(fromJson<ShopCartOrderInfoMessage>(shown())); };
    auto other = std::make_unique<ShopCartForRetailController>();
    cart->addBatch(feedLines(3));
    ASSERT_EQ(shown()["commodities"].size(), 3u);
    const std::size_t before = sent.size();
    other.reset();
    EXPECT_EQ(sent.size(), before);
    EXPECT_EQ(shown()["commodities"].size(), 3u);

    cart.reset();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_TRUE(welcome()) << rk::dump(shown());

    NativeMethodChannel::getInstance().resyncSubScreen();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_TRUE(welcome()) << rk::dump(shown());

    // The next login's cart takes the display over from its first change.
    cart = std::make_unique<ShopCartForRetailController>();
    add(line(900, 4.5));
    EXPECT_EQ(shown(), whole());
    EXPECT_EQ(shown()["commodities"].size(), 1u);
}
