// Menu commands of the extra patterns (format in FTYPE, slot in PATTSLOT).
#pragma once

namespace multi {

void OpenMultiplePattern();
void CloseMultiplePattern();
void AddMultiplePattern();
void FitMultiplePatterns();
void SaveFittedPatterns();

}  // namespace multi
