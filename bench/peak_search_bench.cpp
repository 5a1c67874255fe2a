// Speed of the peak search on 20,000 points with about 1000 peaks: the
// computation (smoothing, differences, scan, test fits) and the listing
// apart, each beside a plain reference doing the same work in the same run:
// a direct double-precision loop (window sums recomputed per point, the test
// fit by its 2 x 2 normal equations) and snprintf lines.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_peak_search_bench && build-bench/bench_peak_search_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/state.h"
#include "peaks/peak_search.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace {

constexpr int kPoints = 20000;
constexpr double kStart = 10.0;
constexpr double kStep = 0.005;
constexpr double kSpacing = 0.1;  // one peak every 20 points: 1000 peaks
constexpr double kFwhm = 0.06;

// Gaussians of area 20 to 60 on a falling background, with a fixed ripple
// standing in for counting noise.
void setPattern() {
    core::MSTEP(1) = kPoints;
    core::CMIN(1) = static_cast<float>(kStart);
    core::CDIF(1) = static_cast<float>(kStep);
    core::CWAV(1) = 1.5406f;
    for (int i = 1; i <= kPoints; ++i) {
        const double x = kStart + (i - 1) * kStep;
        const double k = std::round((x - kStart - 0.05) / kSpacing);
        const double c = kStart + 0.05 + k * kSpacing;
        const double area = 20.0 + 40.0 * std::fmod(k * 0.37, 1.0);
        const double peak =
            area * 0.9394372 / kFwhm * std::exp(-2.7725887 * (x - c) * (x - c) / (kFwhm * kFwhm));
        core::PATTERN(1, i) = static_cast<float>(200.0 - x + peak + 3.0 * std::sin(i * 2.3));
    }
    peaks::SRCHSMOOTH = 5;
    peaks::SRCHMINFWHM = 0.02f;
    peaks::SRCHMAXFWHM = 0.2f;
    peaks::SRCHSIGMA = 2.0f;
}

// The reference: the same steps written plainly in double precision.
int referenceSearch(const std::vector<double>& r, int m, double fwhmMin, double fwhmMax, double sigmaFactor) {
    const int n = static_cast<int>(r.size());
    const int v = (m - 1) / 2;
    auto smooth = [&](const std::vector<double>& a) {
        std::vector<double> out(a.size());
        for (int i = 0; i < n; ++i) {
            const int lo = std::max(0, i - v), hi = std::min(n - 1, i + v);
            double sum = 0.0;
            for (int j = lo; j <= hi; ++j) sum += a[j];
            out[i] = sum / (hi - lo + 1);
        }
        return out;
    };
    const std::vector<double> y = smooth(r);
    std::vector<double> d(n, 0.0), s(n, 0.0);
    for (int i = 1; i < n; ++i) d[i] = y[i - 1] - y[i];
    d = smooth(d);
    for (int i = 2; i < n; ++i) s[i] = d[i - 1] - d[i];
    const int wmin = static_cast<int>(std::lround(fwhmMin / kStep));
    const int wmax = static_cast<int>(std::lround(fwhmMax / kStep));
    int found = 0, run = 0, pos = 0;
    double best = 1e30;
    for (int i = 2; i < n; ++i) {
        if (s[i] < 0) {
            ++run;
            if (s[i] < best) best = s[i], pos = i;
            continue;
        }
        if (run >= 1 && run >= wmin && run <= wmax) {
            const int p = pos - 1, w = run, h = 3 * w / 2;
            if (p - h >= 1 && p + h <= n - 1) {
                const double fw = kStep * w;
                double sg = 0, sgg = 0, sy = 0, sgy = 0;
                for (int k = -h; k <= h; ++k) {
                    const double g = 0.9394372 * std::exp(-2.7725887 * k * k / (double(w) * w)) / fw;
                    sg += g, sgg += g * g, sy += r[p + k], sgy += g * r[p + k];
                }
                const double npts = 2 * h + 1, den = npts * sgg - sg * sg;
                const double b = (sgg * sy - sg * sgy) / den, a = (npts * sgy - sg * sy) / den;
                const double height = a * 0.9394372 / fw;
                if (b > 0 && height > 0 && height >= sigmaFactor * std::sqrt(b)) ++found;
            }
        }
        run = 0, best = 1e30;
    }
    return found;
}

void BM_FindPeaks(benchmark::State& state) {
    setPattern();
    int found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = peaks::FindPeaks());
    state.counters["peaks"] = found;
}
BENCHMARK(BM_FindPeaks)->Unit(benchmark::kMillisecond);

void BM_ReferenceSearch(benchmark::State& state) {
    setPattern();
    std::vector<double> r(kPoints);
    for (int i = 1; i <= kPoints; ++i) r[i - 1] = core::PATTERN(1, i);
    int found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = referenceSearch(r, 5, 0.02, 0.2, 2.0));
    state.counters["peaks"] = found;
}
BENCHMARK(BM_ReferenceSearch)->Unit(benchmark::kMillisecond);

// The listing through the console unit, each record caught by the write hook.
void BM_PeakListing(benchmark::State& state) {
    setPattern();
    const int found = peaks::FindPeaks();
    std::string caught;
    platform::fmt::Hooks hooks;
    hooks.writeConsoleText = [&caught](int, std::string_view text) { caught.append(text); };
    platform::fmt::SetHooks(hooks);
    for (auto _ : state) {
        caught.clear();
        for (int m = 1; m <= found; ++m) peaks::WritePeakListingLine(m);
        benchmark::DoNotOptimize(caught.data());
    }
    platform::fmt::SetHooks({});
    state.counters["lines"] = found;
}
BENCHMARK(BM_PeakListing)->Unit(benchmark::kMillisecond);

void BM_ReferenceListing(benchmark::State& state) {
    setPattern();
    const int found = peaks::FindPeaks();
    std::string caught;
    char line[64];
    for (auto _ : state) {
        caught.clear();
        for (int m = 1; m <= found; ++m) {
            const float t = peaks::PEAKS(1, m);
            const float d = core::CWAV(1) / (2.0f * std::sin(0.5f * t / 57.29578f));
            const int n = std::snprintf(line, sizeof line, "%3d%10.3f%10.4f%10ld%10.3f\r\n", m, t, d,
                                        std::lround(peaks::PEAKS(2, m)), peaks::PEAKS(3, m));
            caught.append(line, static_cast<std::size_t>(n));
        }
        benchmark::DoNotOptimize(caught.data());
    }
    state.counters["lines"] = found;
}
BENCHMARK(BM_ReferenceListing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
