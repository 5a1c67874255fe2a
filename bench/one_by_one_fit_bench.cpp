// Speed of Fit All Peaks one by one: 1000 listed peaks on a 20,000-point
// shown range, each found in its window, fitted, written back and listed in
// the "Input/Output" window (the window environment runs in-process on Qt's
// offscreen platform, as the whole-program tests run it). The anchor is
// fityk 1.3 (cfityk, apt-get install fityk) fitting a split pseudo-Voigt on
// a straight line in each of the same 1000 ranges of the same points, timed
// in the same run: its script with the fits less the same script without
// them, the best of three. The benchmark reports fityk's time and the ratio
// ours / fityk's.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_one_by_one_fit_bench && build-bench/bench_one_by_one_fit_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "commands/peaks.h"
#include "core/state.h"
#include "display/state.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/startup.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPoints = 20000;
constexpr int kPeaks = 1000;
constexpr float kFirst = 10.0f;
constexpr float kStep = 0.005f;
constexpr double kSpacing = 0.1;   // degrees between peaks
constexpr double kHwhm = 0.01;     // Lorentzian half width

benchsupport::AnchorTime fityk;

double peakPosition(int p) { return kFirst + kSpacing * (p - 0.5); }

// Lorentzian peaks of area 500 + p on 50 counts.
float counts(double x) {
    const int nearest = std::clamp(static_cast<int>(std::floor((x - kFirst) / kSpacing)) + 1, 1, kPeaks);
    double y = 50.0;
    for (int p = std::max(1, nearest - 3); p <= std::min(kPeaks, nearest + 3); ++p) {
        const double d = x - peakPosition(p);
        y += (500.0 + p) * kHwhm / (M_PI * (d * d + kHwhm * kHwhm));
    }
    return static_cast<float>(y);
}

void fillPattern() {
    core::CMIN(1) = kFirst;
    core::CDIF(1) = kStep;
    core::MSTEP(1) = kPoints;
    core::CMAX(1) = kFirst + static_cast<float>(kPoints - 1) * kStep;
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(1, i) = counts(kFirst + static_cast<float>(i - 1) * kStep);
    display::XPLOTLO = core::CMIN(1);
    display::XPLOTHI = core::CMAX(1);
    // Windows of about 25 points: the search stays on its own peak and the
    // width estimates short of the neighbours.
    peaks::SPFWIDTH = 0.02f;
    peaks::SPFNHWINIT = 2;
    peaks::SPFNHWFINAL = 3;
}

void fillList() {
    peaks::NPEAKS = kPeaks;
    for (int p = 1; p <= kPeaks; ++p) {
        for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, p) = 0.0f;
        peaks::PEAKS(1, p) = static_cast<float>(peakPosition(p) + 0.004);
    }
}

// fityk's fits of the same points, one range of +-0.06 degrees per peak, as our windows.
benchsupport::AnchorTime measureFityk() {
    const benchsupport::TempFolder dir;
    const std::string load = benchsupport::fitykLoad(dir.path(), kPoints, kStep);
    std::ofstream fits(dir / "fit.fit");
    fits << load;
    for (int p = 1; p <= kPeaks; ++p) {
        const double c = peakPosition(p);
        fits << "@0: A = (x > " << c - 0.061 << " and x < " << c + 0.061 << ")\n"
             << "F = Linear(a0=~50, a1=~0) + SplitPseudoVoigt(height=~10000, center=~" << c + 0.004
             << ", hwhm1=~0.012, hwhm2=~0.012, shape1=~0.5, shape2=~0.5)\nfit\ndelete %*\n";
    }
    fits.close();
    std::ofstream(dir / "load.fit") << load;
    return benchsupport::fitykPairedSeconds(dir / "fit.fit", dir / "load.fit");
}

void BM_FitPeaksOneByOne(benchmark::State& state) {
    fillPattern();
    double seconds = 0.0;
    for (auto _ : state) {
        fillList();
        const Clock::time_point start = Clock::now();
        commands::FitPeaksOneByOne();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    fityk.report(state, "fityk_ms", seconds / static_cast<double>(state.iterations()));
    int fitted = 0;
    for (int p = 1; p <= kPeaks; ++p) fitted += peaks::PEAKS(3, p) > 0.0f ? 1 : 0;
    state.counters["fitted"] = fitted;
    state.counters["fwhm_1"] = peaks::PEAKS(3, 1);
}
BENCHMARK(BM_FitPeaksOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitPlatform(argc, argv);
    platform::intercept::On();
    if (app::StartWindowEnvironment() != window::kStarted) return 1;
    window::HookPumpMessages();
    fillPattern();
    fityk = measureFityk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
