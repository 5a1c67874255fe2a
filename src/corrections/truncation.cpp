// Truncation: every column is cut down to the two-theta interval TRUNCLOW to
// TRUNCHIGH, both limits included, on its own grid; after a forward Fourier
// transform only column ICUR is set to zero outside it instead.
#include <algorithm>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "fourier/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace corrections {

namespace {

bool inside(float x) { return TRUNCLOW <= x && x <= TRUNCHIGH; }

// The kept points move to the front; the grid becomes that of the kept
// points. A column left with none keeps its ends, which then mean nothing.
void cutColumn(int k) {
    const float cmin = core::CMIN(k);
    const float cdif = core::CDIF(k);
    const int n = std::clamp(core::MSTEP(k), 0, core::kPoints);
    int kept = 0;
    for (int j = 1; j <= n; ++j) {
        const float x = gridPoint(cmin, cdif, j);
        if (!inside(x)) continue;
        ++kept;
        core::PATTERN(k, kept) = core::PATTERN(k, j);
        if (kept == 1) core::CMIN(k) = x;
        core::CMAX(k) = x;
    }
    core::MSTEP(k) = kept;
}

void zeroOutside(int k) {
    const int n = std::clamp(core::MSTEP(k), 0, core::kPoints);
    for (int j = 1; j <= n; ++j)
        if (!inside(gridPoint(core::CMIN(k), core::CDIF(k), j))) core::PATTERN(k, j) = 0.0f;
}

}  // namespace

Changed TruncatePattern() {
    platform::fmt::Write(platform::fmt::Console, "(2f10.2)", {TRUNCLOW, TRUNCHIGH});
    const bool zeroing = fourier::FOURIERSTATE != 0;
    for (int k = 1; k <= core::kColumns; ++k) {
        // A column already within the limits is left exactly as it is.
        if (!(TRUNCLOW > core::CMIN(k) || core::CMAX(k) > TRUNCHIGH)) continue;
        if (!zeroing)
            cutColumn(k);
        else if (k == core::ICUR)
            zeroOutside(k);
    }
    if (peaks::NPEAKS > 0 && !zeroing) {
        // Against the new range of column 1, whatever ICUR is; an empty
        // column 1 has no range and keeps none.
        peaks::KeepPeaksWhere([](float t) { return core::MSTEP(1) >= 1 && t >= core::CMIN(1) && t <= core::CMAX(1); });
    }
    return Changed::Grid;  // the axis tables follow in both modes
}

}  // namespace corrections
