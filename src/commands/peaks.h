// Menu commands of the peak search, the peak file and the peak fits (with or
// without asking for options first), and the manual peak search: pick mode
// of the graphics window and the modeless dialog 355 whose buttons add,
// delete or fit peaks. The computations are those of peaks/peak_list_runs.h;
// here the boxes that end them, the menus they enable and the redraws.
#pragma once

#include "platform/win.h"

namespace commands {

// The search; with peaks found Print, Save and Edit Peaks and the Index
// popup are enabled; the pattern plot is drawn anew.
void SearchPeaks();
// The peak file commands: a list saved, loaded or cleared is drawn anew.
void SavePeakList();
void LoadPeakList();
void EditPeakFile();
void ClearPeakList();
void CmdPeakSearchOptions();
void CmdSinglePeakFitOptions();
void CmdMultiplePeakFitOptions();
void StartManualPeakSearch();
// The fits of the shown range: the calculated curve in view with the zoom
// kept, then the warning of a run that did not settle. The single-peak fit
// with its results dialog; the multiple-peak fit enables the refined
// background's menu item.
void FitSinglePeak();
void FitPeaksOneByOne();
void FitMultiplePeaks();

// Dialog 355, made by the paint of the pattern plot while pick mode lasts
// (through lib::UPWARDCALLS): the list set up for a fit, one row per peak;
// "Add", "Delete" and "Fit" close it so that the next paint makes it anew
// with the changed list, "Done" and the close box end the search.
platform::LResult DlgProcManualPeakSearch(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam);

}  // namespace commands
