// The points a peak fit works on, the observed pattern inside the shown
// two-theta range, and the calculated curve it leaves in column 4.
#pragma once

#include <vector>

namespace peaks {

struct FitPoints {
    std::vector<float> x, y, calculated;
    int n = 0;
};

// Main-pattern grid points CMIN(1) + (i - 1) CDIF(1) from XPLOTLO up to the
// last one not above XPLOTHI (both ends included), with PATTERN column 1.
FitPoints ShownPoints();

// Column 4 from a fifth of a step before the first point to the last point
// gets the calculated values in order; the rest keeps earlier fits.
void WriteCalculatedCurve(const FitPoints& p);

// The calculated curve in view with the current zoom: no redraw request,
// which would reset the zoom.
void ShowCalculatedCurve();

}  // namespace peaks
