/*
 * Turns an order record into what the order pages show: visible lines, add-ons grouped under their
 * main line, status, payment text and amounts. The functions keep no state and work from the order
 * passed in; dropHiddenLines alone changes it. It should run before lines are linked, because
 * mainLinks() answers with positions in detailList, which withAddOns() then turns into copies. The
 * status text and the page's check for a closed return share saleReturnedInFull(), so both agree
 * on when a sale is fully returned.
 */
#include "routes/order/service/OrderDetailsHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "models/order/OrderPaid.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"

#include <QHash>

#include <algorithm>
#include <cmath>

// Removes the lines in place and keeps the order of the rest. Positions obtained from mainLinks()
// before this call no longer fit afterwards.
void OrderDetailsHandler::dropHiddenLines(OrderDetailBean& order)
{
    if (!order.detailList)
        return;
    auto& lines = *order.detailList;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const OrderInfoGoodsBean& line) { return line.type == 6 || line.type == 7; }),
                lines.end());
}

bool OrderDetailsHandler::isShuifei(const OrderDetailBean& order, bool shopTaxOn)
{
    // The shop's setting wins: with it off, even a sale that carries tax shows none.
    if (!shopTaxOn)
        return false;
    if (order.rateAmount.value_or(0) > 0)
        return true;
    // A sale whose prices held their taxes shows them too.
    return order.detailList
        && std::any_of(order.detailList->begin(), order.detailList->end(),
                       [](const OrderInfoGoodsBean& line) { return IncludedTaxes::shownOnLine(line.taxList); });
}

std::vector<OrderDetailsHandler::MainLinks> OrderDetailsHandler::mainLinks(const OrderDetailBean& order)
{
    std::vector<MainLinks> mains;
    if (!order.detailList || order.detailList->empty())
        return mains;
    const std::vector<OrderInfoGoodsBean>& all = *order.detailList;
    // Add-on lines found by their addMaterialId through one index.
    QHash<QString, std::vector<size_t>> addOns;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].commodityType == 2)
            addOns[all[i].addMaterialId.value_or(QString())].push_back(i);
    for (size_t i = 0; i < all.size(); ++i) {
        const OrderInfoGoodsBean& line = all[i];
        if (line.commodityType != 1)
            continue;
        MainLinks main;
        main.line = i;
        // With no add-on lines in the order there is nothing to link, so sunId is not parsed at
        // all.
        if (line.sunId && !line.sunId->isEmpty() && !addOns.isEmpty()) {
            const auto relations = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
            for (const ChargingRelationItem& relation : relations.value_or(std::vector<ChargingRelationItem>{})) {
                const auto found = addOns.constFind(relation.addMaterialId.value_or(QString()));
                // A relation without an id would look up the empty key and pick up add-ons that
                // lack an id too.
                if (!relation.addMaterialId || found == addOns.constEnd())
                    continue;
                // Several lines may share one add-on id, and all of them are attached. If two
                // relations name the same id, each line is still attached once, with the number
                // from the first relation.
                for (size_t addOn : *found)
                    if (std::none_of(main.addOns.begin(), main.addOns.end(),
                                     [addOn](const AddOnLink& link) { return link.line == addOn; }))
                        main.addOns.push_back({addOn, relation.commodityNum});
            }
        }
        // Pushed even when no add-on was found: withAddOns() steps through these entries alongside
        // the main lines and needs exactly one for each.
        mains.push_back(std::move(main));
    }
    return mains;
}

namespace {

// Lines in order (main lines only, or all), each main line with the add-on lines its sunId
// names.
std::vector<OrderInfoGoodsBean> withAddOns(const OrderDetailBean& order, bool mainsOnly)
{
    std::vector<OrderInfoGoodsBean> lines;
    if (!order.detailList || order.detailList->empty())
        return lines;
    const std::vector<OrderInfoGoodsBean>& all = *order.detailList;
    const std::vector<OrderDetailsHandler::MainLinks> mains = OrderDetailsHandler::mainLinks(order);
    lines.reserve(all.size());
    // Moves on once per line with commodityType 1, the same test mainLinks() uses. If the two
    // tests differed, add-ons would land on the wrong line or the iterator would run past the end.
    auto main = mains.begin();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].commodityType != 1) {
            // When all lines are wanted, an add-on appears twice: as a line of its own and as a
            // copy inside its main line's charging.
            if (!mainsOnly)
                lines.push_back(all[i]);
            continue;
        }
        lines.push_back(all[i]);
        std::vector<OrderInfoGoodsBean> attached;
        attached.reserve(main->addOns.size());
        for (const OrderDetailsHandler::AddOnLink& link : main->addOns)
            attached.push_back(all[link.line]);
        // Overwrites whatever charging held before, with an empty list if the line has no add-ons.
        lines.back().charging = std::move(attached);
        ++main;
    }
    return lines;
}

} // namespace

std::vector<OrderInfoGoodsBean> OrderDetailsHandler::attachAddOns(const OrderDetailBean& order)
{
    return withAddOns(order, false);
}

std::vector<OrderInfoGoodsBean> OrderDetailsHandler::actionOrderGoodsList(const OrderDetailBean& order)
{
    return withAddOns(order, true);
}

QString OrderDetailsHandler::amount(std::optional<double> value)
{
    return NumberUtil::money(value);
}

// True for an order marked as refunded with neither a refunded amount nor a returned count above
// 0. Such an order gives no way to work out a remainder, so saleReturnedInFull() treats it as
// wholly returned.
bool OrderDetailsHandler::returnedWithoutFigures(const OrderDetailBean& order)
{
    if (order.isRefund != 1 || order.refundAmount.value_or(0.0) > 0)
        return false;
    const std::vector<OrderInfoGoodsBean> none;
    const std::vector<OrderInfoGoodsBean>& lines = order.detailList ? *order.detailList : none;
    return std::none_of(lines.begin(), lines.end(),
                        [](const OrderInfoGoodsBean& line) { return line.refundCount.value_or(0.0) > 0; });
}

// Ask this only of an order already marked as refunded, as both callers do: a sale with nothing
// paid and no counts on its lines would otherwise come out as returned. For example, with 1 of 2
// pieces back and 5 of 10 paid refunded it is false; with the full 10 refunded it is true,
// although a piece remains.
bool OrderDetailsHandler::saleReturnedInFull(const OrderDetailBean& order)
{
    bool marked = false;
    bool whole = true;
    for (const OrderInfoGoodsBean& line : order.detailList.value_or(std::vector<OrderInfoGoodsBean>{})) {
        // The presence of a count matters here, not its value: a line with a refundCount of 0
        // still means that the lines carry return figures.
        if (line.refundCount)
            marked = true;
        if (ArithmeticComputor::subtract(line.count.value_or(0.0), line.refundCount.value_or(0.0)) > 0)
            whole = false;
    }
    const bool allMoneyBack
        = ArithmeticComputor::subtract(order.paidAmount.value_or(0.0), order.refundAmount.value_or(0.0)) <= 0;
    if (returnedWithoutFigures(order))
        return true;
    // All that was paid went back: nothing is left to return, whatever the lines still hold.
    if (marked)
        return whole || (allMoneyBack && order.paidAmount.value_or(0.0) > 0);
    // No line carries a return count, so the money alone decides.
    return allMoneyBack;
}

QString OrderDetailsHandler::statusText(const OrderDetailBean& order)
{
    const bool refundRecord = isRefundRecord(order);
    // Refund records and sales not marked as refunded take the common status. What remains is a
    // sale with a return, which is shown as returned in full or in part.
    if (refundRecord || order.isRefund != 1)
        return OrderCommonHandler::getOrderStatus(refundRecord, orderpaid::flagOf(order.isPay));
    return Messages::text(saleReturnedInFull(order) ? QStringLiteral("str_yituikuan")
                                                    : QStringLiteral("str_order_status_part_returned"));
}

QString OrderDetailsHandler::getPayType(const OrderDetailBean& order)
{
    if (isRefundRecord(order)) {
        // A refund type that is missing or outside 1 to 4 falls through to the payment texts
        // below.
        switch (order.refundType.value_or(0)) {
        case 1: return Messages::text("str_tkfssjzfwx");
        case 2: return Messages::text("str_tkfssjzfzfb");
        case 3: return Messages::text("str_tkfssjzf");
        case 4: return Messages::text("str_tkfsczzf");
        default: break;
        }
    }
    // A combined payment names each way with the amount it took.
    if (order.isTogether == true && order.togetherWay && order.togetherWayRe)
        return punctuation::captioned(Messages::text("str_zhifufangshi"),
                                      OrderCommonHandler::getPayWay(order.togetherWay, std::nullopt))
            + QLatin1Char(' ') + amount(order.togetherAmount) + QStringLiteral(" + ")
            + OrderCommonHandler::getPayWay(order.togetherWayRe, std::nullopt) + QLatin1Char(' ')
            + amount(order.togetherAmountRe);
    // A return names the way its money went back as its paper does ("Mobile payment" without a
    // wallet).
    const QString way = isRefundRecord(order) ? OrderCommonHandler::settledPayWay(order.payWay, order.paySoft)
                                              : OrderCommonHandler::getPayWay(order.payWay, order.paySoft);
    QString text = punctuation::captioned(Messages::text("str_zhifufangshi"), way);
    const QString colon = punctuation::colon();
    if (order.payWay == 5)
        text += punctuation::bracketed(
            Messages::text("str_common_member_recharge_hint") + colon + amount(order.balanceDeduction)
            + QStringLiteral(" ") + Messages::text("str_common_member_give_hint") + colon + amount(order.givenBalance));
    if (order.payWay == 7)
        text += punctuation::bracketed(
            Messages::text(order.creditPay == true ? "str_credit_pay_status_true" : "str_credit_pay_status_false"));
    return text;
}

// An unpaid order received 0. A cash sale (payWay 1) with 50 collected for 30 paid gives 50, while
// another way with nothing collected and 30 paid gives 30. The result can be empty if collection
// is unset.
std::optional<double> OrderDetailsHandler::receivedAmount(const OrderDetailBean& order)
{
    if (!orderpaid::isPaid(order.isPay))
        return 0.0;
    // Only cash is counted at the till; any other way received what was paid.
    if (order.payWay != 1 && order.collection.value_or(0.0) == 0.0 && order.paidAmount)
        return order.paidAmount;
    return order.collection;
}

// Unlike receivedAmount(), this gives the amount paid whatever the payment way, so cash handed
// over beyond the price is not in it.
std::optional<double> OrderDetailsHandler::actualReceived(const OrderDetailBean& order)
{
    return orderpaid::isPaid(order.isPay) ? order.paidAmount : std::optional<double>(0.0);
}

QString OrderDetailsHandler::pointsEarned(const OrderDetailBean& order)
{
    const double point = order.point.value_or(0.0);
    const double added = SafeUtil::stringToDoubleMaybeNull(order.addPoint).value_or(0.0);
    // The larger of the two figures is shown, not their sum: a point of 12.9 and an addPoint of
    // 15.2 give 15. An addPoint that is missing or not finite counts as 0, as a non-finite number
    // has no valid conversion to qint64.
    const double larger = std::max(point, std::isfinite(added) ? added : 0.0);
    return QString::number(qint64(std::trunc(larger)));
}

QString OrderDetailsHandler::diningMethod(std::optional<qint64> dinnerType)
{
    if (!dinnerType)
        return {};
    // Any value other than 0 gets the second text; an unset one has already returned empty.
    return Messages::text(*dinnerType == 0 ? "str_tangshi" : "str_dabao");
}

bool OrderDetailsHandler::showRefundButton(const OrderDetailBean& order)
{
    // A sale not paid (a card or mobile sale saved unpaid) took nothing: nothing goes back.
    return !isRefundRecord(order) && (order.orderType == 1 || order.orderType == 8) && orderpaid::isPaid(order.isPay);
}

QString OrderDetailsHandler::createTimeText(const std::optional<QString>& createTime)
{
    // A time that yields no formatted text is shown as an empty string.
    return DateFormatUtil::formatString(createTime, DateFormatUtil::formatYmdHn()).value_or(QString());
}
