#pragma once
// Date and time texts in the two formats of the application, in local time.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

enum class DateFormat {
    NORMAL, // yyyy-MM-dd HH:mm:ss
    YEAR_MONTH_DAY, // yyyy-MM-dd
};

class DateUtil {
public:
    // "DateFormat.NORMAL", as written in log lines.
    static QString formatName(DateFormat format);

    static QString getNowDateStr(DateFormat format = DateFormat::NORMAL);
    // The standard text "yyyy-MM-dd HH:mm:ss.zzz" cut to 19 (NORMAL) or 10 characters.
    static QString getDateStrByDateTime(const QDateTime& time, DateFormat format);
    static QDateTime getDateTimeByMilliseconds(qint64 milliseconds);
    static QString getDateStrByMillisecond(qint64 milliseconds);
    // Now minus n x 24 hours.
    static QDateTime beforeDays(int days);
    // Midnight of today's month and day, n years on; 29 February becomes 1 March.
    static QDateTime yearOffsetDateTime(int years);
    static QDateTime yearOffsetDateTime(int years, const QDate& today);
    // ISO-8601 text to epoch milliseconds; null when unreadable.
    static std::optional<qint64> getDateMillisecondsByTimeStr(const QString& text);
    // Null when either is unreadable; else whether the first is later.
    static std::optional<bool> compareMoreThanDateStr(const QString& first, const QString& second);
};
