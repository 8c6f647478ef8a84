// The demo back office saves orders: its own id and number, points for a member, stored value
// taken from the demo member once even when the same attempt is saved twice.
#include "DemoBackOffice.h"
#include "support/DemoOnStub.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every test starts from its own parse of the data file. A failed open is only an EXPECT, so the
// function runs on; the empty read then makes the parse throw, and the test ends there instead of
// running on a demo without data.
Json demoData()
{
    QFile file(QStringLiteral(KORVANE_DEMO_DATA));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
}

// Logs in with the demo account; the answer's token authorises the requests.
QByteArray logIn(DemoBackOffice& demo, const Json& data)
{
    // The phone and password come from the same data the demo was built from, so a changed demo
    // account needs no change here.
    const Json credentials{{"username", data["account"]["phone"]}, {"password", data["account"]["password"]}};
    const auto login = demo.answer("POST", QStringLiteral("login"), {}, credentials, {});
    // Taking the token as a string throws when the answer holds none, so a refused login shows up
    // here and not as odd answers to the later requests.
    return QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
}

// Returns a copy of the member as the demo holds it at this moment. The tests compare such a copy
// taken before a sale with one taken after it, so the earlier one must not follow later changes.
Json memberByPhone(DemoBackOffice& demo, const char* phone, const QByteArray& token)
{
    const QString path = QStringLiteral("EsMember/findByPhone/101/") + QString::fromLatin1(phone);
    return demo.answer("GET", path, {}, nullptr, token).body["data"];
}

// Saves one body twice, then a changed one. The pair of equal saves stands for a till that got no
// answer and sent its order again: the second answer must lead to the first order, and the
// member's account must have moved once.
TEST(DemoOrders, RepeatedAttemptGetsTheFirstOrderAndPaysOnce)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    const Json before = memberByPhone(demo, "13900139000", token);
    // The stored value covers the whole payment: 20.0 from the balance and 10.5 from the gift
    // balance make the 30.5 paid. The 100 points deducted are separate from the 30 points the
    // order earns.
    const Json body{{"macNo", "MAC-1"},
                    {"createTime", "2026-12-14 09:30:00"},
                    {"totalPrice", 30.0},
                    {"paidAmount", 30.5},
                    {"payWay", 5},
                    {"memberId", 5001},
                    {"balanceDeduction", 20.0},
                    {"givenBalance", 10.5},
                    {"pointDeduction", 100}};

    const auto first = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token);
    const auto again = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token);
    // Fatal, because the checks below read the order out of this answer.
    ASSERT_EQ(first.body["code"], 0);
    EXPECT_EQ(again.body["data"]["id"], first.body["data"]["id"]);
    EXPECT_EQ(first.body["data"]["point"], 30);
    EXPECT_EQ(first.body["data"]["isPay"], 1);

    const Json after = memberByPhone(demo, "13900139000", token);
    // Both saves lie between the two readings. A second booking would show here as 40.0 off the
    // balance and 21.0 off the gift balance.
    EXPECT_DOUBLE_EQ(after["balance"].get<double>(), before["balance"].get<double>() - 20.0);
    EXPECT_DOUBLE_EQ(after["giveBalance"].get<double>(), before["giveBalance"].get<double>() - 10.5);
    // The points earned and spent are both booked once: 30 - 100 leaves the member 70 points
    // lower, where a double booking would leave 140.
    EXPECT_DOUBLE_EQ(after["point"].get<double>(), before["point"].get<double>() + 30 - 100);

    // A new attempt is a new order; mobile and card orders wait to be marked paid.
    Json mobile = body;
    // The new time makes it another attempt. Without it the save could be taken for a repeat of
    // the first order and the id check below would fail.
    mobile["createTime"] = "2026-12-14 09:31:00";
    mobile["payWay"] = 2;
    // With no member on the order there is nobody to earn points, which is why the answer's points
    // are expected to be 0 further down.
    mobile.erase("memberId");
    const auto other = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, mobile, token);
    EXPECT_NE(other.body["data"]["id"], first.body["data"]["id"]);
    EXPECT_EQ(other.body["data"]["isPay"], 0);
    EXPECT_EQ(other.body["data"]["point"], 0);
}

// Follows one sale through a change of tender. The first save takes the goods out of stock
// although the card is not paid; the second save of the attempt turns the same order into a paid
// cash order without taking the goods again.
TEST(DemoOrders, AnUnpaidCardOrderPaidInCashIsOneOrderBookedOnce)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    // Stock and points are read before the first save, so every later figure is a difference from
    // here and the test does not depend on the seeded amounts.
    const double stock = demoStockOf(demo, 3001, token);
    const double points = memberByPhone(demo, "13900139000", token)["point"].get<double>();
    const Json croissants{{"commodityId", 3001}, {"name", "Butter croissant"}, {"count", 2}, {"price", 9.5}};
    Json card{{"macNo", "MAC-1"},
              {"createTime", "2026-12-16 10:00:00"},
              {"shopId", 101},
              {"totalPrice", 19.0},
              {"paidAmount", 19.0},
              {"payWay", 6},
              {"payBank", "River Bank"},
              {"memberId", 5001},
              {"detailList", Json::array({croissants})}};
    const auto saved = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, card, token).body["data"];
    EXPECT_EQ(saved["isPay"], 0);
    // An unpaid order already holds its goods: the 2 croissants leave the stock at the save, not
    // at the payment.
    EXPECT_EQ(demoStockOf(demo, 3001, token), stock - 2);

    // The card is declined; the same attempt comes again in cash with 20 received.
    Json cash = card;
    // Machine, time and goods stay as they were, which keeps this the same attempt. Only the
    // tender changes: 20.0 received less 1.0 change is the 19.0 due.
    cash["payWay"] = 1;
    cash["payBank"] = "";
    cash["collection"] = 20.0;
    cash["changes"] = 1.0;
    const auto paid = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, cash, token).body["data"];
    EXPECT_EQ(paid["id"], saved["id"]);
    EXPECT_EQ(paid["isPay"], 1);
    EXPECT_EQ(paid["payWay"], 1);
    EXPECT_DOUBLE_EQ(paid["collection"].get<double>(), 20.0);
    // Still 2 below the start. If the cash save booked the order anew, the stock would be 4 below.
    EXPECT_EQ(demoStockOf(demo, 3001, token), stock - 2);
    // Read after both saves, so 19 points for 19.00 means they were booked once, whichever of the
    // saves booked them.
    EXPECT_DOUBLE_EQ(memberByPhone(demo, "13900139000", token)["point"].get<double>(), points + 19);
    // Looks the order up again by its id: the stored order has to carry the new tender, not just
    // the answer to the save. The bank's name must be gone too, so the old card details are
    // replaced and not merged with the cash ones.
    const DemoBackOffice::Query byId{{QStringLiteral("id"), QString::number(saved["id"].get<qint64>())}};
    const Json listed = demo.answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
    EXPECT_EQ(listed["payWay"], 1);
    EXPECT_EQ(listed["isPay"], 1);
    EXPECT_DOUBLE_EQ(listed["collection"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(listed["changes"].get<double>(), 1.0);
    EXPECT_EQ(listed["payBank"], "");

    // A paid order keeps its tender; another attempt is another sale, booked again.
    card["payWay"] = 2;
    // The order is paid now, so the same attempt sent with payWay 2 gets the order back with
    // payWay 1 unchanged.
    EXPECT_EQ(demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, card, token).body["data"]["payWay"], 1);
    cash["createTime"] = "2026-12-16 10:05:00";
    const auto next = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, cash, token).body["data"];
    EXPECT_NE(next["id"], saved["id"]);
    // Four croissants in all: 2 for the first order and 2 for this one. The repeat with the other
    // payWay in between took none.
    EXPECT_EQ(demoStockOf(demo, 3001, token), stock - 4);
}

// The time in a body is exact to one second only, so machine and time cannot tell two quick sales
// apart. The test sends bodies that share both and checks which differences make another order and
// which repeats lead back to the earlier one.
TEST(DemoOrders, SalesOfOneTillWithinOneSecondAreOrdersOfTheirOwnAndTheSameBodyAgainIsOne)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    // Gives back only the order itself, so two saves can be compared by their ids directly.
    const auto save = [&](const Json& body) {
        return demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token).body["data"];
    };
    const double stock = demoStockOf(demo, 3001, token);
    // One croissant of 16.00 on a cart line with its local id.
    const auto croissant = [](const char* lineId) {
        // The line id is what sets apart two carts holding the same goods at the same price. Each
        // new sale below brings its own, and a repeat keeps the one it had.
        return Json::array({Json{{"commodityId", 3001},
                                 {"name", "Butter croissant"},
                                 {"count", 1},
                                 {"price", 16.0},
                                 {"addMaterialId", lineId}}});
    };
    const Json cash{{"macNo", "MAC-1"},   {"createTime", "2026-12-17 10:00:00"},
                    {"shopId", 101},      {"totalPrice", 16.0},
                    {"paidAmount", 16.0}, {"payWay", 1},
                    {"memberId", 5001},   {"detailList", croissant("line-1")}};
    // Rung up in the same second as the cash sale, each differing from it in one way.
    struct Other {
        // The text names the case in a failure message; the fields are laid over the cash sale to
        // make the other sale.
        const char* what;
        Json changed;
    };
    const Other others[] = {
        {"signed for a company, same amounts",
         {{"payWay", 7}, {"orderType", 11}, {"creditId", 301}, {"detailList", croissant("line-2")}}},
        {"the same goods on another cart", {{"detailList", croissant("line-3")}}},
        {"another member", {{"memberId", 5002}, {"detailList", croissant("line-4")}}},
        {"other goods",
         {{"detailList",
           Json::array({Json{
               {"commodityId", 2001}, {"name", "Tea"}, {"count", 1}, {"price", 16.0}, {"addMaterialId", "line-5"}}})}}},
    };
    const Json first = save(cash);
    // Collects the ids handed out so far. Each new sale is checked against all of them, so an
    // answer with the order of an earlier case is caught as well as one with the first order.
    QSet<qint64> ids{first["id"].get<qint64>()};
    for (const Other& other : others) {
        SCOPED_TRACE(other.what);
        Json body = cash;
        // The update replaces whole top-level fields: a new detailList takes the place of the old
        // one and the lines are not mixed. Fields the case does not name, such as machine, time
        // and the 16.00 paid, stay equal to the cash sale's.
        body.update(other.changed);
        const Json saved = save(body);
        EXPECT_FALSE(ids.contains(saved["id"].get<qint64>()));
        // A new id alone would not show that the order was stored with its own contents, so the
        // tender, the member and the cart line are compared with what was sent.
        EXPECT_EQ(saved["payWay"], body["payWay"]);
        EXPECT_EQ(saved["memberId"], body["memberId"]);
        EXPECT_EQ(saved["detailList"][0]["addMaterialId"], body["detailList"][0]["addMaterialId"]);
        ids.insert(saved["id"].get<qint64>());
        // Sent again as it went (an unanswered save retried): that order, booked once.
        EXPECT_EQ(save(body)["id"], saved["id"]);
    }
    // The first body is sent again after the other sales of that second, so a repeat has to find
    // its order among several and not just the latest one.
    EXPECT_EQ(save(cash)["id"], first["id"]);
    // Four croissants: the cash sale, the company's, the other cart's and the other member's. The
    // fifth sale is tea, goods 2001, and leaves this stock alone; the repeats take nothing.
    EXPECT_EQ(demoStockOf(demo, 3001, token), stock - 4);

    // A card order paid, then within its second: another cart is another sale, the card's
    // cart paid in cash (the till's retry of that attempt) is the card order.
    Json card = cash;
    // The cash sale has payWay 1 and this one 6, in the same second for the same amount. The cart
    // line gets its own id too, so it counts as a new sale and not as a retry with another tender.
    card["payWay"] = 6;
    card["detailList"] = croissant("line-6");
    const Json carded = save(card);
    ASSERT_EQ(carded["isPay"], 0);
    // Marking the order paid first matters: the next two saves then meet a paid order of the same
    // second and amount.
    const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(carded["id"].get<qint64>())},
                                     {QStringLiteral("point"), QStringLiteral("0")}};
    ASSERT_EQ(
        demo.answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, nullptr, token).body["code"], 0);
    Json next = cash;
    next["detailList"] = croissant("line-7");
    EXPECT_NE(save(next)["id"], carded["id"]);
    card["payWay"] = 1;
    // Only payWay differs from the card order, the cart line is still line-6. A change of tender
    // on one cart is the same attempt, even after the payment.
    EXPECT_EQ(save(card)["id"], carded["id"]);
    // Two more than before: line-6 and line-7. The cash retry of line-6 took nothing.
    EXPECT_EQ(demoStockOf(demo, 3001, token), stock - 6);

    // Two recharges of one member within one second credit both.
    const double balance = memberByPhone(demo, "13900139000", token)["balance"].get<double>();
    // A recharge has no goods, so there is no cart line to tell two of them apart; here the
    // amounts alone differ.
    Json recharge{{"macNo", "MAC-1"},    {"createTime", "2026-12-17 10:00:00"},
                  {"orderType", 2},      {"memberId", 5001},
                  {"totalPrice", 100.0}, {"paidAmount", 100.0},
                  {"givenBalance", 0.0}, {"payWay", 1}};
    save(recharge);
    recharge["totalPrice"] = 50.0;
    recharge["paidAmount"] = 50.0;
    save(recharge);
    // Both credits must be there: 100.0 + 50.0 = 150.0. Taking the second recharge for a repeat
    // would leave only the first 100.0.
    EXPECT_DOUBLE_EQ(memberByPhone(demo, "13900139000", token)["balance"].get<double>(), balance + 150.0);
}

// Returns two sales that were paid alike, one into stored value and one in cash. The first return
// is sent twice to show that the money goes back once; the second shows that the tender of the
// return decides whether the balance moves.
TEST(DemoOrders, RefundRepeatedGetsTheFirstAndCreditsStoredValueOnce)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    // Two stored-value sales of tea to return.
    const auto sellTea = [&](const char* time) {
        // Two teas at 10.0 make the 20.0 paid, of which 15.0 comes from the balance and 5.0 from
        // the gift balance. The return below gives back the same split.
        const Json sold{{"commodityId", 2001}, {"name", "Tea"}, {"count", 2}, {"price", 10.0}, {"commodityType", 1}};
        const Json sale{{"macNo", "MAC-1"},         {"createTime", time},  {"totalPrice", 20.0},
                        {"paidAmount", 20.0},       {"payWay", 5},         {"memberId", 5001},
                        {"balanceDeduction", 15.0}, {"givenBalance", 5.0}, {"detailList", Json::array({sold})}};
        // A return names its sale by the order number, not by the id, so that is all the callers
        // need.
        return demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, sale, token).body["data"]["orderNo"];
    };
    const Json firstSale = sellTea("2026-12-15 09:00:00");
    const Json secondSale = sellTea("2026-12-15 09:01:00");
    // Read after both sales, so what they took is already in these figures and only the returns
    // show in the later comparison.
    const Json before = memberByPhone(demo, "13900139000", token);
    const Json line{{"commodityId", 2001}, {"name", "Tea"},      {"refundCount", 2},
                    {"refundPrice", 10.0}, {"commodityType", 1}, {"type", 1}};
    Json body{{"macNo", "MAC-1"},
              {"createTime", "2026-12-15 10:00:00"},
              {"refundAmount", 20.0},
              {"payWay", 5},
              {"memberId", 5001},
              {"balanceDeduction", 15.0},
              {"givenBalance", 5.0},
              {"originalOrderNo", firstSale},
              {"detailList", Json::array({line})}};

    const auto first = demo.answer("POST", QStringLiteral("OrderOffline/refund"), {}, body, token);
    const auto again = demo.answer("POST", QStringLiteral("OrderOffline/refund"), {}, body, token);
    ASSERT_EQ(first.body["code"], 0) << first.body.dump();
    EXPECT_EQ(again.body["data"]["id"], first.body["data"]["id"]);
    EXPECT_EQ(first.body["data"]["refundAmount"], 20.0);
    EXPECT_EQ(first.body["data"]["detailList"][0]["refundCount"], 2);
    const Json after = memberByPhone(demo, "13900139000", token);
    // Two equal returns were sent, yet 15.0 goes back and not 30.0.
    EXPECT_DOUBLE_EQ(after["balance"].get<double>(), before["balance"].get<double>() + 15.0);
    EXPECT_DOUBLE_EQ(after["giveBalance"].get<double>(), before["giveBalance"].get<double>() + 5.0);

    // A cash refund of a stored-value order moves no balance.
    body["createTime"] = "2026-12-15 10:05:00";
    // The first sale has already been returned whole, so the cash return needs a sale with
    // something left to give back.
    body["originalOrderNo"] = secondSale;
    body["payWay"] = 1;
    body["balanceDeduction"] = 0.0;
    body["givenBalance"] = 0.0;
    const auto cash = demo.answer("POST", QStringLiteral("OrderOffline/refund"), {}, body, token);
    ASSERT_EQ(cash.body["code"], 0) << cash.body.dump();
    EXPECT_NE(cash.body["data"]["id"], first.body["data"]["id"]);
    // Compared with the balance after the first return: the cash return must leave it where that
    // one put it.
    EXPECT_EQ(memberByPhone(demo, "13900139000", token)["balance"], after["balance"]);
}

// A card order stays unpaid until the till reports the payment by its id; a repeat of the save
// must then show that state and not the one the order was created with.
TEST(DemoOrders, CardOrderIsMarkedPaidAndBanksAndSignersAreListed)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    const Json body{{"macNo", "MAC-2"},   {"createTime", "2026-12-15 11:00:00"},
                    {"totalPrice", 50.0}, {"paidAmount", 50.3},
                    {"payWay", 6},        {"payBank", "Harbour Commercial Bank"}};
    const Json saved = demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token).body["data"];
    EXPECT_EQ(saved["isPay"], 0);
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("orderId"), QString::number(saved["id"].get<qint64>()));
    query.insert(QStringLiteral("point"), QStringLiteral("0"));
    EXPECT_EQ(
        demo.answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), query, nullptr, token).body["code"], 0);
    // The same attempt saved again now reads as paid.
    EXPECT_EQ(demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token).body["data"]["isPay"], 1);

    const Json banks = demo.answer("GET", QStringLiteral("EsShopBank/list"), {}, nullptr, token).body["data"];
    // Fatal, because the next lines read both entries by their index.
    ASSERT_EQ(banks["content"].size(), 2u);
    EXPECT_EQ(banks["content"][0]["commission"], 0.6);
    // A bank without a commission leaves the field out altogether, so a reader has to allow for
    // its absence and cannot count on a zero.
    EXPECT_FALSE(banks["content"][1].contains("commission"));
    const Json signers = demo.answer("GET", QStringLiteral("EsCreditUser/list"), {}, nullptr, token).body["data"];
    EXPECT_EQ(signers["content"].size(), 2u);
}

// Takes mobile orders through their two ways to be paid: a link whose order turns paid at the
// third status query, and a scanned code whose answer depends on the code. After each step the
// order itself is read, as the payment has to reach it too.
TEST(DemoOrders, MobilePaymentsPayLinkOrdersAtTheThirdQueryAndCodesByTheirDigits)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    // The time is the only part that varies. A new time gives a new order and a time used before
    // gives back the earlier order, which the end of this test relies on.
    const auto save = [&](const char* time) {
        const Json body{
            {"macNo", "MAC-1"}, {"createTime", time}, {"totalPrice", 12.0}, {"paidAmount", 12.0}, {"payWay", 2}};
        return demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token).body["data"];
    };
    const auto get = [&](const char* path, DemoBackOffice::Query query) {
        return demo.answer("GET", QString::fromLatin1(path), query, nullptr, token).body;
    };
    const auto byNo = [](const Json& order) {
        return DemoBackOffice::Query{
            {QStringLiteral("orderNo"), QString::fromStdString(order["orderNo"].get<std::string>())}};
    };
    // Reads the order by its id through another request than the status query. Such a reading does
    // not count towards the three queries: one made between the second and the third leaves the
    // third as the paying one.
    const auto isPay = [&](const Json& order) {
        const DemoBackOffice::Query id{{QStringLiteral("id"), QString::number(order["id"].get<qint64>())}};
        return get("OrderOffline/info", id)["data"]["isPay"];
    };

    const Json linked = save("2026-12-15 09:00:00");
    EXPECT_FALSE(
        get("PayOrder/getPayLink", byNo(linked))["data"]["resp_data"]["counter_url"].get<std::string>().empty());
    // The same word twice on purpose: two queries have to answer "DEAL" before the third one pays.
    for (const char* expected : {"DEAL", "DEAL"}) {
        const Json state = get("PayOrder/getOrderPayStatus", byNo(linked))["data"];
        EXPECT_EQ(state["status"], 0);
        EXPECT_EQ(state["payStatus"], expected);
    }
    EXPECT_EQ(isPay(linked), 0);
    EXPECT_EQ(get("PayOrder/getOrderPayStatus", byNo(linked))["data"]["status"], 1);
    // The status answer and the stored order must agree: the paying query also marks the order
    // paid.
    EXPECT_EQ(isPay(linked), 1);

    struct Case {
        // The three codes differ in their last digit only. The answer is 0 for a charge that is
        // paid at once, 1002 for one still waiting and 500 for one refused; in the last two cases
        // the order stays unpaid.
        const char* code;
        int answer;
        bool paidAtOnce;
    };
    // Paired with the cases by index, so each code charges an order of its own.
    const char* times[] = {"2026-12-15 09:01:00", "2026-12-15 09:02:00", "2026-12-15 09:03:00"};
    const Case cases[]
        = {{"134567890123450001", 0, true}, {"134567890123450002", 1002, false}, {"134567890123450003", 500, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].code);
        const Json order = save(times[i]);
        DemoBackOffice::Query charge = byNo(order);
        charge.insert(QStringLiteral("authCode"), QString::fromLatin1(cases[i].code));
        EXPECT_EQ(get("PayOrder/scannedPay", charge)["code"], cases[i].answer);
        EXPECT_EQ(isPay(order), cases[i].paidAtOnce ? 1 : 0);
    }
    // The waiting code's order reads "DEAL" twice, then paid.
    const Json waiting = save(times[1]);
    // The order was fetched by saving with the second time again, which returns the order charged
    // with the waiting code. Its status has not been queried yet, so the count of three starts
    // here.
    EXPECT_EQ(get("PayOrder/getOrderPayStatus", byNo(waiting))["data"]["payStatus"], "DEAL");
    EXPECT_EQ(get("PayOrder/getOrderPayStatus", byNo(waiting))["data"]["payStatus"], "DEAL");
    EXPECT_EQ(get("PayOrder/getOrderPayStatus", byNo(waiting))["data"]["status"], 1);
    // The shop collects through the order's link until the data file says otherwise.
    EXPECT_EQ(get("EsShopSettings/getByShopId", {})["data"]["shopCodeFlag"], 0);
}

} // namespace

// Sends fields of a JSON type the save and the return cannot use: a number, an array and an object
// where a text belongs. Each must be answered as a bad request, and a good order sent to the same
// demo afterwards must still be saved.
TEST(DemoOrders, AFieldOfTheWrongTypeIsRefusedAndTheServerGoesOn)
{
    const Json data = demoData();
    DemoBackOffice demo(data);
    const QByteArray token = logIn(demo, data);
    const Json wrong[][2] = {
        {"OrderOffline/save", Json{{"totalPrice", 5.0}, {"macNo", 7}, {"createTime", "2026-12-14 09:30:00"}}},
        {"OrderOffline/save", Json{{"totalPrice", 5.0}, {"macNo", "MAC-1"}, {"createTime", Json::array({1})}}},
        {"OrderOffline/refund",
         Json{{"refundAmount", 2.0}, {"macNo", Json::object()}, {"createTime", "2026-12-14 09:30:00"}}},
    };
    for (const auto& [path, body] : wrong) {
        SCOPED_TRACE(body.dump());
        DemoBackOffice::Reply reply;
        // The reply is declared outside the macro so that the checks below can read it. An
        // exception that left the demo would be reported here with the body traced above.
        ASSERT_NO_THROW(reply = demo.answer("POST", QString::fromStdString(path.get<std::string>()), {}, body, token));
        // A malformed body is refused with 400 both as the reply's status and as the code inside
        // its body.
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body["code"], 400);
    }
    // Has the machine and time of the bodies refused above, so a refused body must not block a
    // correct order for that attempt.
    const Json good{
        {"totalPrice", 5.0}, {"paidAmount", 5.0}, {"macNo", "MAC-1"}, {"createTime", "2026-12-14 09:30:00"}};
    EXPECT_EQ(demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, good, token).body["code"], 0);
}
