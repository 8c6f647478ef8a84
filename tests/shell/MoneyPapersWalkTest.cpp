// Money in and out as a cashier meets it on the demo back office, read off the screen, the paper
// of a receipt printer on loopback with the cash drawer behind it, and what the demo booked: Chen
// Jia's recharges of 100 with a 10 gift in a shop with a 6 % order tax, in cash and by card with
// the bank's fee passed on, and yesterday's combined payment refunded whole from its details.
#include "DemoShellFixture.h"

#include "EscPosText.h"
#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
#include "common/Constant.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"
#include "enums/PaymentMode.h"

#include <QLabel>
#include <QPushButton>

using namespace shelltest;

namespace {

// The cash drawer's pulse on the receipt printer.
const QByteArray kDrawerPulse("\x1b\x70\x00\x50\x50", 5);

class MoneyPapersWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        // The demo shop charges a 6 % order tax.
        demoDataPatch
            = Json{{"answers",
                    {{"EsShopTax/list",
                      Json::array({{{"id", 1}, {"shopId", 101}, {"type", 1}, {"rateType", 2}, {"rate", 6}}})}}}};
        DemoShellFixture::SetUp();
        installProgramHooks();
        installMemberHooks();
        ASSERT_TRUE(receipt.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration&) { return receipt.port(); });
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->offlineOrderCount = 1;
        cashier.printCountBean->memberRechargeCount = 1;
        cashier.printCountBean->returnOrderCount = 1;
        cashier.relationMoneyBox = true;
        PrinterConfigurationHandler::saveConfiguration(cashier);
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        DemoShellFixture::TearDown();
        NetworkAdapter::setPortForTesting(nullptr);
    }

    // What the receipt printer got, once a job closed and the queue is idle.
    QByteArray printedBytes()
    {
        EXPECT_TRUE(receipt.waitForClosed(1) && testutil::waitUntil([] { return PrintQueue::instance().isIdle(); })
                    && receipt.waitForClosed(receipt.connectionCount()));
        return receipt.allBytes();
    }

    // Chen Jia's stored value on the demo, in cents.
    qint64 storedValue() const
    {
        const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
        const Json m = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, Json(), token)
                           .body["data"];
        return SettlementController::centsOf(m.value("balance", 0.0))
            + SettlementController::centsOf(m.value("giveBalance", 0.0));
    }

    // From the member tile: the recharge dialog with 100 and a 10 gift, then its settlement with
    // the receipt switch on.
    SettlementMainPage* rechargeHundredWithGift()
    {
        tap("tileMember");
        auto* detail = dialog<MemberInfoDialog>();
        EXPECT_NE(detail, nullptr);
        // The recharge opens once the member's record is read.
        testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); });
        tapUntil([&] { return shown(QStringLiteral("memberInfoRecharge")); },
                 [&] { return window->findChild<MemberRechargeDialog*>() != nullptr; });
        auto* recharge = dialog<MemberRechargeDialog>();
        EXPECT_NE(recharge, nullptr);
        if (!recharge)
            return nullptr;
        auto* keypad = recharge->findChild<NumberKeyBoardWidget*>(QStringLiteral("memberRechargeKeyboard"));
        for (const char* key : {"1", "0", "0"})
            click(keypad->keyWidget(QString::fromLatin1(key)));
        click(recharge->findChild<QWidget*>(QStringLiteral("giveAmountField")));
        testutil::spin();
        for (const char* key : {"1", "0"})
            click(keypad->keyWidget(QString::fromLatin1(key)));
        click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
        auto* page = dialog<SettlementMainPage>();
        EXPECT_NE(page, nullptr) << toasts.join('|').toStdString();
        if (page && !SettlementController::enablePrintTicketSwitch())
            click(page->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); });
        receipt.clear();
        return page;
    }

    QString shownAmount(SettlementMainPage* page, const char* name) const
    {
        auto* l = page->findChild<CommonTextLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }

    // Leaves the member dialogs that stayed open behind the recharge.
    void closeMemberDialogs()
    {
        if (auto* recharge = window->findChild<MemberRechargeDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(recharge));
        }
        if (auto* detail = window->findChild<MemberInfoDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(detail));
        }
    }

    FakePrinter receipt;
};

TEST_F(MoneyPapersWalk, ARechargeTakesItsAmountInCashAndByCardWithTheBankFee)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    const qint64 start = storedValue();
    const QString rmb = Constant::rmb_sysbol();

    // 1. In cash: the screen asks 100.00 (no tax on stored value), the paper and the demo agree.
    SettlementMainPage* page = rechargeHundredWithGift();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownAmount(page, "settlePaidAmount"), rmb + QStringLiteral("100.00"));
    // The pay modes a recharge can take: no stored value, no sign bill to tap and be refused.
    QStringList modes;
    for (QWidget* mode : page->findChild<QWidget*>(QStringLiteral("settlementMenu"))->findChildren<QWidget*>())
        if (mode->objectName().startsWith(QStringLiteral("payMode_")))
            modes << mode->objectName();
    EXPECT_EQ(modes,
              (QStringList{QStringLiteral("payMode_mobile"), QStringLiteral("payMode_cash"),
                           QStringLiteral("payMode_card")}));
    ASSERT_NO_FATAL_FAILURE(payInCash(page));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const QString cashSlip = escpostext::render(printedBytes());
    const std::pair<const char*, const char*> cashFigures[]
        = {{"str_chongzhijine8", "100.00"}, {"str_zengsongjine8", "10.00"}, {"str_shoukuanjine8", "100.00"}};
    for (const auto& [key, value] : cashFigures)
        EXPECT_EQ(figureOn(cashSlip, key), QString::fromLatin1(value)) << key << "\n" << cashSlip.toStdString();
    EXPECT_EQ(figureOn(cashSlip, "str_shishouu"), QString()) << cashSlip.toStdString();
    EXPECT_EQ(storedValue(), start + 11000);
    EXPECT_EQ(figureOn(cashSlip, "str_chuzhizonge8"), NumberUtil::money(double(storedValue()) / 100.0));
    Json booked = newestOrder();
    EXPECT_EQ(SettlementController::centsOf(booked.value("paidAmount", 0.0)), 10000) << booked.dump();
    EXPECT_EQ(SettlementController::centsOf(booked.value("rateAmount", 0.0)), 0);
    ASSERT_NO_FATAL_FAILURE(closeMemberDialogs());

    // 2. By card at the bank that takes 0.6 %: 100.60 paid, 100.00 and the gift on the card.
    page = rechargeHundredWithGift();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(payByCardUnconfirmed(page));
    EXPECT_TRUE(receipt.allBytes().isEmpty());
    ASSERT_NO_FATAL_FAILURE(tap("cardConfirmReceipt"));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const QString cardSlip = escpostext::render(printedBytes());
    EXPECT_EQ(figureOn(cardSlip, "str_chongzhijine8"), QStringLiteral("100.00")) << cardSlip.toStdString();
    EXPECT_EQ(figureOn(cardSlip, "str_zengsongjine8"), QStringLiteral("10.00"));
    // What the card took, and the bank's fee in it.
    EXPECT_EQ(figureOn(cardSlip, "str_shishouu"), QStringLiteral("100.60")) << cardSlip.toStdString();
    EXPECT_EQ(figureOn(cardSlip, "str_order_fees_amount"), QStringLiteral("0.60")) << cardSlip.toStdString();
    EXPECT_EQ(storedValue(), start + 22000);
    EXPECT_EQ(figureOn(cardSlip, "str_chuzhizonge8"), NumberUtil::money(double(storedValue()) / 100.0));
    booked = newestOrder();
    EXPECT_EQ(SettlementController::centsOf(booked.value("paidAmount", 0.0)), 10060) << booked.dump();
    EXPECT_EQ(SettlementController::centsOf(booked.value("commission", 0.0)), 60);
    EXPECT_EQ(SettlementController::centsOf(booked.value("rateAmount", 0.0)), 0);
    // The till's member bar holds what the demo holds.
    const std::optional<MemberInfoBean> shown = MemberController::current()->memberInfo();
    ASSERT_TRUE(shown);
    EXPECT_EQ(SettlementController::centsOf(shown->balance) + SettlementController::centsOf(shown->giveBalance),
              storedValue());
    ASSERT_NO_FATAL_FAILURE(closeMemberDialogs());
}

TEST_F(MoneyPapersWalk, ACombinedPaymentRefundedWholeNamesBothWaysAndOpensTheDrawerForItsCash)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    // Chen Jia is at the till, logged in.
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    // Yesterday's 37.50: 20.00 in cash and 17.50 from Chen Jia's stored value.
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    const auto combinedRow = [&]() -> QWidget* {
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("orderRow")))
            if (auto* amount = row->findChild<QLabel*>(QStringLiteral("orderRowAmount"));
                row->isVisible() && amount && amount->text().endsWith(QStringLiteral("37.50")))
                return row;
        return nullptr;
    };
    const auto wholeRefundButton = [&] {
        auto* button = qobject_cast<QPushButton*>(shown(QStringLiteral("orderRefundButton")));
        return button && button->text() == Messages::text(QStringLiteral("str_order_detail_whole_order_refund"))
            && allAnswered();
    };
    ASSERT_TRUE(tapUntil(combinedRow, wholeRefundButton)) << toasts.join('|').toStdString();
    const qint64 before = storedValue();
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
    ShowAlertDialog* confirm = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (confirm = window->findChild<ShowAlertDialog*>()) != nullptr; }));
    click(confirm->buttons().at(1));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return toasts.contains(Messages::text(QStringLiteral("str_order_info_whole_order_refund_success_hint")));
    })) << toasts.join('|').toStdString();

    const QByteArray bytes = printedBytes();
    const QString paper = escpostext::render(bytes);
    EXPECT_EQ(bytes.count(kDrawerPulse), 1) << paper.toStdString();
    const QStringList rows = paper.split(QLatin1Char('\n'));
    const auto rowOf = [&rows](const QString& start) {
        for (const QString& row : rows)
            if (row.trimmed().startsWith(start))
                return row.trimmed();
        return QString();
    };
    EXPECT_FALSE(rowOf(Messages::text(QStringLiteral("str_print_refund_way"))).isEmpty()) << paper.toStdString();
    EXPECT_TRUE(rowOf(OrderCommonHandler::getPayWay(1, std::nullopt)).endsWith(QStringLiteral(" 20.00")))
        << paper.toStdString();
    EXPECT_TRUE(rowOf(OrderCommonHandler::getPayWay(5, std::nullopt)).endsWith(QStringLiteral(" 17.50")))
        << paper.toStdString();
    EXPECT_EQ(figureOn(paper, "str_tuihuojine8"), QStringLiteral("37.50"));
    // The demo gave the stored value back to the card, once.
    EXPECT_EQ(storedValue(), before + 1750);
    // The member bar shows it without her being opened again.
    const auto shownStoredValue = [] {
        const std::optional<MemberInfoBean>& shown = MemberController::current()->memberInfo();
        return shown ? SettlementController::centsOf(shown->balance) + SettlementController::centsOf(shown->giveBalance)
                     : qint64(-1);
    };
    EXPECT_TRUE(testutil::waitUntil([&] { return shownStoredValue() == storedValue(); })) << shownStoredValue();
}

// This morning's Caffe latte paid by mobile, which the demo booked as WeChat, returned from the
// orders tab: the return opens on mobile payment (the shop refunds the original way), its paper
// and its details say WeChat, and the demo's return names WeChat as its channel and wallet.
TEST_F(MoneyPapersWalk, AMobileSaleReturnedFromTheOrdersTabNamesItsOwnWallet)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const auto listed = [&] {
        DemoBackOffice::Query all;
        all.insert(QStringLiteral("size"), QStringLiteral("500"));
        return demo->answer("GET", QStringLiteral("OrderOffline/appList"), all, Json(), token).body["data"]["content"];
    };
    std::string latte;
    for (const Json& row : listed())
        if (row.value("payWay", Json()) == 2 && row.value("createTime", std::string()).ends_with("09:40:31"))
            latte = row.value("orderNo", std::string());
    ASSERT_FALSE(latte.empty());

    ASSERT_NO_FATAL_FAILURE(openOnOrdersTab(home, QString::fromStdString(latte)));
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("orderRefundConfirm")) && allAnswered(); }));
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundConfirm"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_EQ(settlement->controller()->paymentModeValue(), PaymentMode::mobile);
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    receipt.clear();
    click(settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
              ->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());

    // The paper: WeChat, and no drawer for money that went back to the wallet.
    const QByteArray bytes = printedBytes();
    const QString paper = escpostext::render(bytes);
    EXPECT_TRUE(paper.contains(OrderCommonHandler::settledPayWay(2, 0))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(OrderCommonHandler::settledPayWay(2, 1))) << paper.toStdString();
    EXPECT_EQ(bytes.count(kDrawerPulse), 0) << paper.toStdString();
    // The demo's return: WeChat as its channel and its wallet.
    std::string returned;
    for (const Json& refund : demo->savedRefunds())
        if (refund.value("originalOrderNo", std::string()) == latte) {
            EXPECT_EQ(refund.value("refundType", Json()), Json(1)) << refund.dump();
            EXPECT_EQ(refund.value("paySoft", Json()), Json(0)) << refund.dump();
            returned = refund.value("orderNo", std::string());
        }
    ASSERT_FALSE(returned.empty());
    // Its details on the orders tab.
    ASSERT_NO_FATAL_FAILURE(openOnOrdersTab(home, QString::fromStdString(returned)));
    auto* way = qobject_cast<QLabel*>(shown(QStringLiteral("orderPayType")));
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->text(), Messages::text(QStringLiteral("str_tkfssjzfwx")));
}

} // namespace
