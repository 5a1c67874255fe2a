// The computations behind the peak menu's commands; the commands (namespace
// commands) show the box that ends a fit, set the menus and redraw. The fits
// work on the points of the shown two-theta range the command passes in.
#pragma once

#include <string>

#include "peaks/fit_run.h"
#include "peaks/fit_window.h"

namespace peaks {

// Drops the list, searches column 1 and lists the peaks found as the new
// list; observed minus background becomes the current column. Returns how
// many were found.
int SearchPeaks();
// The peak file of the list, chosen in the save dialog: true when written
// (else after its box).
bool SavePeakList();
// The list from a peak file chosen in the open dialog: true when read (else
// after its box).
bool LoadPeakList();
// The peak file to edit, PEAKFILE in DIR, chosen in the open dialog when
// there is none: "" when none was chosen (after its box).
std::string PeakFileToEdit();
void ClearPeakList();
// Every listed peak strictly inside the shown range fitted in its own window,
// in list order, one listing line each; the first that fails ends the run
// with "Error in peak n".
FitOutcome FitPeaksOneByOne(const ShownRange& shown);
// The listed peaks strictly inside the shown range fitted together; a
// status other than 0 ends it with "Error code n".
FitOutcome FitMultiplePeaks(const ShownRange& shown);

}  // namespace peaks
