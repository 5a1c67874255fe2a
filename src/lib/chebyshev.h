// Chebyshev polynomials on a range mapped onto [-1, 1]: the background model
// of the fits.
#pragma once

namespace lib {

// t(k) = T_(k-1)(u) for k = 1..n, u = 2 (x - xmin) / (xmax - xmin) - 1.
// t(1) and t(2) are always written (t holds at least 2 values); the
// recursion runs in double and each value is stored rounded to float.
void ChebyshevPolynomials(float* t, float x, int n, float xmin, float xmax);

}  // namespace lib
