#pragma once
// What the two online-order stores share: the shop of the moment, the saved-time text
// and the 24-hour purge.
#include "common/Global.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace takeoutstore {

using Clock = std::function<qint64()>;

inline constexpr qint64 kExpiryMs = 86'400'000;

inline Clock orSystemClock(Clock clock)
{
    if (clock)
        return clock;
    return [] { return ::Clock::nowMs(); };
}

// The logged-in shop; none when no shop is chosen.
inline std::optional<qint64> currentShopId()
{
    return Global::getShopId();
}

inline std::string saveTimeText(qint64 ms)
{
    return DateFormatUtil::formatDateTimeFromMilliseconds(ms).toStdString();
}

// Keys of the records to purge: those whose saved time cannot be read (any shop) and
// those of `shopId` older than 24 hours. Selected in key order before anything is deleted.
template <class E>
QList<qint64> expiredKeys(const std::vector<E>& records, std::optional<qint64> shopId, const Clock& now)
{
    QList<qint64> keys;
    for (const E& e : records) {
        std::optional<qint64> saved;
        if (e.saveTime)
            saved = DateFormatUtil::formatString2Milliseconds(QString::fromStdString(*e.saveTime));
        if (!saved) {
            MLog::d(QStringLiteral("TakeOutStore"), QStringLiteral("unreadable saveTime"),
                    QString::fromStdString(e.saveTime.value_or("null")));
            keys.push_back(*e.key);
            continue;
        }
        if (e.shopId == shopId && now() - *saved > kExpiryMs)
            keys.push_back(*e.key);
    }
    return keys;
}

} // namespace takeoutstore
