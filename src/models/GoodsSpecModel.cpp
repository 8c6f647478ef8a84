/*
 * Converts the related goods between JSON and a list whose items are one of two record types.
 */
#include "models/GoodsSpecModel.h"

#include "models/RecordKitCode.h"

bool GoodsSpecModel::readRelated(const Json* value, std::optional<std::vector<RelatedGoods>>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    // One bad element makes the whole list none, so false goes back and out stays null.
    auto list = listFromJson<GoodsBaseBean>(*value);
    if (!list)
        return false;
    // Made before the loop so that an empty JSON array gives an empty list, not null.
    out.emplace();
    out->reserve(list->size());
    for (auto& goods : *list)
        out->emplace_back(std::move(goods));
    return true;
}

Json GoodsSpecModel::writeRelated(const std::optional<std::vector<RelatedGoods>>& list)
{
    if (!list)
        return nullptr;
    Json arr = Json::array();
    for (const auto& goods : *list)
        arr.push_back(std::visit([](const auto& g) { return toJson(g); }, goods));
    return arr;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(GoodsSpecModel);
