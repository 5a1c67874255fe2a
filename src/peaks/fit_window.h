// The points a peak fit works on, the observed pattern inside the shown
// two-theta range, and the calculated curve it leaves in column 4.
#pragma once

#include <vector>

namespace peaks {

struct FitPoints {
    std::vector<float> x, y, calculated;
    int n = 0;
};

// The two-theta range the plot shows (its XPLOTLO and XPLOTHI), which the
// fits work in.
struct ShownRange {
    float lo = 0.0f;
    float hi = 0.0f;
};

// Main-pattern grid points CMIN(1) + (i - 1) CDIF(1) from shown.lo up to the
// last one not above shown.hi (both ends included), with PATTERN column 1.
FitPoints ShownPoints(const ShownRange& shown);

// Column 4 from a fifth of a step before the first point to the last point
// gets the calculated values in order; the rest keeps earlier fits.
void WriteCalculatedCurve(const FitPoints& p);

}  // namespace peaks
