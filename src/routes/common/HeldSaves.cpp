/*
 * Stores the held saves as one JSON array under a single preference key, each entry carrying its
 * kind, user id, shop id and the save itself. find reads the array and keep rewrites it whole,
 * both picking entries through ownedBy.
 */
#include "routes/common/HeldSaves.h"

#include "common/Global.h"
#include "models/RecordKit.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

namespace heldsaves {

namespace {

Json heldEntries()
{
    // Missing text, text that does not parse and JSON that is no array all count as nothing held;
    // the next keep then replaces them.
    const std::optional<QString> text = SpUtil::getString(PrefKeys::heldSaves);
    const std::optional<Json> json = text ? rk::parse(*text) : std::nullopt;
    return json && json->is_array() ? *json : Json::array();
}

Json idOrNull(std::optional<qint64> id)
{
    // An absent id is written as null, so an owner without a user or shop id still matches its own
    // entry.
    return id ? Json(*id) : Json();
}

bool ownedBy(const Json& entry, const QString& kind, const Owner& owner)
{
    // The object check must come first, as value() throws on any other JSON type.
    return entry.is_object() && entry.value("kind", Json()) == Json(kind.toStdString())
        && entry.value("userId", Json()) == idOrNull(owner.userId)
        && entry.value("shopId", Json()) == idOrNull(owner.shopId);
}

} // namespace

Owner Owner::current()
{
    return Owner{Global::getUserId(), Global::getShopId()};
}

std::optional<Json> find(const QString& kind, const Owner& owner)
{
    for (const Json& entry : heldEntries())
        if (ownedBy(entry, kind, owner) && entry.contains("save"))
            return entry["save"];
    return std::nullopt;
}

void keep(const QString& kind, const Owner& owner, const std::optional<Json>& save)
{
    Json rest = Json::array();
    // Drops this owner's earlier save of the kind; entries of other kinds, cashiers and shops are
    // carried over untouched.
    for (const Json& entry : heldEntries())
        if (!ownedBy(entry, kind, owner))
            rest.push_back(entry);
    if (save)
        rest.push_back(Json{{"kind", kind.toStdString()},
                            {"userId", idOrNull(owner.userId)},
                            {"shopId", idOrNull(owner.shopId)},
                            {"save", *save}});
    // With nothing left the key is removed instead of storing an empty array.
    if (rest.empty()) {
        SpUtil::remove(PrefKeys::heldSaves);
        return;
    }
    // A failed write is only logged, and the caller is not told.
    if (!SpUtil::putString(PrefKeys::heldSaves, rk::dumpQ(rest)).value_or(false))
        MLog::d(QStringLiteral("HeldSaves"), kind, QStringLiteral("the held save could not be written"));
}

} // namespace heldsaves
