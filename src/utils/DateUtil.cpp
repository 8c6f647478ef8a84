/*
 * Renders, shifts and compares dates in local time. Texts are cut from one full rendering, and
 * reading is left to DateFormatUtil::parseDateTime. The current time comes from Clock, so a
 * replaced source moves the results here too.
 */
#include "utils/DateUtil.h"

#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"

QString DateUtil::formatName(DateFormat format)
{
    switch (format) {
    case DateFormat::NORMAL: return QStringLiteral("DateFormat.NORMAL");
    case DateFormat::YEAR_MONTH_DAY: return QStringLiteral("DateFormat.YEAR_MONTH_DAY");
    }
    return {};
}

QString DateUtil::getNowDateStr(DateFormat format)
{
    return getDateStrByDateTime(Clock::now(), format);
}

QString DateUtil::getDateStrByDateTime(const QDateTime& time, DateFormat format)
{
    const QString standard = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // In "2024-01-05 13:45:30.123" the first 10 characters end with the day and the first 19 with
    // the second, so milliseconds are cut, not rounded.
    return standard.left(format == DateFormat::YEAR_MONTH_DAY ? 10 : 19);
}

QDateTime DateUtil::getDateTimeByMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime();
}

QString DateUtil::getDateStrByMillisecond(qint64 milliseconds)
{
    return getDateStrByDateTime(getDateTimeByMilliseconds(milliseconds), DateFormat::NORMAL);
}

QDateTime DateUtil::beforeDays(int days)
{
    // The cast comes first to keep the product in 64 bits: 25 days are 2,160,000,000 ms, more than
    // a 32-bit int holds.
    return Clock::now().addMSecs(-static_cast<qint64>(days) * 24 * 3600 * 1000);
}

QDateTime DateUtil::yearOffsetDateTime(int years)
{
    return yearOffsetDateTime(years, Clock::today());
}

QDateTime DateUtil::yearOffsetDateTime(int years, const QDate& today)
{
    // Day overflow rolls into the next month, so 29 February in a common year is 1 March.
    const QDate date = QDate(today.year() + years, today.month(), 1).addDays(today.day() - 1);
    return QDateTime(date, QTime(0, 0));
}

std::optional<qint64> DateUtil::getDateMillisecondsByTimeStr(const QString& text)
{
    const auto time = DateFormatUtil::parseDateTime(text);
    if (!time)
        return std::nullopt;
    return time->toMSecsSinceEpoch();
}

std::optional<bool> DateUtil::compareMoreThanDateStr(const QString& first, const QString& second)
{
    const auto a = getDateMillisecondsByTimeStr(first);
    const auto b = getDateMillisecondsByTimeStr(second);
    if (!a || !b)
        return std::nullopt;
    // Moments are compared, not texts: "2024-01-05T08:00:00+08:00" and "2024-01-05T00:00:00Z" are
    // equal, which gives false.
    return *a > *b;
}
