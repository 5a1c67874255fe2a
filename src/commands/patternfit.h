// Menu commands of the whole-pattern fit that open its options dialog.
#pragma once

namespace commands {

void RunGeneralPeakFit();
// A pattern fit file read, then the fit run on it.
void LoadPatternFitFile();

}  // namespace commands
