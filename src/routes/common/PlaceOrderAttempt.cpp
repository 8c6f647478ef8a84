/*
 * Records in an attempt what a Place order sent, and later tells from the tables' pre-orders
 * whether it was saved. keepPlaced writes the reads, dish ids and quantities into the attempt's
 * extra; lookUp repeats those reads, gathers the dishes into one map and lets foundIn compare it
 * with what was kept. preOrderOf, heldOf and placedIn then take the answer apart again, so the key
 * names written and read here have to change together.
 */
#include "routes/common/PlaceOrderAttempt.h"

#include "common/Global.h"
#include "routes/common/RequestOutcome.h"

#include <nlohmann/json.hpp>

namespace placeorder {

namespace {

// A returned or cancelled line is no longer on the order.
bool isReturnedDetail(const Json& detail)
{
    // A missing or unreadable updateType equals neither number, so such a line counts as held.
    const std::optional<qint64> kind = postattempts::intIn(detail, "updateType");
    return kind == 2 || kind == 3;
}

// The quantity a detail of a read holds: none once returned or cancelled.
double heldNumberOf(const Json& detail)
{
    // A 0 still gives the dish an entry in the map: it is there, but short of the quantity sent.
    const Json count = detail.value("count", Json());
    return count.is_number() && !isReturnedDetail(detail) ? count.get<double>() : 0.0;
}

// The dishes on the pre-orders of an answer whose state is ordered (0) or paid (1); none when
// the answer is not a list of pre-orders.
std::optional<OrderedDishes> orderedLinesIn(const RequestOutcome& answer)
{
    // None makes lookUp stop without an answer; an empty list is a readable answer and gives an
    // empty map.
    if (!answer.ok || answer.noData || !answer.data.is_array())
        return std::nullopt;
    OrderedDishes ordered;
    for (const Json& order : answer.data) {
        if (!order.is_object())
            return std::nullopt;
        const std::optional<qint64> state = postattempts::intIn(order, "isDelete");
        const Json details = order.value("details", Json::array());
        // A pre-order with a negative or missing state is passed over without spoiling the rest of
        // the answer.
        if (!state || *state < 0 || !details.is_array())
            continue;
        const qint64 preOrder = postattempts::intIn(order, "id").value_or(0);
        const qint64 tableId = postattempts::intIn(order, "tableId").value_or(0);
        for (const Json& detail : details)
            if (const QString id = postattempts::textIn(detail, "addMaterialId"); !id.isEmpty())
                addOrdered(ordered, id, preOrder, tableId, heldNumberOf(detail));
    }
    return ordered;
}

} // namespace

void addOrdered(OrderedDishes& ordered, const QString& dishId, qint64 preOrder, qint64 tableId, double number)
{
    // The first use creates the entry with quantity 0, so lines of 1.5 and 2 add up to 3.5. The
    // pre-order id is not gathered: the last one counted stays, and only the per-table map keeps
    // the others.
    OrderedDish& dish = ordered[dishId];
    dish.preOrder = preOrder;
    dish.number += number;
    if (tableId != 0)
        dish.preOrderByTable.insert(tableId, preOrder);
}

void keepPlaced(postattempts::Attempt& attempt, const std::vector<Read>& reads, const QStringList& lineIds,
                const QHash<QString, double>& numbers)
{
    // Other keys already in extra stay; a value that is not an object is replaced, as named keys
    // could not be set on it.
    if (!attempt.extra.is_object())
        attempt.extra = Json::object();
    Json readList = Json::array();
    for (const Read& read : reads)
        readList.push_back(Json{{"tableId", read.tableId}, {"fictitious", read.fictitious}});
    Json ids = Json::array();
    for (const QString& id : lineIds)
        ids.push_back(id.toStdString());
    attempt.extra["reads"] = std::move(readList);
    attempt.extra["placed"] = std::move(ids);
    Json sentNumbers = Json::object();
    // Quantities of dishes that were not placed are left out. A placed dish without a quantity is
    // later judged by its presence alone.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        if (lineIds.contains(it.key()))
            sentNumbers[it.key().toStdString()] = it.value();
    attempt.extra["numbers"] = std::move(sentNumbers);
}

QString tableKey(qint64 tableId)
{
    // Table 12 gives "table:12/place order", which stays apart from the plain key "table:12".
    return postattempts::tableSale(QString::number(tableId) + QStringLiteral("/place order"));
}

QCoro::Task<postattempts::LookUp> lookUp(postattempts::Attempt attempt)
{
    const Json extra = attempt.extra.is_object() ? attempt.extra : Json::object();
    const Json reads = extra.value("reads", Json::array());
    OrderedDishes ordered;
    for (const Json& read : reads.is_array() ? reads : Json::array()) {
        // The shop kept with the attempt goes first; the current one only fills in when none was
        // kept.
        const Json query{{"shopId", attempt.shopId.value_or(Global::getShopId().value_or(0))},
                         {"tableId", postattempts::intIn(read, "tableId").value_or(0)},
                         {"isFictitious", read.value("fictitious", Json(false)) == Json(true)}};
        HttpCall call = HttpCall::get(QStringLiteral("OrderPre/find"), query);
        const RequestOutcome answer = co_await requestOutcome(std::move(call));
        // One failed read ends the look-up, since a dish missing from the other reads could be on
        // the table that did not answer.
        if (!answer.ok)
            co_return postattempts::lookUpFailed(answer);
        const std::optional<OrderedDishes> lines = orderedLinesIn(answer);
        if (!lines)
            co_return postattempts::lookUpFailed(answer);
        // A dish also found by an earlier read has its entry replaced, not added to.
        ordered.insert(*lines);
    }
    // Without reads the map is empty and foundIn would say not booked, so that case is overridden
    // below.
    postattempts::LookUp out = foundIn(attempt, ordered);
    if (reads.empty())
        out.found = postattempts::Found::unknown; // nothing to tell it by
    co_return out;
}

postattempts::LookUp foundIn(const postattempts::Attempt& attempt, const OrderedDishes& ordered)
{
    const QStringList placed = placedIn(attempt.extra);
    const Json numbers = attempt.extra.is_object() ? attempt.extra.value("numbers", Json::object()) : Json::object();
    postattempts::LookUp out;
    out.found = postattempts::Found::notBooked;
    Json found = Json::array();
    Json preOrders = Json::object();
    Json byTable = Json::object();
    Json held = Json::object();
    bool whole = true;
    for (const QString& id : placed) {
        const auto there = ordered.constFind(id);
        // An attempt kept by an older till has no quantities: the dish being there is enough.
        const Json sent = numbers.is_object() ? numbers.value(id.toStdString(), Json()) : Json();
        // The margin absorbs rounding in summed quantities: with 2 sent, 1.9996 held is enough and
        // 1.999 is not.
        const bool enough
            = there != ordered.constEnd() && (!sent.is_number() || there->number + 0.0005 >= sent.get<double>());
        whole = whole && enough;
        // The loop goes on after a missing dish, so the order lists what is there even when the
        // attempt as a whole is not booked.
        if (there == ordered.constEnd())
            continue;
        found.push_back(id.toStdString());
        preOrders[id.toStdString()] = there->preOrder;
        held[id.toStdString()] = there->number;
        for (auto table = there->preOrderByTable.cbegin(); table != there->preOrderByTable.cend(); ++table)
            byTable[id.toStdString()][std::to_string(table.key())] = table.value();
    }
    // Tested first because whole is still true when the loop had nothing to go through.
    if (placed.isEmpty())
        out.found = postattempts::Found::unknown; // nothing to tell it by
    else if (whole)
        out.found = postattempts::Found::booked;
    out.order = Json{{"placed", std::move(found)},
                     {"preOrders", std::move(preOrders)},
                     {"preOrdersByTable", std::move(byTable)},
                     {"held", std::move(held)}};
    return out;
}

bool toldByRead(const postattempts::Attempt& attempt, qint64 tableId, bool fictitious)
{
    const Json reads = attempt.extra.is_object() ? attempt.extra.value("reads", Json::array()) : Json::array();
    // With two or more reads, one table's answer cannot settle the attempt.
    if (!reads.is_array() || reads.size() != 1)
        return false;
    return postattempts::intIn(reads.front(), "tableId") == tableId
        && (reads.front().value("fictitious", Json(false)) == Json(true)) == fictitious;
}

std::optional<qint64> preOrderOf(const Json& found, const QString& dishId, std::optional<qint64> tableId)
{
    // For a dish with 81 on table 5 and 82 on table 6, counted in that order, table 5 gives 81;
    // table 9 is not listed and falls back to the general entry, 82.
    if (tableId) {
        const Json tables = found.is_object() ? found.value("preOrdersByTable", Json::object()) : Json::object();
        const Json ofDish = tables.is_object() ? tables.value(dishId.toStdString(), Json::object()) : Json::object();
        const std::optional<qint64> onTable
            = ofDish.is_object() ? postattempts::intIn(ofDish, std::to_string(*tableId).c_str()) : std::nullopt;
        if (onTable && *onTable != 0)
            return onTable;
    }
    const Json preOrders = found.is_object() ? found.value("preOrders", Json::object()) : Json::object();
    if (!preOrders.is_object())
        return std::nullopt;
    const std::optional<qint64> id = postattempts::intIn(preOrders, dishId.toStdString().c_str());
    // A pre-order that came without an id was counted as 0, so 0 names none.
    if (!id || *id == 0)
        return std::nullopt;
    return id;
}

std::optional<double> heldOf(const Json& found, const QString& dishId)
{
    const Json held = found.is_object() ? found.value("held", Json::object()) : Json::object();
    const Json value = held.is_object() ? held.value(dishId.toStdString(), Json()) : Json();
    // 0 is an answer of its own, a dish with nothing left on it, and differs from none.
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

QStringList placedIn(const Json& holder)
{
    QStringList ids;
    const Json placed = holder.is_object() ? holder.value("placed", Json::array()) : Json::array();
    for (const Json& id : placed.is_array() ? placed : Json::array())
        if (id.is_string())
            ids << QString::fromStdString(id.get<std::string>());
    return ids;
}

} // namespace placeorder
