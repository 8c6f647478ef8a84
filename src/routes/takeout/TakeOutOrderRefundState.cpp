#include "routes/takeout/TakeOutOrderRefundState.h"

#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

namespace {

using RefundCalc = ArithmeticComputor;

// The decimals an add-on's share of its line is kept to.
constexpr int kAddOnShareDecimals = 5;

bool takeOutRefundTicked(const TakeOutCommodityVOS& line)
{
    return line.refundSelected.value_or(false);
}

// Each add-on at its share of the line's new quantity, from the ordered values so that the
// steps never drift: ordered add-on x quantity / ordered line, half away from zero.
void setTakeOutRefundCount(TakeOutCommodityVOS& line, double quantity)
{
    const double ordered = line.originalNumber.value_or(0.0);
    if (line.charging && ordered != 0.0)
        for (TakeOutCommodityVOS& addOn : *line.charging) {
            const double product = RefundCalc::multiply(addOn.originalNumber.value_or(0.0), quantity);
            // Cut well past the kept decimals, then rounded: the same as rounding the exact quotient.
            const double share = RefundCalc::divideDecimal(product, ordered, 2 * kAddOnShareDecimals);
            addOn.count = RefundCalc::multiply(share, 1.0, kAddOnShareDecimals);
        }
    line.count = quantity;
}

} // namespace

void TakeOutOrderRefundState::initState(TakeOutOrderDetailModel order, bool shopTaxOn)
{
    orderDetailBean = std::move(order);
    showTaxColumn = shopTaxOn && orderDetailBean.rateAmount.value_or(0.0) > 0;
    mRefundFold = onSetRefundFold(orderDetailBean);
    actionOrderGoodsList();
    allSelected = true;
}

double TakeOutOrderRefundState::onSetRefundFold(const TakeOutOrderDetailModel& order)
{
    const double goods = RefundCalc::subtract(order.paidAmount.value_or(0.0), order.sendAmount.value_or(0.0));
    if (!(goods > 0))
        return 0.0;
    const double before = RefundCalc::addWithThreeParams(order.pointDeductionAmount.value_or(0.0), goods,
                                                         order.couponAmount.value_or(0.0));
    return before > 0 ? RefundCalc::divide(goods, before) : 0.0;
}

double TakeOutOrderRefundState::foldedUnit(std::optional<double> price, double fold)
{
    return RefundCalc::multiply(price.value_or(0.0), fold, 2);
}

void TakeOutOrderRefundState::actionOrderGoodsList()
{
    refundGoodsList.clear();
    originalGoodsNumber = 0;
    if (!orderDetailBean.detailList || orderDetailBean.detailList->empty())
        return;
    // Lines without a quantity cannot be refunded by goods: they are not offered.
    Lines addOns;
    for (TakeOutCommodityVOS& line : *orderDetailBean.detailList) {
        line.originalNumber = line.count;
        line.refundSelected = true;
        line.refundPrice = foldedUnit(line.price, mRefundFold);
        if (line.commodityType == 2 && line.count)
            addOns.push_back(line);
    }
    // Every goods line that is not an add-on is offered: a plain line (neither 1 nor 2) is
    // refunded as a main line without add-ons, or it could never be returned by goods.
    for (const TakeOutCommodityVOS& line : *orderDetailBean.detailList) {
        if (line.commodityType == 2 || !line.count)
            continue;
        TakeOutCommodityVOS row = line;
        Lines mine;
        if (line.sunId && !line.sunId->isEmpty() && !addOns.empty()) {
            std::vector<bool> taken(addOns.size(), false);
            const auto links = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
            for (const ChargingRelationItem& link : links.value_or(std::vector<ChargingRelationItem>{}))
                for (size_t i = 0; i < addOns.size(); ++i)
                    if (!taken[i] && link.addMaterialId && addOns[i].addMaterialId == link.addMaterialId) {
                        taken[i] = true;
                        mine.push_back(addOns[i]);
                    }
        }
        row.charging = std::move(mine);
        refundGoodsList.push_back(std::move(row));
    }
    originalGoodsNumber = computeGoodsNumber();
}

double TakeOutOrderRefundState::computeGoodsNumber() const
{
    double sum = 0;
    for (const TakeOutCommodityVOS& line : refundGoodsList) {
        if (!takeOutRefundTicked(line))
            continue;
        sum = RefundCalc::add(sum, line.count.value_or(0.0));
        if (line.charging)
            for (const TakeOutCommodityVOS& addOn : *line.charging)
                if (takeOutRefundTicked(addOn))
                    sum = RefundCalc::add(sum, addOn.count.value_or(0.0));
    }
    return sum;
}

bool TakeOutOrderRefundState::isWholeOrderRefund() const
{
    return computeGoodsNumber() == originalGoodsNumber;
}

double TakeOutOrderRefundState::computeTotalAmount() const
{
    const double paid = orderDetailBean.paidAmount.value_or(0.0);
    if (isWholeOrderRefund())
        return paid;
    double sum = 0;
    for (const TakeOutCommodityVOS& line : refundGoodsList) {
        if (!takeOutRefundTicked(line))
            continue;
        const double unit = foldedUnit(line.discountPrice, mRefundFold);
        sum = RefundCalc::addWithThreeParams(sum, RefundCalc::multiply(unit, line.count.value_or(0.0), 2),
                                             GoodsCommonHandler::getTakeOutOrderSumRateAmount(line));
        // Add-ons carry no tax share.
        if (line.charging)
            for (const TakeOutCommodityVOS& addOn : *line.charging)
                if (takeOutRefundTicked(addOn))
                    sum = RefundCalc::add(sum,
                                          RefundCalc::multiply(foldedUnit(addOn.discountPrice, mRefundFold),
                                                               addOn.count.value_or(0.0), 2));
    }
    // Rounded shares and tax can add up past the paid amount: never give back more.
    return std::min(sum, paid);
}

TakeOutOrderRefundState::Lines TakeOutOrderRefundState::getSelectedRefundGoodsList() const
{
    const bool whole = isWholeOrderRefund();
    Lines selected;
    const auto take = [&](const TakeOutCommodityVOS& line) {
        selected.push_back(line);
        selected.back().charging.reset();
        if (!whole)
            selected.back().refundPrice = foldedUnit(line.discountPrice, mRefundFold);
    };
    for (const TakeOutCommodityVOS& line : refundGoodsList) {
        if (!takeOutRefundTicked(line))
            continue;
        take(line);
        if (line.charging)
            for (const TakeOutCommodityVOS& addOn : *line.charging)
                if (takeOutRefundTicked(addOn))
                    take(addOn);
    }
    return selected;
}

void TakeOutOrderRefundState::selectAll(bool select)
{
    for (TakeOutCommodityVOS& line : refundGoodsList) {
        line.refundSelected = select;
        if (line.charging)
            for (TakeOutCommodityVOS& addOn : *line.charging)
                addOn.refundSelected = select;
    }
}

void TakeOutOrderRefundState::toggleAll()
{
    allSelected = !allSelected;
    selectAll(allSelected);
}

bool TakeOutOrderRefundState::removeLine(size_t index)
{
    if (index >= refundGoodsList.size())
        return false;
    refundGoodsList.erase(refundGoodsList.begin() + std::ptrdiff_t(index));
    return true;
}

bool TakeOutOrderRefundState::plus(TakeOutCommodityVOS& line)
{
    const double count = line.count.value_or(0.0);
    const double ordered = line.originalNumber.value_or(0.0);
    if (count >= ordered)
        return false;
    setTakeOutRefundCount(line, std::min(RefundCalc::add(count, 1.0), ordered));
    return true;
}

bool TakeOutOrderRefundState::minus(TakeOutCommodityVOS& line)
{
    const double count = line.count.value_or(0.0);
    if (count <= 1.0)
        return false;
    setTakeOutRefundCount(line, RefundCalc::subtract(count, 1.0));
    return true;
}

void TakeOutOrderRefundState::toggleSelect(TakeOutCommodityVOS& line)
{
    line.refundSelected = !takeOutRefundTicked(line);
    if (line.charging)
        for (TakeOutCommodityVOS& addOn : *line.charging)
            addOn.refundSelected = !takeOutRefundTicked(addOn);
}
