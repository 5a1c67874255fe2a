// libFuzzer target: arbitrary bytes as a pattern-fit file, loaded by Load
// Pattern Fit and then calculated (Calculate of its fit dialog) over a small
// pattern of 501 points, with a small cubic cell for a file that sets none.
#include "commands/patternfit.h"
#include "core/axis_tables.h"
#include "core/state.h"
#include "driver_support.h"
#include "indexing/state.h"
#include "platform/dialogs.h"
#include "support/command_ids.h"

namespace {

constexpr int kPoints = 501;

// 20 to 70 degrees: a flat 100 counts with one line near 38.5 degrees.
void smallPattern() {
    fuzzdriver::mainPattern(20.0f, 0.1f, kPoints, [](int i) { return i == 186 ? 900.0f : 100.0f; });
    core::ComputeAxisTables();
    for (int i = 1; i <= 3; ++i) indexing::UNITCELL(i) = 4.05f;
    for (int i = 4; i <= 6; ++i) indexing::UNITCELL(i) = 90.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzdriver::writeScratch("fit", data, size);
    const fuzzdriver::Input input;
    smallPattern();
    platform::intercept::AnswerOpenFile(file);
    platform::intercept::AnswerDialog(testsupport::kPeakFitDialog,
                                      [](platform::Handle d) { platform::PressDlgButton(d, testsupport::kPeakFitCalculate); });
    commands::LoadPatternFitFile();
    return 0;
}
