// One cycle of the whole-pattern engine at its capacity: 1030 parameters
// (14 background terms, the 12 width and shape parameters, 502 free
// positions and intensities) on 20000 points. The accumulation of the normal
// matrix (model and derivatives included) and the inversion are timed apart,
// and beside them, in the same run, numpy on one thread builds the same
// normal matrix from the same derivatives (dense, and sparse with scipy) and
// inverts the same damped matrix in float64, as the engine inverts it. The
// accumulation, which skips the zeros, has its ratio to the sparse product
// only (the dense one is shown for scale); each ratio is labelled with the
// BLAS numpy ran on ("not comparable" unless an optimised BLAS on one thread).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_pattern_fit_bench && build-bench/bench_pattern_fit_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/linear_algebra.h"
#include "core/state.h"
#include "patternfit/fit_model.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace {

namespace pf = patternfit;
constexpr int kPoints = 20000;
constexpr int kPeaks = 502;
constexpr float kDamping = 1.05f;

struct Cycle {
    pf::FitModel model;
    int p = 0;
    core::Matrix64 aa;
    std::vector<float> vi = std::vector<float>(pf::kMaxParameters + 1);
    pf::PointDerivatives vd{pf::kMaxParameters};
    pf::FitSums sums;
};

// The pattern: a background and 502 peaks from 12 to 107 degrees, widths of
// about 0.1 degrees, evaluated by the fit's own calculation.
Cycle& cycle() {
    static Cycle c = [] {
        Cycle s;
        core::CMIN(1) = 10.0f;
        core::CDIF(1) = 0.005f;
        core::MSTEP(1) = kPoints;
        core::CMAX(1) = 10.0f + 0.005f * (kPoints - 1);
        pf::FITPOSMODE = 1;
        pf::LSMIN2TH = core::CMIN(1);
        pf::LSMAX2TH = core::CMAX(1);
        pf::NBKGPAR = 14;
        for (int m = 1; m <= 6; ++m) {
            pf::FITFWHMC(m) = 1;
            pf::FITPSC(m) = 1;
        }
        const float fwhm[] = {0.004f, -0.002f, 0.008f, 0.005f, -0.002f, 0.007f};
        const float shape[] = {0.4f, 0.002f, 0.0f, 0.5f, 0.001f, 0.0f};
        for (int m = 1; m <= 6; ++m) {
            pf::FITFWHM(m) = fwhm[m - 1];
            pf::FITPS(m) = shape[m - 1];
        }
        pf::FITBKGR(1) = 150.0f;
        pf::FITBKGR(2) = -20.0f;
        peaks::NPEAKS = kPeaks;
        for (int j = 1; j <= kPeaks; ++j) {
            peaks::PEAKS(1, j) = 12.0f + 0.19f * static_cast<float>(j - 1);
            peaks::PEAKS(2, j) = 200.0f + static_cast<float>((j * 37) % 900);
        }
        int status = 0;
        pf::AssignProfiles(status);
        pf::AssignParameterCodes(s.p);
        for (int i = 1; i <= kPoints; ++i) core::PATTERN(2, i) = pf::FitBackground(pf::GridTwoTheta(i));
        pf::CalculatePattern(status);
        // Observed: the calculated pattern, a little off in a fixed pattern.
        for (int i = 1; i <= kPoints; ++i)
            core::PATTERN(1, i) = core::PATTERN(4, i) * (1.0f + 0.02f * std::sin(0.37f * static_cast<float>(i)));
        pf::PrepareFitModel(s.model, pf::NBKGPAR, pf::LSMIN2TH, pf::LSMAX2TH);
        return s;
    }();
    return c;
}

void accumulate(Cycle& c) {
    pf::PrepareFitModel(c.model, pf::NBKGPAR, pf::LSMIN2TH, pf::LSMAX2TH);
    pf::AccumulateNormalEquations(c.model, c.p, c.aa.data(), c.vi.data(), c.sums, c.vd);
}

// The full damped matrix the engine inverts.
void dampedMatrix(const Cycle& c, core::Matrix64& out) {
    for (int k = 1; k <= c.p; ++k)
        for (int j = 1; j <= c.p; ++j) out(j, k) = j <= k ? c.aa(j, k) : c.aa(k, j);
    for (int j = 1; j <= c.p; ++j) out(j, j) *= kDamping;
}

void BM_AccumulateNormalMatrix(benchmark::State& state) {
    Cycle& c = cycle();
    for (auto _ : state) {
        accumulate(c);
        benchmark::ClobberMemory();
    }
    state.counters["parameters"] = c.p;
}

void BM_InvertNormalMatrix(benchmark::State& state) {
    Cycle& c = cycle();
    accumulate(c);
    core::Matrix64 damped, work;
    dampedMatrix(c, damped);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy_n(damped.data(), static_cast<std::size_t>(core::kMatrixDim) * core::kMatrixDim, work.data());
        state.ResumeTiming();
        benchmark::DoNotOptimize(core::InvertNormalMatrix(work, c.p));
        benchmark::ClobberMemory();
    }
}

template <typename F>
double bestSeconds(int runs, F&& f) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename T>
void writeBinary(const std::filesystem::path& file, const std::vector<T>& v) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}

// Our two timings and numpy's in one run, with the ratios (ours / numpy).
void BM_AgainstNumpy(benchmark::State& state) {
    Cycle& c = cycle();
    const benchsupport::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    for (auto _ : state) {
        const double ours = bestSeconds(5, [&] { accumulate(c); });
        core::Matrix64 damped, work;
        dampedMatrix(c, damped);
        const double oursInverse = bestSeconds(3, [&] {
            std::copy_n(damped.data(), static_cast<std::size_t>(core::kMatrixDim) * core::kMatrixDim, work.data());
            core::InvertNormalMatrix(work, c.p);
        });

        // The derivatives of every weighted point, the weights, our matrix
        // and our inverse, for numpy.
        std::vector<int> rows, cols;
        std::vector<float> values, weights;
        int row = 0;
        for (int i = 1; i <= kPoints; ++i) {
            if (!(core::PATTERN(1, i) > 0.0f)) continue;
            c.vd.clear();
            pf::EvaluateFitModel(c.model, i, c.vd);
            for (int j : c.vd.index()) {
                rows.push_back(row);
                cols.push_back(j - 1);
                values.push_back(c.vd(j));
            }
            weights.push_back(1.0f / core::PATTERN(1, i));
            ++row;
        }
        writeBinary(dir / "rows.i32", rows);
        writeBinary(dir / "cols.i32", cols);
        writeBinary(dir / "values.f32", values);
        writeBinary(dir / "weights.f32", weights);
        std::vector<double> upper, inverse;
        for (int j = 1; j <= c.p; ++j)
            for (int k = 1; k <= c.p; ++k) {
                upper.push_back(damped(j, k) / (j == k ? kDamping : 1.0));
                inverse.push_back(work(j, k));
            }
        writeBinary(dir / "ours_normal.f64", upper);
        writeBinary(dir / "ours_inverse.f64", inverse);

        const std::string command = benchsupport::kPython + " " MORVANE_SOURCE_DIR
                                    "/tools/pattern_fit_bench_reference.py " +
                                    dir.string() + " " + std::to_string(c.p) + " " + std::to_string(kDamping);
        double dense = -1, sparse = -1, npInverse = -1, normalDiff = -1, inverseDiff = -1;
        if (FILE* pipe = benchsupport::smoke() ? nullptr : popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf %lf %lf %lf %lf", &dense, &sparse, &npInverse, &normalDiff, &inverseDiff) != 5)
                dense = -1;
            pclose(pipe);
        }
        state.counters["ours_accumulate_s"] = ours;
        state.counters["ours_invert_s"] = oursInverse;
        state.counters["numpy_dense_normal_s"] = dense;
        state.counters["scipy_sparse_normal_s"] = sparse;
        state.counters["numpy_inverse_s"] = npInverse;
        if (dense > 0) {
            state.counters["ratio_accumulate_vs_sparse"] = ours / sparse;
            state.counters["ratio_invert"] = oursInverse / npInverse;
            state.counters["normal_max_rel_diff"] = normalDiff;
            state.counters["inverse_max_rel_diff"] = inverseDiff;
        }
        benchsupport::labelNumpyRatio(state);
    }
}

}  // namespace

BENCHMARK(BM_AccumulateNormalMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertNormalMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgainstNumpy)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
