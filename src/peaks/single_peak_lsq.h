// Weighted least squares of one split pseudo-Voigt peak on a straight-line
// background over a window of points.
#pragma once

#include <span>

#include "lib/table.h"
#include "peaks/fit_run.h"

namespace peaks {

inline constexpr int kSinglePeakParams = 8;
inline constexpr int kMaxFitCycles = 200;

// P(1) area, (2) position, (3) background at the first point, (4) background
// slope per degree, (5) FWHM and (6) eta of the low-angle half, (7) FWHM and
// (8) eta of the high-angle half.
using SinglePeakParams = lib::Table<float, kSinglePeakParams>;

// Fits the n points (two-theta ascending in aplot, counts in uplot) from start
// values of its own and leaves the calculated curve of the last evaluation in
// cplot. 0 when it ended normally: a fit was made, or none was possible (no
// point above 0, or the highest point first or last), in which case P and
// cplot are left alone and the cycle text is blank. -1 when the normal matrix could not be
// inverted (after the box "Error" / "Matrix inversion error") or the start
// values or a cycle gave a value that is not finite (no box); P then holds the
// last finite parameters. n is cut to the length of the arrays.
// cycles (when given) receives the cycle counter shown, 0 when no fit was made;
// run (when given) how a fit that was made ended.
int RefineSinglePeakProfile(std::span<const float> aplot, std::span<const float> uplot, std::span<float> cplot,
                            int n, SinglePeakParams& P, int* cycles = nullptr, FitRun* run = nullptr);

// "Cycle " i3 "  Rw " f6.4 into status-bar part 2 (through the notices), as
// every fit reports a cycle.
void ShowCycleText(int cycle, float rw);

}  // namespace peaks
