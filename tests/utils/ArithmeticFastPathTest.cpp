// The integer fast path of ArithmeticComputor against the rational reference, bit for bit,
// over many money-like operands: prices, weights, halves that round, quotients that are cut.
#include "utils/ArithmeticComputor.h"
#include "utils/ExactDecimal.h"
#include "utils/NumberUtil.h"
#include "utils/RationalArithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using AC = ArithmeticComputor;
using RA = RationalArithmetic;

// One operand: a random decimal of the kinds a till meets, or a value earlier steps produced.
class Operands {
public:
    // A fixed seed lets a failing run be repeated with the same operands.
    explicit Operands(std::uint32_t seed) : _rng(seed) { }

    // Picks one of twelve kinds with equal chance; the default branch is the twelfth.
    double next()
    {
        switch (pick(12)) {
        case 0: return cents(10000000); // prices up to 100000.00
        case 1: return decimal(pick(1000000), 3); // weights in kg
        // The trailing 5 is forced: a pick of 267 gives 2675 and so 2.675.
        case 2: return decimal(pick(1000) * 10 + 5, 3); // x.xx5: a half at 2 decimals
        case 3: return decimal(pick(100000) * 10 + 5, 4); // a half at 3 decimals
        case 4: return decimal(pick(10000000), 5); // cut quotients
        // A pick of 0 gives -0.0, so negative zero also turns up as an operand.
        case 5: return -cents(100000);
        case 6: return static_cast<double>(pick(200)); // counts, rates
        case 7: return decimal(pick(3000), 1); // tax rates such as 6, 1.5, 7
        case 8: return decimal(pick(100) + 1, 4); // small rates
        // Up to 30 bits shifted right by 0 to 39 places, which a double holds exactly; 3 shifted
        // by 2 is 0.75.
        case 9: return std::ldexp(static_cast<double>(pick(1 << 30)), -static_cast<int>(pick(40))); // binary fractions
        // Draws from the generator directly because pick is limited to 32 bits. Seventeen digits
        // exceed what a double can hold exactly, so these values are rounded as they are parsed.
        case 10: return decimal(static_cast<std::int64_t>(_rng() % 100000000000000000ULL), 2); // long mantissas
        // Feeds earlier results back in, as chained calculations do. The empty check must come
        // first, since pick(0) would divide by zero.
        default: return _produced.empty() ? 0.0 : _produced[pick(static_cast<std::uint32_t>(_produced.size()))];
        }
    }

    // Non-finite results are left out because the arithmetic refuses them, and drawing them again
    // would turn later rounds into mere exception checks. Once 4096 values are held, further ones
    // are dropped and the pool stays as it is.
    void keep(double v)
    {
        if (std::isfinite(v) && _produced.size() < 4096)
            _produced.push_back(v);
    }

    // Returns 0 to n - 1; n must not be 0.
    std::uint32_t pick(std::uint32_t n) { return static_cast<std::uint32_t>(_rng() % n); }

private:
    double cents(std::uint32_t n) { return decimal(pick(n), 2); }
    // The double nearest to m / 10^d, as a parsed price text would be.
    static double decimal(std::int64_t m, int d) { return std::stod(std::to_string(m) + "e-" + std::to_string(d)); }

    // All kinds draw from this one generator, so adding or removing a draw anywhere changes every
    // operand after it.
    std::mt19937_64 _rng;
    std::vector<double> _produced;
};

// Seventeen significant digits identify a double uniquely, so a printed operand can be pasted back
// to reproduce a failure.
std::string show(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Holds a result or the fact of a refusal, so that both can be compared between the two
// implementations.
struct Outcome {
    double value = 0;
    bool threw = false;
};

// Only std::invalid_argument counts as a refusal; other exceptions escape and fail the test.
Outcome run(const std::function<double()>& f)
{
    try {
        return {f(), false};
    } catch (const std::invalid_argument&) {
        // The fixed 0 makes the values of two refusals equal, so the bit comparison that follows
        // passes.
        return {0, true};
    }
}

TEST(ArithmeticFastPath, MatchesTheRationalPathBitForBit)
{
    Operands ops(20261214);
    int compared = 0;
    for (int i = 0; i < 40000; ++i) {
        const double a = ops.next();
        const double b = ops.next();
        const double c = ops.next();
        const int scale = static_cast<int>(ops.pick(5));
        // Ranges from -1000000 to 999999, so the integer overload sees both signs and zero.
        const std::int64_t whole = static_cast<std::int64_t>(ops.pick(2000000)) - 1000000;
        // The lambdas capture this round's operands by reference, which holds because they run
        // before the round ends.
        const struct {
            const char* name;
            std::function<double()> fast;
            std::function<double()> reference;
        } calls[] = {
            {"add", [&] { return AC::add(a, b); }, [&] { return RA::add(a, b); }},
            {"subtract", [&] { return AC::subtract(a, b); }, [&] { return RA::subtract(a, b); }},
            {"multiply", [&] { return AC::multiply(a, b); }, [&] { return RA::multiply(a, b); }},
            {"multiply scaled", [&] { return AC::multiply(a, b, scale); }, [&] { return RA::multiply(a, b, scale); }},
            {"addWithThreeParams", [&] { return AC::addWithThreeParams(a, b, c, scale); },
             [&] { return RA::addWithThreeParams(a, b, c, scale); }},
            {"divide", [&] { return AC::divide(a, b); }, [&] { return RA::divide(a, b); }},
            {"divide integer", [&] { return AC::divide(whole, b); }, [&] { return RA::divideInteger(whole, b); }},
            {"divideDecimal", [&] { return AC::divideDecimal(a, b, scale); },
             [&] { return RA::divideDecimal(a, b, scale); }},
            {"roundDown", [&] { return AC::roundDown(a); }, [&] { return RA::roundDown(a); }},
        };
        for (const auto& call : calls) {
            const Outcome fast = run(call.fast);
            const Outcome reference = run(call.reference);
            // Divisors are not filtered, so a zero one reaches the divide rows; both sides must
            // then refuse it.
            ASSERT_EQ(fast.threw, reference.threw) << call.name << "(" << show(a) << ", " << show(b) << ")";
            // Comparing bits tells 0.0 from -0.0, which == would not.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(fast.value), std::bit_cast<std::uint64_t>(reference.value))
                << call.name << "(" << show(a) << ", " << show(b) << ", " << show(c) << ", scale " << scale
                << ", whole " << whole << "): fast " << show(fast.value) << ", rational " << show(reference.value);
            // Stored only after both sides agreed, so later operands never build on a mismatch.
            ops.keep(fast.value);
            ++compared;
        }
    }
    // Shows that no row was skipped. The 9 is the number of rows in calls and must change with
    // them.
    EXPECT_EQ(compared, 40000 * 9);
}

TEST(ArithmeticFastPath, EdgesOfTheIntegerRangeMatchToo)
{
    // Mixes signed zeros, the smallest and largest doubles and values around the limits of exact
    // integers. 9007199254740993.0 is 2^53 + 1, which no double can hold, so it becomes 2^53.
    const double edges[] = {0.0,
                            -0.0,
                            1e-7,
                            5e-324,
                            1e15,
                            9007199254740993.0,
                            8796093022208.0,
                            1e21,
                            1e-20,
                            123456789012.345678,
                            0.1,
                            2.675,
                            -1.005,
                            1e300,
                            -1e300,
                            0.30000000000000004,
                            1.7976931348623157e308,
                            4.9406564584124654e-324};
    // Takes all 18 x 18 ordered pairs, so each value serves on both sides, which matters for
    // division.
    for (double a : edges)
        for (double b : edges) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(AC::add(a, b)), std::bit_cast<std::uint64_t>(RA::add(a, b)))
                << show(a) << " + " << show(b);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(AC::multiply(a, b, 2)),
                      std::bit_cast<std::uint64_t>(RA::multiply(a, b, 2)))
                << show(a) << " x " << show(b);
            // Both zeros are skipped, as these calls are not wrapped in run and the exception
            // would end the test. Division by zero is checked on its own below.
            if (b != 0) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(AC::divide(a, b)),
                          std::bit_cast<std::uint64_t>(RA::divide(a, b)))
                    << show(a) << " / " << show(b);
            }
        }
    EXPECT_THROW(AC::divide(1.0, 0.0), std::invalid_argument);
    EXPECT_THROW(AC::add(std::nan(""), 1.0), std::invalid_argument);
    // The lowest 64-bit integer has no positive counterpart, so code that simply negates it would
    // overflow. The expected quotient is -2^62.
    EXPECT_EQ(AC::divide(std::numeric_limits<qint64>::min(), 2.0),
              RA::divideInteger(std::numeric_limits<qint64>::min(), 2.0));
}

// Figures on receipts and line keys: the integer formatter against the exact decimal writer,
// ties, negatives that round to zero and values beyond the integer range included.
TEST(ArithmeticFastPath, FixedTextMatchesTheExactWriter)
{
    // The reference expands the stored binary value into its full decimal digits and only then
    // rounds to d places.
    const auto exact = [](double v, int d) {
        return QString::fromStdString(ExactDecimal::toFixed(ExactDecimal::fromDoubleBinary(v), d));
    };
    Operands ops(20261214);
    int compared = 0;
    for (int i = 0; i < 40000; ++i) {
        const double v = ops.next();
        // Adds values that are not short decimals to the pool for later draws; v itself is tested
        // unchanged.
        ops.keep(v * 1.5);
        for (int d : {0, 1, 2, 3, 4, 8}) {
            ASSERT_EQ(NumberUtil::formatDoubleNumber(v, d, true), exact(v, d)) << show(v) << " at " << d;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 40000 * 6);
    // 4503599627370495.5 lies just under 2^52, the last place where a double can still carry a
    // half, so at 0 decimals it is a true tie.
    const double edges[] = {0.0,
                            -0.0,
                            0.125,
                            -0.125,
                            2.675,
                            -1.005,
                            -0.004,
                            -0.005,
                            0.5,
                            -0.5,
                            1e15,
                            1e16,
                            1e21,
                            1e300,
                            -1e300,
                            5e-324,
                            1e-20,
                            4503599627370495.5,
                            9007199254740993.0};
    // 10^18 fits in a signed 64-bit integer and 10^19 does not, so 18, 19 and 25 decimals fall on
    // both sides of that limit.
    for (double v : edges)
        for (int d : {0, 2, 3, 18, 19, 25})
            EXPECT_EQ(NumberUtil::formatDoubleNumber(v, d, true), exact(v, d)) << show(v) << " at " << d;
    // These literal texts fix the result itself, since the comparisons above only show that two
    // writers agree.
    EXPECT_EQ(NumberUtil::formatDoubleNumber(-0.004, 2, true), QStringLiteral("0.00"));
    EXPECT_EQ(NumberUtil::formatDoubleNumber(0.125, 2, true), QStringLiteral("0.13"));
    EXPECT_EQ(NumberUtil::formatDoubleNumber(2.675, 2, true), QStringLiteral("2.67"));
}

} // namespace
