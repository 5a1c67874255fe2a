// Speed of a TREOR90 run on cubic patterns, end to end through TreorMain
// (input file, trial pass, refinements, treor.out), beside a plain
// brute-force cubic indexer on the same lines: a scan of the cell edge in
// steps of 0.0005 A from 2 to 25 A, each step counting the lines that
// h^2 + k^2 + l^2 indexes within 0.0002 in sin^2 theta.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_treor_bench && build-bench/bench_treor_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "treor/treor.h"
#include "treor_input.h"

namespace {

// tools/powder_lines.py NaCl and alpha-Mn.
const std::vector<double> kNaCl = {27.3662,  31.7131,  45.4423,  53.8727,  56.4618,  66.2260,
                                   73.0792,  75.2858,  83.9954,  90.4036,  101.1711, 107.8075,
                                   110.0522, 119.4886, 127.1532, 129.8957, 142.2525};
const std::vector<double> kAlphaMn = {14.0415, 19.9181, 24.4398, 28.3046, 31.7130, 34.8430, 37.7459,
                                      40.4461, 43.0279, 45.4666, 47.8309, 50.1107, 52.2926, 56.5143,
                                      58.5288, 60.5252, 62.4833, 64.3826, 66.2766, 68.1188, 69.9621,
                                      71.7843, 73.5627, 75.3498, 77.0975};

using treorbench::folder;
using treorbench::writeInput;

void TreorRun(benchmark::State& state, const std::vector<double>* lines, const char* name) {
    const std::string input = writeInput(*lines, name);
    const std::string output = (folder() / "treor.out").string();
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(treor::TreorMain(status, 0, input, output));
        if (status != 0) state.SkipWithError("TREOR90 failed");
    }
}

// The reference: best edge of a brute-force scan.
void BruteForceCubic(benchmark::State& state, const std::vector<double>* lines) {
    const double wave = 1.5405981;
    std::vector<double> s;
    for (double t : *lines) {
        const double x = std::sin(t * M_PI / 360.0);
        s.push_back(x * x);
    }
    for (auto _ : state) {
        int best = -1;
        double bestA = 0;
        for (double a = 2.0; a <= 25.0; a += 0.0005) {
            const double A = wave * wave / (4.0 * a * a);
            int count = 0;
            for (double q : s) {
                const double n = std::round(q / A);
                if (n >= 1 && std::fabs(q - n * A) <= 0.0002) ++count;
            }
            if (count > best) {
                best = count;
                bestA = a;
            }
        }
        benchmark::DoNotOptimize(bestA);
    }
}

BENCHMARK_CAPTURE(TreorRun, NaCl, &kNaCl, "nacl.tre")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BruteForceCubic, NaCl, &kNaCl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TreorRun, AlphaMn, &kAlphaMn, "mn.tre")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BruteForceCubic, AlphaMn, &kAlphaMn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
