#include "utils/ArithmeticComputor.h"

#include "utils/ExactDecimal.h"
#include "utils/RationalArithmetic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <system_error>

// The fast path: a value is m x 10^e with an integer m. Money read from a double has a short
// decimal, so m is small and every step is a few integer operations; anything that would leave
// the safe range of m goes to RationalArithmetic, which gives the same answer more slowly.
namespace {

using i128 = __int128;
using u128 = unsigned __int128;

struct Scaled {
    i128 m;
    int e;
};

// |m| stays below 10^36, so a product of two read values and one more scaling by 10 fit.
constexpr int kMaxDigits = 36;

constexpr std::array<double, 23> kPow10Double = [] {
    std::array<double, 23> t{};
    double p = 1;
    for (auto& v : t) {
        v = p;
        p *= 10;
    }
    return t;
}();

constexpr std::array<u128, 39> kPow10 = [] {
    std::array<u128, 39> t{};
    u128 p = 1;
    for (auto& v : t) {
        v = p;
        p *= 10;
    }
    return t;
}();

constexpr u128 kLimit = kPow10[kMaxDigits];

u128 magnitude(i128 v)
{
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

i128 withSign(u128 v, bool negative)
{
    return negative ? -i128(v) : i128(v);
}

bool fits(u128 v)
{
    return v < kLimit;
}

// The shortest decimal that reads back as `value`, as the text form would give it.
bool read(double value, Scaled& out)
{
    if (value == 0) {
        out = {0, 0};
        return true;
    }
    const double a = std::fabs(value);
    // Below 2^43 one rounding of a x 10^k is off by far less than half a unit, so the first k
    // whose integer reads back is the shortest decimal, and the only one with k decimals.
    constexpr double kBound = 8796093022208.0; // 2^43
    for (int k = 0; k <= 15; ++k) {
        const double scaled = a * kPow10Double[static_cast<std::size_t>(k)];
        if (!(scaled < kBound))
            break;
        const auto whole = static_cast<std::uint64_t>(scaled + 0.5);
        const double w = static_cast<double>(whole);
        // The cheap test first: only a near-integer can be the decimal.
        if (std::fabs(scaled - w) < 0x1p-9 && w / kPow10Double[static_cast<std::size_t>(k)] == a) {
            out = {withSign(whole, value < 0), -k};
            return true;
        }
    }
    if (!std::isfinite(value))
        return false;
    // Anything else: the very text the rational path reads (fixed or scientific, whichever is
    // shorter), when its digits fit 64 bits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, a);
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool afterPoint = false;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (afterPoint)
            ++decimals;
        if (count == 0 && *p == '0')
            continue; // leading zeros carry no digit
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        ++count;
    }
    if (count > 18)
        return false;
    int exponent = 0;
    if (p < res.ptr && std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent).ec != std::errc())
        return false;
    out = {withSign(digits, value < 0), exponent - decimals};
    return true;
}

// The double nearest to m x 10^e.
bool toDouble(const Scaled& v, double& out)
{
    if (v.m == 0) {
        out = 0.0;
        return true;
    }
    const u128 u = magnitude(v.m);
    const bool negative = v.m < 0;
    if (u < (u128(1) << 53) && v.e >= -22 && v.e <= 22) {
        // One correctly rounded operation on exact operands.
        const double d = static_cast<double>(static_cast<std::uint64_t>(u));
        const double r = v.e < 0 ? d / kPow10Double[static_cast<std::size_t>(-v.e)]
                                 : d * kPow10Double[static_cast<std::size_t>(v.e)];
        out = negative ? -r : r;
        return true;
    }
    // Otherwise let the correctly rounding reader do it, as the rational path does.
    char buf[64];
    char* end = buf + sizeof buf;
    char* p = end;
    u128 rest = u;
    while (rest != 0) {
        *--p = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    }
    const std::size_t n = static_cast<std::size_t>(end - p);
    char text[96];
    std::copy(p, end, text);
    text[n] = 'e';
    const auto res = std::to_chars(text + n + 1, text + sizeof text, v.e);
    double d = 0;
    if (std::from_chars(text, res.ptr, d).ec != std::errc())
        return false;
    out = negative ? -d : d;
    return true;
}

// m x 10^(from - to) for to <= from.
bool rescale(i128 m, int from, int to, i128& out)
{
    const int shift = from - to;
    if (shift > kMaxDigits)
        return m == 0 ? (out = 0, true) : false;
    const u128 u = magnitude(m);
    if (u != 0 && u >= kLimit / kPow10[static_cast<std::size_t>(shift)])
        return false;
    out = withSign(u * kPow10[static_cast<std::size_t>(shift)], m < 0);
    return true;
}

bool sum(const Scaled& a, const Scaled& b, Scaled& out)
{
    const int e = std::min(a.e, b.e);
    i128 ma = 0;
    i128 mb = 0;
    if (!rescale(a.m, a.e, e, ma) || !rescale(b.m, b.e, e, mb))
        return false;
    const i128 m = ma + mb;
    if (!fits(magnitude(m)))
        return false;
    out = {m, e};
    return true;
}

// Rounded to `scale` decimals, halves away from zero.
bool roundTo(Scaled& v, int scale)
{
    if (v.e >= -scale)
        return true;
    const int drop = -scale - v.e;
    if (drop > kMaxDigits)
        return false;
    const u128 unit = kPow10[static_cast<std::size_t>(drop)];
    const u128 u = magnitude(v.m);
    u128 q = u / unit;
    if ((u % unit) * 2 >= unit)
        ++q;
    v = {withSign(q, v.m < 0), -scale};
    return true;
}

bool finish(const Scaled& v, double& out)
{
    return toDouble(v, out);
}

// a / b: the exact quotient when it terminates, otherwise cut toward zero after `scale`
// decimals.
bool quotient(const Scaled& a, const Scaled& b, int scale, double& out)
{
    if (b.m == 0)
        throw std::invalid_argument("division by zero");
    const u128 ua = magnitude(a.m);
    const u128 ub = magnitude(b.m);
    if (ua >> 64 != 0 || ub >> 64 != 0)
        return false;
    const bool negative = (a.m < 0) != (b.m < 0);
    const std::uint64_t g = std::gcd(static_cast<std::uint64_t>(ua), static_cast<std::uint64_t>(ub));
    const u128 n = ua / g;
    const std::uint64_t d = static_cast<std::uint64_t>(ub / g);
    const int exponent = a.e - b.e;

    const int twos = std::countr_zero(d);
    std::uint64_t rest = d >> twos;
    int fives = 0;
    while (rest % 5 == 0) {
        rest /= 5;
        ++fives;
    }
    if (rest == 1) {
        const int t = std::max(twos, fives);
        if (t > kMaxDigits)
            return false;
        const u128 factor = kPow10[static_cast<std::size_t>(t)] / d;
        if (n != 0 && n >= kLimit / factor)
            return false;
        return finish({withSign(n * factor, negative), exponent - t}, out);
    }
    const int shift = exponent + scale;
    u128 q = 0;
    if (shift >= 0) {
        if (shift > kMaxDigits || (n != 0 && n >= kLimit / kPow10[static_cast<std::size_t>(shift)]))
            return false;
        q = n * kPow10[static_cast<std::size_t>(shift)] / d;
    } else {
        if (-shift > kMaxDigits || d >= kLimit / kPow10[static_cast<std::size_t>(-shift)])
            return false;
        q = n / (d * kPow10[static_cast<std::size_t>(-shift)]);
    }
    return finish({withSign(q, negative), -scale}, out);
}

} // namespace

double ArithmeticComputor::add(double a, double b)
{
    Scaled x{}, y{}, r{};
    double out = 0;
    if (read(a, x) && read(b, y) && sum(x, y, r) && finish(r, out))
        return out;
    return RationalArithmetic::add(a, b);
}

double ArithmeticComputor::subtract(double a, double b)
{
    Scaled x{}, y{}, r{};
    double out = 0;
    if (read(a, x) && read(b, y) && sum(x, {-y.m, y.e}, r) && finish(r, out))
        return out;
    return RationalArithmetic::subtract(a, b);
}

double ArithmeticComputor::multiply(double a, double b, std::optional<int> scale)
{
    Scaled x{}, y{};
    double out = 0;
    if (read(a, x) && read(b, y)) {
        // Both factors are below 10^18, so the product fits 128 bits.
        Scaled r{x.m * y.m, x.e + y.e};
        if (fits(magnitude(r.m)) && (!scale || roundTo(r, *scale)) && finish(r, out))
            return out;
    }
    return RationalArithmetic::multiply(a, b, scale);
}

double ArithmeticComputor::addWithThreeParams(double a, double b, double c, std::optional<int> scale)
{
    Scaled x{}, y{}, z{}, ab{}, r{};
    double out = 0;
    if (read(a, x) && read(b, y) && read(c, z) && sum(x, y, ab) && sum(ab, z, r) && (!scale || roundTo(r, *scale))
        && finish(r, out))
        return out;
    return RationalArithmetic::addWithThreeParams(a, b, c, scale);
}

double ArithmeticComputor::divide(double a, double b)
{
    Scaled x{}, y{};
    double out = 0;
    if (read(a, x) && read(b, y) && quotient(x, y, 5, out))
        return out;
    return RationalArithmetic::divide(a, b);
}

double ArithmeticComputor::divideInteger(qint64 a, double b)
{
    Scaled y{};
    double out = 0;
    if (read(b, y) && quotient({i128(a), 0}, y, 5, out))
        return out;
    return RationalArithmetic::divideInteger(a, b);
}

double ArithmeticComputor::divideDecimal(double a, double b, int scale)
{
    Scaled x{}, y{};
    double out = 0;
    if (read(a, x) && read(b, y) && quotient(x, y, scale, out))
        return out;
    return RationalArithmetic::divideDecimal(a, b, scale);
}

double ArithmeticComputor::roundDown(double x)
{
    if (!(x > 0))
        return x;
    Scaled v{};
    if (read(x, v)) {
        if (v.e >= -2)
            return x; // already at most 2 decimals
        const int drop = -2 - v.e;
        double out = 0;
        if (drop <= kMaxDigits && finish({v.m / i128(kPow10[static_cast<std::size_t>(drop)]), -2}, out))
            return out;
    }
    return RationalArithmetic::roundDown(x);
}

std::string ArithmeticComputor::divideRound(const std::optional<std::string>& text)
{
    if (!text)
        return {};
    const auto value = ExactDecimal::parse(*text);
    if (!value)
        throw std::invalid_argument("not a decimal number: " + *text);
    std::string out = ExactDecimal::toPlainString(ExactDecimal::roundHalfAwayFromZero(*value / 2, 2));
    const auto point = out.find('.');
    if (point == std::string::npos)
        return out + ".00";
    if (out.size() - point - 1 == 2)
        return out;
    return out + "0";
}
