#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

using itotest::ItoRoutine;

// A zone routine on its own, on exact line positions with a fixed q window.
class ZoneWork : public ItoRoutine {
protected:
    void SetUp() override {
        ItoRoutine::SetUp();
        ito::State& st = ito::STATE;
        st.tol2 = 3.0f;
        st.tol3 = 4.5f;
        st.QEQTOL = 0.8f;
        st.QMINABC = 5.0f;
        st.ITONH = 4;
    }
    void setLines(const std::vector<float>& q, float window = 1.0f) {
        ito::State& st = ito::STATE;
        st.NOBS = static_cast<int>(q.size());
        for (int i = 1; i <= st.NOBS; ++i) {
            st.OBS(i) = q[static_cast<std::size_t>(i - 1)];
            st.OBSPT(i) = st.OBS(i) + window;
            st.OBSMT(i) = st.OBS(i) - window;
        }
        st.nq2 = std::min(6, st.NOBS);
        st.QSTEP = st.OBSPT(st.NOBS) / 10.0f;
        st.PROB.fill(0.1f);
    }
    void setCel(std::initializer_list<float> values) {
        int i = 1;
        for (float v : values) ito::STATE.CEL(i++) = v;
    }
    // The zone handed back in CEL(1..3).
    static void expectZoneInCel(float qa, float qb, float f, float tol) {
        const ito::State& st = ito::STATE;
        EXPECT_NEAR(st.CEL(1), qa, tol);
        EXPECT_NEAR(st.CEL(2), qb, tol);
        EXPECT_NEAR(st.CEL(3), f, tol);
    }
};

// The points of the zone q = 100 h^2 + 150 k^2 + 40 h k up to q 1200, one
// line each (distinct values, ascending; python).
const std::vector<float> kZoneLines = {100, 150, 210, 290, 400, 470, 600, 620,
                                       630, 780, 840, 900, 930, 1160, 1170};

TEST_F(ZoneWork, NormalFormOfZones) {
    struct Case {
        std::array<float, 3> in, out;
    };
    // By hand from the reduction rules, QEQTOL 0.8, QMINABC 5.
    const Case cases[] = {
        {{100, 300, 300}, {25, 75, 0}},      // cross term equal to qb: centred on the b side
        {{200, 200, 100}, {75, 125, 0}},     // rhombic net
        {{100, 150, 180}, {70, 100, 20}},    // cross term above qa
        {{300, 100, 0}, {100, 300, 0}},      // axes in order
        {{100, 200, -0.5f}, {100, 200, 0}},  // a small negative cross term becomes 0
        {{3, 1, 0.5f}, {3, 1, 0.5f}},        // qa below the lower limit: untouched, not even swapped
    };
    for (const Case& c : cases) {
        float qa = c.in[0], qb = c.in[1], f = c.in[2];
        ito::norm(qa, qb, f);
        EXPECT_FLOAT_EQ(qa, c.out[0]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        EXPECT_FLOAT_EQ(qb, c.out[1]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        EXPECT_FLOAT_EQ(f, c.out[2]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    }
}

TEST_F(ZoneWork, NormalFormEndsOnANonPositiveZone) {
    // q(1,-1) = 100 + 200 - 350 < 0: the reduction runs into a negative axis
    // (by hand: (100, -50, 150), swapped, then (-50, -100, 250)) and stops.
    float qa = 100, qb = 200, f = 350;
    ito::norm(qa, qb, f);
    EXPECT_FLOAT_EQ(qa, -50.0f);
    EXPECT_FLOAT_EQ(qb, -100.0f);
    EXPECT_FLOAT_EQ(f, 250.0f);
}

TEST_F(ZoneWork, RefinementOfAnObliqueZoneIsExactOnExactLines) {
    // The model is linear in qa, qb and fmaas: one least-squares step from a
    // nearby start on exact lines lands on the zone itself.
    setLines(kZoneLines, 3.0f);
    float qa = 100.2f, qb = 149.8f, f = 40.2f, qlim = 1200.0f;
    ito::refzon(0, qa, qb, f, qlim, 1);
    EXPECT_NEAR(qa, 100.0f, 0.01f);
    EXPECT_NEAR(qb, 150.0f, 0.01f);
    EXPECT_NEAR(f, 40.0f, 0.01f);
    const ito::State& st = ito::STATE;
    EXPECT_EQ(st.IRECT, 0);
    EXPECT_EQ(st.NINDEX, 6);
    for (int n = 1; n <= st.NOBS; ++n) EXPECT_EQ(st.INDEX(n), 1) << n;
    // Point (1, 1) at 290.4 matches line 4; (1, -1) at 209.6 line 3.
    EXPECT_FLOAT_EQ(st.EVAL(10, 2), 0.1f);
    EXPECT_FLOAT_EQ(st.EVAL(8, 2), 0.1f);
    EXPECT_FLOAT_EQ(st.EVAL(9, 1), 0.0f);  // the origin
    EXPECT_FLOAT_EQ(st.EVAL(8, 1), 0.0f);  // (-1, 0) is (1, 0) again
}

TEST_F(ZoneWork, RectangularRefinementAndSingularCases) {
    setLines(kZoneLines, 3.0f);
    const ito::State& st = ito::STATE;
    {
        float qa = 100, qb = 150, f = 0.05f, qlim = 1200;
        ito::refzon(0, qa, qb, f, qlim, 1);
        EXPECT_EQ(st.IRECT, 1);
        EXPECT_EQ(f, 0.0f);
        for (int h = -8; h < 0; ++h) {
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(st.EVAL(9 + h, k), 0.0f);
        }
        // 100 h^2 + 150 k^2 points off the zone's lines are calculated only.
        EXPECT_FLOAT_EQ(st.EVAL(10, 2), -0.1f);  // 250
        EXPECT_FLOAT_EQ(st.EVAL(11, 1), 0.1f);   // 400
    }
    {
        // qlim below qb: only the points (h, 0), a zero determinant, no step.
        float qa = 100.5f, qb = 150, f = 40, qlim = 140;
        ito::refzon(0, qa, qb, f, qlim, 1);
        EXPECT_EQ(qa, 100.5f);
        EXPECT_EQ(qb, 150.0f);
        EXPECT_EQ(f, 40.0f);
    }
    {
        float qa = 0, qb = 150, f = 40, qlim = 1200;
        ito::refzon(0, qa, qb, f, qlim, 1);
        EXPECT_EQ(st.NINDEX, 0);
        EXPECT_EQ(qb, 150.0f);
    }
}

TEST_F(ZoneWork, ZoneSearchFindsTheCrossTerm) {
    setLines(kZoneLines, 3.0f);
    float qa = 100, qb = 150;
    ito::finzon(qa, qb);
    const ito::State& st = ito::STATE;
    // Lines 210, 290, 470, 630, 620, 780, 840, 1160 fit (h, k) with h, k in
    // 1..2 and |fmaas| = 40 exactly: a pile at 40 with at least 8 hits.
    EXPECT_NEAR(st.CEL(1), 40.0f, 0.5f);
    EXPECT_GE(st.CEL(6), 8.0f);
    for (int j = 2; j <= 5; ++j) {
        EXPECT_LE(st.CEL(5 + j), st.CEL(4 + j));
        if (st.CEL(5 + j) > 0) {
            EXPECT_GT(std::abs(st.CEL(j) - st.CEL(1)), st.QEQTOL) << j;
        }
    }
}

TEST_F(ZoneWork, ZoneSearchOfARectangularZoneAndImpossibleAxes) {
    // 100 h^2 + 150 k^2 up to 1200: the rectangular candidate comes first
    // with twice its count of zero bins.
    setLines({100, 150, 250, 400, 450, 550, 600, 700, 900, 1000, 1050, 1200}, 3.0f);
    const ito::State& st = ito::STATE;
    float qa = 100, qb = 150;
    ito::finzon(qa, qb);
    EXPECT_EQ(st.CEL(1), 0.0f);
    EXPECT_EQ(st.CEL(6), static_cast<float>(st.ITL0));
    EXPECT_GE(st.CEL(6), 2.0f * 4.0f);  // 250, 550, 700, 1000 at least

    for (float bad : {0.0f, -100.0f}) {
        float a = bad, b = 150;
        ito::finzon(a, b);
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(st.CEL(j), 0.0f);
    }
    // The largest line below qa: h runs to 0, nothing is counted.
    float big = 5000, b = 150;
    ito::finzon(big, b);
    EXPECT_EQ(st.CEL(6), 0.0f);
}

TEST_F(ZoneWork, TenthsOfTheQRange) {
    ito::State& st = ito::STATE;
    st.QSTEP = 101.0f;  // upper limit of the last line 1010
    EXPECT_EQ(ito::tenthOf(505.0f), 5);
    EXPECT_EQ(ito::tenthOf(100.0f), 1);
    EXPECT_EQ(ito::tenthOf(103.0f), 2);
    EXPECT_EQ(ito::tenthOf(1000.0f), 10);
    EXPECT_EQ(ito::tenthOf(0.5f), 1);
}

TEST_F(ZoneWork, ZonesSharingARow) {
    ito::State& st = ito::STATE;
    // Row a + b of the first zone (100 + 150 + 40 = 290) is row b of the
    // second (200, 290.5, 30): A the mean, B = qa1, F = 2 qa1 + fmaas1,
    // C = qa2, E = fmaas2.
    setCel({100, 150, 40, 200, 290.5f, 30});
    ito::rear();
    EXPECT_FLOAT_EQ(st.CEL(1), 290.25f);
    EXPECT_FLOAT_EQ(st.CEL(2), 100.0f);
    EXPECT_FLOAT_EQ(st.CEL(3), 200.0f);
    EXPECT_FLOAT_EQ(st.CEL(4), 200.0f);
    EXPECT_FLOAT_EQ(st.CEL(5), 30.0f);
    EXPECT_FLOAT_EQ(st.CEL(6), 240.0f);

    // Row a comes first even when row b matches too.
    setCel({100, 150, 0, 150.5f, 100.5f, 0});
    ito::rear();
    EXPECT_FLOAT_EQ(st.CEL(1), 100.25f);
    EXPECT_FLOAT_EQ(st.CEL(2), 150.0f);
    EXPECT_FLOAT_EQ(st.CEL(3), 150.5f);

    // No row within 1.0 (exactly 1.0 apart does not count).
    setCel({100, 150, 40, 101, 400, 20});
    ito::rear();
    EXPECT_EQ(st.CEL(4), 0.0f);
    EXPECT_EQ(st.CEL(1), 100.0f);
    EXPECT_EQ(st.CEL(6), 20.0f);
}

TEST_F(ZoneWork, NewLinePairsFromAZone) {
    ito::State& st = ito::STATE;
    setLines({100, 150, 200, 250, 300, 350, 400, 450, 500});
    st.INDEX.fill(0);
    st.INDEX(1) = st.INDEX(3) = 1;
    for (float f : {0.004f, 0.006f}) {
        st.NROST = 2;
        float a = 100, b = 150, cross = f;
        ito::addzon(a, b, cross);
        ASSERT_EQ(st.NROST, f < 0.005f ? 2 + 12 : 2 + 16) << f;
        EXPECT_FLOAT_EQ(st.ROSTER(3, 1), 100.0f);
        // Each row with the first four lines the zone leaves unindexed.
        const float unindexed[] = {150, 250, 300, 350};
        for (int r = 0; r < st.NROST - 2; ++r) {
            EXPECT_FLOAT_EQ(st.ROSTER(3 + r, 2), unindexed[r % 4]);
            EXPECT_EQ(st.ROSTER(3 + r, 3), 0.0f);
        }
        EXPECT_FLOAT_EQ(st.ROSTER(3 + 8, 1), 250.0f + f);
    }
}

TEST_F(ZoneWork, ShortEvaluationRefinesOnceAndKeepsQualityAndCentring) {
    setLines(kZoneLines, 3.0f);
    setCel({100.2f, 149.8f, 40.2f, 7.5f, 3.0f, 1.0f, 2.0f, 2.0f});
    ito::evalu8();
    expectZoneInCel(100, 150, 40, 0.01f);
    const ito::State& st = ito::STATE;
    EXPECT_EQ(st.CEL(4), 7.5f);
    EXPECT_EQ(st.CEL(5), 3.0f);
    EXPECT_EQ(st.CEL(6), 1.0f);
}

TEST_F(ZoneWork, FullEvaluationKeepsATrueZone) {
    setLines(kZoneLines, 3.0f);
    setCel({150, 100, 40, 0, 3.0f, 0, 1.0f, 1.0f});
    ito::evalu8();
    expectZoneInCel(100, 150, 40, 0.05f);
    EXPECT_GT(ito::STATE.CEL(4), 1.0f);
    EXPECT_EQ(ito::STATE.CEL(5), 3.0f);
}

// Scores of rectangular tables of the unchanged zone of the quartered
// table (points with even h and k), by hand. Directions (j 2, i 2), i, j =
// 0..4; an observed row is cleared, so its longer directions find nothing;
// 2 axial rows come off each count.
// The quality of the true zone with every chance probability 0.5: the
// unchanged zone wins with its 7 rows observed and 7 calculated beyond the
// 3 axial ones, so 1 / (0.5^10 C(7, 7)) = 1024
// (tools/ito_zone_evaluation_reference.py 0.5).
TEST_F(ZoneWork, QualityOfATrueZoneIsOneOverItsRowProduct) {
    setLines(kZoneLines, 3.0f);
    ito::STATE.PROB.fill(0.5f);
    setCel({150, 100, 40, 0, 3.0f, 0, 1.0f, 1.0f});
    ito::evalu8();
    expectZoneInCel(100, 150, 40, 0.05f);
    EXPECT_NEAR(ito::STATE.CEL(4), 1024.0f, 0.01f);
    EXPECT_EQ(ito::STATE.CEL(6), 0.0f);
}

TEST_F(ZoneWork, RowScoresOfRectangularTables) {
    struct Point {
        int h, k;
        float value;
    };
    struct Case {
        std::vector<Point> calculatedOnly;
        int no, nc;
        float quality;
    };
    const Case cases[] = {
        // (2,4) calculated: 3 observed and 4 calculated rows, so no 1, nc 2;
        // j = nc - no = 1: product 0.2 * 0.25 * 0.1 * 2.
        {{{2, 4, -0.3f}}, 1, 2, 1.0f / (0.2f * 0.25f * 0.1f * 2.0f)},
        // (2,4), (4,2), (6,2) calculated: no 1, nc 4 is still scored (the
        // cut-off is nc above 4 no), with C(4, 1): 1 / (0.005 * 4) = 50.
        {{{2, 4, -0.3f}, {4, 2, -0.3f}, {6, 2, -0.3f}}, 1, 4, 50.0f},
    };
    for (const Case& c : cases) {
        ito::State& st = ito::STATE;
        st.EVAL.fill(0.0f);
        st.IRECT = 1;
        // Observed: the axial rows (2,0), (0,2) and the row (2,2).
        st.EVAL(11, 1) = 0.2f;
        st.EVAL(9, 3) = 0.25f;
        st.EVAL(11, 3) = 0.1f;
        for (const Point& p : c.calculatedOnly) st.EVAL(9 + p.h, 1 + p.k) = p.value;
        float quality = 0;
        int no = 0, nc = 0;
        ito::mkeval(2, 2, 0, quality, no, nc);
        EXPECT_EQ(no, c.no) << c.nc;
        EXPECT_EQ(nc, c.nc);
        EXPECT_NEAR(quality, c.quality, c.quality * 1e-5f) << c.nc;
    }
}

// The refinement of a zone reaches up to 16.5 (qa + qb + fmaas): a line at
// 16 (qa + qb) belongs to the zone, the next point beyond the limit does not.
TEST_F(ZoneWork, ZoneLinesReachSixteenAndAHalfTimesTheZoneSum) {
    // Points of q = 100 h^2 + 150 k^2; 4000 is (4, 4), 4150 is (2, 5), beyond 4125.
    setLines({100, 150, 250, 400, 550, 600, 900, 1000, 1350, 1500, 1600, 2400, 4000, 4150});
    setCel({100, 150, 0, 7.5f, 3.0f, 0, 1.0f, 2.0f});
    ito::evalu8();  // short evaluation: one refinement, EVAL of the zone
    const ito::State& st = ito::STATE;
    EXPECT_GT(st.EVAL(9 + 4, 1 + 4), 0.0f) << "q 4000 lies between 12.5 and 16.5 times 250";
    EXPECT_EQ(st.EVAL(9 + 2, 1 + 5), 0.0f) << "q 4150 lies beyond 16.5 times 250";
    EXPECT_LT(st.EVAL(9 + 3, 1 + 4), 0.0f) << "q 3300, calculated, no line";
}

// ----------------------------------------------------------------- threed

class LatticeSearch : public ZoneWork {
protected:
    void setCombination(int row, std::array<float, 6> cel, float nc) {
        ito::State& st = ito::STATE;
        for (int c = 1; c <= 6; ++c) st.ROSTER(row, c) = cel[static_cast<std::size_t>(c - 1)];
        st.ROSTER(row, 8) = nc;
        st.NROST = std::max(st.NROST, row);
    }
};

TEST_F(LatticeSearch, FiveWindowsGiveFourLattices) {
    ito::State& st = ito::STATE;
    st.tol3 = 6.0f;  // one bin per q unit
    st.QEQTOL = 0.5f;
    setCombination(8, {100, 150, 220, 0, 20, 10}, 3.0f);
    ito::DCandidates cand;
    cand.T = 8;
    const int HG = 100;
    const int counts[] = {30, 29, 27, 26, 24};
    for (int i = 0; i < 5; ++i) {
        const int bin = HG + 10 * (i + 1);  // d = 10.5, 20.5, ...
        ito::offerWindow(cand, counts[i], counts[i] * bin, HG);
        if (i == 3) {
            EXPECT_EQ(cand.T, 26);
        }
    }
    ito::storeLattices(8, 3, 2, cand);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(st.ROSTER(8 + k, 4), 10.0f * (k + 1) + 0.5f) << k;
        EXPECT_EQ(st.ROSTER(8 + k, 7), static_cast<float>(counts[k]));
        EXPECT_EQ(st.ROSTER(8 + k, 8), 30.0f + (k + 1));
        for (int c : {1, 2, 3, 5, 6}) EXPECT_EQ(st.ROSTER(8 + k, c), st.ROSTER(8, c));
    }
    EXPECT_EQ(st.ROSTER(12, 7), 0.0f);
}

TEST_F(LatticeSearch, CloseCandidatesMergeAndRepeatedCombinationsCountOnFromFive) {
    ito::State& st = ito::STATE;
    st.tol3 = 6.0f;
    st.QEQTOL = 1.0f;
    setCombination(4, {100, 150, 220, 0, 20, 10}, 4.0f);
    ito::DCandidates cand;
    cand.T = 8;
    ito::offerWindow(cand, 20, 20 * 110, 100);  // d 10.5
    ito::offerWindow(cand, 10, 10 * 111, 100);  // d 11.5, within QEQTOL
    ito::offerWindow(cand, 8, 8 * 150, 100);    // not above the threshold
    ito::storeLattices(4, 4, 4, cand);
    EXPECT_FLOAT_EQ(st.ROSTER(4, 4), (20 * 10.5f + 10 * 11.5f) / 30);
    EXPECT_EQ(st.ROSTER(4, 7), 20.0f);
    EXPECT_EQ(st.ROSTER(4, 8), 46.0f);
    EXPECT_EQ(st.ROSTER(5, 7), 0.0f);
}

TEST_F(LatticeSearch, FewerThanFourRowsChangeNothing) {
    ito::State& st = ito::STATE;
    setLines(kZoneLines);
    setCombination(3, {100, 150, 220, 0, 20, 10}, 1.0f);
    st.NROST = 3;
    ito::threed();
    EXPECT_EQ(st.ROSTER(3, 4), 0.0f);
    EXPECT_EQ(st.ROSTER(3, 7), 0.0f);
    EXPECT_TRUE(report().empty());
}

// q of 100 h^2 + 150 k^2 + 220 l^2 + 30 kl + 20 hl + 10 hk, the 40 lowest
// distinct values over h, k, l in -5..5 (numpy).
const std::vector<float> kObliqueLattice = {
    100,  150,  220,  240,  260,  300,  340,  400,  430,  450,  470,  530,  570,  580,
    600,  660,  680,  720,  740,  760,  860,  880,  900,  940,  960,  970,  1020, 1040,
    1060, 1080, 1090, 1100, 1140, 1160, 1180, 1200, 1210, 1240, 1270, 1310};

// The lowest 40 distinct q of 100 h^2 + 150 k^2 + 220 l^2 (numpy).
const std::vector<float> kRectangularLattice = {
    100,  150,  220,  250,  320,  370,  400,  470,  550,  600,  620,  700,  770,  820,
    880,  900,  920,  980,  1000, 1030, 1050, 1120, 1130, 1220, 1270, 1280, 1350, 1430,
    1450, 1480, 1500, 1570, 1580, 1600, 1670, 1720, 1750, 1780, 1820, 1880};

TEST_F(LatticeSearch, TheCrossTermOfAKnownLatticeIsFound) {
    ito::State& st = ito::STATE;
    setLines(kObliqueLattice);
    setCombination(4, {100, 150, 220, 0, 20, 10}, 12.0f);
    setCombination(8, {100, 150, 220, 0, 20, 10}, 12.0f);
    ito::threed();
    // numpy, the same histogram in double: the best window holds 26 lines
    // with its centroid at d = 30.375 (d = 30 biased by half a bin of 0.75).
    EXPECT_NEAR(st.ROSTER(4, 4), 30.0f, 0.75f);
    EXPECT_EQ(st.ROSTER(4, 7), 26.0f);
    EXPECT_EQ(st.ROSTER(4, 8), 121.0f);
    EXPECT_EQ(st.ROSTER(8, 8), 126.0f);  // the same combination again
    EXPECT_EQ(st.ROSTER(4, 4), st.ROSTER(8, 4));
}

TEST_F(LatticeSearch, ARectangularCombinationPilesAtZero) {
    ito::State& st = ito::STATE;
    setLines(kRectangularLattice);
    setCombination(4, {100, 150, 220, 0, 0.5f, 0.5f}, 11.0f);  // |e| + |f| = 1: rectangular
    ito::threed();
    // Each of the 12 triples (H 0..2, K 1..2, L 1..2) is itself a line and no
    // other line lies within 7.5 of it: 12 zero bins, doubled; numpy finds
    // no window of more than 15 lines.
    EXPECT_EQ(st.ROSTER(4, 4), 0.0f);
    EXPECT_EQ(st.ROSTER(4, 7), 24.0f);
    EXPECT_EQ(st.ROSTER(4, 8), 111.0f);
    EXPECT_EQ(st.ROSTER(5, 7), 0.0f);
}

TEST_F(LatticeSearch, ANonPositiveCombinationGivesNoLattice) {
    ito::State& st = ito::STATE;
    setLines(kObliqueLattice);
    setCombination(4, {100, 150, 220, 0, 500, 10}, 12.0f);  // 4ac < e^2
    setCombination(8, {100, 150, 220, 0, 20, 10}, 12.0f);
    ito::threed();
    EXPECT_EQ(st.ROSTER(4, 7), 0.0f);
    EXPECT_EQ(st.ROSTER(8, 8), 126.0f);  // the skipped row still counts as the previous one
}

}  // namespace

namespace {

TEST_F(ZoneWork, CombinationsStopAtThirtySix) {
    ito::State& st = ito::STATE;
    setLines(kRectangularLattice);
    // Twelve given zones that all share the row a* = 100 of the lattice
    // 100 h^2 + 150 k^2 + 220 l^2 (rows 150 k^2 + 220 l^2 of coprime k, l):
    // every pair combines, 90 combinations in all.
    const float rows[] = {150, 220, 370, 820, 1030, 1570, 2130, 2230, 2580, 2620, 3670, 4180};
    st.NROST = 0;
    for (float q : rows) {
        ++st.NROST;
        st.ROSTER(st.NROST, 1) = 100;
        st.ROSTER(st.NROST, 2) = q;
        st.ROSTER(st.NROST, 4) = 2.0f;  // given with a quality: not evaluated again
    }
    for (int r = 145; r <= ito::kRosterRows; ++r) st.ROSTER(r, 1) = -1.0f;
    int nz1 = 12, nz2 = 12, nr = 0, NSTMAX = ito::kStoreRows, ntst = 0;
    ito::ZoneStore STORE;
    ito::zonphase(nz1, nz2, nr, NSTMAX, ntst, STORE);
    EXPECT_EQ(nr, 12);
    EXPECT_EQ(st.NROST, 144);
    // Zones 1, 2, 3 give 2 + 11, 2 + 10 and 2 + 9: the 36th is the pair (3, 12).
    EXPECT_EQ(st.ROSTER(144, 8), 10.0f * 3 + 12);
    for (int r = 145; r <= ito::kRosterRows; ++r) EXPECT_EQ(st.ROSTER(r, 1), -1.0f) << r;
}

}  // namespace
