// The redraw request and the plot-mode commands: each selects what the
// graphics window shows and asks for a repaint; drawing happens only in the
// paint callback.
#pragma once

namespace display {

// After every change of the pattern data, and Plot > Full Pattern: the
// pattern plot over the full x range with automatic y scaling.
void ShowPatternPlot();
// Plot FWHM / Plot Peak Shape (WIDTHPLOTKIND set by the caller).
void CmdShowWidthPlot();
// Plot Particle Size / Williamson-Hall (WIDTHPLOTKIND set by the caller).
void CmdShowSizePlot();

}  // namespace display
