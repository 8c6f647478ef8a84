/*
 * Writes date-times from token lists and reads ISO-8601 texts back. A text goes through readIso to
 * a QDateTime, is converted to local time, and is then rendered token by token by write.
 * formatISO8601Time stands apart: it has a stricter pattern of its own and copies the written
 * fields without any zone shift. Unreadable input comes back as nullopt, and the functions that
 * turn one text into another form also log it.
 */
#include "utils/DateFormatUtil.h"

#include "utils/Clock.h"
#include "utils/MLog.h"

#include <QRegularExpression>

namespace {

QString pad(int value, int width)
{
    // The width is a minimum: 5 at width 2 gives "05", while a longer number is kept whole.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Tokens are compared as whole elements, so "mm" is the month and "nn" the minute, and a joined
// element such as "yyyy-mm" would be copied out literally.
QString write(const QDateTime& local, const QStringList& format)
{
    const QDate d = local.date();
    const QTime t = local.time();
    QString out;
    for (const QString& token : format) {
        if (token == QLatin1String("yyyy"))
            out += pad(d.year(), 4);
        else if (token == QLatin1String("yy"))
            out += pad(d.year() % 100, 2);
        else if (token == QLatin1String("mm"))
            out += pad(d.month(), 2);
        else if (token == QLatin1String("dd"))
            out += pad(d.day(), 2);
        else if (token == QLatin1String("HH"))
            out += pad(t.hour(), 2);
        else if (token == QLatin1String("nn"))
            out += pad(t.minute(), 2);
        else if (token == QLatin1String("ss"))
            out += pad(t.second(), 2);
        else
            out += token;
    }
    return out;
}

void logFailure(const QString& step, const QString& text)
{
    MLog::d(QStringLiteral("DateFormatUtil"), step, text);
}

// Milliseconds from a fraction of a second written with any number of digits.
int fractionToMs(const QString& digits)
{
    if (digits.isEmpty())
        return 0;
    // Digits count from the left, so "5" is 500 ms and "12" is 120 ms. Further digits are cut, not
    // rounded: "9999" gives 999 and cannot spill into the next second.
    return digits.left(3).leftJustified(3, QLatin1Char('0')).toInt();
}

bool validTime(int h, int m, int s)
{
    // A leap second written as 60 is refused.
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items)
        l << QString::fromLatin1(i);
    return l;
}

} // namespace

const QStringList& DateFormatUtil::defaultFormat()
{
    // Built once and kept for the life of the program, so the returned reference stays valid for
    // callers that hold it.
    static const QStringList f = list({"yyyy", "-", "mm", "-", "dd", " ", "HH", ":", "nn", ":", "ss"});
    return f;
}

const QStringList& DateFormatUtil::formatYmdHn()
{
    static const QStringList f = list({"yyyy", "-", "mm", "-", "dd", " ", "HH", ":", "nn"});
    return f;
}

const QStringList& DateFormatUtil::formatYmd()
{
    static const QStringList f = list({"yyyy", "-", "mm", "-", "dd"});
    return f;
}

const QStringList& DateFormatUtil::formatShortYmdHns()
{
    static const QStringList f = list({"yy", "-", "mm", "-", "dd", " ", "HH", ":", "nn", ":", "ss"});
    return f;
}

const QStringList& DateFormatUtil::formatShortYmdHn()
{
    static const QStringList f = list({"yy", "-", "mm", "-", "dd", " ", "HH", ":", "nn"});
    return f;
}

const QStringList& DateFormatUtil::formatShortYmd()
{
    static const QStringList f = list({"yy", "-", "mm", "-", "dd"});
    return f;
}

namespace {

// The ISO-8601 reading of text; with needSecond, only a text that names its second.
std::optional<QDateTime> readIso(const QString& text, bool needSecond)
{
    // Groups 1 to 3 hold the date, 4 to 6 the time, 7 the fraction, 8 the whole zone and 9 to 11
    // its sign, hours and minutes. A zone can only follow a time of day. The year may take up to
    // six digits, but backtracking leaves it four in "20240105".
    static const QRegularExpression re(QStringLiteral("^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
                                                      "(?:[Tt ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
                                                      "( ?[zZ]| ?([+-])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const auto m = re.match(text);
    // The captured text is tested rather than its number, because a missing second and a written
    // "00" both convert to 0.
    if (!m.hasMatch() || (needSecond && m.captured(6).isEmpty()))
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A missing part is an empty capture, which converts to 0, so a text with only a day reads as
    // midnight.
    const int h = m.captured(4).toInt();
    const int mi = m.captured(5).toInt();
    const int s = m.captured(6).toInt();
    if (!date.isValid() || !validTime(h, mi, s))
        return std::nullopt;
    const QTime time(h, mi, s, fractionToMs(m.captured(7)));

    QDateTime result;
    if (m.captured(8).isEmpty()) {
        result = QDateTime(date, time);
    } else {
        // "Z" fills group 8 but not group 9, so the offset stays 0. For "-03:30" it is (3 * 3600 +
        // 30 * 60) * -1 = -12600 seconds.
        int offset = 0;
        if (!m.captured(9).isEmpty()) {
            const int oh = m.captured(10).toInt();
            const int om = m.captured(11).toInt();
            if (oh > 23 || om > 59)
                return std::nullopt;
            offset = (oh * 3600 + om * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
        }
        result = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QDateTime> DateFormatUtil::parseDateTime(const QString& text)
{
    return readIso(text, false);
}

std::optional<QDateTime> DateFormatUtil::parseSecond(const QString& text)
{
    // Outer spaces are removed here, whereas parseDateTime refuses them.
    std::optional<QDateTime> read = readIso(text.trimmed(), true);
    if (!read)
        return std::nullopt;
    QDateTime local = read->toLocalTime();
    const QTime t = local.time();
    // Setting the time again from whole seconds drops the milliseconds, so 13:45:30.900 and
    // 13:45:30 compare equal.
    local.setTime(QTime(t.hour(), t.minute(), t.second()));
    return local;
}

std::optional<QString> DateFormatUtil::formatDateTime(const std::optional<QDateTime>& time, const QStringList& format)
{
    if (!time || !time->isValid())
        return std::nullopt;
    // The moment is kept and the clock reading changes: 16:00 UTC on a device at +08:00 is written
    // as 00:00 of the next day.
    return write(time->toLocalTime(), format);
}

std::optional<QString> DateFormatUtil::formatString(const std::optional<QString>& text, const QStringList& format)
{
    if (!text)
        return std::nullopt;
    const auto time = parseDateTime(*text);
    // Null returns quietly above, but an empty text gets this far, fails to parse and is logged;
    // formatString2Milliseconds returns on it without logging.
    if (!time) {
        logFailure(QStringLiteral("formatString"), *text);
        return std::nullopt;
    }
    return write(time->toLocalTime(), format);
}

QString DateFormatUtil::formatStringNow(const QStringList& format)
{
    // Reads Clock, so a source installed with Clock::set also decides this text.
    return write(Clock::now(), format);
}

QString DateFormatUtil::formatDateTimeFromMilliseconds(qint64 milliseconds)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds);
    if (!time.isValid())
        return {};
    return write(time.toLocalTime(), defaultFormat());
}

std::optional<qint64> DateFormatUtil::formatString2Milliseconds(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const auto time = parseDateTime(*text);
    if (!time) {
        logFailure(QStringLiteral("formatString2Milliseconds"), *text);
        return std::nullopt;
    }
    return time->toMSecsSinceEpoch();
}

qint64 DateFormatUtil::formatString2MillisecondsNow()
{
    return Clock::nowMs();
}

std::optional<QString> DateFormatUtil::formatStartTime(const std::optional<QString>& day)
{
    if (!day || day->isEmpty())
        return std::nullopt;
    // The day text is joined on unchecked, so the result is readable only if the caller passes a
    // bare day such as "2024-01-05".
    return *day + QStringLiteral(" 00:00:00");
}

std::optional<QString> DateFormatUtil::formatEndTime(const std::optional<QString>& day)
{
    if (!day || day->isEmpty())
        return std::nullopt;
    // This names the last whole second of the day, so a moment such as 23:59:59.500 already lies
    // after it.
    return *day + QStringLiteral(" 23:59:59");
}

std::optional<QString> DateFormatUtil::formatISO8601Time(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The zone is read but not applied.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{1,9})(Z|[+-]\\d\\d:?\\d\\d)$"));
    const auto m = re.match(*text);
    // Without a match the date is left invalid, so the single check below covers both a wrong
    // shape and an impossible day such as 30 February.
    const QDate date
        = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!date.isValid() || !validTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())) {
        logFailure(QStringLiteral("formatISO8601Time"), QStringLiteral("Error parsing date: ") + *text);
        return std::nullopt;
    }
    // The time parts are copied as text because the pattern already holds them to two digits; the
    // fraction and the zone are left out.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + m.captured(4) + QLatin1Char(':')
        + m.captured(5) + QLatin1Char(':') + m.captured(6);
}
