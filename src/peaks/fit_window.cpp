/*
 * Copies the shown part of the observed pattern out for a fit and puts the fitted curve back. Both
 * directions compute two-theta through gridPoint, so the grid must not change between them.
 */
#include "peaks/fit_window.h"

#include <algorithm>

#include "core/state.h"

namespace peaks {

namespace {

constexpr int kCalculatedColumn = 4;
constexpr float kCurveMargin = 5.0f;  // column 4 starts a fifth of a step before the window

float gridPoint(int i) {
    return core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
}

}  // namespace

FitPoints ShownPoints(const ShownRange& shown) {
    FitPoints p;
    const int steps = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= steps; ++i) {
        const float x = gridPoint(i);
        if (x < shown.lo) continue;
        if (x > shown.hi) break;
        p.x.push_back(x);
        p.y.push_back(core::PATTERN(1, i));
    }
    p.n = static_cast<int>(p.x.size());
    p.calculated.assign(p.x.size(), 0.0f);
    return p;
}

void WriteCalculatedCurve(const FitPoints& p) {
    if (p.n <= 0) return;
    // The margin keeps rounding from excluding the first point, yet is too small to admit its
    // neighbour: a step of 0.02 gives 0.004.
    const float lo = p.x.front() - core::CDIF(1) / kCurveMargin;
    const float hi = p.x.back();
    const int steps = std::clamp(core::MSTEP(1), 0, core::kPoints);
    int j = 0;
    for (int i = 1; i <= steps && j < p.n; ++i) {
        const float x = gridPoint(i);
        // Values are matched by order, not by position, so j advances only when a point is
        // written.
        if (lo <= x && x <= hi) core::PATTERN(kCalculatedColumn, i) = p.calculated[j++];
    }
}

}  // namespace peaks
