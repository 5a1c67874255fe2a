// The routines of the trial phase: index steppers, determinants, trial
// solvers and checks, the trial lists, base-line sequences and line counters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"

namespace treortest {
namespace {

using treor::STATE;
using Triple = std::array<int, 3>;

// Runs the trial-phase routines on cells and line tables whose answers can be worked out by hand,
// and compares the constants, ranked lists and counts with them. The steppers are walked to their
// end by small loops that gather the index triples in order, so both the content and the sequence
// are pinned. The solver tests turn known cell axes into line values and expect the routines to
// recover the constants. The trial lists live partly in the shared STATE, so tests that store
// there call ResetState first, and their later calls build on what earlier ones left.
constexpr double kWave = 1.5405981;

// sin^2 theta of (h, k, l) for a monoclinic cell (b unique), straight from
// the reciprocal metric.
double MonoclinicQ(double a, double b, double c, double betaDeg, int h, int k, int l) {
    const double be = betaDeg * M_PI / 180.0, s2 = std::sin(be) * std::sin(be);
    // The cross term carries a minus sign, so an obtuse beta, with its negative cosine, raises
    // lines whose h and l have the same sign. For a = 6, c = 8, beta = 100 the line (1,0,1) lies
    // about 0.0044 above the sum of (1,0,0) and (0,0,1).
    const double inv = h * h / (a * a * s2) + k * k / (b * b) + l * l / (c * c * s2) -
                       2.0 * h * l * std::cos(be) / (a * c * s2);
    return kWave * kWave / 4.0 * inv;
}

// Drives a stepper from (0,0,0) until it clears the flag and returns the triples in order. The
// guard ends a stepper that would not stop; the 1000 triples gathered by then fail the comparison
// in the caller.
template <typename Step>
std::vector<Triple> Collect(Step step) {
    std::vector<Triple> out;
    int h = 0, k = 0, l = 0;
    bool more = true;
    for (int guard = 0; guard < 1000; ++guard) {
        step(more, h, k, l);
        // Clearing the flag is not enough: the stepper must also put the indices back to zero, and
        // that last call adds no triple to the result.
        if (!more) {
            EXPECT_EQ((Triple{h, k, l}), (Triple{0, 0, 0}));
            break;
        }
        out.push_back({h, k, l});
    }
    return out;
}

TEST(Steppers, NextHklSigned) {
    // The fourth number caps h + k + l. With 2 the triple (1,1,1), whose sum is 3, is left out
    // although each index is within its own limit of 1.
    const auto plain = Collect([](bool& m, int& h, int& k, int& l) { treor::NextHklSigned(1, 1, 1, 2, 1, m, h, k, l); });
    EXPECT_EQ(plain, (std::vector<Triple>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}));
    // Mode 2 adds negative h, but here just for triples with l above zero: (-1,0,1) is expected
    // and (-1,1,0) is not.
    const auto signedOnes =
        Collect([](bool& m, int& h, int& k, int& l) { treor::NextHklSigned(1, 1, 1, 3, 2, m, h, k, l); });
    EXPECT_EQ(signedOnes, (std::vector<Triple>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {-1, 0, 1},
                                               {0, 1, 1}, {1, 1, 1}, {-1, 1, 1}}));
    // The l step has no sum check.
    const auto lOnly = Collect([](bool& m, int& h, int& k, int& l) { treor::NextHklSigned(0, 0, 3, 1, 1, m, h, k, l); });
    EXPECT_EQ(lOnly, (std::vector<Triple>{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}));
}

TEST(Steppers, NextHklBySum) {
    // With a last argument of 0 the triples keep h >= k >= l, one for each set of permuted
    // indices. The sum limit 4 admits (2,1,1) and drops (2,2,1), whose sum is 5.
    const auto ordered = Collect([](bool& m, int& h, int& k, int& l) { treor::NextHklBySum(2, 2, 2, 4, 0, m, h, k, l); });
    EXPECT_EQ(ordered,
              (std::vector<Triple>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 1}, {2, 1, 1}}));
    // With 1 the order h >= k remains but l runs freely, so (0,0,1) and (1,0,1) appear. The sum
    // limit 6 does not bite, since the largest possible sum is 2 + 2 + 1 = 5.
    const auto withL = Collect([](bool& m, int& h, int& k, int& l) { treor::NextHklBySum(2, 2, 1, 6, 1, m, h, k, l); });
    EXPECT_EQ(withL, (std::vector<Triple>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {0, 0, 1},
                                          {1, 0, 1}, {2, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}}));
}

TEST(Steppers, NextHkPair) {
    const auto plain = Collect([](bool& m, int& h, int& k, int&) { treor::NextHkPair(2, 1, 2, 1, m, h, k); });
    EXPECT_EQ(plain, (std::vector<Triple>{{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    // The signed mode gives (-1,1) after (1,1) but no (-1,0), which is (1,0) with both signs
    // reversed and would give the same line value.
    const auto signedOnes = Collect([](bool& m, int& h, int& k, int&) { treor::NextHkPair(1, 1, 2, 2, m, h, k); });
    EXPECT_EQ(signedOnes, (std::vector<Triple>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}}));
}

TEST(Steppers, StepTrialIncrementWalksHalfOfIndexSpace) {
    // With the constants 1, 10, 100 for h^2, k^2, l^2 and 0.001, 0.0001,
    // 0.00001 for hk, hl, kl the value names its triple.
    const std::vector<Triple> expected = {{1, 0, 0},  {0, 1, 0},  {1, 1, 0},   {-1, 1, 0},  {0, 0, 1},
                                          {1, 0, 1},  {-1, 0, 1}, {0, 1, 1},   {1, 1, 1},   {-1, 1, 1},
                                          {0, -1, 1}, {1, -1, 1}, {-1, -1, 1}};
    // A false state asks for a new walk, so the starting value of -1 must be overwritten by the
    // first call. Limits of 1 give 26 nonzero triples, and leaving out the sign-reversed partner
    // of each makes the 13 listed.
    bool state = false;
    float value = -1.0f;
    for (const Triple& t : expected) {
        treor::StepTrialIncrement(1, 1, 1, 1.0f, 10.0f, 100.0f, 0.001f, 0.0001f, 0.00001f, value, state);
        ASSERT_TRUE(state);
        const double want = t[0] * t[0] + 10.0 * t[1] * t[1] + 100.0 * t[2] * t[2] + 0.001 * t[0] * t[1] +
                            0.0001 * t[0] * t[2] + 0.00001 * t[1] * t[2];
        // The tolerance must stay below 0.00002, the difference made by the sign of kl alone:
        // (0,1,1) gives 110.00001 and (0,-1,1) gives 109.99999. A wider one could not tell these
        // apart.
        EXPECT_NEAR(value, want, 1e-5) << t[0] << t[1] << t[2];
    }
    // At the end of the walk the value keeps its last content, so a caller has to test the state
    // before it uses the value.
    const float last = value;
    treor::StepTrialIncrement(1, 1, 1, 1.0f, 10.0f, 100.0f, 0.001f, 0.0001f, 0.00001f, value, state);
    EXPECT_FALSE(state);
    EXPECT_EQ(value, last);
}

TEST(Steppers, NextHklBySystem) {
    // Walks the stepper under one system code until its flag falls. Code 1 yields h >= k >= l,
    // code 5 adds negative h beside a positive l, and code 6 gives the same 13 triples, in the
    // same order, as StepTrialIncrement above. No sum limit is passed, so (2,2,2) is reached under
    // code 1.
    const auto walk = [](int code, int hl, int kl, int ll) {
        std::vector<Triple> out;
        int h = 0, k = 0, l = 0;
        bool flag = true;
        float q = 0;
        while (true) {
            treor::NextHklBySystem(0.01f, 0.02f, 0.03f, 0.001f, 0.002f, 0.003f, code, hl, kl, ll, h, k, l, q, flag);
            if (!flag) break;
            out.push_back({h, k, l});
        }
        return out;
    };
    EXPECT_EQ(walk(1, 2, 2, 2), (std::vector<Triple>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0},
                                                     {1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}}));
    EXPECT_EQ(walk(5, 1, 0, 1), (std::vector<Triple>{{1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {-1, 0, 1}}));
    EXPECT_EQ(walk(6, 1, 1, 1), (std::vector<Triple>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1},
                                                     {1, 0, 1}, {-1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {-1, 1, 1},
                                                     {0, -1, 1}, {1, -1, 1}, {-1, -1, 1}}));
}

TEST(Determinants, IdentityAndRowSwap) {
    EXPECT_EQ(treor::Det3Int(1, 0, 0, 0, 1, 0, 0, 0, 1), 1);
    EXPECT_EQ(treor::Det3Int(0, 1, 0, 1, 0, 0, 0, 0, 1), -1);
    EXPECT_EQ(treor::Det3Int(2, 3, 1, 4, 1, 5, 7, 2, 6), 26);  // 2(-4) - 3(-11) + 1(1)
    EXPECT_FLOAT_EQ(treor::Det3Real(2, 3, 1, 4, 1, 5, 7, 2, 6), 26.0f);
}

// ---------------------------------------------------------------- solvers
TEST(TrialSolvers, CubicAndTwoLineForms) {
    int status = 0;
    bool ok = false;
    float x = 0, y = 0;
    // Form 1 needs one line: x is its value divided by h^2 + k^2 + l^2, here 0.03 / 3 = 0.01.
    treor::CheckBasePairForm(status, 1, 1, 1, 0, 0, 0, 1, ok, 0.03f, 0.0f, x, y, 0.001f, 0.0f);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(x, 0.01f);
    // Tetragonal a = 4, c = 6: (1,0,0) and (0,0,1).
    const float qa = static_cast<float>(kWave * kWave / 64.0), qc = static_cast<float>(kWave * kWave / 144.0);
    // Form 2 has two unknowns, x for h^2 + k^2 and y for l^2. These two lines each isolate one of
    // them, so the inputs come back unchanged.
    treor::CheckBasePairForm(status, 1, 0, 0, 0, 0, 1, 2, ok, qa, qc, x, y, 0.001f, 0.001f);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(x, qa);
    EXPECT_FLOAT_EQ(y, qc);
    // Two lines with l = 0 say nothing about y, so the pair is refused through ok while status
    // stays 0. Status is raised by the next call, whose form number 3 is not handled: a refused
    // trial and a wrong call are reported separately.
    treor::CheckBasePairForm(status, 1, 0, 0, 1, 1, 0, 2, ok, qa, 2 * qa, x, y, 0.001f, 0.001f);
    EXPECT_FALSE(ok);  // l1 = l2 = 0
    EXPECT_EQ(status, 0);
    treor::CheckBasePairForm(status, 1, 0, 0, 0, 1, 0, 3, ok, qa, qa, x, y, 0.001f, 0.001f);
    EXPECT_EQ(status, 3);
}

TEST(TrialSolvers, OrthorhombicFromThreeLines) {
    treor::ResetState();
    // Barite, BaSO4: a = 8.884, b = 5.456, c = 7.157 A; lines (101), (200), (011).
    const double a = 8.884, b = 5.456, c = 7.157, w = kWave * kWave / 4.0;
    const auto q = [&](int h, int k, int l) {
        return static_cast<float>(w * (h * h / (a * a) + k * k / (b * b) + l * l / (c * c)));
    };
    bool ok = false;
    bool f1 = true;
    bool f2 = true;
    float A = 0, B = 0, C = 0;
    // The squared indices form the rows (1,0,1), (4,0,0), (0,1,1) with determinant 4, so the
    // system can be solved: A is a quarter of the second line, C the first line less A, and B the
    // third line less C. The call also clears f1 and f2, which marks the terms of the first two
    // lines as saved.
    treor::ComputeHklTerms(1, 0, 1, 2, 0, 0, 0, 1, 1, ok, q(1, 0, 1), q(2, 0, 0), q(0, 1, 1), A, B, C, f1, f2,
                           0.0009f);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(f1);
    EXPECT_FALSE(f2);
    EXPECT_NEAR(A, w / (a * a), 1e-7);
    EXPECT_NEAR(B, w / (b * b), 1e-7);
    EXPECT_NEAR(C, w / (c * c), 1e-7);
    // A third line stepped alone reuses the saved terms of lines one and two.
    treor::ComputeHklTerms(1, 0, 1, 2, 0, 0, 0, 0, 2, ok, q(1, 0, 1), q(2, 0, 0), q(0, 0, 2), A, B, C, f1, f2,
                           0.0009f);
    EXPECT_FALSE(ok);  // B is undetermined: zero determinant
}

TEST(TrialSolvers, RefusedConstantLeavesTheLaterOnesAsTheyWere) {
    treor::ResetState();
    bool ok = true;
    bool f1 = true;
    bool f2 = true;
    // B and C start with recognisable values, so the test can see that the routine stops at A. A
    // itself is written before it is refused, which means the constants must not be read as a set
    // when ok is false.
    float A = 0, B = 7, C = 8;
    // (100), (010), (001) with a first line below AMIN.
    treor::ComputeHklTerms(1, 0, 0, 0, 1, 0, 0, 0, 1, ok, 0.0005f, 0.02f, 0.03f, A, B, C, f1, f2, 0.0009f);
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(A, 0.0005f);
    EXPECT_EQ(B, 7.0f);
    EXPECT_EQ(C, 8.0f);
}

TEST(TrialSolvers, MonoclinicFromFourLines) {
    treor::ResetState();
    const double a = 6.0, b = 7.0, c = 8.0, beta = 100.0;
    treor::BaseLines4 lines{};
    // Row 0 is a filler, because the base lines are counted from 1. The four lines make the
    // solution easy to follow: the first three are A, B and C themselves, and D is Q[4] - Q[1] -
    // Q[3].
    const int idx[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    float Q[5];
    for (int i = 1; i <= 4; ++i) {
        lines.h[i] = idx[i][0];
        lines.k[i] = idx[i][1];
        lines.l[i] = idx[i][2];
        Q[i] = static_cast<float>(MonoclinicQ(a, b, c, beta, idx[i][0], idx[i][1], idx[i][2]));
    }
    lib::Table<float, treor::kDensityWindows> v1, v2;
    bool f1 = true;
    bool f2 = true;
    bool f3 = true;
    bool ok = false;
    float A = 0, B = 0, C = 0, D = 0, P = 0;
    treor::TestTrialCellVolume(lines, Q[1], Q[2], Q[3], Q[4], A, B, C, D, f1, f2, f3, ok, 0.0009f, 1.0f, 0.0f, 0.0f,
                               0, v1, v2, P);
    ASSERT_TRUE(ok);
    const double s2 = std::sin(beta * M_PI / 180.0) * std::sin(beta * M_PI / 180.0);
    EXPECT_NEAR(A, kWave * kWave / (4 * a * a * s2), 1e-7);
    EXPECT_NEAR(B, kWave * kWave / (4 * b * b), 1e-7);
    EXPECT_NEAR(C, kWave * kWave / (4 * c * c * s2), 1e-7);
    EXPECT_NEAR(D, -kWave * kWave * std::cos(beta * M_PI / 180.0) / (2 * a * c * s2), 1e-7);
    // The product is WAVE^6 / (64 V^2).
    const double V = a * b * c * std::sin(beta * M_PI / 180.0);
    // P equals B (A C - D^2 / 4). With A = 0.01699, B = 0.01211, C = 0.00956 and D = 0.00443 this
    // is about 1.908e-6, which matches a volume near 330.9.
    EXPECT_NEAR(P, std::pow(kWave, 6) / (64 * V * V), 1e-9);
    EXPECT_EQ(treor::CheckMonoclinicTrial(A, B, C, D, 1.0f, 0.0f, 25.0f, kWave, 0.0009f, v1, v2, 0.0f, 0), 1);
    // With a density window asked for but none set up, every trial is refused.
    f1 = true;
    treor::TestTrialCellVolume(lines, Q[1], Q[2], Q[3], Q[4], A, B, C, D, f1, f2, f3, ok, 0.0009f, 1.0f, 0.0f, 1.5f,
                               0, v1, v2, P);
    EXPECT_FALSE(ok);
    EXPECT_EQ(treor::CheckMonoclinicTrial(A, B, C, D, 1.0f, 0.0f, 25.0f, kWave, 0.0009f, v1, v2, 1.5f, 0), 0);

    // beta = 80 degrees: D < 0 is refused; beta = 90: D = 0 passes here but not the zone check.
    for (int i = 1; i <= 4; ++i) Q[i] = static_cast<float>(MonoclinicQ(a, b, c, 80.0, idx[i][0], idx[i][1], idx[i][2]));
    // All four line values have changed, so f1 is raised again; otherwise terms saved from the
    // earlier lines could enter the new solution.
    f1 = true;
    treor::TestTrialCellVolume(lines, Q[1], Q[2], Q[3], Q[4], A, B, C, D, f1, f2, f3, ok, 0.0009f, 1.0f, 0.0f, 0.0f,
                               0, v1, v2, P);
    EXPECT_FALSE(ok);
    EXPECT_LT(D, 0.0f);
    for (int i = 1; i <= 4; ++i) Q[i] = static_cast<float>(MonoclinicQ(a, b, c, 90.0, idx[i][0], idx[i][1], idx[i][2]));
    // Converting each line to float separately could leave a tiny D of either sign, and a negative
    // one would be refused. Building the fourth line from the first and third removes that chance.
    Q[4] = Q[1] + Q[3];  // exactly D = 0
    f1 = true;
    treor::TestTrialCellVolume(lines, Q[1], Q[2], Q[3], Q[4], A, B, C, D, f1, f2, f3, ok, 0.0009f, 1.0f, 0.0f, 0.0f,
                               0, v1, v2, P);
    EXPECT_TRUE(ok);
    EXPECT_EQ(D, 0.0f);
    EXPECT_EQ(treor::CheckMonoclinicTrial(A, B, C, D, 1.0f, 0.0f, 25.0f, kWave, 0.0009f, v1, v2, 0.0f, 0), 0);
}

TEST(TrialChecks, IndexLimitsAndZoneLines) {
    bool flag = true;
    // The limits come first, then the indices, and a true flag means outside. The sign of an index
    // does not count, so h = -2 fits a limit of 2, whereas k = 2 exceeds 1 in the next call. Under
    // a negative limit even index 0 is outside.
    treor::CheckIndexLimits(2, 1, 1, -2, 1, 0, flag);
    EXPECT_FALSE(flag);
    treor::CheckIndexLimits(2, 1, 1, 1, 2, 0, flag);
    EXPECT_TRUE(flag);
    treor::CheckIndexLimits(-1, 1, 1, 0, 0, 0, flag);
    EXPECT_TRUE(flag);
    treor::LineTable T1;
    // Zone A = 0.01, B = 0.02, C = 0.005: (1,0) 0.01, (0,1) 0.02, (1,1) 0.035, (-1,1) 0.025.
    T1(1) = 0.0100f;
    T1(2) = 0.0250f;
    T1(3) = 0.0171f;
    T1(4) = 0.0350f;
    EXPECT_EQ(treor::FindUnindexedZoneLine(T1, 0.01f, 0.02f, 0.005f, 1, 4, 0.0002f, 0.0004f, 0.05f), 3);
    EXPECT_EQ(treor::FindUnindexedZoneLine(T1, 0.01f, 0.02f, 0.005f, 4, 3, 0.0002f, 0.0004f, 0.05f), 0);
}

// ---------------------------------------------------------------- trial lists
TEST(TrialLists, RankByCountThenProduct) {
    treor::ResetState();
    STATE.SYSTEMCODE = 1;
    int status = 0;
    // The counts arrive unsorted, and A grows by 0.001 with each trial. The trial with 9 lines is
    // stored fifth and then pushed out by the 13, so the list ends full with five entries.
    const int counts[6] = {10, 12, 11, 12, 9, 13};
    for (int i = 0; i < 6; ++i) {
        STATE.TRIALA = 0.01f + 0.001f * static_cast<float>(i);
        treor::StoreTrialInKota(status, counts[i]);
    }
    EXPECT_EQ(status, 0);
    ASSERT_EQ(STATE.NKOTA, 5);
    const int ranked[5] = {13, 12, 12, 11, 10};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(STATE.KOTA(i), ranked[i - 1]);
    // The two 12s: the larger product (the smaller cell) first.
    EXPECT_FLOAT_EQ(STATE.RO(1, 2), 0.013f);
    // For system code 1 the fourth row holds the cube of A, which is the product used to order
    // trials with equal counts.
    EXPECT_FLOAT_EQ(STATE.RO(4, 1), 0.015f * 0.015f * 0.015f);
    // A duplicate within 0.00005 is ignored; a rank beyond 5 is the guard.
    STATE.TRIALA = 0.01504f;
    treor::StoreTrialInKota(status, 20);
    EXPECT_EQ(STATE.KOTA(1), 13);
    // A list that holds more than five (as after triclinic trials): rank 6 is the guard.
    STATE.NKOTA = 7;
    for (int i = 1; i <= 7; ++i) {
        STATE.KOTA(i) = 20;
        STATE.RO(4, i) = i <= 5 ? 1.0f : 0.0f;
    }
    // All seven entries tie at 20 lines, so the product decides. The new one, 0.04 cubed =
    // 0.000064, falls below the five entries of 1.0 and above the two of 0, which makes its rank 6
    // and sets status 4.
    STATE.TRIALA = 0.04f;
    treor::StoreTrialInKota(status, 20);
    EXPECT_EQ(status, 4);
}

TEST(TrialLists, OrthorhombicAndMonoclinicRows) {
    treor::ResetState();
    int status = 0;
    STATE.SYSTEMCODE = 3;
    STATE.TRIALA = 0.02f;
    STATE.TRIALB = 0.01f;
    STATE.TRIALC = 0.03f;
    treor::StoreTrialInKota(status, 8);
    // Swapping A and C gives the same three constants. They are sorted in falling order before the
    // comparison, so the trial is dropped although its count of 9 beats the stored 8.
    STATE.TRIALA = 0.03f;
    STATE.TRIALC = 0.02f;
    treor::StoreTrialInKota(status, 9);  // the same constants in another order
    ASSERT_EQ(STATE.NKOTA, 1);
    EXPECT_FLOAT_EQ(STATE.RO(1, 1), 0.03f);
    EXPECT_FLOAT_EQ(STATE.RO(2, 1), 0.02f);
    EXPECT_FLOAT_EQ(STATE.RO(3, 1), 0.01f);
    treor::ResetState();
    STATE.TRIALA = 0.01f;
    STATE.TRIALB = 0.015f;
    STATE.TRIALC = 0.02f;
    // A and C may trade places so that the larger stands in row 1, while B keeps row 2 and D goes
    // to row 4. The product in row 5 is reduced by the cross term: 1 - 0.000016 / 0.0008 = 0.98,
    // times 0.000003, gives 2.94e-6.
    treor::StoreMonoclinicTrialInKota(status, 7, 0.004f);
    EXPECT_FLOAT_EQ(STATE.RO(1, 1), 0.02f);
    EXPECT_FLOAT_EQ(STATE.RO(3, 1), 0.01f);
    EXPECT_FLOAT_EQ(STATE.RO(4, 1), 0.004f);
    EXPECT_NEAR(STATE.RO(5, 1), (1.0 - 0.004 * 0.004 / (4 * 0.01 * 0.02)) * 0.02 * 0.015 * 0.01, 1e-12);
}

TEST(TrialLists, TriclinicAssignments) {
    treor::Matrix6 aa;
    treor::Vector6 rhs;
    lib::Table<float, 5> sq;
    lib::Table<int, 5> idx;
    for (int i = 1; i <= 5; ++i) sq(i) = 0.01f * static_cast<float>(i + 1);
    // A false flag starts the sequence, and the same flag turns false again once the assignments
    // are used up, so it has to be read after each call.
    bool more = false;
    int n = 0;
    std::set<std::array<int, 5>> seen;
    while (true) {
        treor::GenerateTrialFromTable(aa, rhs, sq, more, 0.01f, idx);
        if (!more) break;
        ++n;
        std::array<int, 5> a = {idx(1), idx(2), idx(3), idx(4), idx(5)};
        std::set<int> distinct(a.begin(), a.end());
        ASSERT_EQ(distinct.size(), 5u);
        seen.insert(a);
        if (n == 1) {
            // The h^2 constant is already known to be 0.01, so its share moves to the right-hand
            // side: 0.04 - 0.01 = 0.03 for the third line. The five remaining constants are the
            // unknowns of the system.
            EXPECT_FLOAT_EQ(rhs(3), sq(3) - 0.01f);  // 110: one h^2
            EXPECT_FLOAT_EQ(aa(3, 3), 1.0f);         // and one hk
        }
        if (n == 2) {
            EXPECT_EQ(a, (std::array<int, 5>{1, 2, 3, 4, 6}));
            EXPECT_FLOAT_EQ(aa(5, 5), -1.0f);  // 01-1: kl = -1
            EXPECT_FLOAT_EQ(aa(5, 3), 0.0f);
            EXPECT_FLOAT_EQ(rhs(5), sq(5));
        }
    }
    // 3 x 7 x 6 x 9 x 8 assignments, each once.
    EXPECT_EQ(n, 9072);
    EXPECT_EQ(seen.size(), 9072u);

    treor::LineTable T1;
    // Each line value equals its number, so the sets read back below show directly which lines
    // were picked.
    for (int i = 1; i <= 9; ++i) T1(i) = static_cast<float>(i);
    lib::Table<float, 5> sqq, old;
    float x = 0;
    int counter = 0, sets = 0;
    std::vector<std::array<int, 5>> got;
    // The counter is 0 both before the first set and after the last, so it can be tested only
    // after a call; a loop with its test at the top would never start.
    do {
        treor::NextTriclinicBaseLineSet(T1, x, sqq, counter, old);
        if (counter != 0) {
            ++sets;
            got.push_back({int(sqq(1)), int(sqq(2)), int(sqq(3)), int(sqq(4)), int(sqq(5))});
        }
    } while (counter != 0);
    EXPECT_EQ(sets, 9);
    EXPECT_EQ(got.front(), (std::array<int, 5>{2, 3, 4, 5, 6}));
    EXPECT_EQ(got.back(), (std::array<int, 5>{2, 3, 5, 7, 8}));
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST(TrialLists, BaseLineSequences) {
    const auto orthorhombic = [](int select) {
        std::vector<Triple> out;
        int a = 0, b = 0, c = 0, counter = 1;
        while (true) {
            treor::NextBaseLineSet(a, b, c, counter, select);
            if (counter == 0) break;
            out.push_back({a, b, c});
        }
        return out;
    };
    EXPECT_EQ(orthorhombic(0),
              (std::vector<Triple>{{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {2, 3, 4}, {1, 2, 6}}));
    EXPECT_EQ(orthorhombic(7), (std::vector<Triple>{{7, 1, 2}, {7, 1, 3}, {7, 2, 3}, {1, 2, 6}}));

    treor::ResetState();
    const auto monoclinic = [](int select, int monoset) {
        int n = 0, a = 0, b = 0, c = 0, d = 0, counter = 1;
        while (true) {
            treor::PrintSelectedBaseLines(a, b, c, d, counter, select, monoset, treor::STATE.TROUT);
            if (counter == 0) break;
            ++n;
        }
        return n;
    };
    // The number of sets depends on both arguments: 3 by default, otherwise the requested number,
    // and a request for 9 still yields 7.
    EXPECT_EQ(monoclinic(0, 0), 3);
    EXPECT_EQ(monoclinic(4, 5), 5);
    EXPECT_EQ(monoclinic(0, 7), 7);
    EXPECT_EQ(monoclinic(0, 9), 7);
}

TEST(TrialLists, CubicCounterInIntegerUnits) {
    lib::Table<int, treor::kMaxTestLines> ic;
    ic(1) = 2000;
    ic(2) = 7000;
    ic(3) = 8015;
    ic(4) = 12030;
    int count = -1;
    treor::TreorKstHelper1(0.02f, 0.0f, 4, 12000, count, ic, 1, 20, 40, 5000);
    // Values 2000 x (1, 2, 3, 4, 5, 6), never 7 x 2000 (no sum of three
    // squares): 2000 and 8015 are marked, 7000 is not; 12030 lies within
    // ID2 = 40 of the last value 12000.
    EXPECT_EQ(count, 3);
    // Code 3 is not handled here and leaves the count untouched, which the starting value -1 makes
    // visible. A caller must not take an old count for a new result.
    count = -1;
    treor::TreorKstHelper1(0.02f, 0.0f, 4, 12000, count, ic, 3, 20, 40, 5000);
    EXPECT_EQ(count, -1);
    treor::TreorKstHelper1(0.000001f, 0.0f, 4, 12000, count, ic, 1, 20, 40, 5000);
    EXPECT_EQ(count, 0);  // a constant that scales to 0 counts nothing
}

TEST(TrialLists, TriclinicStoreKeepsTenRanked) {
    lib::Table<float, treor::kTrialRows, treor::kTrialSlots> ro;
    lib::Table<int, treor::kTrialSlots> kota;
    int n = 0, status = 0;
    // Squares in the order x3 > x1 >= x2: cross terms relabelled to c13, c23, c12.
    treor::StoreTriclinicTrialInKota(status, 500.0f, 0.02f, 0.01f, 0.03f, 1.0f, 2.0f, 3.0f, n, 10, ro, kota);
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(ro(1, 1), 0.03f);
    EXPECT_FLOAT_EQ(ro(4, 1), 2.0f);
    EXPECT_FLOAT_EQ(ro(5, 1), 3.0f);
    EXPECT_FLOAT_EQ(ro(6, 1), 1.0f);
    for (int i = 1; i <= 9; ++i) {
        treor::StoreTriclinicTrialInKota(status, 600.0f + i, 0.05f + 0.001f * i, 0.01f, 0.01f, 0, 0, 0, n, 8, ro,
                                         kota);
    }
    EXPECT_EQ(n, 10);
    // As many lines as entry 3, a smaller volume: before it.
    treor::StoreTriclinicTrialInKota(status, 601.5f, 0.09f, 0.01f, 0.01f, 0, 0, 0, n, 8, ro, kota);
    EXPECT_FLOAT_EQ(ro(7, 3), 601.5f);
    EXPECT_FLOAT_EQ(ro(7, 10), 608.0f);
    treor::StoreTriclinicTrialInKota(status, 700.0f, 0.2f, 0.01f, 0.01f, 0, 0, 0, n, 1, ro, kota);
    EXPECT_FLOAT_EQ(ro(7, 10), 608.0f);  // ranks below all ten
    EXPECT_EQ(status, 0);
}

TEST(TrialLists, ZoneList) {
    lib::Table<float, treor::kZoneRows, 4> par;
    int count = 0;
    bool flag = false;
    float x = 0.01f, y = 0.02f;
    treor::MonoclinicZoneSearch(x, y, 0.003f, par, count, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(par(1, 1), 0.02f);
    EXPECT_FLOAT_EQ(par(1, 2), 0.01f);
    EXPECT_FLOAT_EQ(par(1, 4), 0.0002f);
    // The slot after the last entry carries a cross constant of 1, larger than those stored in
    // this test.
    EXPECT_FLOAT_EQ(par(2, 3), 1.0f);
    x = 0.02f;
    y = 0.01f;
    // The same two constants in exchanged order are recognised as the zone already stored, and the
    // flag reports that nothing new was found.
    treor::MonoclinicZoneSearch(x, y, 0.003f, par, count, flag);
    EXPECT_FALSE(flag);
    x = 0.03f;
    y = 0.01f;
    treor::MonoclinicZoneSearch(x, y, 0.001f, par, count, flag);
    EXPECT_FLOAT_EQ(par(1, 3), 0.001f);  // the smaller cross constant first
}

// ---------------------------------------------------------------- line counters
TEST(LineCounters, OrthogonalAndMonoclinicTolerances) {
    lib::Table<int, treor::kMaxTestLines> ic;
    ic(1) = 1020;  // exactly ID1 = 20 away from the (100) value 1000
    int count = -1;
    // A distance equal to the tolerance counts in the orthogonal counter but not in the monoclinic
    // one, so the two calls differ on the same line and constants.
    treor::CountLinesOrthogonal(0.01f, 0.03f, 0.05f, 1, 1100, count, ic, 20, 40, 5000);
    EXPECT_EQ(count, 1);
    treor::CountLinesMonoclinic(ic, 0.01f, 0.03f, 0.05f, 0.0f, 1, 1100, count, 20, 40, 5000);
    EXPECT_EQ(count, 0);
    // 0.0009999: rounded to 100 units in the orthogonal counter, truncated to 99.
    ic(1) = 120;
    treor::CountLinesOrthogonal(0.0009999f, 0.03f, 0.05f, 1, 200, count, ic, 20, 40, 5000);
    EXPECT_EQ(count, 1);
    treor::CountLinesMonoclinic(ic, 0.0009999f, 0.03f, 0.05f, 0.0f, 1, 200, count, 20, 40, 5000);
    EXPECT_EQ(count, 0);
    // A monoclinic cross term: (-1,0,1) = 1000 + 5000 - 400.
    ic(1) = 5600;
    // With plus signs (1,0,1) would lie at 6400, beyond the limit of 6000, so this line can be
    // matched only through the negative h.
    treor::CountLinesMonoclinic(ic, 0.01f, 0.03f, 0.05f, 0.004f, 1, 6000, count, 20, 40, 5000);
    EXPECT_EQ(count, 1);
}

TEST(LineCounters, TriclinicStages) {
    treor::LineTable T1;
    // A cubic cell, A = 0.01, seen as triclinic; lines 1..n at N = 1, 2, 3, 4, 5, 6, 8, 9, ...
    const int sums[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22};
    for (int i = 1; i <= 20; ++i) T1(i) = 0.01f * static_cast<float>(sums[i - 1]);
    int count = 0;
    treor::CountLinesTriclinic(T1, 0.01f, 0.01f, 0.01f, 0, 0, 0, T1(20) + 0.0006f, 0.0002f, 0.0004f, 0.05f, 20, 17,
                               count);
    EXPECT_EQ(count, 20);
    // A wrong cell fails in stage 1 on the first 16 lines.
    treor::CountLinesTriclinic(T1, 0.013f, 0.01f, 0.01f, 0, 0, 0, T1(20) + 0.0006f, 0.0002f, 0.0004f, 0.05f, 20, 17,
                               count);
    EXPECT_LT(count, 16);
}

TEST(LineCounters, RectangularZone) {
    bool ok = false;
    float x = 0, y = 0;
    treor::SolveTwoLineZone(1, 0, 0, 1, ok, 0.011f, 0.017f, x, y, 0.001f);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(x, 0.011f);
    EXPECT_FLOAT_EQ(y, 0.017f);
    // The second line is four times the first and agrees with it, yet the pair is refused: both
    // have k = 0, so y cannot be found.
    treor::SolveTwoLineZone(1, 0, 2, 0, ok, 0.011f, 0.044f, x, y, 0.001f);
    EXPECT_FALSE(ok);
    treor::LineTable T1;
    T1(3) = 0.028f;  // (1,1)
    T1(4) = 0.030f;  // in no (h, k) of the zone
    EXPECT_EQ(treor::FirstLineOutsideZone(T1, 0.011f, 0.017f, 2, 0.0002f, 0.0004f, 0.05f), 0);
    EXPECT_EQ(treor::FirstLineOutsideZone(T1, 0.011f, 0.017f, 4, 0.0002f, 0.0004f, 0.05f), 4);
}

}  // namespace
}  // namespace treortest
