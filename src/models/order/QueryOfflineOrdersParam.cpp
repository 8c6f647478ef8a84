/*
 * Fills the search part of the order list query, where a non-empty keyword and the filter with its
 * days exclude each other.
 */
#include "models/order/QueryOfflineOrdersParam.h"

#include "models/RecordKitCode.h"

void QueryOfflineOrdersParam::setSearch(std::optional<qint64> filter, const std::optional<QString>& searchText,
                                        const std::optional<QDate>& firstDay, const std::optional<QDate>& lastDay)
{
    keyword = searchText;
    // An empty text is still stored as keyword but keeps the filter and days.
    if (searchText && !searchText->isEmpty()) {
        orderType.reset();
        startDate.reset();
        endDate.reset();
        return;
    }
    orderType = filter;
    // The same day given as first and last spans 00:00:00 to 23:59:59 of it.
    startDate = firstDay ? std::optional<QString>(firstDay->toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00")
                         : std::nullopt;
    endDate = lastDay ? std::optional<QString>(lastDay->toString(QStringLiteral("yyyy-MM-dd")) + " 23:59:59")
                      : std::nullopt;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(QueryOfflineOrdersParam);
