// TREOR90 input files for the benchmarks, in a scratch folder of the process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace treorbench {

inline std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("morvane_treor_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Title, the two-theta values in columns 1 to 16, an empty record, the cards.
inline std::string writeInput(const std::vector<double>& lines, const char* name, const char* cards = "END*") {
    const std::string p = (folder() / name).string();
    std::ofstream out(p, std::ios::binary);
    out << name << "\r\n";
    for (double t : lines) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16.4f\r\n", t);
        out << buf;
    }
    out << "\r\n" << cards << "\r\n";
    return p;
}

}  // namespace treorbench
