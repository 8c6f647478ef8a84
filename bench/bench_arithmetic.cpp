// Cost of exact decimal arithmetic against plain doubles, on the amounts a cart handles.
#include "utils/ArithmeticComputor.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Pairs each exact ArithmeticComputor operation with the same operation on raw doubles, so the gap
// between the two timings is the price of exactness. The loops walk these arrays with a counter
// taken modulo the length of kPrices, and the multiply and divide loops read both arrays at one
// index, so the two must keep equal lengths. The entries of kQuantities also serve as divisors,
// which is why none of them is zero.
constexpr std::array<double, 8> kPrices{0.1, 12.5, 3.3, 1.15, 99.99, 0.05, 2.675, 1234.56};
constexpr std::array<double, 8> kQuantities{3, 0.2, 1.5, 2, 0.375, 10, 1, 0.125};

void ExactAdd(benchmark::State& state)
{
    std::size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        sum = ArithmeticComputor::add(sum, kPrices[i++ % kPrices.size()]);
        // Restarting above 1e9 keeps the operands in one range however many iterations the library
        // chooses; DoubleAdd has the same branch, so the pair stays comparable.
        if (sum > 1e9)
            sum = 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ExactAdd);

void DoubleAdd(benchmark::State& state)
{
    std::size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        sum += kPrices[i++ % kPrices.size()];
        if (sum > 1e9)
            sum = 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(DoubleAdd);

void ExactMultiplyWithScale(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPrices.size();
        benchmark::DoNotOptimize(ArithmeticComputor::multiply(kPrices[k], kQuantities[k], 2));
    }
}
BENCHMARK(ExactMultiplyWithScale);

void DoubleMultiply(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPrices.size();
        double p = kPrices[k];
        double q = kQuantities[k];
        // The arrays are compile-time constants; hiding p and q from the optimizer keeps the
        // multiplication from being folded away before it can be timed.
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(p * q);
    }
}
BENCHMARK(DoubleMultiply);

void ExactDivide(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPrices.size();
        benchmark::DoNotOptimize(ArithmeticComputor::divide(kPrices[k], kQuantities[k]));
    }
}
BENCHMARK(ExactDivide);

void DoubleDivide(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPrices.size();
        double p = kPrices[k];
        double q = kQuantities[k];
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(p / q);
    }
}
BENCHMARK(DoubleDivide);

} // namespace

BENCHMARK_MAIN();
