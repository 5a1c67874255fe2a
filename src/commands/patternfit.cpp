#include "commands/patternfit.h"

#include "dialogs/pattern_fit_dialogs.h"
#include "patternfit/commands.h"

namespace commands {

void RunGeneralPeakFit() { patternfit::RunGeneralPeakFit(dialogs::RunWholePatternFitDialog); }

void LoadPatternFitFile() {
    if (patternfit::LoadPatternFitFile()) RunGeneralPeakFit();
}

}  // namespace commands
