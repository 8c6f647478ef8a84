/*
 * Keeps payment posts that are still unanswered, so that a later attempt at the same sale can find
 * them. Entries are stored per owner through heldsaves as a JSON list of path, payload and sale
 * lines, and keyOf() gives each its identity. A second list, held only in memory, ties keys to
 * live settlements. hold() adds to both lists, settle() removes from both, and saleOf() uses both
 * to match a settlement with a held post.
 */
#include "routes/cashier/settlement/payment/HeldPosts.h"

#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/HeldSaves.h"

#include <QPointer>

#include <utility>

#include <nlohmann/json.hpp>

namespace heldposts {

namespace {

const QString kHeldPostsKind = QStringLiteral("unansweredPayments");
constexpr const char* kHeldSalePath = "OrderOffline/save";

// The settlement each held post was sent for, while it lives: a sale without lines (a
// recharge) is found again only through it.
std::vector<std::pair<std::string, QPointer<SettlementController>>>& settlementsOfPosts()
{
    static std::vector<std::pair<std::string, QPointer<SettlementController>>> kept;
    return kept;
}

Json heldList(const heldsaves::Owner& owner = heldsaves::Owner::current())
{
    const std::optional<Json> kept = heldsaves::find(kHeldPostsKind, owner);
    // A stored value that is missing or not an array is read as an empty list.
    return kept && kept->is_array() ? *kept : Json::array();
}

void keepList(const Json& list, const heldsaves::Owner& owner = heldsaves::Owner::current())
{
    heldsaves::keep(kHeldPostsKind, owner, list.empty() ? std::nullopt : std::optional<Json>(list));
}

// The entry must be a JSON object, as value() throws on other types; callers check this first.
Held heldOf(const Json& entry)
{
    Held held;
    held.path = QString::fromStdString(entry.value("path", std::string()));
    held.payload = entry.value("payload", Json());
    for (const Json& line : entry.value("lines", Json::array())) {
        const Json id = line.is_object() ? line.value("id", Json()) : Json();
        const Json number = line.is_object() ? line.value("number", Json()) : Json();
        // A line without a string id is left out, since it could not be matched; a missing number
        // becomes 0.
        if (id.is_string())
            held.lines.push_back(
                Line{QString::fromStdString(id.get<std::string>()), number.is_number() ? number.get<double>() : 0.0});
    }
    return held;
}

std::string keyOfEntry(const Json& entry)
{
    // An entry that is not an object gets the empty key. A real key contains at least the space
    // between path and body, so the two cannot be equal.
    return entry.is_object()
        ? keyOf(QString::fromStdString(entry.value("path", std::string())), entry.value("payload", Json()))
        : std::string();
}

Json linesOf(const SettlementController* settlement)
{
    Json lines = Json::array();
    if (!settlement || !settlement->settleInfoParam.goodsBeans)
        return lines;
    for (const GoodsBean& line : *settlement->settleInfoParam.goodsBeans)
        if (line.addMaterialId && !line.addMaterialId->isEmpty())
            lines.push_back(Json{{"id", line.addMaterialId->toStdString()}, {"number", line.number.value_or(0.0)}});
    return lines;
}

std::optional<qint64> tableOf(const Json& payload)
{
    const Json table = payload.is_object() ? payload.value("tableId", Json()) : Json();
    return table.is_number_integer() ? std::optional<qint64>(table.get<qint64>()) : std::nullopt;
}

bool sameSale(const Held& held, const std::string& key, const SettlementController* settlement)
{
    // A post counts as the settlement's own if it was sent for that very object, if both name the
    // same table, or if they share at least one line id. Quantities are not compared. The
    // settlement must not be null here; saleOf() makes sure of that.
    for (const auto& [heldKey, kept] : settlementsOfPosts())
        if (heldKey == key && kept == settlement)
            return true;
    const std::optional<qint64> table = tableOf(held.payload);
    if (table && settlement->deskModel && settlement->deskModel->id == table)
        return true;
    if (settlement->settleInfoParam.goodsBeans)
        for (const GoodsBean& line : *settlement->settleInfoParam.goodsBeans)
            for (const Line& heldLine : held.lines)
                if (line.addMaterialId && *line.addMaterialId == heldLine.id)
                    return true;
    return false;
}

} // namespace

std::string keyOf(const QString& path, Json body)
{
    // Two bodies that differ only in createTime get the same key, so a repeated post is
    // recognised. The body is taken by value, so the caller's payload keeps its time.
    if (body.is_object())
        body.erase("createTime");
    return path.toStdString() + ' ' + body.dump();
}

void hold(const heldsaves::Owner& owner, const QString& path, const Json& payload, SettlementController* settlement)
{
    const std::string key = keyOf(path, payload);
    Json list = Json::array();
    // Sent again, it stays the sale of the lines it was first sent for.
    Json lines = linesOf(settlement);
    for (const Json& entry : heldList(owner)) {
        // An entry with the same key is replaced and goes to the end, with its earlier lines.
        // Holding A again in a list of A, B, C gives B, C, A.
        if (keyOfEntry(entry) != key)
            list.push_back(entry);
        else
            lines = entry.value("lines", Json::array());
    }
    list.push_back(Json{{"path", path.toStdString()}, {"payload", payload}, {"lines", lines}});
    keepList(list, owner);
    auto& kept = settlementsOfPosts();
    // This also drops pairs whose settlement has been destroyed, so the list does not grow with
    // dead pointers, and it leaves one pair per key once the new one is added.
    std::erase_if(kept, [&](const auto& p) { return p.first == key || !p.second; });
    kept.emplace_back(key, settlement);
}

std::optional<Held> find(const std::string& key)
{
    for (const Json& entry : heldList())
        if (entry.is_object() && keyOfEntry(entry) == key)
            return heldOf(entry);
    return std::nullopt;
}

void settle(const heldsaves::Owner& owner, const std::string& key)
{
    std::erase_if(settlementsOfPosts(), [&](const auto& p) { return p.first == key; });
    const Json before = heldList(owner);
    Json list = Json::array();
    for (const Json& entry : before)
        if (keyOfEntry(entry) != key)
            list.push_back(entry);
    // The list is written back only when an entry was removed.
    if (list.size() != before.size())
        keepList(list, owner);
}

std::optional<Held> saleOf(const SettlementController* settlement)
{
    // A refund never matches a held sale. Otherwise the entries are tried in list order and the
    // first match wins.
    if (!settlement || settlement->isRefund)
        return std::nullopt;
    for (const Json& entry : heldList()) {
        if (!entry.is_object())
            continue;
        Held held = heldOf(entry);
        if (held.path == QLatin1String(kHeldSalePath) && sameSale(held, keyOfEntry(entry), settlement))
            return held;
    }
    return std::nullopt;
}

void forgetAll()
{
    settlementsOfPosts().clear();
    // The stored list emptied here is the current owner's, while the links to settlements are
    // dropped for all keys.
    keepList(Json::array());
}

} // namespace heldposts
