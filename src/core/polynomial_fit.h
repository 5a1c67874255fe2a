// Unweighted least-squares polynomial through plotted points (the width plots'
// Caglioti curve, peak-shape quadratic and Williamson-Hall line).
#pragma once

namespace core {

// y(x) = c(1) + c(2) x + ... + c(m) x^(m-1) through the n points (x, y), from
// 32-bit normal equations solved by LU and one step of iterative improvement.
// 0 on success. -1 with c untouched when n <= m or m < 2 or m exceeds the
// matrix storage; -1 with c = 0 when the normal matrix is singular to the
// point of a zero row or an exactly zero pivot (for example fewer distinct x
// than coefficients); -1 with the unimproved solution when the improvement fails.
int FitPlotPolynomial(const float* x, const float* y, int n, float* c, int m);

}  // namespace core
