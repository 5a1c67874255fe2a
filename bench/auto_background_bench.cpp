// Speed of the automatic background on 20,000 points with the start options
// (window 201, 25 cycles: about 1e8 additions, every window mean summed
// afresh), beside the numpy re-implementation of the same arithmetic in
// tools/auto_background_reference.py, timed in the same run on the same
// counts; the ratio is reported as the counter ratio_ours_to_numpy (ours /
// numpy), labelled with the BLAS numpy ran on.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON -DMORVANE_BUILD_TESTS=OFF
//   cmake --build build-bench --target bench_auto_background_bench && build-bench/bench_auto_background_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "corrections/auto_background.h"
#include "corrections/state.h"
#include "bench_support.h"

#ifndef MORVANE_SOURCE_DIR
#define MORVANE_SOURCE_DIR "."
#endif

namespace {

constexpr int kPoints = 20000;

// The counts of the reference tool.
std::vector<float> counts() {
    std::vector<float> y(kPoints);
    for (int i = 1; i <= kPoints; ++i)
        y[static_cast<std::size_t>(i - 1)] = static_cast<float>(100 + (i * i) % 53 + (i % 60 < 5 ? 2000 : 0) + i / 3);
    return y;
}

// Seconds numpy takes for the same work, or a negative value when python3
// with numpy is not there.
double numpySeconds() {
    const std::string command =
        benchsupport::kPython + " " MORVANE_SOURCE_DIR "/tools/auto_background_reference.py --time 2>/dev/null";
    return benchsupport::printedSeconds(command);
}

void BM_SmoothMinimumBackground(benchmark::State& state) {
    corrections::ASCYCLES = 25;
    const std::vector<float> y0 = counts();
    double seconds = 0.0;
    for (auto _ : state) {
        std::vector<float> y = y0;
        int w = 201;
        const auto start = std::chrono::steady_clock::now();
        corrections::SmoothMinimumBackground(y, kPoints, w);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(y.data());
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    const double numpy = numpySeconds();
    state.counters["ours_s"] = ours;
    state.counters["numpy_s"] = numpy;
    if (numpy > 0) state.counters["ratio_ours_to_numpy"] = ours / numpy;
    benchsupport::labelNumpyRatio(state);
}
BENCHMARK(BM_SmoothMinimumBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
