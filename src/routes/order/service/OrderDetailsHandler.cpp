#include "routes/order/service/OrderDetailsHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"

#include <QHash>

#include <algorithm>
#include <cmath>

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
    return shopTaxOn && order.rateAmount.value_or(0.0) > 0;
}

namespace {

// Lines in order (main lines only, or all), each main line with the add-on lines its sunId
// names; add-on lines are found by their addMaterialId through one index.
std::vector<OrderInfoGoodsBean> withAddOns(const OrderDetailBean& order, bool mainsOnly)
{
    std::vector<OrderInfoGoodsBean> lines;
    if (!order.detailList || order.detailList->empty())
        return lines;
    QHash<QString, std::vector<const OrderInfoGoodsBean*>> addOns;
    for (const OrderInfoGoodsBean& line : *order.detailList)
        if (line.commodityType == 2)
            addOns[line.addMaterialId.value_or(QString())].push_back(&line);
    lines.reserve(order.detailList->size());
    for (const OrderInfoGoodsBean& line : *order.detailList) {
        if (line.commodityType != 1) {
            if (!mainsOnly)
                lines.push_back(line);
            continue;
        }
        lines.push_back(line);
        std::vector<OrderInfoGoodsBean> attached;
        if (line.sunId && !line.sunId->isEmpty() && !addOns.isEmpty()) {
            std::vector<const OrderInfoGoodsBean*> taken;
            const auto relations = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
            for (const ChargingRelationItem& relation : relations.value_or(std::vector<ChargingRelationItem>{})) {
                const auto found = addOns.constFind(relation.addMaterialId.value_or(QString()));
                if (!relation.addMaterialId || found == addOns.constEnd())
                    continue;
                for (const OrderInfoGoodsBean* addOn : *found) {
                    if (std::find(taken.begin(), taken.end(), addOn) != taken.end())
                        continue;
                    taken.push_back(addOn);
                    attached.push_back(*addOn);
                }
            }
        }
        lines.back().charging = std::move(attached);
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

bool OrderDetailsHandler::saleReturnedInFull(const OrderDetailBean& order)
{
    bool marked = false;
    bool whole = true;
    for (const OrderInfoGoodsBean& line : order.detailList.value_or(std::vector<OrderInfoGoodsBean>{})) {
        if (line.refundCount)
            marked = true;
        if (ArithmeticComputor::subtract(line.count.value_or(0.0), line.refundCount.value_or(0.0)) > 0)
            whole = false;
    }
    const bool allMoneyBack
        = ArithmeticComputor::subtract(order.paidAmount.value_or(0.0), order.refundAmount.value_or(0.0)) <= 0;
    // All that was paid went back: nothing is left to return, whatever the lines still hold.
    if (marked)
        return whole || (allMoneyBack && order.paidAmount.value_or(0.0) > 0);
    return allMoneyBack;
}

QString OrderDetailsHandler::statusText(const OrderDetailBean& order)
{
    const bool refundRecord = isRefundRecord(order);
    if (refundRecord || order.isRefund != 1)
        return OrderCommonHandler::getOrderStatus(refundRecord, order.isPay);
    return Messages::text(saleReturnedInFull(order) ? QStringLiteral("str_yituikuan")
                                                    : QStringLiteral("str_order_status_part_returned"));
}

QString OrderDetailsHandler::getPayType(const OrderDetailBean& order)
{
    if (isRefundRecord(order)) {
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
    QString text = punctuation::captioned(Messages::text("str_zhifufangshi"),
                                          OrderCommonHandler::getPayWay(order.payWay, order.paySoft));
    const QString colon = punctuation::colon();
    if (order.payWay == 5)
        text = punctuation::captioned(text,
                                      QStringLiteral("(") + Messages::text("str_common_member_recharge_hint") + colon
                                          + amount(order.balanceDeduction) + QStringLiteral(" ")
                                          + Messages::text("str_common_member_give_hint") + colon
                                          + amount(order.givenBalance) + QStringLiteral(")"));
    if (order.payWay == 7)
        text = punctuation::captioned(
            text,
            QStringLiteral("(")
                + Messages::text(order.creditPay == true ? "str_credit_pay_status_true" : "str_credit_pay_status_false")
                + QStringLiteral(")"));
    return text;
}

std::optional<double> OrderDetailsHandler::receivedAmount(const OrderDetailBean& order)
{
    // Only cash is counted at the till; any other way received what was paid.
    if (order.payWay != 1 && order.collection.value_or(0.0) == 0.0 && order.paidAmount)
        return order.paidAmount;
    return order.collection;
}

QString OrderDetailsHandler::pointsEarned(const OrderDetailBean& order)
{
    const double point = order.point.value_or(0.0);
    const double added = SafeUtil::stringToDoubleMaybeNull(order.addPoint).value_or(0.0);
    const double larger = std::max(point, std::isfinite(added) ? added : 0.0);
    return QString::number(qint64(std::trunc(larger)));
}

QString OrderDetailsHandler::diningMethod(std::optional<qint64> dinnerType)
{
    if (!dinnerType)
        return {};
    return Messages::text(*dinnerType == 0 ? "str_tangshi" : "str_dabao");
}

bool OrderDetailsHandler::showRefundButton(const OrderDetailBean& order)
{
    return !isRefundRecord(order) && (order.orderType == 1 || order.orderType == 8);
}

QString OrderDetailsHandler::createTimeText(const std::optional<QString>& createTime)
{
    return DateFormatUtil::formatString(createTime, DateFormatUtil::formatYmdHn()).value_or(QString());
}
