// Member prices on the demo back office as a cashier walks them: a member who came and went on
// the retail tab leaves no price of hers behind for the guest at an open table.
#include "DemoShellFixture.h"

#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "utils/NumberUtil.h"
#include "widgets/SettleTabBarItem.h"

#include <QLabel>
#include <QPushButton>

using namespace shelltest;

namespace {

// These tests walk a cashier through the whole shell against the demo back office: goods are rung
// at a table or on the retail tab, a member logs in, points are taken off and the sale is paid in
// cash. What the screen shows is compared with the order the demo saved. The helpers use fatal
// assertions, which end only the helper itself, so each call is wrapped in ASSERT_NO_FATAL_FAILURE
// to stop the test too. Between steps the tests wait until the requests are answered and the
// loading slot is free, as a click made earlier could be lost.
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
        // A widget that is not shown, or is no label, gives an empty text. Waits that compare
        // texts can therefore poll while a page is still being built.
        auto* label = qobject_cast<QLabel*>(shown(QString::fromLatin1(name)));
        return label ? label->text() : QString();
    }

    // The shown goods tile of that name in the open table's goods pane.
    QWidget* tableTile(const char* name) const
    {
        // The search starts at the table's own page, because the retail tab lives in the same
        // window and may have a tile of the same name.
        auto* page = window->findChild<DeskShopCartPage*>();
        auto* goods = page ? page->findChild<GoodsListPage*>() : nullptr;
        if (!goods)
            return nullptr;
        // Tiles that are not visible are passed over, as a click on them would not reach them.
        // With no match the result is null, which callers poll on until the goods are loaded.
        for (GoodsItemBuilder* tile : goods->findChildren<GoodsItemBuilder*>())
            if (tile->isVisible() && tile->goodsBean().name == QString::fromLatin1(name))
                return tile;
        return nullptr;
    }

    // Chooses points on the logged-in member's card, from the member tile shown.
    void choosePoints(const char* points)
    {
        ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
        auto* card = dialog<MemberInfoDialog>();
        ASSERT_NE(card, nullptr);
        // The card makes requests of its own when it opens, so its buttons are used only after
        // they are answered.
        ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(tap("memberInfoPointDeduction"));
        auto* asked = dialog<MemberPointDeductionDialog>();
        ASSERT_NE(asked, nullptr);
        auto* keys = asked->findChild<NumberKeyBoardWidget*>(QStringLiteral("pointDeductionKeyboard"));
        ASSERT_NE(keys, nullptr);
        // Each character is a click on the key of that name: "1000" presses 1, 0, 0 and 0.
        for (const char* key = points; *key; ++key)
            click(keys->keyWidget(QString(QChar::fromLatin1(*key))));
        // A toast beyond this count is the sign that the query was answered. OK has to wait for
        // it, because points that were not queried are refused.
        const int before = int(toasts.size());
        ASSERT_NO_FATAL_FAILURE(tap("pointDeductionQuery"));
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.size() > before && allAnswered(); }))
            << toasts.join('|').toStdString();
        click(keys->keyWidget(NumberKeyBoardWidget::kOk));
        // A refused deduction leaves the dialog open, so the wait runs out and the failure prints
        // the toasts with the reason.
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberPointDeductionDialog*>() == nullptr; }))
            << toasts.join('|').toStdString();
        // The member card may still be open under the points dialog, where it would cover the page
        // the test goes on with.
        if (auto* still = window->findChild<MemberInfoDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(still));
        }
    }

    // The free table of that id opened from the tables tab, for two diners; its map.
    void openFreeTableForTwo(HomePage* home, qint64 id, RestaurantTablePage** map)
    {
        const QString tile = QStringLiteral("tableTile_%1").arg(id);
        home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(tile) != nullptr; }));
        *map = window->findChild<RestaurantTablePage*>();
        // The map is handed back through a parameter because fatal assertions work only in
        // functions that return void.
        ASSERT_NE(*map, nullptr);
        ASSERT_NO_FATAL_FAILURE(tap(qPrintable(tile)));
        auto* opening = dialog<RestaurantDialog>();
        ASSERT_NE(opening, nullptr);
        click(opening->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("dinerKeyConfirm")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(tap("dinerKey_2"));
        ASSERT_NO_FATAL_FAILURE(tap("dinerKeyConfirm"));
        // The table is open once the map is hidden and the table's own tiles are shown; one of the
        // two alone could be a moment in between.
        ASSERT_TRUE(testutil::waitUntil([&] { return !(*map)->isVisible() && shown(QStringLiteral("tileLeave")); }));
    }

    // Pays the open settlement in cash and gives the order the demo saved.
    void payTheSale(Json& saved)
    {
        // The caller must have tapped Settle already; nothing here opens the settlement.
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
        ASSERT_NO_FATAL_FAILURE(closeSuccess());
        // Read only after the success dialog is closed, so the newest order is the one just paid.
        saved = newestOrder();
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
    // The table counts as open only when its goods have arrived, its Settle tile is shown and no
    // request is pending. Before that the amount label could still be empty or out of date.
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
    // The member price must really have been in use here, or the unchanged 12.00 at the table
    // would prove nothing.
    EXPECT_EQ(NumberUtil::money(cart->goodsList.front().sellPrice), QStringLiteral("20.00"));
    ASSERT_NO_FATAL_FAILURE(tap("tileClean"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(tap("memberLogout"));
    // The logout has to be complete before the tab changes, since the table is then expected to
    // open with no member.
    ASSERT_TRUE(testutil::waitUntil([&] { return !MemberController::current()->isMemberLogin() && allAnswered(); }));

    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("12.00"));
    // The amount alone could hide a price cut made up for elsewhere, so the discount is checked to
    // be zero too.
    EXPECT_EQ(NumberUtil::money(table->getDiscountAmount()), QStringLiteral("0.00"));

    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    // The payment is done in single steps here, so the amount due can be read between choosing
    // cash and pressing OK.
    click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    EXPECT_EQ(NumberUtil::money(SettlementController::current()->paidAmount), QStringLiteral("12.00"));
    click(settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
              ->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json sale = newestOrder();
    // A missing field reads as 0.0 and fails the comparison, so it cannot pass unnoticed.
    EXPECT_EQ(NumberUtil::money(sale.value("totalPrice", 0.0)), QStringLiteral("12.00")) << sale.dump();
    EXPECT_EQ(NumberUtil::money(sale.value("paidAmount", 0.0)), QStringLiteral("12.00")) << sale.dump();
    // The fallback is a null value, so an order without the field and one with null in it both
    // count as having no member.
    EXPECT_TRUE(sale.value("memberId", Json()).is_null()) << sale.dump();
}

// Chen Jia logs in on table A09 (a latte and an Americano, 37.20 at her prices with the
// latte's VAT) and spends 1000 points (10.00): 26.87. The cashier rings an Americano on the
// retail tab meanwhile: no member shows there, and it is sold at 18.00 with no member and no
// points. Back on A09 she is still logged in with her points, and the table is paid 26.87 with them.
TEST_F(MemberPricesWalk, AMemberWithPointsOnATableStaysWithItThroughARetailSale)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();

    RestaurantTablePage* map = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFreeTableForTwo(home, 109, &map));
    DeskShopCartController* table = map->shopCartController();
    for (const char* dish : {"Caffe latte", "Americano"}) {
        // The list size is taken before each click, because the second dish has to bring it from 1
        // to 2; a check for a non-empty list would pass on the latte alone.
        const std::size_t before = table->findSettleGoodsList().size();
        ASSERT_TRUE(testutil::waitUntil([&] { return tableTile(dish) && allAnswered() && !slot()->isBlocking(); }))
            << dish;
        click(tableTile(dish));
        ASSERT_TRUE(testutil::waitUntil([&] { return table->findSettleGoodsList().size() > before; })) << dish;
    }
    // The guest price: 18.00 for the Americano, 22.00 for the latte and 1.32 VAT on the latte,
    // which is 6%.
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableAmount") == QStringLiteral("41.32"); }))
        << shownText("tableAmount").toStdString();

    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    // Her prices are 16.00 and 20.00, and the VAT falls with the latte's price to 1.20, so logging
    // in reprices goods already on the table.
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableAmount") == QStringLiteral("37.20"); }))
        << shownText("tableAmount").toStdString() << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(choosePoints("1000"));
    // The total drops by 10.33, not 10.00, because the points lower the VAT as well. Spread by
    // price, the latte bears 5.56 of the 10.00; 6% of the remaining 14.44 is 0.87, and 26.00 plus
    // 0.87 makes 26.87.
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableAmount") == QStringLiteral("26.87"); }))
        << shownText("tableAmount").toStdString();

    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    // The member belongs to the tab where she logged in: with the retail tab in front, the current
    // member state is that of a guest.
    EXPECT_FALSE(MemberController::current()->isMemberLogin());
    EXPECT_EQ(shown(QStringLiteral("memberInfoLabel")), nullptr);
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1 && allAnswered(); }))
        << toasts.join('|').toStdString();
    // Only the end of the text is compared, as the label may carry more in front of the figure.
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("retailAmount").endsWith(QStringLiteral("18.00")); }))
        << shownText("retailAmount").toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    Json retailSale;
    ASSERT_NO_FATAL_FAILURE(payTheSale(retailSale));
    EXPECT_EQ(NumberUtil::money(retailSale.value("paidAmount", 0.0)), QStringLiteral("18.00")) << retailSale.dump();
    EXPECT_TRUE(retailSale.value("memberId", Json()).is_null()) << retailSale.dump();
    // The points are checked apart from the paid amount, so points of the table noted on this
    // order would show up even at the right price.
    EXPECT_EQ(NumberUtil::money(retailSale.value("pointDeductionAmount", 0.0)), QStringLiteral("0.00"))
        << retailSale.dump();

    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    // Coming back must restore the login with no new member scan. The assertion is fatal, as the
    // checks that follow all build on it.
    ASSERT_TRUE(MemberController::current()->isMemberLogin());
    EXPECT_EQ(MemberController::current()->loggedInId(), 5001);
    EXPECT_NE(shown(QStringLiteral("memberInfoLabel")), nullptr);
    // The same figure as before the retail sale shows that her prices and her points both came
    // back.
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("26.87"));
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    Json tableSale;
    ASSERT_NO_FATAL_FAILURE(payTheSale(tableSale));
    EXPECT_EQ(NumberUtil::money(tableSale.value("paidAmount", 0.0)), QStringLiteral("26.87")) << tableSale.dump();
    // An order without a member gives null here, which is not equal to 5001.
    EXPECT_EQ(tableSale.value("memberId", Json()), 5001) << tableSale.dump();
    EXPECT_EQ(NumberUtil::money(tableSale.value("pointDeductionAmount", 0.0)), QStringLiteral("10.00"))
        << tableSale.dump();
}

// A10's Americano for a member, who takes 300 points off on her card in the settlement: the
// points dialog gone, the received field has the keys, so the ¥50 key tenders 50 at once.
TEST_F(MemberPricesWalk, AfterPointsAtATableTheQuickKeyTendersAtOnce)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    RestaurantTablePage* map = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFreeTableForTwo(home, 110, &map));
    DeskShopCartController* table = map->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return tableTile("Americano") && allAnswered() && !slot()->isBlocking(); }));
    click(tableTile("Americano"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !table->findSettleGoodsList().empty(); }));
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    // Her price for the Americano, 18.00 for a guest. No VAT is added, unlike with the latte.
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableAmount") == QStringLiteral("16.00"); }))
        << shownText("tableAmount").toStdString() << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return shown(QStringLiteral("memberCardPointDeduction")) && allAnswered() && !slot()->isBlocking(); }));
    // The points dialog is opened from the member card inside the settlement, not from the member
    // tile, so the steps of choosePoints() do not fit here.
    ASSERT_NO_FATAL_FAILURE(tap("memberCardPointDeduction"));
    auto* asked = dialog<MemberPointDeductionDialog>();
    ASSERT_NE(asked, nullptr);
    auto* keys = asked->findChild<NumberKeyBoardWidget*>(QStringLiteral("pointDeductionKeyboard"));
    ASSERT_NE(keys, nullptr);
    for (const char* key : {"3", "0", "0"})
        click(keys->keyWidget(QString::fromLatin1(key)));
    const int before = int(toasts.size());
    ASSERT_NO_FATAL_FAILURE(tap("pointDeductionQuery"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.size() > before && allAnswered(); }));
    click(keys->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberPointDeductionDialog*>() == nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    auto* amounts = settlement->findChild<SettleCommonPage*>();
    ASSERT_NE(amounts, nullptr);
    // The focus may return only after the dialog is gone, so it is waited for. The quick key below
    // relies on it.
    EXPECT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(tap("quickKey_50"));
    // The field must hold exactly 50: the key replaces the amount that stood there and does not
    // add digits to it.
    EXPECT_EQ(amounts->collectionField()->text(), QStringLiteral("50"));
    click(settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
              ->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json saved = newestOrder();
    // The order keeps what was due, not what was handed over: 16.00 less 3.00 for 300 points is
    // 13.00, whatever the 50 tendered.
    EXPECT_EQ(NumberUtil::money(saved.value("paidAmount", 0.0)), QStringLiteral("13.00")) << saved.dump();
}

} // namespace

// Chen Jia (1280 points) at the retail tab with an Americano: 250 typed and queried (2.50), then a
// 3 typed makes 2503, more than she holds: the amount queried goes and Deduction refuses it.
// Back to 250 it wants a Query again; queried, Deduction takes 250 points (2.50), and the demo
// saves the sale with those points: 16.00 at her price less 2.50.
TEST_F(MemberPricesWalk, ThePointsFieldShowsWhatIsDeducted)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    // The goods are scanned before she logs in, so the sale also depends on the cart being
    // repriced. At the guest price of 18.00 the final amount would be 15.50, not 13.50.
    ASSERT_NO_FATAL_FAILURE(scanGoods(retail, "6901234560077"));
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
    auto* card = dialog<MemberInfoDialog>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    ASSERT_NO_FATAL_FAILURE(tap("memberInfoPointDeduction"));
    auto* points = dialog<MemberPointDeductionDialog>();
    ASSERT_NE(points, nullptr);
    auto* field = points->findChild<QWidget*>(QStringLiteral("pointDeductionField"));
    auto* keys = points->findChild<NumberKeyBoardWidget*>(QStringLiteral("pointDeductionKeyboard"));
    ASSERT_TRUE(field && keys);
    // The wait is for the amount, not for a toast. Before each use the label does not show that
    // amount, so its appearance marks the answer to this query.
    const auto query = [&](const char* amount) {
        ASSERT_NO_FATAL_FAILURE(tap("pointDeductionQuery"));
        ASSERT_TRUE(testutil::waitUntil([&] { return shownText("pointDeductionAmount") == QLatin1String(amount); }))
            << shownText("pointDeductionAmount").toStdString();
    };
    QTest::keyClicks(field, QStringLiteral("250"), Qt::NoModifier, 20);
    ASSERT_NO_FATAL_FAILURE(query("2.50"));
    QTest::keyClicks(field, QStringLiteral("3"), Qt::NoModifier, 20);
    // Checked without a wait: the old amount has to go with the keystroke itself, so it never
    // stands beside points it was not worked out for.
    EXPECT_EQ(shownText("pointDeductionAmount"), QStringLiteral("0.00"));
    // Emptied so that the list compared below holds the refusal and nothing else.
    toasts.clear();
    click(keys->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, QStringList{Messages::text(QStringLiteral("str_jfyebz"))});
    QTest::keyClick(field, Qt::Key_Backspace, Qt::NoModifier, 20);
    click(keys->keyWidget(NumberKeyBoardWidget::kOk));
    // The field holds 250 again, but the earlier answer is not taken up: any change to the number
    // makes a new query necessary.
    EXPECT_EQ(toasts.last(), Messages::text(QStringLiteral("str_points_query_again")));
    // Neither of the two refused presses may leave points behind on the member.
    EXPECT_FALSE(MemberController::current()->pointDeduction().has_value());
    ASSERT_NO_FATAL_FAILURE(query("2.50"));
    click(keys->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberPointDeductionDialog*>() == nullptr; }))
        << toasts.join('|').toStdString();
    // The controller keeps the number of points, not their value in money.
    EXPECT_EQ(MemberController::current()->pointDeduction(), 250);
    if (auto* still = window->findChild<MemberInfoDialog*>()) {
        ASSERT_NO_FATAL_FAILURE(closeDialog(still));
    }
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    Json sale;
    ASSERT_NO_FATAL_FAILURE(payTheSale(sale));
    EXPECT_EQ(NumberUtil::money(sale.value("pointDeductionAmount", 0.0)), QStringLiteral("2.50")) << sale.dump();
    // The order carries both forms, 250 points and the 2.50 they are worth, at 100 points for
    // 1.00.
    EXPECT_EQ(sale.value("pointDeduction", Json()), Json(250)) << sale.dump();
    EXPECT_EQ(NumberUtil::money(sale.value("paidAmount", 0.0)), QStringLiteral("13.50")) << sale.dump();
}
