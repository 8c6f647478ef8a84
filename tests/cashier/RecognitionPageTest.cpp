// The retail recognition page against a fake native host that records its calls: recognised
// goods and typed searches in the grid, the live weight, taps into the retail cart, and the
// rules that close the page.
#include "CashierFixture.h"

#include "routes/cashier/goods/AiMainPageAndroid.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/common/goods/RecognitionSwitchBox.h"
#include "routes/base/PaneNavigator.h"
#include "widgets/CustomSwitch.h"

#include <QVBoxLayout>
#include "support/RecordingCart.h"
#include "widgets/CommonTextLabel.h"

namespace {

// In these tests type 2 stands for weighed goods and type 1 for counted ones. The barcode, price
// and picture return in the text that the host is taught.
Json recognitionGoods(qint64 id, const char* name, const char* barcode, qint64 type)
{
    return {{"id", id}, {"name", name}, {"barcode", barcode}, {"sellPrice", 6.5}, {"type", type}, {"resUrl", "a.png"}};
}

// Gives the two look-ups different goods, 1 and 2 by barcode and 3 and 4 by search, so the content
// of the grid tells where it came from. Host calls are collected in calls, and taps end up in
// cart.
class RecognitionPageTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        ok("GET", "CommSpCommodity/findListByBarcodeList",
           Json::array({recognitionGoods(1, "Fuji apples", "1234", 2), recognitionGoods(2, "Pear", "1235", 1)}));
        ok("GET", "CommSpCommodity/appList",
           Json{{"totalSizes", 1},
                {"totalPages", 1},
                {"content",
                 Json::array({recognitionGoods(3, "Bananas", "2201", 2), recognitionGoods(4, "Bread", "2202", 1)})}});
        // The channel is a singleton and this handler captures the fixture, so TearDown has to
        // take it out before the fixture is destroyed.
        NativeMethodChannel::getInstance().setHost([this](const QString& method, const QVariant& argument) {
            // An entry reads "method argument". A map has no string form, so for a map the text
            // after the space is its "message" value, as in "startTextToSpeech Fuji apples".
            calls << method + QLatin1Char(' ') + argument.toString();
            if (argument.typeId() == QMetaType::QVariantMap)
                calls.last() += argument.toMap().value(QStringLiteral("message")).toString();
            return NativeMethodChannel::HostAnswer{true, {}};
        });
    }
    void TearDown() override
    {
        NativeMethodChannel::getInstance().setHost(nullptr);
        CashierTest::TearDown();
    }

    // Returns once the page has finished building, so its widgets can be looked up at once. It
    // uses EXPECT because an ASSERT cannot be used in a function that returns a value.
    AiMainPageAndroid* open()
    {
        auto* page = new AiMainPageAndroid;
        nav.push(page);
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
        return page;
    }

    // Plays the host calling into the app. The spin lets queued work run, but a look-up started by
    // the call may still be under way afterwards, so callers wait for its result.
    static void push(const char* method, const QString& argument)
    {
        NativeMethodChannel::getInstance().handleMethodCall(QString::fromLatin1(method), argument);
        testutil::spin();
    }

    // Finds the label by its object name; if that name changes, findChild returns null and this
    // crashes.
    static QString shownWeight(AiMainPageAndroid* page)
    {
        return page->findChild<CommonTextLabel*>(QStringLiteral("weightText"))->text();
    }

    // Registers itself as the retail cart when the fixture is constructed, so the page finds it
    // without further set-up.
    RecordingCart cart;
    QStringList calls;
};

TEST_F(RecognitionPageTest, RecognisedGoodsSearchesWeightAndTaps)
{
    AiMainPageAndroid* page = open();
    // A whole number is shown with one decimal, so 0 reads "0.0 kg" and 2 later reads "2.0 kg",
    // while 1.25 keeps both of its digits.
    EXPECT_EQ(shownWeight(page), QStringLiteral("0.0 kg"));
    EXPECT_EQ(count("CommSpCommodity/appList"), 0); // opening asks nothing

    // Recognition: the barcodes asked for, the goods in four columns.
    push("onAiRecognitionResult", QStringLiteral("1234,1235"));
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 2; }));
    const auto asked = stub.requests("CommSpCommodity/findListByBarcodeList");
    ASSERT_EQ(asked.size(), 1);
    // The comma-separated text of the host becomes one barcodes parameter per code, in the same
    // order.
    EXPECT_EQ(asked[0].query.allQueryItemValues("barcodes"), (QStringList{"1234", "1235"}));
    EXPECT_EQ(page->grid()->spec().columns, 4);
    // Unknown barcodes change nothing; a failed lookup toasts and keeps the grid.
    ok("GET", "CommSpCommodity/findListByBarcodeList", Json::array());
    push("onAiRecognitionResult", QStringLiteral("999"));
    // An unchanged grid gives nothing to wait for, so the test waits until the second look-up has
    // been asked and answered, then watches the list a little longer in case a late change
    // arrives.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return count("CommSpCommodity/findListByBarcodeList") == 2 && stub.pending() == 0; }));
    EXPECT_TRUE(testutil::holdsFor([&] { return page->goodsList().size() == 2; }, 50));
    fail("GET", "CommSpCommodity/findListByBarcodeList", 500, QStringLiteral("lookup down"));
    push("onAiRecognitionResult", QStringLiteral("1234"));
    // The toast marks the end of the failed look-up; checked earlier, the grid would be unchanged
    // anyway and prove nothing.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("lookup down")); }));
    EXPECT_EQ(count("CommSpCommodity/findListByBarcodeList"), 3);
    EXPECT_EQ(page->goodsList().size(), 2);
    EXPECT_EQ(page->grid()->count(), 2);

    // The weight shows at once; the recognised weighed goods takes it and its name is spoken.
    push("onWeightInfoChanged", QStringLiteral("1.25"));
    EXPECT_EQ(shownWeight(page), QStringLiteral("1.25 kg"));
    // Fuji apples are weighed goods, so the number put in the cart is the weight on show, 1.25,
    // and not a count of one.
    page->tapGoods(page->goodsList()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart.added.size() == 1; }));
    EXPECT_DOUBLE_EQ(cart.added[0].number.value_or(0), 1.25);
    EXPECT_TRUE(testutil::waitUntil([&] { return calls.contains(QStringLiteral("startTextToSpeech Fuji apples")); }))
        << calls.join('|').toStdString();
    // Counted goods that came from recognition: only its name is spoken.
    page->tapGoods(page->goodsList()[1]);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart.added.size() == 2; }));
    EXPECT_FALSE(calls.join('|').contains(QStringLiteral("syncGoodsAndLearn")));

    // A typed search replaces them in three columns; a searched weighed goods teaches the host.
    QTest::mouseClick(page->keyboard()->keyOf(QStringLiteral("B")), Qt::LeftButton);
    // Waits for the name, because the list holds two goods both before and after the search.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList()[0].name == QStringLiteral("Bananas"); }));
    ASSERT_EQ(page->goodsList().size(), 2);
    EXPECT_EQ(page->grid()->spec().columns, 3);
    // Index 0 is the search just typed, since opening the page sent no such request.
    EXPECT_EQ(stub.requests("CommSpCommodity/appList")[0].query.queryItemValue("goodsStatus"), QStringLiteral("1"));
    page->tapGoods(page->goodsList()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart.added.size() == 3; }));
    // The weight of the earlier push still counts: neither the failed look-up nor the search
    // resets it.
    EXPECT_DOUBLE_EQ(cart.added[2].number.value_or(0), 1.25);
    ASSERT_TRUE(testutil::waitUntil([&] { return calls.join('|').contains(QStringLiteral("syncGoodsAndLearn")); }));
    // Cuts the entry at its first space, which leaves the JSON whole. It is compared as text, so
    // the order of the keys matters too, and goodsCode is the barcode 2201, not the id 3.
    const QString learnt = calls.filter(QStringLiteral("syncGoodsAndLearn")).first();
    EXPECT_EQ(learnt.section(QLatin1Char(' '), 1),
              QStringLiteral(R"({"goodsCode":"2201","goodsName":"Bananas","unitPrice":6.5,"imageUrl":"a.png"})"));
    // Counted goods found by search: into the cart, nothing to the host.
    const qsizetype sent = calls.size();
    page->tapGoods(page->goodsList()[1]);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart.added.size() == 4; }));
    // Something that must not happen can only be watched for a while. The cart has already taken
    // the goods by now, so a call to the host would have had its chance.
    EXPECT_TRUE(testutil::holdsFor([&] { return calls.size() == sent; }, 50)) << calls.join('|').toStdString();
    // The one entry is still that of the bananas.
    EXPECT_EQ(calls.filter(QStringLiteral("syncGoodsAndLearn")).size(), 1);

    // Goods off the scale empty the grid; a weight that is not a number changes nothing.
    push("onWeightInfoChanged", QStringLiteral("0"));
    // Read without waiting, so the list has to be emptied by the time push returns.
    EXPECT_TRUE(page->goodsList().isEmpty());
    push("onWeightInfoChanged", QStringLiteral("2"));
    EXPECT_EQ(shownWeight(page), QStringLiteral("2.0 kg"));
    // Calls the page directly instead of going through the channel. The text cannot be read as a
    // number, so the last good weight, 2, stays.
    page->onWeightInfo(QStringLiteral("heavy"));
    EXPECT_EQ(shownWeight(page), QStringLiteral("2.0 kg"));
}

TEST_F(RecognitionPageTest, AMemberChangeAndLoadMoreAskForGoodsOnSale)
{
    // Replaces the answer of SetUp, which has a single page, with one that claims two pages, so
    // that loading more has a next page to ask for.
    ok("GET", "CommSpCommodity/appList",
       Json{{"totalSizes", 2},
            {"totalPages", 2},
            {"content", Json::array({recognitionGoods(3, "Bananas", "2201", 2)})}});
    AiMainPageAndroid* page = open();
    stub.on("GET", "EsMember/findByPhone/*", [](const BackOfficeStub::Request&) {
        return BackOfficeStub::Reply::envelope({{"id", 77}, {"name", "Mia"}, {"phone", "13900139000"}, {"status", 1}},
                                               0);
    });
    // The page has asked for nothing so far, so the first search comes from the change of member
    // alone.
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 1; }));
    // The request is counted before its goods have reached the page. Loading more has to wait for
    // them, or it would start while page 1 is still being fetched.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 1; }));
    page->paging().onLoadMore();
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 2; }));
    // Both requests must carry the same filters: the keyword for all goods, the single goodsStatus
    // instead of the goodsStatusList, and the id of the member who just logged in.
    for (const auto& asked : stub.requests("CommSpCommodity/appList")) {
        EXPECT_EQ(asked.query.queryItemValue("keyword"), QString::fromLatin1(GoodsSearchPageBase::kAllKeyword));
        EXPECT_EQ(asked.query.queryItemValue("goodsStatus"), QStringLiteral("1"));
        EXPECT_FALSE(asked.query.hasQueryItem("goodsStatusList"));
        EXPECT_EQ(asked.query.queryItemValue("memberId"), QStringLiteral("77"));
    }
    // Loading more goes on to page 2 instead of asking for page 1 again.
    EXPECT_EQ(stub.requests("CommSpCommodity/appList")[1].query.queryItemValue("page"), QStringLiteral("2"));
}

TEST_F(RecognitionPageTest, ClosesOnTheSettingsTabTheSwitchFlagAndTheStockPage)
{
    struct Case {
        const char* name;
        // The controllers are passed in, so the lambdas in the table need no captures.
        std::function<void(GlobalController&, NativeStateController&)> act;
        bool closes;
    };
    const Case cases[] = {
        {"stock tab", [](GlobalController& g, NativeStateController&) { g.setCurrentMenuTabIndex(0); }, false},
        {"settings tab", [](GlobalController& g, NativeStateController&) { g.setCurrentMenuTabIndex(5); }, true},
        {"switch flag off", [](GlobalController&, NativeStateController& n) { n.setAiSwitchFlag(false); }, true},
        {"stock page opens", [](GlobalController&, NativeStateController& n) { n.setStockAiPageActive(true); }, true},
    };
    for (const Case& c : cases) {
        // The case before may have left the tab at 0 or 5 and the flag off. Both are put back
        // before the page opens, so that the action is a real change and not the state the page
        // started with.
        global.setCurrentMenuTabIndex(1);
        scale.setAiSwitchFlag(true);
        // Turns null when the page is deleted, which is how the test sees that the page is gone
        // and not merely hidden.
        QPointer<AiMainPageAndroid> page = open();
        EXPECT_TRUE(scale.retailAiPageActive());
        EXPECT_FALSE(scale.stockAiPageActive());
        c.act(global, scale);
        if (c.closes) {
            EXPECT_TRUE(testutil::waitUntil([&] { return nav.currentPage() != page.data(); })) << c.name;
        } else {
            EXPECT_TRUE(testutil::holdsFor([&] { return nav.currentPage() == page.data(); }, 50)) << c.name;
        }
        // The stock tab leaves the page open, so it is popped by hand; otherwise the wait below
        // would fail and the page would still be listening in the next case.
        if (!c.closes)
            nav.pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return page.isNull(); })) << c.name;
        // A push after closing reaches no page.
        push("onWeightInfoChanged", QStringLiteral("0.5"));
        push("onAiRecognitionResult", QStringLiteral("1234"));
    }
    // Counted over the four cases together: four recognition results were pushed after closing and
    // none led to a look-up.
    EXPECT_EQ(count("CommSpCommodity/findListByBarcodeList"), 0);
}

TEST_F(RecognitionPageTest, TheSwitchShowsWithAHostAndOpensThePageOnceEntered)
{
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    // Records the bare method name, unlike the host of SetUp, so that calls can be compared with
    // an exact list.
    NativeMethodChannel::Host host = [this](const QString& method, const QVariant&) {
        calls << method;
        return NativeMethodChannel::HostAnswer{true, {}};
    };
    // SetUp has installed a host already; the switch has to be built without one to show that it
    // starts hidden.
    channel.setHost(nullptr);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* goods = new PaneNavigator(ShopCartSeam::kRetailNavigatorId);
    // The bottom page of the inner navigator. While it is the sole page canPop() is false, which
    // is how the test tells that no recognition page is open.
    goods->push(new QWidget);
    layout->addWidget(goods);
    // The condition is a function because it is asked at the time of switching: the flag set
    // further down takes effect without building the box again.
    auto* box = new RecognitionSwitchBox(
        ShopCartSeam::kRetailNavigatorId, [this] { return scale.retailAiPageEntered; },
        [] { return new AiMainPageAndroid; });
    layout->addWidget(box);
    nav.push(column);
    // isVisible() is false for a child of a hidden parent, so the column has to be on screen
    // before the next check says something about the box itself.
    ASSERT_TRUE(testutil::waitUntil([&] { return column->isVisible(); }));
    EXPECT_FALSE(box->isVisible()); // no host: as on a normal run
    channel.setHost(host);
    // Checked without waiting: the box follows the host as soon as it is set.
    EXPECT_TRUE(box->isVisible());

    // Not entered from the strip yet: recognition starts, no page opens.
    box->onSwitch(true);
    EXPECT_TRUE(testutil::waitUntil([&] {
        return scale.aiRecognitionOn() && calls == QStringList{QStringLiteral("initAiSdk")};
    })) << calls.join('|').toStdString();
    EXPECT_TRUE(box->switchWidget()->value());
    EXPECT_TRUE(testutil::holdsFor([&] { return !goods->canPop(); }, 50));

    scale.retailAiPageEntered = true;
    // Recognition is still on from the first part, so it is switched off first to make the next
    // call a real change.
    box->onSwitch(false);
    box->onSwitch(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return qobject_cast<AiMainPageAndroid*>(goods->currentPage()) != nullptr; }));
    box->onSwitch(false);
    // Recognition is off at once, whereas the page leaves the navigator a little later and has to
    // be waited for.
    EXPECT_FALSE(scale.aiRecognitionOn());
    ASSERT_TRUE(testutil::waitUntil([&] { return !goods->canPop(); }));
}

} // namespace
