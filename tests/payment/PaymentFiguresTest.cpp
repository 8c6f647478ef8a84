// Cash sales with member prices, taxes, reductions and wipe-zero keys paid through the real
// handler: the success dialog and the saved order read receivable less discounts as the amount
// paid, and a received amount nobody typed hands back no change.
#include "payment/PaymentFixture.h"

#include "common/Constant.h"

#include "EscPosText.h"
#include "common/DetachedTask.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "routes/cashier/settlement/SettleQuickKey.h"
#include "routes/member/MemberRechargeDialog.h"
#include "support/DemoOnStub.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "utils/ArithmeticComputor.h"

#include <QScopeGuard>

#include <numeric>

namespace {

// "¥41.03" as 4103.
qint64 shownCents(const QString& text)
{
    // Dropping the point instead of parsing a decimal keeps the value an exact integer, so the
    // text must carry two decimals: "¥5.00" reads as 500, while "¥5.0" would read as 50. Text with
    // anything else in it, or none at all, fails to parse and gives -1.
    QString digits = text;
    digits.remove(Constant::rmb_sysbol()).remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

// The receivable, discount and paid of one sale, in cents.
struct ShownFigures {
    // The start value is the same -1 that shownCents gives for unreadable text and paperCents for
    // a missing caption. savedCents gives 0 for a missing figure instead, so a receivable or paid
    // amount absent on both sides does not compare as equal.
    qint64 receivable = -1;
    qint64 discount = -1;
    qint64 paid = -1;
    bool operator==(const ShownFigures&) const = default;
};

// GoogleTest prints a mismatch through this operator, so a failure reads like "2200 - 2200 = 0" in
// cents rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ShownFigures& f)
{
    return out << f.receivable << " - " << f.discount << " = " << f.paid;
}

// The figure after the caption of `key` on the paper, in cents: at the end of its line, or on
// the next line when a narrow paper puts it there.
qint64 paperCents(const QString& paper, const char* key)
{
    // The caption comes from the same message table by key, so the search does not depend on
    // wording written into the test.
    const QString caption = Messages::text(QString::fromLatin1(key));
    const QStringList lines = paper.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line that contains the caption decides; later matches are not looked at.
        if (!lines[i].contains(caption))
            continue;
        // Everything after the first occurrence of the caption is kept, and trimming removes the
        // padding that aligns the amount.
        QString rest = lines[i].section(caption, 1).trimmed();
        if (rest.isEmpty() && i + 1 < lines.size())
            rest = lines[i + 1].trimmed();
        // The last word of the rest is the amount, so words between caption and amount do no harm.
        // Rounding keeps a product just under a whole number from losing a cent. A last word that
        // is not a number gives 0, whereas -1 means the caption was not found.
        return qRound64(rest.section(QLatin1Char(' '), -1).toDouble() * 100.0);
    }
    return -1;
}

// Reads one sale from three places, the dialog's labels, the saved order and the printed paper,
// into the same ShownFigures, so that a test compares them with a single equality. The helpers
// that operate the page work on the settlement held in the fixture's page.
class PaymentFiguresTest : public PaymentTest {
protected:
    // What the success dialog shows.
    ShownFigures shownBy(PaySuccessDialog* dialog) const
    {
        return {shownCents(label(dialog, "totalAmount")), shownCents(label(dialog, "discountAmount")),
                shownCents(label(dialog, "paidAmount"))};
    }

    // The money of the order the back office saved, in cents; 0 for a figure it lacks.
    qint64 savedCents(const char* key) const
    {
        // Takes the latest order, so at least one must have been booked; the tests call this after
        // the success dialog has appeared.
        const Json& o = bookedOrders.back();
        return o.contains(key) && o[key].is_number() ? SettlementController::centsOf(o[key].get<double>()) : 0;
    }

    ShownFigures saved() const
    {
        // The discount is derived as receivable less paid, not read from one field, so it covers
        // member prices, reduction, points and wiped amount together. The latte listed at 22.00
        // and wiped to 0.00 gives 2200, 2200 and 0.
        return {savedCents("totalPrice"), savedCents("totalPrice") - savedCents("paidAmount"),
                savedCents("paidAmount")};
    }

    // The receipt's paper, once printed.
    QString receipt()
    {
        // Waits for one closed print job, then for the queue to go idle, before the bytes are
        // read; otherwise half a receipt could be rendered. These are EXPECT checks because
        // GoogleTest's ASSERT macros can't be used in a function that returns a value.
        EXPECT_TRUE(printer.waitForClosed(1));
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        return escpostext::render(printer.allBytes());
    }

    static ShownFigures printedOn(const QString& paper)
    {
        return {paperCents(paper, "str_yingshoujine8"), paperCents(paper, "str_youhuizongji8"),
                paperCents(paper, "str_shishoujine8")};
    }

    // Closes the dialog as its count-down would and waits for the settlement to go.
    void finish(PaySuccessDialog* dialog)
    {
        tick(dialog, 3);
        // The old settlement must be gone before another sale opens, or a search for a page could
        // find the previous one. A failed ASSERT leaves only this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        // Emptying the printer lets receipt() wait for one closed job again and render the next
        // sale's paper alone.
        printer.clear();
    }

    // On the open settlement: the reduction typed (none when empty), then the wipe key tapped
    // (none when 0).
    void reduceAndWipe(const char* reduction, int wipeKey)
    {
        auto* amounts = page->findChild<SettleCommonPage*>();
        ASSERT_NE(amounts, nullptr);
        // The text is set on the field directly, replacing what it held, without going through the
        // on-screen keys.
        if (*reduction != '\0')
            amounts->reduceField()->setText(QString::fromLatin1(reduction));
        if (wipeKey == 0)
            return;
        QWidget* key = nullptr;
        // The key may not be visible yet when the page has just opened, and more than one widget
        // can bear the name, so the search repeats until a visible one turns up.
        ASSERT_TRUE(testutil::waitUntil([&] {
            for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("moLingKey_%1").arg(wipeKey)))
                if (w->isVisible())
                    key = w;
            return key != nullptr;
        }));
        click(key);
    }
    static GoodsBean taxed(qint64 id, double memberPrice, double listPrice, double number, double rate)
    {
        // line() takes the number before the list price, the reverse of this helper's own order.
        // Swapping them would still compile, as both are doubles.
        GoodsBean g = line(id, memberPrice, number, listPrice);
        // A rate of 0 leaves the tax list as line() made it, rather than adding a tax of 0 %.
        if (rate != 0.0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = rate;
            g.taxList = std::vector<TaxBean>{tax};
        }
        return g;
    }
};

// Each case runs a whole cash sale: set the taxes, open the cart, take amounts off, pay, read the
// dialog and the posted order, then close. No received amount is typed, so the collection must
// equal the amount paid.
TEST_F(PaymentFiguresTest, SuccessDialogAndSavedOrderAddUp)
{
    // Cases with a wipe key wait for that key to be visible, so wiping is switched on before the
    // first settlement opens.
    config().moLingSwitch = true;
    struct Case {
        std::vector<GoodsBean> lines;
        bool taxes;
        double orderRate;
        const char* reduction; // typed, empty for none
        int wipeKey; // 0 for none
    };
    // The third case has taxes off: 391.94 less 162.48 leaves 229.46 for the wipe key to work on.
    // The last one combines two line taxes, an order tax, a reduction and a wipe.
    const Case cases[] = {
        {{taxed(1, 16, 18, 1, 0), taxed(2, 20, 22, 1, 6)}, true, 0, "5", 0},
        {{taxed(1, 16, 18, 1, 0), taxed(2, 20, 22, 1, 6)}, true, 0, "", 2},
        {{taxed(1, 391.94, 391.94, 1, 0)}, false, 0, "162.48", 4},
        {{taxed(1, 11.9, 12.5, 3, 13), taxed(2, 7.35, 7.35, 2, 6)}, true, 3.5, "7.77", 3},
    };
    for (const Case& k : cases) {
        const std::string where = std::to_string(k.lines.size()) + " lines, reduction " + k.reduction;
        // Both tax settings are put in place before the cart opens, so the settlement starts from
        // this case's rates and not the previous case's.
        config().isRate = k.taxes;
        orderTax(k.orderRate);
        // Counts the orders posted so far; inside this loop the name hides the fixture's saved().
        // Expecting exactly one more later catches a sale posted twice as well as one not posted.
        const size_t saved = bodies.size();
        openCart(k.lines);
        ASSERT_NO_FATAL_FAILURE(reduceAndWipe(k.reduction, k.wipeKey)) << where;
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr) << where;
        const qint64 total = shownCents(label(dialog, "totalAmount"));
        const qint64 discount = shownCents(label(dialog, "discountAmount"));
        const qint64 paid = shownCents(label(dialog, "paidAmount"));
        EXPECT_EQ(total - discount, paid) << where << ": " << label(dialog, "totalAmount").toStdString() << " - "
                                          << label(dialog, "discountAmount").toStdString();
        // The label may hold a caption besides the amount, so the test looks for the paid text
        // inside it.
        EXPECT_NE(label(dialog, "collectionAmount").indexOf(label(dialog, "paidAmount")), -1) << where;
        EXPECT_TRUE(label(dialog, "changeAmount").endsWith(QStringLiteral("¥0.00")))
            << where << " " << label(dialog, "changeAmount").toStdString();

        // The saved order: receivable less each discount is the amount paid, with no change.
        ASSERT_EQ(bodies.size(), saved + 1) << where;
        const Json& body = bodies.back();
        const auto cents = [&body](const char* key) {
            return body.contains(key) && body[key].is_number() ? SettlementController::centsOf(body[key].get<double>())
                                                               : 0;
        };
        // The four deductions are separate fields and a missing one counts as 0. Comparing in
        // whole cents avoids double rounding noise, so the sum has to match exactly.
        EXPECT_EQ(cents("totalPrice") - cents("discount") - cents("priceReduce") - cents("pointDeductionAmount")
                      - cents("wipeZero"),
                  cents("paidAmount"))
            << where;
        EXPECT_EQ(cents("paidAmount"), paid) << where;
        // The order must also record the collection as the amount paid, not as 0, although nobody
        // typed it.
        EXPECT_EQ(cents("collection"), paid) << where;
        EXPECT_EQ(cents("changes"), 0) << where;

        // Closes the dialog and waits for the page to go, so the next case starts without an old
        // settlement.
        tick(dialog, 3);
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); })) << where;
    }
}

TEST_F(PaymentFiguresTest, DialogReceiptAndSavedOrderShowOneSetOfFigures)
{
    // Each sale's success dialog, receipt and saved order say the same receivable, discount and
    // paid; the order saved adds up, and a sale wiped to 0.00 charged no tax.
    config().moLingSwitch = true;
    config().isRate = true;
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1, false);
    // Fills 1 to 45 and turns on those ticket attributes, so that the captions paperCents looks
    // for are on the paper.
    std::vector<int> every(45);
    std::iota(every.begin(), every.end(), 1);
    TicketTemplateConfigurationService::setCurrent(attributesOn(every));
    DeskModel a09;
    a09.id = 109;
    a09.areaName = QStringLiteral("Hall");
    a09.deskName = QStringLiteral("A09");
    struct Sale {
        const char* name;
        std::vector<GoodsBean> lines;
        std::vector<double> orderRates;
        bool table;
        const char* reduction; // typed, empty for none
        double points; // 0 for none
        int wipeKey; // 0 for none
        const char* mode;
        qint64 wipeZero; // what the saved order wipes; -1 when not checked
    };
    // The wiped sales bring the payment to 0.00, and their last number is what remained before
    // tax. For 7.41 with 0.53 in points that is 6.88. For 8.56 and 41.06 it is 49.62 less 7.10, or
    // 42.52. For 23.00 and 21.90 it is 44.90 less 18.21 and 9.88, or 16.81.
    const Sale sales[] = {
        {"table A09, member prices, taxes and points",
         {taxedAt(line(1, 18, 1, 20), {6}), line(2, 8.5, 2, 10)},
         {1},
         true,
         "",
         10.0,
         0,
         "payMode_cash",
         -1},
        {"stored value at member prices",
         {line(1, 16, 2, 18), taxedAt(line(2, 20, 1, 22), {6})},
         {},
         false,
         "",
         0.0,
         0,
         "payMode_storedValue",
         -1},
        {"a latte wiped to 0.00 after points",
         {taxedAt(line(1, 20, 1, 22), {6})},
         {},
         false,
         "",
         2.0,
         4,
         "payMode_cash",
         1800},
        {"7.41 with a 0.6 % order tax, points and the key that wipes the rest",
         {line(1, 7.41, 1)},
         {0.6},
         false,
         "",
         0.53,
         3,
         "payMode_cash",
         688},
        {"8.56 and 57.74 at 41.06, taxes 16, 20 and 3, order tax 1.5, points, the largest key",
         {taxedAt(line(1, 8.56, 1), {16}), taxedAt(line(2, 41.06, 1, 57.74), {20, 3})},
         {1.5},
         false,
         "",
         7.10,
         4,
         "payMode_cash",
         4252},
        {"23.00 and 2 x 10.95, taxes 17 and 3, order taxes 1 and 7, a reduction, points, the largest key",
         {line(1, 23, 1), taxedAt(line(2, 10.95, 2), {17, 3})},
         {1, 7},
         false,
         "18.21",
         9.88,
         4,
         "payMode_cash",
         1681},
    };
    for (const Sale& k : sales) {
        SCOPED_TRACE(k.name);
        orderTaxes(k.orderRates);
        // Logging in again for each sale starts it at a stored value of 330.50, the base for the
        // balance check below.
        ASSERT_NO_FATAL_FAILURE(logIn(330.5, 0));
        // Points are passed both as a whole count, a hundred for each 1.00, and as money: 0.53
        // becomes 53 and 0.53. Rounding guards against a product slightly below the whole number.
        if (k.points != 0.0)
            member->setPointDeduction(qint64(std::llround(k.points * 100)), k.points);
        if (k.table) {
            SettleInfoParam order = sale(k.lines);
            order.industryMode = IndustryMode::restaurant;
            order.deskModel = a09;
            open(order);
            // The table order must have its toast shown, its requests answered and its posted
            // events delivered before amounts are changed. The toasts are then cleared, so a
            // failure message at payment lists only later ones.
            ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
            ASSERT_TRUE(testutil::deliverPosted(2));
            toasts.clear();
        } else {
            openCart(k.lines);
        }
        ASSERT_NO_FATAL_FAILURE(reduceAndWipe(k.reduction, k.wipeKey));
        const size_t before = bodies.size();
        payWith(k.mode);
        // The base class is awaited because the sales pay in different ways and each may show its
        // own dialog type.
        PaySuccessDialog* dialog = waitForDialog<PaySuccessDialog>();
        ASSERT_NE(dialog, nullptr) << toasts.join('|').toStdString();
        // The dialog must stay open while the receipt is awaited and its labels are read; finish()
        // ticks it down afterwards.
        holdCountDown(dialog);
        ASSERT_EQ(bodies.size(), before + 1);
        const QString paper = receipt();

        const ShownFigures shown = shownBy(dialog);
        EXPECT_EQ(shown, saved());
        EXPECT_EQ(printedOn(paper), saved()) << paper.toStdString();
        // Without this, a sale that took nothing off could pass the equalities above trivially.
        // Each sale in the table has a member price, points or a reduction.
        EXPECT_GT(saved().discount, 0);
        // The saved order adds up: its receivable less each thing taken off is what was paid.
        EXPECT_EQ(savedCents("totalPrice") - savedCents("discount") - savedCents("priceReduce")
                      - savedCents("pointDeductionAmount") - savedCents("wipeZero"),
                  savedCents("paidAmount"));
        // And its goods less what came off them, with the tax, is what was paid.
        qint64 listed = 0;
        // Each line is rounded to cents before adding: 23.00 and 2 x 10.95 give 2300 + 2190 =
        // 4490.
        for (const GoodsBean& g : k.lines)
            listed
                += SettlementController::centsOf(ArithmeticComputor::multiply(g.priceBeforeDiscount(), *g.number, 2));
        // For that sale, 4490 less 1821 reduced, 1681 wiped and 988 in points, with no tax added,
        // leaves 0, which is the amount paid.
        EXPECT_EQ(listed - savedCents("discount") - savedCents("priceReduce") - savedCents("wipeZero")
                      - savedCents("pointDeductionAmount") + savedCents("rateAmount"),
                  savedCents("paidAmount"));
        // When all is wiped the tax must be 0 too, so the receivable is just the listed goods; a
        // tax left in would push it above them.
        if (k.wipeZero >= 0) {
            EXPECT_EQ(savedCents("paidAmount"), 0);
            EXPECT_EQ(savedCents("rateAmount"), 0);
            EXPECT_EQ(savedCents("wipeZero"), k.wipeZero);
            EXPECT_EQ(shown.receivable, listed);
        }
        // The mode is a C string, so it is turned into a std::string to compare the text and not
        // the pointers.
        if (std::string(k.mode) == "payMode_storedValue") {
            // The stored value printed is the member's after this sale.
            EXPECT_EQ(paperCents(paper, "str_chuzhiyue8"), 33050 - savedCents("paidAmount")) << paper.toStdString();
            EXPECT_EQ(shownCents(label(dialog, "balance")), 33050 - savedCents("paidAmount"));
        }
        ASSERT_NO_FATAL_FAILURE(finish(dialog));
    }
    // The member, the template and the configuration outlive this sale loop, so they are put back
    // for tests that follow.
    member->setPointDeduction(std::nullopt, 0.0);
    TicketTemplateConfigurationService::setCurrent(nullptr);
    config().taxesConfigs.clear();
    config().isRate = false;
}

TEST_F(PaymentFiguresTest, AReceiptPrintsTheStoredValueAfterARechargeOfItsMember)
{
    // 200.50 and a 30.00 gift on the card, 100 recharged in cash, then a cash sale: the receipt
    // prints the 330.50 the member holds after both.
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1, false);
    std::vector<int> every(45);
    std::iota(every.begin(), every.end(), 1);
    TicketTemplateConfigurationService::setCurrent(attributesOn(every));
    ASSERT_NO_FATAL_FAILURE(logIn(200.5, 30));
    // The recharge goes through the ordinary settlement as one line of 100.00, with the member and
    // the amount repeated in the recharge details.
    SettleInfoParam recharge;
    recharge.orderType = OrderType::memberRecharge;
    recharge.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
    recharge.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 0.0};
    open(recharge);
    ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    payWith("payMode_cash");
    auto* recharged = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(recharged, nullptr);
    // Also clears the recharge's own printing, so the paper read further down belongs to the cash
    // sale.
    ASSERT_NO_FATAL_FAILURE(finish(recharged));
    ASSERT_TRUE(member->isMemberLogin());
    // 200.50 and the 30.00 gift plus the 100.00 recharged make 330.50.
    EXPECT_EQ(SettlementController::centsOf(member->getAvailableBalance()), 33050);

    // The 12.00 is paid in cash, so the stored value must not move and the receipt should still
    // show 330.50.
    openCart({line(1, 12, 1)});
    payWith("payMode_cash");
    auto* sold = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(sold, nullptr);
    const QString paper = receipt();
    EXPECT_EQ(paperCents(paper, "str_chuzhiyue8"), 33050) << paper.toStdString();
    ASSERT_NO_FATAL_FAILURE(finish(sold));
    TicketTemplateConfigurationService::setCurrent(nullptr);
}

TEST_F(PaymentFiguresTest, ARechargeIsPaidInFullAndItsReceiptPrintsTheStoredValueTheBackOfficeHolds)
{
    // The demo back office behind the stub, in a shop that wipes zero. Chen Jia recharges 5.00
    // from the recharge dialog: its settlement offers no reduction, discount or wipe-zero, the
    // demo books 5.00 paid, and the receipt prints the stored value the demo holds after it.
    config().moLingSwitch = true;
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1, false);
    MemberRechargeOrderPrintTemplate::install();
    std::vector<int> every(45);
    std::iota(every.begin(), every.end(), 1);
    TicketTemplateConfigurationService::setCurrent(attributesOn(every));
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    DemoBackOffice* server = demo.get();
    // The order is recorded in bodies and then passed on to the demo, so the test can check what
    // was posted as well as how the demo's balance changed.
    stub.on("POST", "OrderOffline/save", [this, server](const BackOfficeStub::Request& r) {
        bodies.push_back(r.json());
        return demoReplyTo(server, r);
    });
    for (const char* path : {"OrderOffline/appList", "OrderOffline/info"})
        stub.on("GET", path, [server](const BackOfficeStub::Request& r) { return demoReplyTo(server, r); });
    // Asks the demo directly instead of through the stub, so it shows what the back office holds
    // and not what the page believes. Balance and gift are turned into cents separately and then
    // added.
    const auto storedValue = [&] {
        const Json m = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token)
                           .body["data"];
        return SettlementController::centsOf(m.value("balance", 0.0))
            + SettlementController::centsOf(m.value("giveBalance", 0.0));
    };
    // Must be read before the recharge is paid, since the later check expects exactly 500 more.
    const qint64 before = storedValue();
    // Supplies the way the recharge dialog opens its settlement and waits for it to end.
    MemberRechargeDialog::setSettlementOpener([](QWidget* context, SettleInfoParam order) {
        return SettlementMainPage::openAndWait(context, std::move(order));
    });
    // The opener and the template are static settings; the guard restores them even when a failed
    // ASSERT leaves the test early.
    const auto reset = qScopeGuard([] {
        MemberRechargeDialog::setSettlementOpener({});
        TicketTemplateConfigurationService::setCurrent(nullptr);
    });

    // Started detached because the dialog stays open while the test goes on to tap its keys.
    startDetached(MemberRechargeDialog::show(&nav, 5001, QStringLiteral("13900139000")), nullptr,
                  QStringLiteral("recharge"));
    auto* recharge = waitForDialog<MemberRechargeDialog>();
    ASSERT_NE(recharge, nullptr);
    auto* keys = recharge->findChild<NumberKeyBoardWidget*>(QStringLiteral("memberRechargeKeyboard"));
    click(recharge->findChild<QWidget*>(QStringLiteral("rechargeAmountField")));
    // Lets the tap on the amount field be handled before the keys are tapped.
    testutil::spin();
    click(keys->keyWidget(QStringLiteral("5")));
    click(keys->keyWidget(NumberKeyBoardWidget::kOk));
    // The recharge dialog opened this settlement, so the fixture's page is set by hand for the
    // steps that work on it.
    page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    SettleCommonPage* amounts = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr && amounts->isBuildFinish(); }));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));

    // Nothing to take off on the page, and nothing taken off from outside it either.
    for (const char* name : {"settleReduceField", "settleDiscountField"}) {
        const QWidget* field = page->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(!field || !field->isVisible()) << name;
    }
    EXPECT_EQ(page->findChild<SettleMoLingKeyBoard*>(), nullptr);
    // Setting the texts and the wipe amount in code bypasses the missing inputs. If they counted,
    // the reduction alone would bring 5.00 down to 3.00; after recalculation the amount must still
    // be 500 cents with no discount.
    amounts->reduceField()->setText(QStringLiteral("2"));
    amounts->discountField()->setText(QStringLiteral("50"));
    SettlementController* settlement = SettlementController::current();
    ASSERT_NE(settlement, nullptr);
    settlement->moLingAmount = 5.0;
    settlement->updateSettlementInfo();
    EXPECT_EQ(SettlementController::centsOf(settlement->paidAmount), 500);
    EXPECT_EQ(SettlementController::centsOf(settlement->totalDiscountAmount), 0);

    payWith("payMode_cash");
    auto* paid = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(paid, nullptr);
    const QString paper = receipt();
    ASSERT_FALSE(bodies.empty());
    const Json& body = bodies.back();
    const auto posted = [&body](const char* key) {
        return body.contains(key) && body[key].is_number() ? SettlementController::centsOf(body[key].get<double>()) : 0;
    };
    EXPECT_EQ(posted("paidAmount"), 500) << body.dump();
    EXPECT_EQ(posted("priceReduce"), 0);
    EXPECT_EQ(posted("wipeZero"), 0);
    // The demo is asked afresh, and its stored value must have grown by the full 5.00.
    EXPECT_EQ(storedValue(), before + 500) << "the demo credits what was paid";
    EXPECT_EQ(paperCents(paper, "str_chongzhijine8"), 500) << paper.toStdString();
    EXPECT_EQ(paperCents(paper, "str_shoukuanjine8"), 500);
    EXPECT_EQ(paperCents(paper, "str_chuzhizonge8"), storedValue());
    ASSERT_NO_FATAL_FAILURE(finish(paid));
    // The recharge dialog has to close by itself once its settlement has ended, so the wait looks
    // for its removal.
    EXPECT_TRUE(testutil::waitUntil([this] { return nav.findChild<MemberRechargeDialog*>() == nullptr; }));
}

} // namespace
