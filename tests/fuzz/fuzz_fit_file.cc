// libFuzzer target: arbitrary bytes as a pattern-fit file (".fit"), loaded
// by Load Pattern Fit with its fit dialog cancelled: the records only.
#include "commands/patternfit.h"
#include "driver_support.h"
#include "platform/dialogs.h"
#include "support/command_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzdriver::writeScratch("fit", data, size);
    const fuzzdriver::Input input;
    platform::intercept::AnswerOpenFile(file);
    platform::intercept::AnswerDialog(testsupport::kPeakFitDialog,
                                      [](platform::Handle d) { platform::PressDlgButton(d, platform::IDCANCEL); });
    commands::LoadPatternFitFile();
    return 0;
}
