// The routines of the refinement: line matching and the indexed-line list,
// the figures of merit, the cell least squares and the difference analysis.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;
using ::testing::Not;
using treor::STATE;

constexpr float kWave = 1.5405981f;

class IndexedListTest : public TreorRunTest {
protected:
    void SetUp() override {
        TreorRunTest::SetUp();
        treor::ResetState();
        platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
        STATE.NTRIAL = 1;
    }
    // Lists the observed and calculated values (all with indices 1 0 0).
    void list(const std::vector<float>& obs, const std::vector<float>& calc, int nc20, int nc30, int ncn,
              int isFinal = 0, int print = 1) {
        for (std::size_t i = 0; i < obs.size(); ++i) T1(static_cast<long>(i + 1)) = obs[i];
        for (std::size_t i = 0; i < calc.size(); ++i) {
            CALC(static_cast<long>(i + 1)) = calc[i];
            H(static_cast<long>(i + 1)) = static_cast<int>(i + 1);
            K(static_cast<long>(i + 1)) = 0;
            L(static_cast<long>(i + 1)) = 0;
        }
        const int n = static_cast<int>(obs.size());
        const float lim20 = n >= 20 ? obs[19] : 0.0f, lim30 = n >= 30 ? obs[29] : 0.0f;
        treor::PrintIndexedList(T1, CALC, H, K, L, n, static_cast<int>(calc.size()), STATE.TROUT, 0.0002f, 0.05f,
                                0.0004f, kWave, tags, nc20, nc30, ncn, lim20, lim30, obs.back(), mtest, nunind,
                                isFinal, print, promising);
        platform::fmt::CloseAll();
    }
    treor::LineTable T1;
    treor::ListValues CALC;
    treor::ListInts H, K, L;
    treor::Tags tags;
    int mtest = -1, nunind = -1, promising = -1;
};

TEST_F(IndexedListTest, FewerThanTwentyLinesGiveOnlyMN) {
    list({0.01f, 0.02f, 0.03f, 0.04f, 0.05f}, {0.0301f, 0.0101f, 0.0199f, 0.0398f, 0.0501f}, 0, 0, 5);
    const std::vector<std::string> out = output();
    // Sorted by value, h moving along: the 0.0101 line came second.
    EXPECT_EQ(out[1], "    2   0   0 0.010000 0.010100 -0.000100  11.478  11.536  7.7030            ");
    // eps = 0.00012: M = 0.05 / (2 x 0.00012 x 5) = 41.7; F = 5 / (5 x 0.0433606) = 23.06
    // (two-theta differences with 2 asin(sqrt(s)), by python).
    EXPECT_THAT(out, Contains(" M(  5)=  42  AV.EPS.= 0.0001200"));
    EXPECT_THAT(out, Contains(" F  5 =  23.(0.043361,    5)"));
    EXPECT_THAT(out, Not(Contains(" M( 20)=")));
    EXPECT_THAT(out, Contains("     0  LINES ARE UNINDEXED "));
    EXPECT_THAT(out, Contains(" M-TEST=   42 UNINDEXED IN THE TEST=    0"));
    EXPECT_EQ(out.back(), "");
    EXPECT_EQ(mtest, 42);
    EXPECT_EQ(nunind, 0);
    EXPECT_EQ(promising, 1);
    EXPECT_EQ(STATE.FIGOM(1), 42);
    EXPECT_EQ(STATE.NONINDEX(1), 0);
}

// F = N / (Nc del) + 0.5 printed in f5.0 is the nearest whole number of
// N / (Nc del): five lines each 0.0423729 degrees from their calculated
// line give 5 / (5 x 0.0423729) = 23.6, printed as 24.
TEST_F(IndexedListTest, FigureOfMeritFIsRoundedNotTruncated) {
    std::vector<float> obs, calc;
    const double delta = 1.0 / 23.6;
    for (double t : {20.0, 30.0, 40.0, 50.0, 60.0}) {
        const double so = std::sin(t * M_PI / 360.0), sc = std::sin((t + delta) * M_PI / 360.0);
        obs.push_back(static_cast<float>(so * so));
        calc.push_back(static_cast<float>(sc * sc));
    }
    list(obs, calc, 0, 0, 5);
    const std::vector<std::string> out = output();
    const std::size_t at = LastIndexOf(out, " F  5 =");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out[at].substr(0, 13), " F  5 =  24.(");
    EXPECT_NEAR(Field(out[at], 14, 8), delta, 2e-6);
}

TEST_F(IndexedListTest, TwentyLinesGiveTwoPairsForTwenty) {
    std::vector<float> obs, calc;
    for (int i = 1; i <= 20; ++i) {
        obs.push_back(0.005f * static_cast<float>(i));
        calc.push_back(0.005f * static_cast<float>(i) + 0.0001f);
    }
    list(obs, calc, 20, 0, 20);
    const std::vector<std::string> out = output();
    int pairs = 0;
    for (const std::string& l : out) pairs += l.rfind(" M( 20)=", 0) == 0;
    EXPECT_EQ(pairs, 2);
    // 0.1 / (2 x 0.0001 x 20) = 25.
    EXPECT_EQ(mtest, 25);
}

TEST_F(IndexedListTest, NearerLaterLineTakesTheObservedLine) {
    list({0.0300f}, {0.0299f, 0.03005f}, 0, 0, 2);
    const std::vector<std::string> out = output();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], "    1   0   0          0.029900                    19.915");
    EXPECT_EQ(out[2].substr(0, 31), "    2   0   0 0.030000 0.030050");
}

TEST_F(IndexedListTest, ToleranceAtTheThreshold) {
    // An observed line at SSQTL is matched with D1: 0.0003 away is unindexed.
    list({0.0500f}, {0.0503f}, 0, 0, 1);
    EXPECT_EQ(nunind, 1);
    EXPECT_EQ(mtest, 0);
    EXPECT_EQ(promising, 0);
    EXPECT_THAT(output(), Contains("     1  LINES ARE UNINDEXED "));
    // The line search of the refinement uses D2 for a value at SSQTL.
    float observed = 0;
    bool found = false;
    treor::FindObservedMatch(0.05f, T1, 1, 0.05f, 0.0002f, 0.0004f, observed, found);
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(observed, 0.0500f);
}

TEST_F(IndexedListTest, PerfectFitStillGetsItsFiguresOfMerit) {
    list({0.01f, 0.02f, 0.03f, 0.04f, 0.05f}, {0.01f, 0.02f, 0.03f, 0.04f, 0.05f}, 0, 0, 5, 1);
    const std::vector<std::string> out = output();
    // eps floored at 1e-7: M = 0.05 / (2e-7 x 5) = 50000, shown as 9999 in its own line.
    EXPECT_THAT(out, Contains(" M(  5)=9999  AV.EPS.= 0.0000001"));
    EXPECT_THAT(out, Contains(" M-TEST=50000 UNINDEXED IN THE TEST=    0"));
    EXPECT_THAT(out, Contains("  M   CF. J.APPL.CRYST. 1(1968)108 "));
    EXPECT_EQ(promising, 0);  // FINAL
}

TEST_F(IndexedListTest, NothingMatched) {
    list({0.011f, 0.022f}, {0.015f, 0.030f}, 0, 0, 2);
    EXPECT_EQ(mtest, 0);
    EXPECT_EQ(nunind, 2);
    EXPECT_EQ(promising, 0);
    EXPECT_THAT(output(), Contains("     2  LINES ARE UNINDEXED "));
}

// ---------------------------------------------------------------- line list
TEST(LineList, EquivalentTriplesCountOnce) {
    treor::ListValues val;
    treor::ListInts h, k, l, single;
    float key = 0.07f;
    treor::CheckEquivalentHkl(key, val, 0, h, k, l, single, 2, 1, 0, 4);
    ASSERT_LT(key, 0.0f);  // appended
    bool same = false;
    treor::CheckHklDegeneracy(0.07f, val, 1, h, k, l, 1, 2, 0, 4, same);
    EXPECT_TRUE(same);  // hexagonal 210 and 120
    treor::CheckHklDegeneracy(0.07f, val, 1, h, k, l, 2, 1, 1, 4, same);
    EXPECT_FALSE(same);
    EXPECT_TRUE(treor::EquivalentHkl(1, 3, 0, 0, 2, 2, 1));
    EXPECT_FALSE(treor::EquivalentHkl(5, 1, 0, 1, -1, 0, 1));
    // A second, inequivalent triple on the same key leaves the least squares.
    key = 0.07f;
    treor::CheckEquivalentHkl(key, val, 1, h, k, l, single, 1, 2, 0, 4);
    EXPECT_EQ(single(1), 1);
    treor::CheckEquivalentHkl(key, val, 1, h, k, l, single, 3, 0, 0, 4);
    EXPECT_EQ(single(1), 0);
    EXPECT_GT(key, 0.0f);
}

// ---------------------------------------------------------------- least squares
TEST(CellLeastSquares, PivotingInverseEqualsThePlainInverse) {
    treor::Matrix6 m;
    treor::Vector6 b;
    m(1, 1) = 1.0f;
    m(1, 2) = 4.0f;
    m(2, 1) = 4.0f;
    m(2, 2) = 2.0f;
    b(1) = 9.0f;
    b(2) = 8.0f;
    bool ok = false;
    treor::InvertMatrixPivot(m, 2, b, ok);
    ASSERT_TRUE(ok);
    // [[1 4] [4 2]]^-1 = [[-2 4] [4 -1]] / 14; solution (1, 2).
    EXPECT_NEAR(m(1, 1), -2.0f / 14.0f, 1e-6f);
    EXPECT_NEAR(m(1, 2), 4.0f / 14.0f, 1e-6f);
    EXPECT_NEAR(m(2, 2), -1.0f / 14.0f, 1e-6f);
    EXPECT_NEAR(b(1), 1.0f, 1e-6f);
    EXPECT_NEAR(b(2), 2.0f, 1e-6f);
    treor::Matrix6 z;
    z(1, 1) = 1.0f;
    z(1, 2) = 2.0f;
    treor::InvertMatrixPivot(z, 2, b, ok);
    EXPECT_FALSE(ok);
}

TEST(CellLeastSquares, NormalEquationsNeedMoreLinesThanParameters) {
    treor::ListValues val;
    treor::ListInts h, k, l, single;
    for (int i = 1; i <= 3; ++i) {
        h(i) = i;
        single(i) = 1;
        val(i) = 0.01f * static_cast<float>(i * i);
    }
    treor::Matrix6 m;
    treor::Vector6 rhs;
    int count = -1;
    treor::BuildNormalEquations(val, single, h, k, l, 1, 1, m, rhs, count);
    EXPECT_EQ(count, 0);
    treor::BuildNormalEquations(val, single, h, k, l, 3, 1, m, rhs, count);
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(m(1, 1), 1.0f + 16.0f + 81.0f);
    EXPECT_FLOAT_EQ(rhs(1), 0.01f + 0.16f + 0.81f);
    treor::BuildNormalEquations(val, single, h, k, l, 3, 3, m, rhs, count);
    EXPECT_EQ(count, 0);  // orthorhombic: at least 4
}

TEST(CellLeastSquares, DirectCells) {
    treor::Vector6 q;
    treor::Cell cell;
    bool ok = false;
    float v = 0;
    // Hexagonal a = 5, c = 10: A = WAVE^2 / (3 a^2), B = WAVE^2 / (4 c^2).
    q(1) = kWave * kWave / 75.0f;
    q(2) = kWave * kWave / 400.0f;
    treor::DirectCellFromReciprocal(q, kWave, 4, cell, 25.0f, 2000.0f, ok, v);
    EXPECT_NEAR(cell.a, 5.0f, 1e-5f);
    EXPECT_NEAR(cell.c, 10.0f, 1e-5f);
    treor::Cell esd;
    treor::Matrix6 amat, deriv;
    treor::ComputeCellEsd(2, 2, 4, 0.0f, kWave, amat, deriv, cell, esd, v);
    EXPECT_NEAR(v, 216.506f, 0.001f);
    EXPECT_EQ(cell.gamma, 120.0f);
    EXPECT_EQ(esd.a, 0.0f);

    // Monoclinic D = 0: beta = pi/2.
    treor::Vector6 m;
    m(1) = 0.02f;
    m(2) = 0.03f;
    m(3) = 0.04f;
    treor::DirectCellFromReciprocal(m, kWave, 5, cell, 25.0f, 2000.0f, ok, v);
    EXPECT_FLOAT_EQ(cell.beta, 1.570796f);
    EXPECT_NEAR(cell.a, kWave / (2.0f * std::sqrt(0.02f)), 1e-6f);

    // Triclinic a = 5, b = 6, c = 7, alpha = 100, beta = 95, gamma = 105
    // degrees; the reciprocal constants below are WAVE^2/4 times the inverse
    // metric tensor (python, by cofactors): A, B, C, D (hl), E (hk), F (kl).
    treor::Vector6 t;
    t(1) = 0.025938697f;
    t(2) = 0.018431946f;
    t(3) = 0.012731416f;
    t(4) = 0.005047164f;
    t(5) = 0.012211550f;
    t(6) = 0.006247089f;
    treor::DirectCellFromReciprocal(t, kWave, 6, cell, 25.0f, 2000.0f, ok, v);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(cell.a, 5.0f, 1e-3f);
    EXPECT_NEAR(cell.b, 6.0f, 1e-3f);
    EXPECT_NEAR(cell.c, 7.0f, 1e-3f);
    EXPECT_NEAR(cell.alpha, (100.0 - 180.0) * M_PI / 180.0, 1e-3);  // -1.396
    treor::Matrix6 tder;
    treor::CellDerivativesTriclinic(cell, tder);
    treor::ComputeCellEsd(6, 6, 6, 0.0f, kWave, amat, tder, cell, esd, v);
    EXPECT_NEAR(cell.alpha, 100.0f, 0.01f);
    EXPECT_NEAR(cell.beta, 95.0f, 0.01f);
    EXPECT_NEAR(cell.gamma, 105.0f, 0.01f);
    // V = abc sqrt(1 - cos^2 a - cos^2 b - cos^2 g + 2 cos a cos b cos g) = 197.827 (python).
    EXPECT_NEAR(v, 197.827f, 0.05f);
    // Volume limit.
    treor::DirectCellFromReciprocal(t, kWave, 6, cell, 25.0f, 100.0f, ok, v);
    EXPECT_FALSE(ok);
}

TEST(CellLeastSquares, StandardDeviationOfACubicCell) {
    // Two lines, one parameter: s2 = SUMSQ / 1; sigma(a) = sqrt(a^3/2 AMAT a^3/2) 4 s / WAVE^2.
    treor::Cell cell;
    cell.a = 5.0f;
    treor::Matrix6 amat, deriv;
    amat(1, 1) = 1.0f / 13.0f;  // (2^2 + 3^2)^-1 for the index sums 2 and 3
    treor::CellDerivativesBySystem(cell, deriv, 1);
    treor::Cell esd;
    float v = 0;
    treor::ComputeCellEsd(1, 2, 1, 1e-10f, kWave, amat, deriv, cell, esd, v);
    const double expected = 62.5 / std::sqrt(13.0) * 4.0 * 1e-5 / (1.5405981 * 1.5405981);
    EXPECT_NEAR(esd.a, expected, 1e-9);
    EXPECT_EQ(esd.c, esd.a);
    EXPECT_FLOAT_EQ(v, 125.0f);
}

// ---------------------------------------------------------------- decision
class DecisionTest : public TreorRunTest {
protected:
    void SetUp() override {
        TreorRunTest::SetUp();
        treor::ResetState();
        platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
    }
};

TEST_F(DecisionTest, PassesFollowTheSystemsAndVolumes) {
    int code = 0;
    STATE.SYSTEMCODE = 1;
    treor::DecideAfterTrials(code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(STATE.SYSTEMCODE, 2);
    STATE.TRIALSEEN = 0;
    STATE.SYSTEMCODE = 4;
    STATE.VOLSTAGE = 1;
    treor::DecideAfterTrials(code);
    EXPECT_EQ(STATE.SYSTEMCODE, 4);
    EXPECT_EQ(STATE.VOLSTAGE, 2);
    STATE.TRIALSEEN = 0;
    treor::DecideAfterTrials(code);
    EXPECT_EQ(STATE.SYSTEMCODE, 3);
    EXPECT_EQ(STATE.VOLSTAGE, 1);
    // A stored orthorhombic trial is loaded in ascending order.
    STATE.TRIALSEEN = 0;
    STATE.NKOTA = STATE.MRESONE = 1;
    STATE.RO(1, 1) = 0.03f;
    STATE.RO(2, 1) = 0.02f;
    STATE.RO(3, 1) = 0.01f;
    treor::DecideAfterTrials(code);
    EXPECT_EQ(code, 1);
    EXPECT_FLOAT_EQ(STATE.QFORM(1), 0.01f);
    EXPECT_FLOAT_EQ(STATE.QFORM(3), 0.03f);
    EXPECT_EQ(STATE.NKOTA, 0);
}

TEST_F(DecisionTest, AnyOtherSystemRunsTheCubicTest) {
    STATE.USE = 1;
    STATE.T1(1) = STATE.T1(2) = 0.03f;
    STATE.VOLHALF = 2000.0f;
    STATE.LAMBDA6 = 0.2f;
    STATE.SQMINCEM = 0.00095f;
    STATE.SYSTEMCODE = 6;
    STATE.TRICSTATE = 1;
    int status = 0;
    treor::TrialTests(status);
    platform::fmt::CloseAll();
    EXPECT_EQ(status, 0);
    EXPECT_THAT(output(), Contains(" SELECTED BASE LINES (1) (2)"));
}

TEST_F(DecisionTest, DifferenceAnalysisMultiplicities) {
    // x = 1000 with ID2 = 40: 2035 counts (near 2x), 2950 does not, 3030
    // counts, 980 does not (below x). The 15 values and their multiplicities,
    // by python (v counts for x when it lies within DELTA of q x or (q+1) x):
    // 3030 0, 80 1, 995 6, 2030 2, 2050 0, 2950 0, 915 0, 1950 1, 1970 0,
    // 2035 1, 1035 4, 1055 0, 1000 5, 20 3, 980 5.
    STATE.USE = 5;
    STATE.ID2 = 40;
    STATE.D2 = 0.0004f;
    const int ic[5] = {980, 1000, 2035, 2950, 3030};
    for (int i = 1; i <= 5; ++i) STATE.IC(i) = ic[i - 1];
    treor::DifferenceAnalysis();
    platform::fmt::CloseAll();
    const std::vector<std::string> out = output();
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[2], " NUMBER OF SINE SQUARE(THETA) USED=    5");
    EXPECT_EQ(out[3], "  DELTA=X/16 IF THIS IS LESS THAN   0.00040 OTHERWISE DELTA=   0.00040");
    EXPECT_EQ(out[4], "   NR MULT. DIFF.TABLE");
    ASSERT_EQ(out.size(), 5u + 15u);
    // Largest multiplicity first; of equal ones the earlier in the list.
    EXPECT_EQ(out[5].substr(0, 10), "    1    6");
    EXPECT_EQ(out[6].substr(0, 10), "    2    5");
    EXPECT_EQ(out[6].substr(out[6].size() - 9), " 0.010000");
    // The value 1000 (IC(2)) is found among the rows with its multiplicity.
    bool found = false;
    for (std::size_t i = 5; i < out.size(); ++i) {
        if (out[i].size() >= 9 && out[i].substr(out[i].size() - 9) == " 0.010000") {
            found = true;
            EXPECT_EQ(std::stoi(out[i].substr(5, 5)), 5);
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace treortest
