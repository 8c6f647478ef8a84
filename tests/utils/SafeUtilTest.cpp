/*
 * Checks the lenient conversions between texts and numbers, what they log on failure, and the
 * filter that accepts or refuses edits in number fields. Each conversion table runs one text
 * through two readers: one falls back to zero, the other can return std::nullopt. The formatter
 * tests feed an old and a new field state through runEdits and expect either the new text,
 * possibly adjusted, or the old state back.
 */
#include "utils/SafeUtil.h"
#include "utils/MLog.h"
#include "utils/XNumberTextInputFormatter.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const std::optional<QString> kNull;

TEST(SafeUtil, ReadsRealsAndFallsBack)
{
    // A null text and an empty one differ here: null reads as 0.0 even from
    // stringToDoubleMaybeNull, while an empty text gives std::nullopt. Blanks around a number are
    // ignored and exponents work, so 2.5E-1 is 0.25. A text is read whole or not at all: 12abc
    // does not become 12.
    const struct {
        std::optional<QString> text;
        double orZero;
        std::optional<double> orNull;
    } cases[] = {
        {kNull, 0, 0.0},
        {QString(""), 0, std::nullopt},
        {QString("abc"), 0, std::nullopt},
        {QString("12.5"), 12.5, 12.5},
        {QString(" -3.25 "), -3.25, -3.25},
        {QString("+7"), 7, 7.0},
        {QString("1e3"), 1000, 1000.0},
        {QString("2.5E-1"), 0.25, 0.25},
        {QString(".5"), 0.5, 0.5},
        {QString("5."), 5, 5.0},
        {QString("1,5"), 0, std::nullopt},
        {QString("12abc"), 0, std::nullopt},
        {QString("0x10"), 0, std::nullopt},
        {QString("NaN"), 0, std::nullopt},
        {QString("Infinity"), 0, std::nullopt},
        {QString("1e999"), 0, std::nullopt}, // beyond any real: no amount
        {QString("."), 0, std::nullopt},
        {QString("-"), 0, std::nullopt},
        {QString("１２"), 0, std::nullopt}, // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        // Gives null its own label, so a failure does not look like that of the empty text.
        const QString shown = c.text.value_or("<null>");
        EXPECT_EQ(SafeUtil::stringToDouble(c.text), c.orZero) << shown.toStdString();
        EXPECT_EQ(SafeUtil::stringToDoubleMaybeNull(c.text), c.orNull) << shown.toStdString();
    }
}

TEST(SafeUtil, ReadsIntegersAndFallsBack)
{
    // Integers are read more strictly than reals: " 5" and "1e3" are refused, and null gives
    // std::nullopt instead of zero. The last two rows sit at the edge of qint64, where
    // 9223372036854775807 fits and one more must fail rather than wrap or clamp.
    const struct {
        std::optional<QString> text;
        qint64 orZero;
        std::optional<qint64> orNull;
    } cases[] = {
        {kNull, 0, std::nullopt},
        {QString(""), 0, std::nullopt},
        {QString("42"), 42, 42},
        {QString("-42"), -42, -42},
        {QString("+5"), 5, 5},
        {QString("007"), 7, 7},
        {QString("12.5"), 0, std::nullopt},
        {QString("1e3"), 0, std::nullopt},
        {QString("abc"), 0, std::nullopt},
        {QString(" 5"), 0, std::nullopt},
        {QString("9223372036854775807"), 9223372036854775807LL, 9223372036854775807LL},
        {QString("9223372036854775808"), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString shown = c.text.value_or("<null>");
        EXPECT_EQ(SafeUtil::stringToInt(c.text), c.orZero) << shown.toStdString();
        EXPECT_EQ(SafeUtil::stringToIntMaybeNull(c.text), c.orNull) << shown.toStdString();
    }
}

TEST(SafeUtil, WritesTexts)
{
    EXPECT_EQ(SafeUtil::intToString(12), "12");
    // The fallback text is used only when there is no number, so -3 is written as usual.
    EXPECT_EQ(SafeUtil::intToString(-3, QString("-")), "-3");
    EXPECT_EQ(SafeUtil::intToString(std::nullopt), "");
    // A null QString also equals "", so the comparison above cannot tell them apart; this check
    // requires an empty but non-null text.
    EXPECT_FALSE(SafeUtil::intToString(std::nullopt).isNull());
    EXPECT_EQ(SafeUtil::intToString(std::nullopt, QString("-")), "-");
    EXPECT_EQ(SafeUtil::toSafeString(kNull), "");
    EXPECT_FALSE(SafeUtil::toSafeString(kNull).isNull());
    EXPECT_EQ(SafeUtil::toSafeString(QString("a b")), "a b");
}

TEST(SafeUtil, LogsFailuresWithoutTheText)
{
    QStringList lines;
    // The sink holds a reference to the local list, so it has to be replaced before this test
    // returns.
    MLog::setSink([&](const QString& line) { lines << line; });
    MLog::setEnabled(true);
    EXPECT_EQ(SafeUtil::stringToInt(QString("13812345678x")), 0);
    EXPECT_EQ(SafeUtil::stringToDoubleMaybeNull(QString("pay 2812345678901234")), std::nullopt);
    MLog::setEnabled(false);
    MLog::setSink({});
    // Expects one line per failed conversion. Without this check an empty log would pass the loop
    // below unnoticed.
    ASSERT_EQ(lines.size(), 2);
    for (const auto& line : lines) {
        // Looks for the first seven digits only, so a number that is logged cut short is caught
        // too.
        EXPECT_FALSE(line.contains("1381234")) << line.toStdString();
        EXPECT_FALSE(line.contains("2812345")) << line.toStdString();
    }
}

// One edit: the field before, the field as typed, and the state that should result. The text in
// what names the case when a check fails.
struct EditCase {
    const char* what;
    QString oldText;
    int oldCursor;
    QString newText;
    int newCursor;
    QString expectedText;
    int expectedCursor;
};

void runEdits(const XNumberTextInputFormatter& f, std::initializer_list<EditCase> cases)
{
    for (const auto& c : cases) {
        // The single cursor is passed as both start and end, so no case has a selected range.
        const auto out
            = f.formatEditUpdate({c.oldText, c.oldCursor, c.oldCursor}, {c.newText, c.newCursor, c.newCursor});
        EXPECT_EQ(out.text, c.expectedText) << c.what;
        EXPECT_EQ(out.selectionStart, c.expectedCursor) << c.what;
        EXPECT_EQ(out.selectionEnd, c.expectedCursor) << c.what;
    }
}

TEST(XNumberTextInputFormatter, PriceField)
{
    // The rows allow seven digits before the point and two after it. A refused edit restores the
    // old text and the old cursor: 12345678.1 with cursor 2 returns to 1234567.1 with cursor 9. An
    // accepted edit may move the cursor: the zero put before .5 shifts it from 1 to 2, and 40 in a
    // text of two characters is pulled back to 2.
    const XNumberTextInputFormatter price(7, 2, true);
    runEdits(price,
             {
                 {"point into an empty field", "", 0, ".", 1, "0.", 2},
                 {"leading point gets a zero", "5", 0, ".5", 1, "0.5", 2},
                 {"three decimals refused", "12.34", 5, "12.345", 6, "12.34", 5},
                 {"seven integer digits and two decimals", "1234567.1", 9, "1234567.12", 10, "1234567.12", 10},
                 {"eight integer digits with a point refused", "1234567.1", 9, "12345678.1", 2, "1234567.1", 9},
                 {"eight digits refused", "1234567", 7, "12345678", 8, "1234567", 7},
                 {"second point refused", "1.2", 3, "1.2.3", 5, "1.2", 3},
                 {"letters refused", "12", 2, "12a", 3, "12", 2},
                 {"empty accepted", "5", 1, "", 0, "", 0},
                 {"blanks trimmed", "1", 1, " 12 ", 3, "12", 2},
                 {"leading zeros kept", "00", 2, "00.5", 4, "00.5", 4},
                 {"exponent passes the parse", "1e", 2, "1e5", 3, "1e5", 3},
                 {"lone sign refused", "", 0, "-", 1, "", 0},
                 {"trailing point accepted", "12", 2, "12.", 3, "12.", 3},
                 {"cursor kept inside the text", "1", 1, "12", 40, "12", 2},
             });
}

TEST(XNumberTextInputFormatter, BarcodeField)
{
    // With no decimals the point itself is refused, and a lone point is not turned into "0." as in
    // the price field. The accepted 20-digit code is larger than a qint64 can hold, so a check
    // that parses into one would wrongly refuse it.
    const XNumberTextInputFormatter barcode(20, 0, false);
    runEdits(
        barcode,
        {
            {"point refused", "12", 2, "12.3", 4, "12", 2},
            {"21 digits refused", "12345678901234567890", 20, "123456789012345678901", 21, "12345678901234567890", 20},
            {"20 digits accepted", "1234567890123456789", 19, "12345678901234567890", 20, "12345678901234567890", 20},
            {"empty accepted", "1", 1, "", 0, "", 0},
            {"letters refused", "69", 2, "69x", 3, "69", 2},
            {"lone point refused", "", 0, ".", 1, "", 0},
        });
}

} // namespace
