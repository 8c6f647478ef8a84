/*
 * Builds a fixed set of call-number orders and pre-orders in memory and answers the requests that
 * list, call, prepare and hand them over. The constructor seeds both arrays; after that answer()
 * picks one by the path prefix, and call, take and prepare change its orders in place, so the next
 * list shows the new counts. An order's stage is not stored: allPrepared and isComplete work it
 * out from each line's count, haveCount and takeCount on every read. Edits therefore have to keep
 * takeCount <= haveCount <= count, or an order lands in the wrong list or never completes.
 */
#include "DemoCallNumbers.h"

#include <cmath>

namespace {

using demo::fail;
using demo::idOf;
using demo::numberOf;
using demo::ok;

// Orders run from 60001 to 60032 and pre-orders from 61001 to 61004, so the ranges stay apart as
// long as there are at most 1000 orders.
constexpr qint64 kFirstCallOrderId = 60001;
constexpr qint64 kFirstCallPreOrderId = 61001;
constexpr int kCallOrderCount = 32;
// Of the 32 orders the first 22 still have dishes to prepare, the next 5 are ready to hand over
// and the last 5 are finished.
constexpr int kCallToPrepare = 22;
constexpr int kCallReady = 5;

// The year-first, zero-padded format matters: listPage sorts these stamps as plain text.
std::string callStamp(const QDateTime& start, int minutesBefore)
{
    return start.addSecs(-60 * minutesBefore).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// Tells whether a line takes part in the preparing and handing over. Lines of type 2 or 3 are
// skipped by both stage checks and by unitLine, so a returned dish cannot hold its order back. A
// line without a type counts.
bool callCounts(const Json& line)
{
    const qint64 type = idOf(line.value("updateType", Json(1)));
    return type != 2 && type != 3;
}

// A boolean query value; none when absent.
std::optional<bool> callFlag(const DemoCallNumbers::Query& query, const char* key)
{
    const QString value = query.value(QString::fromLatin1(key));
    if (value.isEmpty())
        return std::nullopt;
    // Any other text reads as false, so "True" or "yes" filters for the opposite; an empty value
    // does not filter.
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// The string check comes first because "number" and "deskName" are null on many orders, and
// get<std::string>() throws on a null.
bool callTextHas(const Json& order, const char* key, const QString& keyword)
{
    const Json value = order.value(key, Json());
    return value.is_string() && QString::fromStdString(value.get<std::string>()).contains(keyword, Qt::CaseInsensitive);
}

} // namespace

// The catalogue has to be stored before the orders are added, since line() looks dish names up in
// it. The calling type is kept as a function and asked at each take, so a later change of it
// applies at once.
DemoCallNumbers::DemoCallNumbers(const Json& catalogue, std::function<qint64()> callingType, const QDateTime& start)
    : _goods(catalogue.value("goods", Json::array()))
    , _callingType(std::move(callingType))
{
    addOrders(start);
    addPreOrders(start);
}

// Goods missing from the catalogue still give a line, named "Dish" with a null barcode. If two
// goods share an id, the last one is used, as the loop does not stop at the first.
Json DemoCallNumbers::line(qint64 goodsId, double count, double prepared, double taken) const
{
    Json goods = Json::object();
    for (const Json& g : _goods)
        if (idOf(g.value("id", Json())) == goodsId)
            goods = g;
    return Json{{"commodityId", goodsId},
                {"name", goods.value("name", Json("Dish"))},
                {"barcode", goods.value("barcode", Json())},
                {"count", count},
                {"haveCount", prepared},
                {"takeCount", taken},
                {"isPreOrder", false},
                {"addMaterialId", nullptr},
                {"updateType", 1}};
}

// Everything derives from the index i, so each start gives the same orders, only with stamps
// relative to start. Apart from the three long waits, the age is 3 + (i * 17) % 55 minutes,
// between 3 and 57: i = 4 gives 68 % 55 = 13, so 16 minutes.
void DemoCallNumbers::addOrders(const QDateTime& start)
{
    static const qint64 dishes[] = {1002, 1001, 2001, 3001, 1003, 2002, 3002, 1011, 2003, 3003};
    int table = 0;
    for (int i = 0; i < kCallOrderCount; ++i) {
        const qint64 id = kFirstCallOrderId + i;
        const bool toPrepare = i < kCallToPrepare;
        const bool ready = !toPrepare && i < kCallToPrepare + kCallReady;
        // A few waited 40 minutes, longer than the kitchen's half hour.
        const int minutes = i >= 1 && i <= 3 ? 40 : 3 + (i * 17) % 55;
        Json order{{"id", id},
                   {"orderNo", QStringLiteral("CN%1").arg(id).toStdString()},
                   {"orderSource", nullptr},
                   {"tableId", nullptr},
                   {"deskName", nullptr},
                   {"number", nullptr},
                   {"mealCode", QString::number(100 + i).toStdString()},
                   {"createTime", callStamp(start, minutes)},
                   {"isPreOrder", false},
                   {"dinnerType", nullptr},
                   {"sendType", nullptr},
                   {"callCount", 0}};
        // The six cases rotate through the order sources, so each stage of preparation has a mix
        // of them.
        switch (i % 6) {
        case 0:
        case 1:
            order["orderSource"] = 6;
            order["sendType"] = i % 6; // takeout (0) or self-pickup (1)
            break;
        case 2:
            order["orderSource"] = 6;
            order["dinnerType"] = 0;
            break;
        case 3: order["orderSource"] = 5; break;
        case 4:
            order["orderSource"] = 3;
            // Some till orders are known by their number alone.
            if (i % 12 == 4) {
                order["mealCode"] = "";
                // Padded to two digits: i = 4 gives "8804", i = 16 gives "8816".
                order["number"] = QStringLiteral("88%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            }
            break;
        default:
            order["orderSource"] = 3;
            // The table counter moves once per table order: i = 5 is desk "A1" with table id 201,
            // i = 11 is "A2" with 202 and no meal code.
            order["tableId"] = 200 + (++table);
            order["deskName"] = QStringLiteral("A%1").arg(table).toStdString();
            if (table % 2 == 0)
                order["mealCode"] = ""; // known by its table alone
            break;
        }
        Json lines = Json::array();
        const int count = ready ? 2 : 1 + i % 3;
        for (int j = 0; j < count; ++j) {
            const double ordered = 1 + (i + j) % 3;
            double prepared = ordered;
            double taken = ordered;
            if (toPrepare) {
                // The last line is always one portion short, which is what keeps these orders
                // unprepared; the first four have nothing prepared. For i = 7 the two lines order
                // 2 and 3 portions and have 2 and 2 prepared.
                prepared = i < 4 ? 0 : (j == count - 1 ? ordered - 1 : ordered);
                taken = i % 3 == 0 && prepared > 0 ? 1 : 0;
            } else if (ready) {
                // The first dish is handed over and the second still waits, so the order is
                // prepared but not complete.
                taken = j == 0 ? ordered : 0;
            }
            // Steps of 3 through ten distinct dishes, with at most three lines, keep a dish from
            // repeating among these lines.
            Json dish = line(dishes[(i + j * 3) % 10], ordered, prepared, taken);
            if (i % 4 == 1 && j == 0)
                dish["addMaterialId"] = QStringLiteral("am%1").arg(id).toStdString();
            lines.push_back(std::move(dish));
        }
        // One order of each stage gets a returned line: 5 is to prepare, 23 is ready, 28 is
        // finished and stays so despite the line's zero counts.
        if (i == 5 || i == 23 || i == 28) {
            Json returned = line(3003, 1, 0, 0);
            returned["updateType"] = 3; // returned before the kitchen started it
            lines.push_back(std::move(returned));
        }
        order["detailList"] = std::move(lines);
        if (!toPrepare)
            order["callCount"] = ready ? 1 : 2;
        _orders.push_back(std::move(order));
    }
}

// Four pre-orders, one per stage: i = 0 is untouched, i = 1 has one of two portions of the first
// dish prepared, i = 2 is fully prepared with one portion handed over, i = 3 is complete.
void DemoCallNumbers::addPreOrders(const QDateTime& start)
{
    for (int i = 0; i < 4; ++i) {
        const qint64 id = kFirstCallPreOrderId + i;
        Json lines = Json::array();
        lines.push_back(line(1002, 2, i >= 2 ? 2 : i, i == 3 ? 2 : (i == 2 ? 1 : 0)));
        lines.push_back(line(3001, 1, i >= 2 ? 1 : 0, i == 3 ? 1 : 0));
        for (Json& dish : lines)
            dish["isPreOrder"] = true;
        _preOrders.push_back(Json{{"id", id},
                                  {"orderNo", QStringLiteral("YD%1").arg(id).toStdString()},
                                  {"orderSource", 3},
                                  {"tableId", 101 + i},
                                  {"deskName", QStringLiteral("B%1").arg(i + 1).toStdString()},
                                  {"number", nullptr},
                                  {"mealCode", ""},
                                  {"createTime", callStamp(start, 10 + 5 * i)},
                                  {"isPreOrder", true},
                                  {"dinnerType", nullptr},
                                  {"sendType", nullptr},
                                  {"callCount", i >= 2 ? 1 : 0},
                                  {"detailList", std::move(lines)}});
    }
}

// True when no counted line is short. An order without lines passes too, unlike in isComplete.
bool DemoCallNumbers::allPrepared(const Json& order)
{
    for (const Json& dish : order.value("detailList", Json::array()))
        if (callCounts(dish) && numberOf(dish, "haveCount") < numberOf(dish, "count"))
            return false;
    return true;
}

// Needs both counts equal to the ordered one on every counted line. An order whose lines were all
// returned is complete, while one with no lines is not.
bool DemoCallNumbers::isComplete(const Json& order)
{
    const Json lines = order.value("detailList", Json::array());
    if (lines.empty())
        return false;
    for (const Json& dish : lines)
        if (callCounts(dish)
            && (numberOf(dish, "haveCount") != numberOf(dish, "count")
                || numberOf(dish, "takeCount") != numberOf(dish, "count")))
            return false;
    return true;
}

// An empty result means the request is not one of these, leaving it to the caller. The action is
// everything after the first slash, so "OrderOffline/take/5" matches nothing here.
std::optional<DemoCallNumbers::Reply> DemoCallNumbers::answer(const QByteArray& method, const QString& path,
                                                              const Query& query, const Json& body)
{
    const bool pre = path.startsWith(QLatin1String("OrderPre/"));
    if (!pre && !path.startsWith(QLatin1String("OrderOffline/")))
        return std::nullopt;
    Json& orders = pre ? _preOrders : _orders;
    const QString action = path.section(QLatin1Char('/'), 1);
    if (action == QLatin1String("getCallNumberList") && method == "GET")
        return Reply{200, ok(listPage(orders, query))};
    if (action == QLatin1String("getTakeList") && method == "GET" && !pre)
        return Reply{200,
                     ok(demo::queryId(query, "shopId") == kShopId
                            ? takeList()
                            : Json{{"inProductionList", Json::array()}, {"completeList", Json::array()}})};
    if (action == QLatin1String("info") && method == "GET" && !pre) {
        if (Json* order = find(_orders, demo::queryId(query, "id")))
            return Reply{200, ok(*order)};
        return std::nullopt; // an order of the history
    }
    if (action == QLatin1String("call") && method == "PUT")
        return call(orders, query);
    if (action == QLatin1String("take") && method == "POST")
        return take(orders, body);
    if (action == QLatin1String("have") && method == "POST")
        return prepare(orders, body);
    return std::nullopt;
}

// The pointer leads into the array itself, so changes through it last. It would dangle if orders
// were added or removed while it is held.
Json* DemoCallNumbers::find(Json& orders, qint64 id)
{
    for (Json& order : orders)
        if (idOf(order.value("id", Json())) == id)
            return &order;
    return nullptr;
}

Json DemoCallNumbers::listPage(const Json& orders, const Query& query) const
{
    // A size below 1 becomes 1, which also keeps the page count below from dividing by zero.
    const qint64 size = std::max<qint64>(1, query.contains(QStringLiteral("size")) ? demo::queryId(query, "size") : 20);
    const qint64 page = std::max<qint64>(1, demo::queryId(query, "page"));
    const QString keyword = query.value(QStringLiteral("keyword")).trimmed();
    const std::optional<bool> isTable = callFlag(query, "isTable");
    const std::optional<bool> isPick = callFlag(query, "isPick");
    const std::optional<bool> isHave = callFlag(query, "isHave");
    // An absent filter lets every order through; a given one rejects orders whose field is null,
    // so asking for a "sendType" leaves out the table orders.
    const auto matches = [&](const Json& order, const char* key) {
        const QString wanted = query.value(QString::fromLatin1(key));
        return wanted.isEmpty() || (order.value(key, Json()).is_number() && idOf(order[key]) == wanted.toLongLong());
    };
    Json matched = Json::array();
    if (demo::queryId(query, "shopId") == kShopId) {
        for (const Json& order : orders) {
            if (!matches(order, "orderSource") || !matches(order, "sendType") || !matches(order, "dinnerType"))
                continue;
            if (isTable && *isTable == order.value("tableId", Json()).is_null())
                continue;
            if (isPick && *isPick != isComplete(order))
                continue;
            if (isHave && *isHave != allPrepared(order))
                continue;
            // One hit among the three is enough, because some orders have just a desk name or a
            // number: the order at "A2" has an empty meal code.
            if (!keyword.isEmpty() && !callTextHas(order, "mealCode", keyword)
                && !callTextHas(order, "deskName", keyword) && !callTextHas(order, "number", keyword))
                continue;
            matched.push_back(order);
        }
    }
    // The longest waiting first.
    std::stable_sort(matched.begin(), matched.end(), [](const Json& a, const Json& b) {
        // Equal stamps, such as the three 40-minute orders, keep their id order because the sort
        // is stable; otherwise they could swap between pages.
        return a.value("createTime", std::string()) < b.value("createTime", std::string());
    });
    const qint64 total = qint64(matched.size());
    Json content = Json::array();
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matched[size_t(i)]);
    // Pages round up: 32 orders at size 20 give (32 + 19) / 20 = 2, the second holding 12. A page
    // past the end has empty content but the true totals.
    return Json{{"totalSizes", total}, {"totalPages", (total + size - 1) / size}, {"content", content}};
}

// Right after the start this gives 22 orders in production and 5 complete; finished orders are in
// neither list. The orders keep their stored order, not sorted by waiting time.
Json DemoCallNumbers::takeList() const
{
    Json inProduction = Json::array();
    Json complete = Json::array();
    for (const Json& order : _orders) {
        if (!allPrepared(order))
            inProduction.push_back(order);
        else if (!isComplete(order))
            complete.push_back(order);
    }
    return Json{{"inProductionList", inProduction}, {"completeList", complete}};
}

// Each request adds one, so a repeated PUT counts as another call.
DemoCallNumbers::Reply DemoCallNumbers::call(Json& orders, const Query& query)
{
    Json* order = find(orders, demo::queryId(query, "orderId"));
    if (!order)
        return fail(QStringLiteral("No such order"));
    (*order)["callCount"] = numberOf(*order, "callCount") + 1;
    return {200, ok()};
}

// Finds the line that one portion belongs to. A non-empty "addMaterialId" decides alone, otherwise
// the goods id does. The same dish can stand on several lines, so the first that accepts a portion
// wins; with two lines of 1002 and the first used up, the second is returned. If none accepts, the
// first named line comes back so that the caller can say why it refuses.
Json* DemoCallNumbers::unitLine(Json& order, const Json& body, const std::function<bool(const Json&)>& accepts)
{
    const Json material = body.value("addMaterialId", Json());
    const bool byMaterial = material.is_string() && !material.get<std::string>().empty();
    const qint64 goodsId = idOf(body.value("commodityId", Json()));
    Json* fallback = nullptr;
    for (Json& dish : order["detailList"]) {
        if (!callCounts(dish))
            continue;
        const bool named = byMaterial ? dish.value("addMaterialId", Json()) == material
                                      : idOf(dish.value("commodityId", Json())) == goodsId;
        if (!named)
            continue;
        if (accepts(dish))
            return &dish;
        if (!fallback)
            fallback = &dish;
    }
    return fallback;
}

DemoCallNumbers::Reply DemoCallNumbers::take(Json& orders, const Json& body)
{
    // The object check guards value(), which throws on any other kind of body.
    Json* order = body.is_object() ? find(orders, idOf(body.value("orderId", Json()))) : nullptr;
    if (!order || !(*order)["detailList"].is_array())
        return fail(QStringLiteral("No such order"));
    // Under calling type 2 dishes can be handed over without having been marked prepared; under
    // any other type preparation has to come first.
    const bool kitchenCounts = _callingType() != 2;
    // A body naming no dish hands over the whole order; otherwise one request moves one portion.
    const bool whole = !body.contains("commodityId") && !body.contains("addMaterialId");
    if (whole) {
        if (kitchenCounts && !allPrepared(*order))
            return fail(QStringLiteral("The order has not been prepared yet"));
        for (Json& dish : (*order)["detailList"]) {
            if (!callCounts(dish))
                continue;
            // Matters under calling type 2, where haveCount may lag: isComplete wants both counts
            // equal to the ordered one. Repeating the whole take changes nothing.
            dish["haveCount"] = std::max(numberOf(dish, "haveCount"), numberOf(dish, "count"));
            dish["takeCount"] = numberOf(dish, "count");
        }
        return {200, ok()};
    }
    Json* dish = unitLine(*order, body, [kitchenCounts](const Json& d) {
        const double taken = numberOf(d, "takeCount");
        return taken < numberOf(d, "count") && (!kitchenCounts || taken < numberOf(d, "haveCount"));
    });
    if (!dish)
        return fail(QStringLiteral("The order has no such dish"));
    // The line may be the fallback that accepts nothing, so the limits are checked again to choose
    // the message, before any count is written.
    const double taken = numberOf(*dish, "takeCount") + 1;
    if (taken > numberOf(*dish, "count"))
        return fail(QStringLiteral("Every portion of this dish was handed over"));
    // With 3 ordered, 2 prepared and 2 taken, the third portion is refused here. Under calling
    // type 2 it goes through and raises haveCount to 3 along with takeCount.
    if (kitchenCounts && taken > numberOf(*dish, "haveCount"))
        return fail(QStringLiteral("This dish has not been prepared yet"));
    (*dish)["takeCount"] = taken;
    (*dish)["haveCount"] = std::max(numberOf(*dish, "haveCount"), taken);
    return {200, ok()};
}

// Marks one portion as prepared, whatever the calling type. Once the last short line is filled,
// the order shows up as complete in the next take list with no further step.
DemoCallNumbers::Reply DemoCallNumbers::prepare(Json& orders, const Json& body)
{
    Json* order = body.is_object() ? find(orders, idOf(body.value("orderId", Json()))) : nullptr;
    if (!order || !(*order)["detailList"].is_array())
        return fail(QStringLiteral("No such order"));
    Json* dish = unitLine(*order, body, [](const Json& d) { return numberOf(d, "haveCount") < numberOf(d, "count"); });
    if (!dish)
        return fail(QStringLiteral("The order has no such dish"));
    const double prepared = numberOf(*dish, "haveCount") + 1;
    // Reached with a line that is already full: with 3 ordered and 3 prepared, a fourth is refused
    // and the count stays at 3.
    if (prepared > numberOf(*dish, "count"))
        return fail(QStringLiteral("Every portion of this dish is prepared"));
    (*dish)["haveCount"] = prepared;
    return {200, ok()};
}
