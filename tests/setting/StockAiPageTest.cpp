// The stock recognition page: its two goods queries, taps into the stock-in cart with the
// scale's weight, and the rules that close it.
#include "cashier/CashierFixture.h"

#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/setting/management/StockAiPageAndroid.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

namespace {

// Each test starts with an emptied cart, one goods of type 2 (weighed) behind the goods list
// query, and a native host that accepts every call and records its name. The tests then play the
// native side through handleMethodCall, and read the outcome from the cart and from the recorded
// names.
class StockAiPageTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        cart = StockCartForRetailController::instance();
        // The cart comes from instance(), not from the fixture, so lines left in it would satisfy
        // the waits for a non-empty cart before a tap had added anything.
        cart->clean();
        cart->dialogContext = &nav;
        ok("GET", "CommSpCommodity/appList",
           Json{{"totalSizes", 1},
                {"totalPages", 1},
                {"content",
                 Json::array(
                     {{{"id", 3}, {"name", "Bananas"}, {"barcode", "1235"}, {"sellPrice", 5.8}, {"type", 2}}})}});
        NativeMethodChannel::getInstance().setHost([this](const QString& method, const QVariant&) {
            calls << method;
            return NativeMethodChannel::HostAnswer{true, {}};
        });
    }
    void TearDown() override
    {
        // The host lambda captures this fixture. It has to go before the fixture does, or a later
        // native call would write into a destroyed list.
        NativeMethodChannel::getInstance().setHost(nullptr);
        cart->clean();
        cart->dialogContext = nullptr;
        CashierTest::TearDown();
    }

    // Returns once the page is built, so callers can reach its keyboard and list. A page that
    // never builds is recorded as a failure but still returned, since an ASSERT cannot be used in
    // a function that returns a value.
    StockAiPageAndroid* open()
    {
        auto* page = new StockAiPageAndroid;
        nav.push(page);
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
        return page;
    }

    StockCartForRetailController* cart = nullptr;
    QStringList calls;
};

TEST_F(StockAiPageTest, TypingAndReloadAskTheirStatusesAndATapAddsTheWeight)
{
    global.setCurrentMenuTabIndex(7);
    StockAiPageAndroid* page = open();
    EXPECT_TRUE(scale.stockAiPageActive());
    EXPECT_FALSE(scale.retailAiPageActive());
    QTest::mouseClick(page->keyboard()->keyOf(QStringLiteral("B")), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 1; }));
    // Index 0 is the first list request since the stub was set up, so this also relies on opening
    // the page sending none itself.
    const auto typed = stub.requests("CommSpCommodity/appList")[0].query;
    EXPECT_EQ(typed.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    EXPECT_FALSE(typed.hasQueryItem("goodsStatus"));
    const Json reload = page->buildListParams();
    EXPECT_EQ(reload["goodsStatus"], 1);
    // An absent key and a null one both pass; only a real status list beside goodsStatus fails.
    EXPECT_FALSE(reload.contains("goodsStatusList") && !reload["goodsStatusList"].is_null());

    // The weight arrives as text and must be in place before the tap: with 1.5 the line goes in
    // without a question.
    NativeMethodChannel::getInstance().handleMethodCall(QStringLiteral("onWeightInfoChanged"), QStringLiteral("1.5"));
    page->tapGoods(page->goodsList()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->goodsList.empty(); }));
    EXPECT_DOUBLE_EQ(cart->goodsList[0].number.value_or(0), 1.5);
    EXPECT_TRUE(testutil::waitUntil([&] { return calls.contains(QStringLiteral("syncGoodsAndLearn")); }));
}

TEST_F(StockAiPageTest, RecognisedWeighedGoodsAtNoWeightIsSpokenAtOnceAndAsksItsQuantity)
{
    ok("GET", "CommSpCommodity/findListByBarcodeList",
       Json::array({{{"id", 1}, {"name", "Fuji apples"}, {"barcode", "1234"}, {"sellPrice", 6.5}, {"type", 2}}}));
    global.setCurrentMenuTabIndex(7);
    StockAiPageAndroid* page = open();
    // No weight has been reported in this test, so the tap below has none to use and the quantity
    // dialog opens.
    NativeMethodChannel::getInstance().handleMethodCall(QStringLiteral("onAiRecognitionResult"),
                                                        QStringLiteral("1234"));
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 1; }));
    page->tapGoods(page->goodsList()[0]);
    auto* asked = waitForDialog<StockGoodsWeightDialog>();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(testutil::waitUntil([&] { return calls.contains(QStringLiteral("startTextToSpeech")); }));
    EXPECT_TRUE(cart->goodsList.empty());
    // Checked while the dialog is still open: speech does not wait for the quantity, but the cart
    // line and the learning call do.
    EXPECT_FALSE(calls.contains(QStringLiteral("syncGoodsAndLearn")));
    asked->textFieldController()->setText(QStringLiteral("0.8"));
    asked->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->goodsList.empty(); }));
    EXPECT_DOUBLE_EQ(cart->goodsList[0].number.value_or(0), 0.8);
}

TEST_F(StockAiPageTest, AnyMenuButStockInTheSwitchFlagOrTheRetailPageCloseIt)
{
    struct Case {
        const char* name;
        std::function<void(GlobalController&, NativeStateController&)> act;
        bool closes;
    };
    const Case cases[] = {
        {"retail tab", [](GlobalController& g, NativeStateController&) { g.setCurrentMenuTabIndex(0); }, true},
        {"settings tab", [](GlobalController& g, NativeStateController&) { g.setCurrentMenuTabIndex(5); }, true},
        {"stock-in again", [](GlobalController& g, NativeStateController&) { g.setCurrentMenuTabIndex(7); }, false},
        {"switch flag off", [](GlobalController&, NativeStateController& n) { n.setAiSwitchFlag(false); }, true},
        {"retail page opens", [](GlobalController&, NativeStateController& n) { n.setRetailAiPageActive(true); }, true},
    };
    for (const Case& c : cases) {
        // The case before may have left another tab or the flag off, either of which closes the
        // page, so both are set again before it opens.
        global.setCurrentMenuTabIndex(7);
        scale.setAiSwitchFlag(true);
        QPointer<StockAiPageAndroid> page = open();
        c.act(global, scale);
        // A closed page may leave the navigator before it is deleted, so either counts. The
        // QPointer turns null on deletion, which keeps the check valid afterwards.
        const auto gone = [&] { return page.isNull() || nav.currentPage() != page.data(); };
        if (c.closes) {
            EXPECT_TRUE(testutil::waitUntil(gone)) << c.name;
        } else {
            // Staying open has to be watched for a while; a single check would pass before a late
            // close.
            EXPECT_TRUE(testutil::holdsFor([&] { return !gone(); }, 50)) << c.name;
        }
        if (!c.closes)
            nav.pop();
        // Waits for the deletion itself, so that an old page cannot react to the tab and flag
        // changes of the next round.
        ASSERT_TRUE(testutil::waitUntil([&] { return page.isNull(); })) << c.name;
    }
}

} // namespace
