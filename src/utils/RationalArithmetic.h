#pragma once
// The reference form of ArithmeticComputor: every step on GMP rationals. ArithmeticComputor
// answers most operations on scaled 64-bit integers and falls back to this where a value or
// a product does not fit; the two always give the same result.
#include <QtGlobal>

#include <optional>

class RationalArithmetic {
public:
    static double add(double a, double b);
    static double subtract(double a, double b);
    static double multiply(double a, double b, std::optional<int> scale = std::nullopt);
    static double addWithThreeParams(double a, double b, double c, std::optional<int> scale = std::nullopt);
    // Throws std::invalid_argument for a zero divisor.
    static double divide(double a, double b);
    static double divideInteger(qint64 a, double b);
    static double divideDecimal(double a, double b, int scale);
    static double roundDown(double x);
};
