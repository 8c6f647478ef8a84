/*
 * Taps, long presses and tab clicks are driven against real goods pages, and the tests check where
 * the goods end up: in a recording cart, in a callback or in a dialog. The navigator id given to
 * the tap service or to a page decides which cart is filled. The work behind a tap is
 * asynchronous, so a test starts it, waits for a dialog, a flag or a count, and only then
 * compares. Some checks that nothing happens watch for 50 ms, so that a late effect would still be
 * seen.
 */
#include "GoodsPaneFixture.h"

#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/goods/GoodsChoicePage.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsListCommonHandler.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/goods/GoodsSearchPage.h"
#include "routes/common/goods/CommonSelectGoodsListPage.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "support/RecordingCart.h"

#include <QTimer>

namespace {

// Carries neither ways nor add-ons, so goods of type 1 made here need no editor until a test adds
// a list.
GoodsBean goodsOf(qint64 id, qint64 type)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("goods %1").arg(id);
    g.type = type;
    g.sellPrice = 8.0;
    return g;
}

class GoodsPaneTapTest : public GoodsPaneTest {
protected:
    // Starts the tap service; done turns true when it has finished.
    void tap(const GoodsBean& goods, int navigatorId)
    {
        // Reset before the coroutine starts: it runs at once up to its first suspension and may
        // already set the flag, which a later reset would wipe out.
        done = false;
        // The lambda captures nothing and takes the goods by value, so they live in the coroutine
        // frame and outlast both the lambda and this call. The fixture is passed as a plain
        // pointer, so a test has to wait for done before it ends.
        auto run = [](GoodsPaneTapTest* t, GoodsBean g, int id) -> QCoro::Task<> {
            co_await GoodsListCommonHandler::onGoodsItemClickService(g, id, &t->nav);
            t->done = true;
        };
        (void)run(this, goods, navigatorId);
    }
    bool done = false;
};

TEST_F(GoodsPaneTapTest, TapsPassTheirDialogsIntoTheRightCart)
{
    // Both carts stay alive through the whole test, so goods that went to the wrong one would show
    // up in its list.
    RecordingCart retail(ShopCartSeam::kRetailNavigatorId);
    RecordingCart table(ShopCartSeam::kTableNavigatorId);

    // Weighed goods go as they are, without a dialog.
    tap(goodsOf(1, GoodsBean::typeWeighed), ShopCartSeam::kRetailNavigatorId);
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(retail.added.size(), 1u);
    EXPECT_EQ(retail.added[0].id, 1);
    EXPECT_EQ(nav.findChild<GoodsInfoDialog*>(), nullptr);

    // Add-ons only: the line editor opens on a prepared copy; closing it adds nothing.
    GoodsBean withAddOns = goodsOf(2, 1);
    AssociatedBean pearl;
    pearl.id = 9;
    pearl.name = "Toppings";
    withAddOns.associatedList = std::vector<AssociatedBean>{pearl};
    tap(withAddOns, ShopCartSeam::kRetailNavigatorId);
    // The service is suspended while the editor is open; done stays false until the dialog is
    // closed below.
    auto* editor = waitForDialog<GoodsInfoDialog>();
    ASSERT_NE(editor, nullptr);
    editor->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    // Still the one weighed goods from the first tap.
    EXPECT_EQ(retail.added.size(), 1u);

    // Combined goods closed in their dialog: nothing.
    ok("GET", "CommCombination/getCombinationDetail", Json::array());
    // The combination detail is stubbed as an empty array, so the dialog opens with no details to
    // choose from.
    tap(goodsOf(3, GoodsBean::typeCombined), ShopCartSeam::kRetailNavigatorId);
    auto* combined = waitForDialog<CombinedGoodsDialog>();
    ASSERT_NE(combined, nullptr);
    combined->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ(retail.added.size(), 1u);

    // Combined goods confirmed, from the table cart's pane: into the table cart, as a copy.
    tap(goodsOf(3, GoodsBean::typeCombined), ShopCartSeam::kTableNavigatorId);
    combined = waitForDialog<CombinedGoodsDialog>();
    ASSERT_NE(combined, nullptr);
    // Same goods as before, but confirmed; together with the other navigator id this separates the
    // effect of the answer from the choice of cart.
    combined->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    ASSERT_EQ(table.added.size(), 1u);
    EXPECT_EQ(table.added[0].id, 3);
    EXPECT_EQ(retail.added.size(), 1u);
}

TEST_F(GoodsPaneTapTest, PreparedCopyIsOneMainLineAtItsPrice)
{
    GoodsBean g = goodsOf(5, 1);
    PracticeBean hot;
    hot.id = 1;
    hot.wayName = "Temperature";
    g.wayList = std::vector<PracticeBean>{hot};
    // A number other than 1, so that the reset to 1 in the copy can be told from a value merely
    // carried over.
    g.number = 4;
    EXPECT_TRUE(GoodsListCommonHandler::needsEditor(g));
    const GoodsBean copy = GoodsListCommonHandler::prepareEditorCopy(g);
    EXPECT_EQ(copy.number, 1.0);
    EXPECT_EQ(copy.commodityExtraType, 1);
    EXPECT_EQ(g.number, 4) << "the grid's record stays as it was";
    // Same type, but with no ways and no add-ons: the way list is what made the first goods need
    // the editor.
    EXPECT_FALSE(GoodsListCommonHandler::needsEditor(goodsOf(6, 1)));
}

TEST_F(GoodsPaneTapTest, PaneTapFillsItsCartAndPickersOnlyHandBack)
{
    RecordingCart table(ShopCartSeam::kTableNavigatorId);
    auto* pane = new GoodsListPage(ShopCartSeam::kTableNavigatorId);
    nav.push(pane);
    ASSERT_TRUE(testutil::waitUntil([&] { return pane->grid()->builtCount() == 3; }));
    EXPECT_FALSE(pane->recognitionBarShown()) << "never in the table cart";
    click(pane->grid()->tileAt(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return table.added.size() == 1; }));
    // The stub names goods by parent id, underscore and child id. The first category A (12) is
    // open with no child chosen, which gives "12_".
    EXPECT_EQ(table.added[0].name, "12_ goods 1");

    // Created only now, after the pane's tap, to catch anything the picker might add to a cart.
    RecordingCart retail;
    QList<GoodsBean> picked;
    auto* picker = new CommonSelectGoodsListPage([&](GoodsBean g) { picked << g; });
    nav.push(picker);
    ASSERT_TRUE(testutil::waitUntil([&] { return picker->grid()->builtCount() == 3; }));
    click(picker->grid()->tileAt(2));
    ASSERT_TRUE(testutil::waitUntil([&] { return picked.size() == 1; }));
    EXPECT_EQ(picked[0].name, "12_ goods 3");
    // The callback has already run here; the extra 50 ms would reveal an add that follows it.
    EXPECT_TRUE(testutil::holdsFor([&] { return retail.added.empty(); }, 50));
    EXPECT_EQ(table.added.size(), 1u);
}

TEST_F(GoodsPaneTapTest, LongPressShowsChainStockOnlyWhereTheShopAllowsIt)
{
    // Holds the press until the tile's long-press timer has run out.
    const auto longPress = [](QWidget* tile) {
        // An ASSERT leaves just the function it stands in, here the lambda, which therefore
        // returns nothing.
        ASSERT_NE(tile, nullptr);
        auto* timer = tile->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(timer, nullptr);
        QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
        // Waiting on the tile's own timer keeps the test free of a fixed hold time; releasing
        // earlier would make this an ordinary tap.
        ASSERT_TRUE(testutil::waitUntil([&] { return !timer->isActive(); }));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());
    };
    struct Case {
        bool shopSwitch;
        bool fromSearch;
    };
    // All four combinations, so the result is seen to follow the shop switch and not the page the
    // tile sits on.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        global.cashierConfigurationService()->inventoryQuerySwitch = c.shopSwitch;
        GoodsGridView* grid = nullptr;
        if (c.fromSearch) {
            auto* search = new GoodsSearchPage(ShopCartSeam::kRetailNavigatorId);
            nav.push(search);
            ASSERT_TRUE(testutil::waitUntil([&] { return search->isBuildFinish(); }));
            // The search page has no tiles until something is typed, so one key is pressed to get
            // goods to hold.
            click(search->keyboard()->keyOf("A"));
            ASSERT_TRUE(testutil::waitUntil([&] { return search->grid()->builtCount() == 3; }));
            grid = search->grid();
        } else {
            auto* pane = new GoodsListPage(ShopCartSeam::kRetailNavigatorId);
            nav.push(pane);
            ASSERT_TRUE(testutil::waitUntil([&] { return pane->grid()->builtCount() == 3; }));
            grid = pane->grid();
        }
        longPress(grid->tileAt(0));
        // A dialog is awaited only where one is due; its absence is checked separately below.
        auto* dialog = c.shopSwitch ? waitForDialog<GoodsInventoryQueryDialog>() : nullptr;
        EXPECT_EQ(dialog != nullptr, c.shopSwitch) << c.fromSearch;
        if (!c.shopSwitch) {
            EXPECT_TRUE(testutil::holdsFor([&] { return !nav.findChild<GoodsInventoryQueryDialog*>(); }, 50))
                << c.fromSearch;
        }
        if (dialog) {
            // The pointer turns null once the dialog is destroyed. Without that wait the next
            // round could find the old dialog and take it for a new one.
            QPointer<GoodsInventoryQueryDialog> gone(dialog);
            dialog->closeWith();
            ASSERT_TRUE(testutil::waitUntil([&] { return gone.isNull(); }));
        }
        nav.pop();
        testutil::spin();
    }
}

TEST_F(GoodsPaneTapTest, ChoicePageFramesTheTappedGoodsAndHandsItBackEveryTime)
{
    QList<qint64> chosen;
    auto* page = new GoodsChoicePage([&](GoodsBean g) { chosen << g.id.value_or(0); });
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->grid()->builtCount() == 3; }));
    auto framed = [&] {
        // Collects each framed cell, so a frame left behind on an earlier tile makes the
        // comparison fail.
        QList<int> cells;
        for (int i = 0; i < page->grid()->count(); ++i)
            if (QWidget* tile = page->grid()->tileAt(i); tile && tile->property("selected").toBool())
                cells << i;
        return cells;
    };
    EXPECT_TRUE(framed().isEmpty());
    // Cell 1 is tapped twice: the second tap must keep the frame and not switch it off.
    for (int cell : {1, 1, 2}) {
        click(page->grid()->tileAt(cell));
        EXPECT_TRUE(testutil::waitUntil([&] { return framed() == QList<int>{cell}; })) << cell;
    }
    // Ids are page * 100 + i with i counted from 1, so cell 1 gives 102 and cell 2 gives 103; the
    // repeated 102 shows that the second tap was handed back too.
    EXPECT_EQ(chosen, (QList<qint64>{102, 102, 103}));
    // The chip bar reloads on every tab tap, with the overlay.
    click(find(page, "oneLevelChip", "B"));
    // The first request came from opening the page, the second from the tab.
    ASSERT_TRUE(testutil::waitUntil([&] { return goodsRequests().size() == 2; }));
    EXPECT_EQ(goodsRequests().at(1).query.queryItemValue("parentId"), "20");
    EXPECT_TRUE(overlayAtRequest.last());
}

} // namespace
