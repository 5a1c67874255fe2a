// Puts the whole-pattern fit back to its start state ("Clear peak fit", and
// part of the start-value reset).
#pragma once

namespace patternfit {

void ClearPatternFit();

}  // namespace patternfit
