// Where the tests find their fixtures and the shared instrument files.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

inline std::string fixture(const std::string& name) { return std::string(MORVANE_FIXTURES) + "/" + name; }

// The folder of real instrument files, or an empty path when it is not there
// (a fresh clone): tests that need it skip themselves.
inline std::filesystem::path sharedData() {
    std::filesystem::path p(MORVANE_SHARED_DATA);
    return std::filesystem::is_directory(p) ? p : std::filesystem::path();
}

}  // namespace testsupport
