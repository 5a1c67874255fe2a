// The Settings commands: wavelengths (623), the x and y grids (1355, 1356),
// the x-axis unit (1052..1054) and the y-axis scale (1056, 1057), with the
// check marks of their menu items.
#pragma once

namespace app {

// The menu items whose check marks follow XAXISMODE, YAXISMODE, XGRID and YGRID.
inline constexpr unsigned kMenuTwotheta = 1052;  // 1052..1054: two-theta, d, Q
inline constexpr unsigned kMenuDValues = 1053;
inline constexpr unsigned kMenuQValues = 1054;
inline constexpr unsigned kMenuLinear = 1056;  // 1056, 1057: linear, logarithmic
inline constexpr unsigned kMenuLogarithmic = 1057;
inline constexpr unsigned kMenuXGrid = 1355;
inline constexpr unsigned kMenuYGrid = 1356;
inline constexpr unsigned kMenuShowProfiles = 715;

// Sets or clears the check mark of a main-menu item; nothing before the menu exists.
void setMenuCheck(unsigned id, bool checked);

// The check marks of the start values (core::RESETMENUCHECKS).
void ResetMenuChecks();

// Dialog 440 unless a script runs; when it was confirmed (DLGOK 1) the axis
// tables follow the new wavelength and the plot is redrawn.
void CmdSetWavelengths();
// Toggles the grid flag and its check mark and repaints, keeping the zoom.
void CmdToggleXGrid();
void CmdToggleYGrid();
// After the dispatcher has set XAXISMODE (YAXISMODE): the check mark on the
// chosen item alone, then the redraw request, which drops the zoom.
void CmdSetXAxisUnit();
void CmdSetYAxisScale();

}  // namespace app
