// Plot mode 5: the printed report page. The main pattern in a large frame
// turned a quarter turn on the portrait sheet (x axis upward, intensities
// growing to the left), beside it an information strip with the report
// header, instrument and measurement data, sample, file and a signature line.
#pragma once

#include "platform/win.h"

namespace display {

// Sets ICUR to 1 and draws the page; draws nothing for an empty column 1.
void DrawReportPage(platform::Handle hdc);

// The x range of the page rounded outward: whole degrees when the two-theta
// range is above 8, else tenths; hundredths for d and Q (xaxisMode 2, 3).
void RoundReportRange(int xaxisMode, float xs, float xe, float& x0, float& x1);

}  // namespace display
