// The amounts the retail page shows and settlement starts from: goods total and pieces, the
// points deduction spread over the unit prices, line and order taxes, and the amount to pay.
#include "routes/cashier/retail/ShopCartForRetailController.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

double ShopCartForRetailController::getGoodsTotalAmount() const
{
    double total = 0.0;
    for (const GoodsBean& line : goodsList) {
        total = ArithmeticComputor::add(
            total, ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0), 2));
        if (!line.chargings)
            continue;
        for (const GoodsBean& addOn : *line.chargings)
            total = ArithmeticComputor::add(
                total, ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), addOnQuantity(addOn, line), 2));
    }
    return total;
}

double ShopCartForRetailController::getGoodsNumber() const
{
    // Pieces as the guest counts them: a weighed line is one piece, and add-ons (pearls,
    // extra cheese) are part of their drink or dish, not pieces of their own.
    double count = 0.0;
    for (const GoodsBean& line : goodsList)
        count = ArithmeticComputor::add(count, line.type == 2 ? 1.0 : line.number.value_or(0.0));
    return count;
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

void ShopCartForRetailController::spreadDeduction(double goodsTotal)
{
    const double deduction = getWholeOrderDiscountAmount();
    const double ratio = goodsTotal != 0.0
        ? ArithmeticComputor::divide(ArithmeticComputor::subtract(goodsTotal, deduction), goodsTotal)
        : 1.0;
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

double ShopCartForRetailController::goodsTaxesOf(double goodsTotal)
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (!config || !config->isRate || goodsList.empty())
        return 0.0;
    spreadDeduction(goodsTotal);
    double total = 0.0;
    for (GoodsBean& line : goodsList) {
        total = ArithmeticComputor::add(total, GoodsCommonHandler::computeGoodsTaxAmount(line));
        if (!line.chargings)
            continue;
        for (GoodsBean& addOn : *line.chargings)
            total = ArithmeticComputor::add(total,
                                            GoodsCommonHandler::computeTaxesAmount(addOn.taxList,
                                                                                   addOn.averagePrice.value_or(0.0),
                                                                                   addOnQuantity(addOn, line)));
    }
    return total;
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
    return ArithmeticComputor::add(ArithmeticComputor::add(order, goodsTaxes), orderTaxes);
}
