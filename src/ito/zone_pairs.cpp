// Two zones that share a lattice row give a trial lattice: the common row is
// its first axis, the other axis of each zone its second and third.
#include <cmath>

#include "ito/routines.h"
#include "ito/state.h"
#include "lib/table.h"

namespace ito {

namespace {

constexpr float kSameRow = 1.0f;  // q units, independent of the tolerance cards
constexpr int kRows = 4;          // a, b, a + b, a - b

// ZZ(j): q of the rows a, b, a + b, a - b, then the cross terms of a with b,
// of a + b with a and of a - b with a.
using Characteristics = lib::Table<float, 7>;

// The seven row values of a zone by which two zones are matched: qa, qb,
// qa + qb + f, qa + qb - f, f, 2 qa + f and 2 qa - f.
Characteristics characteristics(float qa, float qb, float fmaas) {
    Characteristics ZZ;
    ZZ(1) = qa;
    ZZ(2) = qb;
    ZZ(3) = qa + qb + fmaas;
    ZZ(4) = qa + qb - fmaas;
    ZZ(5) = fmaas;
    ZZ(6) = 2.0f * qa + fmaas;
    ZZ(7) = 2.0f * qa - fmaas;
    return ZZ;
}

// The other axis of a zone and its cross term with the common row r.
void otherAxis(const Characteristics& ZZ, int r, float& axis, float& cross) {
    axis = r == 1 ? ZZ(2) : ZZ(1);
    cross = r <= 2 ? ZZ(5) : ZZ(r + 3);
}

}  // namespace

// The combination of two zones that share a row; CEL(4) below 0.1 when none.
void rear() {
    State& st = STATE;
    const Characteristics z1 = characteristics(st.CEL(1), st.CEL(2), st.CEL(3));
    const Characteristics z2 = characteristics(st.CEL(4), st.CEL(5), st.CEL(6));
    for (int r1 = 1; r1 <= kRows; ++r1) {
        for (int r2 = 1; r2 <= kRows; ++r2) {
            if (!(std::abs(z1(r1) - z2(r2)) < kSameRow)) continue;
            st.CEL(1) = 0.0f + 0.5f * z1(r1) + 0.5f * z2(r2);
            otherAxis(z1, r1, st.CEL(2), st.CEL(6));
            otherAxis(z2, r2, st.CEL(3), st.CEL(5));
            return;
        }
    }
    st.CEL(4) = 0.0f;
}

}  // namespace ito
