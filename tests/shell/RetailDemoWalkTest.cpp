// A first sale on the retail tab against the demo back office, as a new user walks it after
// the README: scan, salesman, number plate, a member by card code, park and pick up.
#include "DemoShellFixture.h"

#include "app/MemberHooks.h"
#include "common/Constant.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "languagepack/Messages.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/AddNewGoodsDialog.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/NumberPlateDialog.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShoppingGuideDialog.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

class RetailDemoWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        RetailPage::install();
    }
    void TearDown() override
    {
        DemoShellFixture::TearDown();
        HomePage::setPageFactory(RetailPage::kHomeIndex, {});
        CashierConfigurationService::setShoppingGuideSwitchSink({});
        RetailPage::setMemberDialogOpener({});
        CashierCommonWidget::setMemberInfoDialogOpener({});
    }
};

} // namespace

TEST_F(RetailDemoWalk, ScanParkPickUpSalesmanPlateAndMemberCard)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_NE(cart, nullptr);
    auto* members = MemberController::current();
    ASSERT_NE(members, nullptr);
    // The goods pane of the tab is the goods list of navigator 4001.
    EXPECT_NE(retail->findChild<GoodsListPage*>(), nullptr);

    // A typed barcode and Enter add its line; a scale label adds the weighed apples.
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(cart->goodsList[0].name, QStringLiteral("Americano"));
    type(retail, QStringLiteral("2201234012345"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; }));
    EXPECT_EQ(cart->goodsList[0].number, 1.234);
    EXPECT_EQ(cart->getGoodsTotalAmount(), 26.02); // 18.00 + 8.02

    // The demo shop's salesmen: Amy and Cara (Ben is disabled).
    // The tile is rebuilt when the shop's switch arrives: find it again until it shows.
    QWidget* salesmanTile = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        salesmanTile = retail->findChild<QWidget*>(QStringLiteral("tileSalesman"));
        return salesmanTile && salesmanTile->isVisible();
    }));
    click(salesmanTile);
    auto* guide = dialog<ShoppingGuideDialog>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return guide->saleManList()->size() == 2; }));
    guide->select(1);
    click(guide->findChild<QPushButton*>(QStringLiteral("shoppingGuideConfirm")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->shopSaleMan.has_value(); }));
    EXPECT_EQ(cart->shopSaleMan->assistantStaff, QStringLiteral("Cara Lim"));

    // Plates typed by hand.
    QWidget* plateTile = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        plateTile = retail->findChild<QWidget*>(QStringLiteral("tileNumberPlate"));
        return plateTile && plateTile->isVisible();
    }));
    click(plateTile);
    auto* plate = dialog<NumberPlateDialog>();
    ASSERT_NE(plate, nullptr);
    QTest::keyClicks(plate->textField(), QStringLiteral("88"));
    plate->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->numberPlate() == QStringLiteral("88"); }));

    // The member's 19-digit card code typed into the scanner field logs them in.
    type(retail, QStringLiteral("6200000000000005003"));
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); })) << toasts.join('|').toStdString();
    EXPECT_EQ(members->memberInfo()->id, 5003);

    // Park: the cart empties and the member leaves with it.
    // The park tile is rebuilt with the cart: found again after each change.
    const auto park = [&] { return retail->findChild<QWidget*>(QStringLiteral("tilePark")); };
    click(park());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    EXPECT_FALSE(members->isMemberLogin());
    auto* badge = park()->findChild<QWidget*>(QStringLiteral("operationBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->findChild<CommonTextLabel*>()->text(), QStringLiteral("1"));

    // Pick up: lines, salesman, plate and member come back; the member price now applies.
    click(park());
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr);
    ASSERT_EQ(parked->orderList().size(), 1u);
    click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCard")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; }));
    EXPECT_EQ(cart->shopSaleMan->assistantStaff, QStringLiteral("Cara Lim"));
    EXPECT_EQ(cart->numberPlate(), QStringLiteral("88"));
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); }));
    ASSERT_TRUE(testutil::waitUntil([&] {
        const GoodsBean* americano = GoodsCommonHandler::findGoodsById(cart->goodsList, 1001);
        return americano && americano->sellPrice == 16.0;
    })) << toasts.join('|').toStdString();
    testutil::spin(100);
    saveArtifact(QStringLiteral("demo_retail_cart_en.png"));
}

// The scanner on the demo back office: a discontinued barcode is refused with its toast, an
// unknown one opens the new goods dialog, and once saved a second scan finds it.
TEST_F(RetailDemoWalk, DiscontinuedToastAndNewGoodsFoundOnTheSecondScan)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_NE(cart, nullptr);

    toasts.clear();
    type(retail, QStringLiteral("6901234561616"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QStringLiteral("str_gspyts"))); }))
        << toasts.join('|').toStdString();
    EXPECT_TRUE(cart->goodsList.empty());

    type(retail, QStringLiteral("6909999000017"));
    auto* added = dialog<AddNewGoodsDialog>();
    ASSERT_NE(added, nullptr) << toasts.join('|').toStdString();
    const auto typeInto = [](CommonEditTextWidget* field, const QString& text) {
        field->editor()->setFocus();
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), text);
    };
    typeInto(added->nameField(), QStringLiteral("Oat cookies"));
    typeInto(added->sellPriceField(), QStringLiteral("7.5"));
    typeInto(added->buyPriceField(), QStringLiteral("3"));
    added->submit();
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<AddNewGoodsDialog*>() == nullptr; }))
        << toasts.join('|').toStdString();

    type(retail, QStringLiteral("6909999000017"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(cart->goodsList[0].name, QStringLiteral("Oat cookies"));
    EXPECT_EQ(cart->getGoodsTotalAmount(), 7.5);
}

// The member tile on the demo back office: the login dialog takes a phone number on its
// keypad, and the tile then opens that member's detail with the usable balance and totals.
TEST_F(RetailDemoWalk, MemberTileLogsInByKeypadAndShowsTheDetail)
{
    installMemberHooks();
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    auto* members = MemberController::current();
    ASSERT_NE(members, nullptr);

    auto* tile = retail->findChild<QWidget*>(QStringLiteral("tileMember"));
    ASSERT_NE(tile, nullptr);
    click(tile);
    auto* login = dialog<MemberLoginDialog>();
    ASSERT_NE(login, nullptr);
    auto* keypad = login->findChild<NumberKeyBoardWidget*>();
    for (const QChar c : QStringLiteral("13900139000"))
        click(keypad->keyWidget(QString(c)));
    click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); })) << toasts.join('|').toStdString();
    EXPECT_EQ(members->memberInfo()->id, 5001);
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberLoginDialog*>() == nullptr; }));

    click(tile);
    auto* detail = dialog<MemberInfoDialog>();
    ASSERT_NE(detail, nullptr);
    auto* totals = detail->findChild<QLabel*>(QStringLiteral("memberTotalAmount"));
    ASSERT_TRUE(testutil::waitUntil([&] { return totals->text() == QStringLiteral("1864.30"); }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("memberInfoBalance"))->text(),
              Constant::rmb_sysbol() + QStringLiteral("230.50"));
    EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("memberInfoPhone"))->text(), QStringLiteral("139****9000"));
    QStringList rows;
    for (QWidget* row : detail->findChildren<QWidget*>(QStringLiteral("memberInfoRow")))
        rows << row->property("rowKey").toString() + QLatin1Char('=') + row->property("rowValue").toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Favourite drink=Oolong tea，Latte"))) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Shoe size=37"))) << rows.join('|').toStdString();
    testutil::spin(100);
    saveArtifact(QStringLiteral("demo_member_detail_en.png"));
}
