/*
 * Checks how categories become tabs, how goods lists are cached per category, and how the list and
 * search pages ask the server and fill their grid. The first tests work on the category handler
 * alone; the others push a page, act on it by clicks, events or controller calls, and compare the
 * requests the stub recorded with the cache and the visible tiles. Cache keys join the parent and
 * child ids, as in "12_34" or "12_null". Request counts run on through a test, so each step relies
 * on the ones before it, and an unchanged count shows that the cache answered.
 */
#include "GoodsPaneFixture.h"

#include "routes/common/goods/CommonGoodsSearchPage.h"
#include "routes/common/goods/CommonSelectGoodsListPage.h"
#include "routes/common/goods/GoodsCategoryHandler.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "utils/PrefKeys.h"
#include "widgets/CommonTextLabel.h"

namespace {

// Writes each category as name:id. A missing id prints as -99, which cannot be mistaken for the 0
// and -1 that the handler itself uses.
QStringList names(const std::vector<GoodsCategoryBean>& list)
{
    QStringList out;
    for (const auto& c : list)
        out << c.name.value_or(QString()) + QLatin1Char(':') + QString::number(c.id.value_or(-99));
    return out;
}

GoodsCategoryBean node(qint64 id, qint64 parent, const char* name, std::vector<GoodsCategoryBean> children = {})
{
    GoodsCategoryBean c;
    c.id = id;
    c.parentId = parent;
    c.name = QString::fromLatin1(name);
    c.childList = std::move(children);
    return c;
}

TEST(GoodsCategoryTable, FlattensFiltersAndPicksTheFirstCategory)
{
    // One input tree and what the handler holds after filtering: the flat list, the first-level
    // tabs, the children of the current tab and the cache key of the selection.
    struct Case {
        const char* what;
        std::vector<GoodsCategoryBean> tree;
        QStringList all;
        QStringList tabs;
        QStringList children;
        QString key;
    };
    // In the first case the tree flattens to A, A1, A2, B plus an added Uncategorized with id 0.
    // The tabs keep A and B and show Uncategorized as -1; A becomes current, its children are A1
    // and A2, and with no child chosen the key is "1_null". A current id of -1 gives the bare key
    // "-1", and an empty tree does not get the Uncategorized entry.
    const Case cases[] = {
        {"two nodes",
         {node(1, 0, "A", {node(11, 1, "A1"), node(12, 1, "A2")}), node(2, 0, "B")},
         {"A:1", "A1:11", "A2:12", "B:2", "Uncategorized:0"},
         {"A:1", "B:2", "Uncategorized:-1"},
         {"A1:11", "A2:12"},
         "1_null"},
        {"a 0/0 node goes with its children",
         {node(0, 0, "X", {node(9, 0, "X1")}), node(2, 0, "B")},
         {"B:2", "Uncategorized:0"},
         {"B:2", "Uncategorized:-1"},
         {},
         "2_null"},
        {"id 0 under another parent is a first-level -1",
         {node(0, 5, "Z")},
         {"Z:0", "Uncategorized:0"},
         {"Z:-1", "Uncategorized:-1"},
         {},
         "-1"},
        {"empty tree", {}, {}, {}, {}, "-1"},
    };
    for (const Case& c : cases) {
        // A new handler for each case, since add() collects into its lists.
        GoodsCategoryHandler handler;
        for (auto& category : GoodsCategoryHandler::flattenTree(c.tree, QStringLiteral("Uncategorized")))
            handler.add(category);
        // Runs after the last add: the tabs, the children and the current category are worked out
        // from the complete list.
        handler.filter();
        EXPECT_EQ(names(handler.categoryBeans), c.all) << c.what;
        EXPECT_EQ(names(handler.oneLevelBeans), c.tabs) << c.what;
        EXPECT_EQ(names(handler.childBeans), c.children) << c.what;
        EXPECT_EQ(GoodsDataController::buildCacheValue(handler.currentId(), handler.currentChildId()), c.key) << c.what;
    }
}

TEST(GoodsCategoryTable, RepeatedTapsOnlyToggleOrClose)
{
    GoodsCategoryHandler handler;
    for (auto& category : GoodsCategoryHandler::flattenTree(
             {node(1, 0, "A", {node(11, 1, "A1"), node(12, 1, "A2")}), node(2, 0, "B")}, QStringLiteral("U")))
        handler.add(category);
    // Filtering makes A (tab 0) current with no child chosen; the taps below start from there.
    handler.filter();
    QStringList calls;
    auto select = [&] { calls << "select"; };
    auto toggle = [&] { calls << "toggle"; };
    // Tab 0 is already current, so this calls toggle and not select.
    handler.tapOneLevel(0, select, toggle);
    // The first tap on A2 selects it and closes the panel; the second finds it already chosen and
    // just closes. That leaves select, close, close after the toggle.
    handler.tapSecondLevel(1, select, [&] { calls << "close"; });
    handler.tapSecondLevel(1, select, [&] { calls << "close"; });
    EXPECT_EQ(calls, (QStringList{"toggle", "select", "close", "close"}));
    EXPECT_EQ(handler.currentChildId(), 12);
    calls.clear();
    // Moving to B selects it before toggling and drops the child chosen under A; otherwise id 12
    // would be carried into B's requests and key.
    handler.tapOneLevel(1, select, toggle);
    EXPECT_EQ(calls, (QStringList{"select", "toggle"}));
    EXPECT_EQ(handler.currentChildId(), std::nullopt);
    EXPECT_EQ(handler.getSecondLevelCount(), 0);
}

// --- the list page, driven by clicks ------------------------------------------------------

TEST_F(GoodsPaneTest, CategoriesPanelCacheAndMemberByClicks)
{
    QList<GoodsBean> picked;
    auto* page = new CommonSelectGoodsListPage([&](GoodsBean g) { picked << g; });
    nav.push(page);
    // The request alone is not enough: the tiles are built after its answer, and later steps click
    // them.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1 && page->grid()->builtCount() == 3; }));
    const auto first = goodsRequests().at(0).query;
    EXPECT_EQ(first.queryItemValue("parentId"), "12");
    // With no chip chosen the child id is left out of the query, not sent empty.
    EXPECT_FALSE(first.hasQueryItem("childId"));
    EXPECT_EQ(first.queryItemValue("isNotCategory"), "false");
    EXPECT_EQ(first.queryItemValue("size"), "20");
    // Both statuses travel as repeated items under one name, so they are read with
    // allQueryItemValues.
    EXPECT_EQ(first.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    EXPECT_FALSE(first.hasQueryItem("memberId"));
    EXPECT_EQ(overlayAtRequest, QList<bool>{true});
    EXPECT_EQ(tileNames(page->grid()), (QStringList{"12_ goods 1", "12_ goods 2", "12_ goods 3"}));

    // The current tab: closed, open, closed.
    QWidget* panel = page->findChild<QWidget*>("secondLevelPanel");
    // showSecondLevel() is optional, and an unset value equals neither true nor false. The first
    // tap must therefore leave an explicit false.
    for (bool open : {false, true, false}) {
        click(find(page, "categoryTab", "A"));
        EXPECT_TRUE(testutil::waitUntil([&] { return page->showSecondLevel() == open && panel->isVisible() == open; }))
            << open;
    }
    // The loop ended with the panel closed; this tap opens it again, because find() returns
    // visible widgets only and the chip sits in the panel.
    click(find(page, "categoryTab", "A"));
    click(find(page, "categoryChip", "A1"));
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2; }));
    EXPECT_EQ(goodsRequests().at(1).query.queryItemValue("childId"), "34");
    // A chip gets a key of its own, so its goods do not overwrite the list kept under "12_null".
    EXPECT_EQ(page->buildCacheDataKey(), "12_34");
    EXPECT_FALSE(panel->isVisible());

    click(find(page, "categoryTab", "B"));
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 3; }));
    EXPECT_EQ(page->showSecondLevel(), std::nullopt); // B has no children: a new tab leaves it unset
    // Returning to A forgets chip A1: the key is "12_null" again, whose list was loaded when the
    // page opened.
    click(find(page, "categoryTab", "A"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return page->buildCacheDataKey() == "12_null"
            && tileNames(page->grid()) == QStringList{"12_ goods 1", "12_ goods 2", "12_ goods 3"};
    }));
    EXPECT_EQ(goodsRequests().size(), 3) << "a cached category shows with no request";

    click(page->grid()->tileAt(1));
    ASSERT_TRUE(testutil::waitUntil([&] { return picked.size() == 1; }));
    EXPECT_EQ(picked[0].name, "12_ goods 2");

    // A member login empties every key and reloads the one on screen, with the overlay.
    loginMember();
    // Three keys were filled by now (12_null, 12_34 and 20_null), yet the login causes one
    // request, for the category on screen.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 4; }));
    const auto reload = goodsRequests().at(3).query;
    EXPECT_EQ(reload.queryItemValue("memberId"), "77");
    EXPECT_EQ(reload.queryItemValue("parentId"), "12");
    EXPECT_TRUE(overlayAtRequest.last());
    // Down from three keys to one; lists loaded without the member are not kept.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->dataController().goodsCache.size() == 1; }));
    EXPECT_TRUE(page->dataController().goodsCache.contains("12_null"));
}

// Tiles are kept per category: going back shows the same tiles without building them, no tile
// of the category left stays in view, and goods reloaded since are built again.
TEST_F(GoodsPaneTest, CategoryTilesAreKeptButNeverShownUnderAnotherCategory)
{
    auto* page = new CommonSelectGoodsListPage([](GoodsBean) {});
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1 && page->grid()->builtCount() == 3; }));
    // Looks at the grid's direct child widgets instead of tileAt(), so a tile of another category
    // that was left visible is caught as well. Sorted, because child order need not be cell order.
    const auto shownTiles = [&] {
        QStringList shown;
        for (QWidget* w : page->grid()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w->accessibleName();
        shown.sort();
        return shown;
    };
    const QStringList a{"12_ goods 1", "12_ goods 2", "12_ goods 3"};
    EXPECT_EQ(shownTiles(), a);
    // Guarded pointers serve twice: to compare tile identity after coming back, and to see the old
    // tiles destroyed after the login.
    QList<QPointer<QWidget>> built;
    for (int i = 0; i < 3; ++i)
        built << page->grid()->tileAt(i);

    click(find(page, "categoryTab", "B"));
    // The built count was already 3 for A, so the request count has to be part of the condition.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2 && page->grid()->builtCount() == 3; }));
    EXPECT_EQ(shownTiles(), (QStringList{"20_ goods 1", "20_ goods 2", "20_ goods 3"}));
    click(find(page, "categoryTab", "A"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownTiles() == a; })) << shownTiles().join('|').toStdString();
    EXPECT_EQ(goodsRequests().size(), 2);
    // Names would match on rebuilt tiles too; comparing the pointers proves that these are the
    // same widgets.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page->grid()->tileAt(i), built[i].data()) << "tile " << i << " built again";

    // A member login reloads the goods: their tiles are new, the old ones go.
    loginMember();
    // The reloaded goods carry the same names as before, so what tells new tiles from old is that
    // the earlier pointers have become null.
    EXPECT_TRUE(testutil::waitUntil([&] {
        return goodsRequests().size() == 3 && page->grid()->builtCount() == 3 && shownTiles() == a
            && std::all_of(built.begin(), built.end(), [](const auto& tile) { return tile.isNull(); });
    })) << shownTiles().join('|').toStdString();
}

// Counts the paints of the widgets it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison yields 0 or 1, so other events leave the count as it is.
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

// A category's goods change while another is on screen (its reload answers late): going back
// shows the new prices, drawn on the tiles, and none of the other category's tiles.
TEST_F(GoodsPaneTest, ACategoryShownAgainPaintsItsChangedGoods)
{
    auto* page = new CommonSelectGoodsListPage([](GoodsBean) {});
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1 && page->grid()->builtCount() == 3; }));
    // Reads the text on the label itself, which could lag behind the goods the tile holds.
    const auto priceOf = [&](int i) {
        auto* label = page->grid()->tileAt(i)->findChild<CommonTextLabel*>("goodsPrice");
        return label ? label->text() : QString();
    };
    // Takes the price from the goods held by each visible tile; priceOf covers what the label
    // shows. Both must agree after a change.
    const auto shownTiles = [&] {
        QStringList shown;
        for (auto* tile : page->grid()->findChildren<GoodsItemBuilder*>())
            if (tile->isVisible())
                shown << tile->accessibleName() + QLatin1Char(' ')
                        + GoodsItemBuilder::priceText(tile->goodsBean(), false);
        shown.sort();
        return shown;
    };
    // Goods 2 costs two steps of 2.5.
    EXPECT_EQ(priceOf(1), QStringLiteral("¥5.00"));
    // Kept for comparison: if the tile later went on drawing a stale picture, the new grab would
    // equal this one.
    const QImage before = page->grid()->tileAt(1)->grab().toImage();

    // A's prices change and its reload is still on the way when the cashier opens B.
    priceStep = 4;
    // This is the tag of A's requests with no child, so A's answer takes 800 ms while B's, tagged
    // "20_", comes at once.
    slow << "12_";
    page->refreshController()->callRefresh();
    // The reload must have reached the server before the tab changes, so that it belongs to A and
    // is answered while B is shown.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2; }));
    click(find(page, "categoryTab", "B"));
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 3 && page->grid()->builtCount() == 3; }));
    // Waits until the late answer is in A's list: goods 1 now costs one step of 4. A missing key
    // yields an empty list and a default goods, so polling early does no harm.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return page->dataController().goodsCache.value("12_null").value(0).sellPrice == 4.0; }));
    click(find(page, "categoryTab", "A"));
    // One, two and three steps of 4.
    const QStringList changed{"12_ goods 1 ¥4.00", "12_ goods 2 ¥8.00", "12_ goods 3 ¥12.00"};
    ASSERT_TRUE(testutil::waitUntil([&] { return shownTiles() == changed && priceOf(1) == QStringLiteral("¥8.00"); }))
        << shownTiles().join('|').toStdString();
    // Opening A, refreshing A and opening B make three; coming back adds none.
    EXPECT_EQ(goodsRequests().size(), 3) << "A shows from the cache";
    EXPECT_NE(page->grid()->tileAt(1)->grab().toImage(), before) << "the tile paints the new price";

    // Back and forth with nothing changed: the same tiles, each painting its picture and none
    // of its parts.
    const QImage now = page->grid()->tileAt(1)->grab().toImage();
    // Installed before the switches below, so a label painted at any moment on the way to B and
    // back is counted.
    PaintCounter parts;
    for (auto* label : page->grid()->findChildren<CommonTextLabel*>())
        label->installEventFilter(&parts);
    click(find(page, "categoryTab", "B"));
    // B comes from the cache and sends nothing, so the key is what shows that the switch has
    // happened.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->buildCacheDataKey() == "20_null"; }));
    click(find(page, "categoryTab", "A"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownTiles() == changed; })) << shownTiles().join('|').toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return parts.paints == 0; }, 50));
    EXPECT_EQ(goodsRequests().size(), 3);
    // Grabbing renders the tile on demand, so it comes after the paint count has been checked and
    // cannot add to it.
    EXPECT_EQ(page->grid()->tileAt(1)->grab().toImage(), now);
}

TEST_F(GoodsPaneTest, FailedCategoriesLeaveTheBarEmptyAndPullQueriesEverything)
{
    fail("GET", "CommCategory/selectTree", 500, "no categories");
    auto* page = new CommonSelectGoodsListPage({});
    nav.push(page);
    // The toast marks the moment the failure has been handled; the empty bar and the missing goods
    // request mean something only after that.
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"no categories"});
    EXPECT_TRUE(page->findChildren<QWidget*>("categoryTab").isEmpty());
    EXPECT_TRUE(goodsRequests().isEmpty());
    // With no category to ask for, the refresh sends isNotCategory as true and leaves the parent
    // id out.
    page->refreshController()->callRefresh();
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1; }));
    EXPECT_EQ(goodsRequests().at(0).query.queryItemValue("isNotCategory"), "true");
    EXPECT_FALSE(goodsRequests().at(0).query.hasQueryItem("parentId"));
    // The same "-1" key that an empty category tree gives in the table test above.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->dataController().goodsCache.value("-1").size() == 3; }));
}

TEST_F(GoodsPaneTest, AFailedPageIsBookedOnItsOwnKey)
{
    // More than one page, so that a second page exists to be loaded and to fail.
    pages = 3;
    auto* page = new CommonSelectGoodsListPage({});
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->currentGoods().size() == 3; }));
    // Page 2 of A fails late, after the cashier went to B.
    stub.on("GET", "CommSpCommodity/appList", [this](const BackOfficeStub::Request& r) {
        // Replaces the fixture's handler: page 2 gets the delayed error, other pages still go to
        // goodsPage.
        if (r.query.queryItemValue("page") == "2") {
            auto reply = Reply::json(Json{{"code", 500}, {"msg", "busy"}, {"message", "busy"}, {"data", nullptr}});
            reply.delayMs = 800;
            return reply;
        }
        return goodsPage(r);
    });
    // Names A's key directly, so the load is tied to A whatever tab is open when it ends.
    page->dataController().onLoadMore("12_null");
    // Page 2 must be on its way before the tab changes; the 800 ms delay then lets B open first.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2; }));
    click(find(page, "categoryTab", "B"));
    // The toast shows that the failed answer has arrived, so the page numbers below are final.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("busy"); }));
    // The failed load leaves A at page 1, so a further pull asks for page 2 again and skips
    // nothing.
    EXPECT_EQ(page->dataController().getCurrentPage("12_null"), 1);
    // B was on screen when the error came; its own page number must not be touched by A's failure.
    EXPECT_EQ(page->dataController().getCurrentPage("20_null"), 1);
    EXPECT_EQ(page->dataController().goodsCache.value("12_null").size(), 3) << "cached goods kept";
}

TEST_F(GoodsPaneTest, RefreshEventsAndTheImageSwitchReachTheGrid)
{
    auto* page = new CommonSelectGoodsListPage({});
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->grid()->builtCount() == 3; }));
    click(find(page, "categoryTab", "B"));
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2 && page->currentGoods().size() == 3; }));
    // A reference, so the later checks read the controller's live cache and not a copy.
    const GoodsDataController& data = page->dataController();

    // Another category's refresh drops only that category's list and asks nothing.
    EventManager::instance().post(RetailModeRefreshGoodsListEvent{12});
    ASSERT_TRUE(testutil::waitUntil([&] { return !data.goodsCache.contains("12_null"); }));
    // A dropped list is not fetched again in the background; the 50 ms would reveal a request that
    // follows the event.
    EXPECT_TRUE(testutil::holdsFor([&] { return goodsRequests().size() == 2; }, 50));
    EXPECT_EQ(data.goodsCache.value("20_null").size(), 3);

    // The current category's refresh reloads it from page 1, as a pull-down would.
    EventManager::instance().post(RetailModeRefreshGoodsListEvent{20});
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 3 && page->currentGoods().size() == 3; }));
    EXPECT_EQ(goodsRequests().at(2).query.queryItemValue("parentId"), "20");
    EXPECT_EQ(goodsRequests().at(2).query.queryItemValue("page"), "1");

    // Without a category every list goes and the one on screen comes back.
    click(find(page, "categoryTab", "A"));
    // A's list was dropped by the first event, so this tab costs a fourth request instead of
    // coming from the cache.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 4 && page->currentGoods().size() == 3; }));
    EventManager::instance().post(RetailModeRefreshGoodsListEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 5 && page->currentGoods().size() == 3; }));
    EXPECT_EQ(goodsRequests().at(4).query.queryItemValue("parentId"), "12");
    // B was cached but not on screen, so its list is gone and stays away until the tab is opened
    // again.
    EXPECT_FALSE(data.goodsCache.contains("20_null"));

    // The image switch rebuilds the tiles with or without their pictures, and asks nothing.
    for (const bool shown : {false, true}) {
        // Stored before the event is posted, because the event is sent without a value of its own.
        SpUtil::putBool(PrefKeys::appSettingShowGoodsImage, shown);
        EventManager::instance().post(ShowGoodsImageStatusChangedEvent{});
        // Each of the three tiles must agree with the switch: a picture widget exists exactly when
        // pictures are on. Off comes first, then on, so both directions are covered.
        ASSERT_TRUE(testutil::waitUntil([&] {
            for (int i = 0; i < 3; ++i)
                if ((page->grid()->tileAt(i)->findChild<QWidget*>("goodsImage") != nullptr) != shown)
                    return false;
            return true;
        })) << shown;
    }
    EXPECT_EQ(goodsRequests().size(), 5);
}

// --- the search page ----------------------------------------------------------------------

class GoodsSearchTest : public GoodsPaneTest {
protected:
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a page that was
    // not built in time is still returned.
    CommonGoodsSearchPage* open()
    {
        auto* page = new CommonGoodsSearchPage([this](GoodsBean g) { picked << g; });
        nav.push(page);
        EXPECT_TRUE(testutil::waitUntil([&] { return page->isBuildFinish(); }));
        return page;
    }
    void press(CommonGoodsSearchPage* page, const QString& key) { click(page->keyboard()->keyOf(key)); }
    // One entry per goods request in order of arrival, which shows both what was searched and how
    // often.
    QStringList keywords() const
    {
        QStringList out;
        for (const auto& r : goodsRequests())
            out << r.query.queryItemValue("keyword");
        return out;
    }
    QList<GoodsBean> picked;
};

TEST_F(GoodsSearchTest, TypingSendsOneSearchAtATimeAndCatchesUp)
{
    auto* page = open();
    EXPECT_TRUE(testutil::holdsFor([&] { return goodsRequests().isEmpty(); }, 100)) << "opening sends nothing";
    EXPECT_EQ(page->refreshList()->footerText(), text("str_mygdsjl"));

    // The search for "6" takes 800 ms, so the 9 is typed while it is still running.
    slow << "6";
    press(page, "6");
    press(page, "9");
    EXPECT_EQ(page->searchText(), "69");
    // Waiting for goods named after "69" rules out stopping at the late answer for "6".
    ASSERT_TRUE(testutil::waitUntil([&] {
        return goodsRequests().size() == 2 && !page->isSearching() && !page->goodsList().isEmpty()
            && page->goodsList().at(0).name == "69 goods 1";
    }));
    // The second key did not start a search beside the first; the text as it then stood was sent
    // once the first had ended.
    EXPECT_EQ(keywords(), (QStringList{"6", "69"}));
    const auto search = goodsRequests().at(1).query;
    // A typed search sends the single goodsStatus, unlike the category list with its repeated
    // goodsStatusList.
    EXPECT_EQ(search.queryItemValue("goodsStatus"), "1");
    EXPECT_FALSE(search.hasQueryItem("goodsStatusList"));

    for (const char* key : {"0", "1"})
        press(page, key);
    // How many searches the two keys cause is left open, so the wait asks for at least one more
    // and the actual count is taken below.
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->isSearching() && goodsRequests().size() >= 3; }));
    EXPECT_EQ(page->searchText(), "6901");
    const int sent = int(goodsRequests().size());
    // The delete key empties the whole text, not just its last character: "6901" becomes "". The
    // goods go with it and no search is sent for the empty text.
    press(page, GoodsSearchKeyBoardWidget::kDelete);
    EXPECT_EQ(page->searchText(), "");
    EXPECT_TRUE(page->goodsList().isEmpty());
    EXPECT_EQ(page->grid()->count(), 0);
    EXPECT_TRUE(testutil::holdsFor([&] { return goodsRequests().size() == sent; }, 50));
    // indexOf returns -1 when no request found the overlay up.
    EXPECT_TRUE(overlayAtRequest.indexOf(true) < 0) << "typed searches show no overlay";

    // A keyboard label outside digits and capitals never reaches the text.
    page->appendKey("a");
    page->appendKey("%");
    // The text was emptied above, so a character let through would be visible here.
    EXPECT_EQ(page->searchText(), "");
}

TEST_F(GoodsSearchTest, MemberChangeListsEverythingAndPullUpUsesTheList)
{
    auto* page = open();
    loginMember();
    // Nothing has been typed, yet the login causes a request, with the keyword that stands for
    // everything.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1; }));
    const auto list = goodsRequests().at(0).query;
    EXPECT_EQ(list.queryItemValue("keyword"), GoodsSearchPageBase::kAllKeyword);
    EXPECT_EQ(list.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    EXPECT_FALSE(list.hasQueryItem("goodsStatus"));
    EXPECT_EQ(list.queryItemValue("memberId"), "77");
    EXPECT_EQ(overlayAtRequest, QList<bool>{true});
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 3; }));

    // From now on the stub reports two pages, which gives the search a second page to load.
    pages = 2;
    press(page, "A");
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->isSearching() && page->paging().mTotalPage == 2; }));
    EXPECT_EQ(goodsRequests().at(1).query.queryItemValue("goodsStatus"), "1");
    // The further page keeps the typed keyword but is asked for in the list's form, with
    // goodsStatusList in place of goodsStatus.
    page->paging().onLoadMore();
    // The second page is appended to the first, three goods each.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->goodsList().size() == 6; }));
    const auto more = goodsRequests().at(2).query;
    EXPECT_EQ(more.queryItemValue("keyword"), "A");
    EXPECT_EQ(more.queryItemValue("page"), "2");
    EXPECT_EQ(more.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    EXPECT_FALSE(more.hasQueryItem("goodsStatus"));

    click(page->grid()->tileAt(4));
    ASSERT_TRUE(testutil::waitUntil([&] { return picked.size() == 1; }));
    // Cells 0 to 2 hold page 1 and cells 3 to 5 page 2, so cell 4 is the second goods of page 2: 2
    // * 100 + 2.
    EXPECT_EQ(picked[0].id, 202);
}

TEST_F(GoodsSearchTest, AnswersAfterCloseAreDropped)
{
    auto* page = open();
    // Popping may destroy the page, so it is reached through a guarded pointer from then on.
    QPointer<CommonGoodsSearchPage> guard(page);
    slow << "7";
    press(page, "7");
    nav.pop();
    // The late answer goes out and reaches a closed page.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 1 && stub.pending() == 0; }));
    // Either outcome is accepted: the page is gone, or it still exists and has not taken the goods
    // in.
    EXPECT_TRUE(testutil::holdsFor([&] { return guard.isNull() || guard->goodsList().isEmpty(); }, 100));
    // The closed page does not follow up with another search either.
    EXPECT_EQ(goodsRequests().size(), 1);
}

} // namespace
