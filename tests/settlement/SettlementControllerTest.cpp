// The settlement's amounts, first pay mode, display message, order body and the checks made
// before paying, against the stub back office.
#include "settlement/SettlementFixture.h"

#include "common/DetachedTask.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "utils/PrefKeys.h"
#include "widgets/CommonTextLabel.h"

#include <memory>

namespace {

// Drives a SettlementController directly, without its page: a test builds it from an order, calls
// init, changes its public amounts and calls updateSettlementInfo before reading the results. The
// two helpers serve the discount-limit tests, where the check is a coroutine that waits on dialogs
// the test itself must click.
class SettlementControllerTest : public SettlementTest {
protected:
    // Starts the discount-limit check; the answer lands in the returned slot.
    std::shared_ptr<std::optional<bool>> startCheck(SettlementController& c)
    {
        // Shared between the test and the running coroutine, so neither can outlive it. An empty
        // optional means the check has not answered yet, which is why callers wait on has_value()
        // before reading the bool.
        auto result = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing and takes all it needs as parameters: those are copied into
        // the coroutine frame, whereas captures would live in the closure, which is gone once
        // startCheck returns while the check is still suspended.
        auto run = [](SettlementController* target, QWidget* context,
                      std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            const bool passed = co_await target->checkMaxDisscount(context);
            *out = passed;
        };
        // The controller travels as a raw pointer, so it has to stay alive until the slot is
        // filled. The tests ensure this by waiting for the answer before they return.
        startDetached(run(&c, &nav, result), &nav, QStringLiteral("check"));
        return result;
    }

    // Replaces the signed-in employee's record, whose limit the check compares with the reduction.
    void setOwnLimit(const Json& employee) { pay().userEmployeeInfo = fromJson<EmployeeInfoModel>(employee); }
};

TEST_F(SettlementControllerTest, AmountsFollowReductionWipeZeroAndPoints)
{
    SettlementController c(sale({line(1, 60, 1), line(2, 40, 1)}));
    c.init(&nav);
    EXPECT_DOUBLE_EQ(*c.paidAmount, 100.0);
    EXPECT_DOUBLE_EQ(*c.collectionAmount, 100.0);

    // 50 points are worth 5.0 here, so the amount to pay becomes 100 - 5 - 10 - 0.5 = 84.5 and the
    // total discount 5 + 10 + 0.5 = 15.5.
    member->setPointDeduction(50, 5.0);
    c.wholeOrderReduceAmount = 10.0;
    c.moLingAmount = 0.5;
    c.updateSettlementInfo();
    EXPECT_DOUBLE_EQ(*c.paidAmount, 84.5);
    EXPECT_DOUBLE_EQ(*c.totalDiscountAmount, 15.5);
    // Nobody typed a received amount: it follows the amount to pay, no change.
    EXPECT_DOUBLE_EQ(*c.collectionAmount, 84.5);
    EXPECT_DOUBLE_EQ(*c.changeAmount, 0.0);
    // The base for a whole-order reduction has the points taken off but neither the reduction nor
    // the wiped change: 100 - 5 = 95.
    EXPECT_DOUBLE_EQ(c.computeBeforeWholeOrderReduceAndDiscount(), 95.0);

    const int version = c.dataVersion();
    const size_t sent = messages.size();
    // With false the data version stays put, yet the customer display still gets exactly one new
    // message carrying the current amounts.
    c.updateSettlementInfo(false);
    EXPECT_EQ(c.dataVersion(), version);
    EXPECT_EQ(messages.size(), sent + 1);
    const Json last = messages.back().message;
    EXPECT_EQ(messages.back().code, SubScreenMessage::settleChanged);
    EXPECT_DOUBLE_EQ(last["paidAmount"].get<double>(), 84.5);
    EXPECT_DOUBLE_EQ(last["preferential"].get<double>(), 15.5);
    EXPECT_DOUBLE_EQ(last["collection"].get<double>(), 84.5);

    // A typed received amount stays; the change follows instead.
    c.collectionTyped = true;
    // Dropping the wiped 0.5 raises the amount to pay from 84.5 to 85, so 100 received leaves 15
    // change. Without the typed flag the update would overwrite the 100.
    c.collectionAmount = 100.0;
    c.moLingAmount = 0.0;
    c.updateSettlementInfo();
    EXPECT_DOUBLE_EQ(*c.collectionAmount, 100.0);
    EXPECT_DOUBLE_EQ(*c.changeAmount, 15.0);
}

TEST_F(SettlementControllerTest, AveragePricesShareTheReductionAcrossLines)
{
    // Two pieces at 40, down from 50: the goods come to 80 and the line discount to 2 * 10 = 20,
    // before any whole-order reduction.
    SettlementController c(sale({line(1, 40, 2, 50)}));
    c.init(&nav);
    EXPECT_DOUBLE_EQ(c.goodsTotalAmount, 80.0);
    EXPECT_DOUBLE_EQ(*c.discountAmount, 20.0);
    c.wholeOrderReduceAmount = 8.0;
    c.updateSettlementInfo();
    // The proportion is what remains after the reduction: (80 - 8) / 80 = 0.9. Each unit price is
    // scaled by it, so 40 becomes 36.
    EXPECT_DOUBLE_EQ(c.computeGoodsAverageProportion(), 0.9);
    EXPECT_DOUBLE_EQ(*(*c.settleInfoParam.goodsBeans)[0].averagePrice, 36.0);

    // The body has to add up both ways: the line gives 36 * 2 = 72, and the original total less
    // both reductions gives 100 - 20 - 8 = 72. The total price is therefore the undiscounted 100,
    // not the 80 charged for the goods.
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    const OrderGoodsInfoBean& sent = (*body->detailList)[0];
    EXPECT_DOUBLE_EQ(*sent.averagePrice, 36.0);
    EXPECT_DOUBLE_EQ(sent.sumPrice, 72.0);
    EXPECT_DOUBLE_EQ(*sent.totalPrice, 72.0);
    EXPECT_DOUBLE_EQ(*body->paidAmount, 72.0);
    EXPECT_DOUBLE_EQ(*body->priceReduce, 8.0);
    EXPECT_DOUBLE_EQ(*body->discount, 20.0);
    EXPECT_DOUBLE_EQ(*body->totalPrice, 100.0);
    EXPECT_EQ(body->payWay, 1);
    EXPECT_EQ(body->orderType, 1);
    EXPECT_EQ(body->shopId, kShopId);
    // Nothing typed: what is received is what is paid.
    EXPECT_DOUBLE_EQ(*body->collection, 72.0);
    EXPECT_DOUBLE_EQ(*body->changes, 0.0);
}

TEST_F(SettlementControllerTest, RefundShowsNegatedAmountsWithoutMemberOrChange)
{
    // A member is logged in on purpose: the null phone further down then shows that a refund hides
    // the member, not that there was none.
    logIn(10, 0);
    SettlementController c(refund(25.5));
    c.init(&nav);
    EXPECT_TRUE(c.isRefund);
    EXPECT_DOUBLE_EQ(*c.paidAmount, 25.5);
    EXPECT_DOUBLE_EQ(*c.collectionAmount, 0.0);
    EXPECT_DOUBLE_EQ(*c.totalDiscountAmount, 0.0);
    ASSERT_FALSE(messages.empty());
    // Only the display message carries the minus sign; the controller itself keeps the refund as a
    // positive 25.5.
    const Json m = messages.back().message;
    EXPECT_DOUBLE_EQ(m["totalAmount"].get<double>(), -25.5);
    EXPECT_DOUBLE_EQ(m["paidAmount"].get<double>(), -25.5);
    EXPECT_DOUBLE_EQ(m["preferential"].get<double>(), 0.0);
    EXPECT_TRUE(m["memberPhone"].is_null());
    EXPECT_TRUE(m["collection"].is_null());
    EXPECT_TRUE(m["change"].is_null());
    // Nothing is received on a refund, so a collection of 0 against 25.5 must not trip the check
    // for too little money.
    EXPECT_TRUE(c.checkCanSettle());

    // Two decimals follow the floating-point value: 2.675 is a little below the half.
    SettlementController odd(refund(2.675));
    odd.init(&nav);
    EXPECT_DOUBLE_EQ(*odd.paidAmount, 2.67);
}

TEST_F(SettlementControllerTest, RefundStartsInTheChannelOfTheRefundedOrder)
{
    struct Case {
        qint64 payWay;
        bool originRefund;
        PaymentMode mode;
        qint64 refundType;
        bool isOriginal;
    };
    // Stored value (5) and sign bill (7) return to their own channel even with the origin-refund
    // switch off. Pay way 3 depends on it: on gives mobile with refund type 1, off gives cash with
    // type 3. Pay way 6 ends in cash although the switch is on.
    const Case cases[] = {
        {5, false, PaymentMode::storedValue, 4, true}, {10, true, PaymentMode::storedValue, 4, true},
        {3, true, PaymentMode::mobile, 1, true},       {4, true, PaymentMode::mobile, 2, true},
        {8, true, PaymentMode::mobile, 8, true},       {3, false, PaymentMode::cash, 3, false},
        {7, false, PaymentMode::signBill, 5, true},    {6, true, PaymentMode::cash, 3, false},
    };
    for (const Case& k : cases) {
        // No row expects card, so seeding it proves that a refund takes its mode from the order
        // and not from the remembered one.
        SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QStringLiteral("card"));
        config().isOriginRefund = k.originRefund;
        SettlementController c(refund(12, k.payWay));
        c.init(&nav);
        EXPECT_EQ(c.paymentModeValue(), k.mode) << k.payWay;
        EXPECT_EQ(c.settleInfoParam.refundType, k.refundType) << k.payWay;
        EXPECT_EQ(c.settleInfoParam.isOriginalRefund, k.isOriginal) << k.payWay;
        // Opening the refund also overwrites the remembered mode, stored under the enum's name.
        EXPECT_EQ(SpUtil::getString(PrefKeys::lastTimeSettlePayMode), QString::fromLatin1(enumName(k.mode)));
    }

    // A mobile sale goes back to its own wallet, as the back office booked it: none when never
    // learnt (its pay way, 2, would read as Alipay); a sale not paid by mobile names none either.
    const struct Wallet {
        // For pay way 2 the booked wallet decides: paySoft 0 gives refund type 1, paySoft 1 gives
        // type 2, and none leaves the type empty. Pay way 9 needs no wallet and maps to 9. For pay
        // way 1 the paySoft is ignored, since that sale was not mobile.
        qint64 payWay;
        std::optional<qint64> paySoft;
        std::optional<qint64> refundType;
    } wallets[] = {{2, 0, 1}, {2, 1, 2}, {2, std::nullopt, std::nullopt}, {9, std::nullopt, 9}, {1, 0, std::nullopt}};
    config().isOriginRefund = true;
    for (const Wallet& w : wallets) {
        SettleInfoParam order = refund(12, w.payWay);
        order.paySoft = w.paySoft;
        SettlementController opened(order);
        opened.init(&nav);
        // Mobile is chosen explicitly so that every row is judged in that mode, whatever init
        // picked for its pay way.
        opened.setupPaymentMode(PaymentMode::mobile, w.payWay);
        // The -9 only labels a missing wallet in the failure text, because 0 is a real paySoft
        // value.
        EXPECT_EQ(opened.settleInfoParam.refundType, w.refundType) << w.payWay << " " << w.paySoft.value_or(-9);
        EXPECT_EQ(opened.settleInfoParam.isOriginalRefund, true) << w.payWay;
    }

    // A later choice records the refund channel of the chosen mode.
    SettlementController c(refund(12, 5));
    c.init(&nav);
    // Both refund fields must be rewritten on every choice: the order opens in stored value, moves
    // to cash (3, not original) and back (4, original), so a stale flag from the earlier mode
    // would show.
    c.setupPaymentMode(PaymentMode::cash, 5);
    EXPECT_EQ(c.settleInfoParam.refundType, 3);
    EXPECT_EQ(c.settleInfoParam.isOriginalRefund, false);
    c.setupPaymentMode(PaymentMode::storedValue, 5);
    EXPECT_EQ(c.settleInfoParam.refundType, 4);
    EXPECT_EQ(c.settleInfoParam.isOriginalRefund, true);
}

TEST_F(SettlementControllerTest, RememberedModeFallsBackToCashWhenItCannotPay)
{
    struct Case {
        const char* remembered;
        OrderType type;
        double price;
        std::optional<qint64> cardFlag;
        bool mobileOn;
        PaymentMode expected;
    };
    // Neighbouring rows mostly differ in one input, so a failure points at one rule. Card needs an
    // amount above zero and a fitting card flag: 1 works for a cashier sale, 2 for consuming a
    // times card, 0 does not. An unknown remembered name also ends in cash.
    const Case cases[] = {
        {"card", OrderType::cashier, 10, 1, false, PaymentMode::card},
        {"card", OrderType::cashier, 10, 0, false, PaymentMode::cash},
        {"card", OrderType::cashier, 0, 1, false, PaymentMode::cash},
        {"mobile", OrderType::cashier, 10, 1, false, PaymentMode::cash},
        {"mobile", OrderType::cashier, 10, 1, true, PaymentMode::mobile},
        {"storedValue", OrderType::memberRecharge, 10, 1, true, PaymentMode::cash},
        {"signBill", OrderType::memberRecharge, 10, 1, true, PaymentMode::cash},
        {"nonsense", OrderType::cashier, 10, 1, true, PaymentMode::cash},
        // Kept for a sale: the settlement asks for a member before stored value is taken.
        {"storedValue", OrderType::cashier, 10, 1, true, PaymentMode::storedValue},
        {"signBill", OrderType::cashier, 10, 1, true, PaymentMode::signBill},
        {"storedValue", OrderType::purchaseTimesCard, 10, 1, true, PaymentMode::cash},
        // A recharge is not checked against the mobile switch.
        {"mobile", OrderType::memberRecharge, 10, 1, false, PaymentMode::mobile},
        {"card", OrderType::consumeTimesCard, 10, 2, false, PaymentMode::card},
        {"card", OrderType::consumeTimesCard, 0, 2, false, PaymentMode::cash},
    };
    for (const Case& k : cases) {
        SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QString::fromLatin1(k.remembered));
        MobilePayConfigurationBean bean;
        bean.shopCardFlag = k.cardFlag;
        bean.mobilePaymentFlag = k.mobileOn;
        // The remembered mode and the pay configuration are both in place before the controller is
        // built, because the starting mode is settled by the time init returns.
        pay().mobilePayConfiguration = bean;
        SettleInfoParam order = sale({line(1, k.price, 1)});
        order.orderType = k.type;
        SettlementController c(order);
        c.init(&nav);
        EXPECT_EQ(c.paymentModeValue(), k.expected) << k.remembered << " " << k.price;
    }
}

TEST_F(SettlementControllerTest, OrderWithoutGoodsKeepsItsConstructionValues)
{
    SettleInfoParam order = sale({});
    SettlementController c(order);
    // An order with no lines gets a toast and nothing else: the amounts stay unset, the version
    // stays 0 and the display is not told.
    c.init(&nav);
    EXPECT_EQ(toasts.value(0), text("str_jsddycspwk"));
    EXPECT_FALSE(c.paidAmount.has_value());
    EXPECT_EQ(c.dataVersion(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettlementControllerTest, BodyCarriesCommissionStoredValueSplitAndAddOnLines)
{
    GoodsBean pearls = line(2101, 2, 1);
    // An add-on is marked by its extra type: 2 here becomes line type 8 in the order body.
    pearls.commodityExtraType = 2;
    pearls.addMaterialId = QStringLiteral("pearls-1");
    GoodsBean loose = line(0, 8, 1);
    // A no-code line is sent with commodity id 0 and an empty barcode, so the 9999 set below must
    // not reach the body.
    loose.isNoCode = true;
    loose.barcode = QStringLiteral("9999");
    SettlementController c(sale({line(1, 90, 1), pearls, loose}));
    c.init(&nav);

    // The lines total 90 + 2 + 8 = 100, and the rate 0.006 adds a commission of 0.6. Paid amount,
    // pay amount and total price all include it, giving 100.6.
    const std::optional<SettleMakeOrderParam> card = c.createOrderParams(0.006);
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(*card->commission, 0.6);
    EXPECT_DOUBLE_EQ(*card->paidAmount, 100.6);
    EXPECT_DOUBLE_EQ(*card->payAmount, 100.6);
    EXPECT_DOUBLE_EQ(*card->totalPrice, 100.6);
    EXPECT_EQ((*card->detailList)[1].type, 8);
    EXPECT_EQ((*card->detailList)[2].commodityId, 0);
    EXPECT_EQ((*card->detailList)[2].barcode, QString());
    EXPECT_EQ(card->memberId, std::nullopt);
    EXPECT_DOUBLE_EQ(*card->pointDeduction, 0.0);

    // The member holds 20 of own balance and 15 given. The own balance is used up first, so a sale
    // of 30 splits into 20 + 10.
    logIn(20, 15);
    SettlementController stored(sale({line(1, 30, 1)}));
    stored.init(&nav);
    stored.setupPaymentMode(PaymentMode::storedValue, -1);
    EXPECT_TRUE(stored.checkCanSettle());
    const std::optional<SettleMakeOrderParam> body = stored.createOrderParams();
    ASSERT_TRUE(body);
    EXPECT_DOUBLE_EQ(*body->balanceDeduction, 20.0);
    EXPECT_DOUBLE_EQ(*body->givenBalance, 10.0);
    EXPECT_EQ(body->memberId, 5001);
    EXPECT_EQ(body->customerPhone, QStringLiteral("13900139000"));
    EXPECT_EQ(body->payWay, 5);
    // Stored value has no cash received, so the collection is left out of the body instead of
    // being sent as a number.
    EXPECT_FALSE(body->collection.has_value());

    // A balance that cannot cover the amount is refused, never posted short.
    SettlementController dear(sale({line(1, 40, 1)}));
    dear.init(&nav);
    dear.setupPaymentMode(PaymentMode::storedValue, -1);
    // 20 + 15 = 35 is less than 40. Both the check and the body builder refuse, so an order cannot
    // be built even by a caller that skips the check.
    EXPECT_FALSE(dear.checkCanSettle());
    EXPECT_FALSE(dear.createOrderParams().has_value());
    EXPECT_EQ(toasts.last(), text("str_czyebz"));
}

TEST_F(SettlementControllerTest, MemberRechargeBodyNeedsItsRecord)
{
    SettleInfoParam order = sale({line(1, 100, 1)});
    order.orderType = OrderType::memberRecharge;
    // A recharge without its record yields no body at all, only a toast, since the member to
    // credit would be unknown.
    SettlementController missing(order);
    missing.init(&nav);
    EXPECT_FALSE(missing.createOrderParams().has_value());
    EXPECT_EQ(toasts.last(), text("str_hyczxxyc"));

    MemberRechargeInfoBean recharge;
    // Nobody is logged in here: the member id and the given balance in the body come from this
    // record.
    recharge.memberId = 77;
    recharge.memberPhone = QStringLiteral("13900000077");
    recharge.giveAmount = 20.0;
    order.memberRechargeInfo = recharge;
    SettlementController c(order);
    c.init(&nav);
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->orderType, 2);
    EXPECT_EQ(body->memberId, 77);
    EXPECT_DOUBLE_EQ(*body->givenBalance, 20.0);
    EXPECT_DOUBLE_EQ(*body->pointDeductionAmount, 0.0);
}

TEST_F(SettlementControllerTest, ReceivedAmountMustCoverThePayment)
{
    SettlementController c(sale({line(1, 50.01, 1)}));
    c.init(&nav);
    // The flag has to be set before the update; otherwise the received amount would follow the
    // 50.01 to pay and the one-cent shortfall would vanish.
    c.collectionTyped = true;
    c.collectionAmount = 50.0;
    c.updateSettlementInfo();
    EXPECT_FALSE(c.checkCanSettle());
    EXPECT_EQ(toasts.last(), text("str_shishoubuzu"));
    c.collectionAmount = 50.01;
    c.updateSettlementInfo();
    EXPECT_TRUE(c.checkCanSettle());

    SettlementController zero(sale({line(1, 0, 1)}));
    zero.init(&nav);
    // A zero amount cannot be paid by mobile, and it is refused with the same message as too
    // little received.
    zero.setupPaymentMode(PaymentMode::mobile, -1);
    // The first half of the test raised the same text, so old toasts must go before this check is
    // judged.
    toasts.clear();
    EXPECT_FALSE(zero.checkCanSettle());
    EXPECT_EQ(toasts.value(0), text("str_shishoubuzu"));
}

TEST_F(SettlementControllerTest, DiscountBeyondTheLimitAsksForAuthorisation)
{
    setOwnLimit(Json{{"id", 1}, {"maxDiscountPrice", 10}, {"isBoss", false}});
    SettlementController c(sale({line(1, 100, 1)}));
    c.init(&nav);
    c.wholeOrderReduceAmount = 8.0;
    // Wiped change counts towards the limit: the reduction of 8 alone would stay under 10, but 8 +
    // 2.5 = 10.5 exceeds it and brings up the notice.
    c.moLingAmount = 2.5;
    c.updateSettlementInfo();

    // Cancel on the notice stops without asking anyone.
    auto refused = startCheck(c);
    CommonToastDialog* asked = notice();
    ASSERT_NE(asked, nullptr);
    QStringList texts;
    for (CommonTextLabel* label : asked->findChildren<CommonTextLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.join(' ').contains("10.50")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join(' ').contains("10.00"));
    click(asked->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return refused->has_value(); }));
    EXPECT_FALSE(**refused);
    // The authorisation dialog comes only after the notice is confirmed, so cancelling must leave
    // none open.
    EXPECT_EQ(nav.findChild<UserCheckDialog*>(), nullptr);

    struct Case {
        const char* account;
        Json employee;
        bool passes;
    };
    // The authorising employee's own limit is checked against the same 10.50. A boss passes
    // without one, and a maxDiscountPrice of 5 is too low. The maxDiscount of 8 passes although 8
    // is below 10.5, so it is not read as a sum of money.
    const Case cases[] = {
        {"13800138001", Json{{"id", 2}, {"isBoss", true}}, true},
        {"13800138002", Json{{"id", 3}, {"maxDiscountPrice", 5}}, false},
        {"13800138003", Json{{"id", 4}, {"maxDiscount", 8}}, true},
    };
    for (const Case& k : cases) {
        // The dialogs of the previous round must be gone first, or the helpers could pick up an
        // old one.
        ASSERT_TRUE(dialogsGone());
        ok("POST", "EsShopEmployee/getEmployeeInfoByUserName", k.employee);
        toasts.clear();
        // Requests and toasts are cleared each round, so that the single request and the failure
        // toast asserted below belong to this account.
        stub.clear();
        auto result = startCheck(c);
        click(notice()->buttons().value(1));
        authorise(QString::fromLatin1(k.account), QStringLiteral("korvane-demo"));
        ASSERT_TRUE(testutil::waitUntil([&] { return result->has_value(); })) << k.account;
        EXPECT_EQ(**result, k.passes) << k.account;
        EXPECT_EQ(toasts.contains(text("str_shouquanshibai")), !k.passes) << k.account;
        const auto sent = stub.requests("EsShopEmployee/getEmployeeInfoByUserName");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].json().value("password", std::string()), "korvane-demo");
        // The password travels in the JSON body and must not appear in the URL, which servers and
        // proxies commonly log.
        EXPECT_FALSE(sent[0].rawQuery.contains("korvane"));
    }

    // Empty inputs still ask; the server's refusal ends in the failure toast.
    fail("POST", "EsShopEmployee/getEmployeeInfoByUserName", 500, "Wrong account or password");
    toasts.clear();
    ASSERT_TRUE(dialogsGone());
    auto empty = startCheck(c);
    click(notice()->buttons().value(1));
    authorise(QString(), QString());
    ASSERT_TRUE(testutil::waitUntil([&] { return empty->has_value(); }));
    EXPECT_FALSE(**empty);
    EXPECT_EQ(toasts.last(), text("str_shouquanshibai"));
}

TEST_F(SettlementControllerTest, LimitFailsClosedWithoutAnEmployeeRecord)
{
    // The employee lookup fails, so the limit is unknown. Without a reduction the check still
    // passes; with one, even 0.5 counts as beyond the limit.
    fail("GET", "EsShopEmployee/getEmployeeInfo");
    SettlementController c(sale({line(1, 100, 1)}));
    c.init(&nav);
    auto noReduction = startCheck(c);
    ASSERT_TRUE(testutil::waitUntil([&] { return noReduction->has_value(); }));
    EXPECT_TRUE(**noReduction);

    c.wholeOrderReduceAmount = 0.5;
    c.updateSettlementInfo();
    auto result = startCheck(c);
    CommonToastDialog* asked = notice();
    ASSERT_NE(asked, nullptr);
    // A failed lookup is not kept as an answer: by the second check the record has been requested
    // again.
    EXPECT_EQ(count("EsShopEmployee/getEmployeeInfo"), 2);
    click(asked->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return result->has_value(); }));
    EXPECT_FALSE(**result);
}

TEST_F(SettlementControllerTest, CartChangeReplacesLinesAndClosesOnNewPrices)
{
    ShopCartForRetailController cart;
    // The cart is registered before the controller is built, and unregistered at the end because
    // it is a local that would leave a dangling pointer behind.
    ShopCartForRetailController::setCurrent(&cart);
    cart.goodsList = {line(1, 10, 2)};
    SettlementController c(sale(cart.findSettleGoodsList()));
    c.init(&nav);
    int closes = 0;
    QObject::connect(&c, &SettlementController::cartRepriced, [&closes] { ++closes; });
    int moLingResets = 0;
    c.onCartChanged = [&moLingResets] { ++moLingResets; };

    const int version = c.dataVersion();
    // With prices unchanged, a cart update refreshes the settlement once, fires the callback and
    // does not ask to close.
    cart.update();
    EXPECT_EQ(c.dataVersion(), version + 1);
    EXPECT_EQ(moLingResets, 1);
    EXPECT_EQ(closes, 0);

    cart.goodsList[0].sellPrice = 8.0; // a member price after a login
    cart.update();
    EXPECT_EQ(closes, 1);
    // The goods total stays at 2 * 10 = 20 and does not become 16: on new prices the controller
    // signals cartRepriced instead of recalculating an open settlement.
    EXPECT_DOUBLE_EQ(c.goodsTotalAmount, 20.0);
    ShopCartForRetailController::setCurrent(nullptr);
}

} // namespace
