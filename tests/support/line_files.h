// Files written line by line for the readers' tests, with the line ends a
// test chooses, byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Writes the lines, each ended by `end`, to `file`; returns its path.
inline std::string writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                              const std::string& end) {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

}  // namespace testsupport
