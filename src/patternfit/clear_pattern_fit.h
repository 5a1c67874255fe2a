// Puts the whole-pattern fit back to its start state (menu 714, and part of
// the start-value reset).
#pragma once

namespace patternfit {

void ClearPatternFit();

// The fit's starting profile: FITFWHM of both halves from the ini file's
// MINU, MINV, MINW and FITPS of both halves from DEFSHAPE.
void setStartProfile();

}  // namespace patternfit
