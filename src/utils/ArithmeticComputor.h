#pragma once
// Exact decimal arithmetic for money, quantities and weights.
#include <optional>
#include <string>

class ArithmeticComputor {
public:
    static double add(double a, double b);
    static double subtract(double a, double b);
    static double multiply(double a, double b, std::optional<int> scale = std::nullopt);
    static double addWithThreeParams(double a, double b, double c, std::optional<int> scale = std::nullopt);
    static double divide(double a, double b);
    static double divideDecimal(double a, double b, int scale);
    static double roundDown(double x);
    static std::string divideRound(const std::optional<std::string>& text);
};
