#include "app/settings_commands.h"

#include "core/axis_tables.h"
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

constexpr int kWavelengthDialog = 440;

void toggleGrid(int& grid, unsigned id) {
    grid = grid != 0 ? 0 : 1;
    setMenuCheck(id, grid != 0);
    InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

// Item first + k - 1 carries the check mark for mode k; a mode of 1 or less
// counts as the first, one beyond the last checks none.
void checkMode(unsigned first, unsigned last, int mode) {
    const unsigned chosen = mode <= 1 ? first : first + static_cast<unsigned>(mode) - 1;
    for (unsigned id = first; id <= last; ++id) setMenuCheck(id, id == chosen);
}

}  // namespace

void setMenuCheck(unsigned id, bool checked) {
    if (!window::HMENUMAIN) return;
    CheckMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void ResetMenuChecks() {
    setMenuCheck(kMenuShowProfiles, false);
    setMenuCheck(kMenuTwotheta, true);
    setMenuCheck(kMenuDValues, false);
    setMenuCheck(kMenuQValues, false);
    setMenuCheck(kMenuLinear, true);
    setMenuCheck(kMenuLogarithmic, false);
    setMenuCheck(kMenuXGrid, false);
    setMenuCheck(kMenuYGrid, false);
}

void CmdSetWavelengths() {
    if (script::SCRIPTMODE != 1) DialogBox(kWavelengthDialog, window::HWNDFRAME, dialogs::DlgProcWavelengths, 0);
    if (dialogs::DLGOK != 1) return;
    ComputeAxisTables();
    display::ShowPatternPlot();
}

void CmdToggleXGrid() { toggleGrid(XGRID, kMenuXGrid); }

void CmdToggleYGrid() { toggleGrid(YGRID, kMenuYGrid); }

void CmdSetXAxisUnit() {
    checkMode(kMenuTwotheta, kMenuQValues, XAXISMODE);
    display::ShowPatternPlot();
}

void CmdSetYAxisScale() {
    checkMode(kMenuLinear, kMenuLogarithmic, YAXISMODE);
    display::ShowPatternPlot();
}

}  // namespace app
