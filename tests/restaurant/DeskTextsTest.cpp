// Table status and elapsed-time texts against a set clock.
#include "languagepack/Messages.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "utils/Clock.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Both the fixed clock and the test times are built from this value, so an offset in a case is
// exactly the elapsed time the formatter sees.
const QDateTime kNow(QDate(2026, 12, 14), QTime(12, 0, 0));

// Local wall time in whole seconds with no zone. A negative argument lies ahead of the clock:
// ago(-120) gives 12:02:00.
QString ago(qint64 seconds)
{
    return kNow.addSecs(-seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString text(const char* key, QStringList args)
{
    return Messages::text(QString::fromLatin1(key), args);
}

class DeskTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the clock frozen, cases on a boundary such as 3599 or 3600 seconds can't tip over
        // while the test runs.
        Clock::set([] { return kNow.toMSecsSinceEpoch(); });
    }
    // The clock source is process-wide, so it is replaced with an empty one to keep kNow out of
    // later tests.
    void TearDown() override { Clock::set({}); }
};

TEST_F(DeskTextsTest, StatusTexts)
{
    EXPECT_EQ(DeskCommonHandler::formatDeskStatus(1), Messages::text(QStringLiteral("str_kongxian")));
    EXPECT_EQ(DeskCommonHandler::formatDeskStatus(3), Messages::text(QStringLiteral("str_yixiadan")));
    EXPECT_EQ(DeskCommonHandler::formatDeskStatus(5), Messages::text(QStringLiteral("str_yijiezhang")));
    for (qint64 other : {6, 7, 8})
        EXPECT_TRUE(DeskCommonHandler::formatDeskStatus(other).isEmpty());
}

TEST_F(DeskTextsTest, ElapsedTimes)
{
    struct Case {
        qint64 seconds;
        QString expected;
    };
    // Under a minute still reads as one minute, and leftover seconds are dropped: 3599 s is 59
    // minutes. A count of one has its own text, so a pair containing a one is joined from two
    // texts, while 2 h 5 min uses the combined one. From a day on minutes vanish: 26 h 30 min is
    // one day and 2 hours.
    const Case cases[] = {
        {30, text("str_one_minute", {})},
        {59 * 60 + 59, text("str_minutes_time", {"59"})},
        {3600, text("str_one_hour", {})},
        {3900, Messages::join(text("str_one_hour", {}), text("str_minutes_time", {"5"}))},
        {2 * 3600 + 60, Messages::join(text("str_hour_time", {"2"}), text("str_one_minute", {}))},
        {2 * 3600 + 300, text("str_hour_minutes_time", {"2", "5"})},
        {86400, text("str_one_day", {})},
        {26 * 3600 + 30 * 60, Messages::join(text("str_one_day", {}), text("str_hour_time", {"2"}))},
        {50 * 3600, text("str_day_hour_time", {"2", "2"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeskCommonHandler::formatDeskUsedTimeString(ago(c.seconds)), c.expected) << c.seconds;
    // The server's ISO form reads the same.
    EXPECT_EQ(
        DeskCommonHandler::formatDeskUsedTimeString(kNow.addSecs(-3600).toString("yyyy-MM-ddTHH:mm:ss.zzz+08:00")),
        text("str_one_hour", {}));

    // A start two minutes ahead of the clock: the table text falls back to one minute, while the
    // two order functions return no value.
    const QString future = ago(-120);
    EXPECT_EQ(DeskCommonHandler::formatDeskUsedTimeString(future), text("str_one_minute", {}));
    EXPECT_FALSE(DeskCommonHandler::orderUsedOrOutTime(future).has_value());
    EXPECT_FALSE(DeskCommonHandler::offsetOrderTime(future).has_value());
    EXPECT_FALSE(DeskCommonHandler::formatDeskUsedTimeString(QStringLiteral("not a time")).has_value());
    EXPECT_FALSE(DeskCommonHandler::formatDeskUsedTimeString(std::nullopt).has_value());

    // Overdue orders: past the limit the text tells how long past it.
    EXPECT_EQ(DeskCommonHandler::orderUsedOrOutTime(ago(20 * 60), 30), text("str_minutes_time", {"20"}));
    // 45 minutes against a limit of 30 leaves 15 overdue.
    EXPECT_EQ(DeskCommonHandler::orderUsedOrOutTime(ago(45 * 60), 30), text("str_minutes_time", {"15"}));
    // Exactly at the limit is not yet overdue: the text is the full 30 minutes used, not zero past
    // it.
    EXPECT_EQ(DeskCommonHandler::orderUsedOrOutTime(ago(30 * 60), 30), text("str_minutes_time", {"30"}));
    EXPECT_EQ(DeskCommonHandler::offsetOrderTime(ago(45 * 60 + 30)), 45);
}

// Chinese has no singular to spell out: hours and minutes read in one form whatever the counts.
TEST_F(DeskTextsTest, ChineseElapsedTimesKeepOneForm)
{
    // The locale is shared by all tests, so it is saved here and put back at the end. The checks
    // between are EXPECTs, which don't return early and skip the restore.
    const QLocale before = Messages::locale();
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    const struct {
        qint64 seconds;
        const char* expected;
    } cases[] = {
        {3600 + 33 * 60, "1小时33分"}, {2 * 3600 + 28 * 60, "2小时28分"},
        {2 * 3600 + 60, "2小时1分"},   {3600 + 60, "1小时1分"},
        {33 * 60, "33分钟"},           {26 * 3600, "1天2小时"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeskCommonHandler::formatDeskUsedTimeString(ago(c.seconds)), QString::fromUtf8(c.expected))
            << c.seconds;
    Messages::setLocale(before);
}

// The used-time bar's share of three hours: only the server's ISO form counts.
TEST_F(DeskTextsTest, UsedTimeProgressIsTheShareOfThreeHours)
{
    // The +08:00 is literal text in the format; the digits before it are kNow's local wall time.
    const auto iso = [](qint64 secondsAgo) {
        return kNow.addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz+08:00"));
    };
    // The share is elapsed seconds over 10800, cut to two decimals and capped at 1.0, so five
    // hours equals three. The cut goes towards zero: -3600 / 10800 = -0.333.. gives -0.33, where
    // rounding down would give -0.34. One second is about 0.00009 and so becomes 0.0. Missing or
    // unparsable times also give 0.0.
    const struct {
        std::optional<QString> stime;
        double progress;
    } cases[] = {
        {iso(30 * 60), 0.16}, // 0.1666.. is cut, not rounded
        {iso(90 * 60), 0.5},
        {iso(3 * 3600), 1.0},
        {iso(5 * 3600), 1.0},
        {iso(0), 0.0}, // counted as one second
        {iso(-3600), -0.33}, // opened in the future
        {ago(30 * 60), 0.0}, // the plain form
        {QStringLiteral(""), 0.0},
        {std::nullopt, 0.0},
        {QStringLiteral("2026-13-40T10:00:00.000+08:00"), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DeskCommonHandler::computeDeskUsedTimeProgress(c.stime), c.progress)
            << c.stime.value_or(QStringLiteral("<none>")).toStdString();
}

} // namespace
