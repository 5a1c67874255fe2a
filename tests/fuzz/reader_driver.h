// One fuzz input as a pattern file: written to a scratch file and read into
// the main pattern's column and an extra pattern's. Boxes are answered by the
// interception point (unanswered ones count as cancelled), so nothing waits.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/start_values.h"
#include "platform/intercept.h"
#include "platform/win.h"

namespace fuzzdriver {

using Reader = int (*)(int slot, const std::string& name);

inline int readInput(Reader reader, const char* extension, const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        platform::InitPlatform(argc, argv);
        platform::intercept::On();
        platform::intercept::SetFailureHandler([](const std::string&) {});
        return "/tmp/morvane_fuzz_" + std::to_string(::getpid());
    }();
    const std::string file = path + "." + extension;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    core::InitProgramDefaults();
    reader(1, file);
    reader(5, file);
    return 0;
}

}  // namespace fuzzdriver
