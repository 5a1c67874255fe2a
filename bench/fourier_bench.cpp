// Speed of the Fourier transform of 16,384 points: the real transform with
// its tables built on every call (as the command builds them), with tables
// kept, and the whole Forward command on a 16,384-point column; beside a
// plain textbook radix-2 complex FFT (iterative, bit reversal then
// butterflies with a precomputed root table) of the same 16,384 values as
// real parts, and of 8,192 complex values (the size of the complex transform
// inside a real one).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_fourier_bench && build-bench/bench_fourier_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "commands/fourier.h"
#include "core/start_values.h"
#include "core/state.h"
#include "fourier/real_fft.h"
#include "fourier/state.h"
#include "platform/win.h"

namespace {

constexpr int kLength = 16384;

std::vector<double> sequence(int n) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) x[j] = static_cast<double>((7919LL * j + 104729) % 10007) / 10007.0 - 0.5;
    return x;
}

// Argument 1: the tables built on every call, as the command builds them;
// 0: kept from the first call.
void BM_RealTransform(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const std::vector<double> x = sequence(kLength);
    std::vector<double> a(kLength), w(kLength / 2);
    std::vector<int> ip(kLength);
    for (auto _ : state) {
        a = x;
        if (fresh) ip[0] = 0;
        fourier::RealFourierTransform(kLength, 1, a.data(), ip.data(), w.data());
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_RealTransform)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Forward on column 1 of 16,384 points: undo snapshot, Truncate's pass, the
// copies and the transform (no window environment: console lines dropped).
void BM_ForwardCommand(benchmark::State& state) {
    core::InitProgramDefaults();
    const std::vector<double> x = sequence(kLength);
    core::MSTEP(1) = kLength;
    core::CMIN(1) = 5.0f;
    core::CDIF(1) = 0.01f;
    core::CMAX(1) = 5.0f + 0.01f * (kLength - 1);
    core::ICUR = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 1; i <= kLength; ++i) core::PATTERN(1, i) = static_cast<float>(x[i - 1]);
        fourier::FOURIERSTATE = 0;
        state.ResumeTiming();
        fourier::FOURIERDIR = 1;
        commands::CmdFourierTransform();
    }
}
BENCHMARK(BM_ForwardCommand)->Unit(benchmark::kMicrosecond);

// Anchor: the textbook transform, exp(-2 pi i jk / n), in place on separate
// real and imaginary arrays, with a precomputed table of the roots.
struct Signal {
    std::vector<double> re, im;
};

void plainFft(Signal& z, const Signal& roots) {
    const std::size_t n = z.re.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(z.re[i], z.re[j]), std::swap(z.im[i], z.im[j]);
    }
    double* re = z.re.data();
    double* im = z.im.data();
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t half = len / 2, step = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = roots.re[k * step], wi = roots.im[k * step];
                const std::size_t p = i + k, q = p + half;
                const double vr = wr * re[q] - wi * im[q], vi = wr * im[q] + wi * re[q];
                re[q] = re[p] - vr;
                im[q] = im[p] - vi;
                re[p] += vr;
                im[p] += vi;
            }
    }
}

void BM_PlainComplexFft(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> x = sequence(kLength);
    Signal roots, input;
    for (int k = 0; k < n / 2; ++k) {
        roots.re.push_back(std::cos(-2.0 * M_PI * k / n));
        roots.im.push_back(std::sin(-2.0 * M_PI * k / n));
    }
    // n = 16384: the real values as real parts; n = 8192: pairs of them as complex values.
    for (int j = 0; j < n; ++j) {
        input.re.push_back(n == kLength ? x[j] : x[2 * j]);
        input.im.push_back(n == kLength ? 0.0 : x[2 * j + 1]);
    }
    Signal z;
    for (auto _ : state) {
        z = input;
        plainFft(z, roots);
        benchmark::DoNotOptimize(z.re.data());
    }
}
BENCHMARK(BM_PlainComplexFft)->Arg(kLength / 2)->Arg(kLength)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless, as the other benchmarks run: Qt aborts without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
