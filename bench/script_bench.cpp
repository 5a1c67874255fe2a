// Files per second of Run Script over 1,000 generated 4,000-point xy files
// with a zero shift, smoothing, the automatic background and an xy output,
// beside a plain iostream pass that only reads and writes the same files (the
// I/O floor); the ratio is reported as io_ratio (ours / plain).
//
// BM_ReadWriteScript: a script that only reads and writes (xy in, xy out)
// 2,000 files of 5,000 points, beside xyconv (xylib's converter, Debian's
// libxy-bin) converting the same files in one run of it, and beside a plain
// C++ loop that reads the two numbers of each line with strtod and writes
// them with snprintf, once straight into the file (plain_ratio) and once by
// the safe replace the script's saves make: a temporary file in the same
// folder, fdatasync, rename (plain_safe_ratio). The ratios are ours / theirs
// (time per file); xyconv_ratio is -1 when xyconv is not installed. Neither
// xyconv nor the plain loop syncs: on a disk where the sync costs a
// millisecond or more, that alone separates plain_ratio from
// plain_safe_ratio.
//
// Each contestant runs several times, the order rotated from round to round
// (the first run after the input files are written meets a different page
// cache and disk queue than the later ones), and each figure is the median of
// its rounds.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON -DMORVANE_BUILD_TESTS=OFF
//   cmake --build build-bench --target bench_script_bench && build-bench/bench_script_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_support.h"
#include "commands/script.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kPoints = 4000;
// Files of the read-write run; a handful in the smoke run of CI.
int readWriteFiles() { return benchsupport::smoke() ? 20 : 2000; }
constexpr int kReadWritePoints = 5000;
// Rounds of each contestant; one in the smoke run of CI.
int rounds() { return benchsupport::smoke() ? 1 : 5; }

// Median seconds of each contestant over rounds(), contestant k running in
// place (k + round) mod n of its round.
std::vector<double> rotatedMedians(const std::vector<std::function<double()>>& contestants) {
    const std::size_t n = contestants.size();
    std::vector<std::vector<double>> seconds(n);
    for (int r = 0; r < rounds(); ++r)
        for (std::size_t place = 0; place < n; ++place) {
            const std::size_t k = (place + n - static_cast<std::size_t>(r) % n) % n;
            seconds[k].push_back(contestants[k]());
        }
    std::vector<double> medians;
    for (const auto& s : seconds) medians.push_back(benchsupport::median(s));
    return medians;
}

void makeReadWriteFolder(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "xyconv");
    std::ofstream in(dir / "in.mlt"), out(dir / "out.mlt");
    char line[64];
    for (int f = 1; f <= readWriteFiles(); ++f) {
        std::string name = "p";
        name += std::to_string(f);
        name += ".xy";
        in << name << "\n";
        out << "o" << f << ".xy\n";
        std::FILE* p = std::fopen((dir / name).c_str(), "w");
        for (int i = 1; i <= kReadWritePoints; ++i) {
            std::snprintf(line, sizeof line, "%9.4f %10.1f\n", 5.0 + (i - 1) * 0.02, 100.0 + (i * f) % 997);
            std::fputs(line, p);
        }
        std::fclose(p);
    }
    std::ofstream(dir / "run.scr") << "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n";
}

// The plain read-write loop over the same files: strtod in, snprintf out;
// with `safe` each file is written under a temporary name, synced and
// renamed into place.
double plainReadWriteSeconds(const std::filesystem::path& dir, bool safe) {
    const auto start = std::chrono::steady_clock::now();
    char line[128];
    for (int f = 1; f <= readWriteFiles(); ++f) {
        const std::string number = std::to_string(f);
        std::string name = safe ? "plainsafe" : "plain";
        name += number;
        const std::filesystem::path target = dir / (name + ".xy");
        const std::filesystem::path written = safe ? dir / ("." + name + ".tmp") : target;
        std::FILE* p = std::fopen((dir / ("p" + number + ".xy")).c_str(), "r");
        std::FILE* o = std::fopen(written.c_str(), "w");
        while (std::fgets(line, sizeof line, p)) {
            char* end = nullptr;
            const double x = std::strtod(line, &end);
            const double y = std::strtod(end, nullptr);
            std::snprintf(line, sizeof line, "%10.4f%12.1f\n", x, y);
            std::fputs(line, o);
        }
        std::fclose(p);
        if (safe) {
            std::fflush(o);
            ::fdatasync(::fileno(o));
        }
        std::fclose(o);
        if (safe) std::filesystem::rename(written, target);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void makeFolder(const std::filesystem::path& dir) {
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

// Seconds of one Run Script of dir/run.scr, its final box answered.
double scriptSeconds(const std::filesystem::path& dir) {
    platform::intercept::On();
    platform::intercept::SetFailureHandler([](const std::string&) {});
    core::DIR = dir.string() + "/";
    script::SCRIPTFILE = "run.scr";
    platform::intercept::AnswerBox(platform::IDOK);
    const auto start = std::chrono::steady_clock::now();
    commands::CmdRunScript();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The benchmark's one iteration holds all rounds; its time is our median.
void BM_RunScript(benchmark::State& state) {
    const benchsupport::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    makeFolder(dir);
    std::vector<double> medians;
    for (auto _ : state) {
        medians = rotatedMedians({[&] { return scriptSeconds(dir); }, [&] { return plainSeconds(dir); }});
        state.SetIterationTime(medians[0]);
    }
    state.counters["files_per_s"] = kFiles / medians[0];
    state.counters["io_ratio"] = medians[0] / medians[1];
    state.counters["rounds"] = rounds();
}
BENCHMARK(BM_RunScript)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_ReadWriteScript(benchmark::State& state) {
    const benchsupport::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    makeReadWriteFolder(dir);
    std::string files;
    for (int f = 1; f <= readWriteFiles(); ++f) files += " p" + std::to_string(f) + ".xy";
    const bool xyconv = !benchsupport::smoke() && benchsupport::installed("xyconv");
    std::vector<std::function<double()>> contestants = {
        [&] { return scriptSeconds(dir); },
        [&] { return plainReadWriteSeconds(dir, false); },
        [&] { return plainReadWriteSeconds(dir, true); },
    };
    if (xyconv)
        contestants.push_back(
            [&] { return benchsupport::runSeconds("cd '" + dir.string() + "' && xyconv -s -m xyconv" + files); });
    std::vector<double> medians;
    for (auto _ : state) {
        medians = rotatedMedians(contestants);
        state.SetIterationTime(medians[0]);
    }
    const double ours = medians[0];
    state.counters["files_per_s"] = readWriteFiles() / ours;
    state.counters["plain_ratio"] = ours / medians[1];
    state.counters["plain_safe_ratio"] = ours / medians[2];
    // -1: xyconv is not installed; -2: it is, and its run failed.
    state.counters["xyconv_ratio"] = !xyconv ? -1.0 : medians[3] > 0.0 ? ours / medians[3] : -2.0;
    state.counters["rounds"] = rounds();
}
BENCHMARK(BM_ReadWriteScript)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
