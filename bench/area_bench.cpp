// The Calculate Area sum of sin(x)^2 + x over -1000..1000 with dx = 0.001 (2e6 terms), through
// the evaluator, against a plain loop of the same function and step.
#include "bench/summary.h"
#include "engine/calc_fx.h"
#include "graph/area_sum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace {

constexpr double kMin = -1000;
constexpr double kMax = 1000;
constexpr double kDx = 0.001;

// Read through a volatile so that the compiler cannot count the plain loop's terms in advance.
// (DoNotOptimize on the bound is not enough: GCC then reads the bound before it is stored.)
volatile double gOpaqueMax = kMax;

constexpr const char *kLine = "sin(x)^2+x";

// The function of the C++ references.
double Function(double x)
{
    const double s = std::sin(x);
    return s * s + x;
}

void BM_AreaSumThroughEvaluator(benchmark::State &state)
{
    linoveta::frmCalcFX calc;
    calc.PreCalcFX({kLine, "", "", "", ""});
    // As the dialog calls it: through the sum's function type, many x per call.
    const linoveta::AreaSum::Values f = [&calc](const double *xs, double *ys, std::size_t n) {
        calc.CalculateYAreaValues(xs, n, 0, ys);
    };
    for (auto _ : state) {
        const auto result = linoveta::AreaSum::Sum(kMin, kMax, kDx, f);
        benchmark::DoNotOptimize(result.area);
    }
    state.SetItemsProcessed(state.iterations() * 2'000'001);
}
BENCHMARK(BM_AreaSumThroughEvaluator)->Unit(benchmark::kMillisecond);

// The sum's own cost: the same loop with the function written in C++.
void BM_AreaSumOfCppFunction(benchmark::State &state)
{
    const auto values = [](const double *xs, double *ys, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            ys[i] = Function(xs[i]);
    };
    for (auto _ : state) {
        const auto result = linoveta::AreaSum::SumOf(kMin, kMax, kDx, values);
        benchmark::DoNotOptimize(result.area);
    }
    state.SetItemsProcessed(state.iterations() * 2'000'001);
}
BENCHMARK(BM_AreaSumOfCppFunction)->Unit(benchmark::kMillisecond);

void BM_AreaSumPlainLoop(benchmark::State &state)
{
    for (auto _ : state) {
        double area = 0;
        double x = kMin;
        const double max = gOpaqueMax;
        while (x <= max) {
            area += Function(x) * kDx;
            x += kDx;
        }
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * 2'000'001);
}
BENCHMARK(BM_AreaSumPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

// The references sum the line's own function, to the 15 digits the line keeps.
bool ReferencesAreTheLine()
{
    linoveta::frmCalcFX calc;
    calc.PreCalcFX({kLine, "", "", "", ""});
    for (double x : {kMin, -1.5, 0.3, 7.25, kMax}) {
        if (!linoveta::bench::SameValue(calc.CalculateYValue(x, 0), Function(x)))
            return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (!ReferencesAreTheLine()) {
        std::fprintf(stderr, "The scene does not check out: the C++ function is not the line's\n");
        return 1;
    }
    return linoveta::bench::RunWithSummary(
        argc, argv,
        {{"area sum of 2e6 terms / sum of C++ function", "BM_AreaSumThroughEvaluator",
          "BM_AreaSumOfCppFunction"},
         {"area sum of 2e6 terms / plain C++ loop", "BM_AreaSumThroughEvaluator",
          "BM_AreaSumPlainLoop"}});
}
