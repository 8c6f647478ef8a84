// Refunds: the refund line of a cart line, the refund body by the refunded order's pay way,
// the refund receipt and its kitchen ticket, and a refund by goods settled on the page with
// its receipt on FakePrinter.
#include "payment/PaymentFixture.h"
#include "support/LoopbackPrinter.h"

#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/cashier/settlement/payment/RefundOrderHandler.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"

#include <nlohmann/json.hpp>

namespace {

// The id follows from the rate: 6 gives tax id 1, whatever else gives 2. The refund by goods below
// needs both, so that one line carries two distinct taxes, 6 and 3, whose percentages add up to 9.
TaxBean tax(const char* name, double rate)
{
    TaxBean t;
    t.taxId = rate == 6 ? 1 : 2;
    t.name = QString::fromLatin1(name);
    t.rate = rate;
    t.commodityRate = 2;
    return t;
}

// Builds one line of a saved refund. The id comes from the count, 0.25 giving 65 and 2 giving 240,
// so two lines with equal counts share an id, and checks have to tell lines apart by position or
// name. A type of 2 marks goods sold by weight and 1 goods sold by the piece; a commodityType of 2
// makes the line an add-on.
CommodityDetail refunded(const char* name, double count, qint64 type, double price, qint64 commodityType = 1)
{
    CommodityDetail d;
    d.id = 40 + qint64(count * 100);
    d.name = QString::fromUtf8(name);
    d.refundCount = count;
    d.type = type;
    d.refundPrice = price;
    d.commodityType = commodityType;
    return d;
}

// The refund the print tests start from. Its 27 is Rice 0.25 x 12 = 3 plus Tea 2 x 12 = 24; the
// add-on Pearls are not part of that sum. Pay way, tax, fee and the goods' own ids are left unset,
// so a test that depends on one of them sets it on its copy.
SettleOrderInfoBean savedRefund()
{
    SettleOrderInfoBean o;
    o.orderNo = QStringLiteral("TK0000070001");
    o.createTime = QStringLiteral("2026-12-15 10:00:00");
    o.refundAmount = 27;
    o.detailList = std::vector<CommodityDetail>{refunded("Rice", 0.25, 2, 12), refunded("Tea", 2, 1, 12),
                                                refunded("Pearls", 2, 1, 1, 2)};
    return o;
}

TEST(OrderInfoConvert, CartLineToRefundLine)
{
    // The counts and prices differ on purpose: 3 returned of 5 bought, sold at 12, returned at 10,
    // 30 for the line. A converter that mixed up two of these sources would fail a check below.
    GoodsBean g;
    g.id = 77;
    g.barcode = QStringLiteral("6901234567890");
    g.name = QStringLiteral("Tea");
    g.number = 3;
    g.originalNumber = 5;
    g.originalSellPrice = 12;
    g.refundPrice = 10;
    g.sumPrice = 30;
    g.memberDiscount = 90;
    g.remark = QStringLiteral("less ice");

    struct Case {
        const char* name;
        bool noCode;
        std::optional<double> memberPrice;
        std::optional<std::vector<qint64>> tastes;
        std::optional<qint64> id;
        QString barcode;
        double discountPrice;
        std::optional<QString> tastesText;
    };
    // The second case changes every input at once. A no-code line loses its id and barcode (0 and
    // empty) although the goods bean still holds both, the member price 9.5 replaces the selling
    // price 12 as discountPrice, and the tastes 4 and 9 become the text "4,9". Tastes that were
    // not given stay absent and do not turn into an empty text.
    const Case cases[] = {
        {"coded, no member price", false, std::nullopt, std::nullopt, 77, QStringLiteral("6901234567890"), 12,
         std::nullopt},
        {"no-code, member price", true, 9.5, std::vector<qint64>{4, 9}, 0, QString(), 9.5, QStringLiteral("4,9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsBean line = g;
        line.isNoCode = c.noCode;
        line.memberPrice = c.memberPrice;
        line.tastes = c.tastes;
        const RefundDetailsEntity r = OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(line);
        EXPECT_EQ(r.commodityId, c.id);
        EXPECT_EQ(r.barcode, c.barcode);
        EXPECT_EQ(r.discountPrice, c.discountPrice);
        EXPECT_EQ(r.tastes, c.tastesText);
        // The returned quantity comes from number and the bought one from originalNumber.
        EXPECT_EQ(r.refundCount, 3);
        EXPECT_EQ(r.count, 5);
        EXPECT_EQ(r.price, 12);
        // totalPrice stays the selling price of one piece, 12, and is not multiplied by a count;
        // the money of the whole line travels in sumPrice.
        EXPECT_EQ(r.totalPrice, 12);
        EXPECT_EQ(r.refundPrice, 10);
        EXPECT_EQ(r.averagePrice, 10);
        EXPECT_EQ(r.sumPrice, 30);
        EXPECT_EQ(r.fold, 90);
        EXPECT_EQ(r.note, QStringLiteral("less ice"));
        // No add-ons and no practices: none of their texts.
        EXPECT_FALSE(r.sunId);
        EXPECT_FALSE(r.wayValueId);
        EXPECT_FALSE(r.wayValueName);
    }
}

// Only the checked value of a practice may reach the refund line. Cold starts as a copy of Hot and
// differs in id, name and the check mark, so its absence from the text shows that isCheck was
// honoured.
TEST(OrderInfoConvert, ChosenPracticeTravelsAsTexts)
{
    GoodsBean g;
    PracticeInfo hot;
    hot.valueId = 12;
    hot.name = QStringLiteral("Hot");
    hot.isCheck = true;
    PracticeInfo cold = hot;
    cold.valueId = 15;
    cold.name = QStringLiteral("Cold");
    cold.isCheck = false;
    PracticeBean temperature;
    temperature.wayId = 3;
    temperature.wayName = QStringLiteral("Temperature");
    temperature.valueList = std::vector<PracticeInfo>{hot, cold};
    g.wayList = std::vector<PracticeBean>{temperature};
    const RefundDetailsEntity r = OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(g);
    EXPECT_EQ(r.wayValueId, QStringLiteral("12"));
    EXPECT_EQ(r.wayValueName, QStringLiteral("Hot"));
    // Stops the test here when the text is absent, because the next two lines dereference the
    // optional.
    ASSERT_TRUE(r.wayValue);
    EXPECT_TRUE(r.wayValue->contains(QStringLiteral("Hot")));
    EXPECT_FALSE(r.wayValue->contains(QStringLiteral("Cold")));
}

TEST(RefundOrderPrintService, ReceiptAndKitchenLines)
{
    // The second argument is the delivery fee. Without one the refund counts as an ordinary order,
    // and the ticket has no delivery amount at all.
    const RefundOrderTicketPrintParam p = RefundOrderPrintService::refundTicket(savedRefund(), std::nullopt);
    EXPECT_FALSE(*p.isTakeOutOrder);
    EXPECT_FALSE(p.sendAmount);
    EXPECT_EQ(p.backAmount, QStringLiteral("27.00"));
    // Zero and absent tax and fee leave their lines off.
    EXPECT_FALSE(p.taxAmount);
    EXPECT_FALSE(p.commission);
    ASSERT_TRUE(p.commodities);
    ASSERT_EQ(p.commodities->size(), 2u); // the add-on line is not a line of its own
    // On the receipt a weight has three decimals and a piece count two. Line totals are worked out
    // from count and price: 0.25 x 12 = 3.00 and 2 x 12 = 24.00.
    EXPECT_EQ((*p.commodities)[0].number, QStringLiteral("0.250"));
    EXPECT_EQ((*p.commodities)[0].totalAmount, QStringLiteral("3.00"));
    EXPECT_EQ((*p.commodities)[1].number, QStringLiteral("2.00"));
    EXPECT_EQ((*p.commodities)[1].totalAmount, QStringLiteral("24.00"));

    // Without the original order's facts the refund's own number and nothing else.
    const std::optional<KitchenTicketParam> k = RefundOrderPrintService::kitchenTicket(savedRefund(), p, std::nullopt);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->type, 8);
    EXPECT_FALSE(*k->isOpenBox);
    EXPECT_EQ(k->orderNo, QStringLiteral("TK0000070001"));
    EXPECT_FALSE(k->number);
    EXPECT_FALSE(k->takeMealsNumber);
    EXPECT_FALSE(k->orderSource);
    EXPECT_FALSE(k->dinnerType);
    ASSERT_TRUE(k->commodities);
    ASSERT_EQ(k->commodities->size(), 2u);
    EXPECT_EQ((*k->commodities)[0].number, QStringLiteral("0.250"));
    // The kitchen ticket writes pieces as a bare "2" where the receipt has "2.00", while a weight
    // keeps its three decimals on both. The serial number is the position among the printed lines,
    // starting at 1.
    EXPECT_EQ((*k->commodities)[1].number, QStringLiteral("2"));
    EXPECT_EQ((*k->commodities)[1].serialNumber, QStringLiteral("2"));

    // With the original order at hand the kitchen reads that order's number in place of the
    // refund's own, and its plate number as the ticket's number.
    OrderRefundOriginalOrderInfo original;
    original.orderNo = QStringLiteral("XS0000090001");
    original.plateNumber = QStringLiteral("A007");
    original.orderSource = 1;
    EXPECT_EQ(RefundOrderPrintService::kitchenTicket(savedRefund(), p, original)->orderNo, original.orderNo);
    EXPECT_EQ(RefundOrderPrintService::kitchenTicket(savedRefund(), p, original)->number, QStringLiteral("A007"));

    // The refund's own lines decide whether there is a kitchen ticket. The receipt param passed in
    // still holds two goods, yet a refund without a detail list yields none.
    SettleOrderInfoBean empty = savedRefund();
    empty.detailList.reset();
    EXPECT_FALSE(RefundOrderPrintService::kitchenTicket(empty, p, std::nullopt));
}

// The paper says how the money went back; only cash opens the drawer, to pay it out.
TEST(RefundOrderPrintService, TheWayBackIsPrintedAndOnlyCashOpensTheDrawer)
{
    // Pay way 1 is cash and the only row that opens the drawer. A refund that does not name its
    // pay way must leave it shut, and pay way 2 is tried both with and without its paySoft.
    const struct Case {
        std::optional<qint64> payWay, paySoft;
        bool drawer;
    } cases[] = {{1, std::nullopt, true},
                 {2, 0, false},
                 {2, std::nullopt, false},
                 {3, std::nullopt, false},
                 {5, std::nullopt, false},
                 {6, std::nullopt, false},
                 {std::nullopt, std::nullopt, false}};
    for (const Case& c : cases) {
        SettleOrderInfoBean o = savedRefund();
        o.payWay = c.payWay;
        o.paySoft = c.paySoft;
        const RefundOrderTicketPrintParam p = RefundOrderPrintService::refundTicket(o, std::nullopt);
        EXPECT_EQ(p.isOpenBox, c.drawer) << c.payWay.value_or(-1);
        // Named as its row in the list of posts not confirmed names it.
        const QString way = OrderCommonHandler::settledPayWay(c.payWay, c.paySoft);
        // An absent refundWay is read as an empty text here, so a refund with no known way passes
        // whether the service leaves the field out or fills in an empty name.
        EXPECT_EQ(p.refundWay.value_or(QString()), way) << c.payWay.value_or(-1);
    }
}

// A combined payment goes back each way it was paid: the paper names every way with its
// amount, and the drawer opens when any cash goes back.
TEST(RefundOrderPrintService, EachWayOfACombinedRefundIsPrintedAndAnyCashOpensTheDrawer)
{
    using Way = RefundOrderPrintService::Way;
    // Cash opens the drawer from either position, first or second. In the last row cash is named
    // with an amount of 0.00: nothing is to be paid out, so the drawer stays shut, though the
    // paper still lists that way with its zero.
    const struct Case {
        const char* name;
        std::vector<Way> ways;
        bool drawer;
    } cases[] = {
        {"stored value and cash", {{5, 12.0}, {1, 10.0}}, true},
        {"cash and stored value", {{1, 20.0}, {5, 17.5}}, true},
        {"stored value and mobile", {{5, 12.0}, {2, 10.0}}, false},
        {"no cash in the cash way", {{1, 0.0}, {6, 22.0}}, false},
    };
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    const PrintStyleHandler s{TicketPaperWidth::mm80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // waysSent reads the ways back out of the posted body, from two pairs of fields:
        // togetherWay with togetherAmount, then togetherWayRe with togetherAmountRe. Their order
        // is the order on the paper.
        Json body{{"togetherWay", c.ways[0].payWay},
                  {"togetherAmount", c.ways[0].amount},
                  {"togetherWayRe", c.ways[1].payWay},
                  {"togetherAmountRe", c.ways[1].amount}};
        const std::vector<Way> sent = RefundOrderPrintService::waysSent(body);
        ASSERT_EQ(sent.size(), 2u);
        SettleOrderInfoBean o = savedRefund();
        // The saved refund names the first way as its pay way, as for a refund made one way. Once
        // the list of ways is handed in, that single name must not be printed too, hence the empty
        // refundWay below.
        o.payWay = c.ways[0].payWay;
        const RefundOrderTicketPrintParam p = RefundOrderPrintService::refundTicket(o, std::nullopt, sent);
        EXPECT_EQ(p.isOpenBox, c.drawer);
        EXPECT_FALSE(p.refundWay);
        // The caption stands on a line of its own and the ways follow directly, one line each.
        // Searching for the joined text checks order and adjacency as well as the words.
        QString shown = s.createTextLine(QStringLiteral("Refund method:"));
        for (const Way& w : c.ways)
            shown += s.createJustifiedTextLine(OrderCommonHandler::settledPayWay(w.payWay, std::nullopt),
                                               NumberUtil::money(w.amount));
        const QString paper = RefundOrderPrintTemplate(printer, p, attributesOn({7})).createTemplate();
        EXPECT_TRUE(paper.contains(shown)) << paper.toStdString();
    }
    // A refund that goes back one way sends no ways of its own.
    EXPECT_TRUE(RefundOrderPrintService::waysSent(Json{{"payWay", 1}, {"togetherWay", nullptr}}).empty());
}

// Here the presence of the fee decides, not its size: 0.0 is a fee and is printed as "0.00", while
// the absent fee in the earlier test gave the ordinary layout. Tax and commission work the other
// way round and drop out when they are zero.
TEST(RefundOrderPrintService, DeliveryFeeEvenZeroGivesTheOnlineOrderLayout)
{
    SettleOrderInfoBean o = savedRefund();
    o.rateAmount = 2.7;
    o.commission = 0.5;
    const RefundOrderTicketPrintParam p = RefundOrderPrintService::refundTicket(o, 0.0);
    EXPECT_TRUE(*p.isTakeOutOrder);
    EXPECT_EQ(p.sendAmount, QStringLiteral("0.00"));
    EXPECT_EQ(p.taxAmount, QStringLiteral("2.70"));
    EXPECT_EQ(p.commission, QStringLiteral("0.50"));
}

// Renders both refund layouts from one hand-made param and compares them with lines built by a
// PrintStyleHandler. The handler and the printer configuration must have the same paper width, as
// the padding between caption and value depends on it; captions are compared in English, so the
// locale is set first. The amounts are ready-made texts that the layouts print without
// recalculating: goods 24.00 and tax 2.70 do not add up to 27.00, so that figure can only come
// from backAmount.
class RefundTicketText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        printer.ticketPaperWidth = TicketPaperWidth::mm80;
        p.shopName = QStringLiteral("Korvane Shop");
        p.orderNo = QStringLiteral("TK1");
        p.backAmount = QStringLiteral("27.00");
        p.taxAmount = QStringLiteral("2.70");
        TicketPrintGoodsInfoBean g;
        g.goodsName = QStringLiteral("Tea");
        g.number = QStringLiteral("2.00");
        g.price = QStringLiteral("12.00");
        g.totalAmount = QStringLiteral("24.00");
        g.practice = QStringLiteral("Hot");
        p.commodities = std::vector<TicketPrintGoodsInfoBean>{g};
    }

    TicketPrinterConfiguration printer;
    RefundOrderTicketPrintParam p;
    const PrintStyleHandler s{TicketPaperWidth::mm80};
};

TEST_F(RefundTicketText, EveryAttributeOffLeavesTheTypeLineAndUngatedCharges)
{
    // The tax is taken out so that the comparison of the whole ticket comes down to the type line
    // and the blank lines around it, one before and two after.
    p.taxAmount.reset();
    const QString t = RefundOrderPrintTemplate(printer, p, attributesOn({})).createTemplate();
    EXPECT_EQ(
        t,
        s.newLine(1)
            + s.createJustifiedTextLine(QStringLiteral("Order type:"), QStringLiteral("Product returns and exchanges"))
            + s.newLine(2));
}

TEST_F(RefundTicketText, GoodsOffGoesFromTheTypeLineStraightToTheAmounts)
{
    // Attribute 8 turns on the amounts, while the goods' own switches stay off. The expected text
    // is one unbroken run, so a heading or separator left over from the goods block would make the
    // search fail.
    const QString t = RefundOrderPrintTemplate(printer, p, attributesOn({8})).createTemplate();
    const QString expected
        = s.createJustifiedTextLine(QStringLiteral("Order type:"), QStringLiteral("Product returns and exchanges"))
        + s.createJustifiedTextLine(QStringLiteral("Tax amount:"), QStringLiteral("2.70"))
        + s.createJustifiedTextLine(QStringLiteral("Return amount:"), QStringLiteral("27.00"));
    EXPECT_TRUE(t.contains(expected)) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Tea")));
}

TEST_F(RefundTicketText, OnlineOrderRefundShowsBareGoodsAndTheDeliveryFee)
{
    // Both layouts get the same param and the same attributes, so each difference found below
    // comes from the layout: the online one leaves out the practice and the tax, adds the ticket
    // type and the delivery fee, and ends with four blank lines in place of two.
    const QString ordinary = RefundOrderPrintTemplate(printer, p, attributesOn({3, 4, 8})).createTemplate();
    EXPECT_TRUE(ordinary.contains(QStringLiteral("Hot")));
    EXPECT_TRUE(ordinary.contains(QStringLiteral("2.70")));
    EXPECT_TRUE(ordinary.endsWith(s.createJustifiedTextLine(QStringLiteral("Return amount:"), QStringLiteral("27.00"))
                                  + s.newLine(2)));

    // No delivery fee handed in: the caption still prints, with nothing beside it.
    const QString online = TakeOutRefundOrderPrintTemplate(printer, p, attributesOn({3, 4, 8})).createTemplate();
    EXPECT_TRUE(online.contains(s.createJustifiedTextLine(QStringLiteral("Ticket type:"), QStringLiteral("refund"))));
    EXPECT_TRUE(online.contains(QStringLiteral("Tea")));
    EXPECT_FALSE(online.contains(QStringLiteral("Hot")));
    EXPECT_FALSE(online.contains(QStringLiteral("2.70")));
    EXPECT_TRUE(online.contains(s.createJustifiedTextLine(QStringLiteral("Delivery fee:"), QString())));
    EXPECT_TRUE(online.endsWith(s.createJustifiedTextLine(QStringLiteral("Return amount:"), QStringLiteral("27.00"))
                                + s.newLine(4)));
}

// The refund method follows the time on both layouts, on the shop's settlement method line switch.
TEST_F(RefundTicketText, TheRefundMethodFollowsTheTimeOnBothLayouts)
{
    p.settleDate = QStringLiteral("2026-12-15 09:00:00");
    p.refundWay = QStringLiteral("Mobile payment (WeChat)");
    // Attribute 5 switches the time line and 7 the method line. The two are searched for as one
    // text, so nothing may come between them; the last check drops 7 and the method must go while
    // the time remains switched on.
    const QString shown = s.createJustifiedTextLine(QStringLiteral("Settlement time:"), *p.settleDate)
        + s.createJustifiedTextLine(QStringLiteral("Refund method:"), *p.refundWay);
    EXPECT_TRUE(RefundOrderPrintTemplate(printer, p, attributesOn({5, 7})).createTemplate().contains(shown));
    EXPECT_TRUE(TakeOutRefundOrderPrintTemplate(printer, p, attributesOn({5, 7})).createTemplate().contains(shown));
    EXPECT_FALSE(RefundOrderPrintTemplate(printer, p, attributesOn({5})).createTemplate().contains(*p.refundWay));
}

// Drives refunds through the settlement page and the refund handler, and checks what is posted,
// spoken and printed. SetUp installs both refund layouts and has the stub book refunds into the
// shared list, which the tests read as the record of what was sent. Tests that only need the body
// build it with bodyFor and skip the page; the others call openRefund, pay, and wait for the
// success dialog before they look at the list or the printer.
class RefundFlowTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        RefundOrderPrintTemplate::install();
        TakeOutRefundOrderPrintTemplate::install();
        bookRefunds(refunds);
    }

    // A whole-order refund as the order pages hand it over, without opening the page.
    RefundSettleMakeOrderParam bodyFor(qint64 originalPayWay, PaymentMode mode)
    {
        // The refunded 30 is split as 20 of stored value and 10 of gift, so a body that returns
        // the split can be told from one that puts the whole 30 back as stored value.
        SettleInfoParam order = refund(30, originalPayWay);
        order.memberId = 5001;
        order.balanceDeduction = 20;
        order.givenBalance = 10;
        SettlementController settlement(order);
        // The handler is given neither the order nor the controller, so the controller has to be
        // made current before the handler is set up. The pay mode must also be chosen before the
        // body is built, since pay way and stored value amounts depend on it.
        SettlementController::setCurrent(&settlement);
        settlement.init(&nav);
        settlement.setupPaymentMode(mode, originalPayWay);
        RefundOrderHandler handler;
        handler.init();
        RefundSettleMakeOrderParam body = handler.createRefundParams();
        // The controller lives on this function's stack. Leaving it current would give later code
        // a pointer to a destroyed object.
        SettlementController::setCurrent(nullptr);
        return body;
    }

    // Opens the page on the order and lets its start query (unanswered here) toast first.
    void openRefund(const SettleInfoParam& order)
    {
        open(order);
        // Waits for the toast and for the requests to end, then lets posted events run, before the
        // toasts are cleared. Clearing earlier would let the start query's toast arrive late and
        // be taken for one caused by the payment.
        EXPECT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        toasts.clear();
    }

    // Bodies of the posted refunds, oldest first. Each test runs on a new fixture object and so
    // starts with an empty list.
    std::vector<Json> refunds;
};

TEST_F(RefundFlowTest, StoredValueMovesByTheRefundedOrdersPayWay)
{
    struct Case {
        qint64 originalPayWay;
        PaymentMode mode;
        std::optional<qint64> memberId;
        std::optional<double> balanceDeduction;
        std::optional<double> givenBalance;
    };
    // Three outcomes. An order paid with stored value (5 or 10) and refunded to it gets its own
    // split back, 20 and 10. An order paid another way but refunded to stored value puts all 30 in
    // balanceDeduction and no gift. A cash refund moves no stored value: it sends zeros and the
    // member if the order had used stored value, and otherwise leaves all three fields out.
    const Case cases[] = {
        {5, PaymentMode::cash, 5001, 0.0, 0.0},
        {5, PaymentMode::storedValue, 5001, 20.0, 10.0},
        {10, PaymentMode::storedValue, 5001, 20.0, 10.0},
        {2, PaymentMode::storedValue, 5001, 30.0, 0.0},
        {8, PaymentMode::storedValue, 5001, 30.0, 0.0},
        {2, PaymentMode::cash, std::nullopt, std::nullopt, std::nullopt},
        {1, PaymentMode::cash, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.originalPayWay << " by " << int(c.mode));
        const RefundSettleMakeOrderParam body = bodyFor(c.originalPayWay, c.mode);
        EXPECT_EQ(body.payWay, SettlementController::getPayWay(c.mode));
        EXPECT_EQ(body.memberId, c.memberId);
        EXPECT_EQ(body.balanceDeduction, c.balanceDeduction);
        EXPECT_EQ(body.givenBalance, c.givenBalance);
        EXPECT_EQ(body.refundAmount, 30);
        EXPECT_FALSE(body.isOriginalRefund);
    }
}

TEST_F(RefundFlowTest, TakeOutRefundSendsItsMemberAndOriginalRefundFlag)
{
    // The order was paid in cash, where the table above expects no member in a cash refund. Being
    // a take-out order is what keeps the member in the body here.
    SettleInfoParam order = refund(30, 1);
    order.isTakeOutOrder = true;
    order.memberId = 5001;
    SettlementController settlement(order);
    SettlementController::setCurrent(&settlement);
    settlement.init(&nav);
    RefundOrderHandler handler;
    handler.init();
    const RefundSettleMakeOrderParam body = handler.createRefundParams();
    SettlementController::setCurrent(nullptr);
    EXPECT_EQ(body.isOriginalRefund, false);
    EXPECT_EQ(body.memberId, 5001);
}

TEST_F(RefundFlowTest, RefundByGoodsFromTheRetailCartPrintsAndClears)
{
    SettlementController::updatePrintTicketSwitch(true);
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8}));
    receiptPrinter(1);
    // Read before the page opens, because the check after the refund is relative: a successful
    // refund moves the counter on by exactly one.
    const int counter = OfflineOrderController::instance().counter();
    // Tea-priced goods 3 x 10 = 30 and rice 0.25 x 12 = 3 make the 33 asked back. The two taxes, 6
    // % and 3 % of 30, give the 2.7 expected as rateAmount; the untaxed rice adds nothing, and the
    // tax is reported beside the 33, not added to it.
    GoodsBean taxed = line(1, 10, 3);
    taxed.refundPrice = 10;
    taxed.taxList = std::vector<TaxBean>{tax("VAT", 6), tax("City", 3)};
    GoodsBean rice = line(2, 12, 0.25);
    rice.type = 2;
    rice.refundPrice = 12;
    cart.goodsList = {taxed, rice};
    // No original order and no member are set, since goods are returned straight from the cart.
    // The body must then carry null for both and for the stored value, not zeros.
    SettleInfoParam order;
    order.orderType = OrderType::refundByGoods;
    order.refundAmount = 33;
    order.goodsBeans = cart.findSettleGoodsList();
    openRefund(order);
    payWith("payMode_cash");

    auto* dialog = successDialog<RefundSuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(refunds.size(), 1u);
    const Json& body = refunds[0];
    EXPECT_EQ(body["orderType"], 1);
    EXPECT_TRUE(body["originalOrderNo"].is_null());
    EXPECT_TRUE(body["memberId"].is_null());
    EXPECT_TRUE(body["balanceDeduction"].is_null());
    EXPECT_EQ(body["payWay"], 1);
    EXPECT_EQ(body["orderSource"], 3);
    EXPECT_DOUBLE_EQ(body["rateAmount"].get<double>(), 2.7);
    ASSERT_EQ(body["detailList"].size(), 2u);
    // The line's two taxes are not sent with it: the list goes out empty, and the tax appears in
    // the body as the total in rateAmount.
    EXPECT_EQ(body["detailList"][0]["taxList"], Json::array());
    EXPECT_EQ(body["detailList"][1]["refundCount"], 0.25);
    // The speech can come after the dialog is up, so it is waited for. It says "33" without
    // decimals, while the paper prints "33.00".
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_cgwnthqthxy"), {QStringLiteral("33")}));
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_EQ(OfflineOrderController::instance().counter(), counter + 1);

    // The refund receipt on the printer linked to the drawer, the drawer first.
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    // Just two bytes come before the drawer command, so the drawer opens ahead of all printed
    // text.
    EXPECT_EQ(bytes.indexOf(kDrawer), 2) << bytes.toHex(' ').toStdString();
    EXPECT_TRUE(bytes.contains("Product returns and exchanges"));
    // How the money went back.
    EXPECT_TRUE(bytes.contains(Messages::text(QStringLiteral("str_print_refund_way")).toUtf8()));
    EXPECT_TRUE(bytes.contains(OrderCommonHandler::getPayWay(1, std::nullopt).toUtf8()));
    EXPECT_TRUE(bytes.contains("0.250"));
    EXPECT_TRUE(bytes.contains("2.70"));
    EXPECT_TRUE(bytes.contains("33.00"));

    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    // Closing the success dialog must not post the refund a second time.
    EXPECT_EQ(refunds.size(), 1u);
    // The template configuration is held statically and outlives the fixture, so it is put back
    // for the tests that follow.
    TicketTemplateConfigurationService::setCurrent(nullptr);
}

// Goods of 1.30 returned from the retail cart with a 5 % order tax: 1.365 is asked back as the
// sale would charge it, 1.37, and that is what the page shows, the speech says, the body posts
// and the receipt prints.
// With the settlement's receipt switch off nothing prints, but cash paid back still leaves the
// drawer: it opens for a cash refund only.
TEST_F(RefundFlowTest, WithoutItsPaperACashRefundStillOpensTheDrawer)
{
    SettlementController::updatePrintTicketSwitch(false);
    receiptPrinter(1);
    const struct Case {
        const char* name;
        qint64 originalPayWay;
        const char* mode;
        int drawers;
    } cases[] = {
        {"cash back", 1, "payMode_cash", 1},
        {"stored value back", 5, "payMode_storedValue", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the bytes of the case before; otherwise its drawer command would be counted again.
        printer.clear();
        openRefund(refund(30, c.originalPayWay));
        payWith(c.mode);
        auto* dialog = successDialog<RefundSuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        // A connection is waited for only where one is due. The stored value refund sends nothing
        // to the printer, so waiting for it would just run into the timeout; the idle queue below
        // is what shows that no job is still on its way.
        if (c.drawers > 0) {
            ASSERT_TRUE(printer.waitForClosed(1));
        }
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const QByteArray bytes = printer.allBytes();
        EXPECT_EQ(bytes.count(kDrawer), c.drawers) << bytes.toHex(' ').toStdString();
        EXPECT_FALSE(bytes.contains("Product returns and exchanges"));
        tick(dialog, 3);
        // The next case opens a page of its own, so the old one must be gone before widgets are
        // looked up again.
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    }
}

TEST_F(RefundFlowTest, ACartReturnWithOrderTaxesIsTheSameCentsEverywhere)
{
    SettlementController::updatePrintTicketSwitch(true);
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 8}));
    receiptPrinter(1);
    // Both parts are needed for an order tax: the switch and an entry of the order tax type. The
    // goods themselves carry no tax list, so the 5 % can only come from here. The configuration is
    // shared, which is why both are undone at the end.
    config().isRate = true;
    TaxesConfigInfoBean orderTax;
    orderTax.id = 1;
    orderTax.rateType = TaxesConfigInfoBean::orderTaxRateType;
    orderTax.rate = 5;
    config().taxesConfigs = {orderTax};
    GoodsBean water = line(1, 1.30, 1);
    water.refundPrice = 1.30;
    cart.goodsList = {water};
    SettleInfoParam order;
    order.orderType = OrderType::refundByGoods;
    // Read after the tax is configured and the goods are in the cart, as the amount depends on
    // both. The tax share is 1.30 x 5 % = 0.065, rounded to 0.07, and 1.30 + 0.07 gives the same
    // 1.37 as rounding the total.
    order.refundAmount = cart.getOrderPaidAmount();
    order.refundRateAmount = 0.07;
    order.goodsBeans = cart.findSettleGoodsList();
    openRefund(order);
    ASSERT_NE(SettlementController::current(), nullptr);
    EXPECT_EQ(SettlementController::centsOf(SettlementController::current()->paidAmount), 137);
    payWith("payMode_cash");
    ASSERT_NE(successDialog<RefundSuccessDialog>(), nullptr);
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(SettlementController::centsOf(refunds[0]["refundAmount"].get<double>()), 137);
    // Compares the number as written in the JSON. The check in cents rounds first, so it would
    // also accept 1.365 or a long binary remainder; this one accepts 1.37 alone.
    EXPECT_EQ(refunds[0]["refundAmount"].dump(), "1.37");
    EXPECT_EQ(refunds[0]["rateAmount"].dump(), "0.07");
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_cgwnthqthxy"), {QStringLiteral("1.37")}));
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("1.37")) << printer.allBytes().toStdString();
    EXPECT_FALSE(printer.allBytes().contains("1.36"));
    config().taxesConfigs.clear();
    config().isRate = false;
    TicketTemplateConfigurationService::setCurrent(nullptr);
}

// A refund's kitchen lines name their goods and category, so kitchen printers that serve only
// some categories or goods get the lines that are theirs.
TEST_F(RefundFlowTest, ARefundReachesTheKitchenPrintersOfItsGoods)
{
    KitchenPrintTemplate::install();
    FakePrinter kitchens[3];
    for (FakePrinter& k : kitchens)
        ASSERT_TRUE(k.listen());
    // Sends each printer configuration to the fake printer whose index is its id. The ids given
    // below must therefore stay 0 to 2, in step with the scopes.
    NetworkAdapter::setPortForTesting(
        [&](const TicketPrinterConfiguration& c) { return kitchens[c.id->toInt()].port(); });
    struct Scope {
        qint64 kind; // 2 by category, 3 by goods
        std::vector<qint64> ids;
        const char* has; // none: no job
    };
    // Category 10 holds only Tea and goods id 501 is Rice, while nothing in the refund has
    // category 99. Lines are numbered afresh on each paper: Tea is the refund's second line, yet
    // reads "1." on the printer that gets it alone.
    const Scope scopes[] = {{2, {10}, "1.Tea x 2"}, {3, {501}, "1.Rice x 0.250"}, {2, {99}, nullptr}};
    for (std::size_t i = 0; i < std::size(scopes); ++i) {
        TicketPrinterConfiguration c = loopbackPrinter(QString::number(i), TicketPointType::kitchen);
        c.printCountBean->returnOrderCount = 1;
        // The kind says which of the two lists the printer is filtered by, so the ids go into the
        // matching one: 2 fills the category list, 3 the goods list.
        c.printGoodtype = scopes[i].kind;
        (scopes[i].kind == 2 ? c.goddsType : c.goddsIds) = scopes[i].ids;
        PrinterConfigurationHandler::saveConfiguration(c);
    }
    // The saved refund as the server answers it: its lines carry the goods and their category.
    SettleOrderInfoBean saved = savedRefund();
    (*saved.detailList)[0].commodityId = 501;
    (*saved.detailList)[0].categoryId = 50;
    (*saved.detailList)[1].commodityId = 502;
    (*saved.detailList)[1].categoryId = 10;
    RefundOrderPrintService::printRefundOrderTicket(saved);
    // All jobs must be done before the printers are read. Without this wait, zero connections on
    // the third printer could simply mean that its job had not started.
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    for (std::size_t i = 0; i < std::size(scopes); ++i) {
        SCOPED_TRACE(i);
        if (!scopes[i].has) {
            EXPECT_EQ(kitchens[i].connectionCount(), 0);
            continue;
        }
        ASSERT_TRUE(kitchens[i].waitForClosed(1));
        EXPECT_TRUE(kitchens[i].allBytes().contains(scopes[i].has)) << kitchens[i].allBytes().toStdString();
        // Exactly one goods line: the other printer's goods must not be on this paper.
        EXPECT_EQ(kitchens[i].allBytes().count(" x "), 1);
    }
    // Takes back the kitchen layout installed at the top, as the slot is shared by the whole test
    // program.
    PrintTemplates::kitchen() = nullptr;
}

TEST_F(RefundFlowTest, UnansweredRefundIsLookedUpBeforeAnotherAndCallsBackOnce)
{
    int calledBack = 0;
    SettleInfoParam order = refund(12);
    order.refundSuccessCallback = [&calledBack] { ++calledBack; };
    bool drop = true;
    // Takes the place of the fixture's handler but fills the same list. The body is recorded
    // before the connection is dropped, so posts whose answer was lost are counted too.
    stub.on("POST", "OrderOffline/refund", [&](const BackOfficeStub::Request& r) {
        refunds.push_back(r.json());
        if (drop) {
            Reply dropped;
            dropped.dropConnection = true;
            return dropped;
        }
        Json saved = r.json();
        saved["id"] = 70001;
        saved["orderNo"] = "TK1";
        return Reply::envelope(saved, 0);
    });
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)).toMSecsSinceEpoch();
    // The clock reads the variable by reference, so adding to now later moves the time for the
    // code under test.
    Clock::set([&now] { return now; });
    openRefund(order);
    payWith("payMode_cash");
    // Asked as a sale is; the cashier checks later.
    ASSERT_NO_FATAL_FAILURE(checkLater());
    ASSERT_FALSE(refunds.empty());
    ASSERT_TRUE(testutil::deliverPosted(2));
    // An unanswered refund is not a finished one: for 100 ms the page has to stay open, with
    // nothing spoken and no callback run.
    EXPECT_TRUE(testutil::holdsFor(
        [&] { return nav.findChild<SettlementMainPage*>() && spoken.isEmpty() && calledBack == 0; }, 100));

    // Confirmed again a minute later: looked up first, not booked, so a new attempt goes.
    drop = false;
    // Taken just before the second confirmation, so the check below counts only what that
    // confirmation posts, however many posts the first one made.
    const size_t before = refunds.size();
    now += 60000;
    payWith("payMode_cash");
    auto* dialog = successDialog<RefundSuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(refunds.size(), before + 1);
    // The new attempt carries its own time, 10:00 plus the 60000 ms added above, and not that of
    // the lost one.
    EXPECT_EQ(refunds.back()["createTime"], "2026-12-15 10:01:00");
    EXPECT_FALSE(stub.requests(QStringLiteral("OrderOffline/appList")).isEmpty());
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return calledBack == 1; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    // Checked again once the page has closed, to catch a second call made while closing.
    EXPECT_EQ(calledBack, 1);
}

} // namespace
