#include "routes/cashier/common/TableKitchen.h"

#include "common/Global.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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

// The records as the preferences hold them now, parsed again only when their text changed
// (another process or a test wrote them).
Json& kitchenRecords()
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

// Writes the records as changed in place: no copy of every table's record per change.
void storeKitchenRecords()
{
    KitchenRecordsSeen& seen = kitchenRecordsSeen();
    if (seen.records.empty()) {
        if (!seen.text.isEmpty())
            SpUtil::remove(PrefKeys::tableKitchen);
        seen = KitchenRecordsSeen{};
        return;
    }
    seen.text = rk::dumpQ(seen.records);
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

// The table's record, made when it has none.
Json& recordOf(Json& records, qint64 tableId)
{
    Json& record = records[kitchenKey(tableId)];
    if (!record.is_object())
        record = Json::object();
    return record;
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
    if (std::none_of(lines.begin(), lines.end(), &isMain))
        return;
    Json& record = recordOf(kitchenRecords(), tableId);
    for (const GoodsBean& line : lines) {
        if (!isMain(line))
            continue;
        // Placed again (a Place order whose answer was lost, sent with the next one): the
        // quantity sent last is the one the order holds.
        record["placed"][line.addMaterialId->toStdString()] = line.number.value_or(0.0);
    }
    storeKitchenRecords();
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
    if (std::none_of(lines.begin(), lines.end(), &isMain))
        return;
    Json& record = recordOf(kitchenRecords(), tableId);
    for (const GoodsBean& line : lines) {
        if (!isMain(line))
            continue;
        const std::string id = line.addMaterialId->toStdString();
        record["sent"][id]
            = ArithmeticComputor::add(quantityIn(record, "sent", *line.addMaterialId), line.number.value_or(0.0));
    }
    storeKitchenRecords();
}

bool isDish(const GoodsBean& line)
{
    return isMain(line) && isCurrent(line);
}

void edited(qint64 tableId, const GoodsBean& before, const GoodsBean& after)
{
    if (!isMain(before) || !isMain(after))
        return;
    Json& record = recordOf(kitchenRecords(), tableId);
    const std::string id = after.addMaterialId->toStdString();
    // Another till's dish: the kitchen had what the order held before the edit.
    if (*before.addMaterialId == *after.addMaterialId && quantityIn(record, "placed", *before.addMaterialId) <= 0.0)
        record["sent"][id] = before.number.value_or(0.0);
    record["placed"][id] = isCurrent(after) ? after.number.value_or(0.0) : 0.0;
    storeKitchenRecords();
}

void editPrinted(qint64 tableId, const GoodsBean& after)
{
    if (!isMain(after))
        return;
    Json& record = recordOf(kitchenRecords(), tableId);
    record["sent"][after.addMaterialId->toStdString()] = after.number.value_or(0.0);
    storeKitchenRecords();
}

void moved(qint64 fromTableId, qint64 toTableId)
{
    if (fromTableId == toTableId)
        return;
    Json& records = kitchenRecords();
    const auto from = records.find(kitchenKey(fromTableId));
    if (from == records.end())
        return;
    Json record = std::move(*from);
    records.erase(kitchenKey(fromTableId));
    if (record.is_object()) {
        // Dish ids are the tills' own, unique: the two parties' dishes never share one.
        Json& target = recordOf(records, toTableId);
        for (const char* part : {"placed", "sent"})
            if (const auto list = record.find(part); list != record.end() && list->is_object())
                for (auto it = list->begin(); it != list->end(); ++it)
                    target[part][it.key()] = it.value();
    }
    storeKitchenRecords();
}

void end(qint64 tableId)
{
    if (kitchenRecords().erase(kitchenKey(tableId)) > 0)
        storeKitchenRecords();
}

void endAll(const std::vector<qint64>& tableIds)
{
    Json& records = kitchenRecords();
    std::size_t erased = 0;
    for (qint64 tableId : tableIds)
        erased += records.erase(kitchenKey(tableId));
    if (erased > 0)
        storeKitchenRecords();
}

} // namespace tablekitchen
