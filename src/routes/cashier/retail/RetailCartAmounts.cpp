// The amounts the retail page shows and settlement starts from: goods total and pieces, the
// points deduction spread over the unit prices, line and order taxes, and the amount to pay.
#include "routes/cashier/retail/ShopCartForRetailController.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"

#include "routes/cashier/common/KeyedWalk.h"

#include <algorithm>
#include <cmath>

namespace {

// A money amount of at most two decimals in whole cents.
qint64 amountCents(double amount)
{
    return qint64(std::llround(amount * 100.0));
}

// True when a line's taxes were worked out with this ratio and stand as they were left.
template <class Memo>
bool sameTaxes(const Memo& memo, const GoodsBean& line, double ratio)
{
    const int count = line.taxList ? int(line.taxList->size()) : 0;
    if (memo.ratio != ratio || memo.averagePrice != line.averagePrice || memo.rateCount != count
        || count > int(memo.rates.size()))
        return false;
    for (int r = 0; r < count; ++r) {
        const TaxBean& tax = (*line.taxList)[std::size_t(r)];
        if (tax.rate.value_or(0.0) != memo.rates[std::size_t(r)] || tax.rateAmount != memo.rateAmounts[std::size_t(r)])
            return false;
    }
    return true;
}

template <class Memo>
void keepTaxes(Memo& memo, const GoodsBean& line, double ratio, qint64 taxCents)
{
    memo.rateCount = line.taxList ? int(line.taxList->size()) : 0;
    memo.ratio = memo.rateCount <= int(memo.rates.size()) ? std::optional<double>(ratio) : std::nullopt;
    memo.averagePrice = line.averagePrice;
    memo.taxCents = taxCents;
    for (int r = 0; r < std::min(memo.rateCount, int(memo.rates.size())); ++r) {
        const TaxBean& tax = (*line.taxList)[std::size_t(r)];
        memo.rates[std::size_t(r)] = tax.rate.value_or(0.0);
        memo.rateAmounts[std::size_t(r)] = tax.rateAmount.value_or(0.0);
    }
}

} // namespace

double ShopCartForRetailController::getGoodsTotalAmount() const
{
    // Every term is rounded to cents, so the cents add up exactly in whole numbers.
    qint64 cents = 0;
    std::vector<LineAmounts> amounts(goodsList.size());
    KeyedWalk<LineAmounts> walk(_lineAmounts);
    for (std::size_t i = 0; i < goodsList.size(); ++i) {
        const GoodsBean& line = goodsList[i];
        LineAmounts& entry = amounts[i];
        const QString key = line.addMaterialId.value_or(QString());
        LineAmounts* before
            = walk.find(key, i + 1 < goodsList.size() ? goodsList[i + 1].addMaterialId.value_or(QString()) : QString());
        const bool plain = !line.chargings || line.chargings->empty();
        if (plain && before && before->sellPrice == line.sellPrice && before->number == line.number) {
            entry = std::move(*before);
        } else {
            entry.key = key;
            entry.sellPrice = line.sellPrice;
            entry.number = line.number;
            entry.totalCents
                = amountCents(ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0), 2));
            for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
                entry.totalCents += amountCents(
                    ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), addOnQuantity(addOn, line), 2));
            if (!plain)
                entry.key.clear(); // worked out again every time
        }
        cents += entry.totalCents;
    }
    _lineAmounts = std::move(amounts);
    return ArithmeticComputor::divide(cents, 100.0);
}

double ShopCartForRetailController::getGoodsNumber() const
{
    // Pieces as the guest counts them: a weighed line is one piece, and add-ons (pearls,
    // extra cheese) are part of their drink or dish, not pieces of their own. Whole numbers
    // are added as such; only the others go through exact decimals.
    qint64 whole = 0;
    double count = 0.0;
    for (const GoodsBean& line : goodsList) {
        const double number = line.type == 2 ? 1.0 : line.number.value_or(0.0);
        if (std::abs(number) < 1e12 && number == std::trunc(number))
            whole += qint64(number);
        else
            count = ArithmeticComputor::add(count, number);
    }
    return ArithmeticComputor::add(double(whole), count);
}

double ShopCartForRetailController::getWholeOrderDiscountAmount() const
{
    const MemberController* member = MemberController::current();
    return member ? member->pointDeductionAmount() : 0.0;
}

double ShopCartForRetailController::getOrderAmount() const
{
    return orderAmountOf(getGoodsTotalAmount());
}

double ShopCartForRetailController::orderAmountOf(double goodsTotal) const
{
    return std::max(0.0, ArithmeticComputor::subtract(goodsTotal, getWholeOrderDiscountAmount()));
}

void ShopCartForRetailController::updateGoodsAveragePrice()
{
    if (!goodsList.empty())
        spreadDeduction(getGoodsTotalAmount());
}

double ShopCartForRetailController::deductionRatio(double goodsTotal) const
{
    const double deduction = getWholeOrderDiscountAmount();
    return goodsTotal != 0.0
        ? ArithmeticComputor::divide(ArithmeticComputor::subtract(goodsTotal, deduction), goodsTotal)
        : 1.0;
}

void ShopCartForRetailController::spreadDeduction(double goodsTotal)
{
    const double ratio = deductionRatio(goodsTotal);
    for (GoodsBean& line : goodsList) {
        line.averagePrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), ratio, 4);
        if (!line.chargings)
            continue;
        for (GoodsBean& addOn : *line.chargings)
            addOn.averagePrice = ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), ratio, 4);
    }
}

double ShopCartForRetailController::getGoodsTaxesAmount()
{
    return goodsTaxesOf(getGoodsTotalAmount());
}

double ShopCartForRetailController::lineTaxes(GoodsBean& line, double ratio)
{
    line.averagePrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), ratio, 4);
    double taxes = GoodsCommonHandler::computeGoodsTaxAmount(line);
    if (!line.chargings)
        return taxes;
    for (GoodsBean& addOn : *line.chargings) {
        addOn.averagePrice = ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), ratio, 4);
        taxes
            = ArithmeticComputor::add(taxes,
                                      GoodsCommonHandler::computeTaxesAmount(
                                          addOn.taxList, addOn.averagePrice.value_or(0.0), addOnQuantity(addOn, line)));
    }
    return taxes;
}

double ShopCartForRetailController::goodsTaxesOf(double goodsTotal)
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (!config || !config->isRate || goodsList.empty())
        return 0.0;
    // The deduction is spread over the unit prices by one ratio; a line whose price, quantity,
    // rates and ratio are what they were keeps its average price and taxes.
    const double ratio = deductionRatio(goodsTotal);
    const bool aligned = _lineAmounts.size() == goodsList.size();
    qint64 cents = 0;
    for (std::size_t i = 0; i < goodsList.size(); ++i) {
        GoodsBean& line = goodsList[i];
        LineAmounts* memo = aligned && !_lineAmounts[i].key.isEmpty() && line.addMaterialId == _lineAmounts[i].key
                && _lineAmounts[i].sellPrice == line.sellPrice && _lineAmounts[i].number == line.number
            ? &_lineAmounts[i]
            : nullptr;
        if (memo && sameTaxes(*memo, line, ratio)) {
            cents += memo->taxCents;
            continue;
        }
        const qint64 taxCents = amountCents(lineTaxes(line, ratio));
        cents += taxCents;
        if (memo)
            keepTaxes(*memo, line, ratio, taxCents);
    }
    return ArithmeticComputor::divide(cents, 100.0);
}

double ShopCartForRetailController::getOrderTaxesAmount() const
{
    if (goodsList.empty())
        return 0.0;
    return GoodsCommonHandler::computeOrderTaxesAmount(getOrderAmount());
}

double ShopCartForRetailController::getOrderPaidAmount()
{
    // One walk for the goods total; every amount below starts from it.
    const double goodsTotal = getGoodsTotalAmount();
    const double goodsTaxes = goodsTaxesOf(goodsTotal);
    const double order = orderAmountOf(goodsTotal);
    const double orderTaxes = goodsList.empty() ? 0.0 : GoodsCommonHandler::computeOrderTaxesAmount(order);
    // In cents, half up, as settlement charges it.
    return ArithmeticComputor::addWithThreeParams(order, goodsTaxes, orderTaxes, 2);
}
