// The amounts the table cart shows under its lines: goods and original totals, discount,
// goods taxes on the average prices, and the amount to pay.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

namespace {

bool counts(const GoodsBean& line)
{
    return line.orderStatus != 1 && line.updateType != 2 && line.updateType != 3;
}

double deduction()
{
    const MemberController* member = MemberController::current();
    return member ? member->pointDeductionAmount() : 0.0;
}

bool taxesOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isRate;
}

// Hands each counted line of the groups to take, in order.
template <class Group, class Take>
void forEachCounted(const std::vector<Group*>& groups, Take take)
{
    for (Group* group : groups) {
        if (!group->goods)
            continue;
        for (auto& line : *group->goods)
            if (counts(line))
                take(line);
    }
}

// Sum of price x quantity over the counted lines and their add-ons (per unit of the line).
template <class Price>
double total(const std::vector<const DeskOrderType*>& groups, Price price)
{
    double sum = 0.0;
    forEachCounted(groups, [&](const GoodsBean& line) {
        const double number = line.number.value_or(0.0);
        sum = ArithmeticComputor::add(sum, ArithmeticComputor::multiply(price(line), number));
        if (!line.chargings)
            return;
        for (const GoodsBean& addOn : *line.chargings)
            sum = ArithmeticComputor::add(
                sum,
                ArithmeticComputor::multiply(ArithmeticComputor::multiply(price(addOn), addOn.number.value_or(0.0)),
                                             number));
    });
    return sum;
}

} // namespace

std::vector<DeskOrderType*> DeskShopCartController::getDeskOrderList()
{
    std::vector<DeskOrderType*> groups;
    DeskModel* current = curDesk();
    if (!current)
        return groups;
    const auto collect = [&groups](DeskModel& desk) {
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups)
                groups.push_back(&group);
    };
    // The joint group's own view counts every table; a member table's view, as what it lists,
    // its own lines.
    if (current->isRelation == 1 && current->isRelationDeskFlag == true)
        std::for_each(deskList.begin(), deskList.end(), collect);
    else
        collect(*current);
    return groups;
}

std::vector<const DeskOrderType*> DeskShopCartController::getDeskOrderList() const
{
    std::vector<DeskOrderType*> groups = const_cast<DeskShopCartController*>(this)->getDeskOrderList();
    return {groups.begin(), groups.end()};
}

double DeskShopCartController::getGoodsTotalAmount() const
{
    return total(getDeskOrderList(), [](const GoodsBean& line) { return line.sellPrice.value_or(0.0); });
}

double DeskShopCartController::getOriginalTotalAmount() const
{
    return total(getDeskOrderList(), [](const GoodsBean& line) { return line.priceBeforeDiscount(); });
}

double DeskShopCartController::getDiscountAmount() const
{
    return ArithmeticComputor::subtract(getOriginalTotalAmount(), getGoodsTotalAmount());
}

void DeskShopCartController::updateGoodsAveragePrice()
{
    const std::vector<DeskOrderType*> groups = getDeskOrderList();
    if (groups.empty())
        return;
    const double goodsTotal
        = total({groups.begin(), groups.end()}, [](const GoodsBean& line) { return line.sellPrice.value_or(0.0); });
    const double factor = goodsTotal != 0.0
        ? ArithmeticComputor::divide(ArithmeticComputor::subtract(goodsTotal, deduction()), goodsTotal)
        : 1.0;
    forEachCounted(groups, [factor](GoodsBean& line) {
        line.averagePrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), factor, 4);
        if (!line.chargings)
            return;
        for (GoodsBean& addOn : *line.chargings)
            addOn.averagePrice = ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), factor, 4);
    });
}

double DeskShopCartController::getGoodsTaxesTotalAmount()
{
    if (!taxesOn())
        return 0.0;
    const std::vector<DeskOrderType*> groups = getDeskOrderList();
    if (groups.empty())
        return 0.0;
    updateGoodsAveragePrice();
    double sum = 0.0;
    forEachCounted(groups, [&sum](GoodsBean& line) {
        if (line.number)
            sum = ArithmeticComputor::add(sum, GoodsCommonHandler::computeGoodsTaxAmount(line));
        if (!line.chargings)
            return;
        for (GoodsBean& addOn : *line.chargings) {
            const double quantity = ArithmeticComputor::multiply(addOn.number.value_or(0.0), line.number.value_or(0.0));
            sum = ArithmeticComputor::add(
                sum, GoodsCommonHandler::computeTaxesAmount(addOn.taxList, addOn.averagePrice.value_or(0.0), quantity));
        }
    });
    return sum;
}

double DeskShopCartController::getOrderPaidAmount()
{
    // The deduction never takes the amount to pay below 0.
    const double goods = std::max(0.0, ArithmeticComputor::subtract(getGoodsTotalAmount(), deduction()));
    const double goodsTaxes = getGoodsTaxesTotalAmount();
    const double orderTaxes = GoodsCommonHandler::computeOrderTaxesAmount(goods);
    return ArithmeticComputor::addWithThreeParams(goods, goodsTaxes, orderTaxes, 2);
}
