#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/Format.h"

namespace crashlab {
namespace {

// A HUD line with the three argument kinds the game formats most: a string, an int, a float.
void BM_FormatThreeArgs(benchmark::State& state) {
    const std::string tag = "[323232]";
    int level = 12;
    float percent = 37.5f;
    for (auto _ : state) {
        std::string text = Format("{0}Level Bonus({1}+{2:0}%):", tag, level, percent);
        benchmark::DoNotOptimize(text);
        ++level;
    }
}
BENCHMARK(BM_FormatThreeArgs);

// The same with standard and default number formats, which take the shortest/fixed paths.
void BM_FormatThreeNumbers(benchmark::State& state) {
    double coins = 1234567.0;
    for (auto _ : state) {
        std::string text = Format("{0:N0} coins, {1:F2} s, x{2}", coins, 12.345, 1.5f);
        benchmark::DoNotOptimize(text);
        coins += 1.0;
    }
}
BENCHMARK(BM_FormatThreeNumbers);

}  // namespace
}  // namespace crashlab
