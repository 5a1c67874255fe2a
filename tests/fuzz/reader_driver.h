// One fuzz input as a pattern file: written to a scratch file and read into
// the main pattern's column and an extra pattern's.
#pragma once

#include "driver_support.h"

namespace fuzzdriver {

using Reader = int (*)(int slot, const std::string& name);

inline int readInput(Reader reader, const char* extension, const std::uint8_t* data, std::size_t size) {
    const std::string file = writeScratch(extension, data, size);
    const Input input;
    reader(1, file);
    reader(5, file);
    return 0;
}

}  // namespace fuzzdriver
