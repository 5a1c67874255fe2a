// TREOR90 input files for the benchmarks, in the run's own folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace treorbench {

inline const std::filesystem::path& folder() { return benchsupport::runFolder(); }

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
