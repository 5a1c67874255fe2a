#include "lib/cylinder_absorption.h"

#include "lib/spline.h"
#include "platform/fmtio.h"

namespace lib {

// The column holds the decimals 0.0, 0.1, ... as the nearest floats.
float CylinderMuR(int i) { return i <= 81 ? static_cast<float>((i - 1) / 10.0) : static_cast<float>(i - 73); }

float CylinderTheta(int j) { return 5.0f * static_cast<float>(j - 1); }

void CylinderTransmission(float mur, Table<float, kTransmissionPoints>& TRANSM) {
    // The first row whose mu*R is at least mur, never below row 3.
    int i = 3;
    if (mur > CylinderMuR(3)) {
        i = 4;
        while (i <= kCylinderMuRRows && mur > CylinderMuR(i)) ++i;
        if (i > kCylinderMuRRows) {
            platform::fmt::Write(platform::fmt::Console, "(' *** WARNING mu*R above tabulated values')", {});
            i = kCylinderMuRRows;
        }
    }
    const float x0 = CylinderMuR(i - 2), x1 = CylinderMuR(i - 1), x2 = CylinderMuR(i);

    // The parabola through the three rows in Newton form, for each theta node.
    float theta[kCylinderThetaNodes], astar[kCylinderThetaNodes], y2[kCylinderThetaNodes];
    for (int j = 1; j <= kCylinderThetaNodes; ++j) {
        const float* column = cylinderdata::absorptionFactors[j - 1];
        const float y0 = column[i - 3], y1 = column[i - 2], yy2 = column[i - 1];
        const float c = ((yy2 - y0) * (x1 - x0) - (y1 - y0) * (x2 - x0)) / ((x2 - x1) * (x2 - x0) * (x1 - x0));
        theta[j - 1] = CylinderTheta(j);
        astar[j - 1] = y0 + (y1 - y0) * (mur - x0) / (x1 - x0) + c * (mur - x0) * (mur - x1);
    }
    SplineSecondDerivatives(theta, astar, kCylinderThetaNodes, kNaturalSplineSlope, kNaturalSplineSlope, y2);

    float at[kTransmissionPoints], value[kTransmissionPoints];
    for (int l = 0; l < kTransmissionPoints; ++l) at[l] = 0.1f * static_cast<float>(l);
    EvaluateSpline(theta, astar, y2, kCylinderThetaNodes, at, value, kTransmissionPoints);
    for (int j = 1; j <= kTransmissionPoints; ++j) TRANSM(j) = 1.0f / value[j - 1];
}

}  // namespace lib
