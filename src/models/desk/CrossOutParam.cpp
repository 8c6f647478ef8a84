#include "models/desk/CrossOutParam.h"

std::vector<CrossOutParam> CrossOutParam::fromLines(const std::vector<GoodsBean>& chosen, CrossOutGoodsParam::Mode mode)
{
    std::vector<CrossOutParam> groups;
    for (const GoodsBean& line : chosen) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CrossOutParam& g) { return g.id == line.deskOrderId; });
        if (group == groups.end()) {
            CrossOutParam fresh;
            fresh.id = line.deskOrderId;
            fresh.details = std::vector<CrossOutGoodsParam>{};
            groups.push_back(std::move(fresh));
            group = std::prev(groups.end());
        }
        group->details->push_back(CrossOutGoodsParam::fromLine(line, mode));
    }
    return groups;
}
