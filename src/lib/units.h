// Physical constants and units that the whole program shares.
#pragma once

namespace lib {

inline constexpr float kCuKAlpha1 = 1.5406f;   // Cu K-alpha1 wavelength, Angstrom
inline constexpr float kCuKAlpha2 = 1.54433f;  // Cu K-alpha2 wavelength, Angstrom
// Degrees per radian as the program writes it: the cosines of the cell, the
// axis tables and the plots all depend on this value.
inline constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace lib
