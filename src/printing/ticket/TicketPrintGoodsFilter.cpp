#include "printing/ticket/TicketPrintGoodsFilter.h"

#include <algorithm>

namespace {
bool contains(const std::optional<std::vector<qint64>>& ids, const std::optional<qint64>& id)
{
    return ids && id && std::find(ids->begin(), ids->end(), *id) != ids->end();
}
} // namespace

std::vector<TicketPrintGoodsInfoBean>
TicketPrintGoodsFilter::doFilter(const TicketPrinterConfiguration& configuration,
                                 const std::vector<TicketPrintGoodsInfoBean>& lines)
{
    const qint64 scope = configuration.printGoodtype.value_or(1);
    if (scope != 2 && scope != 3)
        return lines;
    std::vector<TicketPrintGoodsInfoBean> kept;
    for (const auto& line : lines) {
        // The category picker hands back first-level categories chosen whole and second-level
        // ones: a line is in when either of its categories was chosen.
        const bool inCategory = contains(configuration.goddsType, line.categoryId)
            || contains(configuration.goddsType, line.subCategoryId);
        const bool in = scope == 2 ? inCategory : contains(configuration.goddsIds, line.goodsId);
        if (in)
            kept.push_back(line);
    }
    return kept;
}
