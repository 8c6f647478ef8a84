/*
 * Joins, merges and swaps tables, and merges their pre-orders, by writing straight into the two
 * lists its owner handed over. answer() picks the operation by path, method and, for a state
 * change, by the state sent; no reply means the request belongs elsewhere. Each operation makes
 * its checks before its first write, so a refusal leaves both lists as they were. The pointers
 * from desk() point into the table list and hold only until it grows, so join() appends its group
 * record last.
 */
#include "DemoTableOperations.h"
#include "DemoReply.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

using demo::fail;
using demo::idOf;
using demo::ok;

std::string now()
{
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

} // namespace

DemoTableOperations::DemoTableOperations(Json* desks, Json* preOrders) : _desks(desks), _preOrders(preOrders) { }

std::optional<DemoTableOperations::Reply> DemoTableOperations::answer(const QByteArray& method, const QString& path,
                                                                      const Query& query, const Json& body)
{
    if (path == QLatin1String("EsShopDesk/editStatus") && method == "PUT" && body.is_object()) {
        const qint64 status = idOf(body.value("status", Json()));
        if (status == 8)
            return join(body);
        if (status == 9)
            return mergeTables(body);
        // Other states are not refused here but handed back, since DemoTables::editStatus() deals
        // with them.
        return std::nullopt;
    }
    if (path == QLatin1String("OrderPre/updateDeskId") && method == "PATCH")
        return changeDesk(query);
    if (path == QLatin1String("OrderPre/consolidateOrders") && method == "PATCH")
        return consolidateOrders(query);
    return std::nullopt;
}

Json* DemoTableOperations::desk(qint64 id)
{
    for (auto& d : *_desks)
        if (idOf(d.value("id", Json())) == id)
            return &d;
    return nullptr;
}

// Gives pointers into the table list, in the order the ids were sent. One unknown or already
// grouped table turns the whole request down.
std::optional<std::vector<Json*>> DemoTableOperations::groupMembers(const Json& body)
{
    const Json ids = body.value("relationId", Json::array());
    if (!ids.is_array() || ids.size() < 2)
        return std::nullopt;
    std::vector<Json*> members;
    for (const auto& id : ids) {
        Json* d = desk(idOf(id));
        if (!d || idOf(d->value("isRelation", Json())) != 0)
            return std::nullopt;
        // A table named twice is taken once, so join() doesn't count its diners or its name twice.
        if (std::find(members.begin(), members.end(), d) == members.end())
            members.push_back(d);
    }
    return members;
}

// The group gets the highest state of its members and the sum of their diners: a free A01 and an
// A03 at state 3 with 4 diners give "A01+A03", state 3, 4 diners.
DemoTableOperations::Reply DemoTableOperations::join(const Json& body)
{
    const std::optional<std::vector<Json*>> members = groupMembers(body);
    if (!members)
        return fail(QStringLiteral("These tables cannot be joined"));
    QStringList names;
    qint64 status = 1;
    qint64 diners = 0;
    for (const Json* d : *members) {
        const qint64 state = idOf(d->value("status", Json()));
        if (state == 4 || state == 5)
            return fail(QStringLiteral("A checked-out table cannot be joined"));
        names << QString::fromStdString(d->value("deskName", std::string()));
        status = std::max(status, state);
        diners += idOf(d->value("dinersNum", Json()));
    }
    // The id is drawn only after the last check, so a refused join uses none up.
    const qint64 groupId = _nextGroupId++;
    const std::string name = names.join(QLatin1Char('+')).toStdString();
    for (Json* d : *members) {
        (*d)["isRelation"] = 1;
        (*d)["relationDesk"] = groupId;
        (*d)["relationName"] = name;
    }
    // Appending may move the whole list and leave the member pointers dangling, so it comes after
    // the last write through them. The start time is the present moment, or null while all members
    // are free.
    _desks->push_back(Json{{"id", groupId},
                           {"areaId", nullptr},
                           {"areaName", nullptr},
                           {"deskName", name},
                           {"status", status},
                           {"capacity", members->front()->value("capacity", Json(4))},
                           {"dinersNum", diners},
                           {"stime", status > 1 ? Json(now()) : Json()},
                           {"isRelation", 3},
                           {"relationDesk", groupId},
                           {"spellIds", nullptr},
                           {"memberId", nullptr},
                           {"memberPhone", nullptr},
                           {"relationName", name}});
    return {200, ok()};
}

// No group record is made here: the members point at each other through spellIds, and those still
// free take over the state and start time of the table in "id".
DemoTableOperations::Reply DemoTableOperations::mergeTables(const Json& body)
{
    const std::optional<std::vector<Json*>> members = groupMembers(body);
    if (!members)
        return fail(QStringLiteral("These tables cannot be merged"));
    const Json* current = desk(idOf(body.value("id", Json())));
    if (!current)
        return fail(QStringLiteral("No such table"));
    const Json status = current->value("status", Json(1));
    const Json stime = current->value("stime", Json());
    QStringList ids;
    for (const Json* d : *members)
        ids << QString::number(idOf(d->value("id", Json())));
    for (Json* d : *members) {
        (*d)["isRelation"] = 2;
        (*d)["spellIds"] = ids.join(QLatin1Char(',')).toStdString();
        // A member already in use keeps its own state and start time.
        if (idOf(d->value("status", Json())) == 1) {
            (*d)["status"] = status;
            (*d)["stime"] = stime;
        }
    }
    return {200, ok()};
}

// A pre-order with isDelete 1 is paid; it stays with its table until that is cleared.
bool DemoTableOperations::holdsPaidOrder(qint64 tableId) const
{
    return std::any_of(_preOrders->begin(), _preOrders->end(), [tableId](const Json& order) {
        return idOf(order.value("tableId", Json())) == tableId && idOf(order.value("isDelete", Json())) == 1;
    });
}

// Resets the table's own fields only. Its pre-orders stay, so callers move them off first.
void DemoTableOperations::makeFree(Json& table)
{
    table["status"] = 1;
    table["dinersNum"] = 0;
    table["stime"] = nullptr;
    table["memberId"] = nullptr;
    table["memberPhone"] = nullptr;
}

DemoTableOperations::Reply DemoTableOperations::changeDesk(const Query& query)
{
    Json* out = desk(demo::queryId(query, "oldDeskId"));
    Json* in = desk(demo::queryId(query, "deskId"));
    if (!out || !in || out == in)
        return fail(QStringLiteral("No such table"));
    if (idOf(in->value("status", Json())) != 1 || idOf(in->value("isRelation", Json())) != 0)
        return fail(QStringLiteral("The table is not free"));
    // The id is read once, ahead of the loop that compares each pre-order with it.
    const qint64 outId = idOf(out->value("id", Json()));
    for (auto& order : *_preOrders)
        if (idOf(order.value("tableId", Json())) == outId) {
            // Pre-orders carry copies of the table's name and area, so these must change along
            // with tableId.
            order["tableId"] = in->value("id", Json());
            order["deskName"] = in->value("deskName", Json());
            order["areaId"] = in->value("areaId", Json());
            order["areaName"] = in->value("areaName", Json());
        }
    // Must run before makeFree(), which wipes these very fields on the old table.
    for (const char* key : {"status", "dinersNum", "stime", "memberId", "memberPhone"})
        (*in)[key] = out->value(key, Json());
    makeFree(*out);
    return {200, ok()};
}

// Each pre-order of the old table either adds its lines to the new table's pre-order of the same
// state or, when there is none, changes table as a whole.
DemoTableOperations::Reply DemoTableOperations::consolidateOrders(const Query& query)
{
    Json* out = desk(demo::queryId(query, "oldDeskId"));
    Json* in = desk(demo::queryId(query, "deskId"));
    if (!out || !in || out == in)
        return fail(QStringLiteral("No such table"));
    const qint64 outId = idOf(out->value("id", Json()));
    const qint64 inId = idOf(in->value("id", Json()));
    if (holdsPaidOrder(outId) || holdsPaidOrder(inId))
        return fail(QStringLiteral("A paid order cannot be merged"));
    Json& orders = *_preOrders;
    // Emptied pre-orders are only marked here and dropped after the loop; erasing them at once
    // would shift the indexes and the pre-order that "same" points at.
    std::vector<bool> moved(orders.size(), false);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        Json& order = orders[i];
        if (idOf(order.value("tableId", Json())) != outId)
            continue;
        const qint64 state = idOf(order.value("isDelete", Json(-1)));
        Json* same = nullptr;
        // The search covers pre-orders handed over earlier in this loop too, so a second one of
        // the same state joins the first.
        for (auto& o : orders)
            if (idOf(o.value("tableId", Json())) == inId && idOf(o.value("isDelete", Json(-1))) == state)
                same = &o;
        if (same) {
            // Joins the in table's order of the same state.
            if (!same->contains("details") || !(*same)["details"].is_array())
                (*same)["details"] = Json::array();
            for (const auto& detail : order.value("details", Json::array()))
                (*same)["details"].push_back(detail);
            moved[i] = true;
        } else {
            order["tableId"] = inId;
            order["deskName"] = in->value("deskName", Json());
            order["areaId"] = in->value("areaId", Json());
            order["areaName"] = in->value("areaName", Json());
        }
        // An ordered pre-order lifts the table to 3. Any other only takes a free table to 2, so a
        // table at 3 isn't lowered.
        if (state == 0)
            (*in)["status"] = 3;
        else if (idOf(in->value("status", Json())) == 1)
            (*in)["status"] = 2;
    }
    Json kept = Json::array();
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (!moved[i])
            kept.push_back(orders[i]);
    orders = kept;
    // A start time the new table already has wins over the old table's.
    if (!in->contains("stime") || (*in)["stime"].is_null())
        (*in)["stime"] = out->value("stime", Json());
    // The guests come along: their count adds up, and their member stays with the order when
    // the in table has none.
    const qint64 diners = idOf(in->value("dinersNum", Json())) + idOf(out->value("dinersNum", Json()));
    if (diners > 0)
        (*in)["dinersNum"] = diners;
    if (idOf(in->value("memberId", Json())) == 0 && idOf(out->value("memberId", Json())) != 0) {
        (*in)["memberId"] = out->value("memberId", Json());
        (*in)["memberPhone"] = out->value("memberPhone", Json());
    }
    // Comes last, since the start time, diners and member are read from the old table above.
    makeFree(*out);
    return {200, ok()};
}
