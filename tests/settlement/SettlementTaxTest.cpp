// The settlement's figures with the shop's tax switch on: line and order taxes with a
// reduction, wipe-zero keys and points, at 1, 3 and 500 lines. The posted figures must add up
// to the amount to pay, cent for cent, and nothing may go below 0.
#include "settlement/SettlementFixture.h"

#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "utils/ArithmeticComputor.h"

#include <array>
#include <cmath>

namespace {

// Builds sales with known line amounts, runs them through a SettlementController and compares what
// it would post with the amount to pay. Its set-up turns the tax switch on. lines() makes the
// goods, and expectPostedAddsUp() reads the order body back and rebuilds the paid amount from its
// parts. Both tests follow the same path: set the order tax, build the controller, call init(),
// change an amount field, call updateSettlementInfo(), then check the figures again.
class SettlementTaxTest : public SettlementTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that nothing it does to the configuration can overwrite
        // the switch set below.
        SettlementTest::SetUp();
        config().isRate = true;
    }

    // n lines whose amounts add up to total (the last takes the rest), each with a line tax.
    static std::vector<GoodsBean> lines(int n, double total, double lineRate)
    {
        std::vector<GoodsBean> out;
        // Rounded down to whole cents, so the equal shares never exceed the total and the last
        // line takes what is left. 100.00 over 3 lines gives 33.33, 33.33 and 33.34; 1234.56 over
        // 500 gives 499 lines of 2.46 and one of 7.02.
        const double each = std::floor(total / n * 100.0) / 100.0;
        double rest = total;
        for (int i = 0; i < n; ++i) {
            const double price = i + 1 == n ? rest : each;
            rest = ArithmeticComputor::subtract(rest, price);
            GoodsBean g = line(i + 1, price, 1);
            // With a rate of 0 the line gets no tax list at all, rather than a tax of 0 percent.
            if (lineRate != 0.0) {
                TaxBean tax;
                tax.id = 1;
                tax.rate = lineRate;
                g.taxList = std::vector<TaxBean>{tax};
            }
            out.push_back(std::move(g));
        }
        return out;
    }

    // True when the value is a whole number of cents; an absent value counts as 0 and passes. The
    // tolerance is needed because a decimal such as 1.15 has no exact binary form, so 100 times it
    // need not be a whole number.
    static bool cents(std::optional<double> value)
    {
        const double v = value.value_or(0.0);
        return std::fabs(v * 100.0 - std::round(v * 100.0)) < 1e-6;
    }

    // The posted figures add up, are cents and none is negative.
    void expectPostedAddsUp(SettlementController& c, const std::string& where)
    {
        // A failed ASSERT here leaves this helper only; the calling test goes on with its next
        // step.
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body) << where;
        for (const std::optional<double>& figure :
             {body->paidAmount, body->totalPrice, body->priceReduce, body->discount, body->wipeZero, body->rateAmount,
              body->pointDeductionAmount}) {
            EXPECT_TRUE(cents(figure)) << where << " figure " << figure.value_or(0.0);
            EXPECT_GE(figure.value_or(0.0), 0.0) << where;
        }
        EXPECT_GE(c.goodsTaxesAmount, 0.0) << where;
        EXPECT_GE(c.orderTaxesAmount, 0.0) << where;
        // The sum to keep is goods total - discount - reduction - wipe-zero - points + taxes =
        // paid. For goods of 112.23 with 11.22 tax and 0.05 wiped, that is 112.23 - 0.05 + 11.22 =
        // 123.40.
        double sum = ArithmeticComputor::subtract(c.originalGoodsTotalAmount, body->discount.value_or(0.0));
        sum = ArithmeticComputor::subtract(sum, body->priceReduce.value_or(0.0));
        sum = ArithmeticComputor::subtract(sum, body->wipeZero.value_or(0.0));
        sum = ArithmeticComputor::subtract(sum, body->pointDeductionAmount.value_or(0.0));
        sum = ArithmeticComputor::add(sum, body->rateAmount.value_or(0.0));
        EXPECT_DOUBLE_EQ(*body->paidAmount, sum) << where;
    }
};

TEST_F(SettlementTaxTest, WipeZeroKeyTakesExactlyItsFaceWithTaxesOn)
{
    struct Case {
        double goods;
        double orderRate;
        double toPay;
        std::array<double, 4> left; // after each key
    };
    const Case cases[] = {
        {112.23, 10, 123.45, {123.40, 123.00, 120.00, 100.00}},
        {20.00, 10, 22.00, {22.00, 22.00, 20.00, 0.00}},
        {0.99, 7, 1.06, {1.00, 1.00, 0.00, 0.00}},
    };
    for (const Case& k : cases) {
        orderTax(k.orderRate);
        // The line rate is 0, so the whole tax comes from the order rate: 10 percent of 112.23 is
        // 11.22 in cents, which makes 123.45.
        SettlementController c(sale(lines(1, k.goods, 0)));
        c.init(&nav);
        ASSERT_DOUBLE_EQ(*c.paidAmount, k.toPay) << k.goods;
        const double taxes = ArithmeticComputor::add(c.goodsTaxesAmount, c.orderTaxesAmount);
        // The key amounts are taken once, from the amount before wiping. Each key then replaces
        // the one before it instead of adding to it: for 123.45 they are 0.05, 0.45, 3.45 and
        // 23.45.
        const std::array<double, 4> keys = SettleMoLingKeyBoard::amountsOf(*c.paidAmount);
        for (size_t i = 0; i < keys.size(); ++i) {
            c.moLingAmount = keys[i];
            c.updateSettlementInfo();
            EXPECT_DOUBLE_EQ(*c.paidAmount, k.left[i]) << k.goods << " key " << i + 1;
            // A wipe-zero rounds what is paid; the taxes stay those of the amount before it, but
            // a sale wiped to 0.00 collects none.
            EXPECT_DOUBLE_EQ(ArithmeticComputor::add(c.goodsTaxesAmount, c.orderTaxesAmount),
                             SettlementController::centsOf(k.left[i]) == 0 ? 0.0 : taxes);
            expectPostedAddsUp(c, std::to_string(k.goods) + " key " + std::to_string(i + 1));
        }
    }
}

TEST_F(SettlementTaxTest, PostedFiguresAddUpAtOneThreeAndFiveHundredLines)
{
    struct Case {
        int lines;
        double goods;
        double lineRate;
        double orderRate;
        double reduction;
        double points;
    };
    // The first row can meet half a cent: 4.15 less 2.08 is 2.07, and 50 percent of that is 1.035.
    // The rows of 3 and 500 lines add many rounded line amounts together.
    const Case cases[] = {
        {1, 4.15, 0, 50, 2.08, 0},      {1, 23.33, 10, 0, 0, 0},     {1, 23.33, 0, 10, 0, 0},
        {3, 100.00, 6, 3.5, 7.77, 0},   {3, 64.01, 13, 9, 0, 5},     {3, 9.99, 6, 6, 3.33, 1.5},
        {500, 1234.56, 6, 3, 11.11, 0}, {500, 999.99, 13, 0, 0, 20}, {500, 5000.00, 0, 8.25, 333.33, 12.34},
    };
    for (const Case& k : cases) {
        orderTax(k.orderRate);
        if (k.points != 0.0) {
            logIn(1000, 0);
            member->setPointDeduction(100, k.points);
        }
        SettlementController c(sale(lines(k.lines, k.goods, k.lineRate)));
        c.init(&nav);
        // Setting the field does not recompute anything by itself; the figures are read after
        // updateSettlementInfo().
        c.wholeOrderReduceAmount = k.reduction;
        c.updateSettlementInfo();
        const std::string where = std::to_string(k.lines) + " lines of " + std::to_string(k.goods);
        expectPostedAddsUp(c, where);
        // Keys are measured from this amount, with reduction, points and taxes already in it, and
        // not from the result of the previous key.
        const double before = *c.paidAmount;
        for (const double key : SettleMoLingKeyBoard::amountsOf(before)) {
            c.moLingAmount = key;
            c.updateSettlementInfo();
            EXPECT_DOUBLE_EQ(*c.paidAmount, ArithmeticComputor::subtract(before, key)) << where << " key " << key;
            expectPostedAddsUp(c, where + " key " + std::to_string(key));
        }
        // The member is logged out so that the points do not carry over into the next row.
        if (k.points != 0.0)
            member->logout();
    }
}

} // namespace
