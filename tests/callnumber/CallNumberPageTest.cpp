// The call-number page against BackOfficeStub: what it asks and when, the tabs and keypad,
// calling with speech, whole and single takes in both request families, paging and bad answers.
#include "CallNumberFixture.h"

#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/CallNumberPage.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "utils/PrefKeys.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace callfixture;

namespace {

using QueryItems = QList<QPair<QString, QString>>;

// Builds the expected query as ordered pairs. QList equality compares position by position, so a
// test using this checks the order of the parameters as well as their values.
QueryItems items(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QueryItems out;
    for (const auto& [k, v] : list)
        out.append({QString::fromLatin1(k), QString::fromLatin1(v)});
    return out;
}

} // namespace

class CallNumberPageTest : public CallNumberTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so each test can rely on a
    // built page. The list is not asked for yet; openTab does that.
    void SetUp() override
    {
        CallNumberTest::SetUp();
        // Tests start with the speech preference unset. The speech test expects the code to be
        // spoken in that state and later stores false itself, so a leftover value would break its
        // first half.
        SpUtil::remove(PrefKeys::speechBroadcastSwitch);
        // dish takes id, ordered, prepared and taken. Order 1 has 2 prepared and 1 taken, so one
        // unit is ready; order 2 has nothing prepared; order 3 has one unit ready but an empty
        // code.
        rows = Json::array({order(1, "101", Json::array({dish(11, 2, 2, 1)})),
                            order(2, "102", Json::array({dish(12, 1, 0, 0)}), 6),
                            order(3, "", Json::array({dish(13, 1, 1, 0)}))});
        // Both request families answer from the same rows. The handler captures this and reads
        // rows and totalPages when a request arrives, so a test may change them at any time before
        // the load it wants to affect.
        for (const char* path : {"OrderOffline/getCallNumberList", "OrderPre/getCallNumberList"})
            stub.on("GET", QString::fromLatin1(path),
                    [this](const BackOfficeStub::Request&) { return Reply::envelope(page(rows, totalPages), 0); });
        // Also read at request time: a test must set reRead before the click that leads to the
        // re-read.
        stub.on("GET", "OrderOffline/info",
                [this](const BackOfficeStub::Request&) { return Reply::envelope(reRead, 0); });
        // Calls and takes are answered with null data, so any new count a card shows afterwards
        // was worked out by the page and not taken from the answer.
        ok("PUT", "OrderOffline/call", nullptr);
        ok("PUT", "OrderPre/call", nullptr);
        ok("POST", "OrderOffline/take", nullptr);
        ok("POST", "OrderPre/take", nullptr);
        // Source 6 together with sendType 0 is what reads as take-out, the label the first test
        // expects on the second card.
        rows[1]["sendType"] = 0;
        callPage = new CallNumberPage;
        nav.push(callPage);
        ASSERT_TRUE(testutil::waitUntil([&] { return callPage->isBuildFinish(); }));
    }

    // Makes the first load of a test and can be used once: it waits for a total of exactly one
    // list request. Change rows or totalPages before calling it if the first page should show the
    // change.
    void openTab()
    {
        global.setCurrentMenuTabIndex(CallNumberPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return listCount() == 1; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return cards().size() == rows.size(); }));
    }

    // Adds up both families, so the running number continues when a tab switches from one path to
    // the other.
    int listCount() const { return count("OrderOffline/getCallNumberList") + count("OrderPre/getCallNumberList"); }

    // Looks the cards up again on each call. Waiting conditions call it inside their lambda so
    // that they see cards put in place by a reload or a re-read, not pointers from before it.
    std::vector<CallNumberOrderCard*> cards() { return shown<CallNumberOrderCard>(callPage, "callOrderCard"); }

    // The number is the running total since the test began, not the number of new requests: after
    // openTab the next load is 2. The helper returns void because the ASSERT macros use a bare
    // return.
    void waitForList(int n)
    {
        ASSERT_TRUE(testutil::waitUntil([&] { return listCount() == n; })) << listCount();
        // The list's overlay comes down once its answer is taken in.
        ASSERT_TRUE(idle(callPage));
    }

    QueryItems lastQuery() const
    {
        // Kept in a local so that both ends of the reverse loop belong to the same list.
        const QList<BackOfficeStub::Request> all = stub.requests();
        // Searches from the newest request back, since a call, take or re-read may have followed
        // the list. The shared path ending matches both families, and with no list request the
        // result is empty.
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->path.endsWith(QLatin1String("getCallNumberList")))
                return it->query.queryItems();
        return {};
    }

    void tap(const QString& name) { click(callPage->findChild<QWidget*>(name)); }

    void wheelToEnd()
    {
        auto* list = callPage->findChild<SmartRefreshListWidget*>(QStringLiteral("callOrderRefresh"));
        QScrollBar* bar = list->scrollArea()->verticalScrollBar();
        // The bar is put at its maximum first, so the wheel notch below cannot scroll further and
        // reaches the list at its end, where the tests expect it to ask for the next page.
        bar->setValue(bar->maximum());
        QWidget* viewport = list->scrollArea()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // An angle delta of -120 is one downward notch. Local and global positions name the same
        // point, the middle of the viewport.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, which is why the event can live on the stack.
        QApplication::sendEvent(viewport, &wheel);
    }

    CallNumberPage* callPage = nullptr;
    Json rows;
    int totalPages = 1;
    Json reRead = nullptr;
};

TEST_F(CallNumberPageTest, AsksNothingBeforeItsTabThenListsByTabsAndKeyword)
{
    // Posted events are run first and the count is then watched for 200 ms, because a request sent
    // late would slip past a single check.
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return listCount() == 0; }, 200));
    openTab();
    // With the starting tabs neither orderSource nor isTable is sent, and isPick is false for the
    // waiting tab.
    EXPECT_EQ(lastQuery(), items({{"hqId", "3"}, {"shopId", "7"}, {"size", "20"}, {"page", "1"}, {"isPick", "false"}}));
    const auto shownCards = cards();
    EXPECT_EQ(labelText(shownCards[0], "callOrderCode"), QStringLiteral("101"));
    // The 2 is the quantity on the order's only line, dish(11, 2, 2, 1), not the number of lines,
    // which is 1.
    EXPECT_EQ(labelText(shownCards[0], "callOrderCount"),
              text("str_call_number_order_info_goods_count_01") + " 2 "
                  + text("str_call_number_order_info_goods_count_02"));
    EXPECT_EQ(labelText(shownCards[0], "callOrderKind"), text("str_call_number_order_type_take_order"));
    EXPECT_EQ(labelText(shownCards[1], "callOrderKind"), text("str_call_number_order_type_take_out"));

    tap(QStringLiteral("callOrderTab_5"));
    waitForList(2);
    // Order tab 5 adds orderSource 3 and isTable false, placed before isPick.
    EXPECT_EQ(lastQuery(),
              items({{"hqId", "3"},
                     {"shopId", "7"},
                     {"size", "20"},
                     {"page", "1"},
                     {"orderSource", "3"},
                     {"isTable", "false"},
                     {"isPick", "false"}}));
    tap(QStringLiteral("callStatusTab_2"));
    waitForList(3);
    EXPECT_EQ(lastQuery().constLast(), (QPair<QString, QString>("isPick", "true")));

    // An empty keypad lists everything; typed digits search.
    tap(QStringLiteral("callKeyboardConfirm"));
    waitForList(4);
    EXPECT_FALSE(QUrlQuery(stub.requests().constLast().query).hasQueryItem("keyword"));
    tap(QStringLiteral("callKey_1"));
    // One key types two digits, so 1 followed by 00 gives the keyword 100.
    tap(QStringLiteral("callKey_00"));
    tap(QStringLiteral("callKeyboardConfirm"));
    waitForList(5);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("keyword"), "100");

    // Another module and back: reloaded from page 1 with the same tabs and keyword.
    global.setCurrentMenuTabIndex(1);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The total stays at 5: leaving the module asks nothing, and only the return makes request 6.
    EXPECT_TRUE(testutil::holdsFor([&] { return listCount() == 5; }, 100));
    global.setCurrentMenuTabIndex(CallNumberPage::kHomeIndex);
    waitForList(6);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("orderSource"), "3");
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("keyword"), "100");
}

TEST_F(CallNumberPageTest, CallsAddToTheCountAndSpeakTheCode)
{
    openTab();
    auto shownCards = cards();
    click(shownCards[1]->findChild<QPushButton*>(QStringLiteral("callOrderCall"))); // nothing prepared: inert
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return count("OrderOffline/call") == 0; }, 100));
    click(shownCards[0]->findChild<QPushButton*>(QStringLiteral("callOrderCall")));
    // Waits for the card and not just for the request, since the count appears once the answer has
    // been handled.
    ASSERT_TRUE(testutil::waitUntil([&] { return labelText(cards()[0], "callOrderCalled").contains("1"); }));
    EXPECT_EQ(stub.requests("OrderOffline/call").constLast().query.queryItemValue("orderId"), "1");
    EXPECT_EQ(labelText(cards()[0], "callOrderCalled"),
              Messages::counted("str_call_number_order_have_call_count", {"1"}));
    EXPECT_TRUE(testutil::waitUntil([&] { return spoken.size() == 1; }));
    EXPECT_EQ(spoken.value(0), Messages::text("str_call_number_tts_hint", {"101"}));

    // Three empty codes: counted, not spoken; the voice off: not spoken either.
    click(cards()[2]->findChild<QPushButton*>(QStringLiteral("callOrderCall")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/call") == 2; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return cards()[2]->findChild<QLabel*>("callOrderCalled")->isVisible(); }));
    // Stored while the page is already open, so the switch has to be looked up for each call
    // rather than once when the page is built.
    SpUtil::putBool(PrefKeys::speechBroadcastSwitch, false);
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderCall")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/call") == 3; }));
    // The code is spoken, if at all, as the answer is counted on the card.
    ASSERT_TRUE(testutil::waitUntil([&] { return labelText(cards()[0], "callOrderCalled").contains("2"); }));
    // One check covers both silent calls: the order without a code and order 1 with the voice off.
    // Only the very first call was spoken.
    EXPECT_EQ(spoken.size(), 1);

    // A failed call toasts and changes nothing.
    fail("PUT", "OrderOffline/call", 500, "Busy");
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderCall")));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("Busy"); }));
    // Still 2 after the failed third call of order 1; a 3 would mean the page counted before it
    // knew the answer.
    EXPECT_EQ(labelText(cards()[0], "callOrderCalled"), Messages::text("str_call_number_order_have_call_count", {"2"}));
}

TEST_F(CallNumberPageTest, WholeTakeOnTheWaitingTabRemovesTheCardAndReReadsIt)
{
    // Taken goes from 1 to 0, so both units of dish 11 are still to be handed over. It is set
    // before openTab because the list is answered from rows.
    rows[0]["detailList"] = Json::array({dish(11, 2, 2, 0)});
    openTab();
    // Not prepared: a toast, no request.
    click(cards()[1]->findChild<QPushButton*>(QStringLiteral("callOrderWholeTake")));
    // Checked straight after the click without waiting: the refusal is decided on the page itself,
    // with no answer to wait for.
    EXPECT_TRUE(toasts.contains(text("str_call_number_take_meal_have_not")));
    EXPECT_EQ(count("OrderOffline/take"), 0);

    // Still waiting after the take (a dish added since): back at the end, as all pages are loaded.
    click(cards()[0]);
    // Dish 11 is now 2 of 2 taken, but dish 16 has 0 of 1, so the re-read order is incomplete and
    // belongs on the waiting tab.
    reRead = order(1, "101", Json::array({dish(11, 2, 2, 2), dish(16, 1, 0, 0)}));
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderWholeTake")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/info") == 1; }));
    // A whole take sends the order id alone; the single take in the next test also names the dish
    // and the count.
    EXPECT_EQ(stub.requests("OrderOffline/take").constLast().json(), (Json{{"orderId", 1}}));
    EXPECT_EQ(stub.requests("OrderOffline/info").constLast().query.queryItemValue("id"), "1");
    EXPECT_NE(waitForDialog<FoodPreparedToastDialog>(), nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return labelText(cards().back(), "callOrderCode") == "101"; }));
    EXPECT_EQ(labelText(cards()[0], "callOrderCode"), QStringLiteral("102"));
    // The goods pane follows the re-read order.
    EXPECT_EQ(shown<QLabel>(callPage, "callGoodsGroupTitle").size(), 2u);
    EXPECT_EQ(labelText(callPage, "callGoodsOrderNo"), text("str_call_number_order_number") + ": CN1");

    // Complete after the take: it stays away.
    reRead = order(3, "", Json::array({dish(13, 1, 1, 1)}));
    // The cards now stand as 102, order 3, 101, so index 1 is order 3. Its re-read shows 1 of 1
    // taken, which leaves 102 and 101.
    click(cards()[1]->findChild<QPushButton*>(QStringLiteral("callOrderWholeTake")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/info") == 2; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return cards().size() == 2u; }));
    EXPECT_EQ(labelText(cards()[1], "callOrderCode"), QStringLiteral("101"));

    // On the taken tab the card stays and nothing is re-read.
    tap(QStringLiteral("callStatusTab_2"));
    waitForList(2);
    // Three cards again, because the stub's rows were not changed by the takes.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards().size() == 3; }));
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderWholeTake")));
    // The third take follows the two on the waiting tab; the refused click sent none. With nothing
    // pending and posted events run, a re-read would have had its chance before the count is held
    // at 2.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/take") == 3 && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return cards().size() == 3u && count("OrderOffline/info") == 2; }, 100));
}

TEST_F(CallNumberPageTest, OneUnitTakeSendsTheLineAndCountsItWithoutAReRead)
{
    openTab();
    click(cards()[0]);
    // Dish 11 is partly taken, so it stands in both groups, but only its row in the untaken group
    // has a button.
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QPushButton>(callPage, "callGoodsTake").size() == 1; }));
    EXPECT_TRUE(cards()[0]->isSelected());
    click(shown<QPushButton>(callPage, "callGoodsTake")[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/take") == 1; }));
    const Json body = stub.requests("OrderOffline/take").constLast().json();
    // Comparing the dumped text pins the key order and the explicit nulls too. The count is the
    // one unit being taken, not the 2 ordered.
    EXPECT_EQ(body.dump(),
              R"({"orderId":1,"commodityId":11,"count":1,"wayValueId":null,"sunId":null,"addMaterialId":null})");
    // 2 ordered, 2 taken now: only the "Have taken" group, and the card's order is complete.
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QPushButton>(callPage, "callGoodsTake").empty(); }));
    EXPECT_EQ(labelText(callPage, "callGoodsQuantity"), QStringLiteral("x2"));
    EXPECT_EQ(cards()[0]->findChild<QPushButton*>("callOrderWholeTake")->accessibleName(),
              text("str_call_number_take_meal_complete"));
    EXPECT_FALSE(cards()[0]->findChild<QPushButton*>("callOrderCall")->isVisible());
    EXPECT_EQ(count("OrderOffline/info"), 0);
}

TEST_F(CallNumberPageTest, TablePreOrdersUseTheirOwnPathsAndAreNeverReRead)
{
    // Enough units for both kinds of take: after one unit of dish 11 the order still has one of
    // dish 11 and one of dish 15 left, so it stays on the waiting tab for the whole take.
    rows[0]["detailList"] = Json::array({dish(11, 2, 2, 0), dish(15, 1, 1, 0)});
    openTab();
    tap(QStringLiteral("callOrderTab_6"));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/getCallNumberList") == 1; }));
    // The query equals that of the starting tab; only the path tells table pre-orders apart.
    EXPECT_EQ(lastQuery(), items({{"hqId", "3"}, {"shopId", "7"}, {"size", "20"}, {"page", "1"}, {"isPick", "false"}}));
    ASSERT_TRUE(idle(callPage));
    click(cards()[0]);
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderCall")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/call") == 1; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return cards()[0]->findChild<QLabel*>("callOrderCalled")->isVisible(); }));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QPushButton>(callPage, "callGoodsTake").size() == 2; }));
    click(shown<QPushButton>(callPage, "callGoodsTake")[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/take") == 1; }));
    // The single take must be finished before the whole take is clicked, so that the two requests
    // do not overlap.
    ASSERT_TRUE(idle(callPage));
    click(cards()[0]->findChild<QPushButton*>(QStringLiteral("callOrderWholeTake")));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/take") == 2; }));
    EXPECT_TRUE(testutil::waitUntil([&] { return cards().size() == 2u; })); // gone from the waiting tab
    // A new page without it keeps it in the goods pane as last shown.
    rows.erase(0);
    tap(QStringLiteral("callKeyboardConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/getCallNumberList") == 2; }));
    ASSERT_TRUE(idle(callPage));
    EXPECT_EQ(labelText(callPage, "callGoodsOrderNo"), text("str_call_number_order_number") + ": CN1");
    // The whole take above happened on the waiting tab, where the other family does re-read, so
    // zero here shows that the family decides.
    EXPECT_EQ(count("OrderOffline/info"), 0);
    EXPECT_EQ(count("OrderOffline/take") + count("OrderOffline/call"), 0);
}

TEST_F(CallNumberPageTest, PagesThenATabAsksPageOneAndBadAnswersKeepTheList)
{
    totalPages = 3;
    openTab();
    wheelToEnd();
    waitForList(2);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "2");
    // The stub sends the same three rows for any page, so 3 + 3 = 6 shows that page 2 is appended,
    // repeated ids included.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards().size() == 6; }));
    wheelToEnd();
    waitForList(3);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "3");
    tap(QStringLiteral("callOrderTab_1"));
    waitForList(4);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "1");
    // Back to 3 from the cards of several pages: the answer to page 1 replaces the list instead of
    // adding to it.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards().size() == 3; }));

    // An answer that does not read is a failed load: a toast, the list kept.
    stub.on("GET", "OrderOffline/getCallNumberList", [](const BackOfficeStub::Request&) {
        // The envelope itself reports success with code 0; only the content, a text where the
        // orders belong, makes the load fail.
        return Reply::envelope(Json{{"content", "oops"}}, 0);
    });
    tap(QStringLiteral("callKeyboardConfirm"));
    waitForList(5);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qingqiushibai")); }));
    EXPECT_EQ(cards().size(), 3u);
    fail("GET", "OrderOffline/getCallNumberList", 500, "Down");
    tap(QStringLiteral("callKeyboardConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("Down"); }));
    EXPECT_EQ(cards().size(), 3u);
}
