// Helpers shared by the physical corrections of the current column: the Lp
// factors, the slit and absorption factors, the Chebyshev fit and the alpha2
// stripping.
#pragma once

#include <algorithm>

#include "core/state.h"
#include "corrections/undo.h"
#include "lib/units.h"

namespace corrections {

// Two-theta of point j of column k in degrees, as every modification
// computes it in 32 bits: (j - 1) as a float, times CDIF, plus CMIN.
inline float GridPoint(int k, int j) {
    return core::CMIN(k) + static_cast<float>(j - 1) * core::CDIF(k);
}

// Points of column k that the store holds.
inline int ColumnPoints(int k) {
    return std::clamp(core::MSTEP(k), 0, core::kPoints);
}

// Degrees to radians as the program divides them.
inline float Radians(float degrees) {
    return degrees / lib::kDegreesPerRadian;
}

// The empirical ratio of an automatic to a fixed divergence slit at
// two-theta x; the sum is an angle in radians as it stands.
float AutoDivergenceFactor(float x);

// The flat-plate factor (1 - ca / cb) / (exp(-mut / cb) - ea) at two-theta x
// for inclination a, and its limit ca exp(mut / ca) / mut where exit and
// entry angles meet (x = 2a).
float FlatPlateFactor(float x, float a, float mut);
float FlatPlateLimit(float a, float mut);

// Column ICUR divided by the auto-divergence ratio (forward) or times it.
Changed AutoDivergenceCorrection(bool forward);
// Column ICUR corrected for a cylinder of mu*R FLATPLATE(3), after an undo
// snapshot.
void CylinderAbsorptionCorrection();
// Column ICUR corrected for a flat plate at inclination FLATPLATE(1) with
// mu*t FLATPLATE(2), after an undo snapshot; false when mu*t or the
// incidence leaves nothing to correct.
bool FlatPlateAbsorptionCorrection();

// The Chebyshev polynomial of CHEBORDER terms (clamped) fitted to column
// ICUR, the fit going into column 2 on the grid of column 1; false, nothing
// stored, when the normal matrix could not be inverted (too few points, a
// singular matrix, a coefficient that is no number).
bool FitChebyshevBackground();

}  // namespace corrections
