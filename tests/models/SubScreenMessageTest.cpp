/*
 * Pins the messages that put a cart or a settlement on the second display. Inputs go through
 * build() into a message record, SubScreenMessage wraps the record with a code, encode() makes the
 * text and decode() reads such text back. The tests fix the exact JSON, the rounding of amounts
 * and which texts the display side ignores. The last test joins both halves: what is encoded must
 * decode to the same record.
 */
#include "GoldenRecords.h"

#include "models/subscreen/SubScreenMessage.h"

#include <gtest/gtest.h>

namespace {

// An empty price or count leaves the optional field unset, which is how the tests make a line
// without a price.
GoodsBean line(const char* name, std::optional<double> price, std::optional<double> count, qint64 type = 1)
{
    GoodsBean g;
    g.name = QString::fromUtf8(name);
    g.sellPrice = price;
    g.number = count;
    g.type = type;
    return g;
}

} // namespace

TEST(SubScreenMessages, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("subscreen_records.json");
    golden::roundTrip<ShopCartOrderInfoMessage>(fixture, "ShopCartOrderInfoMessage");
    golden::roundTrip<SettleOrderGoodsInfo>(fixture, "SettleOrderGoodsInfo");
    golden::roundTrip<SettleInfoMessage>(fixture, "SettleInfoMessage");
    // An empty record still writes its full set of keys, unset ones as null, so a field added to
    // or dropped from the JSON changes these counts.
    EXPECT_EQ(toJson(ShopCartOrderInfoMessage{}).size(), 7u);
    EXPECT_EQ(toJson(SettleOrderGoodsInfo{}).size(), 6u);
    EXPECT_EQ(toJson(SettleInfoMessage{}).size(), 13u);
}

TEST(SubScreenMessages, EmptyRetailCartMessage)
{
    const SubScreenMessage m = SubScreenMessage::cart(ShopCartOrderInfoMessage::build({}));
    // The whole text is compared, so key order and number form count: a missing member, desk or
    // waiter is null, a missing card number is an empty string, and the total of no lines is 0.0,
    // not 0.
    EXPECT_EQ(m.encode(),
              QStringLiteral(R"({"code":901,"message":{"memberPhone":null,"point":null,"commodities":[],)"
                             R"("totalAmount":0.0,"deskNumber":null,"waiterName":null,"cardNumber":""}})"));
}

TEST(SubScreenMessages, CartLinesAndTotalsAreExact)
{
    ShopCartOrderInfoMessage::Input in;
    // 7.98 × 0.5 gives 3.99 and a missing price counts as 0. In doubles 0.1 × 3 is
    // 0.30000000000000004, so the exact comparison with 0.3 below holds only if each line total is
    // rounded. The sum is 3.99 + 0 + 0.3 = 4.29.
    in.lines = {line("Apples", 7.98, 0.5, 2), line("Free", std::nullopt, 2.0), line("Tea", 0.1, 3.0)};
    in.memberPhone = QStringLiteral("13800001111");
    in.memberPoint = 12.0;
    in.deskName = QStringLiteral("A3");
    in.waiterName = QStringLiteral("Kim");
    in.numberPlate = QStringLiteral("18");
    const ShopCartOrderInfoMessage cart = ShopCartOrderInfoMessage::build(in);
    ASSERT_EQ(cart.commodities->size(), 3u);
    EXPECT_EQ(cart.commodities->at(0).totalPrice, 3.99);
    EXPECT_EQ(cart.commodities->at(1).totalPrice, 0.0);
    EXPECT_EQ(cart.commodities->at(2).totalPrice, 0.3);
    EXPECT_EQ(cart.totalAmount, 4.29);
    EXPECT_EQ(cart.deskNumber, QStringLiteral("A3"));
    EXPECT_EQ(cart.cardNumber, QStringLiteral("18"));
    EXPECT_FALSE(toLogString(cart).contains(QStringLiteral("13800001111")));
}

TEST(SubScreenMessages, SettlementMessages)
{
    SettleInfoMessage::Input refund;
    refund.isRefund = true;
    refund.totalAmount = 25.50;
    refund.amountToPay = 25.50;
    // Phone, points and received amount are set on purpose: a refund must drop them, so they come
    // out as null, while its two amounts turn negative, 25.50 to -25.5.
    refund.memberPhone = QStringLiteral("13800001111");
    refund.memberPoint = 3.0;
    refund.receivedAmount = 30.0;
    EXPECT_EQ(rk::dump(toJson(SettleInfoMessage::build(refund))),
              R"({"memberPhone":null,"point":null,"collection":null,"change":null,"totalAmount":-25.5,)"
              R"("paidAmount":-25.5,"preferential":0.0,"payType":1,"mobilePayType":null,"wtPayCodeImageUrl":null,)"
              R"("merchantWechatPayCodeImageUrl":null,"merchantAliPayCodeImageUrl":null,"isAdShowSettleView":true})");

    SettleInfoMessage::Input card;
    card.payMode = PaymentMode::card;
    card.totalAmount = 100.0;
    // The odd thousandths show the rounding to cents: 89.999 becomes 90.0 and 10.001 becomes 10.0.
    // The 200.0 received is ignored for a card, where collection equals the paid amount and change
    // is 0.
    card.amountToPay = 89.999;
    card.preferential = 10.001;
    card.receivedAmount = 200.0;
    const SettleInfoMessage byCard = SettleInfoMessage::build(card);
    EXPECT_EQ(byCard.paidAmount, 90.0);
    EXPECT_EQ(byCard.collection, byCard.paidAmount);
    EXPECT_EQ(byCard.change, 0.0);
    EXPECT_EQ(byCard.preferential, 10.0);
    EXPECT_EQ(byCard.payType, 5);

    SettleInfoMessage::Input cash;
    cash.amountToPay = 18.5;
    // Cash keeps the received amount and change as given: 20.0 for 18.5 leaves 1.5.
    cash.receivedAmount = 20.0;
    cash.changeAmount = 1.5;
    cash.settlementOpen = false;
    const SettleInfoMessage byCash = SettleInfoMessage::build(cash);
    EXPECT_EQ(byCash.collection, 20.0);
    EXPECT_EQ(byCash.change, 1.5);
    EXPECT_EQ(byCash.isAdShowSettleView, false);
}

TEST(SubScreenMessages, DisplaySideDecoding)
{
    using Kind = SubScreenMessage::Decoded::Kind;
    struct Case {
        const char* text;
        Kind kind;
    };
    // One field of the wrong kind drops the whole message rather than that field. The code must be
    // a JSON integer: "901" and 901.0 are both ignored. Codes 901 and 902 need a message object,
    // while 903 counts with or without one.
    const Case cases[] = {
        {R"({"code":901,"message":{"commodities":[{"name":"Tea","price":2,"count":1,"totalPrice":2,"type":1}]}})",
         Kind::cart},
        {R"({"code":901,"message":null})", Kind::ignored},
        {R"({"code":901})", Kind::ignored},
        {R"({"code":902,"message":{"paidAmount":9.5,"payType":1}})", Kind::settle},
        {R"({"code":902,"message":null})", Kind::ignored},
        {R"({"code":903})", Kind::shopChanged},
        {R"({"code":903,"message":{"anything":1}})", Kind::shopChanged},
        {R"({"code":904,"message":{}})", Kind::ignored},
        {R"({"message":{}})", Kind::ignored},
        {R"({"code":"901","message":{}})", Kind::ignored},
        {R"({"code":901.0,"message":{}})", Kind::ignored},
        {R"([901])", Kind::ignored},
        {R"(not json)", Kind::ignored},
        {R"({"code":901,"message":{"commodities":{}}})", Kind::ignored},
        {R"({"code":901,"message":{"commodities":[1]}})", Kind::ignored},
        {R"({"code":901,"message":{"memberPhone":138}})", Kind::ignored},
        {R"({"code":901,"message":{"point":"12"}})", Kind::ignored},
        {R"({"code":902,"message":{"payType":1.5}})", Kind::ignored},
        {R"({"code":902,"message":{"isAdShowSettleView":1}})", Kind::ignored},
    };
    for (const auto& c : cases) {
        const auto decoded = SubScreenMessage::decode(QString::fromUtf8(c.text));
        EXPECT_EQ(decoded.kind, c.kind) << c.text;
        // A payload is set exactly when its kind is decoded, so a caller may test either one.
        EXPECT_EQ(decoded.cart.has_value(), c.kind == Kind::cart) << c.text;
        EXPECT_EQ(decoded.settle.has_value(), c.kind == Kind::settle) << c.text;
    }

    auto point = SubScreenMessage::decode(QStringLiteral(R"({"code":901,"message":{"point":12}})"));
    ASSERT_TRUE(point.cart);
    // A whole number is accepted for a decimal field and written back as a decimal, 12 as 12.0.
    EXPECT_EQ(rk::dump(toJson(*point.cart)["point"]), "12.0");
    auto noFlag = SubScreenMessage::decode(QStringLiteral(R"({"code":902,"message":{}})"));
    ASSERT_TRUE(noFlag.settle);
    // An absent flag stays unset, so it can be told from a false one.
    EXPECT_FALSE(noFlag.settle->isAdShowSettleView.has_value());
}

TEST(SubScreenMessages, WhatIsSentIsWhatTheDisplayReads)
{
    ShopCartOrderInfoMessage::Input in;
    in.lines = {line("Rice", 3.5, 2.0)};
    const ShopCartOrderInfoMessage sent = ShopCartOrderInfoMessage::build(in);
    const auto got = SubScreenMessage::decode(SubScreenMessage::cart(sent).encode());
    ASSERT_TRUE(got.cart);
    // Comparing dumps also catches a number that changed its kind, such as 2.0 turned into 2,
    // which comparing Json values would let pass.
    EXPECT_EQ(rk::dump(toJson(*got.cart)), rk::dump(toJson(sent)));

    SettleInfoMessage::Input s;
    s.amountToPay = 7.0;
    const SettleInfoMessage settle = SettleInfoMessage::build(s);
    const auto back = SubScreenMessage::decode(SubScreenMessage::settle(settle).encode());
    ASSERT_TRUE(back.settle);
    EXPECT_EQ(rk::dump(toJson(*back.settle)), rk::dump(toJson(settle)));
}
