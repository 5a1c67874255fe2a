// The Settings commands: wavelengths, the x and y grids, the x-axis unit and
// the y-axis scale, with the check marks of their menu items.
#pragma once

namespace app {

// Sets or clears the check mark of a main-menu item; nothing before the menu exists.
void setMenuCheck(unsigned id, bool checked);

// The check marks of the start values (lib::UPWARDCALLS).
void ResetMenuChecks();

// The "Wavelength(s)" dialog unless a script runs; when it was confirmed
// (DLGOK 1) the axis tables follow the new wavelength and the plot is
// redrawn.
void CmdSetWavelengths();
// Toggles the grid flag and its check mark and repaints, keeping the zoom.
void CmdToggleXGrid();
void CmdToggleYGrid();
// After the dispatcher has set XAXISMODE (YAXISMODE): the check mark on the
// chosen item alone, then the redraw request, which drops the zoom.
void CmdSetXAxisUnit();
void CmdSetYAxisScale();

}  // namespace app
