/*
 * Prepares the add-on choices of a goods line and turns the chosen ones into lines and links of
 * their own. setupAssociatedGoodsLocalId() gives the values their ids and should run first,
 * because buildAssociatedLines() copies those ids as they are to pair each line with its link.
 * Both change the given goods in place.
 */
#include "routes/cashier/goods/GoodsInfoLines.h"

#include "utils/UidGenerator.h"

#include <algorithm>

namespace goodsinfolines {

void setupAssociatedGoodsLocalId(GoodsBean& goods)
{
    if (!goods.associatedList)
        return;
    for (AssociatedBean& group : *goods.associatedList) {
        if (!group.valueList || group.valueList->empty())
            continue;
        // A group whose values are all dropped stays in the list with an empty valueList.
        std::erase_if(*group.valueList, [](const AssociatedGoodsBean& v) { return v.isSelect != true; });
        for (AssociatedGoodsBean& value : *group.valueList) {
            // An id already present is kept, so a repeated set-up does not part a value from lines
            // built earlier.
            if (!value.addMaterialId)
                value.addMaterialId = UidGenerator::getInstance().generateUid();
        }
    }
    // A stable sort leaves groups with the same associatedId in the order they came.
    std::stable_sort(goods.associatedList->begin(), goods.associatedList->end(),
                     [](const AssociatedBean& a, const AssociatedBean& b) { return a.associatedId < b.associatedId; });
}

void buildAssociatedLines(GoodsBean& goods, const std::map<qint64, GoodsBean>& records)
{
    std::vector<GoodsBean> lines;
    std::vector<ChargingRelationItem> items;
    for (const AssociatedBean& group : goods.associatedList.value_or(std::vector<AssociatedBean>{})) {
        for (const AssociatedGoodsBean& value : group.valueList.value_or(std::vector<AssociatedGoodsBean>{})) {
            if (value.number.value_or(0) <= 0 || !value.commodityId)
                continue;
            const auto found = records.find(*value.commodityId);
            // Skipping here leaves out both the line and the link, so the two lists keep equal
            // length and order.
            if (found == records.end())
                continue;
            GoodsBean line = copyOf(found->second);
            line.commodityExtraType = 2;
            line.orderStatus = goods.orderStatus;
            line.tableId = goods.tableId;
            line.tableName = goods.tableName;
            line.addMaterialId = value.addMaterialId;
            line.number = value.number;
            line.isPriceEdit = value.isEditPrice;
            // Without an edited price the line keeps the record's price, while the link takes the
            // value's. With a record at 5 and a value at 4, the line is 4 if edited and otherwise
            // 5; the link is 4 both times.
            if (value.isEditPrice == true)
                line.sellPrice = value.sellPrice;
            lines.push_back(std::move(line));

            ChargingRelationItem item;
            item.id = value.id;
            item.commodityId = value.commodityId;
            item.name = value.name;
            item.commodityNum = value.number;
            item.sellPrice = value.sellPrice;
            item.addMaterialId = value.addMaterialId;
            item.associatedId = value.associatedId;
            item.valueId = value.valueId;
            items.push_back(std::move(item));
        }
    }
    // Both lists are replaced, not extended, so building again adds no duplicates and no choices
    // leave them empty.
    goods.chargings = std::move(lines);
    goods.chargingRelationItems = std::move(items);
}

} // namespace goodsinfolines
