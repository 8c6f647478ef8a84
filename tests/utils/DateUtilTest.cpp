/*
 * Checks date formatting and parsing against one fixed local moment and tables of inputs with
 * their expected results. Most tests walk a table row by row and print the input text on failure,
 * so a new case is usually one more row. Absent or unreadable input must come back as
 * std::nullopt, not as an exception or a default date. The cases that read the real clock compare
 * two readings, so they check a range, a length or a date part rather than a full fixed text.
 */
#include "utils/DateUtil.h"
#include "utils/DateFormatUtil.h"

#include <gtest/gtest.h>

namespace {

// 5 January 2024, 13:45:30.123 local time.
const QDateTime kMoment(QDate(2024, 1, 5), QTime(13, 45, 30, 123));

// The last row mixes tokens with plain elements: "dd" and "mm" become 05 and 01, while "/", " "
// and "x" are copied as they stand. Here "mm" is the month, and the milliseconds of the moment
// appear in none of the results.
TEST(DateFormatUtil, WritesEveryTokenListInUse)
{
    const struct {
        QStringList format;
        QString expected;
    } cases[] = {
        {DateFormatUtil::defaultFormat(), "2024-01-05 13:45:30"},
        {DateFormatUtil::formatYmdHn(), "2024-01-05 13:45"},
        {DateFormatUtil::formatYmd(), "2024-01-05"},
        {DateFormatUtil::formatShortYmdHns(), "24-01-05 13:45:30"},
        {DateFormatUtil::formatShortYmdHn(), "24-01-05 13:45"},
        {DateFormatUtil::formatShortYmd(), "24-01-05"},
        {{"dd", "/", "mm", " ", "x"}, "05/01 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatUtil::formatDateTime(kMoment, c.format), c.expected) << c.expected.toStdString();
    // A missing value and a default-constructed QDateTime, which is invalid, both give no text.
    EXPECT_EQ(DateFormatUtil::formatDateTime(std::nullopt), std::nullopt);
    EXPECT_EQ(DateFormatUtil::formatDateTime(QDateTime()), std::nullopt);
    // Without a format the default list applies, and single digits are padded: 7:08:09 is written
    // 07:08:09.
    EXPECT_EQ(DateFormatUtil::formatDateTime(QDateTime(QDate(2009, 3, 4), QTime(7, 8, 9))),
              QString("2009-03-04 07:08:09"));
}

TEST(DateFormatUtil, ReadsAndRewritesTexts)
{
    const std::optional<QString> null;
    // The format argument shapes only the output; the input is a longer text with a four-digit
    // year and seconds.
    EXPECT_EQ(DateFormatUtil::formatString(QString("2024-01-05 13:45:30"), DateFormatUtil::formatShortYmdHn()),
              QString("24-01-05 13:45"));
    // A "T" between date and time is accepted on reading and written back as a blank.
    EXPECT_EQ(DateFormatUtil::formatString(QString("2024-01-05T13:45:30")), QString("2024-01-05 13:45:30"));
    // A text with only a day is read as midnight of that day.
    EXPECT_EQ(DateFormatUtil::formatString(QString("2024-01-05")), QString("2024-01-05 00:00:00"));
    EXPECT_EQ(DateFormatUtil::formatString(null), std::nullopt);
    EXPECT_EQ(DateFormatUtil::formatString(QString("yesterday")), std::nullopt);

    // A text without a zone is local time, and its fraction survives: the .123 must reach the
    // millisecond value.
    EXPECT_EQ(DateFormatUtil::formatString2Milliseconds(QString("2024-01-05 13:45:30.123")),
              kMoment.toMSecsSinceEpoch());
    // Here a written zone does count. "Z" makes 13:45:30 a UTC time, and in the next check
    // 13:45:30 at +08:00 is 05:45:30 UTC.
    EXPECT_EQ(DateFormatUtil::formatString2Milliseconds(QString("2024-01-05T13:45:30Z")),
              QDateTime(QDate(2024, 1, 5), QTime(13, 45, 30), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(DateFormatUtil::formatString2Milliseconds(QString("2024-01-05T13:45:30+08:00")),
              QDateTime(QDate(2024, 1, 5), QTime(5, 45, 30), Qt::UTC).toMSecsSinceEpoch());
    // Parts out of range must fail rather than roll over, so 2023-02-29 may not turn into 1 March
    // and hour 25 may not become 01:00 of the next day.
    for (const auto& bad : {null, std::optional<QString>(""), std::optional<QString>("2024-13-01 00:00:00"),
                            std::optional<QString>("2023-02-29"), std::optional<QString>("2024-01-05 25:00:00"),
                            std::optional<QString>("2024/01/05")})
        EXPECT_EQ(DateFormatUtil::formatString2Milliseconds(bad), std::nullopt) << bad.value_or("null").toStdString();

    // What formatStringNow writes reads back.
    const QString now = DateFormatUtil::formatStringNow();
    const auto ms = DateFormatUtil::formatString2Milliseconds(now);
    // This must be a fatal check, because the next line dereferences the value.
    ASSERT_TRUE(ms.has_value());
    // The comparison is between texts, so the fraction of a second lost when the time was first
    // written does not matter.
    EXPECT_EQ(DateFormatUtil::formatDateTimeFromMilliseconds(*ms), now);
    EXPECT_EQ(DateFormatUtil::formatDateTimeFromMilliseconds(kMoment.toMSecsSinceEpoch()), "2024-01-05 13:45:30");
}

TEST(DateFormatUtil, DayBoundsAndIso8601)
{
    EXPECT_EQ(DateFormatUtil::formatStartTime(QString("2024-01-05")), QString("2024-01-05 00:00:00"));
    // The end of a day is its last whole second, not midnight of the following day.
    EXPECT_EQ(DateFormatUtil::formatEndTime(QString("2024-01-05")), QString("2024-01-05 23:59:59"));
    EXPECT_EQ(DateFormatUtil::formatStartTime(QString("")), std::nullopt);
    EXPECT_EQ(DateFormatUtil::formatEndTime(std::nullopt), std::nullopt);

    // The digits are kept as written: +08:00, -0500 and Z all give 13:45:30. Changing this to
    // convert zones would make it agree with formatString2Milliseconds but break these rows. The
    // offset may lack its colon, and three or six fraction digits both pass and are dropped.
    const struct {
        std::optional<QString> text;
        std::optional<QString> expected;
    } cases[] = {
        {"2024-01-05T13:45:30.000+08:00", "2024-01-05 13:45:30"}, // zone not applied
        {"2024-01-05T13:45:30.123-0500", "2024-01-05 13:45:30"},
        {"2024-01-05T13:45:30.123Z", "2024-01-05 13:45:30"},
        {"2024-01-05T13:45:30.123456+08:00", "2024-01-05 13:45:30"},
        {"2024-01-05T13:45:30+08:00", std::nullopt}, // milliseconds are required
        {"2024-01-05T13:45:30.000", std::nullopt}, // and so is the zone
        {"2024-01-05 13:45:30.000+08:00", std::nullopt},
        {"2024-02-30T13:45:30.000+08:00", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatUtil::formatISO8601Time(c.text), c.expected) << c.text.value_or("null").toStdString();
}

// A record's time names one second however it is written; a text that names no second names
// none (a day or a minute only, or no time at all).
TEST(DateFormatUtil, ReadsTheSecondARecordNames)
{
    // Built in local time, so rows without a zone are expected to be read as local.
    const QDateTime second(QDate(2031, 3, 1), QTime(11, 0, 0));
    // Unlike formatISO8601Time, parseSecond applies a written zone. The offset row writes the same
    // moment at 5 * 3600 + 1800 = 19800 seconds, or +05:30, and must come back as that moment.
    // Fractions are cut, not rounded, so 11:00:00.999 stays 11:00:00, and blanks around the text
    // are ignored.
    const struct {
        QString text;
        std::optional<QDateTime> second;
    } cases[] = {
        {"2031-03-01 11:00:00", second},
        {"2031-03-01 11:00:00.0", second},
        {"2031-03-01T11:00:00", second},
        {"2031-03-01T11:00:00.999", second}, // within that second
        {" 2031-03-01 11:00:00 ", second},
        {second.toUTC().toString(Qt::ISODate), second}, // "...Z": that moment here
        {second.toOffsetFromUtc(5 * 3600 + 1800).toString(Qt::ISODate), second},
        {"2031-03-01 11:00:01", second.addSecs(1)},
        {"2031-03-01 11:00", std::nullopt},
        {"2031-03-01", std::nullopt},
        {"01/03/2031 11:00:00", std::nullopt},
        {"2031-02-30 11:00:00", std::nullopt},
        {"", std::nullopt},
    };
    // QDateTime equality compares moments, so a row passes whichever zone the result is expressed
    // in.
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatUtil::parseSecond(c.text), c.second) << c.text.toStdString();
}

TEST(DateUtil, TextsInTheTwoFormats)
{
    EXPECT_EQ(DateUtil::getDateStrByDateTime(kMoment, DateFormat::NORMAL), "2024-01-05 13:45:30");
    EXPECT_EQ(DateUtil::getDateStrByDateTime(kMoment, DateFormat::YEAR_MONTH_DAY), "2024-01-05");
    EXPECT_EQ(DateUtil::getDateStrByMillisecond(kMoment.toMSecsSinceEpoch()), "2024-01-05 13:45:30");
    // The conversion back from milliseconds keeps the .123 that the text above drops.
    EXPECT_EQ(DateUtil::getDateTimeByMilliseconds(kMoment.toMSecsSinceEpoch()), kMoment);
    // The full format has 19 characters: 10 for the date, one blank and 8 for the time.
    EXPECT_EQ(DateUtil::getNowDateStr().size(), 19);
    EXPECT_EQ(DateUtil::getNowDateStr(DateFormat::YEAR_MONTH_DAY), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(DateUtil::formatName(DateFormat::YEAR_MONTH_DAY), "DateFormat.YEAR_MONTH_DAY");
}

TEST(DateUtil, OffsetsAndComparisons)
{
    const QDateTime before = QDateTime::currentDateTime();
    // beforeDays reads the clock itself, a little after the reading above, so the difference is
    // not exactly 3 * 24 * 3600 * 1000 = 259200000 ms. A minute of slack on each side absorbs
    // that.
    const qint64 diff = DateUtil::beforeDays(3).msecsTo(before);
    EXPECT_GE(diff, 3LL * 24 * 3600 * 1000 - 60000);
    EXPECT_LE(diff, 3LL * 24 * 3600 * 1000 + 60000);

    // A day missing from the target year rolls forward: 29 February 2024 plus one year is 1 March
    // 2025. QDate::addYears would give 28 February instead, so it is no drop-in replacement. Four
    // years on, 2028 is a leap year and the day stays.
    const struct {
        QDate today;
        int years;
        QDate expected;
    } cases[] = {
        {QDate(2024, 2, 29), 1, QDate(2025, 3, 1)},
        {QDate(2024, 2, 29), 4, QDate(2028, 2, 29)},
        {QDate(2024, 1, 5), -1, QDate(2023, 1, 5)},
        {QDate(2024, 12, 31), 1, QDate(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        const QDateTime out = DateUtil::yearOffsetDateTime(c.years, c.today);
        EXPECT_EQ(out.date(), c.expected) << c.today.toString().toStdString();
        // The result is a date at midnight, with no time of day carried over.
        EXPECT_EQ(out.time(), QTime(0, 0));
    }
    // Without a second argument the offset counts from the current date.
    EXPECT_EQ(DateUtil::yearOffsetDateTime(1).date().year(), QDate::currentDate().year() + 1);

    EXPECT_EQ(DateUtil::getDateMillisecondsByTimeStr("2024-01-05 13:45:30.123"), kMoment.toMSecsSinceEpoch());
    EXPECT_EQ(DateUtil::getDateMillisecondsByTimeStr("soon"), std::nullopt);
    EXPECT_EQ(DateUtil::compareMoreThanDateStr("2024-01-05 13:45:31", "2024-01-05 13:45:30"), true);
    // The comparison is strict, so equal times give false.
    EXPECT_EQ(DateUtil::compareMoreThanDateStr("2024-01-05 13:45:30", "2024-01-05 13:45:30"), false);
    EXPECT_EQ(DateUtil::compareMoreThanDateStr("2024-01-04", "2024-01-05"), false);
    // An unreadable text gives no answer at all, which callers must tell apart from false.
    EXPECT_EQ(DateUtil::compareMoreThanDateStr("2024-01-05", "x"), std::nullopt);
}

} // namespace
