// The reflections of a unit cell inside the two-theta range of the main
// pattern, put into the peak list for the plot's marks.
#pragma once

#include "lib/cell_geometry.h"

namespace indexing {

inline constexpr int kMaxTriples = 5000;     // generated index triples of one pass
inline constexpr int kMaxIndex = 49;         // |h|, |k|, |l| of the generation
inline constexpr int kMaxRangeHalvings = 64;  // narrowings of the range when a pass overflows

// Fills PEAKS rows 1 to 4 (calculated two-theta, h, k, l) of the entries it
// returns (0 to 1000) and writes its table to the console. The two-theta is
// the calculated one, with no zero shift: the plot's axis carries the zero.
// wavelength (0 or less: 1.540598) and centering (R with equal angles: P) are
// written back to the caller's copies. A cell without volume returns 0 and
// leaves the peak list alone.
int GenerateReflections(const lib::Cell& cell, float& wavelength, int& centering, int laueClass);

}  // namespace indexing
