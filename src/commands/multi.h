// Menu commands of the extra patterns that ask for options.
#pragma once

namespace commands {

void CmdDisplaceMultiplePatterns();
void AddMultiplePattern();
void FitMultiplePatterns();

}  // namespace commands
