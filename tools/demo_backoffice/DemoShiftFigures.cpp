/*
 * Works out a shift's figures afresh on each call from the saved orders and refunds of one till.
 * Records are picked by till number and by the first ids of the shift, and orders must also be
 * paid. Each one is booked into a set of running sums, first by kind (recharge or sale) and then
 * by pay way, and the sums become one flat JSON object at the end. Nothing is kept between calls,
 * so an order paid later appears in the next result.
 */
#include "DemoShiftFigures.h"

#include "DemoReply.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

// Running sums in cents, by the figure's key.
class ShiftSums {
public:
    // Every figure is there, 0 when nothing was booked on it.
    ShiftSums()
    {
        // The output is written from these maps, so a figure not listed here would be missing from
        // it until something is booked on it.
        for (const char* key : {"orderTotalAmount",    "orderPaidAmount", "onceCardDiscount",     "refundAmount",
                                "rechargeTotalAmount", "rechargeAmount",  "givenBalance",         "rechargeCaseAmount",
                                "rechargePhoneAmount", "cashPayAmount",   "mobilePayAmount",      "balancePayAmount",
                                "creditPayAmount",     "cardPayAmount",   "phoneWechatpayAmount", "phoneAlipayAmount",
                                "personalAmount",      "facePayAmount",   "faceAlipayAmount",     "saleTimesAmount",
                                "timesPreAmount",      "timesPayAmount"})
            _cents[key] = 0;
        for (const char* key : {"orderCount", "refundCount", "rechargeCount", "timesCardCount"})
            _counts[key] = 0;
    }
    // Each amount is rounded to cents before it is added, so 0.1 and 0.2 become 10 and 20 and come
    // out as 0.3.
    void add(const char* key, double amount) { _cents[key] += demo::toCents(amount); }
    void count(const char* key) { ++_counts[key]; }

    Json toJson() const
    {
        Json out = Json::object();
        for (const auto& [key, cents] : _cents)
            out[key] = double(cents) / 100.0;
        for (const auto& [key, n] : _counts)
            out[key] = n;
        return out;
    }

private:
    std::map<std::string, qint64> _cents;
    std::map<std::string, qint64> _counts;
};

qint64 shiftIntOf(const Json& record, const char* key)
{
    // Numbers sent as text count too; a missing field reads as 0, which is no valid pay way and
    // lies below any positive first id.
    return record.is_object() ? demo::idOf(record.value(key, Json())) : 0;
}

// The amount one pay way took, into its figures.
void bookPayWay(ShiftSums& sums, qint64 payWay, std::optional<qint64> paySoft, double amount)
{
    switch (payWay) {
    case 1: sums.add("cashPayAmount", amount); break;
    case 2:
    case 3:
    case 4:
        sums.add("mobilePayAmount", amount);
        // The total above covers all three ways, and this splits it by app. Way 2 without a known
        // "paySoft" matches neither branch, so it shows in the total only.
        if (payWay == 3 || (payWay == 2 && paySoft == 0))
            sums.add("phoneWechatpayAmount", amount);
        else if (payWay == 4 || (payWay == 2 && paySoft == 1))
            sums.add("phoneAlipayAmount", amount);
        break;
    case 5:
    case 10: sums.add("balancePayAmount", amount); break;
    case 6: sums.add("cardPayAmount", amount); break;
    case 7:
    case 11: sums.add("creditPayAmount", amount); break;
    case 8: sums.add("facePayAmount", amount); break;
    case 9: sums.add("faceAlipayAmount", amount); break;
    // An unknown way, or 0 for a missing one, adds to no pay way figure, though the order itself
    // is already counted.
    default: break;
    }
}

void bookOrder(ShiftSums& sums, const Json& order)
{
    const double paid = demo::numberOf(order, "paidAmount");
    if (shiftIntOf(order, "orderType") == 2) {
        // A recharge: what was paid in, and the gift on top.
        const double given = demo::numberOf(order, "givenBalance");
        sums.count("rechargeCount");
        sums.add("rechargeAmount", paid);
        sums.add("givenBalance", given);
        // The total includes the gift: 100 paid in with 20 given books 120 here and 100 as the
        // recharge amount.
        sums.add("rechargeTotalAmount", paid + given);
        const qint64 way = shiftIntOf(order, "payWay");
        if (way == 1)
            sums.add("rechargeCaseAmount", paid);
        else if (way >= 2 && way <= 4)
            sums.add("rechargePhoneAmount", paid);
    } else {
        // What the sale's receivable gave off, so that receivable less discount is what was paid.
        const double total = demo::numberOf(order, "totalPrice");
        sums.count("orderCount");
        sums.add("orderTotalAmount", total);
        sums.add("orderPaidAmount", paid);
        // A total of 30.00 with 25.50 paid books 4.50; paying more than the total books 0, never a
        // negative discount.
        sums.add("onceCardDiscount", std::max(total - paid, 0.0));
    }
    const Json soft = order.value("paySoft", Json());
    const std::optional<qint64> paySoft = soft.is_number_integer() ? std::optional(soft.get<qint64>()) : std::nullopt;
    // Recharges pass through here as well as sales. A combined payment is split by its own two
    // amounts instead of the paid amount, and both halves share the order's single "paySoft".
    if (order.value("isTogether", Json()) == true) {
        bookPayWay(sums, shiftIntOf(order, "togetherWay"), paySoft, demo::numberOf(order, "togetherAmount"));
        bookPayWay(sums, shiftIntOf(order, "togetherWayRe"), paySoft, demo::numberOf(order, "togetherAmountRe"));
    } else {
        bookPayWay(sums, shiftIntOf(order, "payWay"), paySoft, paid);
    }
}

} // namespace

namespace demoshift {

Json figures(const QString& macNo, const ShiftStart& start, const QHash<QString, Json>& savedOrders,
             const QHash<QString, Json>& refunds)
{
    ShiftSums sums;
    const std::string mac = macNo.toStdString();
    const auto ofShift = [&mac](const Json& record, qint64 firstId) {
        // The first id itself belongs to the shift. Orders and refunds are compared with separate
        // first ids.
        return record.value("macNo", std::string()) == mac && shiftIntOf(record, "id") >= firstId;
    };
    // Unlike the kind and pay way fields, "isPay" decides whether an order counts at all: one
    // without it reads as 0 and is left out.
    for (const Json& order : savedOrders)
        if (ofShift(order, start.firstOrderId) && shiftIntOf(order, "isPay") == 1)
            bookOrder(sums, order);
    for (const Json& refund : refunds)
        if (ofShift(refund, start.firstRefundId)) {
            // Refunds have their own count and amount and are not taken off the sales or pay way
            // figures.
            sums.count("refundCount");
            sums.add("refundAmount", demo::numberOf(refund, "refundAmount"));
        }
    return sums.toJson();
}

} // namespace demoshift
