// The grid of a pattern column as every modification computes it: point j
// at CMIN + (j - 1) * CDIF, the product and the sum each rounded to 32 bits,
// so that the same points fall on either side of a limit every time.
#pragma once

#include <algorithm>

#include "core/state.h"

namespace corrections {

inline float gridPoint(float cmin, float cdif, int j) {
    return cmin + static_cast<float>(j - 1) * cdif;
}
inline float columnTwoTheta(int k, int j) {
    return gridPoint(core::CMIN(k), core::CDIF(k), j);
}
// MSTEP(k) within what the column holds.
inline int columnPoints(int k) {
    return std::clamp(core::MSTEP(k), 0, core::kPoints);
}

// A column with a negative intensity is raised as a whole until its smallest
// value is 0; the search for the smallest starts from 1e30.
inline void LiftToZero(int k) {
    constexpr float kSearchStart = 1.0e30f;
    const int n = columnPoints(k);
    float lowest = kSearchStart;
    for (int j = 1; j <= n; ++j) lowest = std::min(lowest, core::PATTERN(k, j));
    if (lowest < 0.0f)
        for (int j = 1; j <= n; ++j) core::PATTERN(k, j) -= lowest;
}

}  // namespace corrections
