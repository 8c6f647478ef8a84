/*
 * Stores the goods lines of tables that have no deskOrderId yet as one JSON array in the
 * preferences, and gives them back for the same user, shop and table. Saving replaces the table's
 * earlier entry; reading either removes the entry or leaves it in place. Lines are returned only
 * when the table's stime equals the stored one. Each call reads the array afresh, so nothing is
 * cached between calls.
 */
#include "routes/cashier/restaurant/KeptDeskLines.h"

#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

namespace {

// A missing setting, unreadable text or JSON that is not an array all count as no entries.
Json keptEntries()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::keptDeskLines);
    const std::optional<Json> json = text ? rk::parse(*text) : std::nullopt;
    return json && json->is_array() ? *json : Json::array();
}

// An empty array removes the setting and reports success; otherwise a write without a result
// counts as failed.
bool storeKeptEntries(const Json& entries)
{
    if (entries.empty()) {
        SpUtil::remove(PrefKeys::keptDeskLines);
        return true;
    }
    return SpUtil::putString(PrefKeys::keptDeskLines, rk::dumpQ(entries)).value_or(false);
}

// A missing id becomes JSON null, and null equals null, so lines kept without a shop are found
// only without a shop.
Json idOrNull(std::optional<qint64> id)
{
    return id ? Json(*id) : Json();
}

bool sameTable(const Json& entry, std::optional<qint64> userId, std::optional<qint64> shopId, qint64 tableId)
{
    return entry.value("userId", Json()) == idOrNull(userId) && entry.value("shopId", Json()) == idOrNull(shopId)
        && entry.value("tableId", Json()) == Json(tableId);
}

} // namespace

// True only when at least one table had lines and the write succeeded; having nothing to keep also
// gives false.
bool KeptDeskLines::keep(const std::vector<DeskModel>& desks, std::optional<qint64> userId,
                         std::optional<qint64> shopId)
{
    Json entries = keptEntries();
    bool kept = false;
    for (const DeskModel& desk : desks) {
        if (!desk.id || !desk.orderGroups)
            continue;
        Json lines = Json::array();
        for (const DeskOrderType& group : *desk.orderGroups)
            for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                if (!line.deskOrderId)
                    lines.push_back(toJson(line));
        // A table without such lines is passed over, and an entry stored for it earlier stays.
        if (lines.empty())
            continue;
        Json others = Json::array();
        for (const Json& entry : entries)
            if (!sameTable(entry, userId, shopId, *desk.id))
                others.push_back(entry);
        others.push_back(Json{{"userId", idOrNull(userId)},
                              {"shopId", idOrNull(shopId)},
                              {"tableId", *desk.id},
                              {"stime", desk.stime ? Json(desk.stime->toStdString()) : Json()},
                              {"lines", std::move(lines)}});
        // The next table builds on this result, so one write at the end covers them all.
        entries = std::move(others);
        kept = true;
    }
    return kept && storeKeptEntries(entries);
}

std::vector<GoodsBean> KeptDeskLines::take(const DeskModel& desk, std::optional<qint64> userId,
                                           std::optional<qint64> shopId)
{
    return readKept(desk, userId, shopId, true);
}

// Leaves the stored copy alone, which lets showKeptLines display the lines without using them up.
std::vector<GoodsBean> KeptDeskLines::peek(const DeskModel& desk, std::optional<qint64> userId,
                                           std::optional<qint64> shopId)
{
    return readKept(desk, userId, shopId, false);
}

std::vector<GoodsBean> KeptDeskLines::readKept(const DeskModel& desk, std::optional<qint64> userId,
                                               std::optional<qint64> shopId, bool remove)
{
    std::vector<GoodsBean> lines;
    if (!desk.id)
        return lines;
    Json entries = keptEntries();
    Json rest = Json::array();
    bool found = false;
    for (const Json& entry : entries) {
        if (!sameTable(entry, userId, shopId, *desk.id)) {
            rest.push_back(entry);
            continue;
        }
        // Set before stime is compared, so take also drops an entry whose lines it does not
        // return.
        found = true;
        const Json sitting = desk.stime ? Json(desk.stime->toStdString()) : Json();
        if (entry.value("stime", Json()) != sitting)
            continue; // another sitting of the table: these lines are not its own
        // A line that cannot be read back is skipped and the others still return.
        for (const Json& line : entry.value("lines", Json::array()))
            if (std::optional<GoodsBean> read = fromJson<GoodsBean>(line))
                lines.push_back(std::move(*read));
    }
    if (found && remove)
        storeKeptEntries(rest);
    return lines;
}
