/*
 * Carries out the settings commands by bringing menu check marks and the plot into line with
 * values in shared state. The grid toggles flip their own flag and merely invalidate the window,
 * whereas the axis commands find their mode already set and call ShowPatternPlot. Every mark goes
 * through setMenuCheck.
 */
#include "app/settings_commands.h"

#include "core/axis_tables.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/state.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/state.h"
#include "display/redraw.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace app {

using namespace core;

using namespace platform;

namespace {

void toggleGrid(int& grid, unsigned id) {
    grid = grid != 0 ? 0 : 1;
    setMenuCheck(id, grid != 0);
    InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

// Item first + k - 1 carries the check mark for mode k; a mode of 1 or less
// counts as the first, one beyond the last checks none.
void checkMode(unsigned first, unsigned last, int mode) {
    // The ids from first to last must be consecutive: mode 3 gives first + 2, while mode 0 or 1
    // gives first.
    const unsigned chosen = mode <= 1 ? first : first + static_cast<unsigned>(mode) - 1;
    for (unsigned id = first; id <= last; ++id) setMenuCheck(id, id == chosen);
}

}  // namespace

void setMenuCheck(unsigned id, bool checked) {
    if (!window::HMENUMAIN) return;
    CheckMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Changes marks only, so they must agree with the start values of XAXISMODE, YAXISMODE and the
// grid flags.
void ResetMenuChecks() {
    setMenuCheck(kIdShowProfiles, false);
    setMenuCheck(kIdTwotheta, true);
    setMenuCheck(kIdDValues, false);
    setMenuCheck(kIdQValues, false);
    setMenuCheck(kIdLinear, true);
    setMenuCheck(kIdLogarithmic, false);
    setMenuCheck(kIdXGrid, false);
    setMenuCheck(kIdYGrid, false);
}

void CmdSetWavelengths() {
    if (script::SCRIPTMODE != 1) DialogBox(core::kWavelengthDialog, window::HWNDFRAME, dialogs::DlgProcWavelengths, 0);
    // In a script no dialog runs, so DLGOK must already be 1 for the tables and the plot to
    // follow.
    if (dialogs::DLGOK != 1) return;
    ComputeAxisTables();
    display::ShowPatternPlot();
}

void CmdToggleXGrid() { toggleGrid(XGRID, kIdXGrid); }

void CmdToggleYGrid() { toggleGrid(YGRID, kIdYGrid); }

void CmdSetXAxisUnit() {
    checkMode(kIdTwotheta, kIdQValues, XAXISMODE);
    display::ShowPatternPlot();
}

void CmdSetYAxisScale() {
    checkMode(kIdLinear, kIdLogarithmic, YAXISMODE);
    display::ShowPatternPlot();
}

}  // namespace app
