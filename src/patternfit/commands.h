// Menu commands of the whole-pattern fit (ClearPatternFit is in clear_pattern_fit.h).
#pragma once

#include <functional>

namespace patternfit {

// The whole-pattern fit or calculation: `askOptions` opens its dialog, which
// leaves FITACTION and the fit settings; then the plot of the calculated
// pattern.
void RunGeneralPeakFit(const std::function<void()>& askOptions);
void SavePatternFitFile();
// Reads the chosen pattern fit file into the fit; false when nothing was read.
bool LoadPatternFitFile();
void EditPatternFitFile();
void ViewFitOutputFile();
void ToggleIndividualProfiles();
void SaveIndividualProfiles();

}  // namespace patternfit
