// The pattern modifications of the current column (or of every column for
// Truncate): each works on the globals as the command or the script left
// them and says what it changed, so that the caller knows whether the axis
// tables and the plot follow. Also the routines other commands share: the
// resampling behind the zero shift and the Savitzky-Golay filter.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "corrections/undo.h"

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

// Column ICUR (observed, difference, calculated) zeroed inside the excluded
// regions; the peaks there, and at two-theta 0 or below, leave the list.
Changed ExcludeRegions();
// Not a number counts as a coefficient that is not 0.
bool AnyPolynomialCoefficient();
Changed AddPolynomial();
// Every column cut to TRUNCLOW..TRUNCHIGH (after a forward Fourier transform
// column ICUR zeroed outside it instead); always Changed::Grid.
Changed TruncatePattern();
Changed ScalePattern();
// ZEROADD added to the grids of columns 1 to 4; ZEROMODE 2 resamples.
Changed ShiftZero();
// The Lp factor of choice LPCHOICE (1..8) applied to column ICUR.
Changed ApplyLpCorrection();
// The moving average of SMOOTHFACTOR points, the Savitzky-Golay filter of
// SGWINDOW points.
Changed SmoothPattern();
Changed FilterPattern();

// The current column converted to CONVWAV onto the grid GRIDSTART, GRIDSTEP,
// GRIDSTOP; none when too few points remain or a value is not finite.
struct Conversion {
    std::vector<float> values;  // on the new grid
    float start = 0.0f, stop = 0.0f, step = 0.0f;
};
bool ConversionParametersValid();
std::optional<Conversion> ConvertPattern();
void ApplyConversion(const Conversion& c);

// The current column calibrated by the curve of CALFILE; none when the file
// gives no usable curve (`error` then holds the text for the user) or the
// column has no step or no finite result (`error` empty).
struct Calibration {
    std::vector<float> values;  // the intensities on the new grid
    float start = 0.0f, step = 0.0f;
};
std::optional<Calibration> CalibratePattern(std::string& error);
void ApplyCalibration(const Calibration& c);

}  // namespace corrections
