/*
 * Groups chosen lines by pre-order in one pass, with a map from order id to position in the
 * result.
 */
#include "models/desk/CrossOutParam.h"

#include "models/RecordKitCode.h"
#include <unordered_map>

std::vector<CrossOutParam> CrossOutParam::fromLines(const std::vector<GoodsBean>& chosen, CrossOutGoodsParam::Mode mode)
{
    std::vector<CrossOutParam> groups;
    std::unordered_map<std::optional<qint64>, std::size_t> groupOf; // order id -> its group
    for (const GoodsBean& line : chosen) {
        // The index is stored only for a new id: orders 7, 9, 7 get 0, 1, 0. Lines with a null id
        // share one group. An index stays valid when push_back reallocates.
        auto [at, fresh] = groupOf.try_emplace(line.deskOrderId, groups.size());
        if (fresh) {
            CrossOutParam group;
            group.id = line.deskOrderId;
            group.details = std::vector<CrossOutGoodsParam>{};
            groups.push_back(std::move(group));
        }
        groups[at->second].details->push_back(CrossOutGoodsParam::fromLine(line, mode));
    }
    return groups;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(CrossOutParam);
