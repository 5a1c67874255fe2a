// Files per second of Run Script over 1,000 generated 4,000-point xy files
// with a zero shift, smoothing, the automatic background and an xy output,
// beside a plain iostream pass that only reads and writes the same files (the
// I/O floor); the ratio is reported as io_ratio (ours / plain).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON -DMORVANE_BUILD_TESTS=OFF
//   cmake --build build-bench --target bench_script_bench && build-bench/bench_script_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/commands.h"
#include "script/state.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kPoints = 4000;

std::filesystem::path makeFolder() {
    const auto dir = std::filesystem::temp_directory_path() / ("morvane_script_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream in(dir / "in.mlt"), out(dir / "out.mlt");
    for (int f = 1; f <= kFiles; ++f) {
        std::string name = "p";
        name += std::to_string(f);
        name += ".xy";
        in << name << "\n";
        out << "o" << f << ".xy\n";
        std::ofstream p(dir / name);
        for (int i = 1; i <= kPoints; ++i) p << 10 + (i - 1) * 0.02 << " " << 100 + (i * f) % 97 + (i % 200 < 4 ? 3000 : 0) << "\n";
    }
    std::ofstream(dir / "run.scr") << "in.mlt\nout.mlt\nINFM    2\nZERO    0.0500\nSMOO    5\nBKGR  201\nUTFM    2\n";
    return dir;
}

double plainSeconds(const std::filesystem::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 1; f <= kFiles; ++f) {
        const std::string number = std::to_string(f);
        std::ifstream p(dir / ("p" + number + ".xy"));
        std::ofstream o(dir / ("plain" + number + ".xy"));
        double x = 0, y = 0;
        while (p >> x >> y) o << x << " " << y << "\n";
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RunScript(benchmark::State& state) {
    const auto dir = makeFolder();
    platform::intercept::On();
    platform::intercept::SetFailureHandler([](const std::string&) {});
    core::DIR = dir.string() + "/";
    script::SCRIPTFILE = "run.scr";
    double seconds = 0;
    for (auto _ : state) {
        platform::intercept::AnswerBox(platform::IDOK);
        const auto start = std::chrono::steady_clock::now();
        script::CmdRunScript();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    state.counters["files_per_s"] = kFiles / ours;
    state.counters["io_ratio"] = ours / plainSeconds(dir);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunScript)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
