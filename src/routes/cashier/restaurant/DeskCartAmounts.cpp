// The amounts the table cart shows under its lines: goods and original totals, discount,
// goods taxes on the average prices, and the amount to pay. They are worked out as settlement
// charges the lines handed to it: each line and each add-on in cents, the points deduction in
// cents and never more than the goods.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

namespace {

// A line still to be paid: current, and not checked out, unless the checked-out dishes are the
// table's order saved unpaid that the cart collects (collecting).
bool counts(const GoodsBean& line, bool collecting)
{
    return (collecting || line.orderStatus != 1) && line.updateType != 2 && line.updateType != 3;
}

// The deduction chosen, in cents, and no more than the goods it comes off.
double deductionOf(double goodsTotal)
{
    const MemberController* member = MemberController::current();
    const double chosen = member ? ArithmeticComputor::multiply(member->pointDeductionAmount(), 1.0, 2) : 0.0;
    return std::clamp(chosen, 0.0, std::max(goodsTotal, 0.0));
}

bool taxesOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isRate;
}

// Hands each counted line of the groups to take, in order.
template <class Group, class Take>
void forEachCounted(const std::vector<Group*>& groups, bool collecting, Take take)
{
    for (Group* group : groups) {
        if (!group->goods)
            continue;
        for (auto& line : *group->goods)
            if (counts(line, collecting))
                take(line);
    }
}

// Sum of price x quantity over the counted lines and their add-ons (per unit of the line), each
// term in cents as settlement charges it.
template <class Price>
double total(const std::vector<const DeskOrderType*>& groups, bool collecting, Price price)
{
    double sum = 0.0;
    forEachCounted(groups, collecting, [&](const GoodsBean& line) {
        sum = ArithmeticComputor::add(sum, ShopCartSeam::lineAmountAt(line, price));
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
    return total(getDeskOrderList(), _collectsUnpaid,
                 [](const GoodsBean& line) { return line.sellPrice.value_or(0.0); });
}

double DeskShopCartController::getOriginalTotalAmount() const
{
    return total(getDeskOrderList(), _collectsUnpaid, [](const GoodsBean& line) { return line.priceBeforeDiscount(); });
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
    const double goodsTotal = total({groups.begin(), groups.end()}, _collectsUnpaid,
                                    [](const GoodsBean& line) { return line.sellPrice.value_or(0.0); });
    const double factor = goodsTotal > 0.0
        ? ArithmeticComputor::divide(ArithmeticComputor::subtract(goodsTotal, deductionOf(goodsTotal)), goodsTotal)
        : 1.0;
    forEachCounted(groups, _collectsUnpaid, [factor](GoodsBean& line) {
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
    forEachCounted(groups, _collectsUnpaid, [&sum](GoodsBean& line) {
        if (line.number)
            sum = ArithmeticComputor::add(sum, GoodsCommonHandler::computeGoodsTaxAmount(line));
        if (!line.chargings)
            return;
        for (GoodsBean& addOn : *line.chargings) {
            const double quantity = ShopCartSeam::addOnQuantity(addOn, line);
            sum = ArithmeticComputor::add(
                sum, GoodsCommonHandler::computeTaxesAmount(addOn.taxList, addOn.averagePrice.value_or(0.0), quantity));
        }
    });
    return sum;
}

double DeskShopCartController::getOrderPaidAmount()
{
    // The deduction never takes the goods, and so their taxes, below 0.
    const double goodsTotal = getGoodsTotalAmount();
    const double goods = ArithmeticComputor::subtract(goodsTotal, deductionOf(goodsTotal));
    const double goodsTaxes = getGoodsTaxesTotalAmount();
    // Order taxes in cents, as settlement charges them.
    const double orderTaxes = ArithmeticComputor::multiply(GoodsCommonHandler::computeOrderTaxesAmount(goods), 1.0, 2);
    return ArithmeticComputor::addWithThreeParams(goods, goodsTaxes, orderTaxes, 2);
}
