/*
 * Wraps pre-orders as groups for the cart page: covert has convertGoods build the nested lines and
 * copies the order's head fields beside them, and covertOrderModels repeats that for a list.
 */
#include "models/desk/DeskOrderType.h"

#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderModel.h"

DeskOrderType DeskOrderType::creadDeskType(const DeskModel& /*table*/)
{
    DeskOrderType group;
    group.goods = std::vector<GoodsBean>{};
    return group;
}

std::optional<DeskOrderType> DeskOrderType::covert(const DeskOrderModel& order, ReadError* err)
{
    auto goods = DeskOrderModel::convertGoods(order, err);
    if (!goods)
        return std::nullopt;
    // isSelect and isExpand stay unset, as a pre-order has no such state.
    DeskOrderType group;
    group.id = order.id;
    group.createTime = order.createTime;
    group.number = order.number;
    group.isDelete = order.isDelete;
    group.goods = std::move(*goods);
    return group;
}

std::optional<std::vector<DeskOrderType>>
DeskOrderType::covertOrderModels(const std::optional<std::vector<DeskOrderModel>>& orders, ReadError* err)
{
    std::vector<DeskOrderType> groups;
    if (!orders)
        return groups;
    for (const DeskOrderModel& order : *orders) {
        auto group = covert(order, err);
        // One order that fails discards the groups already built, so a caller gets the whole list
        // or none.
        if (!group)
            return std::nullopt;
        groups.push_back(std::move(*group));
    }
    return groups;
}
