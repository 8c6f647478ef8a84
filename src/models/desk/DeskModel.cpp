/*
 * Converts goods lines by key between a JSON object and a vector of pairs, for the
 * makeOrderGoodsMap entry of DeskModel::fields().
 */
#include "models/desk/DeskModel.h"

#include "models/RecordKitCode.h"

namespace deskjson {

bool readGoodsLinesByKey(const Json* value, std::optional<GoodsLinesByKey>& out)
{
    // Cleared first, so a failed read leaves null and not an earlier value. An absent or null
    // value is a success.
    out.reset();
    if (!value || value->is_null())
        return true;
    if (!value->is_object())
        return false;
    GoodsLinesByKey map;
    for (auto it = value->begin(); it != value->end(); ++it) {
        auto lines = listFromJson<GoodsBean>(it.value());
        if (!lines)
            return false;
        map.emplace_back(QString::fromStdString(it.key()), std::move(*lines));
    }
    out = std::move(map);
    return true;
}

Json writeGoodsLinesByKey(const std::optional<GoodsLinesByKey>& map)
{
    if (!map)
        return nullptr;
    Json out = Json::object();
    // Assigning by key means a later pair with the same key replaces the earlier one.
    for (const auto& [key, lines] : *map)
        out[key.toStdString()] = listToJson(lines);
    return out;
}

} // namespace deskjson

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(DeskModel);
