// The program's one reset. It names only the options and per-pattern state
// that every new pattern starts from; file names, ini-file values, debug mode,
// the summary-file state and the remaining dialog values survive it.
#include "core/start_values.h"

#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "files/state.h"
#include "fourier/state.h"
#include "indexing/state.h"
#include "lib/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace core {

// Each subsystem's own start values, in the order of the subsystems; then the
// pattern fit's reset, which writes some of them again with the same values
// and empties the peak list and the fitted column.
void InitProgramDefaults() {
    ResetStartValues();
    files::ResetStartValues();
    display::ResetStartValues();
    dialogs::ResetStartValues();
    corrections::ResetStartValues();
    peaks::ResetStartValues();
    indexing::ResetStartValues();
    fourier::ResetStartValues();
    multi::ResetStartValues();
    script::ResetStartValues();
    patternfit::ResetStartValues();

    if (lib::UPWARDCALLS.resetMenuChecks) lib::UPWARDCALLS.resetMenuChecks();
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace core
