#pragma once
// Exact decimal helpers shared by the arithmetic and number-format utilities.
// Values are GMP rationals; decimal texts are read and written without going
// through binary floating point.
#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

class ExactDecimal {
public:
    // Reads "[+-]digits[.digits][(e|E)[+-]digits]" exactly; nullopt for anything else
    // (empty text, blanks, "nan", an exponent too large to be a real amount).
    static std::optional<mpq_class> parse(std::string_view text);

    // The shortest text that reads back as the same double, read as an exact decimal.
    // Throws std::invalid_argument for NaN and infinities.
    static mpq_class fromDouble(double value);

    // The exact binary value of the double (no decimal shortcut).
    static mpq_class fromDoubleBinary(double value);

    // The double nearest to the value.
    static double toDouble(const mpq_class& value);

    // True when the value has a finite decimal expansion.
    static bool isTerminating(const mpq_class& value);

    // Rounds to `scale` decimals, ties away from zero.
    static mpq_class roundHalfAwayFromZero(const mpq_class& value, int scale);

    // Drops the digits beyond `scale` decimals (toward zero).
    static mpq_class truncate(const mpq_class& value, int scale);

    // Drops the digits beyond `scale` decimals (toward minus infinity).
    static mpq_class floor(const mpq_class& value, int scale);

    // Plain text of a terminating value without trailing zeros: "2.5", "-0.03", "4".
    static std::string toPlainString(const mpq_class& value);

    // Text with exactly `decimals` decimals (no point for 0), ties away from zero.
    // A result that rounds to zero carries no minus sign.
    static std::string toFixed(const mpq_class& value, int decimals);
};
