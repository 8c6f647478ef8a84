#include "routes/takeout/TakeOutOrderRefundState.h"

#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/order/RefundShares.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>
#include <cmath>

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

// The line's taxes as given back: those on top share the line's tax given back by what each
// charged, those in the price hold what the part returned held of them.
std::optional<std::vector<TaxBean>> takeOutRefundTaxes(const TakeOutCommodityVOS& line, double tax)
{
    if (!line.taxList || line.taxList->empty())
        return line.taxList;
    std::vector<TaxBean> taxes = *line.taxList;
    std::vector<size_t> onTop;
    std::vector<double> weights;
    const double ordered = line.originalNumber.value_or(0.0);
    for (size_t i = 0; i < taxes.size(); ++i) {
        TaxBean& t = taxes[i];
        if (!IncludedTaxes::isIncluded(t)) {
            onTop.push_back(i);
            weights.push_back(t.rateAmount.value_or(0.0));
        } else if (ordered > 0) {
            t.rateAmount = RefundCalc::multiply(
                RefundCalc::divide(RefundCalc::multiply(t.rateAmount.value_or(0.0), line.count.value_or(0.0)), ordered),
                1.0, 2);
        }
    }
    const std::vector<double> parts = RefundShares::spread(tax, weights);
    for (size_t k = 0; k < onTop.size(); ++k)
        taxes[onTop[k]].rateAmount = parts[k];
    return taxes;
}

} // namespace

void TakeOutOrderRefundState::initState(TakeOutOrderDetailModel order, bool shopTaxOn)
{
    orderDetailBean = std::move(order);
    showTaxColumn = shopTaxOn && orderDetailBean.rateAmount.value_or(0.0) > 0;
    mRefundFold = onSetRefundFold(orderDetailBean);
    taxInPrice = taxInsidePrices(orderDetailBean);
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

bool TakeOutOrderRefundState::taxInsidePrices(const TakeOutOrderDetailModel& order)
{
    if (!order.detailList)
        return false;
    double lines = 0;
    double tax = 0;
    double slack = 0;
    for (const TakeOutCommodityVOS& line : *order.detailList) {
        if (!line.count)
            continue;
        lines = RefundCalc::add(lines, RefundCalc::multiply(line.discountPrice.value_or(0.0), *line.count, 2));
        tax = RefundCalc::add(tax, line.rateAmount.value_or(0.0));
        slack = RefundCalc::add(slack, 0.01);
    }
    if (!(tax > 0))
        return false;
    const double goods = RefundCalc::subtract(order.paidAmount.value_or(0.0), order.sendAmount.value_or(0.0));
    const double before = RefundCalc::addWithThreeParams(order.pointDeductionAmount.value_or(0.0), goods,
                                                         order.couponAmount.value_or(0.0));
    const double inside = std::abs(RefundCalc::subtract(before, lines));
    const double onTop = std::abs(RefundCalc::subtract(before, RefundCalc::add(lines, tax)));
    return inside <= slack && inside < onTop;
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
    // Lines without a quantity cannot be refunded by goods: they are not offered. The add-ons
    // are pointed at, not copied: each is copied once, under its own line.
    std::vector<const TakeOutCommodityVOS*> addOns;
    size_t mains = 0;
    for (TakeOutCommodityVOS& line : *orderDetailBean.detailList) {
        line.originalNumber = line.count;
        line.refundSelected = true;
        line.refundPrice = foldedUnit(line.price, mRefundFold);
        if (line.commodityType == 2 && line.count)
            addOns.push_back(&line);
        else if (line.count)
            ++mains;
    }
    refundGoodsList.reserve(mains);
    // The main lines that name each add-on line.
    std::vector<std::vector<AddOnClaim>> claims(addOns.size());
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
                    if (!taken[i] && link.addMaterialId && addOns[i]->addMaterialId == link.addMaterialId) {
                        taken[i] = true;
                        mine.push_back(*addOns[i]);
                        const double perUnit = link.commodityNum.value_or(0.0) > 0 ? *link.commodityNum : 1.0;
                        claims[i].push_back({refundGoodsList.size(), mine.size() - 1,
                                             RefundCalc::multiply(perUnit, std::max(*line.count, 0.0))});
                    }
        }
        row.charging = std::move(mine);
        refundGoodsList.push_back(std::move(row));
    }
    for (const std::vector<AddOnClaim>& claim : claims)
        if (claim.size() > 1)
            splitSharedAddOn(claim);
    originalGoodsNumber = computeGoodsNumber();
}

void TakeOutOrderRefundState::splitSharedAddOn(const std::vector<AddOnClaim>& claims)
{
    // Each copy holds the part of the add-on its main line took, to the thousandth (as the
    // back office counts), the last the rest: the add-on goes back once in all.
    const double ordered
        = std::max((*refundGoodsList[claims.front().row].charging)[claims.front().at].count.value_or(0.0), 0.0);
    std::vector<double> weights;
    for (const AddOnClaim& c : claims)
        weights.push_back(c.weight);
    const std::vector<double> parts = TakeOutOrderCommonHandler::sharesOf(ordered, weights);
    for (size_t k = 0; k < claims.size(); ++k) {
        TakeOutCommodityVOS& copy = (*refundGoodsList[claims[k].row].charging)[claims[k].at];
        copy.count = parts[k];
        copy.originalNumber = parts[k];
    }
}

double TakeOutOrderRefundState::goodsPaid() const
{
    return std::max(
        RefundCalc::subtract(orderDetailBean.paidAmount.value_or(0.0), orderDetailBean.sendAmount.value_or(0.0)), 0.0);
}

double TakeOutOrderRefundState::lineRefund(const TakeOutCommodityVOS& line) const
{
    const double amount
        = RefundCalc::multiply(foldedUnit(line.discountPrice, mRefundFold), line.count.value_or(0.0), 2);
    return RefundCalc::add(amount, lineTax(line));
}

double TakeOutOrderRefundState::lineTax(const TakeOutCommodityVOS& line) const
{
    // Add-ons carry no tax share. Tax on top was paid with the goods, so points and coupons
    // took their part of it as well.
    if (line.commodityType == 2 || taxInPrice)
        return 0.0;
    return RefundCalc::multiply(std::max(GoodsCommonHandler::getTakeOutOrderSumRateAmount(line), 0.0), mRefundFold, 2);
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
    if (isWholeOrderRefund())
        return orderDetailBean.paidAmount.value_or(0.0);
    double sum = 0;
    for (const TakeOutCommodityVOS& line : refundGoodsList) {
        if (!takeOutRefundTicked(line))
            continue;
        sum = RefundCalc::add(sum, lineRefund(line));
        if (line.charging)
            for (const TakeOutCommodityVOS& addOn : *line.charging)
                if (takeOutRefundTicked(addOn))
                    sum = RefundCalc::add(sum, lineRefund(addOn));
    }
    // Rounded shares and tax can add up past what was paid for the goods: a partial refund
    // never gives back more, and never any of the delivery fee.
    return std::min(sum, goodsPaid());
}

TakeOutOrderRefundState::Lines TakeOutOrderRefundState::getSelectedRefundGoodsList() const
{
    return selectedLines(nullptr);
}

TakeOutOrderRefundState::Shown TakeOutOrderRefundState::shownOf(const TakeOutCommodityVOS& row) const
{
    Shown shown;
    const double count = row.count.value_or(0.0);
    // Tax the prices hold was paid with them: the row shows the part its line holds.
    const double held = std::max(GoodsCommonHandler::getTakeOutOrderSumRateAmount(row), 0.0);
    if (!takeOutRefundTicked(row)) {
        shown.unit = RefundCalc::multiply(TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(row), mRefundFold, 2);
        shown.amount = RefundCalc::multiply(shown.unit, count, 2);
        shown.tax = held;
        return shown;
    }
    std::vector<size_t> rows;
    const Lines selected = selectedLines(&rows);
    for (size_t i = 0; i < selected.size(); ++i)
        if (&refundGoodsList[rows[i]] == &row) {
            shown.amount = RefundCalc::add(shown.amount, selected[i].returnTotalPrice.value_or(0.0));
            shown.tax = RefundCalc::add(shown.tax, selected[i].rateAmount.value_or(0.0));
        }
    // The unit as the receipt prints it.
    shown.unit = RefundCalc::multiply(RefundShares::unitOf(shown.amount, count), 1.0, 2);
    if (taxInPrice)
        shown.tax = held;
    return shown;
}

TakeOutOrderRefundState::Lines TakeOutOrderRefundState::selectedLines(std::vector<size_t>* rows) const
{
    const bool whole = isWholeOrderRefund();
    Lines selected;
    std::vector<double> amounts;
    size_t row = 0;
    const auto take = [&](const TakeOutCommodityVOS& line) {
        if (rows)
            rows->push_back(row);
        selected.push_back(line);
        selected.back().charging.reset();
        // A whole refund reckons with the list price folded (the price set on entry).
        amounts.push_back(
            whole ? RefundCalc::add(RefundCalc::multiply(line.refundPrice.value_or(0.0), line.count.value_or(0.0), 2),
                                    lineTax(line))
                  : lineRefund(line));
    };
    for (; row < refundGoodsList.size(); ++row) {
        const TakeOutCommodityVOS& line = refundGoodsList[row];
        if (!takeOutRefundTicked(line))
            continue;
        take(line);
        if (line.charging)
            for (const TakeOutCommodityVOS& addOn : *line.charging)
                if (takeOutRefundTicked(addOn))
                    take(addOn);
    }
    // The lines give back exactly what the refund gives for goods (a whole one: all that was
    // paid but the fee), scaled down where a ceiling cut the refund, the cents spread.
    const double target = whole ? goodsPaid() : computeTotalAmount();
    const std::vector<double> given = RefundShares::spread(target, amounts);
    for (size_t i = 0; i < selected.size(); ++i) {
        TakeOutCommodityVOS& out = selected[i];
        const double tax = std::min(lineTax(out), std::max(given[i], 0.0));
        const double amount = RefundCalc::subtract(given[i], tax);
        out.rateAmount = tax;
        // Taxes the prices held were given back with the goods: no line of tax goes with them.
        out.taxList = taxInPrice ? std::nullopt : takeOutRefundTaxes(out, tax);
        out.returnTotalPrice = amount;
        const double count = out.count.value_or(0.0);
        out.refundPrice = RefundShares::unitOf(amount, count);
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
