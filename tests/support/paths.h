// Where the tests find their fixtures and the shared instrument files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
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

// The user's home folder as the environment names it, with its final "/" (as
// DIR holds a folder): the data folder of a first start.
inline std::string homeFolder() {
    const char* h = std::getenv("HOME");
    std::string s = h ? h : "";
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// The scratch path of the running test in the temporary folder, the one rule
// of every test: the prefix, the process and the test's name, so that test
// programs running at once (the same program too, from other build trees)
// never share one. It is one name in the temporary folder, never a path
// below it: a parameterised test's name holds a "/" ("Case/0"), which would
// leave a folder behind that removing the path does not remove.
inline std::filesystem::path scratchPath(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + name);
}

// An empty scratch folder of the running test for as long as the object
// lives; `dir` is its path with the separator, as DIR holds a folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : path(scratchPath(prefix)), dir(path.string() + "/") {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;
    const std::string dir;
};

}  // namespace testsupport
