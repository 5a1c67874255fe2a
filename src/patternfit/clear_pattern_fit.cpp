/*
 * Resets the fit state first and repaints last, so the redraw follows both changes.
 */
#include "patternfit/clear_pattern_fit.h"

#include "patternfit/fit_steps.h"
#include "patternfit/state.h"

namespace patternfit {

void ClearPatternFit() {
    ResetStartValues();
    MarkProfilesShown(false);
    RepaintGraphicsWindow();
}

}  // namespace patternfit
