// Speed of the alpha2 stripping of 20,000 points from 5 to 150 degrees with
// the 9-step histogram and the spline (a natural spline over the points
// below each point, rebuilt for every point), beside the same stripping in
// tools/alpha2_reference.py (scipy's natural CubicSpline basis, the whole
// stripping solved as one sparse triangular system, no Python loop per
// point), timed in the same run on the same counts; the ratio is the counter
// ratio_ours_to_scipy.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   -DMORVANE_BUILD_TESTS=OFF cmake --build build-bench --target bench_alpha2_stripping_bench &&
//   build-bench/bench_alpha2_stripping_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "corrections/alpha2_stripping.h"
#include "corrections/state.h"
#include "bench_support.h"

#ifndef MORVANE_SOURCE_DIR
#define MORVANE_SOURCE_DIR "."
#endif

namespace {

constexpr int kPoints = 20000;

// The counts of the reference tool.
void fillPattern() {
    core::CMIN(1) = 5.0f;
    core::CDIF(1) = 145.0f / (kPoints - 1);
    core::MSTEP(1) = kPoints;
    core::CMAX(1) = 150.0f;
    for (int i = 1; i <= kPoints; ++i)
        core::PATTERN(1, i) = static_cast<float>(200 + 50 * std::sin(i / 50.0) + (i % 400 < 20 ? 3000 : 0));
}

double scipySeconds() {
    const std::string command =
        "/usr/bin/python3 " MORVANE_SOURCE_DIR "/tools/alpha2_reference.py --time 2>/dev/null";
    return benchsupport::printedSeconds(command);
}

void BM_StripAlpha2Spline(benchmark::State& state) {
    corrections::A2RATIO = 0.5f;
    corrections::A2HISTSTEP = 4;
    corrections::A2NSTART = 5;
    corrections::A2INTERP = 3;
    double seconds = 0.0;
    for (auto _ : state) {
        fillPattern();
        const auto start = std::chrono::steady_clock::now();
        corrections::StripAlpha2();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(core::PATTERN(1, kPoints));
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    const double scipy = scipySeconds();
    state.counters["ours_s"] = ours;
    state.counters["scipy_s"] = scipy;
    if (scipy > 0) state.counters["ratio_ours_to_scipy"] = ours / scipy;
    benchsupport::labelNumpyRatio(state);
}
BENCHMARK(BM_StripAlpha2Spline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
