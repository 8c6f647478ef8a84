#include "routes/cashier/common/TableKitchen.h"

#include "common/Global.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

namespace {

// Quantities are counted or weighed to three decimals.
constexpr double kKitchenQuantityEpsilon = 0.0005;

Json kitchenRecords()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::tableKitchen);
    const std::optional<Json> json = text ? rk::parse(*text) : std::nullopt;
    return json && json->is_object() ? *json : Json::object();
}

void storeKitchenRecords(const Json& records)
{
    if (records.empty())
        SpUtil::remove(PrefKeys::tableKitchen);
    else
        SpUtil::putString(PrefKeys::tableKitchen, rk::dumpQ(records));
}

// Tables of two shops never share a record.
std::string kitchenKey(qint64 tableId)
{
    return std::to_string(Global::getShopId().value_or(0)) + "/" + std::to_string(tableId);
}

double quantityIn(const Json& record, const char* part, const QString& id)
{
    const Json list = record.is_object() ? record.value(part, Json::object()) : Json::object();
    const Json value = list.is_object() ? list.value(id.toStdString(), Json()) : Json();
    return value.is_number() ? value.get<double>() : 0.0;
}

bool isMain(const GoodsBean& line)
{
    return line.commodityExtraType != 2 && line.addMaterialId && !line.addMaterialId->isEmpty();
}

bool isCurrent(const GoodsBean& line)
{
    return line.updateType != 2 && line.updateType != 3;
}

} // namespace

namespace tablekitchen {

void placed(qint64 tableId, const std::vector<GoodsBean>& lines)
{
    Json records = kitchenRecords();
    Json& record = records[kitchenKey(tableId)];
    if (!record.is_object())
        record = Json::object();
    bool changed = false;
    for (const GoodsBean& line : lines) {
        if (!isMain(line))
            continue;
        // Placed again (a Place order whose answer was lost, sent with the next one): the
        // quantity sent last is the one the order holds.
        record["placed"][line.addMaterialId->toStdString()] = line.number.value_or(0.0);
        changed = true;
    }
    if (changed)
        storeKitchenRecords(records);
}

std::vector<GoodsBean> due(qint64 tableId, const std::vector<GoodsBean>& held)
{
    std::vector<GoodsBean> out;
    const Json records = kitchenRecords();
    const Json record = records.value(kitchenKey(tableId), Json());
    if (!record.is_object())
        return out;
    for (const GoodsBean& line : held) {
        if (!isMain(line) || !isCurrent(line))
            continue;
        const double placedQuantity = quantityIn(record, "placed", *line.addMaterialId);
        if (placedQuantity <= 0.0)
            continue; // another till's dish: that till told the kitchen
        const double holds = std::min(line.number.value_or(0.0), placedQuantity);
        const double left = ArithmeticComputor::subtract(holds, quantityIn(record, "sent", *line.addMaterialId));
        if (left <= kKitchenQuantityEpsilon)
            continue;
        GoodsBean copy = line;
        copy.number = left;
        out.push_back(std::move(copy));
    }
    return out;
}

void sent(qint64 tableId, const std::vector<GoodsBean>& lines)
{
    if (lines.empty())
        return;
    Json records = kitchenRecords();
    Json& record = records[kitchenKey(tableId)];
    if (!record.is_object())
        record = Json::object();
    for (const GoodsBean& line : lines) {
        if (!isMain(line))
            continue;
        const std::string id = line.addMaterialId->toStdString();
        record["sent"][id]
            = ArithmeticComputor::add(quantityIn(record, "sent", *line.addMaterialId), line.number.value_or(0.0));
    }
    storeKitchenRecords(records);
}

void end(qint64 tableId)
{
    Json records = kitchenRecords();
    if (records.erase(kitchenKey(tableId)) > 0)
        storeKitchenRecords(records);
}

} // namespace tablekitchen
