// The least-squares engine of the whole-pattern fit.
#include "patternfit/fit_steps.h"

namespace patternfit {

// Until the engine is in place, Refine stops after numbering the parameters.
int RefinePatternFit(int&) { return 0; }

}  // namespace patternfit
