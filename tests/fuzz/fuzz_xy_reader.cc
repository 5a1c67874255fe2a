// libFuzzer target: arbitrary bytes as an xy pattern file.
#include "files/pattern_files.h"
#include "reader_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzdriver::readInput(files::ReadXyPattern, "xy", data, size);
}
