// All in 32-bit arithmetic with the program's own constants (degrees per
// radian, 6.283185 for 2 pi) and in a fixed order of operations, so that
// the tables come out bit for bit the same as the plots and fits expect.
#include "core/axis_tables.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "lib/units.h"
#include "multi/state.h"
#include "patternfit/state.h"

namespace core {

namespace {

struct AxisValues {
    float twoTheta, d, q;
};

// Point i of a grid. At two-theta 0 or below the sine is not positive; d and
// Q are then 0, like Q where d is not positive, so that no infinity or
// negative spacing reaches the axis scaling.
AxisValues axisValues(int i, float cmin, float cdif, float wavelength, float zero) {
    const float t = static_cast<float>(i - 1) * cdif + cmin + zero;
    if (!(t > 0.0f)) return {t, 0.0f, 0.0f};
    const float s = std::sin(0.5f * t / lib::kDegreesPerRadian);
    const float d = 0.5f * wavelength / s;
    const float q = d > 0.0f ? 6.283185f / d : 0.0f;
    return {t, d, q};
}

int pointCount(int column) { return std::clamp(MSTEP(column), 0, kPoints); }

}  // namespace

void ComputeAxisTables() {
    const float zero = patternfit::FITZERO;

    const int n = pointCount(1);
    for (int i = 1; i <= n; ++i) {
        const AxisValues v = axisValues(i, CMIN(1), CDIF(1), CWAV(1), zero);
        PXAXIS(1, i) = v.twoTheta;
        PXAXIS(2, i) = v.d;
        PXAXIS(3, i) = v.q;
    }
    // Ranges from the end points, not searched; an empty grid has none and
    // leaves them as they were. Column 3 shares the main grid.
    if (n >= 1) {
        DMAX(1) = PXAXIS(2, 1);
        QMIN(1) = PXAXIS(3, 1);
        DMIN(1) = PXAXIS(2, n);
        QMAX(1) = PXAXIS(3, n);
        DMAX(3) = DMAX(1);
        QMIN(3) = QMIN(1);
        DMIN(3) = DMIN(1);
        QMAX(3) = QMAX(1);
    }

    if (multi::PATTSLOT < 1) return;
    const int nExtra = std::min(multi::NMULTI, kExtraPatterns);
    for (int k = 1; k <= nExtra; ++k) {
        const int col = k + 4;
        const int m = pointCount(col);
        for (int i = 1; i <= m; ++i) {
            const AxisValues v = axisValues(i, CMIN(col), CDIF(col), CWAV(col), zero);
            MXAXIS(k, 1, i) = v.twoTheta;
            MXAXIS(k, 2, i) = v.d;
            MXAXIS(k, 3, i) = v.q;
        }
        if (m >= 1) {
            DMAX(col) = MXAXIS(k, 2, 1);
            QMIN(col) = MXAXIS(k, 3, 1);
            DMIN(col) = MXAXIS(k, 2, m);
            QMAX(col) = MXAXIS(k, 3, m);
        }
    }
}

}  // namespace core
