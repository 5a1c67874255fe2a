// Speed of reading a 19,998-point xy file (the xy reader's limit) into the
// main pattern, beside an independent plain read of the same file in the same
// run: the lines read with std::getline and their two numbers with
// std::strtof into a vector. The reader does more per line (tab expansion,
// the cleaning of separators, the nan and inf words, the even-grid test), so
// the ratio of the two is the figure to watch, not the absolute time.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_xy_open_bench && build-bench/bench_xy_open_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/pattern_files.h"

namespace {

constexpr int kPoints = 19998;

// Two-theta 5..105 with 4 decimals and integer counts, as diffractometer
// software exports them, and a noisy pattern with peaks.
const std::string& patternFile() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("morvane_xy_bench_" + std::to_string(::getpid()) + ".xy"))
                .string();
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < kPoints; ++i) {
            const double x = 5.0 + 0.005 * i;
            const double y = 200.0 + 5000.0 * std::exp(-std::pow((x - 28.44) / 0.05, 2)) + (i * 7919 % 97);
            char line[64];
            std::snprintf(line, sizeof line, "%9.4f %10d\r\n", x, static_cast<int>(y));
            out << line;
        }
        return p;
    }();
    return path;
}

void BM_ReadXyPattern(benchmark::State& state) {
    const std::string& file = patternFile();
    for (auto _ : state) {
        if (files::ReadXyPattern(1, file) != 1) state.SkipWithError("not read");
        benchmark::DoNotOptimize(core::MSTEP(1));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ReadXyPattern)->Unit(benchmark::kMillisecond);

// The independent read: the same file, two numbers a line.
void BM_PlainReadOfTheSameFile(benchmark::State& state) {
    const std::string& file = patternFile();
    std::vector<float> x, y;
    for (auto _ : state) {
        x.clear();
        y.clear();
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            char* end = nullptr;
            x.push_back(std::strtof(line.c_str(), &end));
            y.push_back(std::strtof(end, nullptr));
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
