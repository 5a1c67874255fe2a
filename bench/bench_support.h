// Timing helpers the benchmarks share: an outside program run as the anchor
// beside our own code in the same run, which BLAS numpy runs on, and the
// smoke mode of CI.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "core/state.h"

namespace benchsupport {

// A folder of this run's own under the temporary folder (mkdtemp), removed
// with everything in it at the end of the scope: two benches, or two runs of
// one, never share a file.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The folder of this whole run, made at its first use and removed at exit.
inline const std::filesystem::path& runFolder() {
    static const TempFolder folder;
    return folder.path();
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// MORVANE_BENCH_SMOKE set: CI runs every benchmark once, to catch a hang or an
// abort; the outside anchors (python3, fityk, xyconv) are not started.
inline bool smoke() {
    const char* v = std::getenv("MORVANE_BENCH_SMOKE");
    return v && *v && std::string(v) != "0";
}

// python3 as the numpy anchors run it: the BLAS asked for one thread, as our
// code runs on one.
inline const std::string kPython =
    "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 BLIS_NUM_THREADS=1 /usr/bin/python3";

// The BLAS numpy runs on under kPython.
struct NumpyBlas {
    bool numpy = false;      // python3 with numpy ran
    std::string library;     // the BLAS file the process mapped, as folder/file
    int threads = 0;         // threads that BLAS says it uses, 0 when it cannot say
    bool optimised = false;  // OpenBLAS, MKL, BLIS or ATLAS, not the reference BLAS
    bool comparable() const { return optimised && threads == 1; }
    // The label of a ratio to numpy.
    std::string label() const {
        if (!numpy) return "numpy not found";
        const std::string on = "numpy on " + library + ", threads " + std::to_string(threads);
        return comparable() ? on : "ratio not comparable: " + on;
    }
};

inline std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An OpenBLAS, MKL, BLIS or ATLAS file, by its path (Debian keeps each
// alternative of libblas.so.3 in a folder of that name).
inline bool optimisedBlas(const std::string& path) {
    const std::string text = lowerCase(path);
    for (const char* key : {"openblas", "mkl", "blis", "atlas"})
        if (text.find(key) != std::string::npos) return true;
    return false;
}

// The BLAS among the files a process mapped, as folder/file: the libblas or
// libcblas numpy links (the LAPACK beside it may be another library's), else
// a BLAS numpy bundles.
inline std::string blasOf(const std::vector<std::filesystem::path>& files) {
    const auto shown = [](const std::filesystem::path& f) {
        return (f.parent_path().filename() / f.filename()).string();
    };
    for (const auto& f : files) {
        const std::string name = lowerCase(f.filename().string());
        if (name.rfind("libblas", 0) == 0 || name.rfind("libcblas", 0) == 0) return shown(f);
    }
    for (const auto& f : files)
        if (lowerCase(f.filename().string()).find("blas") != std::string::npos) return shown(f);
    return {};
}

// Runs once per process: prints numpy's own configuration report
// (numpy.show_config()) and the BLAS files that numpy's process really
// mapped, whose thread count it then asks. The report is what numpy was
// built against; the mapped file is what the system's alternatives chose.
inline const NumpyBlas& numpyBlas() {
    static const NumpyBlas blas = [] {
        NumpyBlas b;
        const TempFolder folder;
        const std::filesystem::path script = folder / "numpy_blas.py";
        std::ofstream(script) << "import ctypes, sys, numpy\n"
                                 "numpy.show_config()\n"
                                 "libs = []\n"
                                 "for line in open('/proc/self/maps'):\n"
                                 "    f = line.split()\n"
                                 "    name = f[-1].rsplit('/', 1)[-1].lower() if len(f) >= 6 else ''\n"
                                 "    if any(k in name for k in ('blas', 'lapack', 'mkl', 'blis', 'atlas')) "
                                 "and f[-1] not in libs:\n"
                                 "        libs.append(f[-1])\n"
                                 "threads = 0\n"
                                 "for lib in libs:\n"
                                 "    for call in ('openblas_get_num_threads', 'mkl_get_max_threads',\n"
                                 "                 'bli_thread_get_num_threads'):\n"
                                 "        try:\n"
                                 "            threads = threads or int(getattr(ctypes.CDLL(lib), call)())\n"
                                 "        except (OSError, AttributeError):\n"
                                 "            pass\n"
                                 "sys.stdout.flush()\n"
                                 "print('BLAS', threads, ' '.join(libs))\n";
        std::printf("numpy's BLAS, as the anchors run it (%s):\n", kPython.c_str());
        FILE* pipe = popen((kPython + " " + script.string() + " 2>&1").c_str(), "r");
        if (!pipe) return b;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::fputs(line, stdout);
            const std::string text(line);
            if (text.rfind("BLAS ", 0) != 0) continue;
            b.numpy = true;
            std::istringstream fields(text.substr(5));
            fields >> b.threads;
            std::vector<std::filesystem::path> files;
            for (std::string file; fields >> file;) files.emplace_back(file);
            b.library = blasOf(files);
            b.optimised = optimisedBlas(b.library);
        }
        pclose(pipe);
        std::printf("%s\n", b.label().c_str());
        std::fflush(stdout);
        return b;
    }();
    return blas;
}

// A benchmark with a numpy anchor: its label says which BLAS the ratio was
// taken on, or that the ratio is not comparable.
inline void labelNumpyRatio(benchmark::State& state) { state.SetLabel(numpyBlas().label()); }

// Wall seconds of a shell command, or -1 when it fails (or in smoke mode).
inline double runSeconds(const std::string& command) {
    if (smoke()) return -1.0;
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The one number (seconds) a command prints, or -1 when it prints none (or
// in smoke mode).
inline double printedSeconds(const std::string& command) {
    if (smoke()) return -1.0;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
    pclose(pipe);
    return seconds;
}

// What became of an outside anchor: its time, or why there is none. The
// table (tools/bench_table.sh) prints the reason from the counter that
// report() sets.
struct AnchorTime {
    enum class Outcome { Timed, NotInstalled, RunFailed, NotRun };
    Outcome outcome = Outcome::NotRun;
    double seconds = 0.0;
    bool timed() const { return outcome == Outcome::Timed; }
    // Counters `key` (the anchor's milliseconds) and "ratio" (ours over the
    // anchor's time), or the counter that names why there is none.
    void report(benchmark::State& state, const std::string& key, double oursSeconds) const {
        switch (outcome) {
        case Outcome::Timed:
            state.counters[key] = seconds * 1e3;
            state.counters["ratio"] = oursSeconds / seconds;
            break;
        case Outcome::NotInstalled: state.counters["anchor_not_installed"] = 1; break;
        case Outcome::RunFailed: state.counters["anchor_failed"] = 1; break;
        case Outcome::NotRun: break;
        }
    }
};

inline bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// fityk's time for the work of `fitScript`: the median over `pairs` runs of
// cfityk on it less a run, straight after, of `loadScript`, which loads the
// same data and model without the work (start-up and loading cancel). A pair
// at or below zero is a run lost in the machine's noise and counts as
// failed; so does a run that ends with an error.
inline AnchorTime fitykPairedSeconds(const std::filesystem::path& fitScript,
                                     const std::filesystem::path& loadScript, int pairs = 5) {
    AnchorTime anchor;
    if (smoke()) return anchor;
    if (!installed("cfityk")) {
        anchor.outcome = AnchorTime::Outcome::NotInstalled;
        return anchor;
    }
    anchor.outcome = AnchorTime::Outcome::RunFailed;
    std::vector<double> differences;
    for (int k = 0; k < pairs; ++k) {
        const double fit = runSeconds("cfityk -q '" + fitScript.string() + "' > /dev/null 2>&1");
        const double bare = runSeconds("cfityk -q '" + loadScript.string() + "' > /dev/null 2>&1");
        if (fit < 0.0 || bare < 0.0) return anchor;
        differences.push_back(fit - bare);
    }
    const double m = median(differences);
    if (m <= 0.0) return anchor;
    anchor.outcome = AnchorTime::Outcome::Timed;
    anchor.seconds = m;
    return anchor;
}

// Writes column 1 (n points of the given step) as dir/pattern.dat and returns
// the fityk commands that load it quietly.
inline std::string fitykLoad(const std::filesystem::path& dir, int n, float step) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "pattern.dat";
    {
        std::ofstream data(file);
        data.precision(9);
        for (int i = 1; i <= n; ++i)
            data << core::CMIN(1) + static_cast<float>(i - 1) * step << ' ' << core::PATTERN(1, i) << '\n';
    }
    return "set autoplot=0\nset verbosity=-1\n@0 < '" + file.string() + "'\n";
}

}  // namespace benchsupport
