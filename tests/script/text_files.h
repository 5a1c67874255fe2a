// Whole files as bytes, for the tests that write scripts, lists and tables and
// read back what a run or an Add wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace scripttest {

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace scripttest
