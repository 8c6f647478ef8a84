// The goods pane and its search on the demo back office's catalogue, as a new cashier meets
// them; pictures of both in Chinese and English go to the build's artifacts folder.
#include "CashierFixture.h"

#include "support/DemoOnStub.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/goods/GoodsSearchPage.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "support/RecordingCart.h"

#include <QDir>
#include <QFile>

namespace {

class GoodsPaneDemoTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        // A fatal assertion inside a helper only leaves that helper; this macro makes it end SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
    }

    void TearDown() override
    {
        // The locale is global and the test changes it. TearDown also runs after a failed
        // assertion, so later tests start from US English either way.
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        CashierTest::TearDown();
    }

    void save(QWidget* w, const QString& name)
    {
        // QPixmap::save does not create folders, so the path is made first.
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        w->grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR) + QLatin1Char('/') + name, "PNG");
    }

    // Tabs share one object name, so the accessible name tells them apart, and hidden ones are
    // skipped. Callers look the tab up again before each click instead of keeping a pointer across
    // a rebuild. Null means no visible tab has that name.
    static QWidget* tab(QWidget* page, const QString& name)
    {
        for (QWidget* w : page->findChildren<QWidget*>("categoryTab"))
            if (w->accessibleName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // As a member it outlives the test body and TearDown, and is destroyed before the base
    // fixture's own members.
    std::unique_ptr<DemoBackOffice> demo;
};

TEST_F(GoodsPaneDemoTest, TabsChipsATapAndASearchByInitialsInBothLanguages)
{
    // Shared by both language passes, so its list keeps growing.
    RecordingCart cart;
    for (const char* language : {"zh", "en"}) {
        // Set before the page is built, so its texts start in this language. Catalogue names such
        // as "Milk tea" are matched in English in both passes; only the page's own texts go
        // through text().
        Messages::setLocale(QLocale(QString::fromLatin1(language)));
        auto* page = new GoodsListPage(ShopCartSeam::kRetailNavigatorId);
        PaneNavigator* pane = NestedRouteNavigator::build(page, ShopCartSeam::kRetailNavigatorId);
        nav.push(pane);
        EXPECT_TRUE(testutil::waitUntil([&] {
            return page->grid() && page->grid()->builtCount() > 0 && page->currentGoods().size() == 7;
        })) << "coffee: five espresso drinks and two brewed";
        EXPECT_NE(tab(page, text("str_goods_uncategorized")), nullptr);
        save(&nav, QStringLiteral("goods_pane_%1.png").arg(language));

        // Milk tea, its chips, the classic ones.
        QTest::mouseClick(tab(page, "Milk tea"), Qt::LeftButton);
        // The first tap selects the category and the second, on the same tab, opens its chips.
        // Waiting for the key in between makes sure the second tap meets an already selected tab.
        ASSERT_TRUE(testutil::waitUntil([&] { return page->buildCacheDataKey().startsWith("20_"); }));
        QTest::mouseClick(tab(page, "Milk tea"), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->showSecondLevel() == true; }));
        save(&nav, QStringLiteral("goods_pane_chips_%1.png").arg(language));
        QWidget* chip = nullptr;
        for (QWidget* w : page->findChildren<QWidget*>("categoryChip"))
            if (w->accessibleName() == "Classic milk tea" && w->isVisible())
                chip = w;
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(chip, Qt::LeftButton);
        // The key alone is not enough: the goods must have been replaced as well, here by the
        // three of the chosen chip.
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return page->buildCacheDataKey() == "20_21" && page->currentGoods().size() == 3; }));

        // A tap puts the goods into the retail cart.
        QTest::mouseClick(tab(page, "Bakery"), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->currentGoods().size() == 4 && page->grid()->tileAt(0); }));
        // The second pass starts with the first pass's goods in the cart, so growth by one is
        // checked instead of a fixed size.
        const std::size_t before = cart.added.size();
        QTest::mouseClick(page->grid()->tileAt(0), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return cart.added.size() == before + 1; }));
        EXPECT_EQ(cart.added.back().name, "Butter croissant");

        // The search button opens the search in the same pane; "C", "L" finds the latte.
        QTest::mouseClick(page->findChild<QWidget*>("searchButton"), Qt::LeftButton);
        GoodsSearchPage* search = nullptr;
        // The search page is created after the click, so the lookup is repeated until it exists
        // and is built; the pointer is set inside the condition.
        ASSERT_TRUE(testutil::waitUntil([&] {
            search = pane->findChild<GoodsSearchPage*>();
            return search && search->isBuildFinish();
        }));
        for (const char* key : {"C", "L"}) {
            QWidget* k = search->keyboard()->keyOf(QString::fromLatin1(key));
            QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
            // Lets the search for one key finish before the next is pressed. The result is not
            // checked here because the assertion after the loop covers it.
            testutil::waitUntil([&] { return !search->isSearching(); });
        }
        // The next check reads the first entry, also in its failure message, so the list must be
        // known to have one.
        ASSERT_TRUE(testutil::waitUntil([&] { return !search->goodsList().isEmpty() && !search->isSearching(); }));
        EXPECT_TRUE(testutil::waitUntil([&] { return search->goodsList().at(0).name == "Caffe latte"; }))
            << search->goodsList().at(0).name.value_or(QString()).toStdString();
        save(&nav, QStringLiteral("goods_search_%1.png").arg(language));
        QTest::mouseClick(search->findChild<QWidget*>("backButton"), Qt::LeftButton);
        // Comparing pointers shows that going back returns to the same list page and not to a new
        // one.
        ASSERT_TRUE(testutil::waitUntil([&] { return pane->currentWidget() == page; }));
        // The next pass builds a pane under the same navigator id, so this one is taken down
        // first.
        nav.pop();
        testutil::spin();
    }
}

} // namespace
