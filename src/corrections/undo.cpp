#include "corrections/undo.h"

#include <algorithm>

#include "core/axis_tables.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"

namespace corrections {

namespace {

int points(int count) { return std::clamp(count, 0, core::kPoints); }

}  // namespace

void SavePatternForUndo() {
    using namespace core;
    for (int k = 1; k <= kColumns; ++k) {
        OLDCMIN(k) = CMIN(k);
        OLDCMAX(k) = CMAX(k);
        OLDCDIF(k) = CDIF(k);
        OLDCWAV(k) = CWAV(k);
        OLDMSTEP(k) = MSTEP(k);
        for (int j = 1; j <= points(MSTEP(k)); ++j) OLDPATTERN(k, j) = PATTERN(k, j);
    }
    // The K-alpha2 ratio and the two wavelengths belong to the pattern (a
    // stripping sets the ratio to 0): the fits and the stripping take them.
    OLDALPHA2RATIO = ALPHA2RATIO;
    OLDLAMBDA1 = LAMBDA1;
    OLDLAMBDA2 = LAMBDA2;
    UNDOAVAIL = 1;
}

bool RestorePatternFromUndo() {
    using namespace core;
    if (UNDOAVAIL != 1) return false;
    for (int k = 1; k <= kColumns; ++k) {
        CMIN(k) = OLDCMIN(k);
        CMAX(k) = OLDCMAX(k);
        CDIF(k) = OLDCDIF(k);
        MSTEP(k) = OLDMSTEP(k);
        for (int j = 1; j <= points(MSTEP(k)); ++j) PATTERN(k, j) = OLDPATTERN(k, j);
    }
    // The reset empties the peak list, clears the fit over the restored
    // MSTEP(1) and sets every wavelength and the K-alpha2 ratio to their start
    // values; the snapshot's wavelengths belong to its grids and its pattern,
    // and its ratio to its pattern, so they go back in after it.
    InitProgramDefaults();
    for (int k = 1; k <= kColumns; ++k) CWAV(k) = OLDCWAV(k);
    ALPHA2RATIO = OLDALPHA2RATIO;
    LAMBDA1 = OLDLAMBDA1;
    LAMBDA2 = OLDLAMBDA2;
    UNDOAVAIL = 0;
    ComputeAxisTables();
    return true;
}

}  // namespace corrections
