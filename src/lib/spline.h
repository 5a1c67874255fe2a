// Cubic interpolating spline through tabulated points (single precision).
#pragma once

namespace lib {

// Largest table the second-derivative sweep takes (its work vector holds
// one value less).
inline constexpr int kMaxSplinePoints = 20001;

// An end slope above this counts as not given: that end is natural (second
// derivative 0).
inline constexpr float kNaturalSplineEnd = 9.9e29f;
// The end slope callers pass for a natural end.
inline constexpr float kNaturalSplineSlope = 1.0e30f;

// y2: second derivatives of the spline through (xa(i), ya(i)), i = 1..n,
// xa strictly ascending; yp1 and ypn the first derivatives at the ends.
// Nothing is written unless 2 <= n <= kMaxSplinePoints.
void SplineSecondDerivatives(const float* xa, const float* ya, int n, float yp1, float ypn, float* y2);

// y(k): the spline at x(k), k = 1..m, the abscissae in ascending order; one
// forward pass, the end intervals' cubics extrapolating beyond the table.
void EvaluateSpline(const float* xa, const float* ya, const float* y2, int n, const float* x, float* y,
                    int m);

}  // namespace lib
