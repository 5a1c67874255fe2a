// Speed of the multiple-peak fit, each figure beside an anchor timed in the
// same run:
// - one pass (model, derivatives, normal equations) with 512 synthetic peaks
//   on 20,000 points, N = 1030; anchor: scipy.sparse forming J^T W J of a
//   20,000 x 1030 derivative matrix with the nonzeros of the pass (every
//   point the 6 profile and background terms and the position and area of
//   each peak within 20 FWHMs), as the pass itself skips the zeros;
// - one inversion of that 1030 x 1030 normal matrix; anchor: numpy.linalg.inv
//   of a 1030 x 1030 float64 matrix, as the inversion works in double.
// Both anchors run with the BLAS asked for one thread; the label of each
// ratio names the BLAS, and says "not comparable" unless an optimised one on
// one thread.
// - real patterns of ../shared/data/patterns fitted to convergence by Fit
//   All Peaks as the user runs it (the fit, and the fits from its own
//   results that follow a converged one), the rock-salt file (6 peaks), a
//   32-peak window of the LaB6 file and its 12-peak window of 25 - 66
//   degrees, against
//   fityk 1.3 (cfityk, apt-get install fityk) on the same model: split
//   pseudo-Voigt peaks whose two half-widths and two shapes are shared by all
//   peaks (the separate W and g1 of modes 3 and 3), a background polynomial
//   of the same degree, sigma = max(sqrt(y), 1), the same points and starting
//   peaks, no K-alpha2 copy. fityk's time is the median over five pairs of
//   its run with the fit less the same run without it. Both final curves go
//   through one Rw routine here.
//   (fityk has no 20-FWHM cut-off; its shape is the Lorentzian fraction of
//   the height, the same family of curves as the fit's eta.)
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_multi_peak_fit_bench && build-bench/bench_multi_peak_fit_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/linear_algebra.h"
#include "core/state.h"
#include "peaks/fit_run.h"
#include "peaks/fit_window.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a python3 script that prints one number (seconds); 0 when it fails
// (and in smoke mode).
double pythonSeconds(const std::string& script) {
    const benchsupport::TempFolder dir;
    const fs::path file = dir / "anchor.py";
    std::ofstream(file) << script;
    return std::max(0.0, benchsupport::printedSeconds(benchsupport::kPython + " " + file.string() + " 2>/dev/null"));
}

void setModes(int fwhm, int shape, int order) {
    peaks::IFWHMMODE = fwhm;
    peaks::ISHAPEMODE = shape;
    peaks::MPCHEBORDER = order;
    peaks::STARTW = 0.01f;
    peaks::STARTG1 = 0.5f;
    peaks::ICONTINUE = 0;
    core::ALPHA2RATIO = 0.0f;
}

// ---------------------------------------------------------------- synthetic limit case

constexpr int kPoints = 20000;
constexpr int kPeaks = 512;

struct Synthetic {
    std::vector<float> x, y, c;
    peaks::MultiPeakVector v;
};

// 10 to 150 degrees, 512 peaks 0.27 degrees apart, FWHM 0.1, on 100 counts.
Synthetic synthetic() {
    setModes(3, 3, 2);
    Synthetic s;
    for (int i = 0; i < kPoints; ++i) s.x.push_back(10.0f + 0.007f * static_cast<float>(i));
    s.y.assign(kPoints, 0.0f);
    s.c.assign(kPoints, 0.0f);
    const float laws[4] = {0.01f, 0.01f, 0.5f, 0.5f};
    for (int i = 1; i <= 4; ++i) s.v(i) = laws[i - 1];
    s.v(5) = 100.0f;
    s.v(6) = 0.0f;
    for (int m = 1; m <= kPeaks; ++m) {
        s.v(6 + 2 * m - 1) = 12.0f + 0.27f * static_cast<float>(m - 1);
        s.v(6 + 2 * m) = 10.0f + static_cast<float>(m % 7);
    }
    std::vector<double> normal(1030u * 1030u);
    std::vector<float> rhs(1030);
    // The observed counts: the model itself plus a ripple.
    for (int i = 0; i < kPoints; ++i) s.y[static_cast<std::size_t>(i)] = 1.0f;
    peaks::AccumulateMultiPeakPass(s.x, s.y, s.c, kPoints, s.v, kPeaks, normal.data(), rhs);
    for (int i = 0; i < kPoints; ++i)
        s.y[static_cast<std::size_t>(i)] =
            s.c[static_cast<std::size_t>(i)] * (1.0f + 0.01f * std::sin(0.1f * i));
    return s;
}

void BM_MultiPeakPass(benchmark::State& state) {
    Synthetic s = synthetic();
    std::vector<double> normal(1030u * 1030u);
    std::vector<float> rhs(1030);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        peaks::AccumulateMultiPeakPass(s.x, s.y, s.c, kPoints, s.v, kPeaks, normal.data(), rhs);
        benchmark::DoNotOptimize(normal[0]);
    }
    const double ours = secondsSince(start) / static_cast<double>(state.iterations());
    // The same points, peaks and cut-off as synthetic(): FWHM sqrt(W) = 0.1.
    const double numpy = pythonSeconds(
        "import numpy as np, scipy.sparse as sp, time\n"
        "rng = np.random.default_rng(1)\n"
        "x = 10.0 + 0.007 * np.arange(20000); pos = 12.0 + 0.27 * np.arange(512); cut = 20 * 0.1\n"
        "rows, cols = [], []\n"
        "for i in range(20000):\n"
        "    near = np.nonzero(np.abs(x[i] - pos) <= cut)[0]\n"
        "    c = np.concatenate([np.arange(6), 6 + 2 * near, 7 + 2 * near])\n"
        "    rows.append(np.full(len(c), i)); cols.append(c)\n"
        "rows = np.concatenate(rows); cols = np.concatenate(cols)\n"
        "J = sp.csr_matrix((rng.random(len(rows)), (rows, cols)), shape=(20000, 1030))\n"
        "W = sp.diags(rng.random(20000) + 0.5)\n"
        "best = 1e30\n"
        "for k in range(3):\n"
        "    t = time.perf_counter(); A = (J.T @ W @ J).toarray(); best = min(best, time.perf_counter() - t)\n"
        "print(best)\n");
    state.counters["N"] = 1030;
    if (numpy > 0.0) {
        state.counters["scipy_sparse_ms"] = numpy * 1e3;
        state.counters["ratio"] = ours / numpy;
    }
    benchsupport::labelNumpyRatio(state);
}
BENCHMARK(BM_MultiPeakPass)->Unit(benchmark::kMillisecond);

void BM_InvertNormalMatrix1030(benchmark::State& state) {
    Synthetic s = synthetic();
    std::vector<double> normal(1030u * 1030u), work(1030u * 1030u);
    std::vector<float> rhs(1030);
    peaks::AccumulateMultiPeakPass(s.x, s.y, s.c, kPoints, s.v, kPeaks, normal.data(), rhs);
    for (int i = 0; i < 1030; ++i) normal[static_cast<std::size_t>(i) * 1031] *= 1.01;
    double seconds = 0.0;
    int status = 0;
    for (auto _ : state) {
        work = normal;
        const Clock::time_point start = Clock::now();
        status = core::InvertNormalMatrix(work.data(), 1030);
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(work[0]);
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    const double numpy = pythonSeconds(
        "import numpy as np, time\n"
        "rng = np.random.default_rng(1)\n"
        "A = rng.random((1030, 1030)) + 1030 * np.eye(1030)\n"
        "best = 1e30\n"
        "for k in range(5):\n"
        "    t = time.perf_counter(); B = np.linalg.inv(A); best = min(best, time.perf_counter() - t)\n"
        "print(best)\n");
    state.counters["status"] = status;
    if (numpy > 0.0) {
        state.counters["numpy_inv_ms"] = numpy * 1e3;
        state.counters["ratio"] = ours / numpy;
    }
    benchsupport::labelNumpyRatio(state);
}
BENCHMARK(BM_InvertNormalMatrix1030)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------- real patterns against fityk

struct RealWindow {
    const char* file;
    float lo, hi;
    int order;  // background terms; fityk's polynomial has order - 1 as its degree
    std::vector<float> peaks;
};

const RealWindow kRockSalt = {
    "xy/fityk_nacl01.xy", 20.0f, 52.0f, 3, {21.38f, 24.71f, 34.93f, 41.00f, 42.82f, 49.44f}};
const RealWindow kLaB6 = {
    "xy/xrayutilities_LaB6_d500_si_psd.xye",
    20.0f,
    110.0f,
    4,
    {21.37f, 27.41f, 30.40f, 37.45f, 37.55f, 43.51f,  43.63f,  48.96f,  49.10f,  53.99f, 54.14f,
     63.22f, 63.39f, 67.55f, 67.75f, 71.75f, 71.96f,  75.84f,  76.06f,  79.88f,  83.85f, 84.11f,
     87.80f, 88.07f, 95.68f, 96.00f, 99.65f, 100.00f, 103.68f, 104.03f, 107.76f, 108.15f}};

fs::path sharedPatterns() {
    const char* env = std::getenv("MORVANE_SHARED_DATA");
    return env ? fs::path(env) / "patterns"
               : fs::path(MORVANE_SOURCE_DIR) / ".." / "shared" / "data" / "patterns";
}

// The points of the window, first two columns of the file as written.
// The 25 - 66 degree window of the same file, its 12 lines with their
// K-alpha2 partners listed as peaks of their own.
const RealWindow kLaB6Zoomed = {"xy/xrayutilities_LaB6_d500_si_psd.xye", 25.0f, 66.0f, 4,
                                {27.41f, 30.40f, 37.45f, 37.55f, 43.51f, 43.63f, 48.96f, 49.10f, 53.99f, 54.14f,
                                 63.22f, 63.39f}};

bool readWindow(const RealWindow& w, std::vector<float>& x, std::vector<float>& y) {
    std::ifstream in(sharedPatterns() / w.file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        float a = 0.0f, b = 0.0f;
        if (!(fields >> a >> b)) continue;
        if (a >= w.lo && a <= w.hi) {
            x.push_back(a);
            y.push_back(b);
        }
    }
    return x.size() > 2;
}

double rwOf(const std::vector<float>& y, const std::vector<double>& c) {
    double residual = 0.0, observed = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double yi = y[i], w = 1.0 / std::max(yi, 1.0);
        residual += w * (yi - c[i]) * (yi - c[i]);
        observed += w * yi * yi;
    }
    return std::sqrt(residual / observed);
}

struct FitykRun {
    benchsupport::AnchorTime time;
    double rw = 0.0;  // of fityk's final curve, 0 without one
};

// fityk's fit from the start values the fit takes: half-widths sqrt(STARTW) / 2,
// shapes 0.5, a constant background of 0.5 (y_1 + y_n), heights y_k - b1.
FitykRun fityk(const RealWindow& w, const std::vector<float>& x, const std::vector<float>& y) {
    const benchsupport::TempFolder dir;
    {
        std::ofstream data(dir / "window.dat");
        data.precision(9);
        for (std::size_t i = 0; i < x.size(); ++i) data << x[i] << ' ' << y[i] << '\n';
    }
    const float b1 = 0.5f * (y.front() + y.back());
    std::ostringstream s;
    s << "set autoplot=0\nset verbosity=-1\n@0 < '" << (dir / "window.dat").string() << "'\n"
      << "@0: S = sqrt(y > 1 ? y : 1)\n$hl = ~0.05\n$hh = ~0.05\n$sl = ~0.5\n$sh = ~0.5\n";
    const char* polynomial[] = {"Constant(a=~%g)", "Linear(a0=~%g, a1=~0)", "Quadratic(a0=~%g, a1=~0, a2=~0)",
                                "Cubic(a0=~%g, a1=~0, a2=~0, a3=~0)"};
    char text[200];
    std::snprintf(text, sizeof text, polynomial[w.order - 1], b1);
    s << "F = " << text << "\n";
    for (const float p : w.peaks) {
        const auto k = std::find_if(x.begin(), x.end(), [&](float v) { return v >= p; }) - x.begin();
        s << "F += SplitPseudoVoigt(height=~" << std::max(1.0f, y[static_cast<std::size_t>(k)] - b1)
          << ", center=~" << p << ", hwhm1=$hl, hwhm2=$hh, shape1=$sl, shape2=$sh)\n";
    }
    const std::string load = s.str();
    std::ofstream(dir / "fit.fit") << load << "fit\nprint all: x, y, F(x) > '" << (dir / "curve.txt").string()
                                   << "'\n";
    std::ofstream(dir / "load.fit") << load << "print all: x, y, F(x) > '" << (dir / "start.txt").string()
                                    << "'\n";
    FitykRun run;
    run.time = benchsupport::fitykPairedSeconds(dir / "fit.fit", dir / "load.fit");
    if (!run.time.timed()) return run;
    std::ifstream curve(dir / "curve.txt");
    std::vector<double> c;
    double a = 0, b = 0, f = 0;
    while (curve >> a >> b >> f) c.push_back(f);
    if (c.size() != y.size()) {
        run.time = {benchsupport::AnchorTime::Outcome::RunFailed};
        return run;
    }
    run.rw = rwOf(y, c);
    return run;
}

// The window's points as the main pattern (the files are evenly stepped),
// shown whole, with its peaks listed as the user lists them.
peaks::ShownRange layWindow(const RealWindow& w, const std::vector<float>& x, const std::vector<float>& y) {
    const int n = static_cast<int>(x.size());
    core::CMIN(1) = x.front();
    core::CDIF(1) = (x.back() - x.front()) / static_cast<float>(n - 1);
    core::MSTEP(1) = n;
    core::CMAX(1) = x.back();
    for (int i = 1; i <= n; ++i) {
        core::PATTERN(1, i) = y[static_cast<std::size_t>(i - 1)];
        core::PATTERN(4, i) = -1.0f;
    }
    peaks::NPEAKS = static_cast<int>(w.peaks.size());
    for (int m = 1; m <= peaks::NPEAKS; ++m) {
        for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, m) = 0.0f;
        peaks::PEAKS(1, m) = w.peaks[static_cast<std::size_t>(m - 1)];
        peaks::PEAKS(2, m) = 10.0f;
    }
    const float half = 0.5f * core::CDIF(1);
    return {x.front() - half, x.back() + half};
}

// Fit All Peaks in the multiple-peak mode as the user runs it: the fit, the
// peaks it removes, the fits from its own results.
void fitRealWindow(benchmark::State& state, const RealWindow& w) {
    std::vector<float> x, y;
    if (!readWindow(w, x, y)) {
        state.SkipWithError("the shared patterns are not there");
        return;
    }
    setModes(3, 3, w.order);
    peaks::PeakFitOutcome outcome;
    double seconds = 0.0;
    for (auto _ : state) {
        const peaks::ShownRange shown = layWindow(w, x, y);
        const Clock::time_point start = Clock::now();
        outcome = peaks::FitMultiplePeaks(shown);
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(peaks::PEAKPAR(1));
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    std::vector<double> curve;
    for (int i = 1; i <= static_cast<int>(x.size()); ++i) curve.push_back(core::PATTERN(4, i));
    const FitykRun anchor = fityk(w, x, y);
    state.counters["written"] = outcome.written ? 1 : 0;
    state.counters["box"] = outcome.error.empty() && outcome.warning.empty() ? 0 : 1;
    state.counters["points"] = static_cast<double>(x.size());
    state.counters["peaks"] = peaks::NPEAKS;
    state.counters["rw"] = rwOf(y, curve);
    anchor.time.report(state, "fityk_ms", ours);
    if (anchor.time.timed()) state.counters["fityk_rw"] = anchor.rw;
}

void BM_FitRockSalt(benchmark::State& state) {
    fitRealWindow(state, kRockSalt);
}
BENCHMARK(BM_FitRockSalt)->Unit(benchmark::kMillisecond);

void BM_FitLaB6Window(benchmark::State& state) {
    fitRealWindow(state, kLaB6);
}
BENCHMARK(BM_FitLaB6Window)->Unit(benchmark::kMillisecond);

void BM_FitLaB6Zoomed(benchmark::State& state) {
    fitRealWindow(state, kLaB6Zoomed);
}
BENCHMARK(BM_FitLaB6Zoomed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
