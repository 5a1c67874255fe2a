// The extra pattern moved by the zero shift and both patterns cut to the
// range they share, always rebuilt from the reference copy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/axis_tables.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "lib/convert.h"
#include "multi/extra_set.h"
#include "multi/pattern_fit.h"
#include "multi/state.h"
#include "patternfit/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;

namespace {

constexpr float kWholeStep = 0.000001f;  // a remainder below this is no fraction of a step

struct ShiftedGrid {
    float start;     // first two-theta as laid
    float end;       // last two-theta that counts
    float frac;      // the part of the shift below one step
    bool whole;      // a whole number of steps: no resampling
};

// The fractional shift ends at the last interpolated point: the last point
// keeps its unshifted intensity and so does not belong to the shifted grid.
ShiftedGrid shiftedGrid(float zero) {
    const float step = CDIF(1);
    const int m = FITCOPYSTEPS(kCopyExtra);
    ShiftedGrid g{};
    g.start = FITCOPYMIN(kCopyExtra) + zero;
    g.end = FITCOPYMAX(kCopyExtra) + zero;
    g.frac = std::fmod(zero, step);
    g.whole = std::fabs(g.frac) < kWholeStep;
    if (!g.whole) {
        g.start = (step + g.start) - g.frac;
        g.end = g.start + static_cast<float>(m - 2) * step;
    }
    return g;
}

// The points of columns ip and jp from two-theta xs on move to their front.
void cutExtraBelow(int ip, int jp, int m, float xs) {
    int h = 0;
    for (int i = 1; i <= m; ++i) {
        const float x = CMIN(ip) + static_cast<float>(i - 1) * CDIF(ip);
        if (x < xs) continue;
        ++h;
        PATTERN(ip, h) = PATTERN(ip, i);
        PATTERN(jp, h) = PATTERN(jp, i);
    }
}

}  // namespace

bool ShiftLeavesOverlap(float zero) {
    if (!(CDIF(1) > 0.0f) || FITCOPYSTEPS(kCopyExtra) < 1 || FITCOPYSTEPS(kCopyMain) < 2) return false;
    const ShiftedGrid g = shiftedGrid(zero);
    const float xs = std::max(FITCOPYMIN(kCopyMain), g.start);
    const float xe = std::min(CMAX(1), g.end);
    return xs < xe && lib::SaturatingNint((xe - xs) / CDIF(1)) + 1 >= 2;
}

void ShiftPatternByZero(int ip, int jp, int& n) {
    const float step = CDIF(1);
    const int m = std::clamp(FITCOPYSTEPS(kCopyExtra), 0, core::kPoints);
    const ShiftedGrid g = shiftedGrid(PFZERO);
    if (g.whole) {
        for (int i = 1; i <= m; ++i) PATTERN(ip, i) = PATTERN(jp, i) = FITCOPY(kCopyExtra, i);
        CMIN(ip) = CMIN(jp) = g.start;
    } else {
        std::vector<float> w(static_cast<std::size_t>(m));
        for (int i = 1; i <= m; ++i) w[static_cast<std::size_t>(i - 1)] = FITCOPY(kCopyExtra, i);
        float x0 = FITCOPYMIN(kCopyExtra) + PFZERO;
        corrections::ResampleShiftedPattern(x0, g.frac, w, m);
        for (int i = 1; i <= m; ++i) PATTERN(jp, i) = PATTERN(ip, i) = w[static_cast<std::size_t>(i - 1)];
        CMIN(ip) = CMIN(jp) = x0;
    }
    CMAX(ip) = CMAX(jp) = g.end;

    const float xs = std::max(FITCOPYMIN(kCopyMain), CMIN(ip));
    int c = 0;
    for (int i = 1; i <= std::min(FITCOPYSTEPS(kCopyMain), core::kPoints); ++i) {
        const float x = FITCOPYMIN(kCopyMain) + static_cast<float>(i - 1) * step;
        if (x < xs) continue;
        ++c;
        PATTERN(1, c) = FITCOPY(kCopyMain, i);
    }
    if (xs > CMIN(ip)) cutExtraBelow(ip, jp, m, xs);

    CMIN(1) = xs;
    CMAX(1) = std::min(CMAX(1), CMAX(ip));
    CMIN(ip) = CMIN(jp) = CMIN(1);
    CMAX(ip) = CMAX(jp) = CMAX(1);
    CDIF(jp) = step;
    n = std::clamp(lib::SaturatingNint((CMAX(1) - CMIN(1)) / step) + 1, 0, core::kPoints);
    MSTEP(1) = MSTEP(ip) = MSTEP(jp) = n;
    patternfit::LSMIN2TH = CMIN(1);
    patternfit::LSMAX2TH = CMAX(1);
    core::ComputeAxisTables();
}

}  // namespace multi
