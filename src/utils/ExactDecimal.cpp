/*
 * Keeps decimal amounts exact by holding them as GMP rationals. Reading gathers the digits into
 * one integer and a power of ten; rounding scales the value up, takes an integer quotient and
 * scales back. Plain text output first finds how many decimals the value needs and then shares the
 * fixed-decimals writer. Conversion to double goes through a decimal text, so std::from_chars
 * makes the one rounding. Denominators are inspected for factors of 2 and 5, so values must be in
 * lowest terms.
 */
#include "utils/ExactDecimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace {

// Real amounts never come near this; it keeps a hostile text such as "1e999999999"
// from asking GMP for gigabytes.
constexpr long kMaxExponent = 100000;

mpz_class pow10(unsigned long n)
{
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
    return r;
}

// 10^scale as a rational; negative scales give 1/10^-scale.
mpq_class scaleFactor(int scale)
{
    if (scale >= 0)
        return mpq_class(pow10(static_cast<unsigned long>(scale)));
    mpq_class f(mpz_class(1), pow10(static_cast<unsigned long>(-static_cast<long>(scale))));
    f.canonicalize();
    return f;
}

mpq_class fromParts(const mpz_class& mantissa, long exponent)
{
    if (exponent >= 0)
        return mpq_class(mantissa * pow10(static_cast<unsigned long>(exponent)));
    mpq_class q(mantissa, pow10(static_cast<unsigned long>(-exponent)));
    // The two-part constructor does not reduce, and GMP arithmetic expects lowest terms: 250/100
    // becomes 5/2 here.
    q.canonicalize();
    return q;
}

double parseDouble(const std::string& text, bool negative, bool belowOne)
{
    double d = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    // On a range error from_chars leaves d untouched and does not tell which end was passed, so
    // the caller's belowOne picks zero for underflow or infinity for overflow.
    if (res.ec == std::errc::result_out_of_range)
        d = belowOne ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -d : d;
}

} // namespace

std::optional<mpq_class> ExactDecimal::parse(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits from both sides of the point go into one string: "12.50" gives "1250" with
    // fractionDigits 2. Either side may be empty, so ".5" and "5." are read, but a lone "." is
    // not.
    std::string digits;
    long fractionDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        digits += text[i++];
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            digits += text[i++];
            ++fractionDigits;
        }
    }
    if (digits.empty())
        return std::nullopt;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        const std::size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            exponent = exponent * 10 + (text[i] - '0');
            // Checked after each digit, so a long run of exponent digits stops here before the
            // long can overflow.
            if (exponent > kMaxExponent)
                return std::nullopt;
            ++i;
        }
        // An "e" without digits after it, as in "1e" or "1e+", makes the whole text unreadable.
        if (i == start)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;
    // Leading zeros would only make the integer longer.
    const auto firstNonZero = digits.find_first_not_of('0');
    mpz_class mantissa(firstNonZero == std::string::npos ? std::string("0") : digits.substr(firstNonZero), 10);
    if (negative)
        mantissa = -mantissa;
    // For "12.5e3" the mantissa is 125 and the exponent 3 - 1 = 2, which gives 12500.
    return fromParts(mantissa, exponent - fractionDigits);
}

mpq_class ExactDecimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not a finite number");
    // The shortest round-trip text of a double has at most 24 characters, so it fits. Going
    // through it turns the double 0.1 into exactly 1/10.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const auto parsed = parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    if (!parsed)
        throw std::invalid_argument("unreadable number text");
    return *parsed;
}

mpq_class ExactDecimal::fromDoubleBinary(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not a finite number");
    // GMP takes over the stored binary fraction, so 0.1 comes out slightly above 1/10, unlike in
    // fromDouble.
    return mpq_class(value);
}

double ExactDecimal::toDouble(const mpq_class& value)
{
    if (sgn(value) == 0)
        return 0.0;
    const bool negative = sgn(value) < 0;
    const mpz_class num = abs(value.get_num());
    const mpz_class& den = value.get_den();
    std::string text;
    if (isTerminating(value)) {
        // den = 2^a 5^b: scale to an integer over 10^max(a,b) and let the correctly
        // rounding reader do the rest.
        const unsigned long twos = mpz_scan1(den.get_mpz_t(), 0);
        mpz_class rest = den >> twos;
        unsigned long fives = 0;
        while (rest != 1) {
            rest /= 5;
            ++fives;
        }
        const unsigned long m = std::max(twos, fives);
        // The inner division leaves no remainder, since 10^m holds enough twos and fives. For 3/8,
        // m is 3, 1000 / 8 = 125 and 3 * 125 = 375, so the text is "375e-3".
        const mpz_class scaled = num * (pow10(m) / den);
        text = scaled.get_str() + "e-" + std::to_string(m);
    } else {
        // About 800 significant digits plus a sticky digit decide every halfway case.
        const long magnitude = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 10))
            - static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 10));
        const long k = 800 - magnitude;
        mpz_class scaled;
        if (k >= 0)
            scaled = num * pow10(static_cast<unsigned long>(k)) / den;
        else
            scaled = num / (den * pow10(static_cast<unsigned long>(-k)));
        // The quotient was truncated and this value never terminates, so the true value lies
        // strictly above it. The appended 1 keeps that excess, and the exponent below drops by one
        // more for the added digit.
        scaled = scaled * 10 + 1;
        const long exp = -(k + 1);
        text = scaled.get_str() + "e" + std::to_string(exp);
    }
    return parseDouble(text, negative, num < den);
}

bool ExactDecimal::isTerminating(const mpq_class& value)
{
    mpz_class den = value.get_den();
    den >>= mpz_scan1(den.get_mpz_t(), 0);
    while (mpz_divisible_ui_p(den.get_mpz_t(), 5))
        den /= 5;
    // Only a denominator made of twos and fives shrinks to 1: 40 does, 6 leaves 3. An unreduced
    // 3/6 would wrongly count as endless.
    return den == 1;
}

mpq_class ExactDecimal::roundHalfAwayFromZero(const mpq_class& value, int scale)
{
    const mpq_class f = scaleFactor(scale);
    // Working on the magnitude makes ties move away from zero on both sides: -2.345 at scale 2
    // gives 234.5, then 235, then -2.35. A negative scale rounds before the point: 1250 at scale
    // -2 becomes 1300.
    const mpq_class magnitude = abs(value) * f;
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), magnitude.get_num_mpz_t(), magnitude.get_den_mpz_t());
    const mpq_class fraction = magnitude - mpq_class(whole);
    if (fraction * 2 >= 1)
        ++whole;
    mpq_class result = mpq_class(whole) / f;
    return sgn(value) < 0 ? mpq_class(-result) : result;
}

mpq_class ExactDecimal::truncate(const mpq_class& value, int scale)
{
    const mpq_class f = scaleFactor(scale);
    const mpq_class v = value * f;
    mpz_class whole;
    // Division toward zero: -2.349 at scale 2 is -234.9, which gives -234 and so -2.34.
    mpz_tdiv_q(whole.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return mpq_class(whole) / f;
}

mpq_class ExactDecimal::floor(const mpq_class& value, int scale)
{
    const mpq_class f = scaleFactor(scale);
    const mpq_class v = value * f;
    mpz_class whole;
    // Division toward minus infinity: the same -234.9 gives -235 and so -2.35.
    mpz_fdiv_q(whole.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return mpq_class(whole) / f;
}

std::string ExactDecimal::toPlainString(const mpq_class& value)
{
    // Find the fewest decimals that hold the value exactly.
    mpz_class den = value.get_den();
    const unsigned long twos = mpz_scan1(den.get_mpz_t(), 0);
    den >>= twos;
    unsigned long fives = 0;
    while (mpz_divisible_ui_p(den.get_mpz_t(), 5)) {
        den /= 5;
        ++fives;
    }
    if (den != 1)
        throw std::invalid_argument("value has no finite decimal expansion");
    // The larger count is the fewest decimals that suffice: 1/40 has three twos and one five, so
    // it needs three and prints "0.025". The rounding in toFixed changes nothing at that length.
    return toFixed(value, static_cast<int>(std::max(twos, fives)));
}

std::string ExactDecimal::toFixed(const mpq_class& value, int decimals)
{
    // A negative count is treated as 0 here and does not round to tens or hundreds.
    if (decimals < 0)
        decimals = 0;
    const mpq_class rounded = roundHalfAwayFromZero(value, decimals);
    const mpq_class scaled = abs(rounded) * mpq_class(pow10(static_cast<unsigned long>(decimals)));
    const mpz_class whole = scaled.get_num() / scaled.get_den();
    std::string digits = whole.get_str();
    const std::size_t d = static_cast<std::size_t>(decimals);
    // Zeros are added until one digit stands before the point: 0.03 with two decimals is "3", then
    // "003", then "0.03".
    if (digits.size() <= d)
        digits.insert(0, d + 1 - digits.size(), '0');
    std::string out;
    // The sign is read after rounding, so -0.004 with two decimals prints "0.00".
    if (sgn(rounded) < 0)
        out += '-';
    if (d == 0) {
        out += digits;
    } else {
        out += digits.substr(0, digits.size() - d);
        out += '.';
        out += digits.substr(digits.size() - d);
    }
    return out;
}
