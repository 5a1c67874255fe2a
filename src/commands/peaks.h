// Menu commands of the peak search and the peak fits that ask for options
// first, and the manual peak search: pick mode of the graphics window and the
// modeless dialog 355 whose buttons add, delete or fit peaks.
#pragma once

#include "platform/win.h"

namespace commands {

void CmdPeakSearchOptions();
void CmdSinglePeakFitOptions();
void CmdMultiplePeakFitOptions();
void StartManualPeakSearch();
// The single-peak fit with its results dialog.
void FitSinglePeak();

// Dialog 355, made by the paint of the pattern plot while pick mode lasts
// (through lib::UPWARDCALLS): the list set up for a fit, one row per peak;
// "Add", "Delete" and "Fit" close it so that the next paint makes it anew
// with the changed list, "Done" and the close box end the search.
platform::LResult DlgProcManualPeakSearch(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam);

}  // namespace commands
