// Mobile payment on the settlement page and the self-service page, against the stub back
// office: the order's payment link and its polling, the shop's fixed codes, scanned customer
// codes with their wait, and the bounds of that wait, stepped by hand on the test clock.
#include "payment/PaymentFixture.h"

#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/settlement/MobilePayFastCashierPage.h"
#include "routes/cashier/settlement/MobilePayScanCodePage.h"
#include "routes/cashier/settlement/payment/PayStepTimer.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QPushButton>

#include <deque>

namespace {

// The eighteen digits get past the page's own check, which turns "12345" away. They don't decide
// the outcome: the reply set for PayOrder/scannedPay does, so the same code can be paid, refused,
// left waiting or dropped.
const QString kPaidCode = QStringLiteral("134567890123450001");

// Answer to a status query. For a scanned code, (0, "DEAL") keeps the wait going and (1, "") ends
// it as paid. For the payment link, (0, "1") goes on polling and (0, "X") stops it as failed,
// while (1, "SUCCESS") still has to be confirmed by the order's own isPay.
Reply status(int value, const char* payStatus)
{
    return Reply::envelope(Json{{"status", value}, {"payStatus", payStatus}}, 0);
}

// An answer that arrives but says no, unlike dropped(). The code decides what follows a charge:
// 1002 starts the wait for the customer, 500 ends in the failure alert. The text goes under both
// msg and message, and data is null.
Reply refusal(int code, const char* msg)
{
    return Reply::json(Json{{"code", code}, {"msg", msg}, {"message", msg}, {"data", nullptr}});
}

// A request that gets no answer, so the page can't tell whether the customer was charged and has
// to ask for the order's status.
Reply dropped()
{
    Reply r;
    r.dropConnection = true;
    return r;
}

// Runs mobile payments with time under the test's control. The clock reads now, and the pauses
// between status queries land in steps instead of a timer, so a test moves a payment on by calling
// step(), and can close a page between scheduling a step and running it.
class MobilePaymentTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // The lambda reads the member at each call, so adding to now moves the time the program
        // sees.
        Clock::set([this] { return now; });
        // Nothing scheduled runs by itself; it waits here until a test takes it out. An empty
        // queue therefore proves that no further query is planned.
        PayStepTimer::setScheduler([this](int delayMs, PayStepTimer::Step step) {
            steps.push_back({delayMs, std::move(step)});
        });
        // Starts from the payment link, with no fixed codes; tests of the other two ways call
        // configure() again before they open the page.
        configure(0, QString(), QString());
        ok("GET", "PayOrder/getPayLink", Json{{"resp_data", Json{{"counter_url", "https://pay.test/o/1"}}}});
        // Unpaid until a test says otherwise. The bounded wait relies on this one entry for its
        // whole run of queries.
        stub.onSequence("GET", "PayOrder/getOrderPayStatus", {status(0, "DEAL")});
    }
    void TearDown() override
    {
        // The scheduler outlives the fixture and its lambda holds this, so it is taken out first;
        // a step scheduled during or after the teardown would otherwise be pushed into a destroyed
        // queue.
        PayStepTimer::setScheduler({});
        PaymentTest::TearDown();
    }

    // The code flag picks what the customer display is sent: without a value it asks for the
    // customer's code (type 1), 0 shows the payment link (type 2) and 1 shows the shop's fixed
    // codes (type 3). Call it before payByMobile().
    void configure(std::optional<qint64> codeFlag, const QString& wechat, const QString& alipay)
    {
        MobilePayConfigurationBean c;
        c.mobilePaymentFlag = true;
        c.shopCodeFlag = codeFlag;
        c.wechatQRCodeUrl = wechat;
        c.alipayQRCodeUrl = alipay;
        pay().mobilePayConfiguration = c;
    }

    // The retail cart paid by mobile: the order saved and the payment page open.
    MobilePayScanCodePage* payByMobile(double price = 12)
    {
        // The order is built from the real cart, not from loose goods, so that tests can check
        // whether a payment empties the cart or leaves it.
        cart.goodsList = {line(1, price, 1)};
        open(sale(cart.findSettleGoodsList()));
        payWith("payMode_mobile");
        auto* mobile = waitForDialog<MobilePayScanCodePage>();
        // EXPECT doesn't leave the function, so a null page is returned and the caller has to
        // assert on it before use.
        EXPECT_NE(mobile, nullptr);
        // The payment link is asked for under the page's overlay, which takes no keys.
        if (mobile) {
            EXPECT_TRUE(testutil::waitUntil([mobile] { return !mobile->isShowLoading(); }));
        }
        return mobile;
    }

    // Enters the code as key presses closed by Return, the way it reaches the field from a
    // scanner. The ASSERT leaves this helper alone: the calling test runs on after a missing
    // field, though it is marked as failed.
    void scan(QWidget* where, const QString& code)
    {
        auto* field = where->findChild<RawKeyboardTextField*>(QStringLiteral("payCodeField"));
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Runs the next scheduled step after its delay on the test clock; false when none came.
    bool step()
    {
        // A step is scheduled after the answer before it has been read, so the queue may be empty
        // for a moment; the wait covers that gap.
        if (!testutil::waitUntil([this] { return !steps.empty(); }))
            return false;
        // The step is moved out and removed before it runs, because running it may push the next
        // one onto the same queue.
        auto [delayMs, run] = std::move(steps.front());
        steps.pop_front();
        // Checks the pause between queries on each step taken, so tests can count time in steps:
        // 40 steps make 120 s.
        EXPECT_EQ(delayMs, 3000);
        // The clock moves before the step runs, so the step finds its delay already over.
        now += delayMs;
        run();
        return true;
    }

    // The alert after a failed charge.
    ShowAlertDialog* alert()
    {
        ShowAlertDialog* shown = nullptr;
        // Looks for the alert by type, not by name, and keeps the pointer found by the last try;
        // it stays null if the wait runs out.
        EXPECT_TRUE(testutil::waitUntil([&] { return (shown = nav.findChild<ShowAlertDialog*>()) != nullptr; }));
        // Lets events already posted run before the caller clicks one of the alert's buttons.
        EXPECT_TRUE(testutil::deliverPosted(2));
        return shown;
    }

    // Counts queries as the stub received them, answered or not, so a test can catch the moment
    // when one is still out.
    int statusQueries() const { return count(QStringLiteral("PayOrder/getOrderPayStatus")); }

    // Searches from the newest message back, so the last one sent of that type wins. Messages
    // without mobilePayType compare as null and are passed over; null comes back when none
    // matches.
    Json displayed(qint64 type) const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->message.value("mobilePayType", Json()) == type)
                return it->message;
        return nullptr;
    }

    // A fixed start keeps the tests independent of the day they run on.
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)).toMSecsSinceEpoch();
    // Delay and action of the steps not yet run, oldest first; step() takes from the front.
    std::deque<std::pair<int, PayStepTimer::Step>> steps;
};

// Follows a charge that waits for the customer. The first status query goes out at once and two
// steps bring the second and third; the third says paid, which makes three queries, one saved
// order and one success dialog.
TEST_F(MobilePaymentTest, WaitingCodeSpeaksThePromptPollsEveryStepAndFinishesOnce)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(1002, "waiting")});
    configure(std::nullopt, QString(), QString());
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);
    // Without a code flag the display asks for the customer's code.
    EXPECT_FALSE(displayed(1).is_null());
    // Replaces the unpaid default before the code is scanned, since the first query follows the
    // charge without waiting for a step.
    stub.onSequence("GET", "PayOrder/getOrderPayStatus", {status(0, "DEAL"), status(0, "DEAL"), status(1, "")});
    scan(mobile, QStringLiteral("134567890123450002"));

    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));
    // The prompt belongs to the waiting answer; a charge that got no answer at all doesn't speak
    // it.
    EXPECT_TRUE(spoken.contains(Messages::text(QStringLiteral("str_qsrzfmm"))));
    const auto charge = stub.requests(QStringLiteral("PayOrder/scannedPay"));
    ASSERT_EQ(charge.size(), 1);
    const QUrlQuery& q = charge[0].query;
    EXPECT_EQ(q.queryItemValue("authCode"), QStringLiteral("134567890123450002"));
    // The stub numbers saved orders from 9000 by the count of saves: one body so far gives 9001.
    EXPECT_EQ(q.queryItemValue("ordId"), QString::number(bodies.size() + 9000));
    EXPECT_EQ(q.queryItemValue("orderNo"), QStringLiteral("XS1"));
    EXPECT_EQ(q.queryItemValue("scene"), QStringLiteral("1"));
    EXPECT_EQ(q.queryItemValue("isReform"), QStringLiteral("true"));
    EXPECT_EQ(q.queryItemValue("ip"), QStringLiteral("127.0.0.1"));
    // The scanned code is gone from the field at once.
    EXPECT_FALSE(mobile->findChild<RawKeyboardTextField*>(QStringLiteral("payCodeField"))->controller()->text());

    // Two waits of 3 s, one query each, never two at a time.
    ASSERT_TRUE(step());
    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 2; }));
    ASSERT_TRUE(step());
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(statusQueries(), 3);
    // The paid answer schedules nothing more, so no query can follow the success.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_sjzfgxgl"), {QStringLiteral("12")}));
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["payWay"], 2);
    // No button is clicked here: the ticks bring the dialog down and the settlement page goes with
    // it.
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    EXPECT_EQ(nav.findChildren<MobilePaySuccessDialog*>().size(), 0);
}

// The success comes back when the page that asked for it is gone. It has to reach the cashier as
// an alert and a receipt, without the usual success dialog and without emptying a cart that now
// holds another sale.
TEST_F(MobilePaymentTest, APaymentAnsweredAfterThePageClosedIsShownAndPrinted)
{
    // The receipt switch is off: a late payment prints its receipt all the same.
    receiptPrinter(1, false);
    configure(std::nullopt, QString(), QString());
    Reply paid = Reply::envelope(Json::object(), 0);
    // Long enough for the page to be closed while the charge is still unanswered.
    paid.delayMs = 400;
    stub.onSequence("GET", "PayOrder/scannedPay", {paid});
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);
    scan(mobile, kPaidCode);
    // Closing has to wait until the stub has the charge; closed any earlier, the page might not
    // have sent it.
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("PayOrder/scannedPay")) == 1; }));

    // The settlement goes while the charge is out, and the cashier starts the next sale.
    page->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    // Different goods from the paid order, so the size check below shows whether the late success
    // emptied the wrong cart.
    cart.goodsList = {line(2, 3, 1)};

    ShowAlertDialog* late = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (late = nav.findChild<ShowAlertDialog*>(QStringLiteral("latePaymentAlert"))) != nullptr; }));
    QStringList shownTexts;
    for (const CommonTextLabel* l : late->findChildren<CommonTextLabel*>())
        shownTexts << l->text();
    // The alert has to name the order number, the amount and the way of payment, because the
    // settlement that showed them is no longer on screen.
    const QString expected = Messages::text(
        QStringLiteral("str_late_mobile_payment"),
        {QStringLiteral("XS1"), QStringLiteral("¥12.00"), Messages::text(QStringLiteral("str_shoujizhifu"))});
    EXPECT_TRUE(shownTexts.contains(expected))
        << shownTexts.join(u'|').toStdString() << " / " << expected.toStdString();
    // The wait proves that a receipt was printed, the count after it that there was just one.
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connectionCount(), 1);
    EXPECT_FALSE(printer.allBytes().isEmpty());
    // Nothing of the new sale is touched and nothing is saved again.
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(nav.findChildren<MobilePaySuccessDialog*>().size(), 0);

    // It stays until the cashier confirms it.
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Watches for a while, since a single look wouldn't show that the alert closes by itself.
    ASSERT_TRUE(testutil::holdsFor(
        [&] { return nav.findChild<ShowAlertDialog*>(QStringLiteral("latePaymentAlert")) != nullptr; }, 200));
    click(late->buttons().value(0));
    ASSERT_TRUE(
        testutil::waitUntil([&] { return !nav.findChild<ShowAlertDialog*>(QStringLiteral("latePaymentAlert")); }));
}

// Two kinds of failure: a code of the wrong form is stopped on the page with a toast, and a
// well-formed one is charged and refused. Neither loses the cart, so the sale can be settled
// again.
TEST_F(MobilePaymentTest, RefusedCodeAlertsAndKeepsTheCartAndABadCodeSendsNothing)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(500, "card refused")});
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);

    scan(mobile, QStringLiteral("12345"));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // That nothing was sent can't be waited for, so the count has to stay at zero for 100 ms.
    EXPECT_TRUE(testutil::holdsFor([&] { return count(QStringLiteral("PayOrder/scannedPay")) == 0; }, 100));
    EXPECT_EQ(toasts.last(), Messages::text(QStringLiteral("str_mobile_pay_must_use_wechat_or_alipay_code")));

    scan(mobile, QStringLiteral("134567890123450003"));
    auto* failed = alert();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->objectName(), QStringLiteral("mobilePayFailAlert"));
    EXPECT_TRUE(toasts.contains(QStringLiteral("card refused")));
    ASSERT_TRUE(testutil::waitUntil([&] { return spoken.contains(Messages::text(QStringLiteral("str_ddzfsb"))); }));
    // A plain refusal settles the matter, so no status is asked for, unlike after a waiting or
    // unanswered charge.
    EXPECT_EQ(statusQueries(), 0);
    click(failed->buttons().value(0));
    // Confirming the alert closes the whole settlement, not just the payment page.
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_FALSE(nav.findChild<MobilePaySuccessDialog*>());
}

// Without an answer the charge may have gone through, so the page asks for the status instead of
// reporting a failure, and a query that fails is no verdict either.
TEST_F(MobilePaymentTest, UnansweredChargeWaitsWithoutAlertAndRetriesFailedQueries)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {dropped()});
    // An error, an answer without data, a payment still open, then paid: the first three must each
    // lead to another query. The first query follows the dropped charge at once and the three
    // steps below bring the rest, four in all.
    stub.onSequence("GET", "PayOrder/getOrderPayStatus",
                    {refusal(500, "busy"), Reply::envelope(nullptr, 0), status(0, "DEAL"), status(1, "")});
    configure(std::nullopt, QString(), QString());
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);
    scan(mobile, kPaidCode);

    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(step());
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(statusQueries(), 4);
    EXPECT_FALSE(nav.findChild<ShowAlertDialog*>());
    // Neither the waiting prompt nor the failure message may be spoken, as neither is known to be
    // true.
    EXPECT_FALSE(spoken.contains(Messages::text(QStringLiteral("str_qsrzfmm"))));
    EXPECT_FALSE(spoken.contains(Messages::text(QStringLiteral("str_ddzfsb"))));
    // A status query of the wait has its own long time-out: a slow answer is no failure.
    EXPECT_EQ(stub.requests(QStringLiteral("PayOrder/getOrderPayStatus"))[0].query.queryItemValue("orderNo"),
              QStringLiteral("XS1"));
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
}

// The wait ends after 120 s, but the payment's fate is still open then: the overlay goes, the
// checks go on, and the order counts as pending until an answer says paid.
TEST_F(MobilePaymentTest, WaitIsBoundedThenTheSameOrderIsCheckedAndLeavingAsksFirst)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(1002, "waiting")});
    configure(std::nullopt, QString(), QString());
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);
    scan(mobile, QStringLiteral("134567890123450002"));
    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));

    // 40 steps of 3 s: the overlay comes down with "unknown state" after 120 s.
    const QString unknown = Messages::text(QStringLiteral("str_weizhizhuangtai"));
    int taken = 0;
    // The limit of 45 ends the loop if the message doesn't come; the check for exactly 40 steps
    // then fails instead of the test hanging.
    while (!toasts.contains(unknown) && taken < 45) {
        ASSERT_TRUE(step());
        ++taken;
        // The next step is scheduled once the answer has been read.
        ASSERT_TRUE(testutil::waitUntil([&] { return !steps.empty(); }));
        // One query went out before the first step, so n steps make n + 1 queries: 41 at the end
        // of the wait.
        EXPECT_EQ(statusQueries(), taken + 1);
    }
    EXPECT_EQ(taken, 40);
    // The pending mark is what remains of the unknown payment once the overlay is gone; it is
    // cleared when the payment is found below.
    EXPECT_TRUE(page->controller()->paymentPending());
    EXPECT_FALSE(mobile->isShowLoading());

    // A pay-mode change asks first; "cancel" keeps the page and its checks.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    CommonToastDialog* question = notice();
    ASSERT_NE(question, nullptr);
    click(question->buttons().value(0));
    ASSERT_TRUE(dialogsGone());
    EXPECT_EQ(page->controller()->paymentModeValue(), PaymentMode::mobile);

    // A late payment still finishes the sale.
    stub.onSequence("GET", "PayOrder/getOrderPayStatus", {status(1, "")});
    // One step past the bound is enough: its query gets the paid answer.
    ASSERT_TRUE(step());
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(page->controller()->paymentPending());
    EXPECT_TRUE(cart.goodsList.empty());
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
}

// Leaving mobile payment has to end the wait without saving the sale twice. The order was saved
// when the payment page opened, and coming back to mobile picks it up again.
TEST_F(MobilePaymentTest, PayModeChangeClosesThePageStopsTheWaitAndReusesTheSavedOrder)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(1002, "waiting")});
    MobilePayScanCodePage* mobile = payByMobile();
    ASSERT_NE(mobile, nullptr);
    // Member operations are off while the payment page is open and back on after it has closed.
    EXPECT_FALSE(page->controller()->enableMemberOperation());
    scan(mobile, QStringLiteral("134567890123450002"));
    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));

    // The pointer turns null when the page is deleted, which the plain one would not show.
    QPointer<MobilePayScanCodePage> alive(mobile);
    ASSERT_TRUE(page->choosePaymentMode(PaymentMode::cash));
    ASSERT_TRUE(testutil::waitUntil([&] { return !alive; }));
    EXPECT_TRUE(page->controller()->enableMemberOperation());
    // The step already scheduled sends nothing more.
    ASSERT_TRUE(step());
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The step has run but found its page closed, so the count stays at the one query sent before
    // the change.
    EXPECT_TRUE(testutil::holdsFor([&] { return statusQueries() == 1; }, 100));

    // Mobile again with the same amounts pays the order already saved.
    payWith("payMode_mobile");
    auto* again = waitForDialog<MobilePayScanCodePage>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bodies.size(), 1u);
}

// A status of 1 isn't enough for the payment link: the order itself must say isPay 1. In the first
// case step one gets status 1 with isPay 0 and goes on, and step two gets isPay 1 and finishes. In
// the second, payStatus "1" goes on and "X" stops the polling.
TEST_F(MobilePaymentTest, LinkPollingGoesOnUntilPaidAndStopsOnAFailedState)
{
    struct Case {
        const char* name;
        std::vector<Reply> states;
        bool paid;
    };
    const std::vector<Case> cases{
        {"status 1, not paid yet, then paid", {status(1, "SUCCESS"), status(1, "SUCCESS")}, true},
        {"a failed state", {status(0, "1"), status(0, "X")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the request counts at zero for this round; the reply for the payment link set in
        // SetUp stays in place.
        stub.clear();
        // A step left over from the round before would be taken first by step() and run in place
        // of this round's.
        steps.clear();
        toasts.clear();
        stub.onSequence("GET", "PayOrder/getOrderPayStatus", QList<Reply>(c.states.begin(), c.states.end()));
        stub.onSequence("GET", "OrderOffline/info",
                        {Reply::envelope(Json{{"isPay", 0}}, 0), Reply::envelope(Json{{"isPay", 1}}, 0)});
        MobilePayScanCodePage* mobile = payByMobile();
        ASSERT_NE(mobile, nullptr);
        const Json shown = displayed(2);
        ASSERT_FALSE(shown.is_null());
        EXPECT_EQ(shown["wtPayCodeImageUrl"], "https://pay.test/o/1");
        const auto link = stub.requests(QStringLiteral("PayOrder/getPayLink"));
        ASSERT_EQ(link.size(), 1);
        EXPECT_EQ(link[0].query.queryItemValue("isOtherPayChannel"), QStringLiteral("false"));

        // Link polling pauses for one step before its first query, whereas a scanned code is asked
        // about at once.
        ASSERT_TRUE(step());
        ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));
        ASSERT_TRUE(step());
        if (c.paid) {
            auto* dialog = successDialog<MobilePaySuccessDialog>();
            ASSERT_NE(dialog, nullptr);
            // Two status answers of 1 lead to two look-ups of the order, of which the second says
            // paid.
            EXPECT_EQ(count(QStringLiteral("OrderOffline/info")), 2);
            EXPECT_EQ(stub.requests(QStringLiteral("OrderOffline/info"))[0].query.queryItemValue("id"),
                      QString::number(9000 + bodies.size()));
            click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
            ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        } else {
            ASSERT_TRUE(testutil::waitUntil([&] { return !mobile->isQueryingPayResult(); }));
            EXPECT_EQ(toasts.last(), Messages::text(QStringLiteral("str_ddzfsb")));
            ASSERT_TRUE(testutil::deliverPosted(2));
            // No step is waiting and the count stands at two, so the failed state has ended the
            // polling for good.
            EXPECT_TRUE(testutil::holdsFor([&] { return steps.empty() && statusQueries() == 2; }, 100));
            // The failed state leaves the page open, so the test closes it before the next round
            // opens another.
            nav.pop();
            ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        }
    }
}

// With fixed codes the customer pays without the till hearing of it, so the cashier confirms the
// receipt by hand. Without a code there is nothing to pay to, and the button must be missing.
TEST_F(MobilePaymentTest, FixedCodesShowTheConfirmButtonOnlyWithACode)
{
    struct Case {
        QString wechat;
        bool button;
    };
    for (const Case& c : {Case{QString(), false}, Case{QStringLiteral("https://codes.test/wx.png"), true}}) {
        SCOPED_TRACE(c.button);
        stub.clear();
        // Otherwise the display message of the first round could pass for the second's.
        messages.clear();
        configure(1, c.wechat, QString());
        ok("PUT", "OrderOffline/updateOrderPayStatus", nullptr);
        MobilePayScanCodePage* mobile = payByMobile();
        ASSERT_NE(mobile, nullptr);
        const Json shown = displayed(3);
        ASSERT_FALSE(shown.is_null());
        // The default is an empty text, so in the round without a code both a missing field and an
        // empty one are accepted.
        EXPECT_EQ(shown.value("merchantWechatPayCodeImageUrl", Json("")), c.wechat.toStdString());
        EXPECT_EQ(count(QStringLiteral("PayOrder/getPayLink")), 0);
        QWidget* button = mobile->findChild<QWidget*>(QStringLiteral("confirmReceiptButton"));
        // Checks both ways: the button must be there with a code and absent without one.
        ASSERT_EQ(button != nullptr, c.button);
        if (!button) {
            nav.pop();
            ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
            continue;
        }
        // The confirmation marks the saved order as paid at the back office, and the success
        // dialog follows.
        click(button);
        auto* dialog = successDialog<MobilePaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        const auto marked = stub.requests(QStringLiteral("OrderOffline/updateOrderPayStatus"));
        ASSERT_EQ(marked.size(), 1);
        EXPECT_EQ(marked[0].query.queryItemValue("orderId"), QString::number(9000 + bodies.size()));
        // The saved order carried no points.
        EXPECT_EQ(marked[0].query.queryItemValue("point"), QStringLiteral("0"));
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    }
}

// The self-service page gets the code when it opens and charges it without a further scan. Paid or
// refused, it closes after its dialog; the cart is emptied by a success and kept after a refusal.
TEST_F(MobilePaymentTest, FastCashierChargesAtOnceAndClosesByItsOutcome)
{
    struct Case {
        const char* name;
        Reply charge;
        bool paid;
    };
    const std::vector<Case> cases{{"paid", Reply::envelope(nullptr, 0), true},
                                  {"refused", refusal(500, "refused"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        stub.onSequence("GET", "PayOrder/scannedPay", {c.charge});
        cart.goodsList = {line(1, 8, 2)};
        MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
        if (c.paid) {
            auto* dialog = successDialog<MobilePaySuccessDialog>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(cart.goodsList.empty());
            click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        } else {
            auto* failed = alert();
            ASSERT_NE(failed, nullptr);
            click(failed->buttons().value(0));
            EXPECT_EQ(cart.goodsList.size(), 1u);
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MobilePayFastCashierPage*>(); }));
        ASSERT_EQ(count(QStringLiteral("PayOrder/scannedPay")), 1);
        // Price 8 times quantity 2, sent with one decimal.
        EXPECT_EQ(stub.requests(QStringLiteral("PayOrder/scannedPay"))[0].query.queryItemValue("amount"),
                  QStringLiteral("16.0"));
    }
}

// The page goes while a status query is out, and the answer says paid. It must end in the late
// payment alert, leave the next cart alone and ask nothing more.
TEST_F(MobilePaymentTest, FastCashierPageGoneStopsItsChecksAndALateSuccessTouchesNoCart)
{
    // The customer still has to confirm on the phone when the page goes (a logout takes it).
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(1002, "waiting")});
    Reply paidLate = status(1, "");
    // Keeps the query unanswered while the page is closed and the next cart filled.
    paidLate.delayMs = 300;
    stub.onSequence("GET", "PayOrder/getOrderPayStatus", {paidLate});
    cart.goodsList = {line(1, 8, 2)};
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
    auto* fast = waitForDialog<MobilePayFastCashierPage>();
    ASSERT_NE(fast, nullptr);
    // The query has to be out before the page closes, or there would be no late answer to test.
    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1; }));
    QPointer<MobilePayFastCashierPage> alive(fast);
    fast->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return !alive; }));
    // The next cart is rung up while the query sent before is still out; it answers paid.
    cart.goodsList = {line(2, 3, 1)};
    ShowAlertDialog* late = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (late = nav.findChild<ShowAlertDialog*>(QStringLiteral("latePaymentAlert"))) != nullptr; }));
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_EQ(nav.findChildren<MobilePaySuccessDialog*>().size(), 0);
    // Nothing is asked any more.
    EXPECT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    // Runs whatever is still queued, which may be nothing. step() won't do here: it would wait for
    // a step to come and report its absence.
    while (!steps.empty()) {
        auto [delayMs, run] = std::move(steps.front());
        steps.pop_front();
        now += delayMs;
        run();
    }
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return statusQueries() == 1 && steps.empty(); }, 100));
    click(late->buttons().value(0));
    EXPECT_EQ(cart.goodsList.size(), 1u);
}

// Here the page goes in the pause between two queries, with none unanswered, so there is no late
// success to report and the remaining step must do nothing.
TEST_F(MobilePaymentTest, FastCashierPageGoneWhileWaitingAsksNoMore)
{
    stub.onSequence("GET", "PayOrder/scannedPay", {refusal(1002, "waiting")});
    cart.goodsList = {line(1, 8, 2)};
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
    auto* fast = waitForDialog<MobilePayFastCashierPage>();
    ASSERT_NE(fast, nullptr);
    // The scheduled step shows that the first answer has been read, which puts the closing into
    // the pause.
    ASSERT_TRUE(testutil::waitUntil([this] { return statusQueries() == 1 && !steps.empty(); }));
    QPointer<MobilePayFastCashierPage> alive(fast);
    fast->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return !alive; }));
    // The step already scheduled finds the page gone; later the customer pays, unasked.
    stub.onSequence("GET", "PayOrder/getOrderPayStatus", {status(1, "")});
    cart.goodsList = {line(2, 3, 1)};
    ASSERT_TRUE(step());
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return statusQueries() == 1 && steps.empty(); }, 100));
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_EQ(nav.findChildren<MobilePaySuccessDialog*>().size(), 0);
}

// Without a saved order there is nothing to charge. The page stays with its amount and the back
// office's message until the customer taps outside its panel, and then leaves no settlement
// behind.
TEST_F(MobilePaymentTest, FastCashierWhoseSaveFailsStaysUntilATapBesideAndChargesNothing)
{
    saveReply = refusal(500, "shop closed");
    cart.goodsList = {line(1, 8, 1)};
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
    auto* fast = waitForDialog<MobilePayFastCashierPage>();
    ASSERT_NE(fast, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("shop closed")); }));
    EXPECT_EQ(fast->findChild<CommonTextLabel*>(QStringLiteral("fastCashierAmount"))->text(), QStringLiteral("¥8.00"));
    // A point near the corner, outside the panel.
    QTest::mouseClick(fast, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MobilePayFastCashierPage*>(); }));
    EXPECT_EQ(count(QStringLiteral("PayOrder/scannedPay")), 0);
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_EQ(SettlementController::current(), nullptr);
}

TEST_F(MobilePaymentTest, FastCashierAfterAnUnknownSaleChargesTheCodeOnlyForASaleNotPaid)
{
    // A save of the cart goes unanswered and is left for later; the settlement is closed and
    // the customer's code scanned on the same cart. It is looked up first: a mobile order booked
    // unpaid is the order the code pays; a cash sale was paid in cash, the code is charged for
    // nothing and the cashier is told.
    struct Case {
        const char* name;
        const char* mode;
        bool charged;
    };
    const std::vector<Case> cases{{"held mobile", "payMode_mobile", true}, {"held cash", "payMode_cash", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        stub.onSequence("GET", "PayOrder/scannedPay", {Reply::envelope(nullptr, 0)});
        bodies.clear();
        bookedOrders.clear();
        // Both attempts are built from this one cart line, so the second carries the same
        // addMaterialId as the held sale.
        GoodsBean coffee = line(1, 8, 2);
        coffee.addMaterialId = QStringLiteral("coffee");
        cart.goodsList = {coffee};
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        // The save reaches the stub but its answer is lost, so the till can't know whether the
        // order was booked.
        dropSaves = true;
        payWith(c.mode);
        ASSERT_NO_FATAL_FAILURE(checkLater());
        // Its createTime identifies the held order; bodies was cleared for this case, so index 0
        // is the save that got no answer.
        const Json held = bodies[0];
        QPointer<SettlementMainPage> closing(page);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        dropSaves = false;
        // A minute later, so an order made afresh would carry another createTime than the held
        // one.
        now += 60000;
        const size_t before = bodies.size();

        MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
        // The cast gives both branches the common base type; the two dialog classes have no common
        // pointer type of their own for the conditional. The held cash sale shows the cash dialog
        // although a mobile code was scanned.
        PaySuccessDialog* dialog = c.charged ? static_cast<PaySuccessDialog*>(successDialog<MobilePaySuccessDialog>())
                                             : successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(stub.requests(QStringLiteral("OrderOffline/info")).isEmpty());
        // One booked order with the held createTime means that the second attempt didn't book the
        // sale again.
        ASSERT_EQ(bookedOrders.size(), 1u);
        EXPECT_EQ(bookedOrders[0]["createTime"], held["createTime"]);
        if (!c.charged) {
            EXPECT_EQ(bodies.size(), before);
        }
        // The note names the earlier payment and its amount, 8 times 2; a held mobile order was
        // still unpaid, so there is nothing to tell.
        EXPECT_EQ(label(dialog, "paySuccessNote"),
                  c.charged ? QString()
                            : Messages::text(QStringLiteral("str_settle_booked_earlier"),
                                             {text("str_xianjinzhifu"), QStringLiteral("¥16.00")}));
        const auto charges = stub.requests(QStringLiteral("PayOrder/scannedPay"));
        ASSERT_EQ(charges.size(), c.charged ? 1u : 0u);
        if (c.charged) {
            EXPECT_EQ(charges[0].query.queryItemValue("orderNo"), QStringLiteral("XS1"));
        }
        EXPECT_TRUE(cart.goodsList.empty());
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MobilePayFastCashierPage*>(); }));
        // Closing the dialog and the page must not charge the code after all.
        EXPECT_EQ(count(QStringLiteral("PayOrder/scannedPay")), c.charged ? 1 : 0);
    }
}

// A page that goes during its save leaves an order saved but unpaid. The code must not be charged
// for a page that is gone, and the next scan of the same cart has to find that order and pay it.
TEST_F(MobilePaymentTest, FastCashierPageGoneDuringItsSaveChargesNobodyAndTheNextAttemptPaysItsOrder)
{
    // The page goes (a logout takes it) while its save is out; the save is answered after.
    QPointer<MobilePayFastCashierPage> fast;
    // Closes the page from inside the save, the one moment when the request has arrived and its
    // answer hasn't gone out. Once the page is deleted fast is null, so later saves would be
    // answered without closing anything.
    stub.on("POST", "OrderOffline/save", [&](const BackOfficeStub::Request& r) {
        if (fast)
            fast->closeWith();
        // The save itself still succeeds, so the order is booked although its page is closing.
        return save(r);
    });
    stub.onSequence("GET", "PayOrder/scannedPay", {Reply::envelope(nullptr, 0)});
    GoodsBean coffee = line(1, 8, 2);
    coffee.addMaterialId = QStringLiteral("coffee");
    cart.goodsList = {coffee};
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
    fast = waitForDialog<MobilePayFastCashierPage>();
    ASSERT_NE(fast, nullptr);
    // The order is saved, the page deleted and the stub has nothing left to answer; only then does
    // a missing charge mean something.
    ASSERT_TRUE(testutil::waitUntil([&] { return bodies.size() == 1 && !fast && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return count(QStringLiteral("PayOrder/scannedPay")) == 0; }, 100));
    EXPECT_EQ(cart.goodsList.size(), 1u);

    // The code scanned again on the same cart pays the order saved unpaid; nothing new is saved.
    now += 60000;
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), kPaidCode);
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    // Still the one save of the first attempt: the second paid the order without posting it again.
    EXPECT_EQ(bodies.size(), 1u);
    const auto charges = stub.requests(QStringLiteral("PayOrder/scannedPay"));
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].query.queryItemValue("orderNo"), QStringLiteral("XS1"));
    EXPECT_TRUE(cart.goodsList.empty());
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MobilePayFastCashierPage*>(); }));
}

} // namespace
