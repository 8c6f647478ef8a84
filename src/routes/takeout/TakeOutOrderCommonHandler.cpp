/*
 * Turns an order's flat detailList into main lines with their add-ons and derives the prices and
 * texts shown for them. filterOrderGoodsList has to run before the unit prices are asked for: it
 * fills "charging", which takeOutUnitWithAddOns reads, and a line with nothing there is priced
 * alone. sharesOf splits an add-on line that several main lines claim. The discount and tax totals
 * walk the flat list instead, where add-ons stand as lines of their own.
 */
#include "routes/takeout/TakeOutOrderCommonHandler.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "models/RecordKit.h"
#include "models/desk/OrderDetail.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/JsonText.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const QString kTakeOutOrderCommonHandlerPlace = QStringLiteral("TakeOutOrderCommonHandler");

// Indexed by status code minus 1, so the order of the entries is the meaning: code 6 reads entry
// 5, the refunding text. An entry put in or moved shifts the texts of the codes after it.
const char* const kTakeOutStatusKeys[] = {
    "str_take_out_order_status_wait_pay",
    "str_take_out_order_status_wait_receive_order",
    "str_take_out_order_status_time_out_not_receive_order",
    "str_take_out_order_status_rejected_order",
    "str_take_out_order_status_completed",
    "str_take_out_order_status_refunding",
    "str_take_out_order_status_refunded",
    "str_take_out_order_status_refund_failed",
    "str_take_out_order_status_delivery",
    "str_take_out_order_status_wait_pick_up",
    "str_take_out_order_status_wait_delivery",
    "str_take_out_order_status_cancelled",
};

// A price the server left out counts 0; worth a log line, as the ticket then shows 0.
double takeOutPrice(const TakeOutCommodityVOS& line, const std::optional<double>& price, const char* key)
{
    if (!price) {
        MLog::d(kTakeOutOrderCommonHandlerPlace, QStringLiteral("line without ") + QLatin1String(key),
                line.name.value_or(QString()));
        return 0.0;
    }
    return *price;
}

using TakeOutPriceOf = std::optional<double> TakeOutCommodityVOS::*;

// The same price field is read from the line and from its add-ons, so the kinds of price never
// mix. Two teas at 10 with 3 portions of pearls at 1.5: the share is 3 / 2 = 1.5, the unit price
// 10 + 2.25 = 12.25, and times 2 that is 24.5, the same as 20 + 4.5.
double takeOutUnitWithAddOns(const TakeOutCommodityVOS& line, TakeOutPriceOf priceOf, const char* key)
{
    double result = takeOutPrice(line, line.*priceOf, key);
    if (line.commodityType != 1 || !line.charging || line.charging->empty())
        return result;
    // A line without a count would divide by nothing: its add-ons count whole.
    const double count = line.count.value_or(0.0) == 0.0 ? 1.0 : *line.count;
    for (const TakeOutCommodityVOS& addOn : *line.charging) {
        const double share = ArithmeticComputor::divide(addOn.count.value_or(0.0), count);
        result = ArithmeticComputor::add(result,
                                         ArithmeticComputor::multiply(takeOutPrice(addOn, addOn.*priceOf, key), share));
    }
    return result;
}

QString twoDigits(qint64 value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

} // namespace

// Gathers the add-on lines, copies them into the main lines that name them while noting each copy
// as a claim, splits those claimed more than once, and last writes the add-ons back to the detail.
std::optional<TakeOutOrderCommonHandler::Lines>
TakeOutOrderCommonHandler::filterOrderGoodsList(TakeOutOrderDetailModel* detail)
{
    if (!detail)
        return std::nullopt;
    if (!detail->detailList)
        return Lines{};
    Lines addOns;
    for (const TakeOutCommodityVOS& line : *detail->detailList)
        if (line.commodityType == 2)
            addOns.push_back(line);
    // For each add-on line, the main lines that name it: where in the result, and how much of
    // it they took (portions per unit x their count).
    struct Claim {
        // Positions, not pointers: "result" grows while claims are gathered, and a pointer into it
        // would dangle once the vector moves its elements.
        size_t row;
        size_t at;
        double weight;
    };
    std::vector<std::vector<Claim>> claims(addOns.size());
    Lines result;
    for (TakeOutCommodityVOS& line : *detail->detailList) {
        if (line.commodityType == 2)
            continue;
        // A main line without a "sunId" keeps the "charging" it came with; one whose links turn
        // out empty gets an empty list.
        if (line.commodityType == 1 && line.sunId && !line.sunId->isEmpty()) {
            const auto links = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
            Lines mine;
            if (links && !links->empty()) {
                // The group of the first link decides for the whole line: every add-on line of
                // that group is attached, whether or not a link names its commodity.
                const std::optional<QString> group = links->front().addMaterialId;
                for (size_t i = 0; i < addOns.size(); ++i) {
                    if (addOns[i].addMaterialId != group)
                        continue;
                    // Stays 1 when no link with a number above 0 names this commodity; with
                    // several such links the last one counts.
                    double perUnit = 1.0;
                    for (const ChargingRelationItem& link : *links)
                        if (link.commodityId == addOns[i].commodityId && link.commodityNum.value_or(0.0) > 0.0)
                            perUnit = *link.commodityNum;
                    // Both sizes are read before the pushes, so they are the positions this main
                    // line and this copy are about to take. Two teas with 1 portion each weigh 2,
                    // one tea with 3 portions weighs 3.
                    claims[i].push_back(
                        {result.size(), mine.size(),
                         ArithmeticComputor::multiply(perUnit, std::max(line.count.value_or(0.0), 0.0))});
                    mine.push_back(addOns[i]);
                }
            }
            line.charging = std::move(mine);
        }
        // Copied, not moved: the detail's own lines are walked again at the end.
        result.push_back(line);
    }
    // An add-on line that several main lines name (one line of pearls topping two teas): each
    // main line carries its own part of it, so the lines add up to what was paid.
    for (size_t i = 0; i < addOns.size(); ++i) {
        // A single claimant keeps the add-on's count untouched.
        if (claims[i].size() < 2)
            continue;
        std::vector<double> weights;
        for (const Claim& c : claims[i])
            weights.push_back(c.weight);
        // 5 portions on weights 2 and 3 give parts 2 and 3. With 4 portions the parts are 1.6 and
        // 2.4. A negative or missing count is shared as 0.
        const std::vector<double> parts = sharesOf(std::max(addOns[i].count.value_or(0.0), 0.0), weights);
        for (size_t k = 0; k < claims[i].size(); ++k) {
            TakeOutCommodityVOS& copy = (*result[claims[i][k].row].charging)[claims[i][k].at];
            copy.count = parts[k];
            copy.originalNumber = parts[k];
        }
    }
    // The detail's own main lines carry the same parts.
    size_t row = 0;
    // Runs in step with the loop that filled "result": both skip type 2 and keep the order, so the
    // nth main line here is result[n].
    for (TakeOutCommodityVOS& line : *detail->detailList)
        if (line.commodityType != 2)
            line.charging = result[row++].charging;
    return result;
}

// A whole of 1 on three equal weights gives 0.333, 0.333 and 0.334. No weights give no parts.
std::vector<double> TakeOutOrderCommonHandler::sharesOf(double whole, const std::vector<double>& weights)
{
    double sum = 0;
    for (const double w : weights)
        sum = ArithmeticComputor::add(sum, w);
    std::vector<double> parts;
    parts.reserve(weights.size());
    double given = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        // With a sum of 0 each weight counts 1 and the total is their number: a whole of 2 on four
        // zero weights gives 0.5 each, and nothing is divided by 0.
        const double weight = sum > 0 ? weights[k] : 1.0;
        const double total = sum > 0 ? sum : double(weights.size());
        // The last part is held at 0, since rounded parts before it may add up to slightly more
        // than the whole.
        const double part = k + 1 < weights.size() ? ArithmeticComputor::multiply(
                                ArithmeticComputor::divide(ArithmeticComputor::multiply(whole, weight), total), 1.0, 3)
                                                   : std::max(ArithmeticComputor::subtract(whole, given), 0.0);
        given = ArithmeticComputor::add(given, part);
        parts.push_back(part);
    }
    return parts;
}

double TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(const TakeOutCommodityVOS& line, bool isRefund)
{
    if (isRefund)
        return takeOutUnitWithAddOns(line, &TakeOutCommodityVOS::refundPrice, "refundPrice");
    return takeOutUnitWithAddOns(line, &TakeOutCommodityVOS::discountPrice, "discountPrice");
}

double TakeOutOrderCommonHandler::computeOrderGoodsOriginalSellPrice(const TakeOutCommodityVOS& line)
{
    return takeOutUnitWithAddOns(line, &TakeOutCommodityVOS::price, "price");
}

// Add-on lines count here in their own right, so prices that already include add-ons must not be
// put in. The sharing in filterOrderGoodsList changes just the copies in "charging" and leaves
// this total as it is. Price 12, discounted to 10, count 3: 6.
double TakeOutOrderCommonHandler::computeGoodsDiscountAmount(const std::optional<TakeOutOrderDetailModel>& detail)
{
    if (!detail || !detail->detailList)
        return 0.0;
    double total = 0.0;
    for (const TakeOutCommodityVOS& line : *detail->detailList) {
        const double off = ArithmeticComputor::subtract(line.price.value_or(0.0), line.discountPrice.value_or(0.0));
        total = ArithmeticComputor::add(total, ArithmeticComputor::multiply(off, line.count.value_or(0.0)));
    }
    return total;
}

std::optional<QString> TakeOutOrderCommonHandler::getOrderTaxAmountInfoString(const TakeOutOrderDetailModel& detail)
{
    if (!detail.detailList || detail.detailList->empty())
        return std::nullopt;
    // Add-on lines bring their taxes too; the lists are only strung together here, with repeated
    // taxes left for formatOrderTaxInfo.
    std::vector<TaxBean> all;
    for (const TakeOutCommodityVOS& line : *detail.detailList)
        if (line.taxList)
            all.insert(all.end(), line.taxList->begin(), line.taxList->end());
    return OrderCommonHandler::formatOrderTaxInfo(detail.rateAmount, all);
}

std::optional<QString> TakeOutOrderCommonHandler::formatChargingRelationGoodsString(const std::optional<QString>& sunId)
{
    if (!sunId || sunId->isEmpty())
        return std::nullopt;
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(sunId);
    if (!links || links->empty())
        return std::nullopt;
    QStringList items;
    for (const ChargingRelationItem& item : *links) {
        const double count = item.commodityNum.value_or(0.0);
        // The amount is for all portions of the item: 2 portions at 1.5 show 3.
        const QString amount = NumberUtil::money(ArithmeticComputor::multiply(item.sellPrice.value_or(0.0), count));
        items << punctuation::captioned(item.name.value_or(QString()),
                                        QLatin1Char('x')
                                            + NumberUtil::formatDoubleNumber(count, 0, false).value_or(QString()))
                + punctuation::bracketed(Constant::rmb_sysbol() + amount);
    }
    return items.join(punctuation::comma());
}

QString TakeOutOrderCommonHandler::getOrderStatus(std::optional<qint64> status)
{
    // Guards the table access below; the upper bound has to match the number of entries in
    // kTakeOutStatusKeys.
    if (!status || *status < 1 || *status > 12)
        return QString();
    return Messages::text(kTakeOutStatusKeys[*status - 1]);
}

bool TakeOutOrderCommonHandler::isRefundOrder(std::optional<qint64> status,
                                              const std::optional<QString>& originalOrderNo)
{
    // An absent status equals none of the three codes. The state alone is not enough either:
    // without an original order number the order is treated as an ordinary one.
    const bool refundState = status == 6 || status == 7 || status == 8;
    return refundState && originalOrderNo && !originalOrderNo->isEmpty();
}

QString TakeOutOrderCommonHandler::getOrderTimerStr(const QString& prefix, qint64 durationMs)
{
    // 5,025,900 ms gives 1 hour, 23 minutes and 45 seconds, "01:23:45"; the odd milliseconds are
    // dropped. Hours do not roll over into days, so 100 hours show three digits.
    const qint64 ms = std::max<qint64>(durationMs, 0);
    const qint64 hours = ms / 3'600'000;
    const qint64 minutes = ms % 3'600'000 / 60'000;
    const qint64 seconds = ms % 60'000 / 1'000;
    return prefix + QLatin1Char(' ') + twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':')
        + twoDigits(seconds);
}

GoodsBean TakeOutOrderCommonHandler::convertOrderInfoGoodsBean2GoodsBean(const TakeOutCommodityVOS& line)
{
    GoodsBean g;
    g.id = line.commodityId;
    g.barcode = line.barcode;
    g.name = line.name;
    g.type = line.type;
    // A unit price: the line's total is the price times what was ordered, and a refund posts
    // it as the price of each unit that goes back.
    g.originalSellPrice = line.price;
    g.sellPrice = line.price;
    g.refundPrice = line.refundPrice;
    g.spec = line.specification;
    g.resUrl = line.resUrl;
    g.number = line.count;
    g.commodityExtraType = line.commodityType;
    if (line.sunId && !line.sunId->isEmpty())
        g.chargingRelationItems = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
    g.addMaterialId = line.addMaterialId;
    g.originalNumber = line.originalNumber;
    if (line.wayValue) {
        // A practice text that is not a list of practice groups gives no practices (logged).
        const std::optional<Json> decoded = rk::parse(*line.wayValue);
        // Text that does not parse and JSON that is not an array both leave "groups" empty and end
        // in the same log line.
        ReadError err;
        std::optional<std::vector<PracticeBean>> groups;
        if (decoded && decoded->is_array())
            groups = listFromJson<PracticeBean>(*decoded, &err);
        if (!groups)
            MLog::d(kTakeOutOrderCommonHandlerPlace, QStringLiteral("practice text is not a list"),
                    line.name.value_or(QString()));
        // The groups have to be in place first, as setupPracticeCheckStatus works on g.wayList
        // itself.
        g.wayList = std::move(groups);
        OrderDetail::setupPracticeCheckStatus(g.wayList, line.wayValueId);
    }
    return g;
}
