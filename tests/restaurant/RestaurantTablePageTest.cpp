// The table map in a window against the stub back office: the area and table queries with
// their paging and filters, the redraw tick, the tiles, opening a free table, cancelling an
// opened table's order, clearing a checked-out one, the operation buttons and the area bar's
// arrows.
#include "RestaurantFixture.h"

#include "support/CutTextProbe.h"
#include "support/OverlayAnswers.h"

#include "languagepack/Messages.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/ListViewBoundCheckService.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/SearchDeskWithGoodsPage.h"
#include "routes/common/PostAttempts.h"
#include "routes/main/HomePageController.h"
#include "utils/Clock.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

#include <string_view>

namespace {

// Noon is half an hour after the 11:30 start that desk() gives its rows, so an occupied tile reads
// 30 minutes until a test moves the clock.
const QDateTime kMapNow(QDate(2026, 5, 4), QTime(12, 0));

// Builds one table row as the back office sends it. The name is a Json value rather than a string,
// so a test can pass nullptr for a table without a name.
Json desk(qint64 id, qint64 status, Json name, Json extra = Json::object())
{
    Json d{{"id", id},         {"areaId", 10},  {"areaName", "Hall"}, {"deskName", name},
           {"status", status}, {"capacity", 4}, {"isRelation", 0},    {"stime", "2026-05-04 11:30:00"}};
    // Extra fields are written last and so win over the defaults: {"areaName", nullptr} replaces
    // "Hall", while {"memberId", 5001} adds a key that the row otherwise lacks.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d[it.key()] = it.value();
    return d;
}

// Wraps rows in the paging envelope that both the area and the table queries answer with. The size
// is read before the rows are moved away, since braced initialisers run left to right. totalSizes
// counts the rows of this page alone, even when totalPages says there are more.
Json page(Json content, int totalPages = 1)
{
    return Json{{"totalSizes", content.size()}, {"totalPages", totalPages}, {"content", std::move(content)}};
}

// Gives each test its own page controller, a clock stopped at kMapNow, Chinese texts and a back
// office where each call succeeds. A test replaces single answers by registering the same method
// and path again, which it must do before the page sends the request.
class RestaurantTablePageTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        // Saved before the change below, so that TearDown can put back the language for the tests
        // that follow.
        locale = Messages::locale();
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        Clock::set([] { return kMapNow.toMSecsSinceEpoch(); });
        HomePageController::setCurrent(&home);
        global.setCurrentMenuTabIndex(0);
        // A plain widget stands in for the goods pane, so a test that lands on the cart page needs
        // no goods data.
        DeskShopCartPage::setGoodsPaneFactory([](int) -> QWidget* { return new QWidget; });
        // Hall comes first and is therefore the area selected at the start; its id 10 is the
        // areaId that desk() gives its rows.
        ok("GET", QStringLiteral("EsShopArea/list"),
           page(Json::array({Json{{"id", 10}, {"areaName", "Hall"}}, Json{{"id", 11}, {"areaName", "Garden"}}})));
        // No table has a stored order unless a test says otherwise.
        ok("GET", QStringLiteral("OrderPre/find"), Json::array());
        ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
        ok("PUT", QStringLiteral("EsShopDesk/clearMember"), nullptr);
        ok("PATCH", QStringLiteral("OrderPre/delete/*"), nullptr);
        // In this default set a table's id equals its status, so tapTile(3) taps the table in
        // status 3 and tapCorner(4) the one in status 4. Tests that need other rows call
        // serveTables() before open().
        serveTables(Json::array({desk(1, 1, "A01", {{"areaName", nullptr}}), desk(2, 2, "A02"), desk(3, 3, "A03"),
                                 desk(4, 4, "A04"), desk(5, 5, "A05")}));
    }
    void TearDown() override
    {
        // An opener set by a test may refer to that test's locals, which are gone by now, so it is
        // removed before any page can call it.
        RestaurantTablePage::setTableOperationOpener({});
        // The pages go first, while the clock, the controller and the goods factory they were
        // built with are still in place. What they left queued is then delivered before the base
        // fixture is taken down.
        while (nav.canPop())
            nav.pop();
        EXPECT_TRUE(testutil::deliverPosted(2));
        RestaurantTest::TearDown();
        DeskShopCartPage::setGoodsPaneFactory({});
        // The current controller is a member of this fixture, so the global pointer must be reset
        // before the fixture is destroyed.
        HomePageController::setCurrent(nullptr);
        Clock::set({});
        Messages::setLocale(locale);
    }

    // Every page of "EsShopDesk/list" answers these tables.
    void serveTables(Json tables) { ok("GET", QStringLiteral("EsShopDesk/list"), page(std::move(tables))); }

    // The map as the restaurant tab holds it: first route of navigator 7004, areas and
    // first tables loaded.
    void open(int tableQueries = 1)
    {
        // Callers wrap open() in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here returns
        // from this helper alone and the test would go on with a half-loaded map.
        map = new RestaurantTablePage;
        pane = NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId);
        nav.push(pane);
        // The request is awaited before the loading flag: the flag alone could read false before
        // the query has even gone out.
        ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") >= tableQueries; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return !map->isShowLoading(); }));
        ASSERT_TRUE(testutil::deliverPosted(2)); // the tiles' queued build and layout
    }

    // Null when no such tile is on screen, which the test without areas relies on. The helpers
    // below check for it.
    QWidget* tile(qint64 id) const { return shown(QStringLiteral("tableTile_%1").arg(id)); }
    QString tileText(qint64 id, const char* part) const
    {
        QWidget* t = tile(id);
        auto* label = t ? t->findChild<CommonTextLabel*>(QString::fromLatin1(part)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    void tapTile(qint64 id) { click(tile(id)); }
    void tapCorner(qint64 id)
    {
        ASSERT_NE(tile(id), nullptr);
        click(tile(id)->findChild<QWidget*>(QStringLiteral("tableCorner")));
    }
    // Answers the open prompt with its confirm (or cancel) button.
    void answerPrompt(bool confirm, QString* message = nullptr)
    {
        // The prompt comes up asynchronously after the tap, so it is waited for rather than looked
        // up.
        auto* dialog = waitForDialog<RestaurantDialog>();
        ASSERT_NE(dialog, nullptr);
        if (message)
            *message = dialog->findChild<CommonTextLabel*>(QStringLiteral("restaurantDialogMessage"))->text();
        // The message had to be read before this click, since answering closes the dialog.
        click(dialog->findChild<QPushButton*>(confirm ? QStringLiteral("restaurantDialogConfirm")
                                                      : QStringLiteral("restaurantDialogCancel")));
        // Waiting until the dialog has left the tree keeps a following answerPrompt() from finding
        // the old one and clicking it again.
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<RestaurantDialog*>() == nullptr; }));
    }
    // Oldest first, so [0] is the query sent at the start and last() the one caused by the latest
    // tap.
    QList<BackOfficeStub::Request> tableQueries() const { return stub.requests(QStringLiteral("EsShopDesk/list")); }
    // Method and path of every request after the first n, in order.
    QStringList sentAfter(int n) const
    {
        // The caller takes the request count before its action and passes it as n, which leaves
        // out the loading traffic. Query strings are not included; tests that care about them read
        // the request itself.
        QStringList out;
        const auto all = stub.requests();
        for (int i = n; i < all.size(); ++i)
            out << QString::fromLatin1(all[i].method) + QLatin1Char(' ') + all[i].path;
        return out;
    }

    HomePageController home;
    // Becomes null when the page is destroyed, which a test can wait for after popping it.
    QPointer<RestaurantTablePage> map;
    // Set by open(). Tests that push the map themselves leave it null and must not use it.
    PaneNavigator* pane = nullptr;
    QLocale locale;
};

TEST_F(RestaurantTablePageTest, StartSelectsTheFirstAreaAndAsksItsTablesUnderTheOverlay)
{
    // Replaces the answer from SetUp. The first table comes with markup in its name and an empty
    // area name, to check how each is shown.
    stub.on("GET", QStringLiteral("EsShopDesk/list"), [](const BackOfficeStub::Request&) {
        Reply r
            = Reply::envelope(page(Json::array({desk(1, 1, "<b>A01</b>", {{"areaName", ""}}), desk(2, 3, "A02")})), 0);
        r.delayMs = 500; // long enough to see the overlay up
        return r;
    });
    map = new RestaurantTablePage;
    nav.push(NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId));
    // The stub counts the request on arrival but holds the answer for 500 ms, so the overlay check
    // that follows runs while the query is still open.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == 1; }));
    EXPECT_TRUE(map->isShowLoading());
    ASSERT_TRUE(testutil::waitUntil([&] { return map->deskList().size() == 2 && !map->isShowLoading(); }));

    EXPECT_EQ(stub.requests(QStringLiteral("EsShopArea/list"))[0].query.toString(), QStringLiteral("shopId=7"));
    ASSERT_EQ(map->deskCategoryList().size(), 2u);
    EXPECT_TRUE(map->deskCategoryList()[0].isSelected.value_or(false));
    EXPECT_FALSE(map->deskCategoryList()[1].isSelected.value_or(false));
    // Without a chosen status tab the query names the wanted statuses in statusList and leaves out
    // the single status field. Values are compared fully decoded, because the commas in the list
    // may travel percent-encoded.
    const QUrlQuery q = tableQueries()[0].query;
    for (const auto& [key, value] : std::vector<std::pair<QString, QString>>{{"shopId", "7"},
                                                                             {"areaId", "10"},
                                                                             {"capacity", "1"},
                                                                             {"statusList", "1,2,3,4,5,7,8"},
                                                                             {"size", "20"},
                                                                             {"page", "1"}})
        EXPECT_EQ(q.queryItemValue(key, QUrl::FullyDecoded), value) << key.toStdString();
    EXPECT_FALSE(q.hasQueryItem(QStringLiteral("status")));
    // The server's name is shown as it came, and a missing area name is the selected area's.
    EXPECT_TRUE(testutil::waitUntil([&] { return tileText(1, "tableName") == QStringLiteral("<b>A01</b>"); }))
        << tileText(1, "tableName").toStdString();
    EXPECT_EQ(map->deskList()[0].areaName, QStringLiteral("Hall"));
    EXPECT_EQ(map->shopCartController(), DeskShopCartController::current());
}

TEST_F(RestaurantTablePageTest, NoAreaAsksNoTablesAndHidesTheArrows)
{
    ok("GET", QStringLiteral("EsShopArea/list"), page(Json::array()));
    map = new RestaurantTablePage;
    nav.push(NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId));
    // With no pending request the empty area answer has been sent, so a table query that wrongly
    // follows from it would show up in the wait below.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopArea/list") == 1 && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // A missing request can't be waited for, so the count is watched for a while; a single check
    // could pass just before a late query went out.
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/list") == 0; }, 200));
    EXPECT_TRUE(map->deskList().empty());
    EXPECT_EQ(tile(1), nullptr);
    EXPECT_EQ(shown(QStringLiteral("boundArrows")), nullptr);
    map->doQueryTableList(true); // a load-more or reload with no area asks nothing either
    ASSERT_TRUE(testutil::deliverPosted());
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/list") == 0; }, 100));

    // A pull asks for the areas again; once one exists its tables follow.
    ok("GET", QStringLiteral("EsShopArea/list"), page(Json::array({Json{{"id", 12}, {"areaName", "Patio"}}})));
    // The first load made one area query and the pull makes the second, hence the count of 2
    // below. The table query then carries the new area's id 12.
    map->onPullToRefresh();
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == 1; }));
    EXPECT_EQ(count("EsShopArea/list"), 2);
    EXPECT_EQ(tableQueries()[0].query.queryItemValue("areaId"), QStringLiteral("12"));
}

TEST_F(RestaurantTablePageTest, StatusTabsAndAreasFilterAndATapOnTheSelectedOneSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The query counts add up over the steps and start at 1 from open(). A null areaId marks a
    // step that must send nothing, so its count repeats the one before: tapping tab 3 twice stays
    // at 2. Filters carry over too: choosing area 11 keeps status 3, and a later tab keeps area
    // 11.
    const struct {
        const char* tap;
        int queries; // table queries after the tap
        const char* areaId;
        const char* status; // "" when absent
        const char* statusList;
    } steps[] = {
        {"tableStatusTab_3", 2, "10", "3", ""},
        {"tableStatusTab_3", 2, nullptr, nullptr, nullptr},
        {"tableArea_10", 2, nullptr, nullptr, nullptr},
        {"tableArea_11", 3, "11", "3", ""},
        {"tableStatusTab_0", 4, "11", "", "1,2,3,4,5,7,8"},
        {"tableStatusTab_4", 5, "11", "4", ""},
    };
    for (const auto& s : steps) {
        click(shown(QString::fromLatin1(s.tap)));
        ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == s.queries && !map->isShowLoading(); }))
            << s.tap;
        ASSERT_TRUE(testutil::deliverPosted());
        // For a step that sends nothing the wait above is met at once, so this pause is what would
        // catch an extra query.
        ASSERT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/list") == s.queries; }, 100)) << s.tap;
        if (!s.areaId)
            continue;
        const QUrlQuery q = tableQueries().last().query;
        EXPECT_EQ(q.queryItemValue("areaId"), QString::fromLatin1(s.areaId)) << s.tap;
        // A field that is absent reads as an empty string, so "" in the table means the field was
        // not sent. A single status and statusList replace each other: tab 3 sends status=3
        // without a list, tab 0 sends the list without a status.
        EXPECT_EQ(q.queryItemValue("status"), QString::fromLatin1(s.status)) << s.tap;
        EXPECT_EQ(q.queryItemValue("statusList", QUrl::FullyDecoded), QString::fromLatin1(s.statusList)) << s.tap;
        EXPECT_EQ(q.queryItemValue("page"), QStringLiteral("1")) << s.tap;
        EXPECT_FALSE(map->isShowLoading()) << s.tap;
    }
    EXPECT_EQ(map->selectedStatus(), 4);
    EXPECT_TRUE(shown(QStringLiteral("tableStatusTab_4"))->property("selected").toBool());
    EXPECT_TRUE(shown(QStringLiteral("tableArea_11"))->property("selected").toBool());
}

TEST_F(RestaurantTablePageTest, AFailedOrUnreadableNextPageKeepsTheFirstAndStepsBack)
{
    // Twenty rows fill a page of the size the map asks for, and totalPages 2 below tells it that
    // another page exists.
    Json twenty = Json::array();
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(desk(i, 1, "A"));
    // The first case is a well-formed refusal that brings its own message. In the second the
    // envelope reports success but one row has a string for its id; the good row beside it must
    // not be added either, and the toast is the general failure text.
    const struct {
        const char* name;
        Reply second;
        QString toast;
    } cases[] = {
        {"refused", Reply::json(Json{{"code", 500}, {"msg", "busy"}, {"message", "busy"}, {"data", nullptr}}),
         QStringLiteral("busy")},
        {"unreadable", Reply::envelope(page(Json::array({desk(21, 1, "B"), Json{{"id", "x"}}}), 2), 0),
         text("str_qingqiushibai")},
    };
    for (const auto& c : cases) {
        // Page 1 succeeds in both cases, so the failure can come from the second page alone. The
        // rows and the case are captured by value, since the handler stays registered after this
        // loop step.
        stub.on("GET", QStringLiteral("EsShopDesk/list"), [twenty, c](const BackOfficeStub::Request& r) {
            return r.query.queryItemValue("page") == QLatin1String("1") ? Reply::envelope(page(twenty, 2), 0)
                                                                        : c.second;
        });
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_EQ(map->deskList().size(), 20u) << c.name;
        toasts.clear();
        map->onLoadMore(); // what reaching the grid's end runs
        ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); })) << c.name;
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.name;
        EXPECT_EQ(map->deskList().size(), 20u) << c.name;
        // Back at 1, the next attempt asks for page 2 again; staying at 2 would skip the page that
        // failed.
        EXPECT_EQ(map->currentPage(), 1) << c.name;
        nav.pop();
        // The old map must be gone before the next case opens its own, and the recorded requests
        // are cleared after it. Otherwise open() would find the earlier table query and stop
        // waiting too soon.
        ASSERT_TRUE(testutil::waitUntil([&] { return !map; })) << c.name;
        stub.clear();
    }
}

TEST_F(RestaurantTablePageTest, TheMinuteTickRedrawsOnlyOnTheRestaurantTab)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const auto minutes = [](int m) { return Messages::text(QStringLiteral("str_minutes_time"), {QString::number(m)}); };
    // 12:00 less the start time of 11:30.
    EXPECT_EQ(tileText(3, "tableFootText"), minutes(30));
    // Taken after loading and compared at the end: neither ticks nor returning to the tab may ask
    // the server for anything, the minutes are worked out from the clock alone.
    const int requests = int(stub.requests().size());
    Clock::set([] { return kMapNow.addSecs(15 * 60).toMSecsSinceEpoch(); });
    // Tab 0 is the restaurant tab. With another one current the tick is ignored, so the tile still
    // reads 30 although the clock says 12:15.
    global.setCurrentMenuTabIndex(1);
    map->onTimerTick();
    ASSERT_TRUE(testutil::deliverPosted());
    EXPECT_TRUE(testutil::holdsFor([&] { return tileText(3, "tableFootText") == minutes(30); }, 100))
        << tileText(3, "tableFootText").toStdString();
    // Shown again, the map is current at once, without waiting for its next tick.
    global.setCurrentMenuTabIndex(0);
    EXPECT_TRUE(testutil::waitUntil([&] { return tileText(3, "tableFootText") == minutes(45); }))
        << tileText(3, "tableFootText").toStdString();
    // One more minute, 12:16, and this time the tick arrives with the tab showing, so the tile
    // moves from 45 to 46.
    Clock::set([] { return kMapNow.addSecs(16 * 60).toMSecsSinceEpoch(); });
    map->onTimerTick();
    EXPECT_TRUE(testutil::waitUntil([&] { return tileText(3, "tableFootText") == minutes(46); }))
        << tileText(3, "tableFootText").toStdString();
    EXPECT_EQ(int(stub.requests().size()), requests);
}

TEST_F(RestaurantTablePageTest, TilesShowTheirStateTextBackgroundAndCornerButton)
{
    serveTables(
        Json::array({desk(1, 1, "A01"), desk(2, 2, "A02"), desk(3, 3, "A03"), desk(4, 4, "A04"), desk(5, 5, "A05"),
                     desk(6, 2, "A06", {{"isRelation", 1}, {"relationName", "Party"}}), desk(7, 7, "A07")}));
    ASSERT_NO_FATAL_FAILURE(open());
    // Tables 2 and 6 are both in status 2, but 6 belongs to a relation and so offers no cancel
    // button. Tables 4 and 5 share their status text, yet 4 alone can be cleared. Status 7 has no
    // text and uses the same background as 5.
    const struct {
        qint64 id;
        const char* status;
        const char* corner; // nullptr: none
        const char* background;
    } cases[] = {
        {1, "str_kongxian", nullptr, "free"},
        {2, "str_weixiadan", "str_chedan", "un_place_order"},
        {3, "str_yixiadan", nullptr, "place_order"},
        {4, "str_yijiezhang", "str_fantai", "check_out"},
        {5, "str_yijiezhang", nullptr, "wjq"},
        {6, "str_weixiadan", nullptr, "un_place_order"},
        {7, nullptr, nullptr, "wjq"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(tile(c.id), nullptr) << c.id;
        EXPECT_EQ(tileText(c.id, "tableStatusText"), c.status ? text(c.status) : QString()) << c.id;
        EXPECT_EQ(tileText(c.id, "tableCornerText"), c.corner ? text(c.corner) : QStringLiteral("<none>")) << c.id;
        // Ids run from 1 in list order, so id - 1 is the index of the row.
        EXPECT_EQ(RestaurantTablePage::statusBackground(map->deskList()[std::size_t(c.id - 1)].status),
                  QStringLiteral(":/images/icon_table_status_bg_%1.png").arg(QString::fromLatin1(c.background)));
        // Here the id itself is passed as a status. That also covers 6, a status no table in this
        // list has: it too must lead to a picture that loads.
        EXPECT_FALSE(QPixmap(RestaurantTablePage::statusBackground(c.id)).isNull()) << c.id;
    }
    EXPECT_EQ(tileText(6, "tableRelation"), QStringLiteral("Party"));
    // A free table's foot shows its capacity, 4 from desk(), where an occupied one shows the
    // minutes.
    EXPECT_EQ(tileText(1, "tableFootText"), Messages::text(QStringLiteral("str_renzhuo"), {QStringLiteral("4")}));
}

TEST_F(RestaurantTablePageTest, ATableWhoseSaleWentUnansweredIsMarkedUntilItIsSettled)
{
    // The attempts are shared by the whole process. They are emptied first, and the guard empties
    // them again even when an ASSERT leaves the test early.
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    // A03's party paid; the answer never came. A sale of the retail cart marks no table.
    postattempts::Attempt paid;
    paid.kind = postattempts::Kind::sale;
    paid.saleKey = postattempts::tableSale(QStringLiteral("P3"));
    paid.place = QStringLiteral("A03");
    // The id is derived from the kind, the time and the sale key, so the key must be set before
    // this line.
    paid.id = postattempts::idOf(paid.kind, QStringLiteral("2026-12-15 09:10:00"), paid.saleKey);
    postattempts::hold(paid);
    postattempts::markUnknown(paid.id);
    // A copy with another sale key and no place. Its id has to be computed anew, or ending the
    // first attempt further down would refer to both.
    postattempts::Attempt retail = paid;
    retail.saleKey = postattempts::cartSale(QStringLiteral("c1"));
    retail.place.clear();
    retail.id = postattempts::idOf(retail.kind, QStringLiteral("2026-12-15 09:11:00"), retail.saleKey);
    postattempts::hold(retail);
    postattempts::markUnknown(retail.id);
    ASSERT_NO_FATAL_FAILURE(open());
    // The label may exist and be hidden, so finding it isn't enough; it has to be visible.
    const auto marked = [this](qint64 id) {
        auto* mark = tile(id) ? tile(id)->findChild<QLabel*>(QStringLiteral("tableUnknownMark")) : nullptr;
        return mark && mark->isVisible();
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return marked(3); }));
    EXPECT_EQ(tile(3)->findChild<QLabel*>(QStringLiteral("tableUnknownMark"))->text(),
              text("str_unknown_attempts_mark_short"));
    for (const qint64 id : {1, 2, 4, 5})
        EXPECT_FALSE(marked(id)) << id;
    // The tile reads whole with its mark in each language on a small screen.
    struct Back {
        // Restores the scale on each way out, including a failed ASSERT in the loop, so later
        // tests don't run with the small size.
        ~Back() { SizeAdapter::setWindowSize(QSizeF(1920, 1080)); }
    } back;
    nav.resize(1024, 768);
    SizeAdapter::setWindowSize(QSizeF(1024, 768));
    for (const QLocale& language : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Malay),
                                    QLocale(QLocale::Chinese, QLocale::China)}) {
        Messages::setLocale(language);
        ASSERT_TRUE(testutil::deliverPosted(2));
        ASSERT_TRUE(testutil::waitUntil([&] { return marked(3); }));
        const auto cuts = [&] { return cuttext::find(tile(3)); };
        // The result is dropped on purpose: this only gives the layout time to settle. The check
        // after it decides, and lists the texts that are cut when it fails.
        testutil::waitUntil([&] { return cuts().isEmpty(); });
        EXPECT_TRUE(cuts().isEmpty()) << language.name().toStdString() << "\n"
                                      << cuttext::describe(cuts()).toStdString();
        // Saving a picture doesn't create missing folders.
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/table-unknown-mark-%1.png").arg(language.name()), "PNG");
    }
    // Settled (found booked, or its own answer): the mark goes.
    postattempts::end(paid.id);
    EXPECT_TRUE(testutil::waitUntil([&] { return !marked(3); }));
}

TEST_F(RestaurantTablePageTest, OpeningAFreeBoundTableClearsTheMemberThenOpensItAndPushesTheCart)
{
    // Table 1 is free but still bound to a member, which must be cleared before it opens. Table 8
    // has a null name, to check the prompt's text.
    serveTables(Json::array({desk(1, 1, "A01", {{"memberId", 5001}}), desk(8, 1, nullptr)}));
    ASSERT_NO_FATAL_FAILURE(open());

    // A cancelled prompt sends nothing; a nameless table is asked about with an empty name.
    tapTile(8);
    QString asked;
    ASSERT_NO_FATAL_FAILURE(answerPrompt(false, &asked));
    EXPECT_EQ(asked, Messages::text(QStringLiteral("str_querenkaitai"), {QString()}));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/editStatus") == 0; }, 100));

    const int before = int(stub.requests().size());
    tapTile(1);
    tapTile(1); // a second tap while the first one runs is ignored
    ASSERT_NO_FATAL_FAILURE(answerPrompt(true));
    ASSERT_TRUE(testutil::waitUntil([&] { return pane->findChild<DeskShopCartPage*>() != nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") >= 2; }));
    const QStringList sent = sentAfter(before);
    ASSERT_GE(sent.size(), 2);
    // The first two requests are compared and no more: what follows comes from the cart page and
    // the map's reload, whose order this test leaves open.
    EXPECT_EQ(sent.mid(0, 2), (QStringList{"PUT EsShopDesk/clearMember", "PUT EsShopDesk/editStatus"}));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/clearMember"))[0].query.queryItemValue("id"),
              QStringLiteral("1"));
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/editStatus"))[0].json().dump(),
              R"({"id":1,"status":2,"dinersNum":0})");
    EXPECT_EQ(count("EsShopDesk/editStatus"), 1);
    EXPECT_EQ(pane->findChildren<DeskShopCartPage*>().size(), 1);
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_EQ(shopCart->deskList.size(), 1u);
    EXPECT_EQ(shopCart->deskList[0].id, 1);
    // The stub goes on listing this table with status 1, so the 2 here comes from opening it and
    // not from a reload.
    EXPECT_EQ(shopCart->deskList[0].status, 2);
}

TEST_F(RestaurantTablePageTest, CancellingAnOpenedTableReadsItsOrderDeletesItThenFreesIt)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const int before = int(stub.requests().size());
    tapCorner(2);
    tapCorner(2);
    ASSERT_NO_FATAL_FAILURE(answerPrompt(true));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == 2 && !map->isShowLoading(); }));
    // An exact list, so it also shows that the second tap added nothing. The delete is sent even
    // though the lookup found no order, and its path holds the shop's id 7 and the table's id 2.
    EXPECT_EQ(sentAfter(before),
              (QStringList{"GET OrderPre/find", "PATCH OrderPre/delete/7/2", "PUT EsShopDesk/editStatus",
                           "GET EsShopDesk/list"}));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/editStatus"))[0].json().dump(),
              R"({"id":2,"status":1,"dinersNum":0})");

    // A refused cancel shows the server's word and leaves the table as it was.
    fail("PATCH", QStringLiteral("OrderPre/delete/*"), 500, QStringLiteral("order is paid"));
    tapCorner(2);
    ASSERT_NO_FATAL_FAILURE(answerPrompt(true));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("order is paid")); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The count of 1 is left from the first cancel. Once the delete is refused, the status change
    // that would free the table must not be sent.
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/editStatus") == 1; }, 100));
}

// An order cancelled on the table's cart page: the map reads the tables again only once the
// table is free on the server, so it shows the table free at once.
TEST_F(RestaurantTablePageTest, AnOrderCancelledOnTheCartPageLeavesTheTableFreeOnTheMap)
{
    // Slow enough that a map reloading before the answer is back would still read the table as
    // ordered.
    constexpr int kAnswerMs = 300;
    QElapsedTimer clock;
    clock.start();
    // -1 means that no request to free the table has come in yet.
    qint64 freedAt = -1; // when the server's answer to the status change goes out
    stub.on("PUT", QStringLiteral("EsShopDesk/editStatus"), [&](const BackOfficeStub::Request& r) {
        // Status 1 is the change that frees a table; others leave the mark alone. A request
        // arriving at 1000 ms counts as done at 1300, when its answer leaves.
        if (r.json().value("status", 0) == 1)
            freedAt = clock.elapsed() + kAnswerMs;
        Reply reply = Reply::envelope(nullptr, 0);
        reply.delayMs = kAnswerMs;
        return reply;
    });
    stub.on("GET", QStringLiteral("EsShopDesk/list"), [&](const BackOfficeStub::Request&) {
        // Until that moment the list keeps answering status 3. A map that read too early would
        // show the old state, and the last check would fail.
        const bool freed = freedAt >= 0 && clock.elapsed() >= freedAt;
        return Reply::envelope(page(Json::array({desk(3, freed ? 1 : 3, "A03")})), 0);
    });
    ASSERT_NO_FATAL_FAILURE(open());
    tapTile(3);
    // The order may be cancelled only once the cart page has fully taken over: its button shown,
    // the map hidden and no overlay blocking input.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return shown(QStringLiteral("tileCancelOrder")) && !map->isVisible() && !OverlaySlot::of(&nav)->isBlocking();
    }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    map->shopCartController()->cancelOrder(); // the cart page's cancel-order button
    ASSERT_NO_FATAL_FAILURE(answerReason(QStringLiteral("guest left")));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && freedAt >= 0; }));
    EXPECT_TRUE(testutil::waitUntil([&] { return tileText(3, "tableStatusText") == text("str_kongxian"); }))
        << tileText(3, "tableStatusText").toStdString();
}

TEST_F(RestaurantTablePageTest, ClearingACheckedOutTableFreesIt)
{
    ASSERT_NO_FATAL_FAILURE(open());
    tapCorner(4);
    QString asked;
    ASSERT_NO_FATAL_FAILURE(answerPrompt(true, &asked));
    EXPECT_EQ(asked, Messages::text(QStringLiteral("str_quedingfantai"), {QStringLiteral("A04")}));
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == 2; }));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/editStatus"))[0].json().dump(),
              R"({"id":4,"status":1,"dinersNum":0})");
    // A checked-out table has no open order to remove, so clearing it goes straight to the status
    // change.
    EXPECT_EQ(count("OrderPre/delete/7/4"), 0);
}

TEST_F(RestaurantTablePageTest, OperationAndFindButtonsReloadAsTheirPagesAnswer)
{
    ASSERT_NO_FATAL_FAILURE(open());
    click(shown(QStringLiteral("tableJoin"))); // no operation page installed: nothing happens
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/list") == 1; }, 100));

    std::vector<int> modes;
    // The opener reads this variable through its reference, so setting it before a click decides
    // what the operation page will answer.
    int answer = 0;
    RestaurantTablePage::setTableOperationOpener([&](QWidget*, int mode) -> QCoro::Task<int> {
        modes.push_back(mode);
        co_return answer;
    });
    // The counts add up from the 1 of open(). An answer of 0 leaves the map as it is, so join
    // stays at 1; an answer of 1 reloads it, taking change to 2 and merge to 3.
    const struct {
        const char* button;
        int answer;
        int queries;
    } cases[] = {{"tableJoin", 0, 1}, {"tableChange", 1, 2}, {"tableMerge", 1, 3}};
    for (const auto& c : cases) {
        answer = c.answer;
        click(shown(QString::fromLatin1(c.button)));
        ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == c.queries && !map->isShowLoading(); }))
            << c.button;
        ASSERT_TRUE(testutil::deliverPosted(2));
        EXPECT_TRUE(testutil::holdsFor([&] { return count("EsShopDesk/list") == c.queries; }, 100)) << c.button;
    }
    // Each button passes its own mode: join 1, change 2, merge 3.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3}));

    // Find by goods: its page, titled as the button reads, comes up on 7004; when it is left the
    // map reloads under the overlay.
    auto* find = qobject_cast<QPushButton*>(shown(QStringLiteral("tableFindByGoods")));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), text("str_dinner_table_find_desk_by_goods_title"));
    click(find);
    SearchDeskWithGoodsPage* search = nullptr;
    // The assignment inside the condition keeps the page that was found for the checks below.
    ASSERT_TRUE(testutil::waitUntil([&] { return (search = pane->findChild<SearchDeskWithGoodsPage*>()) != nullptr; }));
    const QList<CommonTextLabel*> texts = search->findChildren<CommonTextLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](CommonTextLabel* l) { return l->text() == find->text(); }));
    // The delay leaves time to see the overlay during the reload. It is set only now so that the
    // earlier reloads stay quick.
    stub.on("GET", QStringLiteral("EsShopDesk/list"), [](const BackOfficeStub::Request&) {
        Reply r = Reply::envelope(page(Json::array()), 0);
        r.delayMs = 500;
        return r;
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return search->isBuildFinish(); }));
    PaneNavigator::popIn(map, RestaurantTablePage::kNavigatorId, 0);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsShopDesk/list") == 4; }));
    EXPECT_TRUE(map->isShowLoading());
    ASSERT_TRUE(testutil::waitUntil([&] { return !map->isShowLoading(); }));
}

TEST_F(RestaurantTablePageTest, AreaArrowsFollowTheListsPositionAndHideWhenItFits)
{
    // The service is tested on a bare scroll area, without the map: 1000 pixels of content in a
    // view of 300 leave at least 700 to scroll.
    QScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(1000, 40);
    area.setWidget(content);
    area.resize(300, 40);
    area.show();
    ListViewBoundCheckService service(&area);
    EXPECT_EQ(service.boundPosition(), 0);
    service.init();
    service.updateMaxScrollExtent();
    QWidget holder;
    QWidget* arrows = service.buildArrowWidget(false, &holder);
    holder.show();
    // The extent is not updated at once by the call above, so it is waited for before positions
    // are compared.
    ASSERT_TRUE(testutil::waitUntil([&] { return service.maxScrollExtent() > 0; }));
    QWidget* left = arrows->findChild<QWidget*>(QStringLiteral("boundArrowLeft"));
    QWidget* right = arrows->findChild<QWidget*>(QStringLiteral("boundArrowRight"));
    const int end = area.horizontalScrollBar()->maximum();
    // The bound is -1 at the left end, 1 at the right end and 0 in between. The last row goes back
    // to the start, to show that an arrow dimmed or lit earlier changes back.
    const struct {
        int offset;
        int bound;
        bool leftDim;
        bool rightDim;
    } cases[] = {{0, -1, true, false}, {end / 2, 0, false, false}, {end, 1, false, true}, {0, -1, true, false}};
    // The arrow that can still move the list is the bright one.
    for (const auto& c : cases) {
        area.horizontalScrollBar()->setValue(c.offset);
        EXPECT_EQ(service.boundPosition(), c.bound) << c.offset;
        EXPECT_EQ(left->property("dim").toBool(), c.leftDim) << c.offset;
        EXPECT_EQ(right->property("dim").toBool(), c.rightDim) << c.offset;
        EXPECT_FALSE(arrows->isHidden());
    }

    // A tap moves the list a page; the wheel turns it sideways.
    QScrollBar* bar = area.horizontalScrollBar();
    QTest::mouseClick(right, Qt::LeftButton, {}, right->rect().center());
    // From 0 one page step to the right stays short of the end, as the content is more than three
    // views wide, so the value is exactly one step.
    EXPECT_EQ(bar->value(), bar->pageStep());
    QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
    EXPECT_EQ(bar->value(), 0);
    // One notch of an ordinary wheel, turned down: the delta is vertical only, yet the list has to
    // move sideways.
    QWheelEvent down(QPointF(10, 10), area.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &down);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(service.boundPosition(), bar->value() >= end ? 1 : 0);
    // Passing true stands for an empty list, and its arrows start out hidden although this area
    // can scroll.
    QWidget* emptyList = service.buildArrowWidget(true, &holder);
    EXPECT_TRUE(emptyList->isHidden());

    content->setFixedSize(200, 40); // fits: no extent, no arrows
    service.updateMaxScrollExtent();
    ASSERT_TRUE(testutil::waitUntil([&] { return service.maxScrollExtent() == 0.0; }));
    EXPECT_TRUE(arrows->isHidden());
}

TEST_F(RestaurantTablePageTest, TableActionsLeaveNoOverlayWhateverTheAnswers)
{
    // The idle table keeps a member from before: opening it clears the member first.
    serveTables(Json::array(
        {desk(1, 1, "A01", {{"memberId", 5001}}), desk(2, 2, "A02"), desk(3, 3, "A03"), desk(4, 4, "A04")}));
    ASSERT_NO_FATAL_FAILURE(open());
    const overlayanswers::ShortTimeOut shortLimit;
    // Says for which answers a step ends on the cart page; a step that doesn't end there ends on
    // the map.
    enum Cart { never, onSuccess, always }; // when the road ends on the table's cart
    // Each row names the one request whose answer is varied, while the others on the same road
    // succeed. Clearing the member is marked always because its failure doesn't stop the table
    // from opening, whereas a failed status change does.
    const struct {
        qint64 table; // 1 idle, 2 opened, 3 ordered, 4 checked out
        bool corner; // the corner button instead of the tile
        bool prompt; // a question to confirm first
        const char* method;
        const char* path;
        Cart cart;
    } steps[] = {
        {1, false, true, "PUT", "EsShopDesk/clearMember", always}, // open a table; it opens either way
        {1, false, true, "PUT", "EsShopDesk/editStatus", onSuccess},
        {3, false, false, "GET", "OrderPre/find", always}, // the ordered table's cart reads its order
        {2, true, true, "PATCH", "OrderPre/delete/*", never}, // cancel the order
        {2, true, true, "PUT", "EsShopDesk/editStatus", never},
        {4, true, true, "PUT", "EsShopDesk/editStatus", never}, // clear the checked-out table
    };
    for (const auto& step : steps) {
        // Runs each step with each answer in turn, on the same map, so a round has to end where
        // the next one can start.
        for (const auto& [name, reply] : overlayanswers::all()) {
            SCOPED_TRACE(std::string(step.path) + " " + name);
            // The previous round replaced one of these with its own answer, perhaps a failure. All
            // are set back to success before this round's answer goes on top.
            ok("PATCH", QStringLiteral("OrderPre/delete/*"), nullptr);
            ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
            ok("PUT", QStringLiteral("EsShopDesk/clearMember"), nullptr);
            ok("GET", QStringLiteral("OrderPre/find"), Json::array());
            // A structured binding can't be captured by a lambda before C++20, and the copy stays
            // valid for as long as the handler is registered.
            const Reply answer = reply;
            stub.on(step.method, QString::fromLatin1(step.path),
                    [answer](const BackOfficeStub::Request&) { return answer; });
            // Drops the requests of earlier rounds, so the waits and counts below see this round's
            // traffic. The answers just registered stay in force.
            stub.clear();
            toasts.clear();
            ASSERT_TRUE(testutil::waitUntil([&] { return tile(step.table) && !map->isShowLoading(); }));
            if (step.corner)
                tapCorner(step.table);
            else
                tapTile(step.table);
            if (step.prompt) {
                ASSERT_NO_FATAL_FAILURE(answerPrompt(true));
            }
            // The request under test must have gone out before the overlay is watched, or the
            // check would cover a moment when nothing was running yet.
            ASSERT_TRUE(testutil::waitUntil([&] {
                return overlayanswers::asked(stub, QString::fromLatin1(step.path));
            })) << sentAfter(0).join('|').toStdString();
            EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
            // The road has ended: on the cart, or on the map (reloaded after a success).
            const bool success = std::string_view(name) == "success";
            // Opening a table whose status change fails stays on the map, so onSuccess counts as
            // the cart for the successful answer alone.
            const bool onCart = step.cart == always || (step.cart == onSuccess && success);
            ASSERT_TRUE(testutil::waitUntil([&] {
                // A road ends in one of three ways: a second route on the pane, a finished reload
                // of the tables, or a toast naming the failure. Waiting for the one that applies
                // keeps a slow answer from spilling into the next round.
                const bool ended = onCart ? pane->routeCount() > 1
                    : success             ? !map->isShowLoading() && count("EsShopDesk/list") > 0
                                          : !toasts.isEmpty(); // the failure, once read
                return ended && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
            }));
            ASSERT_TRUE(testutil::deliverPosted(2));
            // An opened table's cart goes back to the map.
            if (pane->routeCount() > 1) {
                // The next round taps tiles, so the map must be the only route again and visible.
                pane->pop();
                ASSERT_TRUE(testutil::waitUntil([&] { return pane->routeCount() == 1 && map->isVisible(); }));
                ASSERT_TRUE(testutil::deliverPosted(2)); // the cart's result reaches the map
            }
            // Coming back from the cart may start a reload, so the overlay is checked once more
            // after the pop.
            ASSERT_TRUE(testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        }
    }
}

} // namespace
