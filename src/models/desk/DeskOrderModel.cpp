#include "models/desk/DeskOrderModel.h"

#include "utils/MLog.h"

namespace deskjson {

bool readFictitiousFlag(const Json* value, std::optional<qint64>& out)
{
    if (!value || value->is_null()) {
        out = 0;
        return true;
    }
    if (value->is_number_integer()) {
        out = rk::int64Of(*value);
        return out.has_value();
    }
    if (value->is_boolean()) {
        out = value->get<bool>() ? 1 : 0;
        return true;
    }
    return false;
}

} // namespace deskjson

std::optional<std::vector<GoodsBean>> DeskOrderModel::convertGoods(const DeskOrderModel& order, ReadError* err)
{
    std::vector<GoodsBean> lines;
    if (order.details) {
        std::size_t index = 0;
        for (const OrderDetail& detail : *order.details) {
            MLog::d(QStringLiteral("DeskOrderModel"), QStringLiteral("convertGoods"), detail.name.value_or(QString()));
            ReadError inner;
            auto line = OrderDetail::convertGood(detail, &inner);
            if (!line) {
                if (err)
                    *err = {"details[" + std::to_string(index) + "]." + inner.key, inner.reason};
                return std::nullopt;
            }
            line->tableId = order.tableId;
            line->orderStatus = order.isDelete;
            line->deskOrderId = order.id;
            lines.push_back(std::move(*line));
            ++index;
        }
    }
    if (lines.empty())
        return lines;

    std::vector<GoodsBean> mains;
    std::vector<GoodsBean> addOns;
    for (GoodsBean& line : lines)
        (line.commodityExtraType == 2 ? addOns : mains).push_back(std::move(line));

    for (const GoodsBean& addOn : addOns) {
        for (GoodsBean& main : mains) {
            if (!main.chargingRelationItems)
                continue;
            const bool linked = std::any_of(
                main.chargingRelationItems->begin(), main.chargingRelationItems->end(),
                [&](const ChargingRelationItem& item) { return item.addMaterialId == addOn.addMaterialId; });
            if (!linked)
                continue;
            if (!main.chargings)
                main.chargings = std::vector<GoodsBean>{};
            main.chargings->push_back(addOn);
        }
    }
    return mains;
}
