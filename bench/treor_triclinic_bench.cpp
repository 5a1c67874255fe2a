// Speed of the TREOR90 triclinic general test on 25 lines, end to end
// through TreorMain with TRIC=2 (the run starts with the general test): on
// lines of no cell, where every index combination and base-line variation
// is tried, and on chalcanthite, which ends the pass at its first cell that
// indexes all test lines. Beside them the parts of one candidate (the 5 x 5
// inversion, the direct cell, the line count) and, as the anchor, a plain
// double-precision sweep of the same 9072 x 9 candidates: Gaussian
// elimination of the five equations and a count of the 25 lines over
// |h|, |k|, |l| <= 3.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_treor_triclinic_bench && build-bench/bench_treor_triclinic_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"
#include "treor/treor.h"
#include "treor_input.h"

namespace {

// tools/powder_lines.py chalcanthite.
const std::vector<double> kChalcanthite = {8.4659,  15.4358, 15.5782, 16.1513, 16.9684, 17.2011, 18.3115,
                                           18.6529, 18.7510, 18.9750, 20.7166, 22.1682, 22.2493, 22.3868,
                                           23.9540, 24.9076, 25.1274, 25.5816, 25.7627, 26.9220, 27.3351,
                                           27.9970, 28.2815, 29.0831, 29.2396};

// 25 lines of no cell in 8 .. 40 degrees: a fixed linear congruential draw.
std::vector<double> NoCellLines() {
    std::vector<double> v;
    unsigned x = 12345;
    for (int i = 0; i < 25; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the lines are the same in every run. The first
        // x is 3554416254; its bits 8 to 23 give 56342, hence 8 + 32 * 56342 / 65536 = 35.51
        // degrees.
        x = x * 1103515245u + 12345u;
        v.push_back(8.0 + 32.0 * static_cast<double>((x >> 8) & 0xFFFF) / 65536.0);
    }
    // The draws come unordered. The sweep below takes lines by rank and s[0] as the lowest, so it
    // depends on this sort.
    std::sort(v.begin(), v.end());
    return v;
}

using treorbench::folder;
using treorbench::writeInput;

// The input is written once before timing, so an iteration covers reading it and the search but
// not creating it. Both captures use the name tric.tre; each rewrites it before its own loop.
void TriclinicRun(benchmark::State& state, bool solvable) {
    const std::string input =
        writeInput(solvable ? kChalcanthite : NoCellLines(), "tric.tre", "TRIC=2, VOL=2000, END*");
    const std::string output = (folder() / "treor.out").string();
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(treor::TreorMain(status, 0, input, output));
        if (status != 0) state.SkipWithError("TREOR90 failed");
    }
    // Read after the loop, so it shows the state left by the last run, not a sum over iterations.
    state.counters["cells"] = treor::STATE.NCELLSTRIC;
}

// The sin^2 theta of the chalcanthite lines and a cell near its own.
treor::LineTable Sines() {
    treor::LineTable t;
    for (int i = 1; i <= 25; ++i) {
        // The lines are two-theta in degrees, so pi / 360 halves the angle and converts to
        // radians: 8.4659 gives sin^2(4.233 degrees) = 0.00545. The vector counts from 0, the
        // table from 1.
        const double x = std::sin(kChalcanthite[static_cast<std::size_t>(i - 1)] * M_PI / 360.0);
        t(i) = static_cast<float>(x * x);
    }
    return t;
}

void CountOneCandidate(benchmark::State& state) {
    const treor::LineTable t = Sines();
    const float sqmax = 0.0002f + t(20) + 0.0004f;
    for (auto _ : state) {
        int count = 0;
        treor::CountLinesTriclinic(t, t(1), 0.0055f, 0.0172f, 0.0031f, -0.0044f, 0.0019f, sqmax, 0.0002f,
                                   0.0004f, 0.05f, 20, 16, count);
        benchmark::DoNotOptimize(count);
    }
}

void InvertOneCandidate(benchmark::State& state) {
    for (auto _ : state) {
        // Matrix and right side are filled anew in each iteration, so the figure includes that
        // small cost.
        treor::Matrix6 a;
        treor::Vector6 b;
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 5; ++j)
                a(i, j) = (i == j ? 2.0f : 0.0f) + static_cast<float>((i * j) % 3) * 0.5f;
            b(i) = 0.01f * static_cast<float>(i);
        }
        bool ok = false;
        treor::InvertMatrixPivot(a, 5, b, ok);
        benchmark::DoNotOptimize(b);
    }
}

void DirectCellOneCandidate(benchmark::State& state) {
    treor::Vector6 q;
    q(1) = 0.0165f, q(2) = 0.0055f, q(3) = 0.0172f, q(4) = -0.0044f, q(5) = 0.0031f, q(6) = 0.0019f;
    for (auto _ : state) {
        treor::Cell c;
        bool ok = false;
        float v = 0.0f;
        treor::DirectCellFromReciprocal(q, 1.5405981f, 6, c, 25.0f, 2000.0f, ok, v);
        benchmark::DoNotOptimize(c);
    }
}

// The anchor: the same candidates solved and counted plainly in double.
void PlainTriclinicSweep(benchmark::State& state) {
    static constexpr int kTypes[12][6] = {{0, 1, 0, 0, 0, 0},   {0, 0, 1, 0, 0, 0},   {1, 1, 0, 1, 0, 0},
                                          {1, 1, 0, -1, 0, 0},  {0, 1, 1, 0, 0, 1},   {0, 1, 1, 0, 0, -1},
                                          {1, 0, 1, 0, 1, 0},   {1, 0, 1, 0, -1, 0},  {1, 1, 1, 1, 1, 1},
                                          {1, 1, 1, -1, -1, 1}, {1, 1, 1, -1, 1, -1}, {1, 1, 1, 1, -1, -1}};
    static constexpr int kSets[9][5] = {{2, 3, 4, 5, 6}, {2, 3, 4, 5, 7}, {2, 3, 4, 5, 8},
                                        {2, 3, 4, 6, 7}, {2, 3, 4, 6, 8}, {2, 3, 5, 6, 8},
                                        {2, 3, 5, 6, 7}, {2, 3, 4, 5, 9}, {2, 3, 5, 7, 8}};
    const std::vector<double> lines = NoCellLines();
    std::vector<double> s;
    for (double t : lines) s.push_back(std::pow(std::sin(t * M_PI / 360.0), 2));
    for (auto _ : state) {
        long long kept = 0;
        // The first three types come from the first 8 rows or fewer, the last two from all 12.
        // With repeats dropped this leaves 3 * 7 * 6 * 9 * 8 = 9072 combinations.
        for (int t1 : {1, 3, 5}) {
            for (int t2 = 1; t2 <= 8; ++t2) {
                for (int t3 = 1; t3 <= 8; ++t3) {
                    for (int t4 = 1; t4 <= 12; ++t4) {
                        for (int t5 = 1; t5 <= 12; ++t5) {
                            const int idx[5] = {t1, t2, t3, t4, t5};
                            bool distinct = true;
                            for (int i = 0; i < 5; ++i) {
                                for (int j = 0; j < i; ++j) distinct = distinct && idx[i] != idx[j];
                            }
                            if (!distinct) continue;
                            for (const auto& set : kSets) {
                                double m[5][6];
                                for (int i = 0; i < 5; ++i) {
                                    const int* row = kTypes[idx[i] - 1];
                                    for (int j = 0; j < 5; ++j) m[i][j] = row[j + 1];
                                    m[i][5] = s[static_cast<std::size_t>(set[i] - 1)] - row[0] * s[0];
                                }
                                bool singular = false;
                                // Gauss-Jordan elimination with row pivoting: each column is
                                // cleared above and below its pivot, so the solution needs one
                                // division per row and no back substitution.
                                for (int c = 0; c < 5 && !singular; ++c) {
                                    int p = c;
                                    for (int r = c + 1; r < 5; ++r) {
                                        if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
                                    }
                                    // Distinct types can still be dependent: rows 3 and 4 of
                                    // kTypes, less their h^2 part, add up to twice row 1. Such a
                                    // set has no unique solution, and dividing by its pivot would
                                    // give meaningless values.
                                    if (std::fabs(m[p][c]) < 1e-12) {
                                        singular = true;
                                        break;
                                    }
                                    std::swap(m[c], m[p]);
                                    for (int r = 0; r < 5; ++r) {
                                        if (r == c) continue;
                                        const double f = m[r][c] / m[c][c];
                                        for (int j = c; j < 6; ++j) m[r][j] -= f * m[c][j];
                                    }
                                }
                                if (singular) continue;
                                double x[5];
                                for (int i = 0; i < 5; ++i) x[i] = m[i][5] / m[i][i];
                                // x[0] and x[1] are the sin^2 theta of (0, 1, 0) and (0, 0, 1),
                                // which must be positive in a real cell.
                                if (x[0] <= 0 || x[1] <= 0) continue;
                                int count = 0;
                                for (double q : s) {
                                    bool hit = false;
                                    for (int h = -3; h <= 3 && !hit; ++h) {
                                        for (int k = -3; k <= 3 && !hit; ++k) {
                                            // Negative l is left out because (h, k, l) and (-h,
                                            // -k, -l) give the same v. This leaves at most 7 * 7 *
                                            // 4 = 196 triples per line. (0, 0, 0) gives 0 and
                                            // cannot match, as a line at 8 degrees already has
                                            // 0.0049.
                                            for (int l = 0; l <= 3 && !hit; ++l) {
                                                const double v = s[0] * h * h + x[0] * k * k + x[1] * l * l +
                                                                 x[2] * h * k + x[3] * h * l + x[4] * k * l;
                                                hit = std::fabs(v - q) <= 0.0004;
                                            }
                                        }
                                    }
                                    if (!hit) break;  // as the program does, stop at the first miss
                                    // Counts the unbroken run of indexed lines from the lowest up.
                                    // It reaches at least 1, since (1, 0, 0) reproduces s[0].
                                    ++count;
                                }
                                kept += count;
                            }
                        }
                    }
                }
            }
        }
        // The sum serves only to keep the compiler from dropping the sweep.
        benchmark::DoNotOptimize(kept);
    }
}

BENCHMARK_CAPTURE(TriclinicRun, NoCell, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TriclinicRun, Chalcanthite, true)->Unit(benchmark::kMillisecond);
// The single-candidate parts set no unit and so report in the library's default nanoseconds,
// unlike the whole runs and the sweep.
BENCHMARK(InvertOneCandidate);
BENCHMARK(DirectCellOneCandidate);
BENCHMARK(CountOneCandidate);
BENCHMARK(PlainTriclinicSweep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
