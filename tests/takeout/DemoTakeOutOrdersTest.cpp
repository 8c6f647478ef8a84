// The demo back office's online orders: the seeded list as the takeout list asks for it, the
// settings, orders that arrive while a till polls, the read mark and the order made on demand,
// the steps each state allows, refunds (by goods, whole, stored value, after a failed one) and
// the stop of a failed refund.
#include "support/DemoFixture.h"

#include "routes/takeout/TakeOutOrderRefundService.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "utils/NumberUtil.h"

#include <functional>
#include <set>

namespace {

// Each test sends the demo back office the requests a till would send and then reads the outcome
// back through the order list or the order's record, so a reply and the stored state are checked
// against each other. The fixture binds the shop before the test body runs. The refund fixture
// further down builds on it: it picks a seeded order straight from the demo's own list as a
// snapshot, builds a refund body from it, posts that, and compares the order's record with the
// snapshot. A refused request still gives a reply, with the refusal as a code of 500 inside its
// body, so the tests look at that code and the message beside it.
class DemoTakeOutOrdersTest : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // The till has bound shop 101, as the login road ends.
        DemoBackOffice::Query shop;
        shop.insert(QStringLiteral("shopId"), QStringLiteral("101"));
        call("PUT", QStringLiteral("updateShopId"), shop);
    }
    // Hands back just the rows of the reply, copied into the returned value so that they outlive
    // the reply they came from. The shop is not added here: a test that wants to ask for one
    // passes shopId itself.
    Json list(std::initializer_list<std::pair<const char*, QString>> params)
    {
        return get(QStringLiteral("OrderOffline/smallList"), params)["content"];
    }
};

} // namespace

TEST_F(DemoTakeOutOrdersTest, SeededOrdersCoverEveryState)
{
    const Json settings = get(QStringLiteral("wechat/getMiniproparmSetting"));
    EXPECT_EQ(settings["timeOut"], 15);
    EXPECT_EQ(settings["receipt"], 0);
    EXPECT_EQ(settings["sendType"], 1);
    EXPECT_TRUE(settings["date"].is_string());

    // The size has to stay above the number of seeded orders, because the state check and the
    // count comparison below both need the full list and not a first page of it.
    const Json all = list({{"shopId", "101"}, {"size", "100"}});
    std::set<qint64> statuses;
    std::set<qint64> sources;
    for (const Json& row : all) {
        statuses.insert(row["status"].get<qint64>());
        sources.insert(row["orderSource"].get<qint64>());
        // The seed holds nothing unread, which is why the polling test can expect exactly one row
        // from its first unread query.
        EXPECT_EQ(row["isRead"], true);
    }
    // Sets drop repeats, so equality means that each state from 1 to 12 occurs at least once and
    // that no other state occurs. A new seeded order in a known state leaves this line passing.
    EXPECT_EQ(statuses, (std::set<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(sources, (std::set<qint64>{5, 6}));
    // The list's own query: paid orders of the listed states; another shop has none.
    const Json paid = list({{"shopId", "101"},
                            {"statusList", "2,3,4,5,6,7,8,9,10,11,12"},
                            {"isPay", "1"},
                            {"size", "100"},
                            {"orderSourceList", "5,6"}});
    // State 1 is missing from statusList and occurs at least once in the seed, so a difference of
    // one means a single order in state 1 and that the others all count as paid. A second unpaid
    // order in the seed would break this count.
    EXPECT_EQ(paid.size(), all.size() - 1);
    EXPECT_TRUE(list({{"shopId", "102"}}).empty());
    // An unknown number is answered with null and not with an error, so a caller has to test for
    // null before reading fields.
    EXPECT_TRUE(get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", "WM0"}}).is_null());
    // A refund order names the order it refunds; the refund-failed one says so.
    for (const Json& row : all) {
        const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"),
                               {{"orderNo", QString::fromStdString(row["orderNo"].get<std::string>())}});
        ASSERT_TRUE(order["detailList"].is_array());
        // A sale that is wholly refunded also moves to state 7, as the refund tests show. This
        // check therefore keeps the seeded orders in that state to ones that carry an
        // originalOrderNo.
        if (order["status"] == 7) {
            EXPECT_TRUE(order["originalOrderNo"].is_string());
        }
        if (order["status"] == 8) {
            EXPECT_EQ(order["refundFail"], true);
        }
    }
}

TEST_F(DemoTakeOutOrdersTest, OrdersArriveWhileATillPollsAndOnDemand)
{
    // Asks for unread orders in states 2, 5, 10 and 11. Reading does not mark an order as read:
    // the second poll still returns the one row, and it disappears only after the read mark is
    // sent.
    const auto poll = [this] { return list({{"isRead", "false"}, {"size", "999"}, {"statusList", "2,5,10,11"}}); };
    const Json first = poll();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["orderSource"], 6);
    EXPECT_EQ(first[0]["status"], 2);
    EXPECT_EQ(first[0]["sendType"], 0);
    // Not yet due again.
    EXPECT_EQ(poll().size(), 1u);
    // The read mark takes the numeric id under orderId, whereas the record lookup takes the order
    // number under orderNo. The two are not interchangeable.
    const qint64 id = first[0]["id"].get<qint64>();
    DemoBackOffice::Query mark;
    mark.insert(QStringLiteral("orderId"), QString::number(id));
    EXPECT_EQ(call("PUT", QStringLiteral("OrderOffline/updateOrderReadStatus"), mark).body["code"], 0);
    EXPECT_TRUE(poll().empty());

    const DemoBackOffice::Reply made = call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 5}});
    ASSERT_TRUE(made.body["orderNo"].is_string());
    const Json next = poll();
    // The earlier order was marked read, so the single row can only be the one just made. That
    // also shows that an order made on demand starts unread.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["orderNo"], made.body["orderNo"]);
    // An order from source 5 starts out completed, so it needs no acceptance. The mall order
    // polled above, from source 6, started at 2 and waits for the till.
    EXPECT_EQ(next[0]["status"], 5);
    const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"),
                           {{"orderNo", QString::fromStdString(made.body["orderNo"].get<std::string>())}});
    EXPECT_TRUE(order["deskName"].is_string());
    EXPECT_FALSE(order["detailList"].empty());

    // A shop that accepts by itself gets its mall orders accepted.
    demo->takeOut().setReceipt(1);
    const Json accepted
        = call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 6}, {"sendType", 1}}).body;
    const Json pickUp = get(QStringLiteral("OrderOffline/getOrderInfo"),
                            {{"orderNo", QString::fromStdString(accepted["orderNo"].get<std::string>())}});
    // The pick-up order (sendType 1) is already at 10 when it is first read, because the receipt
    // setting was switched on before it was made. Without that setting a mall order starts at 2,
    // as the polled one did.
    EXPECT_EQ(pickUp["status"], 10);
    // Source 3 is not one the demo makes orders for, and the request is refused in the reply's
    // body.
    EXPECT_EQ(call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 3}}).body["code"], 500);
}

TEST_F(DemoTakeOutOrdersTest, StepsAndRefundsFollowTheOrderState)
{
    // A new mall delivery waits; it is accepted once (a repeat is answered as done), then sent
    // and completed; a refused order cannot be accepted.
    const QString no = demo->takeOut().makeNewOrder(6, 0);
    // Sends one step and returns the reply's body. The key differs by path: accept-or-refuse goes
    // by orderNo with GET, while sendOrder and receiptOrder go by orderId with PUT. Extra
    // parameters such as optState go in through more.
    const auto stepOf = [this](const char* path, const QString& key, const QString& value, const QByteArray& method,
                               std::initializer_list<std::pair<const char*, QString>> more = {}) {
        DemoBackOffice::Query q;
        q.insert(key, value);
        for (const auto& [k, v] : more)
            q.insert(QString::fromLatin1(k), v);
        return call(method, QString::fromLatin1(path), q).body;
    };
    // Reads the record anew on each call, so a check placed after a step sees what that step
    // stored and not an earlier copy.
    const auto status = [this, &no] {
        return get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}})["status"];
    };
    const char* accept = "OrderOffline/take-out-food-order-accept-or-refuse";
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "1"}})["code"], 0);
    EXPECT_EQ(status(), 11);
    // Accepting twice is answered as done, so a till that lost the first answer may repeat it.
    // Refusing after acceptance is a different decision and gets 500.
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "1"}})["code"], 0);
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "2"}})["code"], 500);
    const QString id
        = QString::number(get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}})["id"].get<qint64>());
    // Completing is tried before sending on purpose: an accepted delivery at 11 cannot jump to 5.
    // The same request succeeds two lines later, once the order has been sent.
    EXPECT_EQ(stepOf("OrderOffline/receiptOrder", "orderId", id, "PUT")["code"], 500);
    EXPECT_EQ(stepOf("OrderOffline/sendOrder", "orderId", id, "PUT")["code"], 0);
    EXPECT_EQ(stepOf("OrderOffline/receiptOrder", "orderId", id, "PUT")["code"], 0);
    EXPECT_EQ(status(), 5);
    const QString refused = demo->takeOut().makeNewOrder(6, 1);
    EXPECT_EQ(stepOf(accept, "orderNo", refused, "GET", {{"optState", "2"}})["code"], 0);
    const Json late = stepOf(accept, "orderNo", refused, "GET", {{"optState", "1"}});
    EXPECT_EQ(late["code"], 500);
    EXPECT_EQ(late["msg"], "The order has been refused");

    // The whole refund of that order: above the paid amount refused, then once, listed.
    const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}});
    // The macNo, createTime and originalOrderNo of this body stay the same through the next posts,
    // which makes the later repeat count as the same attempt. The amount starts one cent above
    // what was paid, to be refused first, and the refused post leaves the attempt free to succeed
    // afterwards.
    Json body{{"originalOrderNo", no.toStdString()},
              {"payWay", order["payWay"]},
              {"macNo", "m"},
              {"createTime", "2026-12-15 10:00:00"},
              {"refundAmount", order["paidAmount"].get<double>() + 0.01},
              {"detailList", Json::array()}};
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["code"], 500);
    body["refundAmount"] = order["paidAmount"];
    // Each line goes back at its full count and discounted unit price. The add-on id is read with
    // a null default because a line may lack the key, and indexing a const Json by a missing key
    // is undefined behaviour.
    for (const Json& line : order["detailList"])
        body["detailList"].push_back(Json{{"commodityId", line["commodityId"]},
                                          {"addMaterialId", line.value("addMaterialId", Json())},
                                          {"refundCount", line["count"]},
                                          {"refundPrice", line["discountPrice"]}});
    const Json first = call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body;
    ASSERT_EQ(first["code"], 0);
    // Posting an identical body returns the first refund's number instead of booking again. Moving
    // createTime on by five seconds turns it into a new attempt, which is refused because the
    // order has already been refunded.
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["data"]["orderNo"],
              first["data"]["orderNo"]);
    body["createTime"] = "2026-12-15 10:00:05";
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["code"], 500);
    EXPECT_EQ(status(), 7);
    const Json listed = list({{"orderNo", QString::fromStdString(first["data"]["orderNo"].get<std::string>())}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["status"], 7);
}

namespace {

// Refunds of the seeded online orders, as the till's refund page and settlement send them.
class DemoTakeOutRefunds : public DemoTakeOutOrdersTest {
protected:
    // The first seeded order the test picks.
    Json orderWhere(const std::function<bool(const Json&)>& pick)
    {
        // The match is returned as a copy, so it keeps the order as it was when picked. Tests rely
        // on this when they compare it with the record after a refund. The first match in list
        // order wins, so where an order stands in the seed can decide which one a loose condition
        // picks.
        for (const Json& o : demo->takeOut().orders())
            if (pick(o))
                return o;
        // ADD_FAILURE marks the test as failed without leaving it, so the caller still receives an
        // object, though an empty one.
        ADD_FAILURE() << "no such seeded order";
        return Json::object();
    }
    // The order as its record reads, less the returns it lists.
    Json order(const Json& o)
    {
        // The returns are taken out so that the record can be compared for equality with an entry
        // of the demo's own order list. An unknown number gives null, and erasing a key from null
        // would throw, hence the check for an object.
        Json record = get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", noOf(o)}});
        if (record.is_object())
            record.erase("refundList");
        return record;
    }
    static QString noOf(const Json& o) { return QString::fromStdString(o["orderNo"].get<std::string>()); }
    // A line of the order with refundCount of it, as the refund page sends it.
    static Json line(const Json& ordered, double refundCount)
    {
        // count repeats what was ordered and refundCount says how much of it goes back, at the
        // discounted unit price. One tea of the two ordered at 15.00 is sent as count 2,
        // refundCount 1, refundPrice 15.00. The count is a double, so parts such as 1.5 can be
        // sent.
        return Json{{"commodityId", ordered["commodityId"]},
                    {"addMaterialId", ordered.value("addMaterialId", Json())},
                    {"commodityType", ordered["commodityType"]},
                    {"name", ordered["name"]},
                    {"count", ordered["count"]},
                    {"refundCount", refundCount},
                    {"refundPrice", ordered["discountPrice"]}};
    }
    Json body(const Json& o, double amount, Json lines, qint64 payWay = -1)
    {
        // Each call makes a new attempt, because the counter goes into the minutes of createTime:
        // the first body of a test reads 11:01:00, the second 11:02:00. Posting the same body
        // twice is therefore a retry. A negative payWay means the order's own channel. The two
        // stored-value shares start as null, and a test that refunds stored value has to fill them
        // in.
        return Json{
            {"macNo", "TAKEOUT-MAC"},
            {"createTime", QStringLiteral("2026-12-15 11:%1:00").arg(++attempt, 2, 10, QLatin1Char('0')).toStdString()},
            {"originalOrderNo", o["orderNo"]},
            {"orderType", 1},
            {"payWay", payWay < 0 ? o["payWay"] : Json(payWay)},
            {"memberId", o.value("memberId", Json())},
            {"refundAmount", amount},
            {"paidAmount", amount},
            {"isOriginalRefund", true},
            {"givenBalance", nullptr},
            {"balanceDeduction", nullptr},
            {"detailList", std::move(lines)}};
    }
    Json post(const Json& b) { return call("POST", QStringLiteral("OrderOffline/refund"), {}, b).body; }
    // Despite its key, refundOrderNo carries the number of the order whose refund failed. The
    // callers pass the sale's own number here.
    Json stop(const QString& no)
    {
        DemoBackOffice::Query q;
        q.insert(QStringLiteral("refundOrderNo"), no);
        return call("GET", QStringLiteral("OrderOffline/take-out-food-stop-refund-order"), q).body;
    }
    Json member() { return get(QStringLiteral("EsMember/findByPhone/101/13900139000")); }

    // The scan-to-order table order paid by WeChat: tea x2 with two add-ons x2, and one more drink.
    Json scanOrder()
    {
        // The tests index these lines by position: 0 is the tea, 1 and 2 are its add-ons, and 3 is
        // the other drink. Reordering them in the seed would change what the refunds below return.
        return orderWhere(
            [](const Json& o) { return o["orderSource"] == 5 && o["status"] == 5 && o["detailList"].size() == 4; });
    }
    // Starts again at zero in each test, since the test framework builds a new fixture object for
    // each one. It fills the minutes of a time, so it has to stay below 60.
    int attempt = 0;
};

} // namespace

TEST_F(DemoTakeOutRefunds, SeededOrdersReachEveryRefundRoad)
{
    const auto has = [this](const std::function<bool(const Json&)>& pick) {
        for (const Json& o : demo->takeOut().orders())
            if (pick(o))
                return true;
        return false;
    };
    // An order qualifies if it has not been refunded, is not itself a refund, and is completed,
    // waiting for pick-up or marked with a failed refund. A missing isRefund reads as null, which
    // differs from 1 and so counts as not refunded.
    const auto refundable = [](const Json& o) {
        return o.value("isRefund", Json()) != 1 && !o.contains("originalOrderNo")
            && (o["status"] == 5 || o["status"] == 10 || o.value("refundFail", Json()) == true);
    };
    // By goods, an add-on line among them, to the mobile channel.
    EXPECT_TRUE(has([&](const Json& o) {
        return refundable(o) && o.value("isTogether", Json()) != true && (o["payWay"] == 3 || o["payWay"] == 4)
            && o["detailList"][0]["commodityType"] == 1;
    }));
    // Stored value with a gift share, of a member.
    EXPECT_TRUE(has([&](const Json& o) {
        // The order of these conditions matters: givenBalance is read only once payWay is known to
        // be 5, so orders paid another way are never asked for a key they may not have.
        return refundable(o) && o["status"] == 5 && o["payWay"] == 5 && o["givenBalance"] == 10.0
            && o["memberId"].is_number();
    }));
    // Failed refunds: one waiting for pick-up (the guide dialog), one closed as failed (to cash).
    for (const qint64 status : {10, 8})
        EXPECT_TRUE(has([&](const Json& o) {
            // State 10 would pass refundable by itself, while state 8 passes only through the
            // refundFail flag. The flag is asked for again so that an ordinary order waiting for
            // pick-up does not satisfy the first round.
            return refundable(o) && o["status"] == status && o.value("refundFail", Json()) == true;
        })) << status;
    // The combined payment's stored-value share belongs to a member.
    const Json combined = orderWhere([](const Json& o) { return o.value("isTogether", Json()) == true; });
    EXPECT_TRUE(combined["memberId"].is_number());
    EXPECT_EQ(combined["balanceDeduction"], 10.0);
}

TEST_F(DemoTakeOutRefunds, RefusalsNameTheFaultAndChangeNothing)
{
    const Json scan = scanOrder();
    const Json& tea = scan["detailList"][0];
    const Json& pearls = scan["detailList"][1];
    const double paid = scan["paidAmount"].get<double>();
    const Json delivery = orderWhere([](const Json& o) { return o["status"] == 11; });
    const Json refundOrder = orderWhere([](const Json& o) { return o.contains("originalOrderNo"); });
    const Json stored = orderWhere([](const Json& o) { return o["status"] == 5 && o["payWay"] == 5; });
    // The shares of 11.00 and 9.00 add up to the 20.00 asked for, so the split itself is
    // consistent. What is wrong is the gift share, which exceeds the 10.00 the order used.
    Json storedOver = body(stored, 20.0, Json::array({line(stored["detailList"][0], 1)}));
    storedOver["givenBalance"] = 11.0;
    storedOver["balanceDeduction"] = 9.0;
    // Only refundAmount is removed and paidAmount stays, which shows that the one does not stand
    // in for the other.
    Json noAmount = body(scan, 1.0, Json::array({line(tea, 1)}));
    noAmount.erase("refundAmount");
    Json stranger = line(tea, 1);
    stranger["commodityId"] = 9999;
    struct Case {
        const char* what;
        Json body;
        const char* message;
    };
    // Each case is meant to break one rule, so that its message can be pinned. In the repeated
    // add-on, 1.5 and 0.6 would each fit the 2 ordered, but together they make 2.1, so quantities
    // have to be summed over lines naming the same goods before they are checked.
    const Case cases[] = {
        {"above what was paid", body(scan, paid + 0.01, Json::array({line(tea, 2)})),
         "The refund is more than the order paid"},
        {"a line above its count", body(scan, 10.0, Json::array({line(tea, 3)})), "More of a line than was ordered"},
        {"one add-on twice", body(scan, 10.0, Json::array({line(pearls, 1.5), line(pearls, 0.6)})),
         "More of a line than was ordered"},
        {"goods not ordered", body(scan, 10.0, Json::array({stranger})), "The order has no such line"},
        {"no goods", body(scan, 10.0, Json::array()), "No goods to refund"},
        {"no amount", noAmount, "Refund incomplete"},
        {"a sign bill for a WeChat order", body(scan, 10.0, Json::array({line(tea, 1)}), 7),
         "This sale cannot be refunded this way"},
        {"more gift than the order used", storedOver, "More stored value is refunded than the sale used"},
        {"an order still on its way", body(delivery, 5.0, Json::array({line(delivery["detailList"][0], 1)})),
         "The order cannot be refunded in its state"},
        {"a refund order", body(refundOrder, 1.0, Json::array({line(refundOrder["detailList"][0], 1)})),
         "A refund order cannot be refunded"},
    };
    const std::size_t listed = demo->takeOut().orders().size();
    for (const Case& c : cases) {
        const Json answer = post(c.body);
        EXPECT_EQ(answer["code"], 500) << c.what;
        EXPECT_EQ(answer["msg"], c.message) << c.what;
    }
    // A refusal must leave no refund order behind, and the two comparisons after it hold the
    // records to their snapshots field by field, so even a changed flag would show.
    EXPECT_EQ(demo->takeOut().orders().size(), listed);
    EXPECT_EQ(order(scan), scan);
    EXPECT_EQ(order(stored), stored);
}

TEST_F(DemoTakeOutRefunds, ByGoodsOnceListedAndARetryGetsTheFirstBack)
{
    const Json scan = scanOrder();
    const Json& lines = scan["detailList"];
    // One tea of two with its add-ons' share: refunded to WeChat, partly.
    Json b = body(scan, 18.5, Json::array({line(lines[0], 1), line(lines[1], 1), line(lines[2], 1)}));
    // The 18.50 is one tea at 15.00 plus 3.50 for one of each add-on. The second tea, its add-ons
    // and the other drink stay with the customer.
    const Json first = post(b);
    ASSERT_EQ(first["code"], 0) << first.dump();
    const Json& saved = first["data"];
    EXPECT_EQ(saved["refundAmount"], 18.5);
    EXPECT_EQ(saved["originalOrderNo"], scan["orderNo"]);
    ASSERT_EQ(saved["detailList"].size(), 3u);
    EXPECT_EQ(saved["detailList"][0]["refundCount"], 1);
    EXPECT_EQ(saved["detailList"][0]["returnTotalPrice"], 15.0);
    EXPECT_TRUE(saved["createTime"].is_string());
    // A partial refund is recorded on the sale through isRefund and refundAmount while its state
    // stays 5. The refund itself is a separate order in state 7, whose paidAmount is the money
    // given back.
    const Json after = order(scan);
    EXPECT_EQ(after["status"], 5); // partly: still completed
    EXPECT_EQ(after["isRefund"], 1);
    EXPECT_EQ(after["refundAmount"], 18.5);
    const Json listed = list({{"orderNo", QString::fromStdString(saved["orderNo"].get<std::string>())}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["status"], 7);
    EXPECT_EQ(listed[0]["paidAmount"], 18.5);
    EXPECT_EQ(order(listed[0])["originalOrderNo"], scan["orderNo"]);

    // The same attempt again (its answer was lost): the first refund, nothing new.
    const std::size_t count = demo->takeOut().orders().size();
    // The whole reply has to match, not just the order number, and the unchanged number of orders
    // shows that the retry booked nothing.
    EXPECT_EQ(post(b), first);
    EXPECT_EQ(demo->takeOut().orders().size(), count);
    // A new attempt: refused, the order was refunded.
    b["createTime"] = "2026-12-15 12:00:00";
    EXPECT_EQ(post(b)["msg"], "The order has already been refunded");
}

TEST_F(DemoTakeOutRefunds, RefundsOfTwoOrdersFromOneTillWithinOneSecondAreTwoRefunds)
{
    const Json scan = scanOrder();
    const Json& lines = scan["detailList"];
    const Json tea = body(scan, 18.5, Json::array({line(lines[0], 1), line(lines[1], 1), line(lines[2], 1)}));
    const Json stored = orderWhere([](const Json& o) { return o["status"] == 5 && o["payWay"] == 5; });
    Json whole = body(stored, stored["paidAmount"].get<double>(), Json::array());
    for (const Json& l : stored["detailList"])
        whole["detailList"].push_back(line(l, l["count"].get<double>()));
    whole["givenBalance"] = stored["givenBalance"];
    whole["balanceDeduction"] = stored["balanceDeduction"];
    // Overwrites the time that body() made, so both refunds share macNo and createTime and differ
    // in the order they refund. If attempts were told apart by till and time alone, the second
    // post would be answered with the first refund.
    whole["createTime"] = tea["createTime"];

    const Json first = post(tea);
    const Json second = post(whole);
    ASSERT_EQ(first["code"], 0) << first.dump();
    ASSERT_EQ(second["code"], 0) << second.dump();
    EXPECT_NE(second["data"]["orderNo"], first["data"]["orderNo"]);
    EXPECT_EQ(second["data"]["originalOrderNo"], stored["orderNo"]);
    EXPECT_EQ(order(stored)["status"], 7);
    EXPECT_EQ(order(scan)["refundAmount"], 18.5);
}

TEST_F(DemoTakeOutRefunds, WholeStoredValueRefundGoesBackToTheMember)
{
    const Json stored = orderWhere([](const Json& o) { return o["status"] == 5 && o["payWay"] == 5; });
    const Json before = member();
    Json lines = Json::array();
    for (const Json& l : stored["detailList"])
        lines.push_back(line(l, l["count"].get<double>()));
    Json b = body(stored, stored["paidAmount"].get<double>(), lines);
    // The two shares say which balance each part of the money returns to: balanceDeduction to the
    // member's balance and givenBalance to the gift balance. body() leaves both null, so they are
    // taken from the order, and the member's two balances are then checked separately.
    b["givenBalance"] = stored["givenBalance"];
    b["balanceDeduction"] = stored["balanceDeduction"];
    ASSERT_EQ(post(b)["code"], 0);
    EXPECT_EQ(order(stored)["status"], 7);
    const Json now = member();
    EXPECT_DOUBLE_EQ(now["balance"].get<double>(),
                     before["balance"].get<double>() + stored["balanceDeduction"].get<double>());
    EXPECT_DOUBLE_EQ(now["giveBalance"].get<double>(), before["giveBalance"].get<double>() + 10.0);
}

TEST_F(DemoTakeOutRefunds, FailedRefundsAreRefundedAgainOrStoppedRepeatably)
{
    // Waiting for pick-up after a failed refund: refunded again in cash, the failure cleared.
    const Json waiting
        = orderWhere([](const Json& o) { return o["status"] == 10 && o.value("refundFail", Json()) == true; });
    const Json& tea = waiting["detailList"][0];
    // The last argument sends the money back in cash instead of through the order's own channel. A
    // refund that succeeds clears the failure mark, which is why the stop that follows is refused.
    ASSERT_EQ(post(body(waiting, 10.0, Json::array({line(tea, 1)}), 1))["code"], 0);
    EXPECT_EQ(order(waiting)["refundFail"], false);
    EXPECT_EQ(stop(noOf(waiting))["code"], 500); // nothing left to stop

    // Closed as failed: the stop turns it refunded, and answers the same again.
    const Json failed
        = orderWhere([](const Json& o) { return o["status"] == 8 && o.value("refundFail", Json()) == true; });
    // The second round repeats the stop on an order that is already settled and expects the same
    // answer and the same record, so a till may retry it. Stopping counts the full paid amount as
    // refunded.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(stop(noOf(failed))["code"], 0) << i;
        const Json after = order(failed);
        EXPECT_EQ(after["status"], 7);
        EXPECT_EQ(after["refundFail"], false);
        EXPECT_EQ(after["isRefund"], 1);
        EXPECT_EQ(after["refundAmount"], failed["paidAmount"]);
    }
    // An order whose refund never failed, and an unknown one, are refused.
    EXPECT_EQ(stop(noOf(scanOrder()))["msg"], "The order has no failed refund to stop");
    EXPECT_EQ(stop(QStringLiteral("WM0"))["msg"], "Order not found");
}

TEST_F(DemoTakeOutRefunds, APartialRefundIsBookedAsAskedUpToWhatIsLeftOfTheGoods)
{
    // The delivery whose refund failed: its failed refund gave nothing back, and its fee goes
    // back only with the last of its goods.
    const Json failed
        = orderWhere([](const Json& o) { return o["status"] == 8 && o.value("refundFail", Json()) == true; });
    const Json tea = line(failed["detailList"][0], 1);
    // Works in whole cents so that one cent above the limit can be formed exactly. The limit is
    // what was paid less the delivery fee, because this refund does not return the last of the
    // goods.
    const qint64 goods = demo::toCents(failed["paidAmount"].get<double>() - failed["sendAmount"].get<double>());
    // The fee has to be above zero for the next check to mean anything: one cent over the goods
    // must still lie within the amount paid. With no fee the request would exceed the payment
    // itself, which has a message of its own.
    ASSERT_GT(demo::toCents(failed["sendAmount"].get<double>()), 0);
    const Json over = post(body(failed, double(goods + 1) / 100.0, Json::array({tea})));
    EXPECT_EQ(over["msg"], "The refund is more than is left of the order");
    EXPECT_EQ(order(failed), failed);

    const double asked = double(goods) / 100.0;
    // Exactly the limit is accepted, and the amount asked for is what the reply, the sale and the
    // listed refund order all show. The attempt refused before it used up nothing.
    const Json answer = post(body(failed, asked, Json::array({tea})));
    ASSERT_EQ(answer["code"], 0) << answer.dump();
    EXPECT_EQ(answer["data"]["refundAmount"], asked);
    EXPECT_EQ(order(failed)["refundAmount"], asked);
    const Json listed = list({{"orderNo", QString::fromStdString(answer["data"]["orderNo"].get<std::string>())}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["paidAmount"], asked);
}

TEST_F(DemoTakeOutRefunds, APartialRefundKeepsTheLinesQuantitiesAndTaxesReturned)
{
    // Yesterday's taxed drinks, their taxes charged on top (2.31 of 35.31): the latte and one
    // water of two come back in cash, 27.50 and their taxes 1.32 and 0.49.
    const Json sale = orderWhere([](const Json& o) {
        return o["status"] == 5 && o.value("rateAmount", 0.0) > 0 && o["detailList"].size() == 2
            && demo::toCents(o["paidAmount"].get<double>()) == 3531;
    });
    // The search only asked for some tax above zero and a total of 35.31, so the exact tax is
    // pinned here before the figures below are built on it.
    ASSERT_EQ(sale["rateAmount"], 2.31);
    // Builds a returned line with its total and its share of the tax. The tax is passed in because
    // it need not divide evenly: 2.31 less the latte's 1.32 leaves 0.99 for two waters, and one of
    // them takes 0.49. The tax entry is copied from the order so that its other fields stay as
    // they were.
    const auto returned = [](const Json& ordered, double count, double tax) {
        Json l = line(ordered, count);
        l["sumPrice"] = demo::roundCents(ordered["discountPrice"].get<double>() * count);
        Json t = ordered["taxList"][0];
        t["rateAmount"] = tax;
        l["taxList"] = Json::array({t});
        return l;
    };
    Json b = body(sale, 29.31,
                  Json::array({returned(sale["detailList"][0], 1, 1.32), returned(sale["detailList"][1], 1, 0.49)}), 1);
    // The order's tax is the sum over the lines, 1.32 + 0.49 = 1.81. With goods of 27.50 this
    // gives the 29.31 asked for.
    b["rateAmount"] = 1.81;
    const Json answer = post(b);
    ASSERT_EQ(answer["code"], 0) << answer.dump();
    const QString refundNo = QString::fromStdString(answer["data"]["orderNo"].get<std::string>());
    const Json record = get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", refundNo}});
    EXPECT_EQ(record["originalOrderNo"], sale["orderNo"]);
    EXPECT_EQ(record["rateAmount"], 1.81);
    EXPECT_EQ(record["paidAmount"], 29.31);
    ASSERT_EQ(record["detailList"].size(), 2u);
    // What the refund's record should hold for each line: the quantity returned, which for the
    // water is 1 and not the 2 ordered, the amount in cents before tax, and the tax.
    const struct {
        double count;
        qint64 amount;
        double tax;
    } kept[] = {{1, 2200, 1.32}, {1, 550, 0.49}};
    qint64 total = 0;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Json& l = record["detailList"][i];
        EXPECT_EQ(l["count"], kept[i].count);
        EXPECT_EQ(demo::toCents(l["returnTotalPrice"].get<double>()), kept[i].amount);
        EXPECT_EQ(l["rateAmount"], kept[i].tax);
        total += demo::toCents(l["returnTotalPrice"].get<double>()) + demo::toCents(l["rateAmount"].get<double>());
    }
    // The lines have to account for the whole refund to the cent: 2200 + 132 + 550 + 49 = 2931.
    EXPECT_EQ(total, 2931);
    // The sale keeps its own figures and counts the water returned.
    const Json after = order(sale);
    EXPECT_EQ(after["rateAmount"], 2.31);
    EXPECT_EQ(after["refundAmount"], 29.31);
}

// Refunds the till's refund page builds, back to the paying channel: the record each gives
// keeps the lines returned at their unit prices, their quantities and totals, and the refund's
// own amounts. One water of the taxed drinks (their taxes charged on top), and the whole of the
// taxed delivery that points paid 1.00 of (its 2.31 of taxes in the prices), completed first.
TEST_F(DemoTakeOutRefunds, ARefundsRecordKeepsWhatWentBackAndItsOwnAmounts)
{
    struct Line {
        double count;
        double price;
        double total;
        double tax;
    };
    // One refund as the page would build it, with what its record should show. refund is text
    // because it is compared with formatted money, which leaves rounding noise in doubles out of
    // the comparison.
    struct Case {
        const char* name;
        bool delivery;
        const char* refund;
        double tax;
        double fee;
        std::vector<Line> lines;
    };
    // One water is 5.50 plus 0.49 of tax charged on top, 5.99. The delivery is 22.00 + 11.00 of
    // goods plus a fee of 5.00, less the 1.00 paid by points, 37.00. Its tax of 2.31 is already
    // within the prices and is not added again.
    const Case cases[] = {{"one water", false, "5.99", 0.49, 0, {{1, 5.5, 5.5, 0.49}}},
                          {"whole delivery", true, "37.00", 2.31, 5, {{1, 22, 22, 1.32}, {2, 5.5, 11, 0.99}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out sales that have been refunded, then tells the two apart: the delivery is
        // still at state 9 and carries a points deduction, while the drinks are completed and came
        // to 35.31.
        Json sale = orderWhere([&c](const Json& o) {
            return o["detailList"].size() == 2 && o.value("rateAmount", 0.0) > 0 && !o.contains("isRefund")
                && (c.delivery ? o["status"] == 9 && o.contains("pointDeductionAmount")
                               : o["status"] == 5 && demo::toCents(o["paidAmount"].get<double>()) == 3531);
        });
        // The delivery has to be completed before it can be refunded, and the sale is read again
        // afterwards so that the model below is built from the completed order and not from the
        // earlier copy.
        if (c.delivery) {
            DemoBackOffice::Query q;
            q.insert(QStringLiteral("orderId"), QString::number(sale["id"].get<qint64>()));
            ASSERT_EQ(call("PUT", QStringLiteral("OrderOffline/receiptOrder"), q).body["code"], 0);
            sale = order(sale);
        }
        const std::optional<TakeOutOrderDetailModel> model = fromJson<TakeOutOrderDetailModel>(sale);
        ASSERT_TRUE(model);
        TakeOutOrderRefundState state;
        state.initState(*model, true);
        // The page state starts with each line selected at its full count, which is why the whole
        // delivery needs no changes. For one water, the first line is deselected and the second
        // goes down from 2 to 1.
        if (!c.delivery) {
            TakeOutOrderRefundState::toggleSelect(state.refundGoodsList[0]);
            TakeOutOrderRefundState::minus(state.refundGoodsList[1]);
        }
        const double refund = state.computeTotalAmount();
        ASSERT_EQ(NumberUtil::money(refund), c.refund);
        Json b = toJson(TakeOutOrderRefundService::createParams(*model, refund, state.getSelectedRefundGoodsList()));
        // Sets a fixed time that differs for each round, so the refund does not depend on the
        // clock and each post is an attempt of its own.
        b["createTime"] = QStringLiteral("2026-12-15 12:%1:00").arg(++attempt, 2, 10, QLatin1Char('0')).toStdString();
        const Json answer = post(b);
        ASSERT_EQ(answer["code"], 0) << answer.dump();
        const Json record = get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", noOf(answer["data"])}});
        // The three amounts all equal the money given back. For the delivery, totalPrice is thus
        // 37.00 and not the 38.00 of goods and fee, and no points deduction is carried into the
        // record to explain a difference.
        for (const char* amount : {"totalPrice", "paidAmount", "refundAmount"})
            EXPECT_EQ(NumberUtil::money(record[amount].get<double>()), c.refund) << amount;
        EXPECT_EQ(record["rateAmount"], c.tax);
        EXPECT_EQ(record["sendAmount"], c.fee);
        EXPECT_FALSE(record.contains("pointDeductionAmount")) << record.dump();
        ASSERT_EQ(record["detailList"].size(), c.lines.size());
        // The total of a line is its unit price times the quantity returned, such as 2 x 5.50 =
        // 11.00 for the delivery's waters, with the tax kept beside it.
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const Json& l = record["detailList"][i];
            EXPECT_EQ(l["count"], c.lines[i].count) << i;
            EXPECT_EQ(l["price"], c.lines[i].price) << i;
            EXPECT_EQ(l["totalPrice"], c.lines[i].total) << i;
            EXPECT_EQ(l["rateAmount"], c.lines[i].tax) << i;
        }
        // The sale keeps its own figures.
        EXPECT_EQ(order(sale)["rateAmount"], 2.31);
    }
}

TEST_F(DemoTakeOutOrdersTest, StepsTheStateForbidsAreRefusedWithTheirReason)
{
    struct Case {
        qint64 status;
        const char* message;
    };
    // States 3, 4 and 12 are ends an order cannot leave, each with its own reason. State 5 has the
    // general message, and only for the steps that do not lead to completion.
    const Case cases[] = {{3, "The order was not accepted in time"},
                          {4, "The order has been refused"},
                          {12, "The order has been cancelled"},
                          {5, "The order cannot take this step in its state"}};
    for (const Case& c : cases) {
        Json o;
        // Runs through the full list, so the last match is kept. Refund orders are passed over,
        // and if nothing matches, o stays null and the assertion below stops the test.
        for (const Json& seeded : demo->takeOut().orders())
            if (seeded["status"] == c.status && !seeded.contains("originalOrderNo"))
                o = seeded;
        ASSERT_TRUE(o.is_object()) << c.status;
        const QString no = QString::fromStdString(o["orderNo"].get<std::string>());
        const QString id = QString::number(o["id"].get<qint64>());
        // leadsToCompleted marks the steps that would end in state 5. They are the ones a
        // completed order answers as done.
        struct Step {
            QByteArray method;
            const char* path;
            const char* key;
            QString value;
            bool leadsToCompleted;
        };
        const Step steps[] = {{"GET", "OrderOffline/take-out-food-order-accept-or-refuse", "orderNo", no, false},
                              {"GET", "OrderOffline/user-pick-up-goods", "orderNo", no, true},
                              {"PUT", "OrderOffline/sendOrder", "orderId", id, false},
                              {"PUT", "OrderOffline/receiptOrder", "orderId", id, true}};
        for (const Step& step : steps) {
            DemoBackOffice::Query q;
            q.insert(QString::fromLatin1(step.key), step.value);
            // Sent with each step to keep the query uniform. It is the accept-or-refuse step that
            // needs it, as 1 to accept; sendOrder and receiptOrder work without it in the test
            // further up.
            q.insert(QStringLiteral("optState"), QStringLiteral("1"));
            const Json answer = call(step.method, QString::fromLatin1(step.path), q).body;
            // A step to where a completed order already is: answered as done.
            const bool done = c.status == 5 && step.leadsToCompleted;
            EXPECT_EQ(answer["code"], done ? 0 : 500) << c.status << ' ' << step.path;
            if (!done) {
                EXPECT_EQ(answer["msg"], c.message) << c.status << ' ' << step.path;
            }
        }
        // Read once after the four steps: neither the refusals nor the two repeats answered as
        // done may move the order out of its state.
        EXPECT_EQ(get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}})["status"], c.status);
    }
}
