#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

// reader and the zone phase on a front-end card file, with the driver's store.
class ZonePhase : public itotest::ItoRoutine {
protected:
    std::vector<std::string> runPhase(const std::vector<double>& twoTheta, const std::string& options = "") {
        std::vector<std::string> cards =
            itotest::problem("zones", itotest::frontEndCard() + options, itotest::secondCard(), twoTheta);
        const std::string in = file("ito.inp", cards);
        ito::STATE.ITOINP = ito::kInputUnit;
        ito::STATE.ITONH = 4;  // as the driver sets it
        EXPECT_EQ(platform::fmt::Open(ito::kInputUnit, in, platform::fmt::Mode::Read), platform::fmt::Ok);
        int nsolmx = 0;
        float wmol = 0, dobs = 0, prntmr = 0, prntln = 0;
        ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
        platform::fmt::Close(ito::kInputUnit);
        int NSTMAX = ito::kStoreRows;
        ito::zonphase(nz1, nz2, nr, NSTMAX, ntst, STORE);
        return report();
    }
    int nz1 = 0, nz2 = 0, nr = 0, ntst = 0;
    ito::ZoneStore STORE;
};

// Two-theta lists made with tools/ito_zone_reference.py: the first 25 lines of
// anglesite PbSO4 (Pnma, a 8.482 b 5.398 c 6.959) and monazite CePO4 (P2_1/n,
// a 6.7902 b 7.0203 c 6.4674 beta 103.38), Cu K-alpha1, +-0.01 degrees.
const std::vector<double> kAnglesite = {16.4736, 20.7993, 20.9396, 23.3151, 24.5716, 25.5705, 26.7200,
                                        27.6788, 29.6919, 32.3440, 33.1758, 33.2699, 34.2142, 37.2315,
                                        37.3290, 38.1478, 39.5562, 40.2642, 41.1134, 41.6928, 42.3577,
                                        42.3669, 42.6115, 43.7224, 43.7709};
const std::vector<double> kMonazite = {17.0614, 18.4172, 18.9350, 21.2470, 21.6354, 25.0946, 25.3634,
                                       26.9630, 28.3567, 28.7683, 29.1177, 29.8619, 30.2876, 30.7041,
                                       31.1383, 31.2031, 33.5710, 34.4857, 35.8422, 36.6312, 36.8713,
                                       37.3438, 37.6976, 38.3825, 38.4731};

using Zone = std::array<float, 3>;

// Summed difference of qa, qb and fmaas.
float apart(const Zone& z, const ito::ZoneStore& store, int row) {
    return std::abs(z[0] - store(row, 1)) + std::abs(z[1] - store(row, 2)) + std::abs(z[2] - store(row, 3));
}

int rowOf(const Zone& z, const ito::ZoneStore& store, int nr) {
    for (int i = 1; i <= nr; ++i) {
        if (apart(z, store, i) < 1.5f) return i;
    }
    return 0;
}

// The combinations left for the lattice phase: one every fourth roster row,
// pedigree 10 i + j of zones i <= j among the refined ones.
void expectCombinations(int nr) {
    const ito::State& st = ito::STATE;
    ASSERT_GT(st.NROST, 0);
    ASSERT_EQ(st.NROST % 4, 0);
    ASSERT_LE(st.NROST, 144);
    for (int row = 4; row <= st.NROST; row += 4) {
        const int pedigree = static_cast<int>(st.ROSTER(row, 8));
        EXPECT_LE(pedigree / 10, pedigree % 10) << row;
        EXPECT_LE(pedigree % 10, nr) << row;
        EXPECT_GT(st.ROSTER(row, 1), 0.0f);
    }
}

TEST_F(ZonePhase, OrthorhombicLinesGiveZonesOfTheTrueLattice) {
    const auto out = runPhase(kAnglesite);
    EXPECT_EQ(itotest::count(out, "1zones selected for further refinement"), 1);
    expectCombinations(nr);
    // True zones as reduced 2D forms, from the reciprocal metric of the cell
    // (tools/ito_zone_reference.py): the h0l net (a*^2, c*^2) and the net of
    // a* and b* + c*. They share the row a*: the lattice (a*, c*, b* + c*)
    // has d = 2 c*.(b* + c*) = 2 c*^2 = 412.98.
    const int h0l = rowOf(Zone{139.00f, 206.49f, 0.0f}, STORE, nr);
    const int other = rowOf(Zone{139.00f, 549.68f, 0.0f}, STORE, nr);
    ASSERT_GT(h0l, 0);
    ASSERT_GT(other, 0);
    const int pedigree = 10 * std::min(h0l, other) + std::max(h0l, other);
    ito::State& st = ito::STATE;
    int row = 0;
    for (int r = 4; r <= st.NROST; r += 4) {
        if (static_cast<int>(st.ROSTER(r, 8)) == pedigree) row = r;
    }
    ASSERT_GT(row, 0);
    EXPECT_NEAR(st.ROSTER(row, 1), 139.0f, 0.5f);
    EXPECT_NEAR(st.ROSTER(row, 2) + st.ROSTER(row, 3), 206.49f + 549.68f, 1.0f);
    ito::threed();
    bool found = false;
    for (int r = row; r < row + 4; ++r) {
        found = found || (st.ROSTER(r, 7) >= 1.0f && std::abs(std::abs(st.ROSTER(r, 4)) - 412.98f) < 1.5f);
    }
    EXPECT_TRUE(found);
}

TEST_F(ZonePhase, MonoclinicLinesGiveZonesOfTheTrueLattice) {
    runPhase(kMonazite);
    // The four best refined zones are all true zones (reduced forms from
    // tools/ito_zone_reference.py), in this order.
    const Zone truth[] = {{229.16f, 455.51f, 111.35f},
                          {370.41f, 432.06f, 346.97f},
                          {432.06f, 455.51f, 294.45f},
                          {202.90f, 370.41f, 0.0f}};
    ASSERT_GE(nr, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_LT(apart(truth[i - 1], STORE, i), 1.5f) << i;
    expectCombinations(nr);
}

TEST_F(ZonePhase, AZoneIndexingNearlyAllFirstLinesRestartsTheSearchOnce) {
    // Cubic P, a = 5: the zone (400, 800, 0) indexes 400, 800, 1200, 1600 and
    // 2400 of the first six lines (not 2000 = 400 * 5).
    const auto out = runPhase(itotest::kCubicTwoTheta);
    const std::vector<std::string> box = {
        "0" + std::string(70, '*'),
        " *     zone  2 indexes  5 lines from the  6 used for zonefinding      *",
        " *     zone-finding is restarted with other lines.                    *",
        " " + std::string(70, '*'),
        "",
        "",
        "",
    };
    EXPECT_EQ(itotest::blockAt(out, box), box);
    EXPECT_EQ(itotest::count(out, box[1]), 1);
    EXPECT_EQ(itotest::count(out, "1zones selected for further refinement"), 2);
    EXPECT_EQ(itotest::count(out, " note--some of these zones are probably correct even if the program fails to "
                                  "build a plausible lattice  from them."),
              2);
    // The refined zones of the second cycle start with the two kept ones.
    EXPECT_LT(apart(Zone{400, 400, 0}, STORE, 1), 0.1f);
    EXPECT_LT(apart(Zone{400, 800, 0}, STORE, 2), 0.1f);
    expectCombinations(nr);
    EXPECT_GE(ito::STATE.NROST, 4 * 6);
}

TEST_F(ZonePhase, TheChanceTable) {
    runPhase(itotest::kCubicTwoTheta);
    const ito::State& st = ito::STATE;
    EXPECT_FLOAT_EQ(st.QSTEP, st.OBSPT(st.NOBS) / 10.0f);
    for (int k = 1; k <= ito::kTenths; ++k) {
        // A tenth's share of line windows times sqrt(k), at most 0.5.
        float share = 0.0f;
        for (int i = 1; i <= st.NOBS; ++i) {
            const int tenth = std::max(1, static_cast<int>(st.OBS(i) / st.QSTEP + 0.99f));
            if (tenth == k) share += st.OBSPT(i) - st.OBSMT(i);
        }
        const float expected = std::min(std::sqrt(static_cast<float>(k)) * share / st.QSTEP, 0.5f);
        EXPECT_NEAR(st.PROB(k), expected < 1e-6f ? 1e-4f : expected, 1e-6f) << k;
    }
}

}  // namespace
