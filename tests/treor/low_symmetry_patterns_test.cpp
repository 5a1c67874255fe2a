// TREOR90 end to end on monoclinic and triclinic patterns computed from
// published cells: each is indexed in the pass of its system, and the
// reduced cell printed after it agrees with an independent reduction of the
// published cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;

// Two-theta lines from tools/powder_lines.py NAME (Cu K-alpha1, the first 25,
// -0.01 .. +0.01 degree errors): baddeleyite P2_1/c, monazite P2_1/n,
// gypsum C2/c, chalcanthite and kyanite P-1. Kyanite has three pairs of lines closer than
// their errors, which swap them: the program takes its lines in the order
// given, so the list must be ascending, or the merge of observed and
// calculated lines counts two of the test lines as unindexed (NIX is 1).
const std::vector<double> kBaddeleyite = {17.4300, 24.0549, 24.4356, 28.1717, 31.4459, 34.1393, 34.3982,
                                          35.2756, 35.8802, 38.3632, 38.5422, 38.8122, 39.4033, 39.9552,
                                          40.6934, 41.1296, 41.3763, 43.7781, 44.8082, 45.4762, 45.4907,
                                          48.9090, 49.2339, 50.0965, 50.5311};
const std::vector<double> kMonazite = {17.0514, 18.4474, 18.9310, 21.2664, 21.6351, 25.1255, 25.3780,
                                       26.9826, 28.3684, 28.7848, 29.1247, 29.8983, 30.2784, 30.7315,
                                       31.1367, 31.2207, 33.5955, 34.4908, 35.8669, 36.6621, 36.8641,
                                       37.3850, 37.6951, 38.4204, 38.4670};
const std::vector<double> kGypsum = {11.6344, 16.5180, 18.6912, 20.7366, 23.3810, 23.4095, 25.0327,
                                     28.1205, 29.1239, 31.0943, 31.1667, 32.0937, 32.7676, 33.3365,
                                     33.3617, 34.5171, 34.6058, 35.3989, 35.9606, 36.2655, 36.6178,
                                     37.3933, 37.9097, 39.3374, 39.5567};
const std::vector<double> kChalcanthite = {8.4659,  15.4358, 15.5782, 16.1513, 16.9684, 17.2011, 18.3115,
                                           18.6529, 18.7510, 18.9750, 20.7166, 22.1682, 22.2493, 22.3868,
                                           23.9540, 24.9076, 25.1274, 25.5816, 25.7627, 26.9220, 27.3351,
                                           27.9970, 28.2815, 29.0831, 29.2396};
const std::vector<double> kKyanite = {11.7355, 13.1938, 14.9898, 16.2278, 18.7609, 19.5201, 20.0370,
                                      20.5990, 20.6352, 22.9409, 23.5876, 23.5914, 23.6060, 23.6647,
                                      25.8202, 26.5463, 27.9446, 27.9729, 27.9836, 27.9913, 28.2695,
                                      29.5270, 29.5357, 30.2593, 30.2653};

struct LowSymmetryCase {
    const char* name;
    const std::vector<double>* lines;
    const char* pass;
    // tools/reduced_cell.py on the published cell: the reduced edges and angles.
    double reduced[6];
    int form;
    const char* system;
};

void PrintTo(const LowSymmetryCase& c, std::ostream* os) {
    *os << c.name;
}

class LowSymmetryPatternTest : public TreorRunTest, public ::testing::WithParamInterface<LowSymmetryCase> {};

TEST_P(LowSymmetryPatternTest, IsIndexedAndReduced) {
    const LowSymmetryCase& c = GetParam();
    // The automatic volume mode: both monoclinic stages, then the triclinic tests.
    ASSERT_EQ(run(writeInput(*c.lines, {"VOL=-2000, END*"}, c.name)), treor::kStatusOk);
    const std::vector<std::string> out = output();
    EXPECT_EQ(treor::STATE.SOLUTIONFOUND, 1);

    const std::size_t promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_NE(promising, std::string::npos);
    std::size_t heading = promising;
    while (heading > 0 && out[heading].rfind(" ** ", 0) != 0) --heading;
    EXPECT_EQ(out[heading].substr(0, 20), c.pass);

    EXPECT_THAT(out, Contains(" The following unit cell reduction is ONLY valid if,"));
    const std::size_t r = LastIndexOf(out, "       *** REDUCED-CELL *** ");
    ASSERT_NE(r, std::string::npos);
    ASSERT_GT(r, promising);
    const std::string& edges = out[r + 1];
    const std::string& angles = out[r + 2];
    ASSERT_EQ(edges.substr(0, 8), "      A=");
    ASSERT_EQ(angles.substr(0, 11), "      ALFA=");
    for (int i = 0; i < 3; ++i) {
        const double a = Field(edges, 9 + 13 * i, 10);
        EXPECT_NEAR(a, c.reduced[i], 0.001 * c.reduced[i]) << edges;
        EXPECT_NEAR(Field(angles, 12 + 14 * i + (i == 2 ? 1 : 0), 8), c.reduced[3 + i], 0.1) << angles;
    }
    EXPECT_EQ(out[r + 6], "      REDUCED FORM NUMBER = " + std::to_string(c.form) + " INT.TAB.1,SECT. 5.1");
    EXPECT_EQ(out[r + 8], "       *** CONVENTIONAL CELL  (METRIC SYMMETRY) *** ");
    EXPECT_EQ(out[r + 9], std::string("      ") + c.system);
    EXPECT_EQ(out[r + 13].substr(0, 39), "      VOLUME OF THE CONVENTIONAL CELL= ");
    // Every line of the reduction goes to the console as well.
    EXPECT_THAT(console, Contains(edges));
    EXPECT_THAT(console, Contains(std::string("      ") + c.system));
}

INSTANTIATE_TEST_SUITE_P(PublishedCells, LowSymmetryPatternTest,
                         ::testing::Values(LowSymmetryCase{"baddeleyite",
                                                           &kBaddeleyite,
                                                           " ** MONOCLINIC TEST ",
                                                           {5.15050, 5.21160, 5.31730, 90.0, 99.23, 90.0},
                                                           33,
                                                           "MONOCLINIC P"},
                                           LowSymmetryCase{"monazite",
                                                           &kMonazite,
                                                           " ** MONOCLINIC TEST ",
                                                           {6.46500, 6.78800, 7.01630, 90.0, 90.0, 103.43},
                                                           34,
                                                           "MONOCLINIC P"},
                                           // The C-centred cell is found whole, as the
                                           // lattice of its own cell (every line of C
                                           // lies on it): tools/reduced_cell.py 6.284
                                           // 15.200 6.523 90 127.41 90 gives 5.67746,
                                           // 6.28400, 15.20000, 90, 90, 65.8679 (here
                                           // its obtuse twin 180 - 65.8679), V 494.90.
                                           LowSymmetryCase{"gypsum",
                                                           &kGypsum,
                                                           " ** MONOCLINIC TEST ",
                                                           {5.67746, 6.28400, 15.20000, 90.0, 90.0, 114.1321},
                                                           34,
                                                           "MONOCLINIC P"},
                                           LowSymmetryCase{"chalcanthite",
                                                           &kChalcanthite,
                                                           " ** TRICLINIC TEST *",
                                                           {5.96810, 6.12240, 10.72230, 77.40, 82.35, 72.67},
                                                           31,
                                                           "TRICLINIC P"},
                                           LowSymmetryCase{"kyanite",
                                                           &kKyanite,
                                                           " ** TRICLINIC TEST *",
                                                           {5.57240, 7.12620, 7.85200, 73.97, 89.99, 78.89},
                                                           31,
                                                           "TRICLINIC P"}));

// The index sequences of the triclinic zone completion, counted by hand from
// their limits (h^2 + k^2 + l^2 within the sum, no triple with its negative).
TEST(TriclinicIndexStepperTest, GivesTheSequencesOfTheZoneCompletion) {
    struct Sequence {
        int hmax, kmax, mode, sumsq, count;
        int first[3][3];
    };
    const Sequence sequences[] = {
        {2, 2, 0, 6, 21, {{0, 0, 1}, {1, 0, 1}, {-1, 0, 1}}},
        {2, 2, 0, 9, 25, {{0, 0, 1}, {1, 0, 1}, {-1, 0, 1}}},
        {3, 3, 1, 9, 39, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {3, 3, 1, 10, 47, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
    };
    for (const Sequence& q : sequences) {
        bool more = false;
        int h = 0, k = 0, l = 0, n = 0;
        while (true) {
            treor::TriclinicIndexStepper(q.hmax, q.kmax, 1, q.mode, q.sumsq, more, h, k, l);
            if (!more) break;
            if (n < 3) {
                EXPECT_EQ(h, q.first[n][0]);
                EXPECT_EQ(k, q.first[n][1]);
                EXPECT_EQ(l, q.first[n][2]);
            }
            EXPECT_FALSE(k < 0 && l == 0);
            ++n;
        }
        EXPECT_EQ(n, q.count) << q.sumsq;
    }
}

}  // namespace
}  // namespace treortest
