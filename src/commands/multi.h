// Menu commands of the extra patterns (format in FTYPE, slot in PATTSLOT).
#pragma once

namespace commands {

void OpenMultiplePattern();
void CloseMultiplePattern();
void CmdDisplaceMultiplePatterns();
// Extra pattern 1 times SCALEFACTOR added to the main pattern over their
// common range; outside a script the factor dialog asks first.
void AddMultiplePattern();
// The fit of the extra pattern to the main one, or its clearing, as the
// dialog answers.
void FitMultiplePatterns();
void SaveFittedPatterns();

}  // namespace commands
