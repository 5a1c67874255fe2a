// Add Polynomial: A0 + A1 x + ... + A5 x^5 in two-theta added to the current
// column, which is then lifted so that no intensity is negative.
#include <cmath>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/commands.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/modification_dialogs.h"

namespace corrections {

namespace {

constexpr int kPolynomialDialog = 230;

// Not a number counts as a coefficient that is not 0.
bool anyCoefficient() {
    for (int k = 1; k <= kPolyTerms; ++k)
        if (!(ADDPOLY(k) == 0.0f)) return true;
    return false;
}

Changed addPolynomial() {
    if (!anyCoefficient()) return Changed::Nothing;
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

}  // namespace

void CmdAddPolynomial() {
    RunModification(
        [] {
            ADDPOLYOK = 0;
            dialogs::OpenOptionsDialog(kPolynomialDialog, dialogs::DlgProcAddPolynomial);
            return ADDPOLYOK != 0 && anyCoefficient();
        },
        addPolynomial);
}

}  // namespace corrections
