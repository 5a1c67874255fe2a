// Physical constants and units that the whole program shares.
#pragma once

namespace lib {

inline constexpr float kCuKAlpha1 = 1.5406f;   // Cu K-alpha1 wavelength, Angstrom
inline constexpr float kCuKAlpha2 = 1.54433f;  // Cu K-alpha2 wavelength, Angstrom
// Degrees per radian as the program writes it: the cosines of the cell, the
// axis tables and the plots all depend on this value.
inline constexpr float kDegreesPerRadian = 57.29578f;
// Two-theta in degrees from theta in radians: twice the value above.
inline constexpr float kTwoThetaDegreesPerRadian = 114.59156f;
// The wavelength the reflection lists fall back on when none is set.
inline constexpr float kFallbackWavelength = 1.540598f;

}  // namespace lib
