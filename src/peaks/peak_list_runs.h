// The runs over the peak list as a whole that the peak menu's commands call:
// the search that makes a new list, the list's file, clearing it, and the
// fits of the listed peaks. The commands (namespace commands) show the box
// that ends a fit, set the menus and redraw. The fits work on the points of
// the shown two-theta range the command passes in.
#pragma once

#include <string>

#include "peaks/fit_run.h"
#include "peaks/fit_window.h"

namespace peaks {

// Drops the list, searches column 1 and lists the peaks found as the new
// list; observed minus background becomes the current column. Returns how
// many were found.
int SearchPeaks();
// The list into the peak file `name` in the folder `dir` (ending in its
// separator), which become DIR and PEAKFILE: "" when written, else the text
// of the box. The old file is replaced only once the new one is whole.
std::string SavePeakList(const std::string& dir, const std::string& name);
// How a load of the peak file ended: error "" when entries were read (DIR
// and PEAKFILE then name the file), else the text of the box, and the list,
// DIR and PEAKFILE stay as they were. stop: when a blank or unreadable line
// ended the reading before the end of the file, the text that says where.
struct PeakFileLoad {
    std::string error;
    std::string stop;
};
// The list from the peak file `name` in `dir`.
PeakFileLoad LoadPeakList(const std::string& dir, const std::string& name);
void ClearPeakList();
// Every listed peak strictly inside the shown range fitted in its own window,
// in list order, one listing line each; the first that fails ends the run
// with "Error in peak n".
PeakFitOutcome FitPeaksOneByOne(const ShownRange& shown);
// The listed peaks strictly inside the shown range fitted together; a
// status other than 0 ends it with "Error code n" (after "Zero derivative n"
// for a parameter without influence). A fresh fit that converged is fitted
// again from its own results until a refit ends where the one before did;
// the lowest stands.
PeakFitOutcome FitMultiplePeaks(const ShownRange& shown);

}  // namespace peaks
