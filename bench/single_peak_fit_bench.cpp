// Speed of the single-peak fit over a 20,000-point shown range: the least
// squares alone and the whole Fit Single Peak command (both fits, column 4,
// the peak list, the results dialog answered at once). The anchor is fityk
// 1.3 (cfityk, apt-get install fityk) fitting a split pseudo-Voigt on a
// straight line to the same 20,000 points with its Levenberg-Marquardt and
// weights 1/y, timed in the same run: its run with the fit less the same run
// without it, the best of five. Each benchmark reports fityk's time and the
// ratio ours / fityk's.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_single_peak_fit_bench && build-bench/bench_single_peak_fit_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/peaks.h"
#include "core/state.h"
#include "display/state.h"
#include "peaks/peak_list_runs.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPoints = 20000;
constexpr float kFirst = 10.0f;
constexpr float kStep = 0.005f;

benchsupport::AnchorTime fityk;

// Lorentzian peak of area 5000 and FWHM 0.2 at 60 degrees on 50 + 0.2 (x - 10).
float counts(float x) {
    const double d = x - 60.0;
    return static_cast<float>(50.0 + 0.2 * (x - 10.0) + 5000.0 * 0.1 / (M_PI * (d * d + 0.01)));
}

void fillPattern() {
    core::CMIN(1) = kFirst;
    core::CDIF(1) = kStep;
    core::MSTEP(1) = kPoints;
    core::CMAX(1) = kFirst + static_cast<float>(kPoints - 1) * kStep;
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(1, i) = counts(kFirst + static_cast<float>(i - 1) * kStep);
    display::XPLOTLO = core::CMIN(1);
    display::XPLOTHI = core::CMAX(1);
}

// fityk's fit of the same points: the script with the fit less the script without.
benchsupport::AnchorTime measureFityk() {
    const benchsupport::TempFolder dir;
    const std::string load = benchsupport::fitykLoad(dir.path(), kPoints, kStep) +
                             "F = Linear(a0=~40, a1=~0) + SplitPseudoVoigt(height=~10000, center=~60.01, "
                             "hwhm1=~0.12, hwhm2=~0.12, shape1=~0.5, shape2=~0.5)\n";
    std::ofstream(dir / "fit.fit") << load << "fit\n";
    std::ofstream(dir / "load.fit") << load;
    return benchsupport::fitykPairedSeconds(dir / "fit.fit", dir / "load.fit");
}

void reportAnchor(benchmark::State& state, double seconds) {
    fityk.report(state, "fityk_ms", seconds / static_cast<double>(state.iterations()));
}

void BM_RefineSinglePeakProfile(benchmark::State& state) {
    fillPattern();
    std::vector<float> x(kPoints), y(kPoints), c(kPoints);
    for (int i = 1; i <= kPoints; ++i) {
        x[i - 1] = core::CMIN(1) + static_cast<float>(i - 1) * kStep;
        y[i - 1] = core::PATTERN(1, i);
    }
    peaks::SinglePeakParams P;
    int cycles = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        peaks::RefineSinglePeakProfile(x, y, c, kPoints, P, &cycles);
        benchmark::DoNotOptimize(P(2));
    }
    reportAnchor(state, std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["cycles"] = cycles;
}
BENCHMARK(BM_RefineSinglePeakProfile)->Unit(benchmark::kMillisecond);

void BM_FitSinglePeak(benchmark::State& state) {
    fillPattern();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        peaks::NPEAKS = 0;
        platform::intercept::AnswerDialog(420, [](platform::Handle d) { platform::PressDlgButton(d, platform::IDOK); });
        commands::FitSinglePeak();
    }
    reportAnchor(state, std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["position"] = peaks::SPFRESULT(1);
}
BENCHMARK(BM_FitSinglePeak)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    platform::intercept::On();
    fillPattern();
    fityk = measureFityk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
