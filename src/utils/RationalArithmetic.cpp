/*
 * Does arithmetic on doubles by turning each operand into a GMP rational, computing exactly and
 * converting back once at the end. Where a scale is given, rounding happens on the exact result,
 * so no error builds up between steps. The three divisions share quotient(), which differs only in
 * how the dividend is made and where an endless expansion is cut.
 */
#include "utils/RationalArithmetic.h"

#include "utils/ExactDecimal.h"

#include <stdexcept>
#include <string>

namespace {

mpq_class rounded(const mpq_class& v, std::optional<int> scale)
{
    return scale ? ExactDecimal::roundHalfAwayFromZero(v, *scale) : v;
}

// Quotients with a finite expansion stay exact; the others are cut, never rounded.
double quotient(const mpq_class& a, double b, int scale)
{
    const mpq_class divisor = ExactDecimal::fromDouble(b);
    // GMP aborts the process on a zero divisor, so refuse it here.
    if (sgn(divisor) == 0)
        throw std::invalid_argument("division by zero");
    const mpq_class q = a / divisor;
    // With scale 5, 1/64 gives 0.015625, all six decimals kept, while 2/3 is cut to 0.66666.
    if (ExactDecimal::isTerminating(q))
        return ExactDecimal::toDouble(q);
    return ExactDecimal::toDouble(ExactDecimal::truncate(q, scale));
}

} // namespace

double RationalArithmetic::add(double a, double b)
{
    return ExactDecimal::toDouble(ExactDecimal::fromDouble(a) + ExactDecimal::fromDouble(b));
}

double RationalArithmetic::subtract(double a, double b)
{
    return ExactDecimal::toDouble(ExactDecimal::fromDouble(a) - ExactDecimal::fromDouble(b));
}

double RationalArithmetic::multiply(double a, double b, std::optional<int> scale)
{
    return ExactDecimal::toDouble(rounded(ExactDecimal::fromDouble(a) * ExactDecimal::fromDouble(b), scale));
}

double RationalArithmetic::addWithThreeParams(double a, double b, double c, std::optional<int> scale)
{
    const mpq_class sum = ExactDecimal::fromDouble(a) + ExactDecimal::fromDouble(b) + ExactDecimal::fromDouble(c);
    // Rounded once, after the sum: three times 0.005 at scale 2 is 0.015, so 0.02; rounding each
    // part first would give 0.03.
    return ExactDecimal::toDouble(rounded(sum, scale));
}

double RationalArithmetic::divide(double a, double b)
{
    return quotient(ExactDecimal::fromDouble(a), b, 5);
}

double RationalArithmetic::divideInteger(qint64 a, double b)
{
    // Built from decimal text so that large integers stay exact; a double holds them all only up
    // to 2^53.
    return quotient(mpq_class(mpz_class(std::to_string(a), 10)), b, 5);
}

double RationalArithmetic::divideDecimal(double a, double b, int scale)
{
    return quotient(ExactDecimal::fromDouble(a), b, scale);
}

double RationalArithmetic::roundDown(double x)
{
    // Zero, negative values and NaN come back unchanged; 12.349 becomes 12.34.
    if (!(x > 0))
        return x;
    return ExactDecimal::toDouble(ExactDecimal::floor(ExactDecimal::fromDouble(x), 2));
}
