// What a cashier types on the till's keyboard reaches the screen, walked on the demo: a received
// amount in the second shop, typed on the main row or the number pad, is what the receipt and
// the saved order say, and a code scanned into it never is; the no-code amount takes the
// keyboard as it opens and Enter confirms it.
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "common/Global.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettleTextFieldController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/main/HomePage.h"
#include "support/TimedKeys.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace shelltest;

namespace {

class TypedAmountsWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        TicketPrinterConfiguration till = loopbackPrinter(QStringLiteral("receipt"));
        till.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(till);
    }

    // The shop at shopIndex reached with the window active: its retail page (null when not).
    RetailPage* reachRetail(int shopIndex)
    {
        openWindow(QSize(1440, 810));
        recordToasts();
        HomePage* home = logInToHomeShell(shopIndex);
        if (!home)
            return nullptr;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()))
            return nullptr;
        return qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    }

    // A money figure of a JSON object as the till writes it; empty when it has none.
    static QString moneyIn(const Json& object, const char* key)
    {
        const Json value = object.is_object() ? object.value(key, Json()) : Json();
        return value.is_number() ? NumberUtil::money(value.get<double>()) : QString();
    }
    // The settlement of one scanned code, opened with its receipt switched on and every read
    // answered; settle is null when it did not open.
    void openSettlement(RetailPage* retail, const char* code, SettlementMainPage*& settle)
    {
        settle = nullptr;
        ASSERT_NO_FATAL_FAILURE(scanGoods(retail, code));
        click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
        settle = dialog<SettlementMainPage>();
        ASSERT_NE(settle, nullptr);
        if (!SettlementController::enablePrintTicketSwitch())
            click(settle->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        ASSERT_TRUE(allAnswered());
    }

    // After the success card is closed: the receipt and the demo's newest sale read received and
    // change as typed.
    void expectPaperAndSale(const QString& received, const QString& change)
    {
        ASSERT_TRUE(waitForPrinted(receipt));
        const QString paper = escpostext::render(receipt.allBytes());
        EXPECT_EQ(figureOn(paper, "str_shoukuanjine8"), received) << paper.toStdString();
        EXPECT_EQ(figureOn(paper, "str_zhaolingjine8"), change) << paper.toStdString();
        const Json sale = newestOrder();
        EXPECT_EQ(moneyIn(sale, "collection"), received) << sale.dump();
        EXPECT_EQ(moneyIn(sale, "changes"), change) << sale.dump();
    }
};

} // namespace

// Station Square, a cold brew of 25.00 in cash: "30" typed on the keyboard's main row into the
// received amount focused as the page opens, or on the number pad after a tap on it, is 30.00
// received and 5.00 change on the screen, the receipt and the demo's saved order.
TEST_F(TypedAmountsWalk, ReceivedTypedInTheSecondShopIsWhatThePersonTyped)
{
    struct Case {
        const char* name;
        bool tapped;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"main row, focused as it opens", false, Qt::NoModifier},
                          {"number pad, the field tapped", true, Qt::KeypadModifier}};
    RetailPage* retail = reachRetail(1);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ASSERT_EQ(Global::getShopId(), 102);
    qint64 time = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementMainPage* settle = nullptr;
        ASSERT_NO_FATAL_FAILURE(openSettlement(retail, "6901234560428", settle));
        click(settle->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        auto* amounts = settle->findChild<SettleCommonPage*>();
        ASSERT_NE(amounts, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        ASSERT_EQ(amounts->collectionField()->text(), QStringLiteral("25.00"));
        if (c.tapped)
            click(settle->findChild<QWidget*>(QStringLiteral("settleCollectionField")));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->objectName(), QStringLiteral("settleCollectionField"));
        timedkeys::press(focused, Qt::Key_3, QStringLiteral("3"), time, c.modifiers);
        timedkeys::press(focused, Qt::Key_0, QStringLiteral("0"), time + timedkeys::kPersonGap, c.modifiers);
        time += 5000;
        EXPECT_EQ(amounts->collectionField()->text(), QStringLiteral("30"));
        receipt.clear();
        click(settle->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
                  ->keyWidget(NumberKeyBoardWidget::kOk));
        auto* success = dialog<PaySuccessDialog>();
        ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
        const auto labelText = [&](const char* name) {
            auto* l = success->findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QString();
        };
        EXPECT_TRUE(labelText("collectionAmount").endsWith(QStringLiteral("30.00")))
            << labelText("collectionAmount").toStdString();
        EXPECT_TRUE(labelText("changeAmount").endsWith(QStringLiteral("5.00")))
            << labelText("changeAmount").toStdString();
        ASSERT_NO_FATAL_FAILURE(closeSuccess());
        ASSERT_NO_FATAL_FAILURE(expectPaperAndSale(QStringLiteral("30.00"), QStringLiteral("5.00")));
        EXPECT_EQ(moneyIn(newestOrder(), "paidAmount"), QStringLiteral("25.00"));
        ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->isEmpty(); }));
    }
}

// An Americano of 18.00 in cash: "30" typed into the received amount, the field tapped again and
// "40" typed is 40 received (never 3040); a code scanned into it meanwhile is refused with a
// notice kept until closed and changes nothing. The success card, the receipt and the demo's
// saved order read 40.00 received and 22.00 change.
TEST_F(TypedAmountsWalk, TheReceivedAmountIsWhatThePersonTypedNeverAScan)
{
    RetailPage* retail = reachRetail(0);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    SettlementMainPage* settle = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSettlement(retail, "6901234560077", settle));
    auto* amounts = settle->findChild<SettleCommonPage*>();
    ASSERT_NE(amounts, nullptr);
    SettleTextFieldController* received = amounts->collectionField();
    ASSERT_TRUE(testutil::waitUntil([&] { return received->hasFocus(); }));
    QWidget* field = settle->findChild<QWidget*>(QStringLiteral("settleCollectionField"));
    ASSERT_EQ(QApplication::focusWidget(), field);
    qint64 at = timedkeys::type(field, QStringLiteral("30"), 1000, timedkeys::kPersonGap);
    click(field);
    at = timedkeys::type(field, QStringLiteral("40"), at + 2000, timedkeys::kPersonGap);
    EXPECT_EQ(received->text(), QStringLiteral("40"));
    timedkeys::scan(field, QStringLiteral("6901234560077"), at + 2000);
    EXPECT_EQ(received->text(), QStringLiteral("40"));
    auto* notice = dialog<CommonToastDialog>();
    ASSERT_NE(notice, nullptr);
    QStringList said;
    for (const CommonTextLabel* line : notice->findChildren<CommonTextLabel*>())
        said << line->text();
    EXPECT_TRUE(said.contains(Messages::text(QStringLiteral("str_scan_not_settled")))) << said.join('|').toStdString();
    QPointer<CommonToastDialog> closing(notice);
    click(notice->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); }));

    receipt.clear();
    click(settle->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
              ->keyWidget(NumberKeyBoardWidget::kOk));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    auto* change = success->findChild<QLabel*>(QStringLiteral("changeAmount"));
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->text().endsWith(QStringLiteral("22.00"))) << change->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_NO_FATAL_FAILURE(expectPaperAndSale(QStringLiteral("40.00"), QStringLiteral("22.00")));
}

// The no-code tile's amount takes the keyboard as it opens: "12.5" typed at a person's pace and
// Enter ring a no-code line of 12.50, as the keypad and its OK would.
TEST_F(TypedAmountsWalk, TheNoCodeAmountOpensFocusedAndEnterConfirms)
{
    RetailPage* retail = reachRetail(0);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
    click(retail->findChild<QWidget*>(QStringLiteral("tileNoCode")));
    auto* box = dialog<GoodsWithNoCodeDialog>();
    ASSERT_NE(box, nullptr);
    QWidget* focused = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        focused = QApplication::focusWidget();
        return focused && (focused == box->textField() || box->textField()->isAncestorOf(focused));
    })) << (focused ? focused->metaObject()->className() : "nothing focused");
    const QPointer<GoodsWithNoCodeDialog> open(box);
    timedkeys::type(focused, QStringLiteral("12.5"), 1000, timedkeys::kPersonGap, true);
    ASSERT_TRUE(testutil::waitUntil([&] { return open.isNull(); })) << "the Enter confirms";
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(cart->goodsList[0].isNoCode, true);
    EXPECT_EQ(NumberUtil::money(cart->goodsList[0].sellPrice.value_or(0)), QStringLiteral("12.50"));
}
