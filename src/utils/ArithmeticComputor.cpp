#include "utils/ArithmeticComputor.h"
// Placeholder bodies; the exact implementation follows.
double ArithmeticComputor::add(double a, double b) { return a + b; }
double ArithmeticComputor::subtract(double a, double b) { return a - b; }
double ArithmeticComputor::multiply(double a, double b, std::optional<int>) { return a * b; }
double ArithmeticComputor::addWithThreeParams(double a, double b, double c, std::optional<int>) { return a + b + c; }
double ArithmeticComputor::divide(double a, double b) { return a / b; }
double ArithmeticComputor::divideDecimal(double a, double b, int) { return a / b; }
double ArithmeticComputor::roundDown(double x) { return x; }
std::string ArithmeticComputor::divideRound(const std::optional<std::string>&) { return {}; }
