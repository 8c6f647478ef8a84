// Takeout helpers and the print records of an online order: prices with add-ons, the tax
// text, the countdown text, the status texts and what each ticket carries.
#include "TakeOutFixture.h"

#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderPrintHandler.h"
#include "routes/takeout/TakeOutOrderTypeDatasource.h"
#include "routes/takeout/TakeOutWholeOrderRefundService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"

namespace {

// The refund price follows the discounted price. The tests pass kind 1 for a main line with
// add-ons, 2 for an add-on line and 0 for a plain one.
TakeOutCommodityVOS takeOutLine(const char* name, double count, double price, double discountPrice, qint64 kind = 0)
{
    TakeOutCommodityVOS l;
    l.name = QString::fromUtf8(name);
    l.count = count;
    l.price = price;
    l.discountPrice = discountPrice;
    l.refundPrice = discountPrice;
    l.commodityType = kind;
    return l;
}

// Milk tea x2 at 15 with Pearls (2 at 3 each) hanging off it, and a coffee.
TakeOutOrderDetailModel teaOrder()
{
    // Add-ons find their main line through addMaterialId: G1 stands both in the tea's sunId text
    // and on the pearls line, while the jelly's G9 matches no main line.
    TakeOutOrderDetailModel o;
    o.orderNo = QStringLiteral("WM1");
    o.orderSource = 6;
    o.status = 5;
    o.createTime = QStringLiteral("2026-12-15 11:20:00");
    TakeOutCommodityVOS tea = takeOutLine("Milk tea", 2, 16, 15, 1);
    tea.sunId = QStringLiteral(
        R"([{"commodityId":2101,"name":"Pearls","commodityNum":1,"sellPrice":3,"addMaterialId":"G1"}])");
    TakeOutCommodityVOS pearls = takeOutLine("Pearls", 2, 3, 3, 2);
    pearls.addMaterialId = QStringLiteral("G1");
    TakeOutCommodityVOS stray = takeOutLine("Jelly", 1, 2, 2, 2);
    stray.addMaterialId = QStringLiteral("G9");
    TakeOutCommodityVOS coffee = takeOutLine("Coffee", 1, 22, 20);
    o.detailList = std::vector<TakeOutCommodityVOS>{tea, pearls, stray, coffee};
    // The gap of 4.5 between total and paid is the discount that the receipt test expects.
    o.totalPrice = 60;
    o.paidAmount = 55.5;
    return o;
}

// Needs no login, store or printer, just a fixed locale, since the expected texts are English.
class TakeOutOrderCommonHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

class TakeOutOrderPrintHandlerTest : public TakeOutTest { };

} // namespace

// Four lines go in and two come out, tea and coffee, with the pearls attached to the tea. The
// expected discount of 4 is (16 - 15) x 2 on the tea plus (22 - 20) x 1 on the coffee.
TEST_F(TakeOutOrderCommonHandlerTest, AddOnsHangOffTheirMainLineAndCountInItsPrice)
{
    TakeOutOrderDetailModel o = teaOrder();
    const auto lines = TakeOutOrderCommonHandler::filterOrderGoodsList(&o);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].name, "Milk tea");
    ASSERT_TRUE((*lines)[0].charging);
    ASSERT_EQ((*lines)[0].charging->size(), 1u); // the stray add-on of another group is dropped
    // The filter also writes the add-ons into the order it was given, which is why it takes a
    // pointer.
    EXPECT_EQ((*o.detailList)[0].charging->size(), 1u);
    // 15 + 3 x 2/2.
    EXPECT_DOUBLE_EQ(TakeOutOrderCommonHandler::computeOrderGoodsSellPrice((*lines)[0]), 18.0);
    // The same sum on the undiscounted price: 16 + 3 x 2/2.
    EXPECT_DOUBLE_EQ(TakeOutOrderCommonHandler::computeOrderGoodsOriginalSellPrice((*lines)[0]), 19.0);
    // A line without a count shares its add-ons as one.
    TakeOutCommodityVOS noCount = (*lines)[0];
    // With no count to divide by, the divisor is 1, so the price becomes 15 + 3 x 2/1 = 21.
    noCount.count.reset();
    EXPECT_DOUBLE_EQ(TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(noCount), 21.0);
    // Two discounts of 1 (2 x 0.5 on the tea) and 2 (the coffee), add-ons without any.
    EXPECT_DOUBLE_EQ(TakeOutOrderCommonHandler::computeGoodsDiscountAmount(o), 4.0);
    // A null order gives an empty optional, not an empty list.
    EXPECT_FALSE(TakeOutOrderCommonHandler::filterOrderGoodsList(nullptr));
}

TEST_F(TakeOutOrderCommonHandlerTest, Texts)
{
    // 3,723,000 ms is 1 h, 2 min and 3 s.
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderTimerStr("Taking orders", 3'723'000), "Taking orders 01:02:03");
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderTimerStr("Taking orders", 0), "Taking orders 00:00:00");
    // Time already run out is shown as zero, never as a negative clock.
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderTimerStr("T", -5000), "T 00:00:00");
    // Hours go on past 99 and do not wrap into days.
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderTimerStr("T", 100LL * 3'600'000), "T 100:00:00");

    TakeOutOrderDetailModel o = teaOrder();
    o.rateAmount = 0.75;
    TaxBean vat;
    vat.taxId = 1;
    vat.name = QStringLiteral("VAT");
    vat.rateAmount = 0.5;
    (*o.detailList)[0].taxList = std::vector<TaxBean>{vat};
    vat.rateAmount = 0.25;
    (*o.detailList)[3].taxList = std::vector<TaxBean>{vat};
    // The same tax on two lines is merged into one entry: 0.5 on the tea and 0.25 on the coffee
    // give VAT 0.75. The figure in front is the order's own rateAmount.
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderTaxAmountInfoString(o), QString::fromUtf8("0.75 (VAT: 0.75)"));

    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderStatus(1), "Waiting for payment");
    // The two lookups treat a code they have no name for differently: this one gives an empty
    // text, the datasource below gives "Unknown state". Code 1 has a name here but not there.
    EXPECT_EQ(TakeOutOrderCommonHandler::getOrderStatus(13), "");
    EXPECT_EQ(TakeOutOrderTypeDatasource::findStatusNameByCode(1), "Unknown state");
    EXPECT_EQ(TakeOutOrderTypeDatasource::findStatusNameByCode(0), "All orders");
    EXPECT_EQ(TakeOutOrderTypeDatasource::getOrderAllStatus().size(), 12u);
    EXPECT_FALSE(TakeOutOrderCommonHandler::isRefundOrder(6, QString()));
    EXPECT_TRUE(TakeOutOrderCommonHandler::isRefundOrder(7, QStringLiteral("WM1")));
    // Each add-on is spaced from its count and from the next one.
    const QString addOns = QStringLiteral(
        R"([{"name":"Pearls","commodityNum":2,"sellPrice":1.5},{"name":"Cheese foam","commodityNum":1,"sellPrice":3.5}])");
    // The amount in brackets is count times price, so two pearls at 1.50 show 3.00. Chinese takes
    // full-width punctuation and no spaces.
    const struct {
        QLocale locale;
        const char* text;
    } addOnCases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Pearls x2 (¥3.00), Cheese foam x1 (¥3.50)"},
        {QLocale(QLocale::Malay, QLocale::Malaysia), "Pearls x2 (¥3.00), Cheese foam x1 (¥3.50)"},
        {QLocale(QLocale::Chinese, QLocale::China), "Pearlsx2（¥3.00），Cheese foamx1（¥3.50）"},
    };
    for (const auto& c : addOnCases) {
        Messages::setLocale(c.locale);
        EXPECT_EQ(TakeOutOrderCommonHandler::formatChargingRelationGoodsString(addOns), QString::fromUtf8(c.text))
            << c.locale.name().toStdString();
    }
    // The locale is global, so the loop's last choice has to be undone before anything else
    // compares English texts.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // An empty list gives no text at all, which a caller can tell from an empty string.
    EXPECT_FALSE(TakeOutOrderCommonHandler::formatChargingRelationGoodsString(QStringLiteral("[]")));
}

// Turns an order line into the goods type of the cart. The selling price is the line's price of 16
// and not the discounted 15, which goes into the refund price.
TEST_F(TakeOutOrderCommonHandlerTest, LineAsACartLine)
{
    TakeOutCommodityVOS l = takeOutLine("Milk tea", 2, 16, 15, 1);
    l.commodityId = 2001;
    l.totalPrice = 32;
    l.originalNumber = 3;
    l.sunId = QStringLiteral(R"([{"commodityId":2101,"name":"Pearls","commodityNum":1,"sellPrice":2}])");
    l.wayValue = QStringLiteral(
        R"([{"id":601,"wayName":"Sugar","valueList":[{"id":611,"valueId":1,"name":"Full"},{"id":612,"valueId":2,"name":"Half"}]}])");
    // The choice is matched against valueId and not against id: "2" ticks Half, whose id is 612.
    l.wayValueId = QStringLiteral("2");
    const GoodsBean g = TakeOutOrderCommonHandler::convertOrderInfoGoodsBean2GoodsBean(l);
    EXPECT_EQ(g.id, 2001);
    // Both are prices of one unit; 32 is what was ordered of it.
    EXPECT_EQ(g.originalSellPrice, 16);
    EXPECT_EQ(g.sellPrice, 16);
    EXPECT_EQ(g.refundPrice, 15);
    EXPECT_EQ(g.number, 2);
    EXPECT_EQ(g.originalNumber, 3);
    EXPECT_EQ(g.commodityExtraType, 1);
    ASSERT_TRUE(g.chargingRelationItems);
    EXPECT_EQ(g.chargingRelationItems->front().name, "Pearls");
    ASSERT_TRUE(g.wayList);
    const auto& values = *g.wayList->front().valueList;
    // An option not chosen may have isCheck unset or false; both count as unticked.
    EXPECT_FALSE(values[0].isCheck.value_or(false));
    EXPECT_TRUE(values[1].isCheck.value_or(false));
    // A practice text that is no list gives no practices.
    l.wayValue = QString();
    EXPECT_FALSE(TakeOutOrderCommonHandler::convertOrderInfoGoodsBean2GoodsBean(l).wayList);
}

// Each case changes a fresh tea order and checks both records built from it, so a case states just
// what differs from the plain mall order of source 6.
TEST_F(TakeOutOrderPrintHandlerTest, ReceiptAndKitchenRecords)
{
    const TakeOutOrderPrintHandler::Heading heading{QStringLiteral("Shop"), QStringLiteral("Ann"), {}, {}};
    struct Case {
        const char* name;
        std::function<void(TakeOutOrderDetailModel&)> change;
        std::function<void(const TicketPrintParam&, const KitchenTicketParam&)> check;
    } cases[] = {
        {"scan to order, pack",
         [](TakeOutOrderDetailModel& o) {
             o.orderSource = 5;
             o.dinnerType = 1;
             o.deskName = QStringLiteral("T3");
             o.mealCode = QStringLiteral("A1");
         },
         [](const TicketPrintParam& p, const KitchenTicketParam& k) {
             // Dinner type 1 of a scan-to-order order becomes 3 on both tickets, and source 5
             // becomes 2. The desk is carried over, but the meal code A1 is left out.
             EXPECT_EQ(p.sendType, 3);
             EXPECT_EQ(p.orderSource, 2);
             EXPECT_EQ(p.deskNumber, "T3");
             EXPECT_FALSE(p.takeMealsNumber);
             EXPECT_EQ(k.dinnerType, 3);
         }},
        {"scan to order, dinner type 2",
         [](TakeOutOrderDetailModel& o) {
             o.orderSource = 5;
             o.dinnerType = 2;
         },
         [](const TicketPrintParam& p, const KitchenTicketParam&) { EXPECT_FALSE(p.sendType); }},
        {"mall without way of serving",
         [](TakeOutOrderDetailModel& o) {
             o.offlineField = OfflineField{};
             o.offlineField->pickUpDate = QStringLiteral("2026-12-15 12:00");
             o.mealCode = QStringLiteral("A7");
         },
         [](const TicketPrintParam& p, const KitchenTicketParam& k) {
             // Without a sendType a mall order falls back to 2. The pick-up time reaches both
             // tickets, and here the meal code is carried over.
             EXPECT_EQ(p.sendType, 2);
             EXPECT_EQ(p.orderSource, 3);
             EXPECT_EQ(p.pickUpDate, "2026-12-15 12:00");
             EXPECT_EQ(p.takeMealsNumber, "A7");
             EXPECT_EQ(k.pickUpDate, "2026-12-15 12:00");
         }},
        {"delivery",
         [](TakeOutOrderDetailModel& o) {
             o.sendType = 0;
             o.sendUserName = QStringLiteral("Tan");
             o.sendAddress = QStringLiteral("22 Harbour Road, ");
             o.homeNumber = QStringLiteral("5B");
             o.sendAmount = 5;
         },
         [](const TicketPrintParam& p, const KitchenTicketParam&) {
             EXPECT_EQ(p.receiverName, "Tan");
             // The address and the home number are joined as they stand; the separator comes from
             // the address text itself.
             EXPECT_EQ(p.receiverAddress, "22 Harbour Road, 5B");
             EXPECT_EQ(p.sendAmount, "5.00");
         }},
        {"no member id, a phone", [](TakeOutOrderDetailModel& o) { o.customerPhone = QStringLiteral("13800000000"); },
         [](const TicketPrintParam& p, const KitchenTicketParam&) {
             // The phone is taken for a member's phone only when the order has a member id; the
             // next case has both.
             EXPECT_FALSE(p.memberPhone);
             EXPECT_FALSE(p.memberGetPoint);
         }},
        {"member",
         [](TakeOutOrderDetailModel& o) {
             o.memberId = 5;
             o.customerPhone = QStringLiteral("13800000000");
         },
         [](const TicketPrintParam& p, const KitchenTicketParam&) {
             EXPECT_EQ(p.memberPhone, "13800000000");
             // A member's points are printed as "0", while the balances stay unset.
             EXPECT_EQ(p.memberGetPoint, "0");
             EXPECT_FALSE(p.memberPointBalance);
             EXPECT_FALSE(p.memberStoreValueBalance);
         }},
        {"amounts and goods", [](TakeOutOrderDetailModel& o) { (*o.detailList)[3].count = 1.25; },
         [](const TicketPrintParam& p, const KitchenTicketParam& k) {
             EXPECT_FALSE(p.taxAmount);
             EXPECT_EQ(p.shouldReceiveAmount, "60.00");
             // 60.00 due less 55.50 paid.
             EXPECT_EQ(p.preferentialAmount, "4.50");
             EXPECT_EQ(p.actualReceiveAmount, "55.50");
             ASSERT_EQ(p.goodsBeans->size(), 2u);
             const TicketPrintGoodsInfoBean& tea = (*p.goodsBeans)[0];
             EXPECT_EQ(tea.number, "2");
             // The receipt price includes the add-ons, 15 + 3 x 2/2 = 18, and two cups make 36.
             // The kitchen ticket below shows the line's own 16.00.
             EXPECT_EQ(tea.price, "18.00");
             EXPECT_EQ(tea.totalAmount, "36.00");
             ASSERT_TRUE(tea.chargingData);
             // Fractions are kept for goods sold by weight or part, while a whole count prints
             // without decimals.
             EXPECT_EQ((*p.goodsBeans)[1].number, "1.25");
             ASSERT_EQ(k.commodities->size(), 2u);
             EXPECT_EQ((*k.commodities)[0].serialNumber, "1");
             EXPECT_EQ((*k.commodities)[0].price, "16.00");
             EXPECT_EQ((*k.commodities)[0].charging, "Pearls x1");
             EXPECT_EQ(k.type, 6);
         }},
    };
    // The receipt tells when the order was made, the kitchen ticket when it is printed.
    Clock::set([] { return QDateTime(QDate(2026, 12, 16), QTime(8, 5, 9)).toMSecsSinceEpoch(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeOutOrderDetailModel o = teaOrder();
        c.change(o);
        const TicketPrintParam p = TakeOutOrderPrintHandler::receiptParam(o, heading);
        const KitchenTicketParam k = TakeOutOrderPrintHandler::kitchenParam(o, heading);
        EXPECT_EQ(p.isTakeOutOrder, true);
        EXPECT_EQ(p.settleDate, QStringLiteral("2026-12-15 11:20:00"));
        EXPECT_EQ(k.settleDate, QStringLiteral("2026-12-16 08:05:09"));
        c.check(p, k);
    }
    // The lambda captures nothing, but later code should not go on seeing the frozen time.
    Clock::set({});
}

TEST_F(TakeOutOrderPrintHandlerTest, PrintsReceiptAndKitchenTicketButNothingWithoutLines)
{
    addPrinters();
    TakeOutOrderDetailModel empty = teaOrder();
    empty.detailList = std::vector<TakeOutCommodityVOS>{};
    TakeOutOrderPrintHandler(empty).print();
    // Proving that nothing comes needs a wait; the printer has to stay silent for the whole 100
    // ms.
    EXPECT_TRUE(testutil::holdsFor([this] { return receipt.allBytes().isEmpty(); }, 100));
    TakeOutOrderPrintHandler(teaOrder()).print();
    EXPECT_TRUE(receipt.waitForClosed(1));
    EXPECT_TRUE(kitchen.waitForClosed(1));
}

// Statuses 5 and 7 print again, 2 and 12 do not. For status 7 it makes no difference whether an
// original order number is given.
TEST_F(TakeOutOrderPrintHandlerTest, ReprintByStatusAndPrinterChoice)
{
    // No printer of that point: a toast and nothing printed.
    QCoro::waitFor(TakeOutOrderPrintHandler(teaOrder()).makeUpPrint(TicketPointType::cashier, &window));
    EXPECT_EQ(toasts, QStringList{Messages::text("str_qxpzdyj")});
    addPrinters();
    struct Case {
        qint64 status;
        std::optional<QString> originalOrderNo;
        bool prints;
    } cases[] = {{2, std::nullopt, false},
                 {5, std::nullopt, true},
                 {7, QStringLiteral("WM0"), true},
                 {7, std::nullopt, true},
                 {12, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Drops what the case before printed, or its connection would be counted for this one.
        receipt.clear();
        TakeOutOrderDetailModel o = teaOrder();
        o.status = c.status;
        o.originalOrderNo = c.originalOrderNo;
        QCoro::waitFor(TakeOutOrderPrintHandler(o).makeUpPrint(TicketPointType::cashier, &window));
        // A ticket that is expected gets up to three seconds; one that is not costs a wait of just
        // 100 ms.
        EXPECT_EQ(receipt.waitForClosed(1, c.prints ? 3000 : 100), c.prints);
    }
}

// Checks the request for refunding a whole order and the description of the original order that
// goes with it. The order is paid in two parts, 10 and 45.5, which add up to the 55.5 paid.
TEST_F(TakeOutOrderPrintHandlerTest, WholeOrderRefundBodyAndRefundedOrder)
{
    TakeOutOrderDetailModel o = teaOrder();
    o.orderType = 1;
    o.payAmount = 55.5;
    o.isTogether = true;
    o.togetherWay = 5;
    o.togetherAmount = 10;
    o.togetherWayRe = 3;
    o.togetherAmountRe = 45.5;
    o.givenBalance = 2;
    o.balanceDeduction = 8;
    const RefundSettleMakeOrderParam body = TakeOutWholeOrderRefundService::createParams(o);
    EXPECT_EQ(body.originalOrderNo, "WM1");
    EXPECT_EQ(body.refundAmount, 55.5);
    EXPECT_EQ(body.refundType, 5);
    EXPECT_EQ(body.orderSource, 3);
    EXPECT_EQ(body.givenBalance, 2);
    EXPECT_EQ(body.balanceDeduction, 8);
    ASSERT_TRUE(body.detailList);
    EXPECT_EQ(body.detailList->size(), 4u); // add-on lines included
    EXPECT_EQ((*body.detailList)[0].refundCount, 2);
    // The lines give back what was paid for the goods, the fee apart.
    double lines = 0;
    // Summed with the decimal helper, since the total is compared exactly and plain double
    // addition could drift. At their refund prices the lines come to 30 + 6 + 2 + 20 = 58, so the
    // line sums have to be brought down to the 55.5 paid.
    for (const RefundDetailsEntity& line : *body.detailList)
        lines = ArithmeticComputor::add(lines, line.sumPrice);
    EXPECT_EQ(lines, ArithmeticComputor::subtract(55.5, o.sendAmount.value_or(0.0)));
    // Paid in cash and by card only: no stored value goes back.
    o.togetherWay = 1;
    // With way 5 gone from both parts the stored-value field stays unset, although the order still
    // holds a givenBalance of 2.
    EXPECT_FALSE(TakeOutWholeOrderRefundService::createParams(o).givenBalance);

    o.orderSource = 5;
    o.dinnerType = 1;
    OrderRefundOriginalOrderInfo info = TakeOutWholeOrderRefundService::originalOrderInfo(o);
    // The same mapping as on the tickets: source 5 becomes 2, and dinner type 1 becomes 3.
    EXPECT_EQ(info.orderSource, 2);
    EXPECT_EQ(info.dinnerType, 3);
    o.orderSource = 6;
    info = TakeOutWholeOrderRefundService::originalOrderInfo(o);
    EXPECT_EQ(info.orderSource, 3);
    // dinnerType is still 1 on the order, but a mall order does not use it and gets 2.
    EXPECT_EQ(info.dinnerType, 2);
}
