// The table selection page of the table cart against the stub back office: the tables it
// offers by mode (never the cart's current table), the areas asked once per refresh when the
// shop has none, the used time of a tile, and what a change, a merge and a join send and
// leave in the cart.
#include "TableOperationsFixture.h"

#include "routes/base/OverlaySlot.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskSelectPage.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "widgets/CommonTextLabel.h"

namespace {

// Starts each test on table 103, an ordered table with one dish and three diners. The operations
// below carry that status and diner count along or must leave them alone.
class DeskSelectPageTest : public TableOperationsTest {
protected:
    void SetUp() override
    {
        TableOperationsTest::SetUp();
        DeskModel current = table(103, "A03");
        current.status = 3;
        current.dinersNum = 3;
        current.orderGroups = std::vector<DeskOrderType>{group(0, {dish(1, 5.0, 2.0)}, 103)};
        cart->deskList = {current};
        cart->setCurDeskIndex(0);
    }

    // Opens the page as the cart's buttons do and waits for its tables.
    void open(int mode, bool waitTiles = true)
    {
        // Cleared first, because an empty result is how the tests see that the page is still open.
        result.reset();
        auto run = [](QWidget* context, int m, std::optional<int>* out) -> QCoro::Task<> {
            *out = co_await DeskSelectPage::open(context, m);
        };
        startDetached(run(&nav, mode, &result), &nav, QStringLiteral("open"));
        // The predicate looks the page up anew on each poll and stores it, so page is set as soon
        // as the page exists; the wait ends when its build is finished.
        ASSERT_TRUE(
            testutil::waitUntil([this] { return (page = nav.findChild<DeskSelectPage*>()) && page->isBuildFinish(); }));
        shown = page;
        if (waitTiles) {
            // A fatal assertion only returns from the function it is in. The macro makes a failure
            // inside waitForTiles end open() as well.
            ASSERT_NO_FATAL_FAILURE(waitForTiles());
        }
    }
    void confirm() { click(page->findChild<QPushButton*>(QStringLiteral("deskSelectConfirm"))); }
    // Goes through the stub's tables and keeps those with a tile on the page. The order is
    // therefore that of desks, not of the grid, and a tile with an id unknown to desks would go
    // unnoticed.
    std::vector<qint64> listed() const
    {
        std::vector<qint64> ids;
        for (const auto& d : desks)
            if (tile(d["id"].get<qint64>()))
                ids.push_back(d["id"].get<qint64>());
        return ids;
    }
    // The cart's table ids in list order, with 0 for a table without an id.
    std::vector<qint64> cartIds() const
    {
        std::vector<qint64> ids;
        for (const DeskModel& d : cart->deskList)
            ids.push_back(d.id.value_or(0));
        return ids;
    }

    // Turns null by itself when the page is destroyed, which the tests use to tell a page that is
    // gone from one that has only delivered its result.
    QPointer<DeskSelectPage> page;
    // What the page returned: 1 after a change or a join, 0 after a merge or a cancel.
    std::optional<int> result;
};

TEST_F(DeskSelectPageTest, EachModeAsksItsStatesAndNeverListsTheCurrentTable)
{
    // The stub lists every table of the area whatever the states asked, the current one too.
    const std::pair<int, const char*> cases[] = {{1, "1"}, {2, "1"}, {3, "1,2,3"}};
    for (const auto& [mode, states] : cases) {
        SCOPED_TRACE(mode);
        // Drops the recorded requests and keeps the registered answers, so the counts below cover
        // this opening alone.
        stub.clear();
        open(mode);
        const auto asked = stub.requests(QStringLiteral("EsShopDesk/list"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].query.queryItemValue("statusList", QUrl::FullyDecoded), QString::fromLatin1(states));
        EXPECT_FALSE(asked[0].query.hasQueryItem("status"));
        EXPECT_EQ(asked[0].query.queryItemValue("size", QUrl::FullyDecoded), QStringLiteral("20"));
        // Table 103 is missing although the stub sent it, so the page filters it out itself and
        // does not rely on the states it asked for.
        EXPECT_EQ(listed(), (std::vector<qint64>{101, 102, 104, 105, 106}));
        click(page->findChild<QWidget*>(QStringLiteral("deskSelectCancel")));
        // Waits for the page's destruction as well as the result; otherwise the next pass could
        // find the old page when it searches for the new one.
        ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value() && !page; }));
        EXPECT_EQ(*result, 0);
    }
}

TEST_F(DeskSelectPageTest, UsedTimeOfATile)
{
    // Below an hour the fraction goes up: 90 seconds show as 2 minutes and 3599 as 60. From an
    // hour on it is cut: 7199 seconds are 1 hour and 59.98 minutes and show 59. Text that is not a
    // number gives an empty label.
    const std::pair<const char*, QString> cases[] = {
        {"45", QStringLiteral("1分钟")},
        {"90", QStringLiteral("2分钟")},
        {"5400", QStringLiteral("1小时30分")},
        {"7199", QStringLiteral("1小时59分")},
        {"", QStringLiteral("1分钟")},
        {"3599", QStringLiteral("60分钟")},
        {"x", QString()},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(DeskCommonHandler::getUsedTime(QString::fromLatin1(seconds)), expected) << seconds;
    // An ordered table offered for a join shows it; a free one its capacity.
    open(3);
    auto timeOf
        = [this](qint64 id) { return tile(id)->findChild<CommonTextLabel*>(QStringLiteral("tableTileTime"))->text(); };
    EXPECT_EQ(timeOf(102), QStringLiteral("2分钟"));
    EXPECT_EQ(timeOf(101), QStringLiteral("4人桌"));
}

TEST_F(DeskSelectPageTest, AShopWithoutAreasIsAskedOncePerRefresh)
{
    // Emptied before the page opens, since opening is what asks for the areas. No tiles can appear
    // then, so open() is told not to wait for them.
    areas = Json::array();
    open(1, false);
    // Lets open answers and posted events run out first, then watches the counts for 200 ms. An
    // empty area list that triggered a new query would show up here, and so would a table query
    // made without an area.
    const auto asksNoMore = [this](int areaQueries) {
        return testutil::waitUntil([this] { return stub.pending() == 0; }) && testutil::deliverPosted(2)
            && testutil::holdsFor(
                   [&] {
                       return count(QStringLiteral("EsShopArea/list")) == areaQueries
                           && count(QStringLiteral("EsShopDesk/list")) == 0;
                   },
                   200);
    };
    // The query has to be seen first: before it is sent nothing is pending either, and the check
    // would start too early.
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("EsShopArea/list")) == 1; }));
    EXPECT_TRUE(asksNoMore(1));
    // A pull on the grid.
    TableListSource* source = page->findChild<TableListSource*>();
    ASSERT_NE(source, nullptr);
    // The log was not cleared, so the expected count is the total of both rounds: 2.
    source->paging().onRefresh();
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("EsShopArea/list")) == 2; }));
    EXPECT_TRUE(asksNoMore(2));
}

TEST_F(DeskSelectPageTest, ChangeLeavesTheCartOnTheNewTableAndTellsTheKitchen)
{
    ASSERT_NO_FATAL_FAILURE(setUpPrinters());
    open(1);
    confirm(); // nothing chosen
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_qxzzt")); }));
    tap(101);
    tap(102); // one table at most: the check moves
    EXPECT_FALSE(tile(101)->property("checked").toBool());
    EXPECT_TRUE(tile(102)->property("checked").toBool());
    stub.clear();
    // Called directly instead of clicked, because the overlay of a running change would swallow
    // the second click and the page's own guard would go untested.
    page->onConfirm();
    page->onConfirm(); // ignored while the change runs
    ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, 1);
    const auto changes = stub.requests(QStringLiteral("OrderPre/updateDeskId"));
    ASSERT_EQ(changes.size(), 1);
    // Compared as raw bytes to fix the encoding too: the space in the area name must go out as
    // %20.
    EXPECT_EQ(changes[0].rawQuery, QByteArray("oldDeskId=103&deskId=102&deskName=A02&areaId=1&areaName=Main%20hall"));
    EXPECT_EQ(cartIds(), std::vector<qint64>{102});
    // Status and diner count come from table 103: the order moves to 102 together with its guests.
    EXPECT_EQ(cart->getCurDesk().status, 3);
    EXPECT_EQ(cart->getCurDesk().dinersNum, 3);
    // The bytes are complete only once the printer connection has closed.
    ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
    const QByteArray kitchen = kitchenPrinter.allBytes();
    // The Chinese text goes to the printer in GBK, so the expected text is encoded likewise. The
    // table names are ASCII and have the same bytes in both.
    EXPECT_TRUE(kitchen.contains(GbkCodec::encode(QStringLiteral("转至"))));
    EXPECT_TRUE(kitchen.contains("A03"));
    EXPECT_TRUE(kitchen.contains("A02"));
    // The print queue is shared by the whole process; waiting until it is idle keeps this job from
    // running into the next test.
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
}

TEST_F(DeskSelectPageTest, AfterAChangeFromTheCartItsOrderIsReadAndItsDinersSent)
{
    // openForCart does the follow-up work itself and hands back no result, so the open() helper
    // does not fit and its wait is repeated here.
    startDetached(DeskSelectPage::openForCart(&nav, 1), &nav, QStringLiteral("openForCart"));
    ASSERT_TRUE(
        testutil::waitUntil([this] { return (page = nav.findChild<DeskSelectPage*>()) && page->isBuildFinish(); }));
    shown = page;
    ASSERT_NO_FATAL_FAILURE(waitForTiles());
    tap(101);
    stub.clear();
    confirm();
    // The diner update is the last of the expected requests. Once it has arrived, the whole log is
    // compared, which checks the order and that nothing else came in between.
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("EsShopDesk/editStatus")) == 1; }));
    const std::vector<QString> expected{"OrderPre/updateDeskId", "OrderPre/find", "EsShopDesk/editStatus"};
    std::vector<QString> paths;
    for (const auto& r : stub.requests())
        paths.push_back(r.path);
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(stub.requests(QStringLiteral("OrderPre/find"))[0].query.queryItemValue("tableId", QUrl::FullyDecoded),
              QStringLiteral("101"));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/editStatus"))[0].json(),
              (Json{{"id", 101}, {"status", 3}, {"dinersNum", 3}}));
}

TEST_F(DeskSelectPageTest, MergeAddsTheChosenTablesToTheCartWithoutReadingIt)
{
    open(2);
    tap(105);
    tap(101);
    tap(104);
    tap(105); // unchosen again
    stub.clear();
    confirm();
    ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, 0); // a merge closes without result
    const auto puts = stub.requests(QStringLiteral("EsShopDesk/editStatus"));
    ASSERT_EQ(puts.size(), 1);
    // The current table leads relationId, followed by the chosen ones; 105 is out after its second
    // tap. Status 9 asks for a merge, where the join below sends 8.
    EXPECT_EQ(puts[0].json(), (Json{{"id", 103}, {"status", 9}, {"dinersNum", 0}, {"relationId", {103, 101, 104}}}));
    EXPECT_EQ(cartIds(), (std::vector<qint64>{103, 101, 104}));
    EXPECT_EQ(cart->getCurDesk().id, 103);
    EXPECT_EQ(cart->getCurDesk().isRelation, 2);
    EXPECT_EQ(cart->deskList[1].isRelation, 2);
    EXPECT_EQ(count(QStringLiteral("OrderPre/find")), 0);
    EXPECT_EQ(cart->lines().size(), 1u); // the current table's order stays as it was
}

TEST_F(DeskSelectPageTest, JoinMakesTheCartTheGroupsVirtualTableAndItsMembers)
{
    open(3);
    tap(102);
    // Switches to the second area and picks a table there. The choice of 102 must survive the
    // switch, as the relationId sent later shows.
    tapArea(QStringLiteral("selectArea_2"), 201);
    tap(201);
    // After the join the server lists the group record and its members.
    desks = Json::array({deskJson(101, "A01", 1, 1), deskJson(102, "A02", 1, 2, 1), deskJson(103, "A03", 1, 3, 1),
                         deskJson(201, "A&1", 2, 1, 1), deskJson(950, "A03+A02+A&1", 0, 3, 3)});
    // Ties the members to group record 950. Table 101 gets no such link, which is why it must stay
    // out of the cart although the same answer lists it.
    for (auto& d : desks)
        if (d["isRelation"] == 1)
            d["relationDesk"] = 950;
    // Table 102 loses its diner count here, and the cart must then hold no value for it instead of
    // falling back to its capacity.
    desks[1].erase("dinersNum");
    stub.clear();
    confirm();
    ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, 1);
    const auto requests = stub.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].json(),
              (Json{{"id", 103}, {"status", 8}, {"dinersNum", 0}, {"relationId", {103, 102, 201}}}));
    EXPECT_EQ(requests[1].path, QStringLiteral("EsShopDesk/list"));
    // One large page without an area, so that members from both areas and the group record arrive
    // in a single answer.
    EXPECT_EQ(requests[1].query.queryItemValue("size", QUrl::FullyDecoded), QStringLiteral("9999"));
    EXPECT_FALSE(requests[1].query.hasQueryItem("areaId"));
    // The group record comes first, then the members in the server's order: 102 before 103,
    // although the request named 103 first.
    EXPECT_EQ(cartIds(), (std::vector<qint64>{950, 102, 103, 201}));
    const DeskModel& group = cart->deskList[0];
    EXPECT_EQ(group.isRelationDeskFlag, true);
    EXPECT_EQ(group.isRelation, 1);
    EXPECT_EQ(group.relationDesk, 950);
    EXPECT_EQ(group.deskName, QStringLiteral("A03+A02+A&1"));
    EXPECT_EQ(cart->deskList[1].dinersNum, std::nullopt); // no diners: none, whatever its seats
    EXPECT_EQ(cart->curDeskIndex(), 0);
}

TEST_F(DeskSelectPageTest, AJoinTheServerAcceptedIsNeverSentTwice)
{
    open(3);
    tap(102);
    // The join goes through, the read of the group after it does not.
    fail("GET", QStringLiteral("EsShopDesk/list"), 500, QStringLiteral("list down"));
    // The list fails only from here on, because opening the page and tapping a table needed it to
    // work.
    stub.clear();
    confirm();
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("list down")); }));
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/editStatus")), 1);
    EXPECT_FALSE(result.has_value());

    // A second confirm only reads the group again, and then the cart is the group's.
    desks = Json::array(
        {deskJson(102, "A02", 1, 2, 1), deskJson(103, "A03", 1, 3, 1), deskJson(950, "A03+A02", 0, 3, 3)});
    for (auto& d : desks)
        if (d["isRelation"] == 1)
            d["relationDesk"] = 950;
    // Replaces the failing answer. The handler reads desks when it is asked, so it returns the
    // group set up just above.
    stub.on("GET", "EsShopDesk/list", [this](const BackOfficeStub::Request&) {
        return Reply::envelope(Json{{"totalSizes", desks.size()}, {"totalPages", 1}, {"content", desks}}, 0);
    });
    confirm();
    ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, 1);
    // Still the one join from the first confirm. The two list requests are the failed read and its
    // repetition.
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/editStatus")), 1);
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/list")), 2);
    EXPECT_EQ(cartIds(), (std::vector<qint64>{950, 102, 103}));
}

TEST_F(DeskSelectPageTest, AFailedOperationKeepsThePageOpenAndTheCartAsItWas)
{
    struct Case {
        int mode;
        const char* failingPath; // none: the join's table list lacks the group's record
        const char* method;
    };
    const Case cases[] = {
        {1, "OrderPre/updateDeskId", "PATCH"},
        {2, "EsShopDesk/editStatus", "PUT"},
        {3, "EsShopDesk/editStatus", "PUT"},
        {3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingPath ? c.failingPath : "no group record");
        // Registered before opening, which works because showing the tables uses neither of these
        // two paths.
        if (c.failingPath)
            fail(c.method, QString::fromLatin1(c.failingPath), 500, QStringLiteral("refused here"));
        open(c.mode);
        tap(101);
        toasts.clear();
        stub.clear();
        page->onConfirm();
        // A refused operation stops after its own request. In the last case the join is accepted
        // and a list request follows, which makes 2, but that list has no group record to build
        // the cart from.
        const int expected = c.failingPath ? 1 : 2;
        ASSERT_TRUE(testutil::waitUntil([&] { return int(stub.requests().size()) == expected; }));
        // The refusal's toast comes once its answer is read, which a busy machine may delay.
        ASSERT_TRUE(testutil::waitUntil([&] {
            return (!c.failingPath || !toasts.isEmpty()) && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
        }));
        ASSERT_TRUE(testutil::deliverPosted(2));
        // Keeps watching for a moment, so that a late close or a second toast would still be
        // caught.
        EXPECT_TRUE(testutil::holdsFor([&] { return !result.has_value() && toasts.size() <= 1; }, 100));
        // A missing group record leaves the page open without a toast; only a refusal brings the
        // server's message.
        EXPECT_EQ(toasts, c.failingPath ? QStringList{QStringLiteral("refused here")} : QStringList{});
        EXPECT_FALSE(result.has_value());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(cartIds(), std::vector<qint64>{103});
        EXPECT_EQ(cart->getCurDesk().isRelation, 0);
        // Both answers are put back for the next pass. The last case depends on it: its join must
        // be accepted, while the case before it made the same path fail.
        ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
        ok("PATCH", QStringLiteral("OrderPre/updateDeskId"), nullptr);
        // The confirm's overlay comes down once its last answer is read; a tap before is lost.
        ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        click(page->findChild<QWidget*>(QStringLiteral("deskSelectCancel")));
        ASSERT_TRUE(testutil::waitUntil([this] { return result.has_value() && !page; }));
    }
}

} // namespace
