// Two-theta against the units of the pattern plot's x axis: 1 two-theta in
// degrees, 2 d in Angstrom, 3 Q = 2 pi / d in 1/Angstrom, with the wavelength
// of the main pattern, CWAV(1). Single precision and the program's constants,
// as the axis tables compute them.
#pragma once

namespace core {

// The position of a two-theta on the axis of the given unit; 0 on the d and Q
// axes for a two-theta of 0 or below, which has no d.
float AxisValueOfTwoTheta(float twoTheta, int unit);

// The two-theta of an axis position, 2 asin(lambda / 2d) on the d and Q
// axes; false when the position has none (d or Q not above 0, lambda / 2d
// above 1).
bool TwoThetaOfAxisValue(float value, int unit, float& twoTheta);

}  // namespace core
