// libFuzzer target: arbitrary bytes as a binary dat pattern file.
#include "files/other_formats.h"
#include "reader_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzdriver::readInput(files::ReadBinaryDatPattern, "dat", data, size);
}
