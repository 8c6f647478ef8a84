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

// The records as last read or written, with the text they came from: every read of a table asks
// what is due, and a big party's record is parsed again only when its text changed.
struct KitchenRecordsSeen {
    QString text;
    Json records = Json::object();
};

KitchenRecordsSeen& kitchenRecordsSeen()
{
    static KitchenRecordsSeen seen;
    return seen;
}

const Json& kitchenRecords()
{
    KitchenRecordsSeen& seen = kitchenRecordsSeen();
    const QString text = SpUtil::getString(PrefKeys::tableKitchen).value_or(QString());
    if (text != seen.text || text.isEmpty()) {
        const std::optional<Json> json = text.isEmpty() ? std::nullopt : rk::parse(text);
        seen.records = json && json->is_object() ? *json : Json::object();
        seen.text = text;
    }
    return seen.records;
}

void storeKitchenRecords(Json records)
{
    KitchenRecordsSeen& seen = kitchenRecordsSeen();
    if (records.empty()) {
        SpUtil::remove(PrefKeys::tableKitchen);
        seen = KitchenRecordsSeen{};
        return;
    }
    seen.text = rk::dumpQ(records);
    seen.records = std::move(records);
    SpUtil::putString(PrefKeys::tableKitchen, seen.text);
}

// Tables of two shops never share a record.
std::string kitchenKey(qint64 tableId)
{
    return std::to_string(Global::getShopId().value_or(0)) + "/" + std::to_string(tableId);
}

double quantityIn(const Json& record, const char* part, const QString& id)
{
    // Looked up in place: a big party's lists are never copied per dish.
    const auto list = record.find(part);
    if (list == record.end() || !list->is_object())
        return 0.0;
    const auto value = list->find(id.toStdString());
    return value != list->end() && value->is_number() ? value->get<double>() : 0.0;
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
        storeKitchenRecords(std::move(records));
}

std::vector<GoodsBean> due(qint64 tableId, const std::vector<GoodsBean>& held)
{
    std::vector<GoodsBean> out;
    const Json& records = kitchenRecords();
    const auto found = records.find(kitchenKey(tableId));
    if (found == records.end() || !found->is_object())
        return out;
    const Json& record = *found;
    for (const GoodsBean& line : held) {
        if (!isDish(line))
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
    storeKitchenRecords(std::move(records));
}

bool isDish(const GoodsBean& line)
{
    return isMain(line) && isCurrent(line);
}

void end(qint64 tableId)
{
    Json records = kitchenRecords();
    if (records.erase(kitchenKey(tableId)) > 0)
        storeKitchenRecords(std::move(records));
}

} // namespace tablekitchen
