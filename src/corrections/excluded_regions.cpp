// Excluded regions: inside any of the stored two-theta intervals the observed
// pattern, the difference and the calculated pattern are set to zero, and the
// peaks there leave the list. The regions stay stored for the background
// commands.
#include "core/state.h"
#include "corrections/background.h"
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

// Columns zeroed inside the regions: observed, difference, calculated. The
// background and the extra patterns keep their values.
constexpr int kZeroedColumns[] = {1, 3, 4};

}  // namespace

Changed ExcludeRegions() {
    platform::fmt::WriteFree(platform::fmt::Console, {core::ICUR});
    // The points are found on the grid of the current column; the zeroed
    // columns are addressed by the same index.
    const int k = core::ICUR;
    const int n = columnPoints(k);
    for (int j = 1; j <= n; ++j) {
        if (!IsExcluded(columnTwoTheta(k, j))) continue;
        for (int column : kZeroedColumns) core::PATTERN(column, j) = 0.0f;
    }
    // A peak at two-theta 0 or below goes as well, in a region or not.
    if (peaks::NPEAKS > 0 && fourier::FOURIERSTATE == 0)
        peaks::KeepPeaksWhere([](float t) { return !IsExcluded(t) && t > 0.0f; });
    return Changed::Values;
}

}  // namespace corrections
