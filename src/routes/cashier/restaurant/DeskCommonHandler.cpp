/*
 * Supplies the texts and figures shown for a table: its status, its action button, how long it has
 * been in use, and the total of a set of order lines. The time methods share one reader for the
 * start text and measure against Clock::now(), then hand the elapsed seconds to a common
 * formatter. They differ in what they return for a start that is unreadable or still to come. The
 * total is summed from the lines alone, with taxes added only when the shop's configuration turns
 * them on.
 */
#include "routes/cashier/restaurant/DeskCommonHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"

#include <QDateTime>

#include <cstdlib>

namespace {

// The start time as local time: the server's ISO form first, then the plain one.
std::optional<QDateTime> readStart(const std::optional<QString>& text)
{
    // Only a text in the ISO form goes to its reader, which logs every text it cannot read.
    std::optional<QString> plain;
    if (text && text->contains(QLatin1Char('T')))
        plain = DateFormatUtil::formatISO8601Time(text);
    // Also reached when the ISO reader gave nothing, so a text containing a T still gets a second
    // try.
    if (!plain || plain->isEmpty())
        plain = DateFormatUtil::formatString(text);
    if (!plain || plain->isEmpty())
        return std::nullopt;
    // The text carries no zone, so Qt takes it as local time, which is what the later comparison
    // with the clock expects.
    QDateTime time = QDateTime::fromString(*plain, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString DeskCommonHandler::formatDeskStatus(std::optional<qint64> status)
{
    // A missing status is read as 0 and falls to the empty text, as does any unlisted value.
    switch (status.value_or(0)) {
    case 1: return Messages::text(QStringLiteral("str_kongxian"));
    case 2: return Messages::text(QStringLiteral("str_weixiadan"));
    case 3: return Messages::text(QStringLiteral("str_yixiadan"));
    case 4:
    case 5: return Messages::text(QStringLiteral("str_yijiezhang"));
    default: return QString();
    }
}

QString DeskCommonHandler::deskStatusText(const DeskModel& desk)
{
    const qint64 status = desk.status.value_or(0);
    // The kept orders are read only for a table shown checked out.
    if ((status == 4 || status == 5) && desk.id && unpaidorders::ofTable(*desk.id))
        return Messages::text(QStringLiteral("str_weifukuan"));
    return formatDeskStatus(desk.status);
}

QString DeskCommonHandler::getDestButtonStr(std::optional<qint64> status)
{
    switch (status.value_or(0)) {
    case 2: return Messages::text(QStringLiteral("str_chedan"));
    case 4: return Messages::text(QStringLiteral("str_fantai"));
    default: return QString();
    }
}

namespace {

// "1 hour", "2 hours": a count of one takes the singular text.
QString deskTimeUnit(qint64 count, const char* one, const char* many)
{
    return count == 1 ? Messages::text(QString::fromLatin1(one))
                      : Messages::text(QString::fromLatin1(many), {QString::number(count)});
}

// A language whose count of one reads as any other count ("1小时") has no singular to spell out.
bool spellsOutOne(const char* one, const char* many)
{
    return Messages::text(QString::fromLatin1(one)) != Messages::text(QString::fromLatin1(many), {QStringLiteral("1")});
}

// Two units side by side; a count of one in either spells both out on their own, where the
// language has a singular. Otherwise the pair keeps its one form ("1小时33分" as "2小时28分").
QString deskTwoTimeUnits(qint64 first, const char* oneFirst, const char* manyFirst, qint64 second,
                         const char* oneSecond, const char* manySecond, const char* both)
{
    if ((first == 1 && spellsOutOne(oneFirst, manyFirst)) || (second == 1 && spellsOutOne(oneSecond, manySecond)))
        return Messages::join(deskTimeUnit(first, oneFirst, manyFirst), deskTimeUnit(second, oneSecond, manySecond));
    return Messages::text(QString::fromLatin1(both), {QString::number(first), QString::number(second)});
}

} // namespace

QString DeskCommonHandler::formatTimeDifference(qint64 seconds)
{
    // Whole minutes, cut down but never below one: 59 seconds gives 0 and is raised to 1, 3599
    // seconds gives 59.
    if (seconds < 3600)
        return deskTimeUnit(std::max<qint64>(1, seconds / 60), "str_one_minute", "str_minutes_time");
    // From a full day on, minutes are dropped: 93600 seconds is 1 day 2 hours, and 88200 seconds,
    // a day and a half hour, reads as one day.
    if (seconds >= 86400) {
        const qint64 days = seconds / 86400;
        const qint64 hours = (seconds % 86400) / 3600;
        if (hours == 0)
            return deskTimeUnit(days, "str_one_day", "str_day_time");
        return deskTwoTimeUnits(days, "str_one_day", "str_day_time", hours, "str_one_hour", "str_hour_time",
                                "str_day_hour_time");
    }
    // For 9000 seconds this gives 2 hours and 30 minutes, shown in the combined form; 5580 seconds
    // gives 1 and 33, which is spelled out unit by unit where the language has a singular.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (minutes == 0)
        return deskTimeUnit(hours, "str_one_hour", "str_hour_time");
    return deskTwoTimeUnits(hours, "str_one_hour", "str_hour_time", minutes, "str_one_minute", "str_minutes_time",
                            "str_hour_minutes_time");
}

QString DeskCommonHandler::getUsedTime(const std::optional<QString>& useTime)
{
    const QString text = useTime.value_or(QString()).trimmed();
    bool whole = true;
    // Empty or missing text counts as 0 seconds and so shows one minute; text that is not a whole
    // number clears the flag and yields an empty string.
    const qint64 seconds = text.isEmpty() ? 0 : text.toLongLong(&whole);
    if (!whole)
        return QString();
    if (seconds <= 60)
        return Messages::text(QStringLiteral("str_fenzhong"), {number(1)});
    // Rounded to the nearest minute, unlike formatTimeDifference, which cuts: 89 seconds gives 1,
    // 90 seconds gives 2.
    if (seconds < 3600)
        return Messages::text(QStringLiteral("str_fenzhong"), {number((seconds + 30) / 60)});
    return Messages::text(QStringLiteral("str_time"), {number(seconds / 3600), number((seconds % 3600) / 60)});
}

std::optional<QString> DeskCommonHandler::formatDeskUsedTimeString(const std::optional<QString>& start)
{
    const std::optional<QDateTime> time = readStart(start);
    if (!time)
        return std::nullopt;
    const QDateTime now = Clock::now();
    // A start at or after the present still shows a duration here, whereas orderUsedOrOutTime and
    // offsetOrderTime return nothing for it.
    if (*time >= now)
        return formatTimeDifference(0); // a minute at the least
    return formatTimeDifference(std::llabs(time->secsTo(now)));
}

std::optional<QString> DeskCommonHandler::orderUsedOrOutTime(const std::optional<QString>& start,
                                                             std::optional<qint64> outTimeMinutes)
{
    const std::optional<QDateTime> time = readStart(start);
    const QDateTime now = Clock::now();
    if (!time || *time >= now)
        return std::nullopt;
    qint64 seconds = std::llabs(time->secsTo(now));
    // Past the limit only the excess is shown: with a limit of 90 minutes, 100 minutes elapsed is
    // 6000 - 5400 = 600 seconds, or 10 minutes. At exactly 90 minutes, or without a limit, the
    // whole elapsed time is shown.
    if (outTimeMinutes && seconds > *outTimeMinutes * 60)
        seconds -= *outTimeMinutes * 60;
    return formatTimeDifference(seconds);
}

std::optional<qint64> DeskCommonHandler::offsetOrderTime(const std::optional<QString>& start)
{
    const std::optional<QDateTime> time = readStart(start);
    const QDateTime now = Clock::now();
    if (!time || *time >= now)
        return std::nullopt;
    // Whole minutes, cut down: 119 seconds gives 1, and less than a minute gives 0.
    return std::llabs(time->secsTo(now)) / 60;
}

double DeskCommonHandler::getOrderParamTotalAmount(const std::vector<GoodsBean>& lines)
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    // Without a loaded configuration the total is left untaxed.
    const bool taxes = config && config->isRate;
    double total = 0.0;
    for (const GoodsBean& line : lines) {
        if (line.commodityExtraType == 2)
            continue; // counted through its main line's items
        // A missing quantity counts as 0, so the line and its add-ons contribute nothing.
        const double lineNumber = line.number.value_or(0.0);
        total = ArithmeticComputor::add(total, ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), lineNumber));
        if (taxes && line.number) {
            // The tax helper works on a copy, so nothing it writes can reach the caller's line.
            GoodsBean copy = line;
            total = ArithmeticComputor::add(total, GoodsCommonHandler::computeGoodsTaxAmount(copy));
        }
        if (!line.chargings)
            continue;
        for (const GoodsBean& item : *line.chargings) {
            const double price = item.originalSellPrice.value_or(0.0);
            // An add-on's number is per unit of its main line: 2 add-ons on a line of 3 make 6.
            // With the main line at 10 and the add-on at 1.5, the untaxed sum is 30 + 9 = 39.
            const double quantity = ArithmeticComputor::multiply(item.number.value_or(0.0), lineNumber);
            total = ArithmeticComputor::add(total, ArithmeticComputor::multiply(price, quantity));
            if (taxes) {
                // A copy again, as the lines are passed in as const.
                std::optional<std::vector<TaxBean>> itemTaxes = item.taxList;
                total = ArithmeticComputor::add(total,
                                                GoodsCommonHandler::computeTaxesAmount(itemTaxes, price, quantity));
            }
        }
    }
    return total;
}

double DeskCommonHandler::computeDeskUsedTimeProgress(const std::optional<QString>& stime)
{
    // Only the server's ISO form counts; a plain time is not even read (the reader logs).
    if (!stime || !stime->contains(QLatin1Char('T')))
        return 0.0;
    const std::optional<QString> plain = DateFormatUtil::formatISO8601Time(stime);
    if (!plain || plain->isEmpty())
        return 0.0;
    const QDateTime start = QDateTime::fromString(*plain, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!start.isValid())
        return 0.0;
    qint64 seconds = start.msecsTo(Clock::now()) / 1000; // cut toward zero
    if (seconds == 0)
        seconds = 1;
    // The share of three hours (10800 seconds) used so far, to two places: 5400 seconds gives 0.5.
    // From three hours on the result stays at 1.
    const double ratio = ArithmeticComputor::divideDecimal(double(seconds), 10800.0, 2);
    return ratio > 1.0 ? 1.0 : ratio;
}
