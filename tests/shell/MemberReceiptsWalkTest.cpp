// A member's receipts on the demo back office, read off the paper of a receipt printer on
// loopback: an Americano paid in cash and reprinted from the orders tab, one signed for a
// company and its details, and a recharge of 100 with a 20 gift paid with 200 in cash and its
// reprint.
#include "DemoShellFixture.h"

#include "EscPosText.h"
#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/input/CommonRawKeyboardTextField.h"

#include <QLabel>
#include <QRegularExpression>

using namespace shelltest;

namespace {

class MemberReceiptsWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        // As main() wires the program.
        installProgramHooks();
        installMemberHooks();
        ASSERT_TRUE(receipt.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration&) { return receipt.port(); });
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->offlineOrderCount = 1;
        cashier.printCountBean->memberRechargeCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        DemoShellFixture::TearDown();
        NetworkAdapter::setPortForTesting(nullptr);
    }

    // The paper of every job the printer got since it was cleared, once each job is done.
    // What the receipt printer got, once idle; with `awaited`, once that text is on the paper too
    // (a late job of an earlier print may close the first connection).
    QString printed(const QString& awaited = {})
    {
        EXPECT_TRUE(receipt.waitForClosed(1) && testutil::waitUntil([&] {
                        return PrintQueue::instance().isIdle()
                            && (awaited.isEmpty() || escpostext::render(receipt.allBytes()).contains(awaited));
                    })
                    && receipt.waitForClosed(receipt.connectionCount()))
            << awaited.toStdString();
        return escpostext::render(receipt.allBytes());
    }

    // The figure at the end of the paper's line captioned by the text of `key`.
    static QString figure(const QString& paper, const char* key) { return figureOn(paper, key); }

    // The number of the last order on the paper: a slow earlier job may still have printed first.
    static QString lastOrderNo(const QString& paper)
    {
        QString last;
        for (auto it = QRegularExpression(QStringLiteral("XS\\d+")).globalMatch(paper); it.hasNext();)
            last = it.next().captured();
        return last;
    }

    // The demo member logged in from the retail tab's member tile, unless still logged in.
    void memberLogin()
    {
        if (MemberController::current()->isMemberLogin())
            return;
        DemoShellFixture::memberLogin(QStringLiteral("13900139000"));
    }

    // The settlement opened, its receipt switch on.
    SettlementMainPage* settlement()
    {
        auto* page = dialog<SettlementMainPage>();
        EXPECT_NE(page, nullptr) << toasts.join('|').toStdString();
        if (page && !SettlementController::enablePrintTicketSwitch())
            click(page->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); });
        receipt.clear();
        return page;
    }

    void confirm(SettlementMainPage* page)
    {
        auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    }

    FakePrinter receipt;
};

TEST_F(MemberReceiptsWalk, ReprintedCashSaleSignedSaleAndRechargePrintWhatWasPaid)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    const auto ringUpAmericano = [&] {
        ASSERT_NO_FATAL_FAILURE(memberLogin());
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    };

    // 1. Paid in cash, then reprinted from the orders tab: the member's balances as first printed.
    ASSERT_NO_FATAL_FAILURE(ringUpAmericano());
    SettlementMainPage* page = settlement();
    ASSERT_NE(page, nullptr);
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    ASSERT_NO_FATAL_FAILURE(confirm(page));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const QString sale = printed();
    const QString points = figure(sale, "str_jifenyue8");
    const QString stored = figure(sale, "str_chuzhiyue8");
    ASSERT_FALSE(points.isEmpty()) << sale.toStdString();
    EXPECT_EQ(stored, QStringLiteral("230.50")) << sale.toStdString();
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    QString orderNo = lastOrderNo(sale);
    ASSERT_FALSE(orderNo.isEmpty());
    const auto saleRow = [&] { return orderRow(orderNo); };
    // The details page of this sale, once shown with its print button: an earlier order's page
    // may linger while the pane replaces it.
    const auto saleDetails = [&]() -> OrderDetailsPage* {
        for (OrderDetailsPage* details : window->findChildren<OrderDetailsPage*>()) {
            QWidget* print = details->findChild<QWidget*>(QStringLiteral("orderPrintButton"));
            if (!details->isVisible() || !print || !print->isVisible())
                continue;
            for (QLabel* l : details->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(orderNo))
                    return details;
        }
        return nullptr;
    };
    const auto detailsOfSale = [&] { return saleDetails() != nullptr; };
    const auto printSale = [&] {
        receipt.clear();
        OrderDetailsPage* details = saleDetails();
        ASSERT_NE(details, nullptr);
        click(details->findChild<QWidget*>(QStringLiteral("orderPrintButton")));
    };
    // The texts the details of this sale show.
    const auto detailTexts = [&] {
        QStringList texts;
        if (OrderDetailsPage* details = saleDetails())
            for (QLabel* l : details->findChildren<QLabel*>())
                if (l->isVisible())
                    texts << l->text();
        return texts;
    };
    ASSERT_TRUE(tapUntil(saleRow, detailsOfSale)) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(printSale());
    const QString reprint = printed();
    EXPECT_EQ(figure(reprint, "str_jifenyue8").toDouble(), points.toDouble()) << reprint.toStdString();
    EXPECT_EQ(figure(reprint, "str_chuzhiyue8"), stored);
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tileMember")) != nullptr; }));

    // 2. Signed for a company: the receipt takes nothing off and receives what was signed.
    ASSERT_NO_FATAL_FAILURE(ringUpAmericano());
    page = settlement();
    ASSERT_NE(page, nullptr);
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_signBill")));
    ASSERT_NO_FATAL_FAILURE(tap("signBillPersonBox"));
    ASSERT_NO_FATAL_FAILURE(tap("signBillPerson_0"));
    ASSERT_NO_FATAL_FAILURE(tap("signBillConfirm"));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const QString signedSale = printed(QStringLiteral("Lee Trading Co."));
    // The Americano at 18.00 signed for at the member's 16.00: the receipt says what the saved
    // order says, the member price as the discount.
    EXPECT_EQ(figure(signedSale, "str_yingshoujine8"), QStringLiteral("18.00")) << signedSale.toStdString();
    EXPECT_EQ(figure(signedSale, "str_youhuizongji8"), QStringLiteral("2.00")) << signedSale.toStdString();
    EXPECT_EQ(figure(signedSale, "str_shishoujine8"), QStringLiteral("16.00"));
    EXPECT_TRUE(signedSale.contains(Messages::text(QStringLiteral("str_qiandanren8"))));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    // Received is what was signed, with no change; the company that signed is named on the
    // paper, in the order's details and on its reprint.
    const auto receivedAsSigned = [&](const QString& paper) {
        EXPECT_EQ(figure(paper, "str_shoukuanjine8"), figure(paper, "str_shishoujine8")) << paper.toStdString();
        EXPECT_EQ(figure(paper, "str_zhaolingjine8"), QStringLiteral("0.00")) << paper.toStdString();
        EXPECT_TRUE(paper.contains(QStringLiteral("Lee Trading Co."))) << paper.toStdString();
    };
    receivedAsSigned(signedSale);
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    orderNo = lastOrderNo(signedSale);
    ASSERT_FALSE(orderNo.isEmpty());
    ASSERT_TRUE(tapUntil(saleRow, detailsOfSale)) << toasts.join('|').toStdString();
    const QString signerCaption = Messages::text(QStringLiteral("str_sign_bill_person"));
    EXPECT_TRUE(testutil::waitUntil([&] {
        return detailTexts().filter(signerCaption).join(QString()).contains(QStringLiteral("Lee Trading Co."));
    })) << detailTexts().join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(printSale());
    receivedAsSigned(printed());
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tileMember")) != nullptr; }));

    // 3. A recharge of 100 with a 20 gift, 200 handed over: 120 onto the card, 100 back.
    ASSERT_NO_FATAL_FAILURE(memberLogin());
    ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
    auto* detail = dialog<MemberInfoDialog>();
    ASSERT_NE(detail, nullptr);
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    ASSERT_NO_FATAL_FAILURE(tap("memberInfoRecharge"));
    auto* recharge = dialog<MemberRechargeDialog>();
    ASSERT_NE(recharge, nullptr);
    auto* keypad = recharge->findChild<NumberKeyBoardWidget*>(QStringLiteral("memberRechargeKeyboard"));
    ASSERT_NE(keypad, nullptr);
    auto* rechargeField = recharge->findChild<CommonRawKeyboardTextField*>(QStringLiteral("rechargeAmountField"));
    auto* giveField = recharge->findChild<CommonRawKeyboardTextField*>(QStringLiteral("giveAmountField"));
    ASSERT_TRUE(rechargeField && giveField);
    for (const char* key : {"1", "0", "0"})
        click(keypad->keyWidget(QString::fromLatin1(key)));
    ASSERT_TRUE(testutil::waitUntil([&] { return rechargeField->shownText() == QStringLiteral("100"); }));
    click(giveField);
    testutil::spin();
    for (const char* key : {"2", "0"})
        click(keypad->keyWidget(QString::fromLatin1(key)));
    ASSERT_TRUE(testutil::waitUntil([&] { return giveField->shownText() == QStringLiteral("20"); }))
        << rechargeField->shownText().toStdString() << " / " << giveField->shownText().toStdString();
    click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
    page = settlement();
    ASSERT_NE(page, nullptr);
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    auto* amounts = page->findChild<SettleCommonPage*>();
    ASSERT_NE(amounts, nullptr);
    click(page->findChild<QWidget*>(QStringLiteral("settleCollectionField")));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
    auto* settleKeys = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(settleKeys, nullptr);
    for (const char* key : {"2", "0", "0"})
        click(settleKeys->keyWidget(QString::fromLatin1(key)));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->text() == QStringLiteral("200"); }))
        << amounts->collectionField()->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(confirm(page));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const QString rechargeSlip = printed();
    const std::pair<const char*, const char*> figures[] = {
        {"str_chongzhijine8", "100.00"}, {"str_zengsongjine8", "20.00"},  {"str_chuzhizonge8", "350.50"},
        {"str_shoukuanjine8", "200.00"}, {"str_zhaolingjine8", "100.00"},
    };
    for (const auto& [key, value] : figures)
        EXPECT_EQ(figure(rechargeSlip, key), QString::fromLatin1(value)) << key << "\n" << rechargeSlip.toStdString();

    // The member's phone is masked on the slip and on its reprint, as on a sale receipt.
    const auto masked = [](const QString& paper) {
        EXPECT_TRUE(paper.contains(QStringLiteral("139****9000"))) << paper.toStdString();
        EXPECT_FALSE(paper.contains(QStringLiteral("13900139000"))) << paper.toStdString();
    };
    masked(rechargeSlip);
    if (auto* stillOpen = window->findChild<MemberInfoDialog*>()) {
        ASSERT_NO_FATAL_FAILURE(closeDialog(stillOpen));
    }
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    orderNo = lastOrderNo(rechargeSlip);
    ASSERT_FALSE(orderNo.isEmpty()) << rechargeSlip.toStdString();
    ASSERT_TRUE(tapUntil(saleRow, detailsOfSale)) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(printSale());
    masked(printed());
}

} // namespace
