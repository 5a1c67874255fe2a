/*
 * Fits straight lines to points and tabulates curves, all in single precision on arrays the caller
 * owns. Both fits go through the same sums and leave their result as two line points behind the
 * data, not as coefficients. The polynomial and function tables first lay out their x values with
 * a shared helper, which may also set the caller's n, and then compute y from them; the
 * pseudo-Voigt lays out its own symmetric range.
 */
#include "lib/tabulation.h"

#include <algorithm>
#include <cmath>

namespace lib {

namespace {

struct LineSums {
    float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f;
};

LineSums sumPoints(const float* x, const float* y, int n) {
    LineSums s;
    for (int i = 0; i < n; ++i) {
        s.sx += x[i];
        s.sy += y[i];
        s.sxx += x[i] * x[i];
        s.sxy += x[i] * y[i];
    }
    return s;
}

void storeLineEnds(float* x, float* y, int n, float lo, float hi, float a, float b) {
    float low = lo, high = hi;
    // Equal limits ask for the range of the data. With n = 10 the ends go to indices 12 and 13;
    // indices 10 and 11 are left untouched.
    if (lo == hi) {
        low = *std::min_element(x, x + n);
        high = *std::max_element(x, x + n);
    }
    x[n + 2] = low;
    x[n + 3] = high;
    y[n + 2] = a + b * low;
    y[n + 3] = a + b * high;
}

// n equidistant abscissae from xlo to xhi, n <= 0 taken as the default.
void spreadAbscissae(float* x, int& n, float xlo, float xhi) {
    // n is the caller's variable, so the default must be set before the step is worked out and the
    // caller learns how many points were written.
    if (n <= 0) n = kDefaultTabulationPoints;
    // Five points from 0 to 2 give a step of 0.5; a single point gets step 0, which avoids a
    // division by zero and puts it at xlo.
    const float step = n > 1 ? (xhi - xlo) / static_cast<float>(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) x[i] = xlo + static_cast<float>(i) * step;
}

float quartic(float x, float c0, float c1, float c2, float c3, float c4) {
    return c0 + c1 * x + c2 * x * x + c3 * x * x * x + c4 * x * x * x * x;
}

}  // namespace

void FitScaleAndOffset(float* x, float* y, int n, float lo, float hi) {
    if (n < 1) return;
    const LineSums s = sumPoints(x, y, n);
    const float fn = static_cast<float>(n);
    // The fit needs at least two different x values, or det is zero. Points (1,3) and (2,5) give
    // det = 10 - 9 = 1, b = 26 - 24 = 2 and a = 40 - 39 = 1.
    const float det = fn * s.sxx - s.sx * s.sx;
    const float b = (fn * s.sxy - s.sx * s.sy) / det;
    const float a = (s.sy * s.sxx - s.sx * s.sxy) / det;
    storeLineEnds(x, y, n, lo, hi, a, b);
}

void FitScaleFactor(float* x, float* y, int n, float lo, float hi) {
    if (n < 1) return;
    const LineSums s = sumPoints(x, y, n);
    // With the offset fixed at 0 the least-squares slope is this quotient, which needs at least
    // one x other than 0.
    storeLineEnds(x, y, n, lo, hi, 0.0f, s.sxy / s.sxx);
}

void ComputePseudoVoigtArrays(int n, float* x, float* y, float r, float x0, float eta1, float eta2, float w1,
                              float w2) {
    if (n < 2) return;
    constexpr float pi = 3.14159265f;
    // Lorentzian share of the peak height: the heights of the area-normalised
    // Lorentzian (2 / (pi w)) and Gaussian (2 sqrt(ln 2) / (sqrt(pi) w)).
    auto lorentzShare = [&](float eta, float w) {
        const float l = 2.0f * eta / (w * pi);
        const float g = 1.6651092f * (1.0f - eta) / (w * 1.7724539f);
        // Dividing by the sum makes the two shares add up to 1, which gives the peak its height of
        // 1 at x0.
        return l / (l + g);
    };
    const float t[2] = {lorentzShare(eta1, w1), lorentzShare(eta2, w2)};
    const float w[2] = {w1, w2};
    const float spacing = 2.0f * r / static_cast<float>(n - 1);
    int half = 0;
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i) * 2.0f * r / static_cast<float>(n - 1) - r;
        // Once set, half stays 1. With r = 1, n = 5 and x0 = 0.2 the spacing is 0.5, so the point
        // at 0 already takes the right half although it lies left of x0.
        if (half == 0 && std::fabs(x[i] - x0) < spacing) half = 1;
        const float v = (x[i] - x0) / w[half];
        // At v = 0.5 both terms fall to half their height, so each w is a full width at half
        // maximum.
        y[i] = (1.0f - t[half]) * std::exp(-2.7725887f * v * v) + t[half] / (1.0f + 4.0f * v * v);
    }
}

void TabulateQuarticPolynomial(float* x, float* y, int& n, float xlo, float xhi, float c0, float c1, float c2,
                               float c3, float c4) {
    spreadAbscissae(x, n, xlo, xhi);
    for (int i = 0; i < n; ++i) y[i] = quartic(x[i], c0, c1, c2, c3, c4);
}

void TabulateFunctionDefault(int kind, float* x, float* y, int& n, float xlo, float xhi, const float* c) {
    spreadAbscissae(x, n, xlo, xhi);
    const long cells = std::lround(c[0]);  // halves away from zero
    for (int i = 0; i < n; ++i) {
        const float xi = x[i];
        switch (kind) {
            case 1:
                y[i] = quartic(xi, c[0], c[1], c[2], c[3], c[4]);
                break;
            case 2:
                y[i] = c[0] * std::pow(xi, 1.0f / c[1]);
                break;
            case 3:
                y[i] = c[0] * std::exp(c[1] * xi);
                break;
            case 4: {
                // At whole x both sines vanish, so the limit 1 is set directly instead of
                // dividing. Elsewhere, 2 cells at x = 0.25 give 1 / (4 * 0.5) = 0.5.
                if (xi == std::floor(xi)) {
                    y[i] = 1.0f;
                } else if (cells == 0) {
                    y[i] = 0.0f;
                } else {
                    const float fn = static_cast<float>(cells);
                    const float num = std::sin(3.14159f * fn * xi);
                    const float den = std::sin(3.14159f * xi);
                    y[i] = num * num / (fn * fn * den * den);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace lib
