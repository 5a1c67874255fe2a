// A trial lattice given as a direct cell (lengths in Angstrom, angles in
// degrees) is recognised and replaced by its reciprocal constants.
#include <cmath>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/units.h"

namespace ito {

// Roster row ILAT, when its angles show a direct cell, becomes reciprocal
// constants (one line printed); reciprocal constants are kept.
bool inplat() {
    State& st = STATE;
    float WAAR[6];
    for (int i = 0; i < 6; ++i) WAAR[i] = st.ROSTER(st.ILAT, i + 1);
    // A cross term of reciprocal constants is always below 2 sqrt(a c); an
    // angle in degrees exceeds twice the geometric mean of two short edges.
    const bool directCell =
        (WAAR[3] != 0.0f || WAAR[5] != 0.0f) && std::abs(WAAR[4]) >= 2.0f * std::sqrt(WAAR[0] * WAAR[2]);
    if (!directCell) return true;
    print("(' input lattice of direct cell ',6f10.4)",
          {WAAR[0], WAAR[1], WAAR[2], WAAR[3], WAAR[4], WAAR[5]});

    // Lengths and cosines repeated, so that the cyclic partners of axis i
    // stand at i + 1 and i + 2.
    float WAR[6];
    float CL[6];
    float SN[3];
    for (int i = 0; i < 3; ++i) {
        WAR[i] = WAR[i + 3] = WAAR[i];
        const float angle = WAAR[i + 3] / lib::kDegreesPerRadian;
        // A right angle has no cosine left over from the radian conversion,
        // so that its cross terms come out as zero, not as -0.00.
        CL[i] = CL[i + 3] = WAAR[i + 3] == 90.0f ? 0.0f : std::cos(angle);
        SN[i] = std::sin(angle);
    }
    const float V = 1.0f - CL[0] * CL[0] - CL[1] * CL[1] - CL[2] * CL[2] + 2.0f * CL[0] * CL[1] * CL[2];
    if (!(V > 0.0f) || WAR[0] <= 0.0f || WAR[1] <= 0.0f || WAR[2] <= 0.0f) {
        printText(" these lengths and angles do not form a unit cell: the lattice is dropped");
        return false;
    }
    const float K = 10000.0f / V;
    for (int i = 0; i < 3; ++i) {
        const float t = SN[i] / WAR[i];
        WAAR[i] = K * (t * t);
        // The cross term of the other two axes: 2 K (cos_j cos_k - cos_i) / (len_j len_k).
        WAAR[i + 3] = 2.0f * K * (CL[i + 1] * CL[i + 2] - CL[i]) / (WAR[i + 1] * WAR[i + 2]);
        if (WAAR[i + 3] == 0.0f) WAAR[i + 3] = 0.0f;  // a negative zero would print as -0.00
    }
    for (int i = 0; i < 6; ++i) st.ROSTER(st.ILAT, i + 1) = WAAR[i];
    return true;
}

}  // namespace ito
