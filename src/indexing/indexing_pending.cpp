// Placeholders until their commands are built: each does nothing.
#include "indexing/commands.h"

namespace indexing {

void CmdRunTreor90() {}
void CmdRunIto() {}
void CmdViewIndexingOutput() {}
void CmdPlotTreorSolutions() {}
void CmdPlotItoSolutions() {}
void CmdUnitCellRefinement() {}

}  // namespace indexing
