// Prices with add-ons, line and order taxes, discounts and refund amounts of goods lines.
#include "GoodsFixture.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/goods/GoodsCommonHandler.h"

using namespace goodstest;
using GCH = GoodsCommonHandler;

namespace {

class GoodsArithmetic : public GoodsFixture { };

// Each tax is rounded to two decimals on the whole line amount, and the rounded taxes are then
// added up. The results are compared with EXPECT_EQ, so a stray binary digit in a sum would fail
// the test.
TEST_F(GoodsArithmetic, LineTaxRoundsEachTaxHalfAwayFromZero)
{
    struct Case {
        double price;
        double number;
        std::vector<double> rates;
        double expected;
    };
    const Case cases[] = {
        {9.99, 3, {6}, 1.80}, // 0.5994 x 3 = 1.7982
        {0.05, 1, {10}, 0.01}, // 0.005 rounds up
        {18.80, 0.333, {9}, 0.56}, // weighed: 1.692 x 0.333 = 0.563436
        {10, 2, {6, 1.5}, 1.5}, // 1.20 + 0.30
        {10, 1, {}, 0},
    };
    for (const Case& c : cases) {
        GoodsBean g = line(1, c.price, c.number);
        // For a case without rates taxList stays absent instead of becoming an empty list, so the
        // last case covers a line that has no taxes at all.
        if (!c.rates.empty()) {
            g.taxList = std::vector<TaxBean>{};
            for (double rate : c.rates)
                g.taxList->push_back(tax(1, "VAT", rate));
        }
        EXPECT_EQ(GCH::computeGoodsTaxAmount(g), c.expected) << c.price << " x " << c.number;
    }

    // The written amounts follow the line; the original-price tax writes nothing.
    GoodsBean g = line(1, 10, 1);
    // Three prices that give three different taxes at 10 %: sell price 1.00, original 1.20, spread
    // 0.85. The result therefore tells which price was used, and the preset 99.0 shows whether the
    // recorded amount was overwritten.
    g.originalSellPrice = 12;
    g.averagePrice = 8.5;
    g.taxList = std::vector<TaxBean>{tax(1, "VAT", 10, 99.0)};
    EXPECT_EQ(GCH::computeGoodsTaxAmount(g, true), 1.2);
    EXPECT_EQ(g.taxList->at(0).rateAmount, 99.0);
    GCH::updateGoodsTaxAmount(g);
    EXPECT_EQ(g.taxList->at(0).rateAmount, 0.85); // taxed on the spread price 8.5
    // A line without taxes gives 0 and must not gain an empty tax list on the way.
    GoodsBean none = line(1, 10, 1);
    EXPECT_EQ(GCH::computeGoodsTaxAmount(none), 0);
    EXPECT_FALSE(none.taxList);

    // The add-on variant takes the list, unit price and number directly and writes each share back
    // into that list: 3.5 x 2 = 7, of which 6 % is 0.42 and 9 % is 0.63.
    std::optional<std::vector<TaxBean>> addOnTaxes = std::vector<TaxBean>{tax(1, "VAT", 6), tax(2, "Service", 9)};
    EXPECT_EQ(GCH::computeTaxesAmount(addOnTaxes, 3.5, 2), 1.05); // 0.42 + 0.63
    EXPECT_EQ(addOnTaxes->at(1).rateAmount, 0.63);
}

TEST_F(GoodsArithmetic, ATaxInThePriceIsRecordedAndNotCharged)
{
    // commodityRate 1: the price holds the tax, so the line is charged nothing more and the tax
    // records the part of the price it is: amount x rate / (100 + the included rates).
    struct Case {
        double price;
        double number;
        std::vector<std::pair<double, qint64>> taxes; // rate, commodityRate
        double charged;
        std::vector<double> recorded;
    };
    // In the mixed case only the included 6 goes into the divisor, 106. The 3 % tax is taken on
    // the full 20, which gives 0.6, and is the only part charged.
    const Case cases[] = {
        {10, 1, {{6, 1}}, 0, {0.57}}, // 10 x 6 / 106 = 0.566
        {10, 1, {{6, 2}}, 0.6, {0.6}},
        {10, 2, {{6, 1}, {3, 2}}, 0.6, {1.13, 0.6}}, // 20 x 6 / 106 = 1.132
        {10, 1, {{6, 1}, {4, 1}}, 0, {0.55, 0.36}}, // over 110: 0.545 and 0.3636
    };
    for (const Case& c : cases) {
        GoodsBean g = line(1, c.price, c.number);
        g.taxList = std::vector<TaxBean>{};
        for (const auto& [rate, kind] : c.taxes) {
            TaxBean t = tax(1, "VAT", rate);
            t.commodityRate = kind;
            g.taxList->push_back(t);
        }
        // The copy is made before the first computation writes its amounts, so the second one has
        // to produce the recorded values by itself. Line and add-on variants must agree on both
        // the charge and the records.
        std::optional<std::vector<TaxBean>> asAddOn = g.taxList;
        EXPECT_EQ(GCH::computeGoodsTaxAmount(g), c.charged) << c.price << " x " << c.number;
        EXPECT_EQ(GCH::computeTaxesAmount(asAddOn, c.price, c.number), c.charged);
        for (size_t i = 0; i < c.recorded.size(); ++i) {
            EXPECT_EQ(g.taxList->at(i).rateAmount, c.recorded[i]) << i;
            EXPECT_EQ(asAddOn->at(i).rateAmount, c.recorded[i]) << i;
        }
    }
}

// The first check has to run before a controller is made current, as it covers the state without
// any configuration. Everything after it works on the service's configuration.
TEST_F(GoodsArithmetic, OrderTaxesFollowTheShopSwitch)
{
    EXPECT_EQ(GCH::computeOrderTaxesAmount(10), 0); // no configuration loaded yet

    GlobalController controller;
    controller.init();
    // The controller is made current before the service is fetched, and the pointer is asserted
    // because the lines below write through it.
    GlobalController::setCurrent(&controller);
    CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    ASSERT_NE(config, nullptr);
    TaxesConfigInfoBean six;
    six.rate = 6;
    TaxesConfigInfoBean oneHalf;
    oneHalf.rate = 1.5;
    config->taxesConfigs = {six, oneHalf};

    // The two rates are in place both times and only the switch differs: off gives 0, on gives 10
    // x (6 + 1.5) / 100 = 0.75.
    config->isRate = false;
    EXPECT_EQ(GCH::computeOrderTaxesAmount(10), 0);
    config->isRate = true;
    EXPECT_EQ(GCH::computeOrderTaxesAmount(10), 0.75);
    // Order taxes keep their decimals, unlike line taxes, which are rounded to two: 33.33 x 7 /
    // 100 stays 2.3331.
    TaxesConfigInfoBean seven;
    seven.rate = 7;
    config->taxesConfigs = {seven};
    EXPECT_EQ(GCH::computeOrderTaxesAmount(33.33), 2.3331); // not rounded
    config->taxesConfigs = {TaxesConfigInfoBean{}};
    EXPECT_EQ(GCH::computeOrderTaxesAmount(33.33), 0); // a tax without rate
    // The controller is a local object. The current pointer is cleared before it is destroyed, or
    // later tests would reach a dead controller.
    GlobalController::setCurrent(nullptr);
}

TEST_F(GoodsArithmetic, UnitPriceWithAddOnsAndPricing)
{
    GoodsBean tea = line(2001, 12);
    tea.originalSellPrice = 15;
    tea.chargings = std::vector<GoodsBean>{addOn("Pearls", 2, 1), addOn("Cheese foam", 3.5, 2)};
    // The add-on now has a list price apart from its sell price, so the two unit prices differ: 12
    // + 2 x 1 + 3.5 x 2 = 21, against 15 + 2 x 1 + 4 x 2 = 25.
    tea.chargings->at(1).originalSellPrice = 4;
    EXPECT_EQ(GCH::computeAssociatedGoodsSellPrice(tea), 21);
    EXPECT_EQ(GCH::computeAssociatedGoodsOriginalSellPrice(tea), 15 + 2 + 8);
    EXPECT_EQ(GCH::computeAssociatedGoodsSellPrice(line(1, 0.1)), 0.1);
    // The check looks at chargingRelationItems, not at chargings: the line already has two
    // chargings here and still answers false.
    EXPECT_FALSE(GCH::checkGoodsContainAssociatedGoods(tea)); // no links yet
    tea.chargingRelationItems = std::vector<ChargingRelationItem>{link(2101, "Pearls", 2, 1)};
    EXPECT_TRUE(GCH::checkGoodsContainAssociatedGoods(tea));

    // A typed price stays; its add-ons are re-priced all the same.
    tea.isPriceEdit = true;
    tea.newPrice = 5;
    tea.chargings->at(0).newPrice = 1.5;
    GCH::updateCommoditySalePrice(tea);
    EXPECT_EQ(tea.sellPrice, 12);
    EXPECT_EQ(tea.chargings->at(0).sellPrice, 1.5);
    EXPECT_EQ(tea.chargings->at(1).sellPrice, 4); // no new price: back to its list price
    // With the edit flag off the same newPrice of 5 takes effect. Once newPrice is absent too, the
    // line falls back to its original price of 15.
    tea.isPriceEdit = false;
    GCH::updateCommoditySalePrice(tea);
    EXPECT_EQ(tea.sellPrice, 5);
    tea.newPrice.reset();
    GCH::updateCommoditySalePrice(tea);
    EXPECT_EQ(tea.sellPrice, 15);

    // The original price is copied from the sell price only while it is absent. The second call,
    // at 8, leaves 9.5 in place, so a repeated call does not lose the list price.
    GoodsBean fresh;
    fresh.sellPrice = 9.5;
    GCH::initSingleGoodsInfo(fresh);
    EXPECT_EQ(fresh.originalSellPrice, 9.5);
    fresh.sellPrice = 8;
    GCH::initSingleGoodsInfo(fresh);
    EXPECT_EQ(fresh.originalSellPrice, 9.5);
}

TEST_F(GoodsArithmetic, DiscountAmountAndType)
{
    GoodsBean g = line(1, 8.5, 3);
    g.originalSellPrice = 9.6;
    // (9.6 - 8.5) x 3 has to be exactly 3.3. Plain doubles already give 1.0999999999999996 for the
    // difference, which EXPECT_EQ would not accept.
    GCH::updateCommodityDisscountAmount(g);
    EXPECT_EQ(g.disscountAmount, 3.3); // 1.1 x 3, exactly
    g.number.reset(); // an absent required value counts as 0
    GCH::updateCommodityDisscountAmount(g);
    EXPECT_EQ(g.disscountAmount, 0);

    std::vector<GoodsBean> lines(4, line(1, 1));
    lines[0].isPriceEdit = true;
    lines[0].activityId = 3;
    lines[0].activityName = QStringLiteral("Happy hour");
    lines[1].activityId = 3;
    lines[1].activityName = QStringLiteral("Happy hour");
    lines[2].activityId = 3; // no name: not a promotion
    lines[3].discountType = 1; // stale: cleared
    GCH::setupGoodsDiscountTypeGoodss(lines);
    EXPECT_EQ(lines[0].discountType, 2);
    EXPECT_EQ(lines[1].discountType, 1);
    EXPECT_FALSE(lines[2].discountType);
    EXPECT_FALSE(lines[3].discountType);
}

// An order line as the refund code reads it: originalNumber is what was bought, count what is
// being refunded, and newTotalPrice and rateAmount belong to the whole line. Each may be absent.
OrderInfoGoodsBean orderLine(std::optional<double> bought, std::optional<double> refunding, std::optional<double> total,
                             std::optional<double> tax = std::nullopt)
{
    OrderInfoGoodsBean o;
    o.originalNumber = bought;
    o.count = refunding;
    o.newTotalPrice = total;
    o.rateAmount = tax;
    return o;
}

TEST_F(GoodsArithmetic, RefundAmountsAndTaxes)
{
    struct Case {
        const char* what;
        OrderInfoGoodsBean line;
        double amount;
        double tax;
    };
    const Case cases[] = {
        {"part of a line", orderLine(3, 1, 10, 0.9), 3.33, 0.3},
        {"whole line", orderLine(2, 2.0, 10, 0.9), 10, 0.9},
        {"negative total is not floored", orderLine(3, 1, -10), -3.33333, 0},
        {"bought 0 counts as 1", orderLine(0, 1, 10, 0.9), 10, 0.9},
        {"bought absent counts as 1", orderLine(std::nullopt, 0.5, 10.01, 0.33), 5, 0.16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GCH::getSumPrice(c.line), c.amount) << c.what;
        EXPECT_EQ(GCH::getSumrateAmount(c.line), c.tax) << c.what;
        // The takeout type carries the same three values, so it must arrive at the same tax share
        // as the order line.
        TakeOutCommodityVOS takeout;
        takeout.originalNumber = c.line.originalNumber;
        takeout.count = c.line.count;
        takeout.rateAmount = c.line.rateAmount;
        EXPECT_EQ(GCH::getTakeOutOrderSumRateAmount(takeout), c.tax) << c.what;
    }

    // A tax excluded from refunds counts 0 in the total but still shows its share.
    OrderInfoGoodsBean excluded = orderLine(3, 1, 10, 0.9);
    excluded.taxList = std::vector<TaxBean>{tax(1, "VAT", 9)};
    excluded.taxList->at(0).commodityRate = 1;
    EXPECT_EQ(GCH::getSumrateAmount(excluded), 0);
    EXPECT_EQ(GCH::getSumrateAmount(excluded, true), 0.3);

    // A whole line with add-ons is refunded at its add-on-inclusive unit price.
    OrderInfoGoodsBean tea = orderLine(2, 2, 99);
    // Count equals the bought 2, so the line total of 99 plays no part: 2 x 15 for the tea and 2 x
    // 2 for the pearls make 34.
    tea.discountPrice = 15;
    OrderInfoGoodsBean pearls;
    pearls.count = 2;
    pearls.discountPrice = 2;
    pearls.newTotalPrice = 4;
    tea.charging = std::vector<OrderInfoGoodsBean>{pearls};
    EXPECT_EQ(GCH::getSumPrice(tea), 34);
    // Only one of two is refunded now, so the totals are used and the unit prices are not: (99 +
    // 4) / 2 x 1 = 51.5.
    tea.count = 1; // part of it: line and add-on totals shared out
    EXPECT_EQ(GCH::getSumPrice(tea), 51.5);
}

} // namespace
