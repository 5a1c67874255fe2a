// Menu commands of the extra patterns (format in FTYPE, slot in PATTSLOT).
#pragma once

#include <functional>

namespace multi {

void OpenMultiplePattern();
void CloseMultiplePattern();
// Extra pattern 1 times SCALEFACTOR added to the main pattern over their
// common range; outside a script `askScale` opens the factor dialog first and
// says whether it was confirmed.
void AddMultiplePattern(const std::function<bool()>& askScale);
// The fit of the extra patterns to the main one, or its clearing, as
// `askChoice` (the dialog) answers.
void FitMultiplePatterns(const std::function<int()>& askChoice);
void SaveFittedPatterns();

}  // namespace multi
