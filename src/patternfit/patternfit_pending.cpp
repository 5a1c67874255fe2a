// Placeholders until their commands are built: each does nothing.
#include "patternfit/commands.h"
#include "patternfit/fit_steps.h"

namespace patternfit {

void SavePatternFitFile() {}
void LoadPatternFitFile() {}
void EditPatternFitFile() {}
void ViewFitOutputFile() {}
void ToggleIndividualProfiles() {}
void SaveIndividualProfiles() {}

// The least-squares engine: until it is built Refine stops after numbering
// the parameters.
int RefinePatternFit(int) { return 0; }

}  // namespace patternfit
