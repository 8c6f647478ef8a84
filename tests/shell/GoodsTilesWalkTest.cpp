// The goods tiles as a person sees them on the demo back office: after a fresh login the
// retail tab's grid shows each tile's name and price in the window's own picture, at the
// README's window sizes, and again after a member logs in (the goods come back with member
// prices), in the search's grid, and after the goods-image switch changes.
#include "DemoShellFixture.h"
#include "support/TileProbe.h"

#include "app/MemberHooks.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/goods/GoodsSearchPage.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberLoginDialog.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

using namespace shelltest;

namespace {

class GoodsTilesWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        RetailPage::install();
        installMemberHooks();
    }
    void TearDown() override
    {
        DemoShellFixture::TearDown();
        HomePage::setPageFactory(RetailPage::kHomeIndex, {});
    }

    // Every tile in view shows its goods, read from the screen; some tiles are in view.
    void expectTilesShown(const char* when)
    {
        EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::tilesInView(window.get()).size() >= 3; })) << when;
        // A toast over the grid goes away by itself.
        EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::blankTiles(window.get()).isEmpty(); }, 10000))
            << when << ": " << tileprobe::blankTiles(window.get()).join('|').toStdString();
    }

    void walk(const QSize& size)
    {
        HomePage* home = reachHomeShell(size);
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        expectTilesShown("first show");

        auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
        ASSERT_NE(retail, nullptr);
        auto* members = MemberController::current();
        click(retail->findChild<QWidget*>(QStringLiteral("tileMember")));
        auto* login = dialog<MemberLoginDialog>();
        ASSERT_NE(login, nullptr);
        auto* keypad = login->findChild<NumberKeyBoardWidget*>();
        for (const QChar c : QStringLiteral("13900139000"))
            click(keypad->keyWidget(QString(c)));
        click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); })) << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberLoginDialog*>() == nullptr; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        expectTilesShown("after a member login");

        // The search's grid: "C", "L" finds the latte.
        click(retail->findChild<QWidget*>(QStringLiteral("searchButton")));
        GoodsSearchPage* search = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            search = retail->findChild<GoodsSearchPage*>();
            return search && search->isBuildFinish() && search->isVisible();
        }));
        for (const char* key : {"C", "L"}) {
            click(search->keyboard()->keyOf(QString::fromLatin1(key)));
            testutil::waitUntil([&] { return !search->isSearching(); });
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return !search->goodsList().isEmpty() && !search->isSearching(); }));
        EXPECT_TRUE(testutil::waitUntil([&] { return !tileprobe::tilesInView(window.get(), search).isEmpty(); }));
        EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::blankTiles(window.get(), search).isEmpty(); }))
            << "search: " << tileprobe::blankTiles(window.get(), search).join('|').toStdString();
        QPointer<GoodsSearchPage> leaving(search);
        click(search->findChild<QWidget*>(QStringLiteral("backButton")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !leaving || !leaving->isVisible(); }));

        // As the settings' image switch does.
        const bool images = SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true).value_or(true);
        SpUtil::putBool(PrefKeys::appSettingShowGoodsImage, !images);
        EventManager::instance().post(ShowGoodsImageStatusChangedEvent{});
        expectTilesShown("after the image switch");
    }
};

} // namespace

TEST_F(GoodsTilesWalk, RetailTilesShowTheirGoodsAt1440x900)
{
    walk(QSize(1440, 900));
}

TEST_F(GoodsTilesWalk, RetailTilesShowTheirGoodsAt1024x768)
{
    walk(QSize(1024, 768));
}
