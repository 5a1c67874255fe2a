// Menu commands of the whole-pattern fit (ClearPatternFit is in clear_pattern_fit.h).
#pragma once

namespace patternfit {

void RunGeneralPeakFit();
void SavePatternFitFile();
void LoadPatternFitFile();
void EditPatternFitFile();
void ViewFitOutputFile();
void ToggleIndividualProfiles();
void SaveIndividualProfiles();

}  // namespace patternfit
