// Routines of the pattern modifications that other commands share: the
// resampling behind the zero shift and the Savitzky-Golay filter.
#pragma once

#include <span>

namespace corrections {

// Puts the n intensities y(1..n) on the grid x0 + (i - 1) * CDIF(1) onto the
// lattice one step further on, less the remainder r of the shift: x0 becomes
// (CDIF(1) + x0) - r, and y(1..n - 1) the natural cubic spline through the old
// points at x0 + (i - 1) * CDIF(1), the last piece extrapolating. y(n) keeps
// its value. The step is always that of column 1. n is clamped to the size of
// y and to the pattern length.
void ResampleShiftedPattern(float& x0, float r, std::span<float> y, int n);

// The Savitzky-Golay quadratic/cubic smoothing of y(1..n) with a window of w
// points (5, 7, ..., 25; any other w becomes 9, handed back). Every full
// window gives the weighted sum of its points over the normaliser, the first
// and the last m = (w - 1) / 2 points take the first and the last such value.
// A column with fewer points than the window has no full window and is left
// as it is.
void SavitzkyGolaySmooth(std::span<float> y, int n, int& w);

}  // namespace corrections
