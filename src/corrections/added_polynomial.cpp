// Add Polynomial: A0 + A1 x + ... + A5 x^5 in two-theta added to the current
// column, which is then lifted so that no intensity is negative.
#include <cmath>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"

namespace corrections {

bool AnyPolynomialCoefficient() {
    for (int k = 1; k <= kPolyTerms; ++k)
        if (!(ADDPOLY(k) == 0.0f)) return true;
    return false;
}

Changed AddPolynomial() {
    if (!AnyPolynomialCoefficient()) return Changed::Nothing;
    const int c = core::ICUR;
    const int n = columnPoints(c);
    std::vector<float> y(n);
    for (int j = 1; j <= n; ++j) {
        const float x = columnTwoTheta(c, j);
        // Each term goes into the intensity as soon as it is formed.
        float v = core::PATTERN(c, j);
        float power = 1.0f;
        for (int k = 1; k <= kPolyTerms; ++k) {
            if (k > 1) power *= x;
            v += ADDPOLY(k) * power;
        }
        // A polynomial that overflows leaves the whole column as it was.
        if (!std::isfinite(v)) return Changed::Values;
        y[j - 1] = v;
    }
    for (int j = 1; j <= n; ++j) core::PATTERN(c, j) = y[j - 1];
    LiftToZero(c);
    return Changed::Values;
}

}  // namespace corrections
