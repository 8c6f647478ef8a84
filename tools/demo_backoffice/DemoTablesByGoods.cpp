// The find-tables-by-goods answer of the demo back office, computed from its pre-orders.
#include "DemoTables.h"
#include "DemoReply.h"

#include <QDateTime>

namespace {

using demo::idOf;

// A missing or non-numeric quantity counts as zero, so a detail without "alreadyCount" adds
// nothing to the served sum and does not throw.
double amountOf(const Json& v)
{
    return v.is_number() ? v.get<double>() : 0.0;
}

// The server sends this list's opening times in ISO form with milliseconds and zone.
Json isoTime(const Json& plain)
{
    if (!plain.is_string())
        return plain;
    const QDateTime time = QDateTime::fromString(QString::fromStdString(plain.get<std::string>()),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        return plain;
    // A local QDateTime prints no zone, so it is first given its own offset: 12:30:00 on a server
    // at UTC+8 becomes T12:30:00.000+08:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

Json DemoTables::desksByCommodity(const Query& query) const
{
    const qint64 commodityId = query.value(QStringLiteral("commodityId")).toLongLong();
    Json found = Json::array();
    // Each table scans the whole pre-order list and adds up the matching lines of its open ones,
    // so a table with several pre-orders gives one row.
    for (const auto& d : _desks) {
        const qint64 tableId = idOf(d.value("id", Json()));
        double count = 0.0;
        double served = 0.0;
        bool holds = false;
        for (const auto& order : _preOrders) {
            // Paid pre-orders (state 1) are no longer open.
            if (idOf(order.value("tableId", Json())) != tableId || idOf(order.value("isDelete", Json())) == 1)
                continue;
            for (const auto& detail : order.value("details", Json::array())) {
                const qint64 updateType = idOf(detail.value("updateType", Json()));
                if (idOf(detail.value("commodityId", Json())) != commodityId || updateType == 2 || updateType == 3)
                    continue;
                // Kept apart from the sum, so that a table whose matching lines add up to zero is
                // still listed.
                holds = true;
                count += amountOf(detail.value("count", Json()));
                served += amountOf(detail.value("alreadyCount", Json()));
            }
        }
        if (!holds)
            continue;
        // The row is a copy: the totals and the rewritten time stay out of the stored table.
        Json row = d;
        row["count"] = count;
        row["alreadyCount"] = served;
        row["stime"] = isoTime(d.value("stime", Json()));
        found.push_back(std::move(row));
    }
    return found;
}
