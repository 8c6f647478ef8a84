/*
 * Turns the server lines of one table pre-order into nested cart lines. Each detail goes through
 * OrderDetail::convertGood and is stamped with values of the order. Then the lines are split into
 * main lines and add-ons, and each add-on that a main line claims is moved into that line's
 * chargings. Conversion is all or nothing: the first line that fails ends it. The flag reader
 * serves the isFictitious field when a record is read.
 */
#include "models/desk/DeskOrderModel.h"

#include "models/RecordKitCode.h"
#include "utils/MLog.h"

#include <QHash>

namespace deskjson {

// A false return makes the read fail. Floats such as 1.0 and text such as "1" fall through to the
// end and leave out untouched, while an integer that int64Of cannot deliver fails with out empty.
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
                // The position is put before the inner key, so a bad practice text in the third
                // line is reported as "details[2].wayValue".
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
    // Null or empty details are a success with no lines, which callers can tell from the null of a
    // failed conversion.
    if (lines.empty())
        return lines;

    std::vector<GoodsBean> mains;
    std::vector<GoodsBean> addOns;
    // convertGood turns a missing commodity type into 1, so such a line counts as a main line.
    // Both lists keep the order of the details.
    for (GoodsBean& line : lines)
        (line.commodityExtraType == 2 ? addOns : mains).push_back(std::move(line));

    // Each relation id names one add-on line: index the first main line naming it, then
    // hang every add-on once under that line. An add-on without an id links to nothing.
    QHash<QString, std::size_t> ownerOf;
    for (std::size_t i = 0; i < mains.size(); ++i) {
        if (!mains[i].chargingRelationItems)
            continue;
        for (const ChargingRelationItem& item : *mains[i].chargingRelationItems)
            if (item.addMaterialId && !item.addMaterialId->isEmpty())
                if (!ownerOf.contains(*item.addMaterialId))
                    ownerOf.insert(*item.addMaterialId, i);
    }
    for (GoodsBean& addOn : addOns) {
        if (!addOn.addMaterialId || addOn.addMaterialId->isEmpty())
            continue;
        const auto owner = ownerOf.constFind(*addOn.addMaterialId);
        if (owner == ownerOf.constEnd())
            continue;
        GoodsBean& main = mains[*owner];
        if (!main.chargings)
            main.chargings = std::vector<GoodsBean>{};
        main.chargings->push_back(std::move(addOn));
    }
    // An order made up of add-on lines alone therefore gives an empty list, not a failure.
    return mains;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(DeskOrderModel);
