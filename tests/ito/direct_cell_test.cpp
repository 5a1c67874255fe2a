/*
 * Checks two steps on a lattice given by its six reciprocal constants: untcel turns them into the
 * direct cell and its volume, and symchk reports the symmetry they suggest. Both work on the CEL
 * array of the global ito::STATE, and untcel overwrites the constants with edges and angles, so
 * set has to fill the array again before the next call. What the routines print is collected by
 * report and compared record by record, including the leading carriage-control character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

class DirectCell : public itotest::ItoRoutine {
protected:
    void set(const std::vector<float>& constants) {
        int i = 1;
        for (float c : constants) ito::STATE.CEL(i++) = c;
        ito::STATE.CEL(7) = 20.0f;
        ito::STATE.CEL(9) = 6.0f;
    }
};

// A = B = C = 100: 10 Angstrom cubic, volume 1000; with a weight of 602.5
// one formula unit gives 1 g/cm3, so dobs 3.9 picks z = 4.
TEST_F(DirectCell, ACubicCellWithItsDensityFigures) {
    // An edge of an orthogonal cell is 100 / sqrt(constant), so 100 gives 10.
    float volume = 0.0f;
    set({100, 100, 100, 0, 0, 0});
    // The last argument, 0, keeps this call silent: the report below holds records of the three
    // later calls only.
    ito::untcel(0.0f, 0.0f, volume, 0);
    EXPECT_FLOAT_EQ(volume, 1000.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(ito::STATE.CEL(i), 10.0f);
    for (int i = 4; i <= 6; ++i) EXPECT_FLOAT_EQ(ito::STATE.CEL(i), 90.0f);
    set({100, 100, 100, 0, 0, 0});
    ito::untcel(602.5f, 0.0f, volume, 1);
    set({100, 100, 100, 0, 0, 0});
    ito::untcel(602.5f, 3.9f, volume, 1);
    set({100, 100, 100, 0, 0, 0});
    // The density per formula unit is 1, so z is the nearest whole number to dobs: 3.9 gives 4,
    // while 0.3 gives 0 and a calculated density of 0.
    ito::untcel(602.5f, 0.3f, volume, 1);
    const std::vector<std::string> out = report();
    const std::string row = "    10.000   10.000   10.000   90.000   90.000   90.000     1000.00";
    const std::string pad(68, ' ');
    EXPECT_EQ(out, (std::vector<std::string>{row, "+" + pad + "   dcalc=z*  1.0000", row,
                                             "+" + pad + "   z= 4   dx= 4.0000   dobs= 3.9000", row,
                                             "+" + pad + "   z= 0   dx= 0.0000   dobs= 0.3000"}));
}

// Reciprocal constants of a 5, 6, 7 Angstrom cell with beta 100 (numpy:
// 10^4 times the inverse metric): the cell comes back, volume 206.81.
TEST_F(DirectCell, AMonoclinicCellComesBack) {
    // The fifth constant is the doubled cross term of a and c: 2 sqrt(412.436 * 210.427) cos 80 =
    // 102.31. The volume is 5 * 6 * 7 * sin 100 = 206.81.
    float volume = 0.0f;
    set({412.436f, 277.778f, 210.427f, 0.0f, 102.313f, 0.0f});
    ito::untcel(0.0f, 0.0f, volume, 0);
    const float expected[6] = {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(ito::STATE.CEL(i), expected[i - 1], 0.002f) << i;
    EXPECT_NEAR(volume, 206.81f, 0.01f);
}

// The verdicts on orthogonal lattices; t = 0.5.
TEST_F(DirectCell, SymmetryVerdictsOfOrthogonalLattices) {
    ito::State& st = ito::STATE;
    st.QEQTOL = 0.5f;
    st.QMINABC = 10.0f;
    st.NOBS = 20;
    st.OBS(20) = 2000.0f;
    struct Case {
        std::vector<float> constants;  // owned: a list member would dangle
        std::string verdict;
    };
    // The third case is a hexagonal lattice on orthogonal axes, known by the ratio 300 / 100 = 3;
    // its edge is 200 / sqrt(300) = 11.547. A ratio of 5 belongs to no lattice type and gets the
    // last verdict.
    const std::vector<Case> cases = {
        {{100, 100, 100, 0, 0, 0},
         " cubic with a reciprocal lattice constant of    100.00 and a direct lattice constant of   10.0000"},
        {{100, 100, 37, 0, 0, 0},
         " tetragonal with the reciprocal constants     100.00     37.00 and the direct constants  a=10.0000  "
         "c=16.4399"},
        {{37, 100, 300, 0, 0, 0},
         " hexagonal with the reciprocal constants     100.00     37.00 and the direct constants  a=11.5470  "
         "c=16.4399"},
        {{37, 100, 500, 0, 0, 0}, " a freak. there is a ratio in the constants of the reciprocal  lattice of    5"},
    };
    for (const Case& c : cases) {
        set(c.constants);
        ito::symchk();
    }
    set({100, 137, 291, 40, 0, 13});  // d + |f| above t, no common unit
    ito::symchk();
    const std::vector<std::string> out = report();
    // Three records for each of the four cases; the skewed lattice after them adds none.
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[0], "0the lattice with the reciprocal lattice constants     100.00   100.00   100.00     0.00     "
                      "0.00     0.00");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(out[3 * i + 1], " is probably");
        // The plus sign prints over the record before it, and the 12 blanks skip the width of " is
        // probably", so the verdict continues that line.
        EXPECT_EQ(out[3 * i + 2], "+" + std::string(12, ' ') + cases[i].verdict);
    }
}

}  // namespace
