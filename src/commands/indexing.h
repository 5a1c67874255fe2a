// Menu commands of the indexing front end and the cell refinement.
#pragma once

namespace commands {

void CmdRunTreor90();
void CmdRunIto();
void CmdViewIndexingOutput();
void CmdPlotTreorSolutions();
void CmdPlotItoSolutions();
void CmdUnitCellRefinement();

}  // namespace commands
