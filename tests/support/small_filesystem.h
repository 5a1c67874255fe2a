// A small file system that fills up: a tmpfs of a few kilobytes mounted on a
// fresh folder, for the tests of writes that meet a full disk. Mounting needs
// root; where it cannot be had the test skips with the reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& name, std::size_t kilobytes = 64);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Fills the free space with a file of its own, so that the next write of
    // any size fails.
    void fill() const;

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace testsupport
