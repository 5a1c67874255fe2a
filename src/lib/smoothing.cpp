/*
 * Averages into separate work arrays and copies them back last, so each mean is taken from
 * unsmoothed points.
 */
#include "lib/smoothing.h"

#include <vector>

namespace lib {

void SmoothPatternWindow(float* x, float* y, int n, int m) {
    if (m <= 1 || n > kMaxSmoothPoints) return;
    if (m % 2 == 0) ++m;  // the windows are centred: an odd number of points
    const int h = (m - 1) / 2;
    // Here h is at least 1, so this also turns away zero and negative n before the vectors are
    // sized.
    if (n < 2 * h) return;
    auto X = [&](int i) { return x[i - 1]; };
    auto Y = [&](int i) { return y[i - 1]; };
    std::vector<float> px(n), py(n);
    auto PX = [&](int i) -> float& { return px[i - 1]; };
    auto PY = [&](int i) -> float& { return py[i - 1]; };

    // Sums accumulate in order from the end point inwards, then divide.
    for (int i = 1; i <= h; ++i) {
        // Point k mirrors i from the far end. With m = 5, h is 2: i = 1 averages 3 points and i =
        // 2 averages 4.
        const int k = n - i + 1;
        const int w = i + h;
        float first = 0.0f, last = 0.0f;
        for (int q = 1; q <= w; ++q) first += Y(q);
        for (int q = n; q >= n - w + 1; --q) last += Y(q);
        PY(i) = first / static_cast<float>(w);
        PX(i) = X(i);
        PY(k) = last / static_cast<float>(w);
        PX(k) = X(k);
    }
    // As m is odd, m / 2 + 1 equals h + 1, the first point whose full window starts at 1.
    for (int i = m / 2 + 1; i <= n - h; ++i) {
        float sx = 0.0f, sy = 0.0f;
        for (int q = i - h; q <= i + h; ++q) {
            sx += X(q);
            sy += Y(q);
        }
        PX(i) = sx / static_cast<float>(m);
        PY(i) = sy / static_cast<float>(m);
    }
    for (int i = 0; i < n; ++i) {
        x[i] = px[i];
        y[i] = py[i];
    }
}

}  // namespace lib
