// A first sale on the retail tab against the demo back office, as a new user walks it after
// the README: scan, salesman, number plate, a member by card code, park and pick up, a milk
// tea with its choices parked and sold.
#include "DemoShellFixture.h"

#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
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
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoEditNumberWidget.h"
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "utils/PrefKeys.h"
#include "widgets/SettleTabBarItem.h"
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
#include "support/TimedKeys.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"
#include "widgets/input/TextFieldController.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <map>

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

    // The line editor's widgets are rebuilt on every choice: each tap looks its target up again.
    QWidget* shown(const char* name) const
    {
        for (QWidget* w : window->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    void tap(const char* name)
    {
        QWidget* w = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (w = shown(name)) != nullptr; })) << name;
        click(w);
        // What the tap posts (a rebuilt editor) runs before the next tap looks its target up.
        ASSERT_TRUE(testutil::deliverPosted(2));
    }

    // How many of the goods named the cart holds, over all its lines.
    static double numberOf(const ShopCartForRetailController* cart, const char* name)
    {
        double number = 0;
        for (const GoodsBean& line : cart->goodsList)
            if (line.name == QString::fromUtf8(name))
                number += line.number.value_or(0);
        return number;
    }

    // The pearl milk tea by its barcode, with Pearls chosen in its editor.
    void addMilkTeaWithPearls(RetailPage* retail) { addMilkTea(retail, {"associatedTile_0_0"}); }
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
    allAnswered();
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
    EXPECT_TRUE(rows.contains(QStringLiteral("Favourite drink=Oolong tea, Latte"))) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Shoe size=37"))) << rows.join('|').toStdString();
    allAnswered();
    saveArtifact(QStringLiteral("demo_member_detail_en.png"));
}

// A milk tea chosen with half sugar, less ice, pearls and 10 % off is parked and picked up
// again: the row, its line editor and the saved sale keep every choice.
TEST_F(RetailDemoWalk, AParkedMilkTeaKeepsItsSugarIcePearlsAndDiscount)
{
    installProgramHooks(); // as main() wires the program, with the settlement
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();

    // The pearl milk tea's barcode opens the editor: sugar, ice, a topping, then 90 % by keypad.
    type(retail, QStringLiteral("6901234560565"));
    auto* editor = dialog<GoodsInfoDialog>();
    ASSERT_NE(editor, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return !editor->mainService()->associatedGoodsMap.empty() && !slot()->isBlocking(); }));
    ASSERT_NO_FATAL_FAILURE(tap("practiceTile_0_1")); // Half sugar
    ASSERT_NO_FATAL_FAILURE(tap("practiceTile_1_1")); // Less ice
    ASSERT_NO_FATAL_FAILURE(tap("associatedTile_0_0")); // Pearls
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoDiscount"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
    ASSERT_NO_FATAL_FAILURE(tap("rateField"));
    auto* overlay = qobject_cast<GoodsInfoEditPriceWidget*>(shown("goodsInfoEditPrice"));
    ASSERT_NE(overlay, nullptr);
    auto* keypad = overlay->keyboard();
    for (const char* key : {"9", "0"})
        click(keypad->keyWidget(QString::fromLatin1(key)));
    click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return !shown("goodsInfoEditPrice"); }));
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    const auto asParked = [](const GoodsBean& line) {
        Json j = toJson(line);
        j.erase("operationTime");
        j.erase("isSelect");
        j.erase("fromScanCodeAdd"); // a picked-up line takes member prices like any other
        return j;
    };
    const Json chosen = asParked(cart->goodsList[0]);
    EXPECT_EQ(GoodsCommonHandler::formatGoodsPracticeListInfoString(cart->goodsList[0].wayList),
              QStringLiteral("Half sugar, Less ice"));
    EXPECT_EQ(cart->getGoodsTotalAmount(), 15.3); // (15.00 + 2.00) at 90 %

    // Park, then pick it up again.
    const auto park = [&] { return retail->findChild<QWidget*>(QStringLiteral("tilePark")); };
    click(park());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    click(park());
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr);
    click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCard")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
    EXPECT_EQ(asParked(cart->goodsList[0]), chosen);
    EXPECT_EQ(cart->getGoodsTotalAmount(), 15.3);

    // Its line editor offers the sugar, ice and toppings again, as chosen, with the discount.
    ASSERT_TRUE(allAnswered());
    click(retail->cartList()->visibleRows().value(0));
    GoodsInfoPage* lineEditor = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (lineEditor = window->findChild<GoodsInfoPage*>()) != nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("practiceTile_1_3") && !slot()->isBlocking(); }));
    const GoodsBean& edited = lineEditor->mainService()->goodsBean();
    EXPECT_EQ(GoodsCommonHandler::formatGoodsPracticeListInfoString(edited.wayList),
              QStringLiteral("Half sugar, Less ice"));
    EXPECT_NE(shown("associatedNumber_0_0"), nullptr);
    EXPECT_TRUE(lineEditor->mainService()->checkPriceDiscount());
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }));
    EXPECT_EQ(cart->getGoodsTotalAmount(), 15.3);

    // Paid in cash: the saved sale names the practices and carries the pearls.
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    const Json sale = newestOrder();
    EXPECT_DOUBLE_EQ(sale.value("totalPrice", 0.0), 17.0) << sale.dump();
    EXPECT_DOUBLE_EQ(sale.value("paidAmount", 0.0), 15.3) << sale.dump();
    QStringList names;
    for (const Json& line : sale.value("detailList", Json::array()))
        names << QString::fromStdString(line.value("name", std::string()));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pearl milk tea"), QStringLiteral("Pearls")})) << sale.dump();
    const QString practices = QString::fromStdString(sale["detailList"][0].value("wayValue", std::string()));
    EXPECT_TRUE(practices.contains(QStringLiteral("Half sugar")) && practices.contains(QStringLiteral("Less ice")))
        << practices.toStdString();
}

// The back office restarts mid-sale: the next scan meets the expired login, the sale waits
// parked, and after logging in again each add-on comes back under its own line.
TEST_F(RetailDemoWalk, AScanAfterTheBackOfficeRestartedParksTheSaleAndOpensTheLoginPage)
{
    installProgramHooks(); // as main() wires the program: the expiry parks the cart
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    QPointer<ShopCartForRetailController> cart = retail->shopCartController();
    type(retail, QStringLiteral("6901234560145")); // Caffe latte
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(addMilkTeaWithPearls(retail));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; }));

    ASSERT_NO_FATAL_FAILURE(restartDemo());
    type(retail, QStringLiteral("6901234560145"));
    LoginPage* login = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
        << toasts.join('|').toStdString();

    home = logInToHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    cart = retail->shopCartController();
    ASSERT_TRUE(cart->isEmpty());
    click(retail->findChild<QWidget*>(QStringLiteral("tilePark")));
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr) << toasts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(parked->orderList().size(), 1u);
    QStringList rows;
    for (const HangOrderGoodsInfo& line : *parked->orderList()[0].detail)
        rows << line.commodityName.value_or(QString());
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("Pearl milk tea"), QStringLiteral("Pearls"), QStringLiteral("Caffe latte")}));
    click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCard")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; }));
    for (const GoodsBean& line : cart->goodsList) {
        const std::vector<GoodsBean> addOns = line.chargings.value_or(std::vector<GoodsBean>{});
        if (line.id == 1002) {
            EXPECT_TRUE(addOns.empty());
        } else {
            ASSERT_EQ(addOns.size(), 1u);
            EXPECT_EQ(addOns[0].name, QStringLiteral("Pearls"));
        }
    }
}

// A person at the till's keyboard, with a scanner beside it: tap the Americano's line, tap its
// quantity and scan a sparkling water: the quantity stays 1, and the water is rung once the
// editor has closed. "12" typed over the 1 and Enter make twelve. On the settlement ". 5" typed
// in the reduction takes 0.50 off, as the keypad would. The demo books the twelve Americanos
// and the water, less 0.50.
TEST_F(RetailDemoWalk, AQuantityAndAReductionTypedOnTheKeyboardAreWhatThePersonTyped)
{
    installProgramHooks(); // as main() wires the program, with the settlement
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_NO_FATAL_FAILURE(scanGoods(retail, "6901234560077"));
    ASSERT_TRUE(allAnswered());
    click(retail->cartList()->visibleRows().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() && !slot()->isBlocking(); }));
    const auto quantity = [this] { return qobject_cast<NumberSettingWidget*>(shown("goodsInfoNumber")); };
    ASSERT_TRUE(testutil::waitUntil([&] { return quantity() != nullptr; }));
    QWidget* cell = quantity()->numberCell();
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    GoodsInfoEditNumberWidget* overlay = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (overlay = qobject_cast<GoodsInfoEditNumberWidget*>(shown("goodsInfoEditNumber"))) != nullptr; }));
    const QPointer<GoodsInfoEditNumberWidget> open(overlay);
    // The keys go where the focus is, as the window system sends them.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(overlay->isAncestorOf(focused)) << focused->metaObject()->className();
    qint64 time = timedkeys::scan(focused, QStringLiteral("6901234561333"), 1000);
    EXPECT_EQ(overlay->textFieldController()->text(), QStringLiteral("1"));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(cart->goodsList.size(), 1u) << "rung only once the editor closed";
    ASSERT_TRUE(open);
    timedkeys::type(focused, QStringLiteral("12"), time + 2000, timedkeys::kPersonGap, true);
    ASSERT_TRUE(testutil::waitUntil([&] { return open.isNull(); })) << "the Enter confirms";
    ASSERT_TRUE(testutil::waitUntil([&] { return quantity() && quantity()->text() == QStringLiteral("12"); }));
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2 && allAnswered(); }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(numberOf(cart, "Americano"), 12.0);
    EXPECT_EQ(numberOf(cart, "Sparkling water"), 1.0);

    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settle = dialog<SettlementMainPage>();
    ASSERT_NE(settle, nullptr);
    ASSERT_TRUE(allAnswered());
    click(settle->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    auto* amounts = settle->findChild<SettleCommonPage*>();
    ASSERT_NE(amounts, nullptr);
    click(settle->findChild<QWidget*>(QStringLiteral("settleReduceField")));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->reduceField()->hasFocus(); }));
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    auto* paid = settle->findChild<CommonTextLabel*>(QStringLiteral("settlePaidAmount"));
    ASSERT_NE(paid, nullptr);
    const QString due = paid->text();
    timedkeys::type(focused, QStringLiteral(".5"), time + 5000, timedkeys::kPersonGap);
    EXPECT_TRUE(testutil::waitUntil([&] { return paid->text() != due; })) << paid->text().toStdString();
    EXPECT_DOUBLE_EQ(amounts->reduceField()->text().toDouble(), 0.5);
    const QString toPay = paid->text();
    auto* keyboard = settle->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(keyboard, nullptr);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_NE(dialog<PaySuccessDialog>(), nullptr) << toasts.join('|').toStdString();
    const Json sale = newestOrder();
    EXPECT_DOUBLE_EQ(sale.value("priceReduce", 0.0), 0.5) << sale.dump();
    EXPECT_TRUE(toPay.endsWith(NumberUtil::money(sale.value("paidAmount", 0.0)))) << sale.dump();
    ASSERT_EQ(sale.value("detailList", Json::array()).size(), 2u) << sale.dump();
    std::map<std::string, double> counts;
    for (const Json& line : sale["detailList"])
        counts[line.value("name", std::string())] += line.value("count", 0.0);
    EXPECT_DOUBLE_EQ(counts["Americano"], 12.0) << sale.dump();
    EXPECT_DOUBLE_EQ(counts["Sparkling water"], 1.0) << sale.dump();
    // The reduction shared to the cent: the saved lines and the water's tax on top add up to what
    // was paid.
    double lines = sale.value("rateAmount", 0.0);
    for (const Json& line : sale["detailList"])
        lines = ArithmeticComputor::add(lines, line.value("totalPrice", 0.0));
    EXPECT_EQ(NumberUtil::money(lines), NumberUtil::money(sale.value("paidAmount", 0.0))) << sale.dump();
}

// A code scanned while the goods line editor is open is never lost: with the editor alone,
// with its quantity open or with its discount price open (where "15" and a person's Enter set
// the price), the sparkling water waits while the editor is open and is rung once it closed.
TEST_F(RetailDemoWalk, AScanWhileTheLineEditorIsOpenIsRungOnceItCloses)
{
    struct Case {
        const char* name;
        const char* code; // the line tapped
        const char* cell; // the overlay opened; none: the editor alone
    };
    const Case cases[] = {{"the editor alone", "6901234560145", nullptr},
                          {"its quantity open", "6901234560213", "goodsInfoEditNumber"},
                          {"its discount price open", "6901234560282", "goodsInfoEditPrice"}};
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    qint64 time = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart->clean();
        ASSERT_NO_FATAL_FAILURE(scanGoods(retail, c.code));
        ASSERT_TRUE(allAnswered());
        click(retail->cartList()->visibleRows().value(0));
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() && !slot()->isBlocking(); }));
        const QPointer<GoodsInfoPage> editor(window->findChild<GoodsInfoPage*>());
        if (c.cell == QByteArray("goodsInfoEditNumber")) {
            auto* stepper = qobject_cast<NumberSettingWidget*>(shown("goodsInfoNumber"));
            ASSERT_NE(stepper, nullptr);
            QTest::mouseClick(stepper->numberCell(), Qt::LeftButton, {}, stepper->numberCell()->rect().center());
        } else if (c.cell) {
            ASSERT_NO_FATAL_FAILURE(tap("goodsInfoPrice"));
        }
        QWidget* overlay = nullptr;
        if (c.cell) {
            ASSERT_TRUE(testutil::waitUntil([&] { return (overlay = shown(c.cell)) != nullptr; }));
        }
        // The keys go where the focus is, as the window system sends them.
        QWidget* focused = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            focused = QApplication::focusWidget();
            return focused && (overlay ? overlay : editor.data())->isAncestorOf(focused);
        })) << (focused ? focused->metaObject()->className() : "nothing focused");
        time = timedkeys::scan(focused, QStringLiteral("6901234561333"), time + 2000);
        ASSERT_TRUE(testutil::deliverPosted(2));
        EXPECT_EQ(cart->goodsList.size(), 1u) << "rung only once the editor closed";
        if (c.cell == QByteArray("goodsInfoEditPrice")) {
            time = timedkeys::type(QApplication::focusWidget(), QStringLiteral("15"), time + 2000,
                                   timedkeys::kPersonGap, true);
            ASSERT_TRUE(testutil::waitUntil([&] { return shown(c.cell) == nullptr; })) << "the Enter confirms";
        } else if (c.cell) {
            ASSERT_NO_FATAL_FAILURE(tap("goodsInfoMask"));
        }
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
        ASSERT_TRUE(testutil::waitUntil([&] { return editor.isNull(); }));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2 && allAnswered(); }))
            << toasts.join('|').toStdString();
        EXPECT_EQ(numberOf(cart, "Sparkling water"), 1.0);
        if (c.cell == QByteArray("goodsInfoEditPrice")) {
            for (const GoodsBean& line : cart->goodsList) {
                if (line.barcode == QString::fromLatin1(c.code)) {
                    EXPECT_EQ(line.sellPrice, 15.0);
                }
            }
        }
    }
}

// Fifty codes scanned one after another into a cart of 300 lines: every scan lands, the list
// shows the newest line at its top, and the total at the bottom is the cart's.
TEST_F(RetailDemoWalk, FiftyQuickScansIntoALongCart)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    std::vector<GoodsBean> earlier;
    for (int i = 0; i < 300; ++i) {
        GoodsBean line;
        line.id = 90000 + i;
        line.name = QStringLiteral("Earlier %1").arg(i);
        line.sellPrice = 2.0;
        line.originalSellPrice = 2.0;
        line.number = 1.0;
        line.type = 1;
        line.addMaterialId = QStringLiteral("earlier-%1").arg(i);
        earlier.push_back(line);
    }
    cart->addBatch(earlier);

    // Americano 18, caffe latte 22, cappuccino 22, flat white 24, cafe mocha 26: ten each.
    const QStringList codes{QStringLiteral("6901234560077"), QStringLiteral("6901234560145"),
                            QStringLiteral("6901234560213"), QStringLiteral("6901234560282"),
                            QStringLiteral("6901234560350")};
    for (int i = 0; i < 50; ++i) {
        // As fast as the till takes codes: the next one as soon as the lookup has answered.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        type(retail, codes[i % codes.size()]);
    }
    ASSERT_TRUE(testutil::waitUntil([&] {
        double scanned = 0;
        for (const GoodsBean& line : cart->goodsList)
            scanned += line.id.value_or(0) < 90000 ? line.number.value_or(0.0) : 0.0;
        return scanned == 50;
    })) << toasts.join('|').toStdString();
    ASSERT_EQ(cart->goodsList.size(), 305u);
    EXPECT_EQ(cart->getGoodsTotalAmount(), 600.0 + 10 * (18.0 + 22.0 + 22.0 + 24.0 + 26.0));
    ASSERT_TRUE(allAnswered());
    const auto rows = retail->cartList()->visibleRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(retail->cartList()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(rows.first()->goodsBean().name, QStringLiteral("Cafe mocha"));
    EXPECT_EQ(rows.first()->findChild<QLabel*>(QStringLiteral("rowQuantity"))->text(), QStringLiteral("10"));
    EXPECT_EQ(retail->findChild<QLabel*>(QStringLiteral("retailAmount"))->text(),
              Messages::text(QStringLiteral("str_hejim")) + " " + NumberUtil::money(cart->getOrderPaidAmount()));
}
