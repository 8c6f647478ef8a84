// The kitchen display and the take-meal board against BackOfficeStub with a set clock: the
// tabs' queries, the cards' waiting times, paging by overscroll and wheel, preparing a dish,
// the minute's rebuild, and the board's grids, queries and hidden exit.
#include "CallNumberFixture.h"

#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/kds/KDSPage.h"
#include "routes/callnumber/kds/KdsOrderCard.h"
#include "routes/callnumber/kds/TakeMealScreenPage.h"
#include "routes/callnumber/widget/ClockTicker.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "utils/Clock.h"
#include "widgets/SizeAdapter.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QWheelEvent>

#include <algorithm>

using namespace callfixture;

namespace {

// The moment the kitchen tests live in. createdAgo counts back from it and SetUp hands it to
// Clock, so a card's waiting time is an exact number that does not depend on when the test runs.
const QDateTime kKitchenNow(QDate(2026, 12, 15), QTime(12, 0, 0));

// Gives back a copy of the order with createTime set that many seconds before kKitchenNow: 30 * 60
// + 59 gives 11:29:01. A negative number puts the order in the future: -120 gives 12:02:00.
Json createdAgo(Json o, int seconds)
{
    o["createTime"] = kKitchenNow.addSecs(-seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    return o;
}

} // namespace

// Sets each page on an inner navigator above a blank page, under a fixed clock. The list answers
// come from pages and delayMs, which a test may change between queries.
class KitchenTest : public CallNumberTest {
protected:
    void SetUp() override
    {
        CallNumberTest::SetUp();
        // The clock has to stand still before a page is built, since the cards work out their
        // waits while they are made.
        Clock::set([] { return kKitchenNow.toMSecsSinceEpoch(); });
        pane = new PaneNavigator(KDSPage::kNavigatorId);
        nav.push(pane);
        // The blank page at the bottom gives an exit something to return to: routeCount is 2 while
        // the tested page is open and 1 once it has left.
        pane->push(new QWidget);
    }
    void TearDown() override
    {
        // Clock is shared by the whole process, so the fixed time must not stay behind for the
        // next test.
        Clock::set({});
        CallNumberTest::TearDown();
    }

    template <class Page>
    Page* open()
    {
        // The page is pushed before the wait, because it is built as part of being shown. A test
        // has to register its stub answers before this call, as the first query goes out from
        // here.
        auto* page = new Page;
        pane->push(page);
        testutil::waitUntil([&] { return page->isBuildFinish(); });
        return page;
    }

    void serveList(const QString& path)
    {
        // The handler captures this, so it reads pages and delayMs when a request arrives and not
        // when it is registered. A test can therefore change the next answer without calling
        // serveList again.
        stub.on("GET", path, [this](const BackOfficeStub::Request& r) {
            // A page number without an entry in pages is answered with an empty list and success,
            // not with an error.
            Reply reply
                = Reply::envelope(pages.value(r.query.queryItemValue("page").toStdString(), page(Json::array())), 0);
            reply.delayMs = delayMs;
            return reply;
        });
    }

    // Counts both paths together, because some tabs ask OrderOffline and others OrderPre. The
    // count runs on through the test, so waitForLists takes the total so far and not the number of
    // new queries.
    int lists() const { return count("OrderOffline/getCallNumberList") + count("OrderPre/getCallNumberList"); }
    void waitForLists(int n)
    {
        // The count has to be exactly n: one query too many fails here as well as one too few. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(testutil::waitUntil([&] { return lists() == n; })) << lists();
        // Every query holds the overlay up until its answer is taken in.
        ASSERT_TRUE(idle(pane));
    }
    // Takes the latest request on any path, so it has to be read while the list query is still the
    // last one sent. The pairs keep the order of the address, and comparing them checks that order
    // too.
    QList<QPair<QString, QString>> lastQuery() const { return stub.requests().constLast().query.queryItems(); }

    // Looked up afresh at each call, since a rebuild replaces the cards and pointers from an
    // earlier call no longer belong to the page.
    std::vector<KdsOrderCard*> cards(QWidget* page) { return shown<KdsOrderCard>(page, "kdsOrderCard"); }

    static void wheel(QWidget* page, int delta)
    {
        // The event goes straight to the viewport, where a scroll area takes its wheel events. The
        // turn is vertical although the row scrolls sideways; 120 is one notch in Qt, and a
        // negative delta turns the wheel towards the user.
        QWidget* viewport = page->findChild<QScrollArea*>(QStringLiteral("kdsOrders"))->viewport();
        const QPointF at(10, 10);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    static void overscroll(QWidget* page, double contentX, double overshootX)
    {
        QWidget* viewport = page->findChild<QScrollArea*>(QStringLiteral("kdsOrders"))->viewport();
        // Plays what a kinetic scroller reports, without a real drag. The tests send two in a row:
        // one with an overshoot for the pull past the edge, then one with 0 for the spring back.
        QScrollEvent event(QPointF(contentX, 0), QPointF(overshootX, 0), QScrollEvent::ScrollUpdated);
        QApplication::sendEvent(viewport, &event);
    }

    PaneNavigator* pane = nullptr;
    // Answers by page number written as text, "1" for the first. It must stay a JSON object even
    // when empty, because value() throws on a null.
    Json pages = Json::object();
    int delayMs = 0;
};

TEST_F(KitchenTest, TabsQueryTheirKinds)
{
    serveList(QStringLiteral("OrderOffline/getCallNumberList"));
    serveList(QStringLiteral("OrderPre/getCallNumberList"));
    auto* kds = open<KDSPage>();
    waitForLists(1);
    using Items = QList<QPair<QString, QString>>;
    // The first tab sends no orderSource and no isTable, so it asks for every kind that is not yet
    // prepared.
    EXPECT_EQ(lastQuery(), (Items{{"hqId", "3"}, {"shopId", "7"}, {"size", "20"}, {"page", "1"}, {"isHave", "false"}}));
    click(kds->findChild<QWidget*>("kdsTab_5"));
    waitForLists(2);
    EXPECT_EQ(lastQuery(),
              (Items{{"hqId", "3"},
                     {"shopId", "7"},
                     {"size", "20"},
                     {"page", "1"},
                     {"orderSource", "3"},
                     {"isTable", "false"},
                     {"isHave", "false"}}));
    click(kds->findChild<QWidget*>("kdsTab_6"));
    waitForLists(3);
    // The third query is the first one on the pre-order path: tab 6 differs from the tabs before
    // it by its path and not just by its filters.
    EXPECT_EQ(count("OrderPre/getCallNumberList"), 1);
    click(kds->findChild<QWidget*>("kdsTab_7"));
    waitForLists(4);
    EXPECT_EQ(lastQuery().constLast(), (QPair<QString, QString>("isHave", "true")));
    EXPECT_TRUE(kds->findChild<QWidget*>("kdsTab_7")->property("selected").toBool());

    // A tab tapped while a query runs is asked for once that one ends.
    // (The loading overlay takes taps meanwhile, so the second tab is chosen through its callback.)
    delayMs = 300;
    click(kds->findChild<QWidget*>("kdsTab_1"));
    // Waits for the count alone. waitForLists would also wait for the overlay to go, and by then
    // query 5 would be over and no tab could be chosen during it.
    ASSERT_TRUE(testutil::waitUntil([&] { return lists() == 5; }));
    kds->onTabChanged(2);
    // The tab is marked at once, while the answer to the query before it is still on its way.
    EXPECT_TRUE(kds->findChild<QWidget*>("kdsTab_2")->property("selected").toBool());
    waitForLists(6);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("sendType"), "1");

    // A system back is refused; the exit button leaves.
    pane->maybePop();
    // maybePop asks the page for leave first, as a system back does; the page must still be on top
    // afterwards.
    EXPECT_EQ(pane->currentPage(), kds);
    click(kds->findChild<QWidget*>("kdsExit"));
    EXPECT_TRUE(testutil::waitUntil([&] { return pane->routeCount() == 1; }));
}

TEST_F(KitchenTest, CardsShowTheWaitAndTimeOutAfterHalfAnHour)
{
    Json unreadable = order(4, "104", Json::array({dish(1, 1, 0, 0)}));
    unreadable["createTime"] = "soon";
    Json future = createdAgo(order(5, "105", Json::array({dish(1, 1, 0, 0)})), -120);
    Json none = order(6, "106", Json::array());
    none.erase("createTime");
    // Five waits around the limit of 30 minutes. 1859 s is 30 whole minutes and still in time;
    // 1860 s is 31, so the card is late and shows the 1 minute beyond the limit. An unreadable, a
    // future and a missing createTime give no wait.
    pages["1"] = page(
        Json::array({createdAgo(order(1, "101", Json::array({dish(1, 2, 1, 0)})), 30 * 60 + 59),
                     createdAgo(order(2, "102", Json::array({dish(1, 1, 0, 0)})), 31 * 60), unreadable, future, none}));
    serveList(QStringLiteral("OrderOffline/getCallNumberList"));
    auto* kds = open<KDSPage>();
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 5; }));
    const auto all = cards(kds);
    const QString colon = QStringLiteral("\uFF1A");
    EXPECT_FALSE(all[0]->property("timedOut").toBool());
    EXPECT_EQ(labelText(all[0], "kdsCardTime"),
              text("str_call_number_kds_prepare_used_time") + colon + Messages::text("str_minutes_time", {"30"}));
    EXPECT_TRUE(all[1]->property("timedOut").toBool());
    EXPECT_EQ(labelText(all[1], "kdsCardTime"),
              text("str_call_number_kds_prepare_out_time") + colon + Messages::text("str_one_minute"));
    // The three orders without a usable time keep the title and colon with nothing after them, and
    // do not count as late.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(all[size_t(i)]->property("timedOut").toBool());
        EXPECT_EQ(labelText(all[size_t(i)], "kdsCardTime"), text("str_call_number_kds_prepare_used_time") + colon);
    }
    EXPECT_EQ(labelText(all[0], "kdsCardCode"), QStringLiteral("101"));
    EXPECT_EQ(labelText(all[0], "kdsCardKind"), text("str_call_number_order_type_take_order"));
    EXPECT_EQ(shown<QWidget>(all[4], "prepareGroup").size(), 0u); // no goods: an empty middle

    // A tick moves the clock only; the minute's rebuild makes the cards again.
    auto* ticker = kds->findChild<ClockTicker*>();
    const QString clock = labelText(kds, "clock");
    Clock::set([] { return kKitchenNow.addSecs(1).toMSecsSinceEpoch(); });
    ticker->tick();
    EXPECT_NE(labelText(kds, "clock"), clock);
    // The same pointer proves that a plain tick left the cards alone.
    EXPECT_EQ(cards(kds)[0], all[0]);
    // With the tick above this makes 61. The clock stands still meanwhile, so the rebuild is set
    // off by the number of ticks and not by the time shown.
    for (int i = 0; i < 60; ++i)
        ticker->tick();
    const KdsOrderCard* before = all[0];
    // The old card is compared by address and not read, as the rebuild may have deleted it.
    EXPECT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 5u && cards(kds)[0] != before; }));
}

TEST_F(KitchenTest, OverscrollAndWheelPageToTheLastPage)
{
    for (int p = 1; p <= 3; ++p) {
        Json rows = Json::array();
        for (int i = 0; i < 3; ++i)
            rows.push_back(order(p * 10 + i, std::to_string(p * 10 + i).c_str(), Json::array({dish(1, 1, 0, 0)})));
        // Codes are page times ten plus position, so page 2 holds 20, 21 and 22, and a code tells
        // which page its card came from. The 3 is the number of pages the answer claims.
        pages[std::to_string(p)] = page(rows, 3);
    }
    serveList(QStringLiteral("OrderOffline/getCallNumberList"));
    auto* kds = open<KDSPage>();
    waitForLists(1);
    QScrollBar* bar = kds->findChild<QScrollArea*>("kdsOrders")->horizontalScrollBar();
    // Dragged past the end by more than 100 and sprung back: page 2.
    const double max = bar->maximum();
    // The distance goes through SizeAdapter because the page's limit scales with the window; raw
    // pixels could fall on the other side of it.
    overscroll(kds, max, SizeAdapter::width(120));
    overscroll(kds, max, 0);
    waitForLists(2);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "2");
    // Page 2's orders follow page 1's: the row's end shows the last of them.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(testutil::waitUntil([&] {
        const std::vector<KdsOrderCard*> shownCards = cards(kds);
        return std::any_of(shownCards.begin(), shownCards.end(),
                           [&](KdsOrderCard* card) { return labelText(card, "kdsCardCode") == QStringLiteral("22"); });
    }));
    // The maximum is read anew each time, since added cards make the row longer and the old end is
    // no longer the end.
    bar->setValue(bar->maximum());
    wheel(kds, -120);
    waitForLists(3);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "3");
    bar->setValue(bar->maximum());
    wheel(kds, -120);
    // Posted events run first, so that a query waiting in the queue would be counted before the
    // quiet period starts.
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return lists() == 3; }, 200)); // no page 4

    // Not far enough past the start: nothing; far enough and back at the start: page 1 again.
    bar->setValue(0);
    // The start asks for a longer pull than the end: 150 does nothing here, while 120 was enough
    // for page 2.
    overscroll(kds, 0, -SizeAdapter::width(150));
    overscroll(kds, 0, 0);
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return lists() == 3; }, 100));
    overscroll(kds, 0, -SizeAdapter::width(250));
    overscroll(kds, 0, 0);
    waitForLists(4);
    EXPECT_EQ(stub.requests().constLast().query.queryItemValue("page"), "1");
    // Page 1 replaces the row and is not added to it; otherwise more than its 3 cards would be
    // there.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 3; }));

    // An empty first page clears the cards; one page in all loads nothing more.
    pages = Json::object();
    // With pages emptied, the wheel turned back at the start reloads page 1 and gets an empty
    // list.
    wheel(kds, 120);
    waitForLists(5);
    EXPECT_TRUE(cards(kds).empty());
    wheel(kds, -120);
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return lists() == 5; }, 200));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(KitchenTest, PreparingADishCountsItAndTheLastPortionTakesTheCard)
{
    // Dish 11 has 3 ordered and 1 prepared, so 2 are left and its badge reads x2. Dish 12 is done,
    // so order 1 has a group of each kind.
    Json o = order(1, "101", Json::array({dish(11, 3, 1, 0), dish(12, 1, 1, 0, "Bun")}));
    o["detailList"][0]["addMaterialId"] = "am1";
    pages["1"] = page(Json::array({o, order(2, "102", Json::array({dish(13, 1, 0, 0, "Tea")}))}));
    serveList(QStringLiteral("OrderOffline/getCallNumberList"));
    serveList(QStringLiteral("OrderPre/getCallNumberList"));
    ok("POST", "OrderOffline/have", nullptr);
    ok("POST", "OrderPre/have", nullptr);
    auto* kds = open<KDSPage>();
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 2; }));
    auto rowsOf = [&](QWidget* card) { return shown<TapArea>(card, "prepareRow"); };
    // The badge of the group still to prepare: what is left of the dish.
    auto openBadge = [&](QWidget* card) {
        for (QWidget* group : shown<QWidget>(card, "prepareGroup"))
            if (labelText(group, "prepareGroupTitle") == text("str_call_number_kds_prepare_not"))
                return labelText(group, "prepareBadge");
        return QStringLiteral("<no group>");
    };
    EXPECT_EQ(openBadge(cards(kds)[0]), QStringLiteral("x2"));
    click(rowsOf(cards(kds)[0])[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/have") == 1; }));
    // Comparing the text fixes the order of the keys and shows that unset ids are sent as null and
    // not left out.
    EXPECT_EQ(stub.requests("OrderOffline/have").constLast().json().dump(),
              R"({"orderId":1,"commodityId":11,"count":1,"wayValueId":null,"sunId":null,"addMaterialId":"am1"})");
    EXPECT_NE(waitForDialog<FoodPreparedToastDialog>(), nullptr);
    // One of the 3 portions is still to do, so the card and its group stay, but a single portion
    // carries no badge.
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 2 && openBadge(cards(kds)[0]) == "<none>"; }));
    EXPECT_EQ(lists(), 1); // counted here, not asked again

    // A refused prepare toasts and keeps the counts.
    fail("POST", "OrderOffline/have", 500, "Too many");
    click(rowsOf(cards(kds)[1])[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("Too many"); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Order 2 has one portion in all. Had the refused call been counted, its card would be gone by
    // now.
    EXPECT_TRUE(testutil::holdsFor([&] { return cards(kds).size() == 2; }, 100));
    ok("POST", "OrderOffline/have", nullptr);
    click(rowsOf(cards(kds)[1])[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return cards(kds).size() == 1; })); // its last portion

    // Table pre-orders are prepared through their own path.
    Json pre = order(3, "", Json::array({dish(14, 2, 0, 0)}));
    pre["deskName"] = "B1";
    // Set before the tab is tapped, since the handler reads it when the query arrives. The order
    // has no code, so its card shows the desk name.
    pages["1"] = page(Json::array({pre}));
    click(kds->findChild<QWidget*>("kdsTab_6"));
    ASSERT_TRUE(
        testutil::waitUntil([&] { return cards(kds).size() == 1 && labelText(cards(kds)[0], "kdsCardCode") == "B1"; }));
    click(rowsOf(cards(kds)[0])[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/have") == 1; }));
}

TEST_F(KitchenTest, TakeMealBoardStripesAsksEachMinuteAndLeavesOnADoubleClick)
{
    // With no code and no goods, the board has to fall back on number for this cell.
    Json numberOnly = order(9, "", Json::array());
    numberOnly["number"] = "8804";
    Json inProduction = Json::array();
    for (int i = 1; i <= 4; ++i)
        inProduction.push_back(order(i, std::to_string(100 + i).c_str(), Json::array()));
    inProduction.push_back(numberOnly);
    Json answer{{"inProductionList", inProduction}};
    // answer is captured by reference, so assigning to it further down changes what the next query
    // gets.
    stub.on("GET", "OrderOffline/getTakeList",
            [&answer](const BackOfficeStub::Request&) { return Reply::envelope(answer, 0); });
    auto* board = open<TakeMealScreenPage>();
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QLabel>(board, "takeMealCell").size() == 5; }));
    EXPECT_EQ(stub.requests("OrderOffline/getTakeList").constLast().query.queryItems(),
              (QList<QPair<QString, QString>>{{"hqId", "3"}, {"shopId", "7"}}));
    const auto cells = shown<QLabel>(board, "takeMealCell");
    EXPECT_EQ(cells[4]->text(), QStringLiteral("8804"));
    // Two cells to a row, counted from 0: the fifth cell has index 4 and lands in row 2. Stripes
    // go by row and not by cell, so cells 0 and 4 have one and cell 2 has none.
    EXPECT_EQ(cells[4]->property("gridRow").toInt(), 2);
    EXPECT_EQ(cells[4]->x(), cells[0]->x()); // the last row has its left cell only
    EXPECT_TRUE(cells[0]->property("striped").toBool());
    EXPECT_FALSE(cells[2]->property("striped").toBool());
    EXPECT_TRUE(cells[4]->property("striped").toBool());
    EXPECT_TRUE(find(board, "takeMealRightTitle")->isVisible());
    EXPECT_EQ(labelText(board, "takeMealRightTitle"), text("str_call_number_take_screen_take_wait"));

    // The minute's rebuild asks again; a failure keeps both grids.
    answer = Json{{"inProductionList", Json::array()}, {"completeList", Json::array({order(7, "107", Json::array())})}};
    auto* ticker = board->findChild<ClockTicker*>();
    for (int i = 0; i < 60; ++i)
        ticker->tick();
    // Sixty ticks are not enough for the first rebuild; the one after them asks. From there the
    // next sixty are enough, as the loop below relies on.
    EXPECT_EQ(count("OrderOffline/getTakeList"), 1);
    ticker->tick();
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QLabel>(board, "takeMealCell").size() == 1; }));
    fail("GET", "OrderOffline/getTakeList", 500, "Offline");
    for (int i = 0; i < 60; ++i)
        ticker->tick();
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("Offline"); }));
    // The one cell from the last good answer is still there, so a failed query does not empty the
    // board.
    EXPECT_EQ(shown<QLabel>(board, "takeMealCell").size(), 1u);

    // Refused back; a single click on the hidden area does nothing, a double click leaves.
    pane->maybePop();
    EXPECT_EQ(pane->currentPage(), board);
    QWidget* exit = board->findChild<QWidget*>("takeMealExit");
    click(exit);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Waits long enough for a lone click to have taken effect before the double click is tried.
    EXPECT_TRUE(testutil::holdsFor([&] { return pane->routeCount() == 2; }, 100));
    QTest::mouseDClick(exit, Qt::LeftButton, {}, exit->rect().center());
    EXPECT_TRUE(testutil::waitUntil([&] { return pane->routeCount() == 1; }));
}
