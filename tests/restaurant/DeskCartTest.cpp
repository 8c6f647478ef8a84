// The table cart's lines, groups, selection, counters, settle list, customer-display message
// and amounts.
#include "RestaurantFixture.h"

#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/CashierConfigurationService.h"

#include <array>
#include <random>

namespace {

// Exercises the table cart: how added dishes become lines and groups, what is counted and
// selected, and what the customer pays. Tests fill the cart's table list directly or add dishes,
// then read counters, settle list, display message and amounts. Two tests generate orders from
// fixed seeds and compare the cart's amount in cents with settlement, and with the customer
// display or the pre-checkout bill. Counters are stored and need an update after the table list is
// changed by hand, whereas the amounts are read straight after such a change.
class DeskCartTest : public RestaurantTest {
protected:
    // A joint group of n member tables with its virtual table current.
    void jointGroup(int members)
    {
        // The virtual table stands first and alone carries the flag; the members share its
        // relation id 900. jointGroup(3) therefore makes four entries, with ids 900 to 903.
        DeskModel group = table(900, "Group", 1);
        group.isRelationDeskFlag = true;
        group.relationDesk = 900;
        cart->deskList = {group};
        for (int i = 0; i < members; ++i) {
            DeskModel seat = table(901 + i, "Member", 1);
            seat.relationDesk = 900;
            cart->deskList.push_back(seat);
        }
        cart->setCurDeskIndex(0);
    }
    // Gives the cart's own lines, not a copy, so tests can change them in place. The table must
    // already have that group with a goods list. Fetch the lines again after replacing the table
    // list or adding groups, since the old reference may then dangle.
    std::vector<GoodsBean>& linesOf(std::size_t desk, std::size_t groupIndex)
    {
        return *(*cart->deskList[desk].orderGroups)[groupIndex].goods;
    }
    // The table's sale as the cart hands it to settlement.
    SettleInfoParam tableSale() const
    {
        // The settle list is taken at the moment of the call, so the cart has to be complete
        // before this is used.
        SettleInfoParam order;
        order.industryMode = IndustryMode::restaurant;
        order.orderType = OrderType::cashier;
        order.goodsBeans = cart->findSettleGoodsList();
        return order;
    }
};

TEST_F(DeskCartTest, EveryAddIsANewLineInTheLastNotOrderedGroup)
{
    // Empty cart: an empty table, nothing to settle, zero counters, a message without a table.
    EXPECT_FALSE(cart->getCurDesk().id.has_value());
    EXPECT_TRUE(cart->findSettleGoodsList().empty());
    EXPECT_EQ(cart->getGoodsNumber(), 0);
    const SubScreenMessage empty = cart->buildSubScreenMessage();
    EXPECT_EQ(toJson(empty)["message"]["totalAmount"], 0);
    EXPECT_TRUE(toJson(empty)["message"]["deskNumber"].is_null());

    DeskModel desk = table(101, "A01");
    // Status 0 marks an ordered group and -1 one not yet ordered, so the dishes added below cannot
    // join this group.
    desk.orderGroups = std::vector<DeskOrderType>{group(0, {dish(1, 5.0)}, 101)};
    cart->deskList = {desk};
    // A quantity of zero and a missing quantity both have to end up as one portion.
    add(dish(2, 3.0, 0.0));
    add(dish(2, 3.0, std::nullopt));
    ASSERT_EQ(cart->deskList[0].orderGroups->size(), 2u); // a new group after the ordered one
    const auto& fresh = linesOf(0, 1);
    ASSERT_EQ(fresh.size(), 2u); // never merged
    // Two lines of the same dish can only be told apart by this id, which later edits and removals
    // use to find their line.
    EXPECT_NE(fresh[0].addMaterialId, fresh[1].addMaterialId);
    for (const GoodsBean& line : fresh) {
        EXPECT_EQ(line.number, 1.0);
        EXPECT_EQ(line.orderStatus, -1);
        EXPECT_EQ(line.tableId, 101);
        EXPECT_EQ(line.tableName, QStringLiteral("A01"));
    }
    EXPECT_EQ((*cart->deskList[0].orderGroups)[1].isDelete, -1);
    EXPECT_EQ(cart->unOrderGoodsCount, 2);
    EXPECT_EQ(cart->orderedGoodsCount, 1);
    EXPECT_EQ(cart->goodsNumber, 3.0);
    // One step for each of the two adds; filling the table list by hand did not count.
    EXPECT_EQ(cart->version(), 2);
    ASSERT_FALSE(messages.empty());
    const Json last = toJson(messages.back());
    EXPECT_EQ(last["message"]["deskNumber"], "A01");
    // 5.00 for the ordered dish plus 2 x 3.00 for the new lines: the display shows ordered and new
    // dishes together.
    EXPECT_EQ(last["message"]["totalAmount"], 11.0);
}

TEST_F(DeskCartTest, AJointGroupGetsAPortionPerTableAndEachViewCountsWhatItLists)
{
    jointGroup(3);
    add(dish(1, 5.0));
    // The last argument, 2, makes this a weighed dish, so 0.375 is a weight and must not be
    // multiplied by the number of tables.
    add(dish(2, 40.0, 0.375, 2));
    add(dish(4, 6.0, 2.0)); // a quantity of its own still gives one portion per table
    const auto& lines = linesOf(0, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3.0); // one portion for each of the three tables
    EXPECT_EQ(lines[1].number, 0.375); // a weighed goods keeps its weight
    EXPECT_EQ(lines[2].number, 3.0);
    EXPECT_EQ(lines[0].tableId, 900);
    // On a member table's own view a dish is one dish.
    cart->setCurDeskIndex(1);
    // The add goes to the table that is current, so this line lands on the first member and not on
    // the group.
    add(dish(3, 8.0));
    ASSERT_EQ(linesOf(1, 0).size(), 1u);
    EXPECT_EQ(linesOf(1, 0)[0].number, 1.0);

    // The group's view counts every table's lines; a member's view the lines it lists.
    struct Case {
        int index;
        double pieces;
        double amount;
    };
    // Group view: 3 + 1 + 3 portions and the member's 1 make 8, the weighed dish counting as one
    // piece. The amount is 5 x 3 + 40 x 0.375 + 6 x 3 + 8 = 56. The second member has no lines and
    // shows zero.
    for (const Case& c : {Case{0, 8.0, 56.0}, Case{1, 1.0, 8.0}, Case{2, 0.0, 0.0}}) {
        SCOPED_TRACE(c.index);
        cart->setCurDeskIndex(c.index);
        // The piece count is a stored value, so it has to be refreshed after the view changes.
        cart->update();
        EXPECT_EQ(cart->goodsNumber, c.pieces);
        EXPECT_EQ(cart->getGoodsTotalAmount(), c.amount);
    }
}

TEST_F(DeskCartTest, ReturnedReplacedAndCheckedOutLinesTakeNoPart)
{
    GoodsBean returned = dish(3, 7.0);
    // Update type 3 marks a returned line and 2 a replaced one. Both stay in the cart's group but
    // must be left out of the settle list, the counters and the total.
    returned.updateType = 3;
    GoodsBean replaced = dish(4, 8.0);
    replaced.updateType = 2;
    DeskModel desk = table(101, "A01");
    // The first group has status 1, checked out. Its two dishes of 100.00 would be plain to see in
    // the total if they were still counted.
    desk.orderGroups
        = std::vector<DeskOrderType>{group(1, {dish(9, 100.0), dish(9, 100.0)}, 101),
                                     group(0, {withAddOn(dish(1, 10.0, 2), 50, 1.5, 3), returned, replaced}, 101)};
    cart->deskList = {desk};
    cart->update();
    const std::vector<GoodsBean> settle = cart->findSettleGoodsList();
    ASSERT_EQ(settle.size(), 2u);
    EXPECT_EQ(settle[0].id, 1);
    EXPECT_EQ(settle[1].id, 50);
    EXPECT_EQ(settle[1].number, 6.0); // 3 per unit x 2
    EXPECT_EQ((*linesOf(0, 1)[0].chargings)[0].number, 3.0); // the cart's add-on is untouched
    // Pieces and lines are counted differently: the one remaining dish has quantity 2, so there
    // are 2 pieces but 1 ordered line. Its add-ons count in neither.
    EXPECT_EQ(cart->goodsNumber, 2.0);
    EXPECT_EQ(cart->orderedGoodsCount, 1);
    EXPECT_EQ(cart->getGoodsTotalAmount(), 29.0); // 10 x 2 + 1.5 x 3 x 2
    EXPECT_FALSE(cart->isEmpty());
}

TEST_F(DeskCartTest, SingleSelectionClearsEveryOtherAndBatchMarksAFullGroup)
{
    DeskModel first = table(101, "A01");
    // The second table is a full copy under another id, so a selection that spills over to other
    // tables can be noticed.
    first.orderGroups
        = std::vector<DeskOrderType>{group(0, {dish(1, 1.0), dish(2, 1.0)}, 101), group(-1, {dish(3, 1.0)}, 101)};
    DeskModel second = first;
    second.id = 102;
    cart->deskList = {first, second};
    // The first two arguments are the group and the line within it; the last one turns on batch
    // selection, which keeps what was selected before.
    cart->selectGoods(0, 0, linesOf(0, 0)[0], true, true);
    EXPECT_NE(linesOf(0, 0)[0].isSelect, false);
    // One of two lines is selected, so the group itself is not marked yet. The next call completes
    // it.
    EXPECT_NE((*cart->deskList[0].orderGroups)[0].isSelect, true);
    cart->selectGoods(0, 1, linesOf(0, 0)[1], true, true);
    EXPECT_EQ((*cart->deskList[0].orderGroups)[0].isSelect, true);
    EXPECT_EQ(cart->selectOrderedGoodsCount, 2);

    cart->selectAll(1, true, true); // the second table's block
    EXPECT_EQ(linesOf(1, 1)[0].isSelect, true);
    // Without batch mode this pick must clear the ordered lines of this table as well as the block
    // just selected on the other one.
    cart->selectGoods(1, 0, linesOf(0, 1)[0], true, false);
    EXPECT_EQ(linesOf(0, 1)[0].isSelect, true);
    EXPECT_EQ(linesOf(0, 0)[0].isSelect, false);
    EXPECT_EQ(linesOf(1, 1)[0].isSelect, false);
    // Only the new pick is left: one line in the group not yet ordered, none in the ordered group.
    EXPECT_EQ(cart->selectUnOrderGoodsCount, 1);
    EXPECT_EQ(cart->selectOrderedGoodsCount, 0);

    cart->setExpand(1, false, false);
    EXPECT_EQ((*cart->deskList[0].orderGroups)[1].isExpand, false);
}

TEST_F(DeskCartTest, AnEditedLineReplacesItsNamesakeAndCopiesOfTablesKeepEverything)
{
    GoodsBean saved = dish(1, 5.0);
    saved.deskOrderId = 7001;
    saved.returnReason = QStringLiteral("cold");
    DeskModel desk = table(101, "A01");
    desk.orderGroups = std::vector<DeskOrderType>{group(0, {saved}, 101)};
    cart->deskList = {desk};
    // Groups and goods are nested inside optional lists, so the copy has to carry the saved order
    // id and the return reason through every level.
    const std::vector<DeskModel> copy = cart->deskList;
    EXPECT_EQ((*(*copy[0].orderGroups)[0].goods)[0].deskOrderId, 7001);
    EXPECT_EQ((*(*copy[0].orderGroups)[0].goods)[0].returnReason, QStringLiteral("cold"));

    GoodsBean edited = linesOf(0, 0)[0];
    edited.number = 4.0;
    // The edited line is a separate copy; it finds its original in the cart by the local id that
    // both share.
    cart->updateOneByLocalId(edited);
    EXPECT_EQ(linesOf(0, 0)[0].number, 4.0);
    // The same cart reached through its shared interface, so the removal below must show in the
    // lines read from the cart.
    ShopCartSeam* seam = ShopCartSeam::tableCart();
    ASSERT_EQ(seam, cart);
    seam->removeOneByLocalId(*edited.addMaterialId);
    // The group stays behind with an empty list, which is why it can still be read here.
    EXPECT_TRUE(linesOf(0, 0).empty());
}

TEST_F(DeskCartTest, AmountsOfTheCart)
{
    struct Case {
        const char* what;
        std::vector<GoodsBean> lines;
        double total;
    };
    // First case: 12.50 x 2 plus an add-on of 3.00 x 1 for each of the two units gives 31.00.
    // Second: 40.00 x 0.375 gives 15.00.
    const Case cases[] = {
        {"add-on per unit of its line", {withAddOn(dish(1, 12.5, 2), 2, 3.0, 1)}, 31.0},
        {"weighed", {dish(1, 40.0, 0.375, 2)}, 15.0},
        {"empty", {}, 0.0},
    };
    for (const Case& c : cases) {
        DeskModel desk = table(101, "A01");
        desk.orderGroups = std::vector<DeskOrderType>{group(-1, c.lines, 101)};
        cart->deskList = {desk};
        EXPECT_EQ(cart->getGoodsTotalAmount(), c.total) << c.what;
        EXPECT_EQ(cart->getOrderPaidAmount(), c.total) << c.what; // taxes off
    }

    // A discounted line: original total minus goods total.
    GoodsBean cheaper = dish(1, 8.0, 2);
    // At original prices the lines make 10 x 2 + 24 = 44, against 40 at selling prices; the
    // difference of 4 is the discount.
    cheaper.originalSellPrice = 10.0;
    DeskModel desk = table(101, "A01");
    desk.orderGroups = std::vector<DeskOrderType>{group(-1, {cheaper, dish(2, 24.0)}, 101)};
    cart->deskList = {desk};
    EXPECT_EQ(cart->getDiscountAmount(), 4.0);

    // A deduction of 10 on 40 spreads as a factor of 0.75 over the average prices.
    member->setPointDeduction(100, 10.0);
    // The average prices are stored on the lines, so they are worked out again after the deduction
    // is set and before they are read.
    cart->updateGoodsAveragePrice();
    // 8 x 0.75 = 6 and 24 x 0.75 = 18. With quantities 2 and 1 the averages add up to the 30 left
    // to pay.
    EXPECT_EQ(linesOf(0, 0)[0].averagePrice, 6.0);
    EXPECT_EQ(linesOf(0, 0)[1].averagePrice, 18.0);
    EXPECT_EQ(cart->getOrderPaidAmount(), 30.0);
    // A deduction above the goods total never makes the amount to pay negative.
    member->setPointDeduction(100, 50.0);
    EXPECT_EQ(cart->getOrderPaidAmount(), 0.0);
}

TEST_F(DeskCartTest, TaxesFollowTheShopSwitch)
{
    CashierConfigurationService& config = *global.cashierConfigurationService();
    GoodsBean taxed = dish(1, 100.0, 1);
    TaxBean vat;
    // The rate is a percentage: 6.0 on 100.00 gives 6.00.
    vat.rate = 6.0;
    taxed.taxList = std::vector<TaxBean>{vat};
    DeskModel desk = table(101, "A01");
    desk.orderGroups = std::vector<DeskOrderType>{group(-1, {taxed}, 101)};
    cart->deskList = {desk};
    // The line already carries its tax, but with the shop's switch off none is charged.
    EXPECT_EQ(cart->getGoodsTaxesTotalAmount(), 0.0);
    config.isRate = true;
    EXPECT_EQ(cart->getGoodsTaxesTotalAmount(), 6.0);
    EXPECT_EQ(cart->getOrderPaidAmount(), 106.0);
    config.isRate = false;
}

TEST_F(DeskCartTest, TheAmountToPayIsWhatSettlementChargesAndNeverNegative)
{
    CashierConfigurationService& config = *global.cashierConfigurationService();
    // Amounts are compared as whole cents, so tiny differences in floating-point values do not
    // decide the result.
    const auto cents = [](double v) { return SettlementController::centsOf(v); };
    // Builds the message anew at each call, so it shows the cart as it is at that moment.
    const auto shownToPay = [this] { return toJson(cart->buildSubScreenMessage())["message"]["totalAmount"]; };
    const auto withTax = [](GoodsBean g, double rate) {
        TaxBean tax;
        tax.id = 1;
        tax.rate = rate;
        g.taxList = std::vector<TaxBean>{tax};
        return g;
    };
    // Points chosen for dishes of 60 and 40, then the 60 dish deleted: 0.00, not -3.60.
    config.isRate = true;
    DeskModel desk = table(101, "A01");
    desk.orderGroups
        = std::vector<DeskOrderType>{group(-1, {withTax(dish(1, 60.0), 6), withTax(dish(2, 40.0), 6)}, 101)};
    cart->deskList = {desk};
    // The deduction equals the goods total of 60 + 40, so nothing is left to pay or to tax.
    member->setPointDeduction(1000, 100.0);
    EXPECT_EQ(cents(cart->getOrderPaidAmount()), 0);
    // The deduction of 100 now exceeds the 40 still in the cart. Taxing the difference would give
    // 6% of -60, the -3.60 named above, so the tax has to stop at zero too.
    linesOf(0, 0).erase(linesOf(0, 0).begin());
    EXPECT_EQ(cents(cart->getOrderPaidAmount()), 0);
    EXPECT_EQ(shownToPay(), 0);
    EXPECT_EQ(cents(cart->getGoodsTaxesTotalAmount()), 0);

    // Generated weighed lines (with add-ons, taxes, points and an order tax now and then): the
    // pane, the display and settlement ask the same cents. The first is 6.50 x 0.102 kg and
    // 5.80 x 0.111 kg: 0.66 + 0.64.
    std::mt19937 random(20261216);
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int n = 0; n < 120; ++n) {
        SCOPED_TRACE(n);
        // Testing n first keeps round 0 untaxed, as its expected amount of 1.30 requires.
        config.isRate = n > 0 && pick(0, 1) == 0;
        // Drops the order tax of the round before, which would otherwise pile up.
        config.taxesConfigs.clear();
        if (config.isRate && pick(0, 1) == 0) {
            TaxesConfigInfoBean tax;
            tax.id = 2;
            // This tax applies to the order as a whole, unlike the taxes that withTax puts on
            // single lines.
            tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
            tax.rate = std::array{3.5, 5.0, 10.0}[size_t(pick(0, 2))];
            config.taxesConfigs.push_back(tax);
        }
        std::vector<GoodsBean> lines;
        if (n == 0) {
            // Rounding only the sum would give 0.663 + 0.6438 = 1.3068, or 1.31. The expected 130
            // cents hold only if each line is rounded first.
            lines = {dish(1, 6.5, 0.102, 2), dish(2, 5.8, 0.111, 2)};
        } else {
            // The counter also serves as the goods id, so ids differ within an order, and add-ons
            // get 50 + i to stay clear of them.
            for (int i = pick(1, 4); i > 0; --i) {
                // Prices run from 0.01 to 99.99 and weights from 0.001 to 3.000, so many products
                // need rounding.
                GoodsBean g = dish(i, pick(1, 9999) / 100.0, pick(1, 3000) / 1000.0, 2);
                if (pick(0, 2) == 0)
                    g = withAddOn(g, 50 + i, pick(1, 500) / 100.0, pick(1, 2));
                if (pick(0, 1) == 0)
                    g = withTax(g, std::array{6.0, 9.0, 13.0}[size_t(pick(0, 2))]);
                lines.push_back(g);
            }
        }
        DeskModel generated = table(101, "A01");
        generated.orderGroups = std::vector<DeskOrderType>{group(-1, lines, 101)};
        cart->deskList = {generated};
        const bool points = n > 0 && pick(0, 2) == 0;
        // The deduction may be as much as 200.00 and so can exceed the goods total, which brings
        // the lower limit of zero into the comparison. Passing no points clears those of the round
        // before.
        member->setPointDeduction(points ? std::optional<qint64>(100) : std::nullopt,
                                  points ? pick(1, 20000) / 100.0 : 0.0);

        // Created only after lines, taxes and points are in place, because it takes over the
        // settle list here and its amount is read right after init.
        SettlementController settlement(tableSale());
        settlement.init(&nav);
        const qint64 toPay = cents(cart->getOrderPaidAmount());
        // A missing amount becomes -1, that is -100 cents, which cannot equal an amount to pay
        // that is never below zero.
        EXPECT_EQ(toPay, cents(settlement.paidAmount.value_or(-1)));
        EXPECT_EQ(cents(shownToPay().get<double>()), toPay);
        if (n == 0) {
            EXPECT_EQ(toPay, 130);
        }
    }
    // Points and taxes are switched off again so that they do not affect anything that uses the
    // same objects afterwards.
    member->setPointDeduction(std::nullopt, 0.0);
    config.isRate = false;
    config.taxesConfigs.clear();
}

// The pre-checkout bill of generated weighed lines, some with a taxed add-on of several
// portions: it asks the cents the table cart and settlement ask, and its rows and taxes make
// its total. The first table holds two dishes of 0.150 kg at 8.23: 1.23 each, 2.46.
TEST_F(DeskCartTest, ThePreCheckoutBillAsksWhatTheCartAndSettlementAsk)
{
    CashierConfigurationService& config = *global.cashierConfigurationService();
    const auto cents = [](double v) { return SettlementController::centsOf(v); };
    // Takes the tax list itself rather than a line, so that it can serve a dish and an add-on
    // alike.
    const auto taxed = [](std::optional<std::vector<TaxBean>>& taxes, double rate) {
        TaxBean tax;
        tax.id = 1;
        tax.taxId = 1;
        tax.rate = rate;
        taxes = std::vector<TaxBean>{tax};
    };
    std::mt19937 random(20261217);
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(n);
        // Round 0 is untaxed; of the others about three in four are taxed.
        config.isRate = n > 0 && pick(0, 3) != 0;
        std::vector<GoodsBean> lines;
        if (n == 0) {
            // 8.23 x 0.150 is 1.2345, so each row shows 1.23. Rounding only the sum of 2.469 would
            // ask 2.47, one cent more than the rows add up to.
            lines = {dish(1, 8.23, 0.15, 2), dish(2, 8.23, 0.15, 2)};
        } else {
            for (int i = pick(1, 4); i > 0; --i) {
                const bool weighed = pick(0, 1) == 0;
                // Weighed dishes get up to 3.000 with type 2, counted ones 1 to 4 pieces with type
                // 1, so both ways of working out a row are covered.
                GoodsBean g = dish(i, pick(1, 9999) / 100.0, weighed ? pick(1, 3000) / 1000.0 : double(pick(1, 4)),
                                   weighed ? 2 : 1);
                if (pick(0, 1) == 0) {
                    g = withAddOn(g, 50 + i, pick(1, 500) / 100.0, pick(1, 3));
                    // The add-on is taxed independently of its dish, so one may carry a tax
                    // without the other, or both at different rates.
                    if (pick(0, 1) == 0)
                        taxed((*g.chargings)[0].taxList, std::array{6.0, 9.0, 13.0}[size_t(pick(0, 2))]);
                }
                if (pick(0, 1) == 0)
                    taxed(g.taxList, std::array{6.0, 9.0, 13.0}[size_t(pick(0, 2))]);
                g.commodityExtraType = 1;
                lines.push_back(g);
            }
        }
        DeskModel desk = table(101, "A01");
        desk.orderGroups = std::vector<DeskOrderType>{group(0, lines, 101)};
        desk.handleType = 8;
        // The cart and the bill are given the same table, so a difference in cents can only come
        // from how each adds up.
        cart->deskList = {desk};

        const std::optional<MakeOrderPrintService::Jobs> jobs = MakeOrderPrintService::buildJobs(desk, {}, false);
        ASSERT_TRUE(jobs.has_value());
        const RestandPrintParam& bill = jobs->receipt;
        // The bill carries its amounts as text, so they are parsed and turned into cents before
        // being compared.
        const qint64 toPay = cents(bill.actualReceiveAmount->toDouble());
        EXPECT_EQ(toPay, cents(cart->getOrderPaidAmount()));
        SettlementController settlement(tableSale());
        settlement.init(&nav);
        EXPECT_EQ(toPay, cents(settlement.paidAmount.value_or(-1)));
        // No discounts here: the rows and the taxes make both totals.
        qint64 rows = 0;
        // Adds the rows as printed, each already in cents, the way a customer would check the
        // bill.
        for (const TicketPrintGoodsInfoBean& row : *bill.commodities)
            rows += cents(row.totalAmount->toDouble());
        // A bill without a tax amount counts as zero tax.
        const qint64 taxes = bill.taxAmount ? cents(bill.taxAmount->toDouble()) : 0;
        EXPECT_EQ(rows + taxes, toPay);
        EXPECT_EQ(cents(bill.shouldReceiveAmount->toDouble()), toPay);
        if (n == 0) {
            EXPECT_EQ(toPay, 246);
            EXPECT_EQ((*bill.commodities)[0].totalAmount, QStringLiteral("1.23"));
        }
    }
    config.isRate = false;
}

TEST_F(DeskCartTest, BothCartsSettleAddOnsAlikeAndOnlyTheTableListsThemOnTheDisplay)
{
    const GoodsBean tea = withAddOn(dish(1, 10.0, 2), 50, 1.5, 3);
    DeskModel desk = table(101, "A01");
    desk.orderGroups = std::vector<DeskOrderType>{group(-1, {tea}, 101)};
    cart->deskList = {desk};
    ShopCartForRetailController retail;
    // Registers a local object as the current retail cart, so the registration must be taken back
    // before the object goes out of scope at the end of the test.
    ShopCartForRetailController::setCurrent(&retail);
    retail.goodsList = {tea};

    // Both carts hold the same line and must split it alike: the dish first, then its add-on as a
    // line of its own.
    const std::vector<GoodsBean> lists[] = {cart->findSettleGoodsList(), retail.findSettleGoodsList()};
    for (const std::vector<GoodsBean>& list : lists) {
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].id, 1);
        EXPECT_EQ(list[1].id, 50);
        EXPECT_EQ(list[1].number, 6.0); // 3 per unit x 2
    }

    const Json atTable = toJson(cart->buildSubScreenMessage())["message"];
    ASSERT_EQ(atTable["commodities"].size(), 2u);
    EXPECT_EQ(atTable["commodities"][1]["count"], 6);
    // Six portions at 1.50 make 9; with 10 x 2 for the dish the total is 29.
    EXPECT_EQ(atTable["commodities"][1]["totalPrice"], 9);
    EXPECT_EQ(atTable["totalAmount"], 29);
    EXPECT_EQ(atTable["deskNumber"], "A01");
    const Json atShop = toJson(retail.buildSubScreenMessage())["message"];
    ASSERT_EQ(atShop["commodities"].size(), 1u);
    // The total is what the till asks, add-ons in, though the retail display lists only lines.
    EXPECT_EQ(atShop["totalAmount"], 29);
    EXPECT_TRUE(atShop["deskNumber"].is_null());

    // A table sale's settlement follows the table cart, not the retail one.
    SettlementController settlement(tableSale());
    settlement.init(&nav);
    // Emptying the retail cart and announcing the change must leave the table sale's two lines
    // alone.
    retail.goodsList.clear();
    retail.update();
    EXPECT_EQ(settlement.settleInfoParam.goodsBeans->size(), 2u);
    add(dish(2, 3.0));
    // The added dish reaches the open settlement without another init: dish, add-on and the new
    // line.
    EXPECT_EQ(settlement.settleInfoParam.goodsBeans->size(), 3u);
    ShopCartForRetailController::setCurrent(nullptr);
}

} // namespace
