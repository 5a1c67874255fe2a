// Speed of reading a 19,998-point xy file with the window environment running
// (every formatted statement calls its pump) against the same read with the
// hooks of the formatted layer taken away, and a plain reader of the same
// lines (strtod on each line) as an independent anchor.
//
// The window environment runs in-process on Qt's offscreen platform, as the
// whole-program tests run it.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_xy_open_bench && build-bench/bench_xy_open_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "app/startup.h"
#include "core/start_values.h"
#include "files/pattern_files.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/startup.h"

namespace {

constexpr int kPoints = 19998;

std::filesystem::path xyFile() {
    static const std::filesystem::path file = [] {
        const auto path = benchsupport::runFolder() / "19998.xy";
        std::ofstream out(path);
        char line[64];
        for (int i = 1; i <= kPoints; ++i) {
            const double x = 5.0 + 0.005 * (i - 1);
            std::snprintf(line, sizeof line, "%10.4f%12.2f\n", x, 300.0 + 2000.0 * std::exp(-(x - 28.4) * (x - 28.4) / 0.02));
            out << line;
        }
        return path;
    }();
    return file;
}

void readOnce(benchmark::State& state) {
    core::InitProgramDefaults();
    if (files::ReadXyPattern(1, xyFile().string()) != 1) state.SkipWithError("the xy file was not read");
}

void BM_ReadXyWithWindowEnvironment(benchmark::State& state) {
    for (auto _ : state) readOnce(state);
}
BENCHMARK(BM_ReadXyWithWindowEnvironment)->Unit(benchmark::kMillisecond);

void BM_ReadXyWithoutWindowEnvironment(benchmark::State& state) {
    const platform::fmt::Hooks saved = platform::fmt::GetHooks();
    platform::fmt::SetHooks({});
    for (auto _ : state) readOnce(state);
    platform::fmt::SetHooks(saved);
}
BENCHMARK(BM_ReadXyWithoutWindowEnvironment)->Unit(benchmark::kMillisecond);

// Independent anchor: the two numbers of each line by strtod.
void BM_PlainStrtodReader(benchmark::State& state) {
    std::vector<float> x(kPoints), y(kPoints);
    for (auto _ : state) {
        std::ifstream in(xyFile());
        std::string line;
        int n = 0;
        while (n < kPoints && std::getline(in, line)) {
            char* end = nullptr;
            x[n] = static_cast<float>(std::strtod(line.c_str(), &end));
            y[n] = static_cast<float>(std::strtod(end, nullptr));
            ++n;
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_PlainStrtodReader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitPlatform(argc, argv);
    platform::intercept::On();
    if (app::StartWindowEnvironment() != window::kStarted) return 1;
    window::HookPumpMessages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
