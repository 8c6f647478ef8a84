// The stock recognition page: its two goods queries, taps into the stock-in cart with the
// scale's weight, and the rules that close it.
#include "cashier/CashierFixture.h"

#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/setting/management/StockAiPageAndroid.h"
#include "routes/setting/management/StockCartForRetailController.h"

namespace {

class StockAiPageTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        cart = StockCartForRetailController::instance();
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
        NativeMethodChannel::getInstance().setHost(nullptr);
        cart->clean();
        cart->dialogContext = nullptr;
        CashierTest::TearDown();
    }

    StockAiPageAndroid* open()
    {
        auto* page = new StockAiPageAndroid;
        nav.push(page);
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
        testutil::spin(20);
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
    const auto typed = stub.requests("CommSpCommodity/appList")[0].query;
    EXPECT_EQ(typed.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    EXPECT_FALSE(typed.hasQueryItem("goodsStatus"));
    const Json reload = page->buildListParams();
    EXPECT_EQ(reload["goodsStatus"], 1);
    EXPECT_FALSE(reload.contains("goodsStatusList") && !reload["goodsStatusList"].is_null());

    NativeMethodChannel::getInstance().handleMethodCall(QStringLiteral("onWeightInfoChanged"), QStringLiteral("1.5"));
    page->tapGoods(page->goodsList()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->goodsList.empty(); }));
    EXPECT_DOUBLE_EQ(cart->goodsList[0].number.value_or(0), 1.5);
    EXPECT_TRUE(testutil::waitUntil([&] { return calls.contains(QStringLiteral("syncGoodsAndLearn")); }));
}

TEST_F(StockAiPageTest, LeavingTheStockTabOrTheRetailPageOpeningClosesIt)
{
    for (const bool byMenu : {true, false}) {
        global.setCurrentMenuTabIndex(7);
        QPointer<StockAiPageAndroid> page = open();
        if (byMenu)
            global.setCurrentMenuTabIndex(1);
        else
            scale.setRetailAiPageActive(true);
        EXPECT_TRUE(testutil::waitUntil([&] { return page.isNull(); })) << byMenu;
    }
}

} // namespace
