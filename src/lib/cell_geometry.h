// Unit-cell geometry in 32-bit arithmetic: volume, reciprocal cell, the
// coefficients of 1/d^2 and 1/d of one reflection.
//
// A cell is a, b, c (Angstrom) and alpha, beta, gamma (degrees), the layout of
// UNITCELL. Nothing checks the cell: angles that describe none give NaN, and
// InverseDSpacing then returns 0.
#pragma once

#include <array>
#include <cstdint>

#include "lib/units.h"

namespace lib {

using Cell = std::array<float, 6>;

float ComputeCellVolume(const Cell& cell);

// reciprocal: a*, b*, c* (1/Angstrom), alpha*, beta*, gamma* (degrees).
// Returns 1/V.
float ComputeReciprocalCell(const Cell& cell, Cell& reciprocal);

// coefficients (A, B, C, D, E, F) with
// 1/d^2 = A h^2 + B k^2 + C l^2 + D h k + E h l + F k l.
void ComputeReciprocalMetric(const Cell& cell, std::array<float, 6>& coefficients);

// 1/d from the coefficients; 0 when the quadratic form is not positive
// (also NaN, and for (0, 0, 0)).
float InverseDSpacing(const std::array<float, 6>& coefficients, std::int32_t h, std::int32_t k, std::int32_t l);

// The partial derivatives of 1/d of the reflection with the packed index
// (lib/laue.h) by a, b, c (1/Angstrom^2) and by alpha, beta, gamma (per
// degree). The angle derivatives are computed only for the Laue classes with a
// free angle (1bar, the three 2/m settings, 3barR, 3mR); for every other class
// they are 0. The cell must have a volume and the reflection must not be 000.
void CellDSpacingDerivatives(std::int32_t laueClass, std::int32_t packedIndex, const Cell& cell,
                             std::array<float, 6>& result);

}  // namespace lib
