// Small line fits and curve tabulations kept with the curve library. The
// arrays are numbered from 1 in the descriptions; the caller provides room
// for every element written (n + 4 for the line fits, n for the tables).
#pragma once

namespace lib {

// Number of points a tabulation takes when it is given n <= 0.
inline constexpr int kDefaultTabulationPoints = 401;

// Least-squares line y = a + b x through the n points. The line is stored
// behind the data as two points: x(n+3), x(n+4) the low and high end (the
// smallest and largest x, or lo and hi when they differ) and y(n+3), y(n+4)
// the line there.
void FitScaleAndOffset(float* x, float* y, int n, float lo, float hi);

// The same with the line through the origin, y = b x.
void FitScaleFactor(float* x, float* y, int n, float lo, float hi);

// Split pseudo-Voigt of height 1 on n >= 2 equidistant points from -r to r:
// the left half (eta1, w1) until the first point within one spacing of x0,
// the right half (eta2, w2) from there on.
void ComputePseudoVoigtArrays(int n, float* x, float* y, float r, float x0, float eta1, float eta2, float w1,
                              float w2);

// n equidistant points from xlo to xhi (n <= 0 becomes 401, also for the
// caller) with y = c0 + c1 x + c2 x^2 + c3 x^3 + c4 x^4.
void TabulateQuarticPolynomial(float* x, float* y, int& n, float xlo, float xhi, float c0, float c1, float c2,
                               float c3, float c4);

// n equidistant points as above, c five coefficients. kind 1 the quartic
// c1 + c2 x + ... + c5 x^4; 2: c1 x^(1/c2); 3: c1 exp(c2 x); 4: the
// interference function sin^2(pi N x) / (N^2 sin^2(pi x)) of N = c1 (rounded)
// cells, 1 at whole x (and 0 everywhere else for N = 0). Other kinds write x only.
void TabulateFunctionDefault(int kind, float* x, float* y, int& n, float xlo, float xhi, const float* c);

}  // namespace lib
