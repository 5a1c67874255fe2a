// libFuzzer target: arbitrary bytes as a summary file (".sum"), opened by
// Open Summary File and added to twice by Add to Summary File with a small
// pattern loaded.
#include "commands/script.h"
#include "core/state.h"
#include "driver_support.h"
#include "script/state.h"

namespace {

constexpr int kPoints = 201;

void smallPattern() {
    fuzzdriver::mainPattern(10.0f, 0.05f, kPoints, [](int i) { return static_cast<float>(100 + i % 13); });
    core::FILESTEM = "fuzzpatt";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzdriver::writeScratch("sum", data, size);
    const fuzzdriver::Input input;
    smallPattern();
    platform::intercept::AnswerOpenFile(file);
    commands::CmdOpenSummaryFile();
    commands::CmdAddToSummaryFile();
    commands::CmdAddToSummaryFile();
    commands::CmdCloseSummaryFile();
    return 0;
}
