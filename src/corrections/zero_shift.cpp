// Zero shift: the shift is added to the grids of columns 1 to 4; with
// "Maintain original steps" the current column is also resampled onto the
// lattice of angles it had before, one point fewer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "lib/spline.h"
#include "platform/fmtio.h"

namespace corrections {

namespace {

constexpr int kShiftedColumns = 4;       // observed, background, difference, calculated
constexpr float kWholeSteps = 1.0e-7f;   // a remainder below this is a whole number of steps
constexpr int kResample = 2;             // ZEROMODE: shift and keep the lattice

// The resampling works on column 1's count and step; a current column on
// another grid (or not among the shifted ones) is only shifted.
bool resamplable(int k) {
    return k >= 1 && k <= kShiftedColumns && core::MSTEP(k) == core::MSTEP(1) && core::CDIF(k) == core::CDIF(1) &&
           columnPoints(k) >= 2;
}

void resampleCurrentColumn(float r) {
    const int k = core::ICUR;
    if (!resamplable(k)) {
        platform::fmt::Write(platform::fmt::Console, "(a,i2,a)",
                             {" Column", k, " is not on the grid of column 1: shifted, not resampled"});
        return;
    }
    const int n = columnPoints(k);
    std::vector<float> y(n);
    for (int j = 1; j <= n; ++j) y[j - 1] = core::PATTERN(k, j);
    float x0 = core::CMIN(k);  // the shifted start
    ResampleShiftedPattern(x0, r, y, n);
    // Only this column moves onto the lattice; the others keep the plain shift.
    core::MSTEP(k) = n - 1;
    for (int j = 1; j <= n - 1; ++j) core::PATTERN(k, j) = y[j - 1];
    core::CMIN(k) = x0;
    core::CMAX(k) = gridPoint(x0, core::CDIF(1), n - 1);
}

}  // namespace

Changed ShiftZero() {
    // The exact remainder, with the sign of the shift.
    const float r = std::fmod(ZEROADD, core::CDIF(1));
    for (int k = 1; k <= kShiftedColumns; ++k) {
        core::CMIN(k) += ZEROADD;
        core::CMAX(k) += ZEROADD;
    }
    if (ZEROMODE == kResample && std::fabs(r) >= kWholeSteps) resampleCurrentColumn(r);
    return Changed::Grid;
}

void ResampleShiftedPattern(float& x0, float r, std::span<float> y, int n) {
    n = std::clamp(n, 0, std::min(static_cast<int>(y.size()), core::kPoints));
    const float step = core::CDIF(1);
    std::vector<float> xa(n), ya(y.begin(), y.begin() + n), y2(n), xnew(std::max(n - 1, 0));
    for (int i = 1; i <= n; ++i) xa[i - 1] = gridPoint(x0, step, i);
    lib::SplineSecondDerivatives(xa.data(), ya.data(), n, lib::kNaturalSplineSlope, lib::kNaturalSplineSlope,
                                 y2.data());
    x0 = (step + x0) - r;
    for (int i = 1; i <= n - 1; ++i) xnew[i - 1] = gridPoint(x0, step, i);
    lib::EvaluateSpline(xa.data(), ya.data(), y2.data(), n, xnew.data(), y.data(), n - 1);
}

}  // namespace corrections
