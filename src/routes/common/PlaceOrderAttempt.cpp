#include "routes/common/PlaceOrderAttempt.h"

#include "common/Global.h"
#include "routes/common/RequestOutcome.h"

#include <QSet>

#include <nlohmann/json.hpp>

namespace placeorder {

namespace {

// The line ids on the pre-orders of an answer whose state is ordered (0) or paid (1); none when
// the answer is not a list of pre-orders.
std::optional<QSet<QString>> orderedLinesIn(const RequestOutcome& answer)
{
    if (!answer.ok || answer.noData || !answer.data.is_array())
        return std::nullopt;
    QSet<QString> ordered;
    for (const Json& order : answer.data) {
        if (!order.is_object())
            return std::nullopt;
        const std::optional<qint64> state = postattempts::intIn(order, "isDelete");
        const Json details = order.value("details", Json::array());
        if (!state || *state < 0 || !details.is_array())
            continue;
        for (const Json& detail : details)
            if (const QString id = postattempts::textIn(detail, "addMaterialId"); !id.isEmpty())
                ordered.insert(id);
    }
    return ordered;
}

} // namespace

void keepPlaced(postattempts::Attempt& attempt, const std::vector<Read>& reads, const QStringList& lineIds)
{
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
}

QString tableKey(qint64 tableId)
{
    return postattempts::tableSale(QString::number(tableId) + QStringLiteral("/place order"));
}

QCoro::Task<postattempts::LookUp> lookUp(postattempts::Attempt attempt)
{
    const Json extra = attempt.extra.is_object() ? attempt.extra : Json::object();
    const Json reads = extra.value("reads", Json::array());
    const QStringList placed = placedIn(extra);
    QSet<QString> ordered;
    for (const Json& read : reads.is_array() ? reads : Json::array()) {
        const Json query{{"shopId", attempt.shopId.value_or(Global::getShopId().value_or(0))},
                         {"tableId", postattempts::intIn(read, "tableId").value_or(0)},
                         {"isFictitious", read.value("fictitious", Json(false)) == Json(true)}};
        HttpCall call = HttpCall::get(QStringLiteral("OrderPre/find"), query);
        const RequestOutcome answer = co_await requestOutcome(std::move(call));
        if (!answer.ok)
            co_return postattempts::lookUpFailed(answer);
        const std::optional<QSet<QString>> lines = orderedLinesIn(answer);
        if (!lines)
            co_return postattempts::lookUpFailed(answer);
        ordered.unite(*lines);
    }
    postattempts::LookUp out;
    out.found = postattempts::Found::notBooked;
    Json found = Json::array();
    for (const QString& id : placed)
        if (ordered.contains(id))
            found.push_back(id.toStdString());
    if (reads.empty() || placed.isEmpty())
        out.found = postattempts::Found::unknown; // nothing to tell it by
    else if (!found.empty())
        out.found = postattempts::Found::booked;
    out.order = Json{{"placed", std::move(found)}};
    co_return out;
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
