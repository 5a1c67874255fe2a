// Alpha2 stripping of column 1.
#pragma once

namespace corrections {

inline constexpr int kAlpha2Choices = 6;  // 3, 5, 7, 9, 15 or 25 histogram steps
inline constexpr int kAlpha2Steps = 25;   // entries of a table row
inline constexpr int kFewestAlpha2Start = 5;

// The stripping itself with the stored settings (choice 1..6, start count at
// least 5): column 1 in place, from low to high angle.
void StripAlpha2();

}  // namespace corrections
