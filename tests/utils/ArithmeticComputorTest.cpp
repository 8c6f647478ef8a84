/*
 * Pins decimal arithmetic and number formatting to literal results, mostly through tables. Rows
 * hold either inputs or a lambda, and a loop runs them and adds the row's label or inputs to a
 * failure message. Arithmetic rows compare doubles with exact equality, while the formatting rows
 * compare finished text. Two rounding rules are kept apart here: one works on the decimal a double
 * was written as, the other on the exact binary value it stores. The tests share no mutable state,
 * so they can run in any order.
 */
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using AC = ArithmeticComputor;

// The call is held as a lambda so that it runs inside the test body, where a failure is reported
// against its row, and not while the static table is being built.
struct RealCase {
    // Only a label for the failure message. Nothing ties it to the lambda, so change both
    // together.
    const char* call;
    std::function<double()> run;
    // The literal is itself the double nearest to the written decimal, so 0.3 here means "the
    // result a parsed 0.3 would give".
    double expected;
};

// Results are compared bit for bit with the literal: exactness is the point.
const RealCase kRealCases[] = {
    // Worked examples.
    {"add(0.1, 0.2)", [] { return AC::add(0.1, 0.2); }, 0.3},
    {"subtract(1.0, 0.9)", [] { return AC::subtract(1.0, 0.9); }, 0.1},
    {"multiply(1.15, 3)", [] { return AC::multiply(1.15, 3); }, 3.45},
    {"multiply(3.3, 3)", [] { return AC::multiply(3.3, 3); }, 9.9},
    {"multiply(2.675, 1, scale 2)", [] { return AC::multiply(2.675, 1, 2); }, 2.68},
    {"multiply(0.125, 1, scale 2)", [] { return AC::multiply(0.125, 1, 2); }, 0.13},
    {"divide(10, 3)", [] { return AC::divide(10, 3); }, 3.33333},
    {"divide(2, 3)", [] { return AC::divide(2, 3); }, 0.66666},
    {"divide(-2, 3)", [] { return AC::divide(-2, 3); }, -0.66666},
    {"divide(1, 128)", [] { return AC::divide(1, 128); }, 0.0078125},
    {"divide(0.3, 0.1)", [] { return AC::divide(0.3, 0.1); }, 3},
    {"divideDecimal(10, 3, 2)", [] { return AC::divideDecimal(10, 3, 2); }, 3.33},
    {"divideDecimal(5, 8, 2)", [] { return AC::divideDecimal(5, 8, 2); }, 0.625},
    {"roundDown(2.679)", [] { return AC::roundDown(2.679); }, 2.67},
    {"roundDown(4.35)", [] { return AC::roundDown(4.35); }, 4.35},
    {"roundDown(-2.679)", [] { return AC::roundDown(-2.679); }, -2.679},
    // Edge cases.
    {"multiply(0.05, 0.05)", [] { return AC::multiply(0.05, 0.05); }, 0.0025},
    {"multiply(-2.675, 1, scale 2)", [] { return AC::multiply(-2.675, 1, 2); }, -2.68},
    {"multiply(1.005, 1, scale 2)", [] { return AC::multiply(1.005, 1, 2); }, 1.01},
    {"multiply(1.004, 1, scale 2)", [] { return AC::multiply(1.004, 1, 2); }, 1.0},
    {"multiply(1234.5, 1, scale 0)", [] { return AC::multiply(1234.5, 1, 0); }, 1235},
    {"addWithThreeParams(0.1, 0.2, 0.3)", [] { return AC::addWithThreeParams(0.1, 0.2, 0.3); }, 0.6},
    {"addWithThreeParams(1.001, 1.002, 0.002, scale 2)", [] { return AC::addWithThreeParams(1.001, 1.002, 0.002, 2); },
     2.01},
    {"addWithThreeParams(-0.001, -0.002, -0.002, scale 2)",
     [] { return AC::addWithThreeParams(-0.001, -0.002, -0.002, 2); }, -0.01},
    {"divide(1, 64)", [] { return AC::divide(1, 64); }, 0.015625},
    {"divide(-10, 3)", [] { return AC::divide(-10, 3); }, -3.33333},
    {"divide(10.0, -3.0)", [] { return AC::divide(10.0, -3.0); }, -3.33333},
    {"divide(2^60 integer, 4)", [] { return AC::divide(qint64(1) << 60, 4); }, std::ldexp(1.0, 58)},
    {"divideDecimal(-1, 3, 0)", [] { return AC::divideDecimal(-1, 3, 0); }, 0},
    {"roundDown(0)", [] { return AC::roundDown(0); }, 0},
    {"roundDown(-0.005)", [] { return AC::roundDown(-0.005); }, -0.005},
    {"roundDown(0.019)", [] { return AC::roundDown(0.019); }, 0.01},
    {"add(1e21, 1e-7)", [] { return AC::add(1e21, 1e-7); }, 1e21},
    {"subtract(0.3, 0.1)", [] { return AC::subtract(0.3, 0.1); }, 0.2},
    {"multiply(5e-324, 1) keeps the smallest subnormal", [] { return AC::multiply(5e-324, 1); }, 5e-324},
    {"multiply(1e-300, 1e-300) underflows to 0", [] { return AC::multiply(1e-300, 1e-300); }, 0},
    {"add(1e308, 1e308) overflows like a real", [] { return AC::add(1e308, 1e308); },
     std::numeric_limits<double>::infinity()},
};

// Comparison uses ==, which treats 0.0 and -0.0 as equal, so a row expecting 0, such as
// divideDecimal(-1, 3, 0), leaves the sign of zero open. EXPECT lets the loop go on, so one run
// reports every failing row.
TEST(ArithmeticComputor, ComputesExactly)
{
    for (const auto& c : kRealCases)
        EXPECT_EQ(c.run(), c.expected) << c.call;
}

TEST(ArithmeticComputor, PlainDoublesWouldBeWrong)
{
    // Guards the table above against cases that double arithmetic would also pass.
    EXPECT_NE(0.1 + 0.2, 0.3);
    // Plain subtraction gives 0.09999999999999998.
    EXPECT_NE(1.0 - 0.9, 0.1);
    // Plain multiplication gives 3.4499999999999997.
    EXPECT_NE(1.15 * 3, 3.45);
    // Plain division gives 2.9999999999999996, which a cut to whole numbers would turn into 2.
    EXPECT_NE(0.3 / 0.1, 3.0);
    // 4.35 * 100 is 434.99999999999994 in doubles, so the floor is 434 and the result 4.34: a cent
    // is lost from a value that already had two decimals.
    EXPECT_NE(std::floor(4.35 * 100) / 100, 4.35);
}

// The text is halved and rounded to two decimals with halves going away from zero: "0.03" gives
// 0.015 and so "0.02", "-0.03" gives "-0.02", while "2.222" gives 1.111 and so "1.11". A leading
// plus and an exponent are accepted.
TEST(ArithmeticComputor, DivideRoundHalvesAndWritesTwoDecimals)
{
    const struct {
        // A missing text yields an empty result. That differs from a present but empty text, which
        // is refused with an exception in the next test.
        std::optional<std::string> text;
        std::string expected;
    } cases[] = {
        {"5", "2.50"},   {"4", "2.00"},      {"0.03", "0.02"},  {"2.222", "1.11"}, {std::nullopt, ""}, {"0", "0.00"},
        {"-1", "-0.50"}, {"-0.03", "-0.02"}, {"12.34", "6.17"}, {"1.1", "0.55"},   {"3e2", "150.00"},  {"+0.2", "0.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AC::divideRound(c.text), c.expected) << c.text.value_or("null");
}

// Bad input must surface as std::invalid_argument; another exception type, or a quietly returned
// infinity or NaN, fails the row. The huge exponent is well formed, but writing that number out
// would take about a billion digits, so it has to be refused too.
TEST(ArithmeticComputor, RefusesCallerErrorsWithoutCrashing)
{
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"divide by zero", [] { AC::divide(1.0, 0.0); }},
        {"integer divide by zero", [] { AC::divide(7, 0.0); }},
        {"divide by minus zero", [] { AC::divide(1.0, -0.0); }},
        {"divideDecimal by zero", [] { AC::divideDecimal(1, 0, 2); }},
        {"divideRound empty", [] { AC::divideRound(std::string()); }},
        {"divideRound letters", [] { AC::divideRound(std::string("abc")); }},
        {"divideRound blank", [] { AC::divideRound(std::string(" 5")); }},
        {"divideRound two points", [] { AC::divideRound(std::string("1.2.3")); }},
        {"divideRound bare exponent", [] { AC::divideRound(std::string("1e")); }},
        {"divideRound huge exponent", [] { AC::divideRound(std::string("1e999999999")); }},
        {"divideRound nan", [] { AC::divideRound(std::string("nan")); }},
        {"add NaN", [] { AC::add(std::nan(""), 1); }},
        {"multiply infinity", [] { AC::multiply(std::numeric_limits<double>::infinity(), 1); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.run(), std::invalid_argument) << c.what;
}

// Here the stored binary value is rounded, not the decimal it was typed as. 1.005 is stored
// slightly below the half and gives "1.00", whereas 0.125 is stored exactly, is a true tie and
// gives "0.13". A negative value that rounds to zero loses its sign.
TEST(NumberUtil, FormatsTheBinaryValueWithTiesAwayFromZero)
{
    const struct {
        std::optional<double> value;
        int decimals;
        // True pads to the full number of decimals. False drops trailing zeros after the point,
        // and the point itself when nothing follows it: 12.0 gives "12", yet 100.0 keeps the zeros
        // of its whole part.
        bool keep;
        // A missing value stays missing; it becomes neither an empty text nor a zero.
        std::optional<QString> expected;
    } cases[] = {
        // Worked examples.
        {12.5, 2, true, "12.50"},
        {12.5, 2, false, "12.5"},
        {12.0, 2, false, "12"},
        {100.0, 0, false, "100"},
        // Exact binary value decides; true halves go away from zero.
        {0.125, 2, true, "0.13"},
        {2.5, 0, true, "3"},
        {-2.5, 0, true, "-3"},
        {1.005, 2, true, "1.00"},
        {2.675, 2, true, "2.67"},
        {0.375, 2, true, "0.38"},
        {1.2345, 3, true, "1.234"},
        {2.0, 3, true, "2.000"},
        // Edge cases.
        {std::nullopt, 2, true, std::nullopt},
        {10.0, 2, false, "10"},
        {100.0, 2, false, "100"},
        {0.0, 2, true, "0.00"},
        {0.0, 2, false, "0"},
        {-0.0, 2, true, "0.00"},
        {-0.001, 2, true, "0.00"},
        {-12.345, 1, true, "-12.3"},
        {1e21, 2, true, "1000000000000000000000.00"},
        {0.05, 0, true, "0"},
    };
    for (const auto& c : cases) {
        // In the failure message -1 stands for a missing value, since an optional cannot be
        // streamed directly.
        EXPECT_EQ(NumberUtil::formatDoubleNumber(c.value, c.decimals, c.keep), c.expected)
            << (c.value ? *c.value : -1) << " " << c.decimals << " " << c.keep;
    }
}

TEST(NumberUtil, RoundsToTwoDecimalsAndNeverFails)
{
    EXPECT_EQ(NumberUtil::roundDoubleWithTwoDecimal(12.345), 12.35); // 12.345 is stored above the half
    EXPECT_EQ(NumberUtil::roundDoubleWithTwoDecimal(2.675), 2.67);
    // 0.125 has an exact binary form, so this is a real tie and goes away from zero.
    EXPECT_EQ(NumberUtil::roundDoubleWithTwoDecimal(0.125), 0.13);
    EXPECT_EQ(NumberUtil::roundDoubleWithTwoDecimal(std::nullopt), std::nullopt);
    // Non-finite values become words here, in contrast to the arithmetic calls above, which throw
    // on NaN and infinity.
    EXPECT_EQ(NumberUtil::formatDoubleNumber(std::nan(""), 2, true), QString("NaN"));
    EXPECT_EQ(NumberUtil::formatDoubleNumber(-std::numeric_limits<double>::infinity(), 2, true), QString("-Infinity"));
}

TEST(NumberUtil, MoneyHasTwoDecimalsAndNoneIsZeroOrStaysNone)
{
    EXPECT_EQ(NumberUtil::money(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(NumberUtil::money(2.675), QStringLiteral("2.68")); // a half cent, stored below the half
    EXPECT_EQ(NumberUtil::money(-0.001), QStringLiteral("0.00"));
    // A missing amount reads as zero here; moneyOrNone below passes the absence on to the caller.
    EXPECT_EQ(NumberUtil::money(std::nullopt), QStringLiteral("0.00"));
    // Behind a symbol the minus sign leads.
    EXPECT_EQ(NumberUtil::money(-14.38, QStringLiteral("¥")), QStringLiteral("-¥14.38"));
    EXPECT_EQ(NumberUtil::money(49.5, QStringLiteral("RM")), QStringLiteral("RM49.50"));
    // The sign is settled after rounding: -0.001 becomes zero, so no minus may appear before the
    // symbol.
    EXPECT_EQ(NumberUtil::money(-0.001, QStringLiteral("¥")), QStringLiteral("¥0.00"));
    EXPECT_EQ(NumberUtil::moneyOrNone(3.0), QStringLiteral("3.00"));
    EXPECT_EQ(NumberUtil::moneyOrNone(std::nullopt), std::nullopt);
    // The zero for a missing value still carries the requested number of decimals.
    EXPECT_EQ(NumberUtil::fixed(std::nullopt, 3), QStringLiteral("0.000"));
    EXPECT_EQ(NumberUtil::fixed(7.0, 0), QStringLiteral("7"));
}

// A money text is the charge's rounding of the decimal the arithmetic took, never the binary
// value's: a half cent rounds up whichever side of it the double lies.
TEST(NumberUtil, MoneyRoundsTheDecimalHalfUpAsTheCharge)
{
    // The pairs sit on either side of a rounding step: -0.004 falls to an unsigned zero while
    // -0.005 is a half cent and becomes "-0.01". 0.995 and 9.995 check that the carry reaches the
    // whole part.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {47.485, "47.49"},
        {424.025, "424.03"},
        {1.005, "1.01"},
        {0.995, "1.00"},
        {9.995, "10.00"},
        {-47.485, "-47.49"},
        {-0.004, "0.00"},
        {-0.005, "-0.01"},
        {0.0, "0.00"},
        {123456789.125, "123456789.13"},
        {1e-7, "0.00"},
        {5, "5.00"},
        {1e20, "100000000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberUtil::money(c.value), QString::fromLatin1(c.text)) << c.value;

    // Over generated weighed lines the text of the unrounded product is the charged amount's.
    for (int cents = 1; cents < 40000; cents += 37) {
        // Steps of 37 and 113 share no factor with 10, so the last digits of price and weight run
        // through all values and half cents do occur. 75 cents with 340 grams is one: 0.75 x 0.340
        // = 0.255, and both sides must read 0.26.
        for (int grams = 1; grams < 5000; grams += 113) {
            // Dividing a whole number by 100.0 gives the double nearest to the decimal price, the
            // same one that parsing its text would give.
            const double price = cents / 100.0;
            const double weight = grams / 1000.0;
            const double charged = ArithmeticComputor::multiply(price, weight, 2);
            // ASSERT stops at the first mismatch, which keeps a broken rule from printing
            // thousands of lines.
            ASSERT_EQ(NumberUtil::money(ArithmeticComputor::multiply(price, weight)), NumberUtil::money(charged))
                << price << " x " << weight;
        }
    }
}

} // namespace
