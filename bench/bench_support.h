// Timing helpers the benchmarks share: an outside program run as the anchor
// beside our own code in the same run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.h"

namespace benchsupport {

// Wall seconds of a shell command, or -1 when it fails.
inline double runSeconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The one number (seconds) a command prints, or -1 when it prints none.
inline double printedSeconds(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
    pclose(pipe);
    return seconds;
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
