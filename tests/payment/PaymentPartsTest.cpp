// The parts of a payment on their own: receipt and recharge jobs from a saved order, the
// recharge ticket text, the after-payment resets by order type and the success dialogs.
#include "payment/PaymentFixture.h"

#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "routes/cashier/settlement/payment/CashPaymentHandler.h"
#include "routes/cashier/settlement/payment/CountDownTimerService.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"

#include <QPushButton>

namespace {

// Builds an ordinary line with commodityType 1; savedSale() changes it to 2 for the add-on. The
// type picks how the quantity prints: 2 gives three decimals (0.5 as "0.500"), 1 gives two (2 as
// "2.00").
CommodityDetail detail(const char* name, double count, qint64 type, double price)
{
    CommodityDetail d;
    d.name = QString::fromUtf8(name);
    d.count = count;
    d.type = type;
    d.price = price;
    d.commodityType = 1;
    return d;
}

// The order the receipt tests share, whose figures must agree with each other. Rice 0.5 x 12 and
// tea 2 x 3 make the 12.00; the add-on's own price is not in that sum. Change one amount and the
// expected strings in the tests below change too.
SettleOrderInfoBean savedSale()
{
    SettleOrderInfoBean o;
    o.orderNo = QStringLiteral("XS1001");
    o.createTime = QStringLiteral("2026-12-14 09:30:00");
    o.payWay = 1;
    // 12.00 at list prices, 11.00 as sold (the tea at 2.50), 1.50 taken off the order.
    o.totalPrice = 12.0;
    // The tea's lower price: 2 x (3.00 - 2.50) = 1.00. With 1.00 of priceReduce and 0.50 of
    // wipeZero it makes 2.50 off, so 12.00 - 2.50 leaves the 9.50 paid.
    o.discount = 1.0;
    o.priceReduce = 1.0;
    o.wipeZero = 0.5;
    o.paidAmount = 9.5;
    o.collection = 50.0;
    // What is given back on the cash handed over: 50.00 - 9.50 = 40.50.
    o.changes = 40.5;
    CommodityDetail addOn = detail("Pearls", 1, 1, 1);
    addOn.commodityType = 2;
    CommodityDetail tea = detail("Tea", 2, 1, 3);
    tea.discountPrice = 2.5;
    o.detailList = std::vector<CommodityDetail>{detail("Rice", 0.5, 2, 12), tea, addOn};
    return o;
}

// Prints one saved order under three payment modes. Since the order stays the same, including its
// collection of 50.00 and change of 40.50, a difference between the rows can come only from the
// mode in the context.
TEST(PaymentTicketParams, SaleReceiptByPayMode)
{
    struct Case {
        PaymentMode mode;
        const char* preferential;
        const char* received;
        std::optional<QString> signer;
        bool openBox;
        const char* handedOver;
        const char* change;
    };
    const Case cases[] = {
        {PaymentMode::cash, "2.50", "9.50", std::nullopt, true, "50.00", "40.50"},
        // Only cash is handed over: any other way receives what it charged and gives nothing back.
        {PaymentMode::storedValue, "2.50", "9.50", std::nullopt, false, "9.50", "0.00"},
        // Signed is paid: the signer owes what the others pay, and no discount is made up.
        {PaymentMode::signBill, "2.50", "9.50", QStringLiteral("Lee Corp"), false, "9.50", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PaymentTicketParams::Context context;
        context.paymentMode = c.mode;
        // Set for each mode, so the rows without a signer show that the mode, not a name being
        // present, puts the signer on the receipt.
        context.signBillPerson = QStringLiteral("Lee Corp");
        const TicketPrintParam p = PaymentTicketParams::saleTicket(savedSale(), context);
        // The saved order's receivable, as its dialog and details say: the lines at their list
        // prices; the discount is all that was taken off, the tea's lower price with the rest.
        EXPECT_EQ(p.shouldReceiveAmount, QStringLiteral("12.00"));
        EXPECT_EQ(p.preferentialAmount, QString::fromLatin1(c.preferential));
        EXPECT_EQ(p.actualReceiveAmount, QString::fromLatin1(c.received));
        EXPECT_EQ(p.signBillPerson, c.signer);
        EXPECT_EQ(p.isOpenBox, c.openBox);
        // The order holds a collection of 50.00 in each case; outside cash the receipt passes over
        // it and repeats the 9.50 paid.
        EXPECT_EQ(p.recevieAmount, QString::fromLatin1(c.handedOver));
        EXPECT_EQ(p.changeAmount, QString::fromLatin1(c.change));
        // No table: no table line and no dine-in mark; no member: no member lines.
        EXPECT_FALSE(p.deskNumber);
        EXPECT_FALSE(p.dinnerType);
        EXPECT_FALSE(p.memberPhone);
    }
}

TEST(PaymentTicketParams, GoodsLinesSkipAddOnsAndShowWeighedQuantities)
{
    const std::vector<TicketPrintGoodsInfoBean> lines = PaymentTicketParams::goodsLines(savedSale());
    // Three lines were saved and the Pearls, with commodityType 2, are left out. This is an
    // assertion rather than an expectation because the checks below index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].goodsName, QStringLiteral("Rice"));
    EXPECT_EQ(lines[0].number, QStringLiteral("0.500"));
    EXPECT_EQ(lines[0].price, QStringLiteral("12.00"));
    // 0.5 x 12.00, worked out from the weight and the unit price.
    EXPECT_EQ(lines[0].totalAmount, QStringLiteral("6.00"));
    EXPECT_EQ(lines[1].number, QStringLiteral("2.00"));
    // At its list price: the receipt's discount holds what the lower price took off.
    EXPECT_EQ(lines[1].price, QStringLiteral("3.00"));
    // 2 x 3.00 and not 2 x 2.50. With the rice's 6.00 the printed lines add up to the receivable
    // of 12.00.
    EXPECT_EQ(lines[1].totalAmount, QStringLiteral("6.00"));
}

// A taxed line prints its taxes only when the sale charged any (a shop's tax switch off
// charges none, whatever the line carries).
TEST(PaymentTicketParams, LineTaxesOnlyWhenTheSaleChargedTaxes)
{
    // Tax charged, a charge of zero, and no charge recorded. The line carries the same 1.32 of VAT
    // each time, so only the order's rateAmount can hide it; zero and absent must behave alike.
    for (const std::optional<double> charged :
         {std::optional<double>(1.32), std::optional<double>(0.0), std::optional<double>()}) {
        // Absent is traced as -1 so that a failure there can be told from the zero case.
        SCOPED_TRACE(charged.value_or(-1));
        SettleOrderInfoBean o = savedSale();
        TaxBean vat;
        vat.commodityRate = 2;
        vat.name = QStringLiteral("VAT");
        vat.rateAmount = 1.32;
        (*o.detailList)[0].taxList = std::vector<TaxBean>{vat};
        o.rateAmount = charged;
        const TicketPrintParam p = PaymentTicketParams::saleTicket(o, PaymentTicketParams::Context{});
        EXPECT_EQ((*p.goodsBeans)[0].taxesInfo.has_value(), charged.value_or(0) != 0);
        EXPECT_EQ(p.taxAmount.has_value(), charged.value_or(0) != 0);
    }
}

TEST(PaymentTicketParams, TableAndMemberLines)
{
    SettleOrderInfoBean o = savedSale();
    // The area name brings its own trailing space; the table line must come out as "Hall A3", with
    // a single space between the two names.
    o.areaName = QStringLiteral("Hall ");
    o.deskName = QStringLiteral("A3");
    o.memberId = 5001;
    o.customerPhone = QStringLiteral("13900139000");
    o.point = 21;
    o.pointDeduction = 100;
    PaymentTicketParams::Context context;
    MemberInfoBean m;
    // The points balance comes from the member in the context (1201), while the points earned (21)
    // and spent (100) come from the order.
    m.point = 1201;
    context.member = m;
    context.memberAvailableBalance = 40;
    const TicketPrintParam p = PaymentTicketParams::saleTicket(o, context);
    EXPECT_EQ(p.deskNumber, QStringLiteral("Hall A3"));
    // Zero is a value here: a sale with a table carries the mark, whereas one without a table
    // leaves dinnerType unset.
    EXPECT_EQ(p.dinnerType, 0);
    EXPECT_EQ(p.memberPhone, QStringLiteral("13900139000"));
    EXPECT_EQ(p.memberGetPoint, QStringLiteral("21"));
    EXPECT_EQ(p.memberDeductionPoint, QStringLiteral("100"));
    EXPECT_EQ(p.memberPointBalance, QStringLiteral("1201"));
    EXPECT_EQ(p.memberStoreValueBalance, QStringLiteral("40.00"));
}

// Follows one recharge through several states of the same order and context, so each step builds
// on what the one before left set or reset.
TEST(PaymentTicketParams, RechargeReceiptPrintsTheRechargeRecordAndTheCashApart)
{
    SettleInfoParam settle;
    settle.orderType = OrderType::memberRecharge;
    settle.memberRechargeInfo = MemberRechargeInfoBean{};
    settle.memberRechargeInfo->rechargeAmount = 100.0;
    // The member's record read back after the recharge.
    MemberInfoBean before;
    before.balance = 120.0;
    before.giveBalance = 15.0;
    SettleOrderInfoBean o;
    o.customerPhone = QStringLiteral("13900139000");
    o.givenBalance = 10.0;
    PaymentTicketParams::Context context;
    context.paymentMode = PaymentMode::mobile;

    MemberRechargeTicketPrintParam p = PaymentTicketParams::rechargeTicket(o, context, settle, before);
    EXPECT_EQ(p.rechargeAmount, QStringLiteral("100.00"));
    // 120.00 of balance plus 15.00 given. The 100.00 recharged and the order's givenBalance of
    // 10.00 are not added, since the record already includes the recharge.
    EXPECT_EQ(p.storedValueTatalAmount, QStringLiteral("135.00"));
    EXPECT_EQ(p.cashierName, QString());
    EXPECT_FALSE(*p.isOpenBox);

    // Unlike the sale receipt, which prints "9.50" and "0.00" for a payment other than cash, the
    // recharge receipt leaves both amounts unset.
    EXPECT_FALSE(p.recevieAmount);
    EXPECT_FALSE(p.changeAmount);
    // Taken by mobile payment, its wallet unknown to the till: never "personal" on paper.
    o.payWay = 2;
    EXPECT_EQ(PaymentTicketParams::rechargeTicket(o, context, settle, before).payTpye,
              Messages::text(QStringLiteral("str_shoujizhifu")));
    // Zero is a real paySoft value, not a missing one: setting it replaces the general mobile
    // payment text with a more specific one.
    o.paySoft = 0;
    EXPECT_EQ(PaymentTicketParams::rechargeTicket(o, context, settle, before).payTpye,
              Messages::text(QStringLiteral("str_sjzfwx")));
    // Both are cleared so that the cash steps below depend on the context's payment mode alone.
    o.payWay.reset();
    o.paySoft.reset();

    // Cash handed over beyond the recharge is received and given back, not put on the card.
    o.collection = 150.0;
    // 150.00 handed over less 50.00 back is the 100.00 recharged, which is why the recharge and
    // the balance stay as they were.
    o.changes = 50.0;
    context.paymentMode = PaymentMode::cash;
    p = PaymentTicketParams::rechargeTicket(o, context, settle, before);
    EXPECT_EQ(p.rechargeAmount, QStringLiteral("100.00"));
    EXPECT_EQ(p.storedValueTatalAmount, QStringLiteral("135.00"));
    EXPECT_EQ(p.recevieAmount, QStringLiteral("150.00"));
    EXPECT_EQ(p.changeAmount, QStringLiteral("50.00"));
    EXPECT_TRUE(*p.isOpenBox);

    // The stored value the saved order says the back office holds comes first; without either
    // it is left blank, never worked out here.
    o.memberBalance = 140.0;
    // The order's 140.00 wins over the 135.00 that the member record would give.
    EXPECT_EQ(PaymentTicketParams::rechargeTicket(o, context, settle, before).storedValueTatalAmount,
              QStringLiteral("140.00"));
    o.memberBalance.reset();
    EXPECT_FALSE(PaymentTicketParams::rechargeTicket(o, context, settle, std::nullopt).storedValueTatalAmount);
}

// Renders the same recharge under three sets of switches. The empty set shows what does not depend
// on a switch: the title, the masked phone, the recharged amount and the stored value.
TEST(MemberRechargeTicket, FixedLinesAlwaysPrintAndEachSwitchGatesItsOwn)
{
    // The title is compared with its English text, so the language has to be fixed before the
    // template is rendered.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    MemberRechargeTicketPrintParam p;
    p.shopName = QStringLiteral("Korvane Shop");
    p.orderNo = QStringLiteral("XS1001");
    p.settleDate = QStringLiteral("2026-12-14 09:30:00");
    p.memberPhone = QStringLiteral("13900139000");
    p.rechargeAmount = QStringLiteral("100.00");
    p.giveAmount = QStringLiteral("10.00");
    p.storedValueTatalAmount = QStringLiteral("135.00");
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;

    struct Case {
        std::vector<int> on;
        bool shop, time, gift;
    };
    // Each row names the switches turned on and which of the three optional lines must then
    // appear; the others must be missing.
    const Case cases[] = {{{}, false, false, false}, {{3, 6, 41}, true, false, true}, {{5}, false, true, false}};
    for (const Case& c : cases) {
        const QString t = MemberRechargeOrderPrintTemplate(printer, p, attributesOn(c.on)).createTemplate();
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QStringLiteral("Member recharge")));
        // Masked as on the sale receipt.
        EXPECT_TRUE(t.contains(QStringLiteral("139****9000")));
        EXPECT_TRUE(t.contains(QStringLiteral("100.00")));
        EXPECT_TRUE(t.contains(QStringLiteral("135.00")));
        EXPECT_EQ(t.contains(QStringLiteral("Korvane Shop")), c.shop);
        EXPECT_EQ(t.contains(QStringLiteral("2026-12-14")), c.time);
        // A plain search is enough: neither "100.00" nor "135.00" contains "10.00", so only the
        // gift line can match.
        EXPECT_EQ(t.contains(QStringLiteral("10.00")), c.gift);
    }
}

// Amounts are rounded to two decimals before zeros are dropped: 19.999 becomes 20.00 and then
// "20", and the binary remainder of 0.1 + 0.2 disappears. Only zeros after the point go, so 100
// keeps its own.
TEST(PaymentSpeech, AmountsReadAsMoneyWithoutTrailingZeros)
{
    const std::pair<double, const char*> cases[]
        = {{100, "100"}, {12.5, "12.5"}, {12.35, "12.35"}, {0, "0"}, {0.1 + 0.2, "0.3"}, {19.999, "20"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(BasePaymentHandler::speechAmount(amount), QString::fromLatin1(text));
}

class AfterPaymentTest : public PaymentTest { };

// Runs the after-payment work once per order type and checks four effects: cart emptied, member
// logged out, offline order counter raised by one, recharge event sent. The effects are
// independent: a refund by goods empties the cart but keeps the member, and a cashier sale without
// an industry mode has none of them.
TEST_F(AfterPaymentTest, ResetsFollowTheOrderType)
{
    struct Case {
        const char* name;
        std::optional<OrderType> type;
        std::optional<IndustryMode> industry;
        bool refund;
        bool cartCleared, memberOut, counted, rechargeEvent;
    };
    const Case cases[] = {
        {"sale without industry", OrderType::cashier, std::nullopt, false, false, false, false, false},
        {"retail sale", OrderType::cashier, IndustryMode::retail, false, true, true, true, false},
        {"refund by order", OrderType::refundByOrder, std::nullopt, true, false, false, true, false},
        {"refund by goods", OrderType::refundByGoods, std::nullopt, true, true, false, true, false},
        {"member recharge", OrderType::memberRecharge, std::nullopt, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(10, 0);
        // Each case starts with goods in the cart and a member logged in, so an unwanted reset
        // shows up as a loss.
        cart.goodsList = {line(1, 5, 1)};
        SettleInfoParam order;
        order.orderType = c.type;
        order.industryMode = c.industry;
        SettlementController settlement(order);
        settlement.isRefund = c.refund;
        // The current settlement is a pointer to a local of this pass, so it is set back to null
        // before the pass ends.
        SettlementController::setCurrent(&settlement);
        int events = 0;
        EventSubscription sub = EventManager::instance().on<MemberRechargeSuccessEvent>(
            [&](const MemberRechargeSuccessEvent&) { ++events; });
        // The counter belongs to a singleton and carries over from case to case, so only its rise
        // from this point is compared.
        const int counter = OfflineOrderController::instance().counter();

        CashPaymentHandler handler;
        handler.init();
        handler.doBusinessAfterOnPaySuccess();
        const auto asTheCaseSays = [&] {
            return cart.goodsList.empty() == c.cartCleared && !member->isMemberLogin() == c.memberOut
                && OfflineOrderController::instance().counter() == counter + (c.counted ? 1 : 0)
                && events == (c.rechargeEvent ? 1 : 0);
        };
        ASSERT_TRUE(testutil::deliverPosted(2));
        // Waiting alone proves nothing for a case that expects no change, as its condition is true
        // from the start. It must also stay true for a while, which catches a reset or a second
        // event that arrives late.
        EXPECT_TRUE(testutil::waitUntil(asTheCaseSays) && testutil::holdsFor(asTheCaseSays, 50));

        // The same four conditions one by one, so that a failure names the effect that went wrong.
        EXPECT_EQ(cart.goodsList.empty(), c.cartCleared);
        EXPECT_EQ(!member->isMemberLogin(), c.memberOut);
        EXPECT_EQ(OfflineOrderController::instance().counter(), counter + (c.counted ? 1 : 0));
        EXPECT_EQ(events, c.rechargeEvent ? 1 : 0);
        // The handler writes to this pass's local event count, so it is cancelled before that
        // count goes out of scope.
        sub.cancel();
        SettlementController::setCurrent(nullptr);
        member->logout();
    }
}

class SuccessDialogTest : public PaymentTest {
protected:
    // Starts the dialog without awaiting its result, since the test itself has to close it. The
    // count-down is then held, leaving the tests to move it with tick().
    PaySuccessDialog* show(PaySuccessDialog* dialog)
    {
        startDetached(PaySuccessDialog::showAndWait(&nav, dialog), &nav, QStringLiteral("show"));
        PaySuccessDialog* shown = waitForDialog<PaySuccessDialog>();
        holdCountDown(shown);
        return shown;
    }
};

TEST_F(SuccessDialogTest, CountDownButtonAndManualClose)
{
    // Closed at count 1 by the button: one route closes, later ticks close nothing more.
    PaySuccessDialog* dialog = show(new MobilePaySuccessDialog(MobilePaySuccessDialogParam{}));
    ASSERT_NE(dialog, nullptr);
    // Two ticks bring the count to 1, which the button's text carries, so the click below comes
    // before the count has run out.
    tick(dialog, 2);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose"))->text(),
              Messages::text(QStringLiteral("str_guanbi"), {QStringLiteral("1")}));
    // The click may delete the dialog and its timer with it; the QPointer then turns null instead
    // of dangling. If the timer is still there, it must have stopped, and one more tick must do no
    // harm.
    QPointer<CountDownTimerService> countDown = dialog->countDownTimer();
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    if (countDown) {
        EXPECT_FALSE(countDown->isActive());
        countDown->tick();
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<PaySuccessDialog*>(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_FALSE(nav.canPop());

    // A tap beside the card does not close it; with manual closing on, neither do ticks.
    config().manualCloseSwitch = true;
    dialog = show(new SignBillPaySuccessDialog(SignBillPaySuccessDialogParam{12.5}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose"))->text(),
              Messages::text(QStringLiteral("str_order_payment_success_dialog_close")));
    EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥12.50"));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    // Three ticks would have used up the count in the first half of this test, where two left it
    // at 1.
    tick(dialog, 3);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Staying open can only be shown over a stretch of time, so the dialog must still be there
    // throughout it.
    ASSERT_TRUE(testutil::holdsFor([&] { return nav.findChild<PaySuccessDialog*>() != nullptr; }, 100));
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<PaySuccessDialog*>(); }));
}

// The parameters are positive, 30.00 less 5.00 making 25.00; the dialog adds the minus signs
// itself. The 5.00 is passed in on purpose: it must show as zero, and without a sign.
TEST_F(SuccessDialogTest, RefundShowsMinusAmountsAndNoDiscount)
{
    PaySuccessDialog* dialog = show(new RefundSuccessDialog(RefundSuccessDialogParam{30.0, 5.0, 25.0}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(label(dialog, "totalAmount"), QStringLiteral("-¥30.00"));
    EXPECT_EQ(label(dialog, "discountAmount"), QStringLiteral("¥0.00"));
    EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("-¥25.00"));
    EXPECT_EQ(label(dialog, "successHeaderText"), text("str_tuihuochengong"));
    // Closing the dialog lets the detached showAndWait() finish before the fixture is torn down.
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<PaySuccessDialog*>(); }));
}

} // namespace
