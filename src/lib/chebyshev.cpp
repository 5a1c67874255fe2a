/*
 * Maps x linearly to u, then builds each polynomial from the two before it: u = 0.5 gives 1, 0.5,
 * -0.5, -1.
 */
#include "lib/chebyshev.h"

namespace lib {

void ChebyshevPolynomials(float* t, float x, int n, float xmin, float xmax) {
    const float u = (x - xmin) * 2.0f / (xmax - xmin) - 1.0f;
    t[0] = 1.0f;
    t[1] = u;
    const double ud = u;
    double prev = 1.0, cur = ud;
    for (int k = 3; k <= n; ++k) {
        const double next = 2.0 * ud * cur - prev;
        prev = cur;
        cur = next;
        t[k - 1] = static_cast<float>(cur);
    }
}

}  // namespace lib
