// Placeholders until their commands are built: each does nothing.
#include "multi/commands.h"

namespace multi {

void OpenMultiplePattern() {}
void CmdDisplaceMultiplePatterns() {}
void CloseMultiplePattern() {}
void AddMultiplePattern() {}
void FitMultiplePatterns() {}
void SaveFittedPatterns() {}

}  // namespace multi
