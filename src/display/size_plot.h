// Plot mode 4: Scherrer particle sizes against two-theta with their mean, or
// the Williamson-Hall plot (beta cos(theta) against 4 sin(theta)) with the
// size and strain of its straight line.
#pragma once

#include <string>

#include "platform/win.h"

namespace display {

void DrawSizePlot(platform::Handle hdc);

// The instrumental FWHM at two-theta (degrees) by INSTMODE: 1 the minimum
// half-width, 2 the Caglioti function (0 where its radicand is negative),
// 3 the cubic in two-theta.
float InstrumentalWidth(float twoTheta);
// K lambda / (beta cos(theta)) in Angstrom, beta the corrected FWHM in
// degrees two-theta; 0 when beta is not above 1e-31.
float ScherrerSize(float twoTheta, float beta, float k, float lambda);
// "Size =" lambda / c(1) (0 when c(1) <= 0) and "Strain =" c(2).
std::string WilliamsonHallText(float intercept, float slope, float lambda);

}  // namespace display
