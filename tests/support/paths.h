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

// A fresh scratch folder of the running test, the one rule of every test:
// made by mkdtemp in the temporary folder as "<prefix>_XXXXXX", one name
// that no other test, test program or run shares (a path built from the
// test's name would not be one name for a parameterised test, "Case/0", and
// could outgrow the fields a test types it into). The test removes it whole.
inline std::filesystem::path scratchPath(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "no scratch folder " << name;
    return name;
}

// An empty scratch folder of the running test for as long as the object
// lives; `dir` is its path with the separator, as DIR holds a folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : path(scratchPath(prefix)), dir(path.string() + "/") {}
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
