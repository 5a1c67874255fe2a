// Add Pattern: the single extra pattern, times a factor, added to the main
// pattern over the range both cover.
#include <algorithm>
#include <functional>

#include "core/axis_tables.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/state.h"
#include "lib/convert.h"
#include "multi/commands.h"
#include "multi/extra_set.h"
#include "multi/state.h"
#include "script/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;

namespace {

constexpr float kNoLowest = 1.0e30f;

// The points of column k from two-theta lo on move to its front.
void dropPointsBelow(int k, float lo) {
    int c = 0;
    for (int i = 1; i <= std::min(MSTEP(k), core::kPoints); ++i) {
        const float x = CMIN(k) + static_cast<float>(i - 1) * CDIF(k);
        if (x < lo) continue;
        ++c;
        PATTERN(k, c) = PATTERN(k, i);
    }
}

}  // namespace

void AddMultiplePattern(const std::function<bool()>& askScale) {
    const int e = kFirstExtraColumn;
    if (NMULTI < 1 || RefuseUnequalSteps()) return;
    const float lo = std::max(CMIN(1), CMIN(e));
    const float hi = std::min(CMAX(1), CMAX(e));
    const int n = lib::SaturatingNint((hi - lo) / CDIF(e)) + 1;
    if (lo >= hi) {
        ShowPatternError("Incompatible pattern intervals");
        return;
    }
    if (script::SCRIPTMODE != 1 && !askScale()) return;
    if (lo > CMIN(1)) dropPointsBelow(1, lo);
    if (lo > CMIN(e)) dropPointsBelow(e, lo);
    const int count = std::clamp(n, 0, core::kPoints);
    float lowest = kNoLowest;
    for (int i = 1; i <= count; ++i) {
        PATTERN(1, i) = corrections::SCALEFACTOR * PATTERN(e, i) + PATTERN(1, i);
        lowest = std::min(lowest, PATTERN(1, i));
    }
    CMIN(1) = lo;
    CMAX(1) = hi;
    MSTEP(1) = count;
    if (lowest < 0.0f)
        for (int i = 1; i <= count; ++i) PATTERN(1, i) -= lowest;
    PATTSLOT = 0;
    NMULTI = 0;
    FITCOPYVALID = 0;
    GrayExtraPatternItems();
    core::ComputeAxisTables();
    core::requestPatternPlot();
}

}  // namespace multi
