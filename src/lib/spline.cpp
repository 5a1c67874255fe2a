// The tridiagonal sweep and the evaluation of a cubic spline, in single
// precision, in the operation order the program's resampled patterns
// depend on.
#include "lib/spline.h"

#include <vector>

namespace lib {

// Solves a tridiagonal system in two sweeps. Going forward, y2 holds the factor of the next
// unknown and U the reduced right-hand side; going back, y2 is overwritten with the solution.
// Equal neighbours in xa would divide by zero.
void SplineSecondDerivatives(const float* xa, const float* ya, int n, float yp1, float ypn, float* y2) {
    if (n < 2 || n > kMaxSplinePoints) return;
    auto X = [&](int i) { return xa[i - 1]; };
    auto Y = [&](int i) { return ya[i - 1]; };
    auto Y2 = [&](int i) -> float& { return y2[i - 1]; };
    std::vector<float> work(n);
    auto U = [&](int i) -> float& { return work[i - 1]; };

    if (yp1 > kNaturalSplineEnd) {
        Y2(1) = 0.0f;
        U(1) = 0.0f;
    } else {
        Y2(1) = -0.5f;
        U(1) = (3.0f / (X(2) - X(1))) * ((Y(2) - Y(1)) / (X(2) - X(1)) - yp1);
    }
    for (int i = 2; i <= n - 1; ++i) {
        const float sig = (X(i) - X(i - 1)) / (X(i + 1) - X(i - 1));
        const float p = sig * Y2(i - 1) + 2.0f;
        Y2(i) = (sig - 1.0f) / p;
        U(i) = (6.0f * ((Y(i + 1) - Y(i)) / (X(i + 1) - X(i)) - (Y(i) - Y(i - 1)) / (X(i) - X(i - 1))) /
                    (X(i + 1) - X(i - 1)) -
                sig * U(i - 1)) /
               p;
    }
    // Left at 0 for a natural end, these make the last second derivative 0 / 1 = 0, where the back
    // sweep starts.
    float qn = 0.0f, un = 0.0f;
    if (!(ypn > kNaturalSplineEnd)) {
        qn = 0.5f;
        un = (3.0f / (X(n) - X(n - 1))) * (ypn - (Y(n) - Y(n - 1)) / (X(n) - X(n - 1)));
    }
    Y2(n) = (un - qn * U(n - 1)) / (qn * Y2(n - 1) + 1.0f);
    for (int k = n - 1; k >= 1; --k) Y2(k) = Y2(k) * Y2(k + 1) + U(k);
}

// The y2 values must belong to the same table. An x smaller than the one before it may be
// evaluated on too late an interval, since the search does not step back.
void EvaluateSpline(const float* xa, const float* ya, const float* y2, int n, const float* x, float* y,
                    int m) {
    if (n < 2 || m <= 0) return;
    int j = 2;  // the interval xa(j-1) .. xa(j); it only moves forward
    for (int k = 0; k < m; ++k) {
        const float xk = x[k];
        while (xk > xa[j - 1] && j < n) ++j;
        const int i = j - 1;
        const float h = xa[j - 1] - xa[i - 1];
        // The weights a and b sum to 1. Midway between knots 2 and 4 both are 0.5, and the
        // curvature term is -0.25 times the sum of the two second derivatives; at a knot it
        // vanishes.
        const float a = (xa[j - 1] - xk) / h;
        const float b = (xk - xa[i - 1]) / h;
        y[k] = a * ya[i - 1] + b * ya[j - 1] +
               ((a * a * a - a) * y2[i - 1] + (b * b * b - b) * y2[j - 1]) * (h * h) / 6.0f;
    }
}

}  // namespace lib
