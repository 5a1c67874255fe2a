// What every fuzz driver shares: the platform started once, offscreen, with
// the program's dialog templates and every modal interaction intercepted (an unanswered one counts as
// cancelled, so nothing waits), and one scratch file per process for the
// input bytes, in the temporary folder and removed when the process ends.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/resources.h"
#include "platform/intercept.h"
#include "platform/win.h"

namespace fuzzdriver {

// The scratch files of this process: "morvane_fuzz_<pid>.<extension>" in the
// temporary folder.
inline std::string scratchStem(long pid) {
    return (std::filesystem::temp_directory_path() / ("morvane_fuzz_" + std::to_string(pid))).string();
}

// Removes every scratch file of a process of this name: this one's at its
// exit, and at its start those a process that no longer runs left behind (a
// fork-mode child that crashed or ran out of time ends without its exit).
inline void removeScratchFiles(bool ofThisProcess) {
    std::error_code ec;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("morvane_fuzz_", 0) != 0) continue;
        const std::string pid = name.substr(13, name.find('.', 13) - 13);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const bool mine = pid == self;
        if (mine != ofThisProcess) continue;
        if (!mine && (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH)) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// The scratch name of this process with the given extension; the first call
// starts the platform.
inline std::string scratchPath(const std::string& extension) {
    static const std::string stem = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        platform::InitPlatform(argc, argv);
        dialogs::InstallResources();  // the dialog templates the commands open
        platform::intercept::On();
        platform::intercept::SetFailureHandler([](const std::string&) {});
        removeScratchFiles(false);
        std::atexit([] { removeScratchFiles(true); });
        return scratchStem(::getpid());
    }();
    return stem + "." + extension;
}

// The bytes as the scratch file of that extension; returns its path.
inline std::string writeScratch(const std::string& extension, const std::uint8_t* data, std::size_t size) {
    const std::string file = scratchPath(extension);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

// One input's run. It starts afresh: the start values, no answer left over
// from the last input, the logs of boxes and choosers emptied (they would
// grow over a long run). At its end the current directory is the fuzzer's
// again: a chosen file makes its own folder current, and libFuzzer reads and
// writes its corpus by relative names.
class Input {
public:
    Input() {
        scratchPath("");
        platform::intercept::Off();
        platform::intercept::On();
        core::InitProgramDefaults();
    }
    ~Input() {
        std::error_code ignored;
        std::filesystem::current_path(start_, ignored);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    std::filesystem::path start_ = std::filesystem::current_path();
};

// Column 1 as a pattern of n points from first in steps of step, each count
// given by count(i).
template <class Count>
void mainPattern(float first, float step, int n, Count count) {
    core::MSTEP(1) = n;
    core::CMIN(1) = first;
    core::CDIF(1) = step;
    core::CMAX(1) = first + step * static_cast<float>(n - 1);
    for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = count(i);
}

}  // namespace fuzzdriver
