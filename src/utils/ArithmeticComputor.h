#pragma once
// Exact decimal arithmetic for money, quantities and weights. Each real operand is
// taken at its shortest decimal text (0.1 is one tenth), the operation is done exactly
// and the nearest real is handed back. Most operations run on scaled 64-bit integers;
// the rest on GMP rationals (RationalArithmetic), with the same results.
#include <QtGlobal>

#include <concepts>
#include <optional>
#include <string>

class ArithmeticComputor {
public:
    static double add(double a, double b);
    static double subtract(double a, double b);
    // With a scale the product is rounded to that many decimals, ties away from zero.
    static double multiply(double a, double b, std::optional<int> scale = std::nullopt);
    static double addWithThreeParams(double a, double b, double c, std::optional<int> scale = std::nullopt);

    // A terminating quotient is kept whole; any other is cut toward zero after
    // 5 decimals. Throws std::invalid_argument for a zero divisor.
    static double divide(double a, double b);
    // An integer dividend is taken as written, even beyond 2^53.
    template <std::integral I>
    static double divide(I a, double b)
    {
        return divideInteger(static_cast<qint64>(a), b);
    }
    // As divide, cut after `scale` decimals.
    static double divideDecimal(double a, double b, int scale);

    // Positive values floored to 2 decimals; zero and negative values unchanged.
    static double roundDown(double x);

    // Half of a decimal text, rounded to 2 decimals (ties away from zero) and written
    // with two decimals: "5" -> "2.50". Null gives "". Throws std::invalid_argument
    // for a text that is not a decimal number.
    static std::string divideRound(const std::optional<std::string>& text);

private:
    static double divideInteger(qint64 a, double b);
};
