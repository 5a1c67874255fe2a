/*
 * Switches the picture by setting PLOTMODE, arming the plot warning and then invalidating
 * HWNDGRAPH, so that the paint that follows finds the new mode. The pattern command also resets
 * zoom, limits and two menu items; the width and size commands leave those as they are.
 */
#include "display/redraw.h"

#include "core/command_ids.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace display {

namespace {

constexpr int kSelectBackground = 2;

void raiseAndRepaint() {
    platform::BringWindowToTop(window::HWNDGRAPH);
    platform::SetFocus(window::HWNDGRAPH);
    platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace

void ShowPatternPlot() {
    // The background curve cannot be saved or edited as a pattern.
    const unsigned state = platform::MF_BYCOMMAND | (PLOTSELECT == kSelectBackground ? platform::MF_GRAYED
                                                                                     : platform::MF_ENABLED);
    platform::EnableMenuItem(window::HMENUMAIN, core::kIdSavePatternPopup, state);
    platform::EnableMenuItem(window::HMENUMAIN, core::kIdEditPattern, state);
    // Limits of zero at both ends ask for the full range, so a zoom left by the previous picture
    // does not carry over.
    ZOOMBOX.fill(0);
    PLOTMODE = 1;
    XPLOTMIN = 0.0f;
    XPLOTMAX = 0.0f;
    YPLOTMIN = 0.0f;
    YPLOTMAX = 0.0f;
    PICKXY(1) = 0.0f;
    ArmPlotWarning();
    raiseAndRepaint();
}

void CmdShowWidthPlot() {
    PLOTMODE = 3;
    ArmPlotWarning();
    raiseAndRepaint();
}

void CmdShowSizePlot() {
    PLOTMODE = 4;
    ArmPlotWarning();
    raiseAndRepaint();
}

}  // namespace display
