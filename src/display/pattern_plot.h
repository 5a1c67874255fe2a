// Plot mode 1, the pattern plot: one column of the pattern store against
// two-theta, d or Q, linear or logarithmic, in a frame with axes and optional
// grids, with the background, the extra patterns, the calculated and the
// difference curve, the individual profiles, the peak marks, the curve labels
// and the information block (which only the printed page has room for).
//
// Geometry in plot centimetres: the frame is W = client width - 2 cm by
// H = client height - 1.9 cm (at most 16 by 10 cm on paper), its lower left
// corner 1.35 cm from the left and 0.54 cm + H below the top of the area, with
// a strip 0.3 cm high below it in which the x axis and the peak marks start.
//
// The plot leaves the window's memory of what it shows: PLOTAREA (the frame in
// pixels), the limits as drawn (XPLOTMIN .. YPLOTMAX, in the axis unit and on
// the log scale in log10 units), PLOTXSTEP (axis units per pixel) and the
// fitted range XPLOTLO .. XPLOTHI, which the peak fits read as two-theta and
// so is published in ascending two-theta on every axis.
#pragma once

#include <string>

#include "platform/win.h"

namespace display {

void DrawPatternPlot(platform::Handle hdc);

// The exposure time of GDFINFO(8) (whole seconds in its first 10 columns) in
// hours, minutes and seconds: "45 s", "2 min 5 s", "2 min ", "1 h 30 min",
// "2 h " (zero parts dropped, seconds dropped from an hour on, a trailing
// blank that trimming removes); "0" for a blank line, empty for 0 or less or
// for a line that does not read as a number.
std::string ExposureTimeText(const std::string& exposureLine);

}  // namespace display
