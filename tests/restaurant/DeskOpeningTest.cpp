// Opening a tapped table in the table cart (a single table, a joint group, merged tables)
// and the page that finds tables by goods, against the stub back office and the demo.
#include "RestaurantFixture.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/SearchDeskWithGoodsPage.h"
#include "routes/main/HomePageController.h"
#include "support/DemoOnStub.h"
#include "utils/Clock.h"
#include "widgets/CommonTextLabel.h"

#include <QDir>

#include <nlohmann/json.hpp>

namespace {

// The fixed present for the goods search tests: SearchDeskWithGoodsTest sets Clock to it and the
// opening times are counted back from it, so a text such as "30分钟" does not depend on when the
// tests run.
const QDateTime kSearchNow(QDate(2026, 12, 14), QTime(12, 0, 0));

// The offset is literal text and no zone conversion takes place. isoAgo(1800) gives
// 2026-12-14T11:30:00.000+08:00.
QString isoAgo(qint64 seconds)
{
    return kSearchNow.addSecs(-seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz+08:00"));
}

// Wraps the tables as a one-page answer, keeping their order, because the tests check that the
// cart follows the order of this list.
Json tablePage(const std::vector<DeskModel>& tables)
{
    // Starting from an explicit array makes an empty list go out as [] rather than null.
    Json content = Json::array();
    for (const DeskModel& t : tables)
        content.push_back(toJson(t));
    return Json{{"totalSizes", tables.size()}, {"totalPages", 1}, {"content", content}};
}

// The tests pass relation 0 for a single table, 1 for a member of a joint group, 2 for a merged
// table and, through groupRecord, 3 for the record of a group itself.
DeskModel seat(qint64 id, const char* name, qint64 relation, std::optional<qint64> groupId = {})
{
    DeskModel d = table(id, name, relation);
    d.status = 3;
    d.relationDesk = groupId;
    // Cleared so that a number of diners seen in the cart later must come from the opening or from
    // the test's own setting.
    d.dinersNum = std::nullopt;
    return d;
}

// The record that stands for a whole joint group: its relationDesk is its own id, and it belongs
// to no area.
DeskModel groupRecord(qint64 id, const char* name)
{
    DeskModel d = seat(id, name, 3, id);
    d.areaId = std::nullopt;
    d.areaName = std::nullopt;
    return d;
}

// Calls the opening service directly, without a table page. The cart page lands on pane above a
// plain owner widget, and the two callbacks given to the service are recorded in shown, hidden and
// refreshes for the tests to compare.
class DeskOpeningTest : public RestaurantPageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines below already use nav and cart.
        RestaurantPageTest::SetUp();
        pane = new PaneNavigator(DeskShopCartController::kRestaurantNavigatorId);
        nav.push(pane);
        // The bottom route of the pane. With it, one open cart makes a routeCount of 2, and
        // popping the cart leaves the owner as the current page.
        owner = new QWidget;
        pane->push(owner);
        service = new DeskGetOrderNavigationService(owner, cart,
                                                    CommonLoadingProxy([this] { ++shown; }, [this] { ++hidden; }),
                                                    [this](bool overlay) { refreshes.push_back(overlay); });
    }
    void TearDown() override
    {
        // SearchDeskWithGoodsTest pins the clock and has no TearDown of its own, so it is released
        // here before it can reach another test.
        Clock::set({});
        RestaurantPageTest::TearDown();
    }

    // Null whenever the top page is something other than a cart, which is how the tests tell that
    // nothing has opened.
    DeskShopCartPage* cartPage() const { return qobject_cast<DeskShopCartPage*>(pane->currentPage()); }
    // No loading overlay: it would take the next tap.
    bool idle() { return !OverlaySlot::of(&nav)->isBlocking(); }
    // The cart page is up and has read its table.
    bool cartUp() { return cartPage() && cartPage()->isBuildFinish() && idle(); }
    std::vector<QString> cartNames() const
    {
        std::vector<QString> names;
        for (const DeskModel& d : cart->deskList)
            names.push_back(d.deskName.value_or(QStringLiteral("<none>")));
        return names;
    }
    // Closes the cart page with result and waits until the opening has ended.
    void closeCart(const QVariant& result)
    {
        // A fatal assertion in a helper leaves the helper but not the test that called it, so the
        // test's later checks still run.
        ASSERT_NE(cartPage(), nullptr);
        pane->pop(result);
        // An opening lasts as long as its cart page is up. A tap made before it ends would be
        // ignored, so tests that tap again need this wait.
        ASSERT_TRUE(testutil::waitUntil([this] { return !service->isOpening(); }));
    }
    // A tap that must end without a cart page.
    void tapWithoutCart(const DeskModel& desk)
    {
        service->setupDeskGetOrder(desk);
        ASSERT_TRUE(testutil::waitUntil([this] { return !service->isOpening(); }));
        // The end of the opening alone does not prove that no page follows, so posted events are
        // delivered and the pane is then watched for a while to catch a late push.
        ASSERT_TRUE(testutil::deliverPosted(2));
        EXPECT_TRUE(testutil::holdsFor([this] { return cartPage() == nullptr; }, 100));
    }
    QUrlQuery lastTableQuery() const
    {
        const auto asked = stub.requests(QStringLiteral("EsShopDesk/list"));
        // With nothing asked there is no last request to read; the empty query makes the
        // comparisons fail instead.
        return asked.isEmpty() ? QUrlQuery() : asked.last().query;
    }

    PaneNavigator* pane = nullptr;
    QWidget* owner = nullptr;
    DeskGetOrderNavigationService* service = nullptr;
    int shown = 0;
    int hidden = 0;
    // One entry for each reload asked for, holding the overlay flag passed with it. An empty
    // vector means that no reload was asked for.
    std::vector<bool> refreshes;
};

TEST_F(DeskOpeningTest, SingleTableReplacesTheCartAndOnlyResultOneReloads)
{
    // Closing with 1 asks for one reload without overlay; 0 and a missing result ask for none.
    const struct {
        QVariant result;
        std::vector<bool> refreshes;
    } cases[] = {{1, {false}}, {0, {}}, {QVariant(), {}}};
    for (const auto& c : cases) {
        // Two old tables with the second one current: this makes visible both that the list is
        // replaced rather than added to, and that the index goes back to 0.
        cart->deskList = {table(1, "Old"), table(2, "Older")};
        cart->setCurDeskIndex(1);
        refreshes.clear();
        service->setupDeskGetOrder(seat(101, "A01", 0));
        ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
        EXPECT_EQ(cartNames(), (std::vector<QString>{"A01"}));
        EXPECT_EQ(cart->curDeskIndex(), 0);
        closeCart(c.result);
        EXPECT_EQ(refreshes, c.refreshes) << c.result.toString().toStdString();
    }
    // The count runs over the whole loop, so this covers all three openings.
    EXPECT_EQ(count("EsShopDesk/list"), 0); // a single table needs no query
    EXPECT_EQ(shown, 0);
}

TEST_F(DeskOpeningTest, JointGroupOpensOnItsVirtualTableThenTheMembersInServerOrder)
{
    const DeskModel t05 = seat(205, "T05", 1, 900);
    const DeskModel t06 = seat(206, "T06", 1, 900);
    // Listed by the server in the first case but belonging to group 901, so it must not reach the
    // cart of group 900.
    const DeskModel elsewhere = seat(150, "A50", 1, 901);
    // The first table's name comes from the group record if one is listed, else from the tapped
    // table's relationName, else it is "联台". In the first case the record stands second in the
    // answer, yet it leads the cart, "Family" is passed over, and T06 stays before T05 as listed.
    const struct {
        const char* what;
        std::vector<DeskModel> listed;
        std::optional<QString> relationName;
        std::vector<QString> names;
    } cases[] = {
        {"group record",
         {t06, groupRecord(900, "Terrace pair"), elsewhere, t05},
         "Family",
         {"Terrace pair", "T06", "T05"}},
        {"empty page, group name", {}, "Family", {"Family"}},
        {"empty page, no name", {}, std::nullopt, {"联台"}},
        {"members without the group record", {t05, t06}, "Family", {"Family", "T05", "T06"}},
    };
    for (const auto& c : cases) {
        ok("GET", QStringLiteral("EsShopDesk/list"), tablePage(c.listed));
        // A copy, so that the relationName of one case does not carry over into the next.
        DeskModel tapped = t05;
        tapped.relationName = c.relationName;
        service->setupDeskGetOrder(tapped);
        ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); })) << c.what;
        EXPECT_EQ(cartNames(), c.names) << c.what;
        // These values hold whether the group table came from a listed record or was made up from
        // the tapped member. groupRecord passes relation 3, yet the cart's first table must carry
        // isRelation 1.
        const DeskModel group = cart->deskList.front();
        EXPECT_EQ(group.id, 900);
        EXPECT_EQ(group.relationDesk, 900);
        EXPECT_EQ(group.isRelation, 1);
        EXPECT_EQ(group.isRelationDeskFlag, true);
        for (std::size_t i = 1; i < cart->deskList.size(); ++i)
            EXPECT_EQ(cart->deskList[i].dinersNum, std::nullopt) << c.what; // members keep none
        EXPECT_EQ(cart->curDeskIndex(), 0);
        closeCart(0);
    }
    // The query of the last case; the tapped table differs between the cases in its relationName
    // alone.
    const QUrlQuery query = lastTableQuery();
    EXPECT_EQ(query.queryItemValue("relationDesk"), "900");
    EXPECT_EQ(query.queryItemValue("size"), "40");
    EXPECT_EQ(query.queryItemValue("page"), "1");
    EXPECT_EQ(query.queryItemValue("capacity"), "1");
    EXPECT_EQ(query.queryItemValue("shopId"), "7");
    // The keys must be missing altogether: hasQueryItem is also true for a key sent with an empty
    // value.
    for (const char* unset : {"spellIds", "areaId", "status", "statusList"})
        EXPECT_FALSE(query.hasQueryItem(unset)) << unset;
    // One loading for each of the four cases, and each one taken down again.
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(hidden, 4);
}

TEST_F(DeskOpeningTest, MergedTablesFollowTheServerOrderAndTakeTheirCapacityAsDiners)
{
    // Without diners of its own, so the cart must show its capacity, 10. R304 brings 3 diners and
    // keeps them.
    DeskModel r303 = seat(303, "R303", 2);
    r303.capacity = 10;
    DeskModel r304 = seat(304, "R304", 2);
    r304.dinersNum = 3;
    DeskModel r305 = seat(305, "R305", 2);
    // R305 is not among the tapped table's ids and is dropped. The ids name 304 first, but the
    // answer has R303 first, and the cart follows the answer.
    ok("GET", QStringLiteral("EsShopDesk/list"), tablePage({r303, r305, r304}));
    DeskModel tapped = r304;
    tapped.spellIds = QStringLiteral("304,303");
    service->setupDeskGetOrder(tapped);
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    EXPECT_EQ(cartNames(), (std::vector<QString>{"R303", "R304"}));
    EXPECT_EQ(cart->deskList[0].dinersNum, 10);
    EXPECT_EQ(cart->deskList[1].dinersNum, 3);
    // Fully decoded, so the comparison holds even if the comma was sent percent-encoded.
    EXPECT_EQ(lastTableQuery().queryItemValue("spellIds", QUrl::FullyDecoded), "304,303");
    EXPECT_FALSE(lastTableQuery().hasQueryItem("relationDesk"));
    closeCart(1);
    EXPECT_EQ(refreshes, (std::vector<bool>{false}));
}

TEST_F(DeskOpeningTest, TablesThatCannotOpenLeaveTheCartAsItWas)
{
    // A merge needs at least two ids, so a single one is refused before any query is sent.
    DeskModel badIds = seat(303, "R303", 2);
    badIds.spellIds = QStringLiteral("7");
    DeskModel noIds = seat(303, "R303", 2);
    DeskModel record = groupRecord(900, "Terrace pair");
    DeskModel unknown = seat(101, "A01", 0);
    unknown.isRelation = std::nullopt;
    DeskModel noGroup = seat(205, "T05", 1);
    // Broken merges are reported by a toast, while the other three cases end silently. All five
    // must leave the cart untouched.
    const struct {
        const char* what;
        DeskModel desk;
        QStringList toasts;
    } cases[] = {
        {"merged, one id", badIds, {"并台桌台ID异常"}},
        {"merged, no ids", noIds, {"并台桌台ID异常"}},
        {"group record", record, {}},
        {"no join state", unknown, {}},
        {"member without group", noGroup, {}},
    };
    for (const auto& c : cases) {
        cart->deskList = {table(1, "Kept")};
        // Each case is compared with the full list of toasts, so none may be left over from the
        // case before.
        toasts.clear();
        tapWithoutCart(c.desk);
        EXPECT_EQ(toasts, c.toasts) << c.what;
        EXPECT_EQ(cartNames(), (std::vector<QString>{"Kept"})) << c.what;
    }
    // The refusals happen before the server is asked, hence no loading either.
    EXPECT_EQ(count("EsShopDesk/list"), 0);
    EXPECT_EQ(shown, 0);
}

TEST_F(DeskOpeningTest, FailedOrEmptyGroupQueryKeepsTheCartAndFreesTheNextTap)
{
    // The refused request gives one toast, and the loading that was shown must be hidden on this
    // path too.
    fail("GET", QStringLiteral("EsShopDesk/list"));
    cart->deskList = {table(1, "Kept")};
    tapWithoutCart(seat(205, "T05", 1, 900));
    EXPECT_EQ(toasts, QStringList{"refused"});
    EXPECT_EQ(cartNames(), (std::vector<QString>{"Kept"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);

    // Merged tables none of which the server lists: no empty cart.
    ok("GET", QStringLiteral("EsShopDesk/list"), tablePage({seat(101, "A01", 0)}));
    // Two well-formed ids pass the first check and the query is sent, but the answer holds A01
    // alone, so nothing is left to open.
    DeskModel merged = seat(303, "R303", 2);
    merged.spellIds = QStringLiteral("303,304");
    tapWithoutCart(merged);
    // Compares the last toast because "refused" from the first half is still in the list.
    EXPECT_EQ(toasts.last(), "并台桌台ID异常");
    EXPECT_EQ(cartNames(), (std::vector<QString>{"Kept"}));

    // After two openings that ended without a cart, the service must accept a tap again.
    service->setupDeskGetOrder(seat(101, "A01", 0));
    EXPECT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
}

TEST_F(DeskOpeningTest, ATapWhileAnOpeningRunsIsIgnored)
{
    // The answer has no group record and the tapped table no relationName, so the group table gets
    // the fallback name "联台".
    ok("GET", QStringLiteral("EsShopDesk/list"), tablePage({seat(205, "T05", 1, 900)}));
    service->setupDeskGetOrder(seat(205, "T05", 1, 900));
    service->setupDeskGetOrder(seat(205, "T05", 1, 900));
    // A different table, one that needs no query: if it got through, it would show as another name
    // in the cart or as a third route.
    service->setupDeskGetOrder(seat(101, "A01", 0));
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return count("EsShopDesk/list") == 1; }, 100));
    EXPECT_EQ(cartNames(), (std::vector<QString>{"联台", "T05"}));
    // The owner and a single cart page.
    EXPECT_EQ(pane->routeCount(), 2);

    // While the cart it opened is up, nothing else opens.
    service->setupDeskGetOrder(seat(101, "A01", 0));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return pane->routeCount() == 2; }, 100));
    closeCart(0);
    // The same tap that was ignored while the cart was up works once it has closed.
    service->setupDeskGetOrder(seat(101, "A01", 0));
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    EXPECT_EQ(cartNames(), (std::vector<QString>{"A01"}));
}

// ---------------------------------------------------------------------------------------

DeskModel found(qint64 id, const char* name, qint64 status, double count, std::optional<double> served,
                std::optional<QString> stime)
{
    // Starts as a table without relation; tests that need a group member set isRelation and
    // relationDesk on the result.
    DeskModel d = seat(id, name, 0);
    d.status = status;
    d.count = count;
    d.alreadyCount = served;
    d.stime = stime;
    return d;
}

GoodsBean soughtDish()
{
    return dish(1001, 18.0);
}

// Puts the search page on the pane above the owner. Here carts open through clicks on the page's
// rows, not through the inherited service, and come to lie above the search page.
class SearchDeskWithGoodsTest : public DeskOpeningTest {
protected:
    void SetUp() override
    {
        DeskOpeningTest::SetUp();
        // Set before the page exists, so the page never reads the real time.
        Clock::set([] { return kSearchNow.toMSecsSinceEpoch(); });
        page = new SearchDeskWithGoodsPage;
        route = pane->push(page);
        route->onResult(pane, [this](const QVariant& r) { popped = r; });
        // The goods pane beside loads with the loading overlay, which would take a tap.
        ASSERT_TRUE(
            testutil::waitUntil([this] { return page && page->isBuildFinish() && stub.pending() == 0 && idle(); }));
    }
    void answer(const std::vector<DeskModel>& tables)
    {
        // This endpoint answers with a bare list, without the paging fields that tablePage adds.
        Json list = Json::array();
        for (const DeskModel& t : tables)
            list.push_back(toJson(t));
        ok("GET", QStringLiteral("OrderPre/getDeskListByCommodityId"), list);
    }
    int queries() const { return count("OrderPre/getDeskListByCommodityId"); }
    void choose(const GoodsBean& goods)
    {
        // Taken before the choice, so that the wait below needs a new query and is not met by an
        // earlier one.
        const int before = queries();
        page->onGoodsSelected(goods);
        // Answered and drawn: the rows put into the shown list show a turn later.
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return queries() > before && stub.pending() == 0 && !page->isShowLoading() && idle(); }));
        ASSERT_TRUE(testutil::deliverPosted());
    }
    QString textIn(QWidget* in, const char* name) const
    {
        auto* label = in ? in->findChild<CommonTextLabel*>(QString::fromLatin1(name)) : nullptr;
        // A missing parent and a missing label both give "<missing>", so the check fails with a
        // readable text instead of a crash.
        return label ? label->text() : QStringLiteral("<missing>");
    }
    QWidget* row(qint64 id) const
    {
        // findChildren returns hidden widgets as well, and a hidden one must not count as a row on
        // screen.
        for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("findDesk_%1").arg(id)))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QWidget* visible(const char* name) const
    {
        for (QWidget* w : page->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Turns null once the page is destroyed, so the wait in SetUp can test it before each use.
    QPointer<SearchDeskWithGoodsPage> page;
    QPointer<Route> route;
    // Stays invalid until the page is popped with a value, which is what the back button test
    // waits for.
    QVariant popped;
};

TEST_F(SearchDeskWithGoodsTest, BeforeAChoiceNothingIsAskedAndBackPopsWithZero)
{
    EXPECT_EQ(textIn(visible("findHeader"), "findGoodsName"), "    ");
    EXPECT_EQ(textIn(visible("findHeader"), "findDeskCount"), " 0 ");
    ASSERT_NE(visible("findEmptyView"), nullptr);
    EXPECT_EQ(textIn(visible("findEmptyView"), "findEmptyHint"),
              text("str_dinner_table_find_desk_by_goods_empty_page_hint"));
    // Runs the query directly with no goods chosen; it must end without sending a request.
    startDetached(page->doQueryTableList(), &nav, QStringLiteral("query"));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return queries() == 0; }, 100));

    // A tap while the loading overlay is up is lost.
    ASSERT_TRUE(testutil::waitUntil([this] { return idle(); }));
    click(visible("findBackButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));
    EXPECT_EQ(popped, QVariant(0));
}

TEST_F(SearchDeskWithGoodsTest, RowsTellOrderedAndServedCountsAndTheTimeSinceOpening)
{
    // Opened two hours before the pinned noon: the row must read "2小时" with 4 parts lit.
    DeskModel joined = found(205, "T05", 3, 1, std::nullopt, isoAgo(2 * 3600));
    joined.isRelation = 1;
    joined.relationDesk = 900;
    joined.relationName = QStringLiteral("T05+T06");
    // A03 carries the edge cases: 1.4 ordered is shown as x1, and a served count of 0 adds no
    // served text, just like a missing one. A02's 1.5 served keeps its fraction.
    answer({found(101, "A01", 3, 2, std::nullopt, isoAgo(30 * 60)), found(102, "A02", 3, 3, 1.5, isoAgo(3 * 3600)),
            found(103, "A03", 3, 1.4, 0.0, kSearchNow.addSecs(-45 * 60).toString("yyyy-MM-dd HH:mm:ss")), joined});
    choose(soughtDish());
    const QUrlQuery query = stub.requests(QStringLiteral("OrderPre/getDeskListByCommodityId")).last().query;
    EXPECT_EQ(query.queryItemValue("shopId"), "7");
    EXPECT_EQ(query.queryItemValue("commodityId"), "1001");
    EXPECT_EQ(textIn(visible("findHeader"), "findGoodsName"), " Dish 1001 ");
    EXPECT_EQ(textIn(visible("findHeader"), "findDeskCount"), " 4 ");
    EXPECT_EQ(visible("findEmptyView"), nullptr);

    const QString used = text("str_dinner_table_used_time") + QStringLiteral("：");
    // In the rows with an ISO time one part is lit for each 30 minutes: 30 minutes give 1, two
    // hours 4, three hours 6.
    const struct {
        qint64 id;
        QString served;
        QString usedTime;
        int lit;
        QString badge;
    } rows[] = {
        {101, "x2份", used + "30分钟", 1, ""},
        {102, "x3份  (1.5份已上餐)", used + "3小时", 6, ""},
        {103, "x1份", used + "45分钟", 0, ""}, // the plain form: text shown, bar unlit
        {205, "x1份", used + "2小时", 4, "T05+T06"},
    };
    for (const auto& r : rows) {
        QWidget* w = row(r.id);
        ASSERT_NE(w, nullptr) << r.id;
        EXPECT_EQ(textIn(w, "findServedText"), r.served) << r.id;
        EXPECT_EQ(textIn(w, "findUsedTime"), r.usedTime) << r.id;
        QWidget* bar = w->findChild<QWidget*>(QStringLiteral("usedTimeBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->property("lit").toInt(), r.lit) << r.id;
        EXPECT_EQ(textIn(w, "findRelationBadge"), r.badge) << r.id;
    }
    // QPixmap::save does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
    EXPECT_TRUE(nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/find_tables_by_goods.png"), "PNG"));
}

TEST_F(SearchDeskWithGoodsTest, FreeTablesIgnoreTapsAndACartClosedWithOneRepeatsTheQuery)
{
    DeskModel joined = found(205, "T05", 3, 1, std::nullopt, isoAgo(60));
    joined.isRelation = 1;
    joined.relationDesk = 900;
    // A01 has status 1 and must not react to a tap; T05 has status 3 and opens.
    answer({found(101, "A01", 1, 2, std::nullopt, std::nullopt), joined});
    // Both taps on T05 read this answer, and it includes the group record, which names the first
    // table in the cart.
    ok("GET", QStringLiteral("EsShopDesk/list"),
       tablePage({groupRecord(900, "T05+T06"), seat(205, "T05", 1, 900), seat(206, "T06", 1, 900)}));
    choose(soughtDish());

    click(row(101));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Neither a cart nor a table query may follow: the tap is dropped before the server is asked.
    EXPECT_TRUE(testutil::holdsFor([this] { return !cartPage() && count("EsShopDesk/list") == 0; }, 100));

    click(row(205));
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    EXPECT_EQ(cartNames(), (std::vector<QString>{"T05+T06", "T05", "T06"}));
    pane->pop(0);
    // The search page must be on top again before the count of queries says anything about the
    // closed cart.
    ASSERT_TRUE(testutil::waitUntil([this] { return pane->currentPage() == page; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return queries() == 1; }, 100));

    click(row(205));
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    pane->pop(1);
    ASSERT_TRUE(testutil::waitUntil([this] { return queries() == 2; }));
    // The repeated query must ask for the goods chosen earlier, without a new choice.
    EXPECT_EQ(
        stub.requests(QStringLiteral("OrderPre/getDeskListByCommodityId")).last().query.queryItemValue("commodityId"),
        "1001");
}

TEST_F(SearchDeskWithGoodsTest, FailedOrUnusableAnswersLeaveTheListEmpty)
{
    const struct {
        const char* what;
        // Keeps a failed request apart from a successful one whose data is JSON null: the first
        // gives a toast, the second none.
        std::optional<Json> data; // none: the request fails
        QStringList toasts;
    } cases[] = {
        {"failed", std::nullopt, {"refused"}},
        {"null", Json(), {}},
        {"not a list", Json{{"id", 101}}, {}},
    };
    for (const auto& c : cases) {
        // Each case starts with one row on show, so the empty list at its end must come from the
        // second answer and not from a page that was never filled.
        answer({found(101, "A01", 3, 2, std::nullopt, std::nullopt)});
        choose(soughtDish());
        ASSERT_NE(row(101), nullptr);
        if (c.data)
            ok("GET", QStringLiteral("OrderPre/getDeskListByCommodityId"), *c.data);
        else
            fail("GET", QStringLiteral("OrderPre/getDeskListByCommodityId"));
        // Cleared after the filling choice, so the comparison covers the second one alone.
        toasts.clear();
        // A different dish from the first, which lets the last check show that the header follows
        // the choice even when its query brings nothing.
        GoodsBean other = dish(1002, 9.0);
        choose(other);
        EXPECT_TRUE(page->deskList().empty()) << c.what;
        EXPECT_EQ(toasts, c.toasts) << c.what;
        EXPECT_NE(visible("findEmptyView"), nullptr) << c.what;
        EXPECT_EQ(textIn(visible("findHeader"), "findGoodsName"), " Dish 1002 ") << c.what;
    }
}

// The demo back office answers from its own pre-orders.
class DemoFindByGoodsTest : public DeskOpeningTest {
protected:
    void SetUp() override
    {
        DeskOpeningTest::SetUp();
        // The macro ends this set-up if the helper reports a fatal failure; a plain call would
        // carry on.
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
    }
    // Held by the fixture so that the demo stays alive for as long as the test may send requests.
    std::unique_ptr<DemoBackOffice> demo;
};

TEST_F(DemoFindByGoodsTest, ServedDishesAndJointGroupsComeFromTheDemoOrders)
{
    auto* page = new SearchDeskWithGoodsPage;
    pane->push(page);
    ASSERT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
    // Dish 1011 is on the joint group's table T05 and on a checked-out table (paid, so left out).
    GoodsBean goods = dish(1011, 10.0);
    page->onGoodsSelected(goods);
    ASSERT_TRUE(testutil::waitUntil([page] { return !page->deskList().empty(); }));
    ASSERT_EQ(page->deskList().size(), 1u);
    const DeskModel t05 = page->deskList().front();
    EXPECT_EQ(t05.id, 205);
    EXPECT_EQ(t05.count, 2.0);
    EXPECT_EQ(t05.alreadyCount, 0.0);
    EXPECT_EQ(t05.relationName, "T05+T06");
    // This fixture pins no clock, so the progress is just compared with 0 rather than with an
    // exact value.
    EXPECT_GT(DeskCommonHandler::computeDeskUsedTimeProgress(t05.stime), 0.0); // opened 33 minutes ago

    // Calls the page's handler directly instead of clicking the row. The demo also answers the
    // group query that follows, which supplies T06 although the search found T05 alone.
    page->onDeskClickEvent(t05);
    ASSERT_TRUE(testutil::waitUntil([this] { return cartUp(); }));
    EXPECT_EQ(cartNames(), (std::vector<QString>{"T05+T06", "T05", "T06"}));
}

} // namespace
