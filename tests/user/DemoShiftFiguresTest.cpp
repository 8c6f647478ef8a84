// The demo back office's shift figures: what this terminal saved and had paid since its
// shift began, by pay way, and nothing else.
#include "DemoShiftFigures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Sets the total to the paid amount plus 1, so a discount worked out as total less paid is exactly
// 1.00 for each order built here. An order is paid unless the last argument says otherwise.
Json sale(qint64 id, const char* mac, double paid, qint64 payWay, qint64 isPay = 1)
{
    return Json{{"id", id},           {"macNo", mac},     {"totalPrice", paid + 1},
                {"paidAmount", paid}, {"payWay", payWay}, {"isPay", isPay}};
}

} // namespace

TEST(DemoShiftFigures, CountOnlyThisShiftsPaidOrdersByTheirWays)
{
    // One sale split over two ways: the 37.5 paid is 20 by way 1 and 17.5 by way 5. The figures
    // below must book 20 as cash and 17.5 as balance, not 37.5 under the first way.
    Json together = sale(12, "till", 37.5, 1);
    together["isTogether"] = true;
    together["togetherWay"] = 1;
    together["togetherAmount"] = 20;
    together["togetherWayRe"] = 5;
    together["togetherAmountRe"] = 17.5;
    // Order type 2 keeps this out of orderCount and the order amounts, yet its 100 still counts
    // among the mobile and WeChat payments.
    Json recharge = sale(13, "till", 100, 2);
    recharge["orderType"] = 2;
    recharge["givenBalance"] = 10;
    recharge["paySoft"] = 0;
    const QHash<QString, Json> orders{
        {"a", sale(9, "till", 50, 1)}, // before the shift
        {"b", sale(11, "other", 50, 1)}, // another terminal
        {"c", sale(14, "till", 12, 2, 0)}, // a mobile sale not paid yet
        {"d", sale(15, "till", 8.1, 6)},   {"e", together}, {"f", recharge},
    };
    const QHash<QString, Json> refunds{{"r1", Json{{"id", 80001}, {"macNo", "till"}, {"refundAmount", 3.3}}},
                                       {"r2", Json{{"id", 80002}, {"macNo", "till"}, {"refundAmount", 4.4}}}};
    // The pair holds the first ids of the shift, orders then refunds. Refund 80002 equals its mark
    // and is counted, 80001 is not.
    const Json f = demoshift::figures(QStringLiteral("till"), {10, 80002}, orders, refunds);
    // Only "d" and "e" are sales here: 8.1 + 37.5 = 45.6 paid, and 9.1 + 38.5 = 47.6 in total.
    const std::pair<const char*, double> expected[] = {
        {"orderCount", 2},
        {"orderTotalAmount", 47.6},
        {"orderPaidAmount", 45.6},
        {"onceCardDiscount", 2}, // each sale gave 1.00 off
        {"cashPayAmount", 20},
        {"balancePayAmount", 17.5},
        {"cardPayAmount", 8.1},
        {"mobilePayAmount", 100},
        {"phoneWechatpayAmount", 100},
        {"rechargeCount", 1},
        {"rechargeAmount", 100},
        {"givenBalance", 10},
        {"rechargeTotalAmount", 110},
        {"rechargePhoneAmount", 100},
        {"rechargeCaseAmount", 0},
        {"refundCount", 1},
        {"refundAmount", 4.4},
        {"creditPayAmount", 0},
        {"timesCardCount", 0},
    };
    // The fallback of -1 makes a missing key fail even where 0 is expected.
    for (const auto& [key, value] : expected)
        EXPECT_DOUBLE_EQ(f.value(key, -1.0), value) << key;
}
