// The pattern-fit file: save, load, and showing it and the refinement log in
// the external editor.
#include "patternfit/commands.h"

namespace patternfit {

void SavePatternFitFile() {}
void LoadPatternFitFile() {}
void EditPatternFitFile() {}
void ViewFitOutputFile() {}

}  // namespace patternfit
