// Add Pattern: the single extra pattern, times a factor, added to the main
// pattern over the range both cover.
#include "multi/add_pattern.h"

#include <algorithm>

#include "core/axis_tables.h"
#include "core/state.h"
#include "corrections/state.h"
#include "lib/convert.h"
#include "multi/extra_set.h"
#include "multi/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;

namespace {

constexpr float kNoLowest = 1.0e30f;

struct CommonRange {
    float lo, hi;
};

CommonRange commonRange() {
    const int e = kFirstExtraColumn;
    return {std::max(CMIN(1), CMIN(e)), std::min(CMAX(1), CMAX(e))};
}

// The points of column k from two-theta lo on move to its front.
void dropPointsBelow(int k, float lo) {
    int c = 0;
    for (int i = 1; i <= std::min(MSTEP(k), core::kPoints); ++i) {
        const float x = CMIN(k) + static_cast<float>(i - 1) * CDIF(k);
        if (x < lo) continue;
        ++c;
        // c never passes i, so the forward copy reads each point before its place is overwritten.
        PATTERN(k, c) = PATTERN(k, i);
    }
}

}  // namespace

std::string AddRefusal() {
    // The sum pairs points by index, so unequal steps are refused first; ranges that merely touch
    // (lo equal to hi) are refused too.
    if (ExtraStepDiffers()) return "Unequal step sizes";
    const CommonRange r = commonRange();
    if (r.lo >= r.hi) return "Incompatible pattern intervals";
    return "";
}

void AddExtraPattern() {
    const int e = kFirstExtraColumn;
    const auto [lo, hi] = commonRange();
    // With lo 20, hi 30 and step 0.02 this gives 501 points, both ends counted.
    const int n = lib::SaturatingNint((hi - lo) / CDIF(e)) + 1;
    // Both columns must start at lo before the sum. The cut works out angles from CMIN, which
    // therefore changes only afterwards.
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
    // A lowest value of -3 raises each point by 3.
    if (lowest < 0.0f)
        for (int i = 1; i <= count; ++i) PATTERN(1, i) -= lowest;
    PATTSLOT = 0;
    NMULTI = 0;
    // Column 1 now holds the sum, so the fit's reference copy no longer matches it.
    FITCOPYVALID = 0;
    core::ComputeAxisTables();
}

}  // namespace multi
