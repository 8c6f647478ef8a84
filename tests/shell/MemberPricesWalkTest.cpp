// Member prices on the demo back office as a cashier walks them: a member who came and went on
// the retail tab leaves no price of hers behind for the guest at an open table.
#include "DemoShellFixture.h"

#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "utils/NumberUtil.h"
#include "widgets/SettleTabBarItem.h"

#include <QLabel>

using namespace shelltest;

namespace {

class MemberPricesWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        // As main() wires the program.
        installProgramHooks();
        installMemberHooks();
    }

    QString shownText(const char* name) const
    {
        auto* label = qobject_cast<QLabel*>(shown(QString::fromLatin1(name)));
        return label ? label->text() : QString();
    }
};

// Table A12 (a muffin, 12.00) is open on the restaurant tab when a member logs in on the retail
// tab, has a latte scanned at her price, the cart cleared, and is logged out again. Back at the
// table, the muffin is at its list price and is paid in cash at 12.00, with no member on the order.
TEST_F(MemberPricesWalk, AMemberWhoLeftTheRetailTabLeavesNoPriceOnAnOpenTable)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();

    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    auto* map = window->findChild<RestaurantTablePage*>();
    ASSERT_NE(map, nullptr);
    DeskShopCartController* table = map->shopCartController();
    ASSERT_TRUE(tapUntil([&] { return orderedTableTile(112); },
                         [&] {
                             return !map->isVisible() && table->goodsNumber > 0 && !map->isShowLoading()
                                 && shown(QStringLiteral("tileSettle")) && allAnswered();
                         }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("12.00"));

    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560145"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1 && allAnswered(); }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(NumberUtil::money(cart->goodsList.front().sellPrice), QStringLiteral("20.00"));
    ASSERT_NO_FATAL_FAILURE(tap("tileClean"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(tap("memberLogout"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !MemberController::current()->isMemberLogin() && allAnswered(); }));

    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("12.00"));
    EXPECT_EQ(NumberUtil::money(table->getDiscountAmount()), QStringLiteral("0.00"));

    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    EXPECT_EQ(NumberUtil::money(SettlementController::current()->paidAmount), QStringLiteral("12.00"));
    click(settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
              ->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json sale = newestOrder();
    EXPECT_EQ(NumberUtil::money(sale.value("totalPrice", 0.0)), QStringLiteral("12.00")) << sale.dump();
    EXPECT_EQ(NumberUtil::money(sale.value("paidAmount", 0.0)), QStringLiteral("12.00")) << sale.dump();
    EXPECT_TRUE(sale.value("memberId", Json()).is_null()) << sale.dump();
}

} // namespace
