// Timing helpers the benchmarks share: an outside program run as the anchor
// beside our own code in the same run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace benchsupport
