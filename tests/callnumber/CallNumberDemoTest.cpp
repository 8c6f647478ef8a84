// The call-number road of the README on the demo back office, answered in-process: "Calling"
// lists the demo orders; call one, take a unit, take a whole order, search a meal code.
#include "CallNumberFixture.h"

#include "routes/callnumber/CallNumberPage.h"
#include "support/DemoOnStub.h"
#include "utils/PrefKeys.h"

// Puts the demo back office behind the fixture's stub, so the page works on the demo's own orders
// and its state changes as they are handed over.
class CallNumberDemoTest : public CallNumberTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the steps below use the stub, the preferences and the
        // configuration service it prepares.
        CallNumberTest::SetUp();
        // A fatal failure inside a helper only leaves the helper. The wrapper ends SetUp as well,
        // so no test runs on a half-prepared demo.
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, &data, &token));
        SpUtil::putInt("hqId", 100);
        SpUtil::remove(PrefKeys::speechBroadcastSwitch);
        // The query is waited for here, so the calling type is settled before a test builds the
        // page.
        QCoro::waitFor(config()->queryCommonConfig());
    }

    std::vector<CallNumberOrderCard*> cards(QWidget* page) { return shown<CallNumberOrderCard>(page, "callOrderCard"); }

    // Filled by serveDemoOnStub. The second test uses demo and token to put requests to the back
    // office directly, without a page.
    std::unique_ptr<DemoBackOffice> demo;
    Json data;
    QByteArray token;
};

TEST_F(CallNumberDemoTest, CallTakeAUnitTakeAnOrderAndSearch)
{
    EXPECT_TRUE(config()->isCalling());
    EXPECT_EQ(config()->callingType, 1);
    auto* page = new CallNumberPage;
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isBuildFinish(); }));
    global.setCurrentMenuTabIndex(CallNumberPage::kHomeIndex);
    // 27 orders wait: the first page shows 20, the longest waiting first.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(page).size() == 20; }));
    ASSERT_TRUE(idle(page));
    screenshot(&nav, QStringLiteral("callnumber_page.png"));

    // Call the first order that has something prepared waiting.
    CallNumberOrderCard* callable = nullptr;
    // The button's active property decides, and the null check keeps the first match, so later
    // cards do not replace it.
    for (CallNumberOrderCard* card : cards(page))
        if (!callable && card->findChild<QPushButton*>("callOrderCall")->property("active").toBool())
            callable = card;
    ASSERT_NE(callable, nullptr);
    // The code is read before the tap, so the spoken text is compared with what the card showed
    // when it was called.
    const QString code = labelText(callable, "callOrderCode");
    click(callable->findChild<QPushButton*>("callOrderCall"));
    ASSERT_TRUE(testutil::waitUntil([&] { return spoken.size() == 1; }));
    EXPECT_EQ(spoken[0], Messages::text("str_call_number_tts_hint", {code}));
    EXPECT_TRUE(testutil::waitUntil([&] { return callable->findChild<QLabel*>("callOrderCalled")->isVisible(); }));

    // Hand over one prepared unit of it.
    click(callable);
    QPushButton* take = nullptr;
    // The order's goods appear some time after the tap, so the search is repeated until an active
    // button turns up.
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (QPushButton* b : shown<QPushButton>(page, "callGoodsTake"))
            if (!take && b->property("active").toBool())
                take = b;
        return take != nullptr;
    }));
    click(take);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/take") == 1; }));
    ASSERT_TRUE(idle(page));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return !shown<QLabel>(page, "callGoodsGroupTitle").empty(); }));
    // The last group title now names the goods already taken, which shows that the unit has moved
    // there.
    EXPECT_EQ(shown<QLabel>(page, "callGoodsGroupTitle").back()->text(), text("str_call_number_order_goods_have_take"));

    // Hand over a whole order that is ready: its card leaves the waiting list.
    CallNumberOrderCard* ready = nullptr;
    // The cards are looked up again, as the list may have changed since the unit was taken.
    for (CallNumberOrderCard* card : cards(page))
        if (!ready && card->findChild<QPushButton*>("callOrderWholeTake")->property("active").toBool())
            ready = card;
    ASSERT_NE(ready, nullptr);
    // The code is kept as text because the card itself is expected to disappear after the tap.
    const QString readyCode = labelText(ready, "callOrderCode");
    click(ready->findChild<QPushButton*>("callOrderWholeTake"));
    // The count runs over the whole test: the single unit above was the first request and this
    // order is the second.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/take") == 2; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/info") >= 1; }));
    // With an empty code the search below could find no match and pass without proving anything.
    ASSERT_FALSE(readyCode.isEmpty());
    EXPECT_TRUE(testutil::waitUntil([&] {
        const auto waiting = cards(page);
        return std::none_of(waiting.begin(), waiting.end(),
                            [&](CallNumberOrderCard* card) { return labelText(card, "callOrderCode") == readyCode; });
    })) << readyCode.toStdString();
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();

    // Search a meal code on the keypad.
    click(page->findChild<QWidget*>("callKey_1"));
    click(page->findChild<QWidget*>("callKey_0"));
    click(page->findChild<QWidget*>("callKey_5"));
    click(page->findChild<QPushButton*>("callKeyboardConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(page).size() == 1; }));
    EXPECT_EQ(labelText(cards(page)[0], "callOrderCode"), QStringLiteral("105"));

    // The taken tab lists the complete orders, the one handed over among them.
    click(page->findChild<QWidget*>("callKey_DEL"));
    click(page->findChild<QWidget*>("callKey_DEL"));
    click(page->findChild<QWidget*>("callKey_DEL"));
    click(page->findChild<QPushButton*>("callKeyboardConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(page).size() == 20; }));
    click(page->findChild<QWidget*>("callStatusTab_2"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        const auto taken = cards(page);
        return taken.size() >= 6 && std::any_of(taken.begin(), taken.end(), [&](CallNumberOrderCard* card) {
                   return labelText(card, "callOrderCode") == readyCode;
               });
    }));
}

TEST_F(CallNumberDemoTest, TheDemoRefusesWhatTheKitchenHasNotDone)
{
    // Asks the demo itself and returns the reply body, so the rules are checked apart from any
    // screen.
    const auto post = [&](const char* path, const Json& body) {
        return demo->answer("POST", QString::fromLatin1(path), {}, body, token).body;
    };
    // Order 60001 waits with nothing prepared; 60027 is complete.
    Json refused = post("OrderOffline/take", Json{{"orderId", 60001}});
    EXPECT_EQ(refused["code"], 500);
    const Json line
        = demo->answer("GET", QStringLiteral("OrderOffline/info"), {{QStringLiteral("id"), "60001"}}, nullptr, token)
              .body["data"]["detailList"][0];
    // The dish and its count come from the order's first line, so the test does not depend on
    // which goods the demo put there.
    const Json unit{{"orderId", 60001}, {"commodityId", line["commodityId"]}, {"count", 1}, {"addMaterialId", nullptr}};
    EXPECT_EQ(post("OrderOffline/take", unit)["msg"], "This dish has not been prepared yet");
    // Preparing goes one portion at a time up to the ordered count: with 2 ordered, two requests
    // succeed and the third is refused.
    for (int i = 0; i < line["count"].get<int>(); ++i)
        EXPECT_EQ(post("OrderOffline/have", unit)["code"], 0);
    EXPECT_EQ(post("OrderOffline/have", unit)["msg"], "Every portion of this dish is prepared");
    // The same request that was refused before the preparation now succeeds, so the prepared count
    // is what made the difference.
    EXPECT_EQ(post("OrderOffline/take", unit)["code"], 0);
    EXPECT_EQ(post("OrderOffline/take", Json{{"orderId", 424242}})["msg"], "No such order");
}
