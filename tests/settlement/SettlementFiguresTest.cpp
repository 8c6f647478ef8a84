// Generated carts through the settlement: member prices, line and order taxes, reductions,
// discount percentages, points and wipe-zero keys. What a person reads must add up on every
// screen fed from the settlement (the amount page, the customer display, the posted order),
// a received amount nobody typed must follow the amount to pay, and points must never take
// off more than is left to pay.
#include "settlement/SettlementFixture.h"

#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <array>
#include <random>

namespace {

qint64 inCents(std::optional<double> value)
{
    return SettlementController::centsOf(value);
}

struct GeneratedCart {
    std::vector<GoodsBean> lines;
    bool taxes = false;
    double orderRate = 0.0;
    double reduceShare = 0.0; // of the goods total, 0 for none
    double points = 0.0; // money the member's points are worth, may exceed the sale
    int wipeKey = 0; // 0 for none, else 1 to 4
};

class SettlementFiguresTest : public SettlementTest {
protected:
    // A reproducible mix of what carts hold.
    static std::vector<GeneratedCart> generatedCarts(int count)
    {
        std::mt19937 random(20261216);
        const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        std::vector<GeneratedCart> carts;
        for (int i = 0; i < count; ++i) {
            GeneratedCart cart;
            const int n = pick(1, 6);
            for (int j = 0; j < n; ++j) {
                const double price = pick(1, 9999) / 100.0;
                const double memberCut = pick(0, 2) == 0 ? 0.0 : pick(0, int(price * 30)) / 100.0;
                GoodsBean g = line(j + 1, ArithmeticComputor::subtract(price, memberCut), pick(1, 3), price);
                if (const int rate = std::array{0, 6, 9, 13}[pick(0, 3)]; rate != 0) {
                    TaxBean tax;
                    tax.id = 1;
                    tax.rate = rate;
                    g.taxList = std::vector<TaxBean>{tax};
                }
                cart.lines.push_back(std::move(g));
            }
            cart.taxes = pick(0, 2) != 0;
            cart.orderRate = std::array{0.0, 3.5, 10.0}[pick(0, 2)];
            cart.reduceShare = pick(0, 2) == 0 ? 0.0 : pick(1, 95) / 100.0;
            cart.points = pick(0, 2) == 0 ? 0.0 : pick(1, 20000) / 100.0;
            cart.wipeKey = pick(0, 4);
            carts.push_back(std::move(cart));
        }
        return carts;
    }

    void applyTaxes(const GeneratedCart& cart)
    {
        config().isRate = cart.taxes;
        config().taxesConfigs.clear();
        if (cart.orderRate != 0.0) {
            TaxesConfigInfoBean tax;
            tax.id = 1;
            tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
            tax.rate = cart.orderRate;
            config().taxesConfigs.push_back(tax);
        }
    }

    // Receivable less discounts is the amount to pay on the amount page, the display and
    // in the posted order; nothing typed means no change.
    void expectFiguresAddUp(SettlementController& c, const std::string& where)
    {
        EXPECT_EQ(inCents(c.originalTotalAmount) - inCents(c.totalDiscountAmount), inCents(c.paidAmount)) << where;
        const qint64 parts = inCents(c.discountAmount) + inCents(c.wholeOrderReduceAmount)
            + inCents(c.pointDeductionAmount) + inCents(c.moLingAmount);
        EXPECT_EQ(parts, inCents(c.totalDiscountAmount)) << where << " breakdown";
        EXPECT_EQ(inCents(c.collectionAmount), inCents(c.paidAmount)) << where << " received";
        EXPECT_EQ(inCents(c.changeAmount), 0) << where << " change";
        EXPECT_GE(inCents(c.paidAmount), 0) << where;
        // Points never take off more than the reductions left.
        EXPECT_LE(inCents(c.pointDeductionAmount), inCents(c.goodsTotalAmount) - inCents(c.wholeOrderReduceAmount))
            << where;

        const Json shown = messages.back().message;
        EXPECT_EQ(inCents(shown["totalAmount"].get<double>()) - inCents(shown["preferential"].get<double>()),
                  inCents(shown["paidAmount"].get<double>()))
            << where << " display";
        EXPECT_EQ(inCents(shown["change"].get<double>()), 0) << where << " display change";

        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body) << where;
        const qint64 off = inCents(body->discount) + inCents(body->priceReduce) + inCents(body->pointDeductionAmount)
            + inCents(body->wipeZero);
        EXPECT_EQ(inCents(body->totalPrice) - off, inCents(body->paidAmount)) << where << " posted";
        EXPECT_EQ(inCents(body->collection), inCents(body->paidAmount)) << where << " posted collection";
        EXPECT_EQ(inCents(body->changes), 0) << where << " posted change";
        // Without taxes or a fee the posted lines add up to what was paid, to the cent.
        if (inCents(body->rateAmount) == 0 && inCents(body->commission) == 0) {
            qint64 lines = 0;
            for (const OrderGoodsInfoBean& line : body->detailList.value_or(std::vector<OrderGoodsInfoBean>{})) {
                EXPECT_EQ(inCents(line.totalPrice), inCents(line.sumPrice)) << where;
                EXPECT_GE(inCents(line.sumPrice), 0) << where;
                lines += inCents(line.sumPrice);
            }
            EXPECT_EQ(lines, inCents(body->paidAmount)) << where << " posted lines";
        }
    }
};

TEST_F(SettlementFiguresTest, GeneratedCartsAddUpFollowTheAmountToPayAndCapPoints)
{
    ASSERT_NO_FATAL_FAILURE(logIn(1000, 0));
    const std::vector<GeneratedCart> carts = generatedCarts(120);
    for (size_t i = 0; i < carts.size(); ++i) {
        const GeneratedCart& cart = carts[i];
        const std::string where = "cart " + std::to_string(i);
        applyTaxes(cart);
        member->setPointDeduction(std::nullopt, 0.0);
        SettlementController c(sale(cart.lines));
        c.init(&nav);
        expectFiguresAddUp(c, where + " opened");

        // A reduction first, as a percentage of what points leave makes it.
        if (cart.reduceShare != 0.0) {
            const double base = c.computeBeforeWholeOrderReduceAndDiscount();
            c.wholeOrderReduceAmount = ArithmeticComputor::multiply(base, cart.reduceShare, 2);
            c.updateSettlementInfo();
            expectFiguresAddUp(c, where + " reduced");
        }
        // Then points chosen on the member card, worth 200 points.
        if (cart.points != 0.0) {
            member->setPointDeduction(200, cart.points);
            c.updateSettlementInfo();
            expectFiguresAddUp(c, where + " points");
            const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
            ASSERT_TRUE(body);
            EXPECT_LE(body->pointDeduction.value_or(0), 200.0) << where;
            if (inCents(cart.points) > inCents(c.pointDeductionAmount)) {
                EXPECT_LT(body->pointDeduction.value_or(0), 200.0) << where << " points cut";
            }
        }
        if (cart.wipeKey != 0) {
            c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[size_t(cart.wipeKey - 1)];
            c.updateSettlementInfo();
            expectFiguresAddUp(c, where + " wiped");
        }
        // Both ways: taking the reduction back raises what is received with what is to pay.
        c.moLingAmount = 0.0;
        c.wholeOrderReduceAmount.reset();
        c.updateSettlementInfo();
        expectFiguresAddUp(c, where + " back");
    }
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, GeneratedCartsAddUpWithPointsChosenAfterAWipeKey)
{
    ASSERT_NO_FATAL_FAILURE(logIn(1000, 0));
    const std::vector<GeneratedCart> carts = generatedCarts(120);
    for (size_t i = 0; i < carts.size(); ++i) {
        const GeneratedCart& cart = carts[i];
        if (cart.points == 0.0 || cart.wipeKey == 0)
            continue;
        const std::string where = "cart " + std::to_string(i);
        applyTaxes(cart);
        member->setPointDeduction(std::nullopt, 0.0);
        SettlementController c(sale(cart.lines));
        c.init(&nav);
        c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[size_t(cart.wipeKey - 1)];
        c.updateSettlementInfo();
        member->setPointDeduction(200, cart.points);
        c.updateSettlementInfo();
        expectFiguresAddUp(c, where + " points after the wipe");
    }
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, GeneratedCartsWithPointsAndAWipeKeyAddUpInEitherOrder)
{
    // 3,000 sales of small taxed carts, each cart with points chosen before and after the wipe
    // key: member prices, up to two taxes on a line, up to two order taxes, reductions now and
    // then and every wipe key. The first carts are those that once posted a wipe-zero that did
    // not add up (goods 7.41 with a 0.6 % order tax; 8.56 and 57.74 at 41.06 with three taxes;
    // 23.00 and 2 x 10.95 reduced by 18.21). The parts posted add up to what is paid, the
    // settlement shows what it posts, and a sale wiped to 0.00 posts no tax and the wipe-zero it
    // took off the goods.
    ASSERT_NO_FATAL_FAILURE(logIn(1000, 0));
    std::mt19937 random(20261217);
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    struct Fixed {
        std::vector<GoodsBean> lines;
        std::vector<double> orderRates;
        double reduce;
        double points;
        size_t key;
    };
    const Fixed fixed[] = {
        {{line(1, 7.41, 1)}, {0.6}, 0.0, 0.53, 2},
        {{taxedAt(line(1, 8.56, 1), {16}), taxedAt(line(2, 41.06, 1, 57.74), {20, 3})}, {1.5}, 0.0, 7.10, 3},
        {{line(1, 23.00, 1), taxedAt(line(2, 10.95, 2), {17, 3})}, {1, 7}, 18.21, 9.88, 3},
    };
    const std::array lineRates{0.0, 0.0, 3.0, 6.0, 9.0, 13.0, 16.0, 17.0, 20.0};
    const std::array orderRates{0.0, 0.6, 1.0, 1.5, 3.5, 7.0, 10.0};
    int wipedToZero = 0;
    std::array<int, 4> keysUsed{};
    for (int i = 0; i < 1500; ++i) {
        std::vector<GoodsBean> lines;
        std::vector<double> rates;
        double reduce = 0.0;
        double points = 0.0;
        size_t key = 0;
        if (i < int(std::size(fixed))) {
            lines = fixed[i].lines;
            rates = fixed[i].orderRates;
            reduce = fixed[i].reduce;
            points = fixed[i].points;
            key = fixed[i].key;
        } else {
            for (int j = pick(1, 3); j > 0; --j) {
                const double price = pick(1, 5999) / 100.0;
                // Member prices of up to three decimals, weighed lines now and then.
                const double sold
                    = pick(0, 2) == 0 ? ArithmeticComputor::multiply(price, pick(500, 995) / 1000.0, 3) : price;
                std::vector<double> taxes;
                for (int t = pick(0, 2); t > 0; --t)
                    if (const double rate = lineRates[size_t(pick(0, int(lineRates.size()) - 1))]; rate != 0.0)
                        taxes.push_back(rate);
                lines.push_back(
                    taxedAt(line(j, sold, pick(0, 3) == 0 ? pick(1, 2500) / 1000.0 : pick(1, 2), price), taxes));
            }
            for (int t = pick(0, 2); t > 0; --t)
                if (const double rate = orderRates[size_t(pick(0, int(orderRates.size()) - 1))]; rate != 0.0)
                    rates.push_back(rate);
            double goods = 0.0;
            for (const GoodsBean& g : lines)
                goods = ArithmeticComputor::add(goods, ArithmeticComputor::multiply(*g.sellPrice, *g.number, 2));
            reduce = pick(0, 2) == 0 ? ArithmeticComputor::multiply(goods, pick(1, 50) / 100.0, 2) : 0.0;
            points = pick(1, std::max(1, int(std::llround(goods * 100.0)))) / 100.0;
            // The keys that take the most, down to 0.00, come up most often.
            key = size_t(std::array{0, 1, 2, 2, 3, 3}[size_t(pick(0, 5))]);
        }
        ++keysUsed[key];
        config().isRate = true;
        orderTaxes(rates);
        for (const bool pointsFirst : {true, false}) {
            const std::string where = "cart " + std::to_string(i) + (pointsFirst ? " points, wipe" : " wipe, points");
            member->setPointDeduction(std::nullopt, 0.0);
            SettlementController c(sale(lines));
            c.init(&nav);
            if (reduce != 0.0) {
                c.wholeOrderReduceAmount = reduce;
                c.updateSettlementInfo();
            }
            if (pointsFirst) {
                member->setPointDeduction(200, points);
                c.updateSettlementInfo();
            }
            c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[key];
            c.updateSettlementInfo();
            if (!pointsFirst) {
                member->setPointDeduction(200, points);
                c.updateSettlementInfo();
            }
            ASSERT_NO_FATAL_FAILURE(expectFiguresAddUp(c, where));
            const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
            ASSERT_TRUE(body) << where;
            // Goods - discounts - reduction - wipe-zero - points + tax = paid, as posted.
            const qint64 goodsLeft = inCents(c.originalGoodsTotalAmount) - inCents(body->discount)
                - inCents(body->priceReduce) - inCents(body->pointDeductionAmount);
            EXPECT_EQ(goodsLeft - inCents(body->wipeZero) + inCents(body->rateAmount), inCents(body->paidAmount))
                << where;
            // The settlement shows what it posts.
            EXPECT_EQ(inCents(c.originalTotalAmount), inCents(body->totalPrice)) << where;
            EXPECT_EQ(inCents(c.moLingAmount), inCents(body->wipeZero)) << where;
            EXPECT_EQ(inCents(ArithmeticComputor::add(c.goodsTaxesAmount, c.orderTaxesAmount)),
                      inCents(body->rateAmount))
                << where;
            if (inCents(body->paidAmount) == 0) {
                ++wipedToZero;
                EXPECT_EQ(inCents(body->rateAmount), 0) << where;
                EXPECT_EQ(inCents(body->wipeZero), std::max<qint64>(goodsLeft, 0)) << where;
            }
        }
    }
    // The carts reach 0.00 often enough to tell, and every key is pressed.
    EXPECT_GT(wipedToZero, 500);
    for (const int used : keysUsed)
        EXPECT_GT(used, 100);
    member->setPointDeduction(std::nullopt, 0.0);
    config().taxesConfigs.clear();
    config().isRate = false;
}

TEST_F(SettlementFiguresTest, MemberPricesAndTaxesShowTheTaxesCharged)
{
    // 40.00 at list price with 3.3 % line tax (1.32); member prices take 4.00 off and points 5.00:
    // 31.00 of goods taxed 1.02. The receivable carries the taxes charged, not the list's.
    config().isRate = true;
    GoodsBean g = line(1, 36.0, 1, 40.0);
    TaxBean tax;
    tax.id = 1;
    tax.rate = 3.3;
    g.taxList = std::vector<TaxBean>{tax};
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    member->setPointDeduction(50, 5.0);
    SettlementController c(sale({g}));
    c.init(&nav);
    EXPECT_EQ(inCents(c.paidAmount), 3202);
    EXPECT_EQ(inCents(c.originalTotalAmount), 4102);
    EXPECT_EQ(inCents(c.totalDiscountAmount), 900);
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, PointsStopAtWhatTheReductionLeftToPay)
{
    // A sale of 100.00 reduced by 90: 20.00 of points take 10.00 off for 10 of their 20 points.
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    SettlementController c(sale({line(1, 100, 1)}));
    c.init(&nav);
    c.wholeOrderReduceAmount = 90.0;
    c.updateSettlementInfo();
    EXPECT_EQ(inCents(c.pointsRoom()), 1000);
    member->setPointDeduction(20, 20.0);
    c.updateSettlementInfo();
    EXPECT_EQ(inCents(c.pointDeductionAmount), 1000);
    EXPECT_EQ(inCents(c.totalDiscountAmount), 10000);
    EXPECT_EQ(inCents(c.paidAmount), 0);
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    EXPECT_EQ(inCents(body->pointDeductionAmount), 1000);
    EXPECT_DOUBLE_EQ(body->pointDeduction.value_or(0), 10.0);
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, PointsAfterAWipeToZeroPostWhatTheGoodsHeld)
{
    // Goods 48.69 with 2.35 of tax, wiped by 35.90, then 15.14 of points: nothing is paid, no
    // tax is posted, and what comes off adds up to the goods.
    config().isRate = true;
    GoodsBean a = line(1, 39.17, 1);
    TaxBean tax;
    tax.id = 1;
    tax.rate = 6;
    a.taxList = std::vector<TaxBean>{tax};
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    SettlementController c(sale({a, line(2, 9.52, 1)}));
    c.init(&nav);
    ASSERT_EQ(inCents(c.paidAmount), 4869 + 235);
    c.moLingAmount = 35.90;
    c.updateSettlementInfo();
    member->setPointDeduction(1514, 15.14);
    c.updateSettlementInfo();
    EXPECT_EQ(inCents(c.paidAmount), 0);
    expectFiguresAddUp(c, "wiped then points");
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    EXPECT_EQ(inCents(body->rateAmount), 0);
    EXPECT_EQ(inCents(body->totalPrice), 4869);
    EXPECT_EQ(inCents(body->wipeZero) + inCents(body->pointDeductionAmount), 4869);
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, PointsAfterAWipeKeyToZeroPostTheWipeTheGoodsHeld)
{
    // Goods 664.53 sold at 377.58 (286.95 off), reduced by 266.18, a wipe key of 43.56, then
    // 75.10 of points: 36.30 of goods and 7.26 of tax were left, so nothing is paid, no tax is
    // posted and the wipe-zero posted is the 36.30 it took off the goods. The taxes are a line's
    // own, the order's or half of each.
    struct Case {
        const char* name;
        double lineRate;
        double orderRate;
    };
    const Case cases[] = {{"line tax", 20.0, 0.0}, {"order tax", 0.0, 20.0}, {"both", 10.0, 10.0}};
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        config().isRate = true;
        orderTax(k.orderRate);
        GoodsBean g = line(1, 377.58, 1, 664.53);
        if (k.lineRate != 0.0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = k.lineRate;
            g.taxList = std::vector<TaxBean>{tax};
        }
        member->setPointDeduction(std::nullopt, 0.0);
        SettlementController c(sale({g}));
        c.init(&nav);
        c.wholeOrderReduceAmount = 266.18;
        c.updateSettlementInfo();
        ASSERT_EQ(inCents(c.paidAmount), 13368);
        c.moLingAmount = 43.56;
        c.updateSettlementInfo();
        member->setPointDeduction(7510, 75.10);
        c.updateSettlementInfo();
        EXPECT_EQ(inCents(c.paidAmount), 0);
        expectFiguresAddUp(c, "wiped then points");
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(inCents(body->paidAmount), 0);
        EXPECT_EQ(inCents(body->rateAmount), 0);
        EXPECT_EQ(inCents(body->totalPrice), 66453);
        EXPECT_EQ(inCents(body->discount), 28695);
        EXPECT_EQ(inCents(body->priceReduce), 26618);
        EXPECT_EQ(inCents(body->pointDeductionAmount), 7510);
        EXPECT_EQ(inCents(body->wipeZero), 3630);
    }
    member->setPointDeduction(std::nullopt, 0.0);
    config().taxesConfigs.clear();
    config().isRate = false;
}

TEST_F(SettlementFiguresTest, PointsOfThreeDecimalsAreChargedAsShown)
{
    // The points dialog shows money in cents, half up; the cart and the sale take that much off.
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    ShopCartForRetailController retail;
    retail.goodsList = {line(1, 10, 1)};
    const struct {
        double chosen;
        const char* shown;
        qint64 paid;
    } cases[] = {{0.125, "0.13", 987}, {0.135, "0.14", 986}, {0.005, "0.01", 999}, {1.994, "1.99", 801}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.chosen);
        EXPECT_EQ(NumberUtil::money(k.chosen), QString::fromLatin1(k.shown));
        member->setPointDeduction(1, k.chosen);
        EXPECT_EQ(inCents(retail.getOrderPaidAmount()), k.paid);
        SettlementController c(sale(retail.findSettleGoodsList()));
        c.init(&nav);
        EXPECT_EQ(inCents(c.paidAmount), k.paid);
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(NumberUtil::money(body->pointDeductionAmount), QString::fromLatin1(k.shown));
    }
    member->setPointDeduction(std::nullopt, 0.0);
}

TEST_F(SettlementFiguresTest, NamedCartsWipedToZeroAfterPointsPostTheGoodsLeft)
{
    // Two carts once posted a wipe-zero that did not add up: points chosen, then the largest
    // wipe key. Nothing is paid, no tax is posted, and the wipe-zero is what the goods had left.
    struct Case {
        const char* name;
        std::vector<GoodsBean> lines;
        std::vector<double> orderRates;
        double reduction;
        double points;
        qint64 goods;
        qint64 discount;
        qint64 wipeZero;
    };
    const Case cases[] = {
        {"member price, taxes 16, 20 and 3, order tax 1.5",
         {taxedAt(line(1, 8.56, 1), {16}), taxedAt(line(2, 41.06, 1, 57.74), {20, 3})},
         {1.5},
         0.0,
         7.10,
         6630,
         1668,
         4252},
        {"reduction, taxes 17 and 3, order taxes 1 and 7",
         {line(1, 23.00, 1), taxedAt(line(2, 10.95, 2), {17, 3})},
         {1, 7},
         18.21,
         9.88,
         4490,
         0,
         1681},
    };
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        config().isRate = true;
        orderTaxes(k.orderRates);
        member->setPointDeduction(std::nullopt, 0.0);
        SettlementController c(sale(k.lines));
        c.init(&nav);
        if (k.reduction != 0.0) {
            c.wholeOrderReduceAmount = k.reduction;
            c.updateSettlementInfo();
        }
        member->setPointDeduction(qint64(std::llround(k.points * 100)), k.points);
        c.updateSettlementInfo();
        ASSERT_GT(inCents(c.paidAmount), 0);
        c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[3];
        c.updateSettlementInfo();
        EXPECT_EQ(inCents(c.paidAmount), 0);
        expectFiguresAddUp(c, k.name);
        // What the settlement shows is what it posts.
        EXPECT_EQ(inCents(c.moLingAmount), k.wipeZero);
        EXPECT_EQ(inCents(c.originalTotalAmount), k.goods);
        EXPECT_EQ(inCents(c.totalDiscountAmount), k.goods);
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(inCents(body->paidAmount), 0);
        EXPECT_EQ(inCents(body->rateAmount), 0);
        EXPECT_EQ(inCents(body->totalPrice), k.goods);
        EXPECT_EQ(inCents(body->discount), k.discount);
        EXPECT_EQ(inCents(body->priceReduce), inCents(k.reduction));
        EXPECT_EQ(inCents(body->pointDeductionAmount), inCents(k.points));
        EXPECT_EQ(inCents(body->wipeZero), k.wipeZero);
    }
    member->setPointDeduction(std::nullopt, 0.0);
    config().taxesConfigs.clear();
    config().isRate = false;
}

TEST_F(SettlementFiguresTest, CardAndMobileCheckTheAmountToPayOnly)
{
    // 100 typed in cash, then card or mobile for 122.45: the typed cash is no part of it.
    SettlementController c(sale({line(1, 123.45, 1)}));
    c.init(&nav);
    c.collectionTyped = true;
    c.collectionAmount = 100.0;
    c.wholeOrderReduceAmount = 1.0;
    c.updateSettlementInfo();
    EXPECT_FALSE(c.checkCanSettle());
    for (const PaymentMode mode : {PaymentMode::card, PaymentMode::mobile}) {
        c.setupPaymentMode(mode, -1);
        EXPECT_EQ(inCents(c.paidAmount), 12245);
        toasts.clear();
        EXPECT_TRUE(c.checkCanSettle()) << toasts.join('|').toStdString();
    }
}

// 41.27 reduced by 1.50 to 39.77: each line's share rounds to the cent, and the last line takes
// what the others leave, so the lines posted read 39.77 and not a cent more or less.
TEST_F(SettlementFiguresTest, AReducedSalesLinesAddUpToWhatWasPaid)
{
    ASSERT_NO_FATAL_FAILURE(logIn(0, 0));
    SettlementController c(sale({line(1, 20.22, 1), line(2, 19.94, 1), line(3, 1.11, 1)}));
    c.init(&nav);
    EXPECT_EQ(inCents(c.paidAmount), 4127);
    c.wholeOrderReduceAmount = 1.50;
    c.updateSettlementInfo();
    EXPECT_EQ(inCents(c.paidAmount), 3977);
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    ASSERT_EQ(body->detailList.value_or(std::vector<OrderGoodsInfoBean>{}).size(), 3u);
    const std::vector<OrderGoodsInfoBean>& lines = *body->detailList;
    qint64 sum = 0;
    for (const OrderGoodsInfoBean& l : lines) {
        sum += inCents(l.sumPrice);
        // Each line's unit price times its count is its amount.
        EXPECT_EQ(inCents(ArithmeticComputor::multiply(l.averagePrice.value_or(0), l.count.value_or(0), 2)),
                  inCents(l.sumPrice));
    }
    EXPECT_EQ(sum, 3977);
    // Each rounded alone they read 19.49 + 19.22 + 1.07 = 39.78: the last line takes 1.06.
    EXPECT_EQ(inCents(lines[0].sumPrice), 1949);
    EXPECT_EQ(inCents(lines[1].sumPrice), 1922);
    EXPECT_EQ(inCents(lines[2].sumPrice), 106);
}

} // namespace
