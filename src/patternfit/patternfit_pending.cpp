// Placeholders until their commands are built: each does nothing.
#include "patternfit/commands.h"

namespace patternfit {

void RunGeneralPeakFit() {}
void SavePatternFitFile() {}
void LoadPatternFitFile() {}
void EditPatternFitFile() {}
void ViewFitOutputFile() {}
void ToggleIndividualProfiles() {}
void SaveIndividualProfiles() {}

}  // namespace patternfit
