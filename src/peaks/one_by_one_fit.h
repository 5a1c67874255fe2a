// Peaks fitted one at a time, each in a window found from the data around a
// given two-theta: every listed peak of the shown range (FitPeaksOneByOne,
// declared in peaks/peak_list_runs.h) or the peak marked in the manual
// search.
#pragma once

#include "peaks/fit_run.h"
#include "peaks/fit_window.h"

namespace peaks {

// The points of a peak's window, from start point ks (0-based) of the shown
// points with the starting maximum ymax: the highest point within SPFWIDTH
// of the start, then three half-height width estimates around it, the last
// one SPFNHWFINAL widths on either side. first and last are 0-based,
// inclusive.
struct PeakWindow {
    int first = 0;
    int last = 0;
};
PeakWindow FindPeakWindow(const FitPoints& shown, int ks, float ymax);

// The marked peak (`marked`, the pick position PICKXY(1) in the unit of the x
// axis) of the shown range: fitted in its window, its position written back
// into `marked`, its FWHM and area into MANFWHM and MANINT, one log line and
// the curve in column 4. The peak list is not changed. No fit possible: the
// error "Peak fit error".
PeakFitOutcome FitManualPeak(const ShownRange& shown, float& marked);

}  // namespace peaks
