/*
 * Keeps the demo's areas, tables and pre-orders in memory and answers the requests that read or
 * change them. The constructor sets up the tables first and then the pre-orders, which copy facts
 * from them. Pre-orders belong to a table by tableId, and their isDelete gives the stage: -1 not
 * ordered, 0 ordered, 1 paid. Joint tables point at a group record in the same list through
 * relationDesk, while merged ones list each other in spellIds. Several methods rebuild the lists,
 * after which earlier pointers from desk() are dead.
 */
#include "DemoTables.h"
#include "DemoReply.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using demo::fail;
using demo::idOf;
using demo::ok;

// The group record sits in the same list as the tables and is found by the same desk(), so its id
// must stay clear of theirs, which run from 101 to 703. DemoTableOperations numbers its groups
// from 950 on.
constexpr qint64 kGroupId = 900;

// Local time counted back from the present moment, so the seeded tables look in use whenever the
// demo starts: 42 minutes at 12:00:00 gives 11:18:00.
std::string minutesAgo(int minutes)
{
    return QDateTime::currentDateTime().addSecs(-60 * minutes).toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

// Only the exact texts "true" and "1" count; an empty text or "True" is false.
bool truthy(const QString& text)
{
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

// A members value that is no array counts as an empty list, and bindMember() then finds nobody.
DemoTables::DemoTables(const Json& catalogue, const Json& members)
    : _goods(catalogue.value("goods", Json::array()))
    , _members(members.is_array() ? members : Json::array())
{
    // More areas than the table map's area bar shows at once, so its arrows have work to do.
    _areas = Json::array({Json{{"id", 1}, {"areaName", "Main hall"}}, Json{{"id", 2}, {"areaName", "Terrace"}},
                          Json{{"id", 3}, {"areaName", "Private rooms"}}, Json{{"id", 4}, {"areaName", "Bar counter"}},
                          Json{{"id", 5}, {"areaName", "Garden"}}, Json{{"id", 6}, {"areaName", "Second floor"}},
                          Json{{"id", 7}, {"areaName", "Banquet hall"}}});
    // Must come before addPreOrders(), which looks the tables up without a check and copies their
    // name, area, start time and diners.
    addDesks();
    addPreOrders();
}

// A table's id is its area's id times 100 plus its number there, so A03 is 103 and B04 is 404. The
// states below and the pre-orders refer to tables by these ids.
void DemoTables::addDesks()
{
    // A table starts free, with no diners, start time, member or group.
    const auto add = [this](qint64 id, qint64 areaId, const char* area, const QString& name, qint64 capacity) {
        _desks.push_back(Json{{"id", id},
                              {"areaId", areaId},
                              {"areaName", area},
                              {"deskName", name.toStdString()},
                              {"status", 1},
                              {"capacity", capacity},
                              {"dinersNum", 0},
                              {"stime", nullptr},
                              {"isRelation", 0},
                              {"relationDesk", nullptr},
                              {"spellIds", nullptr},
                              {"memberId", nullptr},
                              {"memberPhone", nullptr}});
    };
    // 22 tables in the hall: more than one page of the table map.
    for (int i = 1; i <= 22; ++i)
        add(100 + i, 1, "Main hall", QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), i % 3 == 0 ? 6 : 4);
    for (int i = 1; i <= 6; ++i)
        add(200 + i, 2, "Terrace", QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), 2);
    for (int i = 1; i <= 4; ++i)
        add(300 + i, 3, "Private rooms", QStringLiteral("Room %1").arg(i), 10);
    for (int i = 1; i <= 8; ++i)
        add(400 + i, 4, "Bar counter", QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    for (int i = 1; i <= 5; ++i)
        add(500 + i, 5, "Garden", QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), 4);
    for (int i = 1; i <= 10; ++i)
        add(600 + i, 6, "Second floor", QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), i % 2 == 0 ? 6 : 4);
    for (int i = 1; i <= 3; ++i)
        add(700 + i, 7, "Banquet hall", QStringLiteral("Banquet %1").arg(i), 12);

    // Puts an added table into use. The looked-up pointer isn't checked, so the id must be one of
    // those added above.
    const auto set = [this](qint64 id, qint64 status, qint64 diners, int minutes) {
        Json& d = *desk(id);
        d["status"] = status;
        d["dinersNum"] = diners;
        d["stime"] = minutesAgo(minutes);
    };
    set(102, 2, 2, 5);
    set(103, 3, 4, 42);
    set(104, 3, 3, 75);
    set(105, 4, 2, 130);
    set(106, 5, 5, 95);
    set(107, 3, 2, 20);
    set(112, 3, 2, 12);
    set(403, 2, 1, 3);
    set(404, 3, 1, 18);
    set(602, 4, 5, 150);
    set(605, 3, 4, 200);
    // A member bound to an ordered table, and one left on a free table.
    for (qint64 id : {qint64(107), qint64(108)}) {
        (*desk(id))["memberId"] = 5001;
        (*desk(id))["memberPhone"] = "13900139000";
    }
    // A joint group of two terrace tables; the group's own record has no area.
    for (qint64 id : {qint64(205), qint64(206)}) {
        set(id, 3, 2, 33);
        (*desk(id))["isRelation"] = 1;
        (*desk(id))["relationDesk"] = kGroupId;
        (*desk(id))["relationName"] = "T05+T06";
    }
    // The record has isRelation 3 where its members have 1, and its relationDesk is its own id, so
    // a search by relationDesk finds members and record alike. Its 4 diners are the 2 of T05 plus
    // the 2 of T06.
    _desks.push_back(Json{{"id", kGroupId},
                          {"areaId", nullptr},
                          {"areaName", nullptr},
                          {"deskName", "T05+T06"},
                          {"status", 3},
                          {"capacity", 4},
                          {"dinersNum", 4},
                          {"stime", minutesAgo(33)},
                          {"isRelation", 3},
                          {"relationDesk", kGroupId},
                          {"spellIds", nullptr},
                          {"memberId", nullptr},
                          {"memberPhone", nullptr},
                          {"relationName", "T05+T06"}});
    // Two private rooms merged into one order.
    for (qint64 id : {qint64(303), qint64(304)}) {
        set(id, 3, 8, 55);
        (*desk(id))["isRelation"] = 2;
        (*desk(id))["spellIds"] = "303,304";
    }
}

// Builds a pre-order line from a catalogue entry. localId becomes addMaterialId, the key by which
// savePreOrders() and crossOut() tell lines apart, so each line of a pre-order needs its own.
Json DemoTables::line(qint64 goodsId, double count, const QString& localId) const
{
    Json goods;
    // The goods must be in the catalogue: without a match the value stays null, and reading fields
    // from a null JSON value throws.
    for (const auto& g : _goods)
        if (idOf(g.value("id", Json())) == goodsId)
            goods = g;
    // One unit price fills all three price fields, whatever the count is.
    const Json price = goods.value("sellPrice", Json(0.0));
    return Json{{"commodityId", goodsId},
                {"name", goods.value("name", Json())},
                {"totalPrice", price},
                {"price", price},
                {"discountAfterPrice", price},
                {"buyingPrice", goods.value("buyPrice", Json())},
                {"count", count},
                {"unit", goods.value("unit", Json())},
                {"barcode", goods.value("barcode", Json())},
                {"type", goods.value("type", Json(1))},
                {"tastes", ""},
                {"isEditPrice", 0},
                {"commodityType", 1},
                {"updateType", 1},
                {"addMaterialId", localId.toStdString()},
                {"taxList", goods.value("taxList", Json())}};
}

// Takes a snapshot of the table: a later change to its name, area or diners doesn't reach a
// pre-order already made.
Json DemoTables::preOrder(const Json& table, qint64 state, Json details)
{
    // The counter moves on with every call, so no two calls get the same id.
    const qint64 id = _nextPreOrderId++;
    // For a joint member such as T05 the table's relationDesk makes fictitiousId 900 and
    // isFictitious true. For tables that are single, merged or a group's own record isFictitious
    // is false.
    return Json{{"id", id},
                {"shopId", 101},
                {"areaId", table.value("areaId", Json())},
                {"areaName", table.value("areaName", Json())},
                {"tableId", table.value("id", Json())},
                {"deskName", table.value("deskName", Json())},
                {"createTime", table.value("stime", Json())},
                {"number", QStringLiteral("PO%1").arg(id).toStdString()},
                {"isDelete", state},
                {"peopleNum", table.value("dinersNum", Json())},
                {"fictitiousId", table.value("relationDesk", Json())},
                {"isFictitious", table.value("isRelation", Json(0)) == 1},
                {"details", std::move(details)}};
}

// The pre-orders fit the states set in addDesks(): tables at 3 get state 0, those at 4 or 5 get
// the paid state 1, and table 102 at 2 gets -1.
void DemoTables::addPreOrders()
{
    // Table A03: coffee and a milk tea with half sugar and pearls.
    Json tea = line(2001, 1, QStringLiteral("demo-103-2"));
    // The added goods are JSON kept as text, not as a nested value. The addMaterialId in it is
    // that of the separate pearls line below, which ties the two together.
    tea["sunId"]
        = R"([{"commodityId":2101,"name":"Pearls","commodityNum":1,"sellPrice":2.0,"addMaterialId":"demo-103-2a","associatedId":1,"valueId":1}])";
    tea["wayValue"]
        = R"([{"id":601,"wayId":1,"wayName":"Sugar","valueList":[{"id":612,"wayId":1,"valueId":2,"name":"Half sugar","isCheck":true}]}])";
    // Repeats the valueId of the choice checked in wayValue, with its name in the next field; the
    // two have to agree.
    tea["wayValueId"] = "2";
    tea["wayValueName"] = "Half sugar";
    // The pearls stand in the details as a line of their own beside the tea, set apart by
    // commodityType 2.
    Json pearls = line(2101, 1, QStringLiteral("demo-103-2a"));
    pearls["commodityType"] = 2;
    pearls["type"] = 8;
    _preOrders.push_back(preOrder(*desk(103), 0, Json::array({line(1001, 2, "demo-103-1"), tea, pearls})));
    // Table A04: weighed apples, croissants and an iced lemon tea taken off sale since.
    _preOrders.push_back(preOrder(
        *desk(104), 0,
        Json::array({line(5001, 0.482, "demo-104-1"), line(3001, 3, "demo-104-2"), line(4006, 1, "demo-104-3")})));
    // Checked out tables keep their paid pre-order until they are cleared.
    _preOrders.push_back(preOrder(*desk(105), 1, Json::array({line(1003, 2, "demo-105-1")})));
    _preOrders.push_back(preOrder(*desk(106), 1, Json::array({line(1011, 5, "demo-106-1")})));
    _preOrders.push_back(preOrder(*desk(107), 0, Json::array({line(1002, 2, "demo-107-1")})));
    // Table A12: one muffin for a guest who is no member.
    _preOrders.push_back(preOrder(*desk(112), 0, Json::array({line(3002, 1, "demo-112-1")})));
    // The two members of the joint group each keep a pre-order of their own; findPreOrders()
    // brings them together under the group's id.
    _preOrders.push_back(preOrder(*desk(205), 0, Json::array({line(1011, 2, "demo-205-1")})));
    _preOrders.push_back(preOrder(*desk(206), 0, Json::array({line(3002, 2, "demo-206-1")})));
    // The merged pair shares this one pre-order on table 303. Table 304 has none and is reached
    // only through spellIds.
    _preOrders.push_back(
        preOrder(*desk(303), 0, Json::array({line(1012, 4, "demo-303-1"), line(3003, 4, "demo-303-2")})));
    _preOrders.push_back(preOrder(*desk(404), 0, Json::array({line(3001, 1, "demo-404-1")})));
    _preOrders.push_back(
        preOrder(*desk(605), 0, Json::array({line(1001, 2, "demo-605-1"), line(1012, 1, "demo-605-2")})));
    _preOrders.push_back(preOrder(*desk(602), 1, Json::array({line(1003, 3, "demo-602-1")})));
    // Table A02: a jasmine milk tea with pearls, kept but not ordered yet.
    Json jasmine = line(2003, 1, QStringLiteral("demo-102-1"));
    jasmine["sunId"]
        = R"([{"commodityId":2101,"name":"Pearls","commodityNum":1,"sellPrice":2.0,"addMaterialId":"demo-102-1a","associatedId":2,"valueId":1,"id":721}])";
    jasmine["wayValue"]
        = R"([{"id":601,"wayId":1,"wayName":"Sugar","valueList":[{"id":612,"wayId":1,"valueId":2,"name":"Half sugar","isCheck":true}]},{"id":602,"wayId":2,"wayName":"Ice","valueList":[{"id":622,"wayId":2,"valueId":5,"name":"Less ice","isCheck":true}]}])";
    // The valueIds of both choices checked above, sugar 2 and ice 5, in the same order as the
    // names that follow.
    jasmine["wayValueId"] = "2,5";
    jasmine["wayValueName"] = "Half sugar,Less ice";
    Json jasminePearls = line(2101, 1, QStringLiteral("demo-102-1a"));
    jasminePearls["commodityType"] = 2;
    jasminePearls["type"] = 8;
    // State -1 is what lets a later save with state 0 take these lines over; see savePreOrders().
    _preOrders.push_back(preOrder(*desk(102), -1, Json::array({jasmine, jasminePearls})));
}

// Finds tables and group records alike, and gives null for an unknown id. The pointer leads into
// _desks, so look it up again after the list has grown or been rebuilt.
Json* DemoTables::desk(qint64 id)
{
    for (auto& d : _desks)
        if (idOf(d.value("id", Json())) == id)
            return &d;
    return nullptr;
}

// Casting the const away is sound because the search changes nothing, and the result is const
// again.
const Json* DemoTables::desk(qint64 id) const
{
    return const_cast<DemoTables*>(this)->desk(id);
}

// No reply means the request isn't one for tables. The list and find requests match by path alone,
// while those that change something need the right method too.
std::optional<DemoTables::Reply> DemoTables::answer(const QByteArray& method, const QString& path, const Query& query,
                                                    const Json& body)
{
    if (path == QLatin1String("EsShopArea/list"))
        return Reply{200, ok(Json{{"totalSizes", _areas.size()}, {"totalPages", 1}, {"content", _areas}})};
    if (path == QLatin1String("EsShopDesk/list"))
        return Reply{200, ok(deskPage(query))};
    if (path == QLatin1String("EsShopDesk/editStatus") && method == "PUT")
        return editStatus(body);
    if (path == QLatin1String("EsShopDesk/bindMember") && method == "PUT")
        return bindMember(query, true);
    if (path == QLatin1String("EsShopDesk/clearMember") && method == "PUT")
        return bindMember(query, false);
    if (path == QLatin1String("OrderPre/save") && method == "POST")
        return savePreOrders(body);
    if (path == QLatin1String("OrderPre/find"))
        return Reply{200, ok(findPreOrders(query))};
    if (path == QLatin1String("OrderPre/getDeskListByCommodityId"))
        return Reply{200, ok(desksByCommodity(query))};
    if (path == QLatin1String("OrderPre/alreadyDetail") && method == "POST")
        return crossOut(body);
    // Matched by its beginning, since the shop and table ids follow in the path itself.
    if (path.startsWith(QLatin1String("OrderPre/delete/")) && method == "PATCH")
        return deletePreOrders(path);
    return std::nullopt;
}

// The filters narrow the list together: a table must pass each one given, and one not given lets
// all through. Paging comes after filtering, so the totals count the matches and not all tables.
Json DemoTables::deskPage(const Query& query) const
{
    const qint64 areaId = demo::queryId(query, "areaId");
    const qint64 relationDesk = demo::queryId(query, "relationDesk");
    QSet<qint64> statuses;
    for (const QString& s : query.value(QStringLiteral("statusList")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        statuses.insert(s.trimmed().toLongLong());
    // A single "status" counts only when "statusList" named none.
    if (statuses.isEmpty() && query.contains(QStringLiteral("status")))
        statuses.insert(demo::queryId(query, "status"));
    // With "303,304" only those two tables remain, which is how a merged set can be listed.
    QSet<qint64> spell;
    for (const QString& s : query.value(QStringLiteral("spellIds")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        spell.insert(s.trimmed().toLongLong());
    Json matched = Json::array();
    for (const auto& d : _desks) {
        if (areaId > 0 && idOf(d.value("areaId", Json())) != areaId)
            continue;
        if (!statuses.isEmpty() && !statuses.contains(idOf(d.value("status", Json()))))
            continue;
        // A joint group's query lists its members and the group's own record.
        const qint64 relation = idOf(d.value("isRelation", Json()));
        if (relationDesk > 0
            && (idOf(d.value("relationDesk", Json())) != relationDesk || (relation != 1 && relation != 3)))
            continue;
        if (!spell.isEmpty() && !spell.contains(idOf(d.value("id", Json()))))
            continue;
        matched.push_back(d);
    }
    // Both values are held in range: a page below 1 becomes the first, a size lies between 1 and
    // 1000, or is 20 when not given. The upper limits also keep the product of the two small.
    const qint64 page = std::clamp<qint64>(demo::queryId(query, "page"), 1, 100000);
    const qint64 size
        = query.contains(QStringLiteral("size")) ? std::clamp<qint64>(demo::queryId(query, "size"), 1, 1000) : 20;
    const qint64 total = qint64(matched.size());
    Json content = Json::array();
    // Page 2 of the hall's 22 tables at size 20 runs from index 20 to 21. A page past the end
    // gives an empty content, not a failure.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matched[std::size_t(i)]);
    // The division rounds up: 22 tables at 20 a page make (22 + 19) / 20 = 2 pages, and no tables
    // make 0.
    return Json{{"totalSizes", total}, {"totalPages", (total + size - 1) / size}, {"content", content}};
}

// Sets one table to state 1, 2 or 3 itself and passes the group states 10 and 11 on. Others are
// refused; the join and merge states 8 and 9 are DemoTableOperations' work.
DemoTables::Reply DemoTables::editStatus(const Json& body)
{
    if (!body.is_object())
        return fail(QStringLiteral("No table given"));
    // Has to come before the look-up by "id", because this state names its tables in "list".
    if (idOf(body.value("status", Json())) == 10)
        return editGroupStatus(body, 10);
    Json* d = desk(idOf(body.value("id", Json())));
    if (!d)
        return fail(QStringLiteral("No such table"));
    const qint64 status = idOf(body.value("status", Json()));
    const qint64 diners = idOf(body.value("dinersNum", Json()));
    const qint64 current = idOf(d->value("status", Json()));
    // Here "id" is that of the group's record, which desk() finds like any table.
    if (status == 11)
        return editGroupStatus(body, status);
    if (status < 1 || status > 3)
        return fail(QStringLiteral("Not available in the demo back office"));
    // Without a number of diners, state 2 is taken only for a free table. With a number it also
    // passes for a table in use, whose count then changes.
    if (status == 2 && diners == 0 && current != 1)
        return fail(QStringLiteral("The table is not free"));
    if (status == 1) {
        // The table is cleared: its diners, its start time and its paid orders go.
        (*d)["dinersNum"] = 0;
        (*d)["stime"] = nullptr;
        const qint64 tableId = idOf(d->value("id", Json()));
        Json left = Json::array();
        // Only this table's paid pre-orders are left out; those of other tables and the unpaid
        // ones are carried over.
        for (const auto& order : _preOrders)
            if (idOf(order.value("tableId", Json())) != tableId || idOf(order.value("isDelete", Json())) != 1)
                left.push_back(order);
        _preOrders = left;
        // This may rebuild _desks and leave d dangling, so the id was saved above and the table is
        // looked up again before its state is written.
        leaveJointGroup(*d);
        d = desk(tableId);
    } else {
        // The start time is set only when the table leaves the free state, so going from 2 to 3
        // keeps the time the guests came.
        if (current == 1)
            (*d)["stime"] = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
        // State 3 sent without diners keeps the count the table has; state 2 writes it even when
        // it is 0.
        if (diners > 0 || status == 2)
            (*d)["dinersNum"] = diners;
    }
    (*d)["status"] = status;
    return {200, ok()};
}

DemoTables::Reply DemoTables::bindMember(const Query& query, bool bind)
{
    Json* d = desk(demo::queryId(query, "id"));
    if (!d)
        return fail(QStringLiteral("No such table"));
    // Taking the member off needs no memberId, and a table without one is no failure.
    if (!bind) {
        (*d)["memberId"] = nullptr;
        (*d)["memberPhone"] = nullptr;
        return {200, ok()};
    }
    const qint64 memberId = demo::queryId(query, "memberId");
    // Only a member from the known list can be bound. The phone comes from that list, not from the
    // request.
    for (const auto& member : _members)
        if (idOf(member.value("id", Json())) == memberId) {
            (*d)["memberId"] = memberId;
            (*d)["memberPhone"] = member.value("phone", Json());
            return {200, ok()};
        }
    return fail(QStringLiteral("No such member"));
}

// Each pre-order sent replaces the one of the same table and state and takes its lines out of that
// table's earlier states.
DemoTables::Reply DemoTables::savePreOrders(const Json& body)
{
    if (!body.is_array())
        return fail(QStringLiteral("No orders to save"));
    // Every table is checked before the first write, so one unknown table refuses the whole batch
    // and nothing is half saved.
    for (const auto& order : body) {
        Json* table = desk(idOf(order.value("tableId", Json())));
        if (!order.is_object() || !table)
            return fail(QStringLiteral("No such table"));
    }
    for (const auto& order : body) {
        const qint64 tableId = idOf(order.value("tableId", Json()));
        // A pre-order sent without isDelete counts as not ordered.
        const qint64 state = idOf(order.value("isDelete", Json(-1)));
        const Json details = order.value("details", Json::array()).is_array() ? order["details"] : Json::array();
        // The line keys of this pre-order, used below to find the same lines in earlier states.
        QSet<std::string> sent;
        for (const auto& detail : details)
            sent.insert(detail.value("addMaterialId", std::string()));
        Json left = Json::array();
        std::optional<qint64> keptId;
        // Walks all pre-orders and gathers those that stay, leaving out the replaced one and those
        // that end up empty.
        for (auto& existing : _preOrders) {
            const bool sameTable = idOf(existing.value("tableId", Json())) == tableId;
            const qint64 existingState = idOf(existing.value("isDelete", Json(-1)));
            if (sameTable && existingState == state) {
                // The new version goes on under the old id, so marks sent to crossOut() with that
                // id still find it.
                keptId = idOf(existing.value("id", Json()));
                continue;
            }
            // Lines committed now leave the not-ordered pre-order.
            if (sameTable && existingState < state) {
                // When state 0 arrives with "demo-102-1", that line leaves table 102's pre-order
                // of state -1. The pearls "demo-102-1a" leave it only if they were sent as well.
                Json remaining = Json::array();
                for (const auto& detail : existing.value("details", Json::array()))
                    if (!sent.contains(detail.value("addMaterialId", std::string())))
                        remaining.push_back(detail);
                existing["details"] = remaining;
                // Nothing is left to order, so the earlier pre-order goes altogether.
                if (remaining.empty())
                    continue;
            }
            left.push_back(existing);
        }
        _preOrders = left;
        if (state == -1 && details.empty())
            continue; // an empty not-ordered body removes that pre-order
        // Starts from the table's facts, which the fields sent then override. The id drawn here is
        // given up when an earlier one is kept.
        Json saved = preOrder(*desk(tableId), state, details);
        if (keptId)
            saved["id"] = *keptId;
        // Without a createTime in the body the table's start time stays.
        saved["createTime"] = order.value("createTime", saved["createTime"]);
        saved["salesmanId"] = order.value("salesmanId", Json());
        saved["salesman"] = order.value("salesman", Json());
        saved["peopleNum"] = order.value("peopleNum", Json());
        saved["isFictitious"] = order.value("isFictitious", Json(false));
        saved["fictitiousId"] = order.value("fictitiousId", Json());
        _preOrders.push_back(saved);
        Json& table = *desk(tableId);
        // An ordered pre-order puts the table at 3. Any other touches only a free table, so
        // keeping further lines unsent on a table at 3 doesn't lower its state.
        if (state == 0)
            table["status"] = 3;
        else if (idOf(table.value("status", Json())) == 1) {
            table["status"] = 2;
            table["stime"] = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
        }
    }
    return {200, ok()};
}

// With isFictitious set, tableId is a group's id: 900 gives the pre-orders of T05 and T06. Either
// link is enough, the pre-order's own fictitiousId or its table's relationDesk, so one saved
// without a fictitiousId is found through its table.
Json DemoTables::findPreOrders(const Query& query) const
{
    const qint64 tableId = demo::queryId(query, "tableId");
    const bool group = truthy(query.value(QStringLiteral("isFictitious")));
    Json found = Json::array();
    for (const auto& order : _preOrders) {
        const qint64 orderTable = idOf(order.value("tableId", Json()));
        bool match = orderTable == tableId;
        if (group && !match) {
            // The whole joint group: its virtual table and every member table.
            match = idOf(order.value("fictitiousId", Json())) == tableId;
            for (const auto& d : _desks)
                if (idOf(d.value("id", Json())) == orderTable && idOf(d.value("relationDesk", Json())) == tableId)
                    match = true;
        }
        if (match)
            found.push_back(order);
    }
    return found;
}

// A joint group's members take a new status together (10), or the group is dissolved (11).
DemoTables::Reply DemoTables::editGroupStatus(const Json& body, qint64 status)
{
    if (status == 10) {
        const Json list = body.value("list", Json::array());
        if (!list.is_array() || list.empty())
            return fail(QStringLiteral("No table given"));
        // All members are checked first, so an unknown table stops the request before any state
        // has changed.
        for (const auto& member : list)
            if (!member.is_object() || !desk(idOf(member.value("id", Json()))))
                return fail(QStringLiteral("No such table"));
        for (const auto& member : list) {
            Json& d = *desk(idOf(member.value("id", Json())));
            d["status"] = idOf(member.value("status", Json()));
            // A missing or zero count leaves the diners as they are.
            if (const qint64 diners = idOf(member.value("dinersNum", Json())); diners > 0)
                d["dinersNum"] = diners;
            // The group's record follows each member in turn and so ends with the state of the
            // last one in the list.
            if (Json* group = desk(idOf(d.value("relationDesk", Json()))))
                (*group)["status"] = d["status"];
        }
        return {200, ok()};
    }
    const qint64 groupId = idOf(body.value("id", Json()));
    Json* group = desk(groupId);
    // Only a group's own record, with isRelation 3, can be dissolved; a member's id is refused.
    if (!group || idOf(group->value("isRelation", Json())) != 3)
        return fail(QStringLiteral("No such joint group"));
    for (auto& d : _desks)
        if (idOf(d.value("relationDesk", Json())) == groupId && idOf(d.value("isRelation", Json())) == 1) {
            // The members become single tables again but keep their state, diners and pre-orders.
            d["isRelation"] = 0;
            d["relationDesk"] = nullptr;
            d["relationName"] = nullptr;
        }
    // Now the record itself goes. The rebuilt list makes the group pointer above invalid, so it
    // must not be used from here on.
    Json keptDesks = Json::array();
    for (const auto& d : _desks)
        if (idOf(d.value("id", Json())) != groupId)
            keptDesks.push_back(d);
    _desks = keptDesks;
    // Pre-orders placed on the group's record go with it, since their table no longer exists.
    Json keptOrders = Json::array();
    for (const auto& order : _preOrders)
        if (idOf(order.value("tableId", Json())) != groupId)
            keptOrders.push_back(order);
    _preOrders = keptOrders;
    return {200, ok()};
}

// Takes a cleared table out of its group; the last member to leave takes the group's record along.
// Since _desks may be rebuilt, the caller must not use its reference afterwards.
void DemoTables::leaveJointGroup(Json& table)
{
    if (idOf(table.value("isRelation", Json())) != 1)
        return;
    const qint64 groupId = idOf(table.value("relationDesk", Json()));
    // The table is unmarked before the search below, which would otherwise find it and keep an
    // empty group alive.
    table["isRelation"] = 0;
    table["relationDesk"] = nullptr;
    table["relationName"] = nullptr;
    // Another member is still there, so the group lives on: clearing T05 leaves record 900 to T06,
    // and clearing T06 too removes it.
    for (const auto& d : _desks)
        if (idOf(d.value("relationDesk", Json())) == groupId && idOf(d.value("isRelation", Json())) == 1)
            return;
    Json kept = Json::array();
    for (const auto& d : _desks)
        if (idOf(d.value("id", Json())) != groupId || idOf(d.value("isRelation", Json())) != 3)
            kept.push_back(d);
    _desks = kept;
    Json keptOrders = Json::array();
    for (const auto& order : _preOrders)
        if (idOf(order.value("tableId", Json())) != groupId)
            keptOrders.push_back(order);
    _preOrders = keptOrders;
}

// Gives the table's name and number of diners for an order, or an empty object when the order
// names no known table.
Json DemoTables::tableFacts(const Json& order) const
{
    const Json* table = order.is_object() ? desk(idOf(order.value("tableId", Json()))) : nullptr;
    if (!table)
        return Json::object();
    qint64 diners = idOf(table->value("dinersNum", Json()));
    // A group's diners are summed afresh from its members, as they may have changed since the
    // record was made. Asking for isRelation 1 keeps out the record, whose relationDesk is its own
    // id: T05 and T06 give 2 + 2 = 4.
    if (idOf(table->value("isRelation", Json())) == 3) {
        diners = 0;
        const Json groupId = table->value("id", Json());
        for (const auto& d : _desks)
            if (d.value("relationDesk", Json()) == groupId && idOf(d.value("isRelation", Json())) == 1)
                diners += idOf(d.value("dinersNum", Json()));
    }
    return Json{{"tableNumber", table->value("deskName", Json())}, {"dinnerNumber", diners}};
}

// Served marks of pre-order lines; the counts stay until changed again.
DemoTables::Reply DemoTables::crossOut(const Json& body)
{
    if (!body.is_array())
        return fail(QStringLiteral("No dishes given"));
    for (const auto& marks : body) {
        const qint64 orderId = idOf(marks.value("id", Json()));
        for (auto& order : _preOrders) {
            // An id that matches no pre-order is passed over, and the reply is still a success.
            if (idOf(order.value("id", Json())) != orderId || !order.contains("details"))
                continue;
            for (const auto& mark : marks.value("details", Json::array()))
                for (auto& detail : order["details"])
                    if (detail.value("addMaterialId", Json()) == mark.value("addMaterialId", Json())) {
                        // The counts sent replace the old ones instead of adding to them, so the
                        // same marks sent twice change nothing more.
                        detail["alreadyCount"] = mark.value("alreadyCount", Json());
                        detail["cancelAlreadyCount"] = mark.value("cancelAlreadyCount", Json());
                    }
        }
    }
    return {200, ok()};
}

// "OrderPre/delete/{shop}/{table}": the table's open pre-orders go; paid ones stay.
DemoTables::Reply DemoTables::deletePreOrders(const QString& path)
{
    // "OrderPre/delete/101/103" splits into four parts, the last being the table. Another number
    // of parts or a table id that is no number is refused; the shop part isn't looked at.
    const QStringList parts = path.split(QLatin1Char('/'));
    bool numeric = parts.size() == 4;
    const qint64 tableId = numeric ? parts[3].toLongLong(&numeric) : 0;
    if (!numeric || !desk(tableId))
        return fail(QStringLiteral("No such table"));
    // Both open states go, ordered and not ordered, and the table's own state stays as it is.
    Json left = Json::array();
    for (const auto& order : _preOrders)
        if (idOf(order.value("tableId", Json())) != tableId || idOf(order.value("isDelete", Json())) == 1)
            left.push_back(order);
    _preOrders = left;
    return {200, ok()};
}

// Marks an order's table as paid together with all tables tied to it. An order without a known
// table, such as a counter sale, changes nothing.
void DemoTables::checkOutOrder(const Json& order)
{
    if (!order.is_object())
        return;
    const qint64 tableId = idOf(order.value("tableId", Json()));
    const Json* table = desk(tableId);
    if (!table)
        return;
    // The ids are gathered first, as a set, so each table is checked out once however many ways it
    // is found.
    QSet<qint64> tables{tableId};
    const qint64 relation = idOf(table->value("isRelation", Json()));
    for (const auto& d : _desks) {
        const qint64 id = idOf(d.value("id", Json()));
        // A joint group (its own record or a member): every member and the record.
        const qint64 group = relation == 3 ? tableId : idOf(table->value("relationDesk", Json()));
        // For an order on T05 the group is 900, which brings in T05, T06 and record 900; an order
        // on the record itself gives the same three.
        if ((relation == 1 || relation == 3) && (idOf(d.value("relationDesk", Json())) == group || id == group))
            tables.insert(id);
        // Merged tables: the tables listed together.
        if (relation == 2) {
            const Json spellIds = table->value("spellIds", Json());
            const QString spell
                = spellIds.is_string() ? QString::fromStdString(spellIds.get<std::string>()) : QString();
            // Compares whole ids after splitting, so 30 wouldn't match within "303,304".
            if (spell.split(QLatin1Char(',')).contains(QString::number(id)))
                tables.insert(id);
        }
    }
    for (qint64 id : tables)
        checkOutTable(id);
}

// Turns all of the table's pre-orders into paid ones, those not ordered yet included, and sets the
// table to 4. They stay until editStatus() clears the table with state 1.
void DemoTables::checkOutTable(qint64 tableId)
{
    for (auto& order : _preOrders)
        if (idOf(order.value("tableId", Json())) == tableId)
            order["isDelete"] = 1;
    if (Json* d = desk(tableId))
        (*d)["status"] = 4;
}
