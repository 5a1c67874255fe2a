// The fit of extra pattern 1 to the main pattern: the shift onto the common
// range, the least squares of scale and background, the zero search.
#pragma once

#include "lib/table.h"

namespace multi {

inline constexpr int kFitTarget = 5;  // receives the fitted extra pattern
inline constexpr int kFitSource = 9;  // the shifted, unscaled extra pattern

// Takes the reference copy of columns 1 and 5 (and lays column 5 into 9).
void TakeFitCopy();
// The reference copy taken anew when none stands for the patterns in
// columns 1 and 5, or when the fit is at its start values.
void RenewFitCopy();
// Clear: the start values of the fit, the patterns back from the reference
// copy, the R of the unfitted patterns in the cycle text.
void ClearPatternFit();

// How "Fit" ended.
enum class FitEnd {
    Fitted,         // also a fit at the typed zero whose least squares stopped
    NoOverlap,      // a zero that leaves the patterns no common range
    NoZeroMinimum,  // the three trial R values make no minimum
    Stopped,        // the least squares of the zero search stopped
};
// The fit at the typed zero, or with PFREFZERO the three-point zero search
// and the fit at its vertex (PFZERO back at the typed zero when the search
// stops before its vertex).
FitEnd FitExtraPattern();

// The first and last two-theta of the extra pattern's copy shifted by `zero`
// as the shift lays it, and whether it shares at least two points with the
// main pattern's copy (up to the current CMAX(1)).
bool ShiftLeavesOverlap(float zero);

// Rebuilds columns 1, ip and jp from the reference copy with the extra
// pattern shifted by PFZERO and cuts them to their common range of n points;
// the fit range follows, then the axis tables. The caller has checked the
// overlap (ShiftLeavesOverlap).
void ShiftPatternByZero(int ip, int jp, int& n);

// Refines PFSCALE and FITBKGR(1..PFCHEBORDER - 1) of the model
// PFSCALE * source - sum FITBKGR(k) T_k against column 1, points 1..n; the
// fitted pattern goes to the target column. r receives Rwp with a
// background, Rp without. false after the "Error" box of a stop (r then
// unchanged).
bool RefineMultiPatternFit(int target, int source, int n, float& r);

// Status-bar part 2: the cycle and PFRFACTOR.
void ShowCycleText(int cycle);

// The vertex (xmin, ymin) of the parabola through the three points; 1 when it
// is a minimum, else 0 with xmin and ymin unchanged.
int FitParabolaMinimum(const lib::Table<float, 3>& x, const lib::Table<float, 3>& y, float& xmin, float& ymin);

}  // namespace multi
