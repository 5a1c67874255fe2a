// The dialogs of the indexing front end and the cell refinement: "TREOR90
// Input", "ITO Input", "Indexing solutions" and "Refine/Calculate Unit Cell".
#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// TREOR90 input; TREORACTION 0 Cancel, 1 "Run TREOR90", 2 "Save TREOR90 file".
platform::LResult DlgProcTreorInput(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);
// ITO input; DLGOK 0 Cancel, 1 "Run ITO", 2 "Save ITO file".
platform::LResult DlgProcItoInput(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);
// The NSOL cells of INDEXSOL in a list; SELSOL the chosen one (from 1), 0 on Cancel.
platform::LResult DlgProcIndexingSolutions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                           platform::LParam lParam);
// UNITCELL with its Laue class and centering, the index file and the zero;
// DLGOK 0 Cancel, 1 "Calculate", 2 "Refine".
platform::LResult DlgProcUnitCell(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);

// Enables the six cell fields first..first+5, then applies the constraints of
// LAUECLASS (the rhombohedral classes leave all six free).
void UpdateUnitCellControls(platform::Handle dialog, int first);

// The list row of solution s of INDEXSOL, without trailing blanks.
std::string IndexingSolutionRow(int s);

// Each opens its dialog over the frame and returns its result flag.
int RunTreorInputDialog();
int RunItoInputDialog();
int RunIndexingSolutionsDialog();
int RunUnitCellDialog();

void RegisterIndexingDialogTemplates();

}  // namespace dialogs
