#pragma once
// Date-time texts written from token lists ("yyyy", "-", "mm", ...) and read back.
// Everything is the device's local time unless a text names its own zone.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class DateFormatUtil {
public:
    // Token lists in use. Tokens: "yyyy" "yy" "mm" "dd" "HH" "nn" "ss"; any other
    // element is written as it is.
    static const QStringList& defaultFormat(); // yyyy-mm-dd HH:nn:ss
    static const QStringList& formatYmdHn(); // yyyy-mm-dd HH:nn
    static const QStringList& formatYmd(); // yyyy-mm-dd
    static const QStringList& formatShortYmdHns(); // yy-mm-dd HH:nn:ss
    static const QStringList& formatShortYmdHn(); // yy-mm-dd HH:nn
    static const QStringList& formatShortYmd(); // yy-mm-dd

    // Null (or an invalid date-time) gives null.
    static std::optional<QString> formatDateTime(const std::optional<QDateTime>& time,
                                                 const QStringList& format = defaultFormat());
    // The text read as an ISO-8601 date-time and written by the token list; null for
    // null or an unreadable text.
    static std::optional<QString> formatString(const std::optional<QString>& text,
                                               const QStringList& format = defaultFormat());
    static QString formatStringNow(const QStringList& format = defaultFormat());
    // That moment in local time, by the default token list.
    static QString formatDateTimeFromMilliseconds(qint64 milliseconds);
    // Null for null, the empty text or an unreadable text.
    static std::optional<qint64> formatString2Milliseconds(const std::optional<QString>& text);
    static qint64 formatString2MillisecondsNow();
    // The day text followed by " 00:00:00" / " 23:59:59"; null for null or empty.
    static std::optional<QString> formatStartTime(const std::optional<QString>& day);
    static std::optional<QString> formatEndTime(const std::optional<QString>& day);
    // "2024-01-05T13:45:30.000+08:00" -> "2024-01-05 13:45:30": the fields as written,
    // the zone not applied; the milliseconds are required.
    static std::optional<QString> formatISO8601Time(const std::optional<QString>& text);

    // ISO-8601 reader: "2024-01-05", "2024-01-05 13:45", "2024-01-05T13:45:30.123Z",
    // "20240105T134530+0800" ... Local time unless the text names a zone; nullopt for
    // unreadable texts and impossible dates.
    static std::optional<QDateTime> parseDateTime(const QString& text);
    // The second a record's time names, in local time: "2024-01-05 13:45:30", "...T13:45:30",
    // "...13:45:30.0" are one second, and a text with its zone ("Z", "+08:00") is that moment
    // here; a fraction stays within its second. Nullopt for a text that names no second (a day
    // or a minute only) or does not read.
    static std::optional<QDateTime> parseSecond(const QString& text);
};
