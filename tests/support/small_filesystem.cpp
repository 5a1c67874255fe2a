/*
 * Mounts a tmpfs of the given size over an emptied scratch folder, and takes the mount and the
 * folder away again on destruction. A failed mount does not throw but leaves its reason, so
 * mounted() has to be asked before fill(), which stops only when a write fails.
 */
#include "support/small_filesystem.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "support/paths.h"

namespace testsupport {

SmallFileSystem::SmallFileSystem(const std::string& name, std::size_t kilobytes)
    : dir_(scratchPath(name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::geteuid() != 0) {
        reason_ = "needs root to mount a small tmpfs";
    } else if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
    } else {
        mounted_ = true;
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void SmallFileSystem::fill() const {
    std::ofstream out(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // The last part block, byte by byte.
    out.clear();
    // The failed block write left the stream in a failed state; without clear() the first put
    // would fail too.
    while (out.put('f') && out.flush()) {
    }
}

}  // namespace testsupport
