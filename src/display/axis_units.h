// Two-theta against the units of the pattern plot's x axis: 1 two-theta in
// degrees, 2 d in Angstrom, 3 Q = 2 pi / d in 1/Angstrom, with the wavelength
// of the main pattern, CWAV(1). Single precision and the program's constants,
// as the axis tables compute them.
#pragma once

#include <string>

#include "core/axis_units.h"

namespace display {

// The title of the x axis in the given unit: "2|q", "d (A)" or "Q (A-1)" with
// the exponent raised; any other unit is two-theta.
std::string xAxisTitle(int unit);

// The conversions themselves belong to the core, below the fits that use them.
using core::AxisValueOfTwoTheta;
using core::TwoThetaOfAxisValue;

}  // namespace display
