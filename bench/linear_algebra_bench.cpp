// Speed of the least-squares linear algebra against a plain LU with the
// cache-friendly loop order for column storage (j-k-i, inner loop down a
// column) and a plain inverse built on it. Each iteration restores the
// matrix first (order n^2, small beside the n^3 work).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_linear_algebra_bench && build-bench/bench_linear_algebra_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "core/linear_algebra.h"

namespace {

using core::kMatrixDim;
constexpr int LD = kMatrixDim;

// A normal matrix as the fits build it: symmetric, positive definite.
core::Matrix64 normalMatrix(int n) {
    core::Matrix64 am;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i) am(i, j) = am(j, i) = u(gen) + (i == j ? n * 0.5 : 0.0);
    return am;
}

void restore32(core::Matrix32& a, const core::Matrix64& am, int n) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(i, j) = static_cast<float>(am(i, j));
}

// Reference: unblocked left-looking LU with partial pivoting, inner loops
// running down columns.
void plainLu(float* a, int n, int* piv) {
    for (int j = 0; j < n; ++j) {
        float* cj = a + j * LD;
        for (int k = 0; k < j; ++k) {
            std::swap(cj[k], cj[piv[k]]);
            const float akj = cj[k];
            const float* ck = a + k * LD;
            for (int i = k + 1; i < n; ++i) cj[i] -= ck[i] * akj;
        }
        int p = j;
        for (int i = j + 1; i < n; ++i)
            if (std::fabs(cj[i]) > std::fabs(cj[p])) p = i;
        piv[j] = p;
        std::swap(cj[j], cj[p]);
        const float f = 1.0f / cj[j];
        for (int i = j + 1; i < n; ++i) cj[i] *= f;
    }
    for (int j = 0; j < n; ++j)  // apply the later exchanges to the earlier columns
        for (int k = j + 1; k < n; ++k) std::swap(a[k + j * LD], a[piv[k] + j * LD]);
}

// Reference inverse: plain LU, then each unit column solved with column
// sweeps (forward down the columns of L, back up the columns of U).
void plainInverse(const core::Matrix64& am, int n, std::vector<float>& work, std::vector<float>& inv) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) work[i + j * LD] = static_cast<float>(am(i + 1, j + 1));
    std::vector<int> piv(n);
    plainLu(work.data(), n, piv.data());
    const float* a = work.data();
    for (int c = 0; c < n; ++c) {
        float* x = inv.data() + c * LD;
        std::fill(x, x + n, 0.0f);
        x[c] = 1.0f;
        for (int k = 0; k < n; ++k) std::swap(x[k], x[piv[k]]);
        for (int k = 0; k < n; ++k) {
            const float xk = x[k];
            const float* lk = a + k * LD;
            for (int i = k + 1; i < n; ++i) x[i] -= lk[i] * xk;
        }
        for (int k = n - 1; k >= 0; --k) {
            x[k] /= a[k + k * LD];
            const float xk = x[k];
            const float* uk = a + k * LD;
            for (int i = 0; i < k; ++i) x[i] -= uk[i] * xk;
        }
    }
}

void setRate(benchmark::State& state, double flopsPerCall) {
    state.counters["GFLOP/s"] = benchmark::Counter(
        flopsPerCall * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

double luFlops(int n) {
    return 2.0 * n * n * n / 3.0;
}
double inverseFlops(int n) {
    return 2.0 * n * n * n;
}

void BM_LuDecompose(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    core::useBaselineKernels(state.range(1) != 0);  // 1: the 4-lane kernels only
    const core::Matrix64 am = normalMatrix(n);
    core::Matrix32 a;
    std::array<int, kMatrixDim> indx;
    float d;
    for (auto _ : state) {
        restore32(a, am, n);
        benchmark::DoNotOptimize(core::LuDecompose(a.data(), n, indx.data(), d));
        benchmark::ClobberMemory();
    }
    setRate(state, luFlops(n));
}

void BM_PlainLu(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const core::Matrix64 am = normalMatrix(n);
    core::Matrix32 a;
    std::vector<int> piv(n);
    for (auto _ : state) {
        restore32(a, am, n);
        plainLu(a.data(), n, piv.data());
        benchmark::ClobberMemory();
    }
    setRate(state, luFlops(n));
}

void BM_InvertNormalMatrix(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    core::useBaselineKernels(state.range(1) != 0);  // 1: the 4-lane kernels only
    const core::Matrix64 am = normalMatrix(n);
    core::Matrix64 work;
    for (auto _ : state) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) work(i, j) = am(i, j);
        benchmark::DoNotOptimize(core::InvertNormalMatrix(work, n));
        benchmark::ClobberMemory();
    }
    setRate(state, inverseFlops(n));
}

void BM_PlainInverse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const core::Matrix64 am = normalMatrix(n);
    std::vector<float> work(size_t(LD) * LD), inv(size_t(LD) * LD);
    for (auto _ : state) {
        plainInverse(am, n, work, inv);
        benchmark::ClobberMemory();
    }
    setRate(state, inverseFlops(n));
}

}  // namespace

BENCHMARK(BM_LuDecompose)->ArgsProduct({{100, 500, 1030}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLu)->Arg(100)->Arg(500)->Arg(1030)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertNormalMatrix)->ArgsProduct({{100, 500, 1030}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInverse)->Arg(100)->Arg(500)->Arg(1030)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
