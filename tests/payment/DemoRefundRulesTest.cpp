// The demo back office's returns: what it refuses (changing nothing), what it records and marks
// when it accepts, a retried return, and the seeded weighed line returned through the real
// settlement page with its receipt on FakePrinter.
#include "payment/PaymentFixture.h"

#include "DemoBackOffice.h"
#include "models/order/OrderDetailBean.h"
#include "models/order/SettleOrderInfoBean.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "support/DemoFixture.h"
#include "support/DemoOnStub.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace {

// Seeded sales (DemoOrderSeeds): their ids are fixed.
constexpr qint64 kCashSale = 70001;
// This sale has no member, so there is no stored value account its money could go back to.
constexpr qint64 kMobileSale = 70002;
constexpr qint64 kStoredValueSale = 70003; // paid 36.00: balance 30.00, gift 6.00
constexpr qint64 kCardSale = 70004;
constexpr qint64 kWeighedSale = 70005; // water 2 x 2.00, apples 0.750 kg for 4.99, cash
constexpr qint64 kSignBillSale = 70009;
constexpr qint64 kCombinedSale = 70010; // cash 20.00 + stored value 17.50
constexpr qint64 kAddOnSale = 70012; // tea x2 with pearls and jelly, mobile
// Its seeded return has the next id, 70015. Only part of the sale has gone back, which leaves
// something to test the limits against.
constexpr qint64 kReturnedSale = 70014;

// Builds one line of a return. Without a material it is a plain line with a null material and
// commodityType 1; with one it becomes an add-on line of commodityType 2, which is matched to the
// sale by that material.
Json goods(qint64 id, const char* name, double count, double price, const char* material = nullptr)
{
    Json l{{"commodityId", id},  {"name", name}, {"refundCount", count},    {"count", count}, {"refundPrice", price},
           {"commodityType", 1}, {"type", 1},    {"addMaterialId", nullptr}};
    if (material) {
        l["addMaterialId"] = material;
        l["commodityType"] = 2;
    }
    return l;
}

// Counted goods: the weighed sale holds 2 of them at 2.0.
Json water(double count)
{
    return goods(4001, "Mineral water", count, 2.0);
}

// Weighed goods, so the count is in kilograms and the price is for one: 0.750 x 6.65 = 4.9875,
// which is the 4.99 of the sale. Type 2 sets the line apart from counted goods.
Json apples(double count)
{
    Json l = goods(5001, "Fuji apples", count, 6.65);
    l["type"] = 2;
    return l;
}

// Gives the tests a short way to send a return and to read the three things it may touch: the
// sale, the list of returns and the member. The readings are copies, so a test can take one before
// and compare it after.
class DemoRefunds : public DemoFixture {
protected:
    Json info(qint64 id) { return get(QStringLiteral("OrderOffline/info"), {{"id", QString::number(id)}}); }
    std::string saleNo(qint64 id) { return info(id)["orderNo"].get<std::string>(); }
    qint64 returnsListed()
    {
        // Uses the total the list reports and not the number of rows in the page, so the page size
        // does not limit the count.
        return get(QStringLiteral("OrderOffline/appList"), {{"orderType", "2"}, {"size", "100"}})["totalSizes"]
            .get<qint64>();
    }
    Json member() { return get(QStringLiteral("EsMember/findByPhone/101/13900139000")); }

    // A return as the till sends it; sale 0 names no known sale.
    Json body(qint64 sale, qint64 payWay, double amount, Json lines)
    {
        // Each call moves the minute on by one (10:01, 10:02 and so on), which makes each body a
        // new attempt and not a repeat. The minute has to stay below 60, so one test can build 59
        // bodies. The stored value fields start as null, and a test that gives stored value back
        // fills them in.
        return Json{
            {"macNo", "REFUND-MAC"},
            {"createTime", QStringLiteral("2026-12-15 10:%1:00").arg(++attempt, 2, 10, QLatin1Char('0')).toStdString()},
            {"originalOrderNo", sale ? saleNo(sale) : std::string("XS0000000000")},
            {"payWay", payWay},
            {"refundAmount", amount},
            {"paidAmount", amount},
            {"memberId", nullptr},
            {"balanceDeduction", nullptr},
            {"givenBalance", nullptr},
            {"detailList", std::move(lines)}};
    }
    // Returns the whole answer with its code and message, since a refusal is told by those and its
    // data is null.
    Json post(const Json& b) { return call("POST", QStringLiteral("OrderOffline/refund"), {}, b).body; }

    int attempt = 0;
};

// Each case breaks a rule of its sale, and the exact message shows which rule refused it. Around
// each attempt the sale, the number of returns and the member are compared as a whole, so a partly
// booked refusal is noticed.
TEST_F(DemoRefunds, RefusalsNameTheFaultAndChangeNothing)
{
    // Balance and gift are optional: left empty, the body keeps its null, which is not the same as
    // sending 0.
    struct Case {
        const char* what;
        qint64 sale;
        qint64 payWay;
        double amount;
        Json lines;
        std::optional<double> balance;
        std::optional<double> gift;
        const char* message;
    };
    const char* const tooMany = ": more is returned than was sold";
    // The joined messages are kept in named strings because the cases hold only pointers into
    // them; they have to live until the loop has ended.
    const std::string applesOver = std::string("Fuji apples") + tooMany;
    const std::string waterOver = std::string("Mineral water") + tooMany;
    const std::string pearlsOver = std::string("Pearls") + tooMany;
    const char* const notSold = "was not sold in this order";
    const char* const overPaid = "The refund is more than the sale took";
    const char* const storedOver = "More stored value is refunded than the sale used";
    const char* const wrongWay = "This sale cannot be refunded this way";
    const std::string americano = std::string("Americano ") + notSold;
    const std::string loosePearls = std::string("Pearls ") + notSold;
    const Json tea = goods(2002, "Pearl milk tea", 1, 22.5);
    // The figures sit just beyond a limit. Water of 1 and 1.5 on two lines makes 2.5 of the 2
    // sold, so lines of one goods are added up. 9.00 is one cent above 2 x 2.00 + 4.99 = 8.99.
    // Balance 29.0 and gift 7.0 make the right 36.0, but the gift used was 6.0, so each part has a
    // limit of its own. For the partly returned sale, 3 lattes fail on the quantity, while 2
    // lattes at 63.01 pass that check and fail on the money.
    const Case cases[] = {
        {"unknown sale", 0, 1, 2.0, Json::array({water(1)}), {}, {}, "No sale with this order number"},
        // Returned in part before: only what is left of it may go back.
        {"more than is left of a partly returned sale",
         kReturnedSale,
         1,
         66.0,
         Json::array({goods(1002, "Caffe latte", 3, 22.0)}),
         {},
         {},
         "Caffe latte: more is returned than was sold"},
        {"more money than is left of a partly returned sale",
         kReturnedSale,
         1,
         63.01,
         Json::array({goods(1002, "Caffe latte", 2, 22.0)}),
         {},
         {},
         overPaid},
        {"a gram above the weight", kWeighedSale, 1, 5.0, Json::array({apples(0.751)}), {}, {}, applesOver.c_str()},
        {"more than counted", kWeighedSale, 1, 6.0, Json::array({water(3)}), {}, {}, waterOver.c_str()},
        {"two lines of one goods",
         kWeighedSale,
         1,
         5.0,
         Json::array({water(1), water(1.5)}),
         {},
         {},
         waterOver.c_str()},
        {"goods not in the sale",
         kWeighedSale,
         1,
         18.0,
         Json::array({goods(1001, "Americano", 1, 18.0)}),
         {},
         {},
         americano.c_str()},
        {"add-on above, by its material",
         kAddOnSale,
         2,
         30.0,
         Json::array({tea, goods(2101, "Pearls", 3, 2.0, "am-2101")}),
         {},
         {},
         pearlsOver.c_str()},
        {"add-on goods without its material",
         kAddOnSale,
         2,
         2.0,
         Json::array({goods(2101, "Pearls", 1, 2.0)}),
         {},
         {},
         loosePearls.c_str()},
        {"negative quantity",
         kWeighedSale,
         1,
         0.0,
         Json::array({water(-1)}),
         {},
         {},
         "Mineral water: the quantity to return is not valid"},
        {"a cent above paid", kWeighedSale, 1, 9.0, Json::array({water(2), apples(0.75)}), {}, {}, overPaid},
        {"negative amount", kWeighedSale, 1, -1.0, Json::array({water(1)}), {}, {}, "The refund amount is not valid"},
        {"stored value above the balance used", kStoredValueSale, 5, 36.0, Json::array(), 30.01, 5.99, storedOver},
        {"gift above the gift used", kStoredValueSale, 5, 36.0, Json::array(), 29.0, 7.0, storedOver},
        // The paid amount holds the gift balance used: the gift is not on top of it.
        {"the gift counted twice", kStoredValueSale, 5, 42.0, Json::array(), 30.0, 6.0, overPaid},
        {"stored value back on a cash sale", kCashSale, 1, 18.0, Json::array(), 18.0, {}, storedOver},
        {"card sale to mobile", kCardSale, 2, 10.0, Json::array(), {}, {}, wrongWay},
        {"mobile sale without member to stored value", kMobileSale, 5, 10.0, Json::array(), 10.0, {}, wrongWay},
        {"sign bill in cash", kSignBillSale, 1, 10.0, Json::array(), {}, {}, wrongWay},
        {"cash sale to card", kWeighedSale, 6, 1.0, Json::array(), {}, {}, wrongWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sale 0 stands for an order number the demo does not know, so there is no sale to
        // compare.
        const Json saleBefore = c.sale ? info(c.sale) : Json();
        const qint64 returnsBefore = returnsListed();
        const Json memberBefore = member();
        Json b = body(c.sale, c.payWay, c.amount, c.lines);
        if (c.balance)
            b["balanceDeduction"] = *c.balance;
        if (c.gift)
            b["givenBalance"] = *c.gift;
        const Json answer = post(b);
        // A refusal by the rules has code 500 in the body, unlike the 400 for a field of the wrong
        // type.
        EXPECT_EQ(answer["code"], 500);
        EXPECT_EQ(answer["msg"], c.message);
        EXPECT_TRUE(answer["data"].is_null());
        if (c.sale) {
            // Comparing the whole sale catches any mark a refused return might leave, on the order
            // or on one of its lines.
            EXPECT_EQ(info(c.sale), saleBefore);
        }
        EXPECT_EQ(returnsListed(), returnsBefore);
        EXPECT_EQ(member(), memberBefore);
    }
}

// Sends returns the demo must accept and follows each to the places it has to reach: the answer
// the receipt is made from, the list of returns, the marks on the sale and the member's account.
// Each case uses another sale, so the marks of one do not mix with those of the next.
TEST_F(DemoRefunds, AcceptedReturnIsListedMarksItsSaleAndPaysStoredValueBack)
{
    struct Case {
        const char* what;
        qint64 sale;
        Json body;
        // The sale's lines' "refundCount" afterwards (null: never returned).
        Json refundCounts;
        double balanceBack;
        double giftBack;
        // Points earned on the money returned, taken back from the member.
        double pointsBack = 0;
    };
    // A part of the 36.00 goes back: 14.0 to the balance and 6.0 to the gift balance make the 20.0
    // returned. The 6.0 is all the gift the sale used. The line's price of 24.0 is above the
    // amount, which is allowed.
    Json storedValue = body(kStoredValueSale, 5, 20.0, Json::array({goods(1004, "Flat white", 1, 24.0)}));
    storedValue["balanceDeduction"] = 14.0;
    storedValue["givenBalance"] = 6.0;
    // The whole-order refund of a combined payment: the sale's own ways and stored value part.
    Json combined
        = body(kCombinedSale, 1, 37.5,
               Json::array({goods(1012, "Pour-over Ethiopia", 1, 32.0), goods(4002, "Sparkling water", 1, 5.5)}));
    // The parts repeat those of the sale: 20.0 in cash and 17.5 in stored value make 37.5, the
    // price of both lines (32.0 + 5.5). Only the stored value part returns to the member.
    combined.update(Json{{"refundType", 5},
                         {"togetherWay", 1},
                         {"togetherAmount", 20.0},
                         {"togetherWayRe", 5},
                         {"togetherAmountRe", 17.5},
                         {"memberId", 5001},
                         {"balanceDeduction", 17.5}});
    // For the apples, 0.2 x 6.65 = 1.33, and the water line stays without a mark. The combined
    // sale takes back 37 points for 37.50, as only whole points count. In the sale with add-ons
    // the amount is 22.5 although its three lines come to 27.0, so the amount is not the sum of
    // the lines; one of each is returned and marked.
    const Case cases[] = {
        {"0.2 of the weighed 0.750 kg in cash", kWeighedSale, body(kWeighedSale, 1, 1.33, Json::array({apples(0.2)})),
         Json::array({nullptr, 0.2}), 0, 0},
        // 36 points on 36.00; 16.00 kept earns 16.
        {"stored value partly back, gift first", kStoredValueSale, storedValue, Json::array({1.0, nullptr}), 14.0, 6.0,
         20},
        {"combined payment whole", kCombinedSale, combined, Json::array({1.0, 1.0}), 17.5, 0, 37},
        {"main line and its add-ons by material, mobile in cash", kAddOnSale,
         body(kAddOnSale, 1, 22.5,
              Json::array({goods(2002, "Pearl milk tea", 1, 22.5), goods(2101, "Pearls", 1, 2.0, "am-2101"),
                           goods(2103, "Coconut jelly", 1, 2.5, "am-2103")})),
         Json::array({1.0, 1.0, 1.0}), 0, 0},
        {"card sale in cash", kCardSale,
         body(kCardSale, 1, 45.0, Json::array({goods(4005, "Drip coffee bags (10)", 1, 45.0)})), Json::array({1.0}), 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 returnsBefore = returnsListed();
        // Read again for each case, because the earlier ones have already moved the same member's
        // balance and points.
        const Json memberBefore = member();
        const Json answer = post(c.body);
        ASSERT_EQ(answer["code"], 0) << answer.dump();
        const Json& saved = answer["data"];
        // What the refund receipt reads.
        const std::optional<SettleOrderInfoBean> receipt = fromJson<SettleOrderInfoBean>(saved);
        // The answer must be readable as the type the receipt uses; fatal, because the next line
        // reads from it.
        ASSERT_TRUE(receipt.has_value()) << saved.dump();
        EXPECT_EQ(receipt->refundAmount, c.body["refundAmount"].get<double>());
        EXPECT_EQ(saved["isOrder"], false);
        EXPECT_EQ(saved["originalOrderNo"], c.body["originalOrderNo"]);
        // Fatal, as the loop reads the lines sent and the lines answered by one index.
        ASSERT_EQ(saved["detailList"].size(), c.body["detailList"].size());
        for (size_t i = 0; i < saved["detailList"].size(); ++i) {
            const Json& line = saved["detailList"][i];
            EXPECT_EQ(line["refundCount"], c.body["detailList"][i]["refundCount"]);
            const double total = line["refundPrice"].get<double>() * line["refundCount"].get<double>();
            // The line total is price times quantity, rounded to whole cents: 6.65 x 0.2 gives
            // 1.33.
            EXPECT_DOUBLE_EQ(line["returnTotalPrice"].get<double>(), std::round(total * 100) / 100);
        }

        // The return is listed and readable; its sale carries the marks.
        EXPECT_EQ(returnsListed(), returnsBefore + 1);
        // The return gets an id of its own and is read back like an order; only isOrder tells the
        // two apart.
        const std::optional<OrderDetailBean> listed = fromJson<OrderDetailBean>(info(saved["id"].get<qint64>()));
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(listed->isOrder, false);
        const Json sale = info(c.sale);
        ASSERT_TRUE(fromJson<OrderDetailBean>(sale).has_value());
        EXPECT_EQ(sale["isRefund"], 1);
        // The sale's mark equals this return's amount because none of these sales had been
        // returned before.
        EXPECT_EQ(sale["refundAmount"], c.body["refundAmount"]);
        ASSERT_EQ(sale["detailList"].size(), c.refundCounts.size());
        // A missing refundCount reads as null here, so an expected null means the line carries no
        // returned quantity.
        for (size_t i = 0; i < c.refundCounts.size(); ++i)
            EXPECT_EQ(sale["detailList"][i].value("refundCount", Json()), c.refundCounts[i]) << i;

        const Json memberAfter = member();
        // The expected figures are differences: stored value goes up by its two parts, while the
        // points earned on the returned money go down. In the cases paid back in cash all three
        // stay as they were.
        EXPECT_DOUBLE_EQ(memberAfter["balance"].get<double>(), memberBefore["balance"].get<double>() + c.balanceBack);
        EXPECT_DOUBLE_EQ(memberAfter["giveBalance"].get<double>(),
                         memberBefore["giveBalance"].get<double>() + c.giftBack);
        EXPECT_DOUBLE_EQ(memberAfter["point"].get<double>(), memberBefore["point"].get<double>() - c.pointsBack);
    }
    // The weighed line's answer prints as the receipt needs it: 0.2 kg at 6.65.
    EXPECT_EQ(info(kWeighedSale)["detailList"][1]["averagePrice"], 6.65);
}

// The same body again gets the first return, and a body that differs only in its time is a new
// return, refused because nothing is left.
TEST_F(DemoRefunds, RepeatGetsTheFirstReturnAndANewOneIsRefused)
{
    // The whole 36.0 goes back (30.0 + 6.0) though only one of the sale's two lines is listed. The
    // later refusal therefore rests on the money being used up, not on every line having been
    // returned.
    Json b = body(kStoredValueSale, 5, 36.0, Json::array({goods(1004, "Flat white", 1, 24.0)}));
    b["balanceDeduction"] = 30.0;
    b["givenBalance"] = 6.0;
    const Json before = member();
    const Json first = post(b);
    ASSERT_EQ(first["code"], 0) << first.dump();
    const qint64 returns = returnsListed();
    const Json again = post(b);
    EXPECT_EQ(again["code"], 0);
    // The repeat must answer with the complete first return, not only with the same id, as the
    // till may print from whichever answer reaches it.
    EXPECT_EQ(again["data"], first["data"]);
    EXPECT_EQ(returnsListed(), returns);
    EXPECT_DOUBLE_EQ(member()["balance"].get<double>(), before["balance"].get<double>() + 30.0);
    EXPECT_DOUBLE_EQ(member()["giveBalance"].get<double>(), before["giveBalance"].get<double>() + 6.0);

    // The new time makes this a new attempt; with the old one it would be answered as a repeat and
    // accepted.
    b["createTime"] = "2026-12-15 11:00:00";
    const Json second = post(b);
    EXPECT_EQ(second["code"], 500);
    EXPECT_EQ(second["msg"], "This order has been returned");
    EXPECT_EQ(returnsListed(), returns);
}

// The seeds for a sale and its return are separate orders, so their amounts and quantities have to
// agree with each other just as if the return had been sent by a till.
TEST_F(DemoRefunds, SeededReturnedSaleCarriesTheMarksOfItsReturn)
{
    const Json sale = info(kReturnedSale);
    const Json ret = info(kReturnedSale + 1);
    EXPECT_EQ(ret["isOrder"], false);
    EXPECT_EQ(ret["originalOrderNo"], sale["orderNo"]);
    EXPECT_EQ(sale["isRefund"], 1);
    EXPECT_EQ(sale["refundAmount"], ret["refundAmount"]);
    EXPECT_EQ(sale["detailList"][0]["refundCount"], ret["detailList"][0]["refundCount"]);
    // A line of which nothing was returned has no such field at all, not a zero or a null.
    EXPECT_FALSE(sale["detailList"][1].contains("refundCount"));
}

// A return may come from the cart without a sale. It is told by a null order number; an unknown
// number is refused instead. With no sale to check against, the stored value it asks for is not
// credited.
TEST_F(DemoRefunds, CartReturnNamesNoSaleIsListedAndMovesNoStoredValue)
{
    Json b = body(0, 5, 10.0, Json::array({goods(8001, "Loose goods", 1, 10.0)}));
    // Replaces the unknown number that the helper fills in for sale 0, which would be refused.
    b["originalOrderNo"] = nullptr;
    b["memberId"] = 5001;
    b["balanceDeduction"] = 10.0;
    const qint64 returns = returnsListed();
    const Json before = member();
    const Json answer = post(b);
    ASSERT_EQ(answer["code"], 0) << answer.dump();
    EXPECT_EQ(answer["data"]["detailList"][0]["returnTotalPrice"], 10.0);
    EXPECT_EQ(returnsListed(), returns + 1);
    // The body names the member, payWay 5 and 10.0 of balance, and still the member stays the same
    // in every field, points included.
    EXPECT_EQ(member(), before);
}

// Money from a mobile sale may go into stored value when the sale has a member. The sale is saved
// first and the return is then tried at three stages: before the payment, with a gift part, and
// with the balance part alone.
TEST_F(DemoRefunds, MobileSaleOfAMemberGoesBackIntoTheBalanceWithoutGift)
{
    const Json sold{
        {"commodityId", 1002}, {"name", "Caffe latte"}, {"count", 1}, {"price", 22.0}, {"commodityType", 1}};
    const Json sale{{"macNo", "MAC-M"},
                    {"createTime", "2026-12-15 09:00:00"},
                    {"totalPrice", 22.0},
                    {"paidAmount", 22.0},
                    {"payWay", 2},
                    {"memberId", 5001},
                    {"detailList", Json::array({sold})}};
    const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, sale, token).body["data"];
    Json b = body(0, 5, 22.0, Json::array({goods(1002, "Caffe latte", 1, 22.0)}));
    // The helper knows only sales by id, so the number of the sale just saved is put in by hand.
    b["originalOrderNo"] = saved["orderNo"];
    // Not paid yet, nothing of it goes back; paid, it may.
    EXPECT_EQ(post(b)["msg"], "This order is not paid: there is nothing to refund");
    const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(saved.value("id", qint64(0)))}};
    ASSERT_EQ(demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, {}, token).status, 200);
    b["balanceDeduction"] = 22.0;
    // The sale used no gift balance, so even 1.0 of gift is more than it can give back.
    b["givenBalance"] = 1.0;
    EXPECT_EQ(post(b)["msg"], "More stored value is refunded than the sale used");
    // Read after the order was marked paid, so only the return lies between this reading and the
    // last one.
    const Json before = member();
    b["givenBalance"] = 0.0;
    // The same attempt has been refused twice by now and is accepted here: a refusal is not
    // remembered as the answer to that attempt.
    ASSERT_EQ(post(b)["code"], 0);
    EXPECT_DOUBLE_EQ(member()["balance"].get<double>(), before["balance"].get<double>() + 22.0);
}

// The weighed line returned through the settlement page on the in-process demo back office.
class DemoRefundWalk : public PaymentTest {
protected:
    // The base fixture comes first because the stub and the printer used here belong to it. If the
    // demo cannot be served, the setup stops at that line, before the printing is set up.
    void SetUp() override
    {
        PaymentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
        RefundOrderPrintTemplate::install();
        SettlementController::updatePrintTicketSwitch(true);
        TicketTemplateConfigurationService::setCurrent(attributesOn({4, 8}));
        receiptPrinter(1);
    }
    void TearDown() override
    {
        // The ticket template is set for the whole program, so it is taken away again before the
        // next test.
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PaymentTest::TearDown();
    }

    // Opens the refund on the settlement page and waits for its start queries.
    void openRefund(const SettleInfoParam& order)
    {
        open(order);
        ASSERT_NE(page, nullptr);
        // Paying may start only when the mobile payment configuration has arrived and the loading
        // display is gone; the page reaches that state through its own queries, hence the wait.
        ASSERT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration && !page->isShowLoading(); }));
    }

    Json sale(qint64 id)
    {
        // Asks the demo directly and not through the page, so it shows what was really booked,
        // whatever the till displays.
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("id"), QString::number(id));
        return demo->answer("GET", QStringLiteral("OrderOffline/info"), query, nullptr, token).body["data"];
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

// Returns 0.2 kg through the page and checks the receipt, the marked sale and the listed return,
// then tries a further 0.6 kg. Both the goods line and the order are used again for the second
// attempt, with only quantity, amount and time changed.
TEST_F(DemoRefundWalk, WeighedLineReturnedInCashPrintsAndASecondReturnAboveTheRestIsRefused)
{
    const Json sold = sale(kWeighedSale);
    GoodsBean applesLine;
    applesLine.id = 5001;
    applesLine.name = QStringLiteral("Fuji apples");
    applesLine.type = 2;
    applesLine.unit = QStringLiteral("kg");
    // The quantity going back, against the 0.75 sold. Later this same field is raised for the
    // second attempt.
    applesLine.number = 0.2;
    applesLine.originalNumber = 0.75;
    applesLine.originalSellPrice = 6.65;
    // The price comes from the sale as the demo reports it, so the 1.33 below (0.2 x 6.65) holds
    // only while the two agree.
    applesLine.sellPrice = sold["detailList"][1]["averagePrice"].get<double>();
    applesLine.refundPrice = applesLine.sellPrice;
    applesLine.commodityExtraType = 1;
    SettleInfoParam order;
    order.orderType = OrderType::refundByOrder;
    order.originalOrderNo = QString::fromStdString(sold["orderNo"].get<std::string>());
    order.originalPayWay = 1;
    // What the whole sale took: 2 x 2.00 for the water and 4.99 for the apples.
    order.originalAmount = 8.99;
    order.refundAmount = 1.33;
    order.paySoft = -1;
    order.goodsBeans = std::vector<GoodsBean>{applesLine};
    // Each attempt at its own time: a new attempt, not a repeat of the first.
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)).toMSecsSinceEpoch();
    // The clock reads the variable by reference, so raising it later moves the till's time without
    // setting the clock again.
    Clock::set([&now] { return now; });

    openRefund(order);
    payWith("payMode_cash");
    auto* dialog = successDialog<RefundSuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    // The bytes are read only after the printer connection has closed; before that the receipt
    // could be incomplete.
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    // A weight is printed with three decimals, so 0.2 must appear as 0.200.
    EXPECT_TRUE(bytes.contains("0.200")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("1.33"));
    const Json marked = sale(kWeighedSale);
    EXPECT_EQ(marked["isRefund"], 1);
    EXPECT_EQ(marked["detailList"][1]["refundCount"], 0.2);
    // The return the till sent is listed among the returns and opens as an order.
    DemoBackOffice::Query returns;
    returns.insert(QStringLiteral("orderType"), QStringLiteral("2"));
    const Json listed
        = demo->answer("GET", QStringLiteral("OrderOffline/appList"), returns, nullptr, token).body["data"];
    // Stays null when no listed return names the sale, and the check after the loop then stops the
    // test. Each row is opened by its id, as the till would open it from the list.
    Json opened;
    for (const Json& row : listed["content"]) {
        DemoBackOffice::Query byId;
        byId.insert(QStringLiteral("id"), QString::number(row["id"].get<qint64>()));
        const Json o = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
        if (o.value("originalOrderNo", Json()) == sold["orderNo"])
            opened = o;
    }
    const std::optional<OrderDetailBean> detail = fromJson<OrderDetailBean>(opened);
    ASSERT_TRUE(detail.has_value()) << opened.dump();
    EXPECT_EQ(detail->originalOrderNo, order.originalOrderNo);
    // A missing list counts as empty and fails here, before the next lines read its first entry.
    ASSERT_EQ(detail->detailList.value_or(std::vector<OrderInfoGoodsBean>{}).size(), 1u);
    EXPECT_EQ((*detail->detailList)[0].refundCount, 0.2);
    EXPECT_EQ((*detail->detailList)[0].returnTotalPrice, 1.33);
    tick(dialog, 3);
    // The first page has to be gone before the second refund opens, or the later check that the
    // page stays could find the old one.
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<SettlementMainPage*>(); }));

    // A new return of more than is left of the line: refused with the back office's words, the
    // page stays.
    toasts.clear();
    // One minute on, so the second return is a new attempt. At the same time it could be taken for
    // a repeat of the first.
    now += 60000;
    // 0.6 alone is within the 0.75 sold, but with the 0.2 already returned it makes 0.8. The money
    // would still fit: 1.33 + 3.99 = 5.32 of 8.99, so only the quantity can be the reason for the
    // refusal.
    order.goodsBeans->front().number = 0.6;
    order.refundAmount = 3.99;
    openRefund(order);
    payWith("payMode_cash");
    ASSERT_TRUE(testutil::waitUntil([this] {
        return toasts.contains(QStringLiteral("Fuji apples: more is returned than was sold"));
    })) << toasts.join(u'|').toStdString();
    EXPECT_NE(nav.findChild<SettlementMainPage*>(), nullptr);
    // Still the first return's amount; a booked second one would have made it 5.32.
    EXPECT_EQ(sale(kWeighedSale)["refundAmount"], 1.33);
}

// Chen Jia, logged in at the till, gets her Flat white's 24.00 back onto her stored value: the
// member bar shows the balance and points the demo holds after it, without opening the member.
TEST_F(DemoRefundWalk, AStoredValueRefundShowsTheMembersNewBalanceAndPoints)
{
    const Json sold = sale(kStoredValueSale);
    member->login(QStringLiteral("13900139000"));
    // The login is answered later, so the balance shown by the till can be read only once the
    // member is there.
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
    const Json demoBefore
        = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token).body["data"];
    // Kept in whole cents, so that sums of balance and gift can be compared exactly.
    const qint64 shownBefore = SettlementController::centsOf(member->getAvailableBalance());
    GoodsBean flatWhite;
    flatWhite.id = 1004;
    flatWhite.name = QStringLiteral("Flat white");
    flatWhite.type = 1;
    flatWhite.number = 1;
    flatWhite.originalNumber = 1;
    flatWhite.sellPrice = 24.0;
    flatWhite.originalSellPrice = 24.0;
    flatWhite.refundPrice = 24.0;
    flatWhite.commodityExtraType = 1;
    SettleInfoParam order;
    order.orderType = OrderType::refundByOrder;
    order.originalOrderNo = QString::fromStdString(sold["orderNo"].get<std::string>());
    order.originalPayWay = 5;
    order.originalAmount = 36.0;
    // The 24.0 is split into 20.0 of balance and 4.0 of gift, both below what the sale used (30.00
    // and 6.00).
    order.refundAmount = 24.0;
    order.balanceDeduction = 20.0;
    order.givenBalance = 4.0;
    order.memberId = 5001;
    order.orderRefundMemberPhone = QStringLiteral("13900139000");
    order.goodsBeans = std::vector<GoodsBean>{flatWhite};

    openRefund(order);
    payWith("payMode_storedValue");
    auto* dialog = successDialog<RefundSuccessDialog>();
    ASSERT_NE(dialog, nullptr) << toasts.join(u'|').toStdString();
    const Json demoAfter
        = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token).body["data"];
    // The till shows one available balance, while the demo holds balance and gift apart; their sum
    // in cents is what the two can be compared by.
    const auto cents = [](const Json& m) {
        return SettlementController::centsOf(m.value("balance", 0.0))
            + SettlementController::centsOf(m.value("giveBalance", 0.0));
    };
    // Fatal, because comparing the till with the demo proves something only if the demo's amount
    // has really gone up by the 24.00.
    ASSERT_EQ(cents(demoAfter), cents(demoBefore) + 2400) << demoAfter.dump();
    // Till and demo agreed before the refund as well, so the match below comes from the till
    // having taken over the new amount.
    EXPECT_EQ(cents(demoBefore), shownBefore);
    // The till shows what the demo holds now.
    EXPECT_TRUE(testutil::waitUntil([&] {
        // The till's figure may follow a little after the success dialog, so it is polled until it
        // matches.
        return SettlementController::centsOf(member->getAvailableBalance()) == cents(demoAfter);
    })) << member->getAvailableBalance();
    ASSERT_TRUE(member->memberInfo().has_value());
    // The -1.0 stands for a missing value, so points missing on one side alone fail the
    // comparison.
    EXPECT_DOUBLE_EQ(member->memberInfo()->point.value_or(-1.0), demoAfter.value("point", -1.0));
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<SettlementMainPage*>(); }));
}

} // namespace
