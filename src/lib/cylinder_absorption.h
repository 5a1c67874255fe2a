// Transmission factors of a cylindrical sample from a built-in table of
// absorption factors A* = 1/transmission.
#pragma once

#include "lib/table.h"

namespace lib {

inline constexpr int kCylinderMuRRows = 93;     // mu*R 0.0 .. 8.0 by 0.1, then 9 .. 20 by 1
inline constexpr int kCylinderThetaNodes = 19;  // theta 0 .. 90 degrees by 5
inline constexpr int kTransmissionPoints = 901; // two-theta 0 .. 180 degrees by 0.2

namespace cylinderdata {
// [theta node][mu*R row]: all 93 rows of theta = 0 first.
extern const float absorptionFactors[kCylinderThetaNodes][kCylinderMuRRows];
}  // namespace cylinderdata

// mu*R of table row i (1..93) and theta of node j (1..19), degrees.
float CylinderMuR(int i);
float CylinderTheta(int j);

// TRANSM(j) = the transmission at two-theta = 0.2 (j - 1) degrees for this
// mu*R: the table interpolated by a parabola through three rows in mu*R,
// then by a natural cubic spline in theta. Above 20 the parabola through the
// last three rows extrapolates, after a warning line on the console.
void CylinderTransmission(float mur, Table<float, kTransmissionPoints>& TRANSM);

}  // namespace lib
