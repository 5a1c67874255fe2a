// The reduction of a cell to its reduced cell, its reduced form and the
// conventional cell of its metric symmetry.
#include <gtest/gtest.h>

#include <ostream>

#include "treor/reduction.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

struct ReductionCase {
    const char* name;
    treor::Cell input;
    // From tools/reduced_cell.py (a double-precision Krivy-Gruber reduction of
    // the same cell): the reduced edges, angles and volume.
    double reduced[6], volume;
    int form, lattice;
    int centring;  // conventional volume / reduced volume
};

void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.name;
}

class CellReductionTest : public TreorRunTest, public ::testing::WithParamInterface<ReductionCase> {};

TEST_P(CellReductionTest, GivesTheReducedAndConventionalCell) {
    const ReductionCase& c = GetParam();
    treor::Cell cell = c.input;
    const treor::ReducedCell r = treor::ReduceCellMetric(cell, 0, false);
    ASSERT_TRUE(r.found);
    const float got[6] = {r.reduced.a,     r.reduced.b,    r.reduced.c,
                          r.reduced.alpha, r.reduced.beta, r.reduced.gamma};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.reduced[i], 2e-4) << i;
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(got[i], c.reduced[i], 0.01) << i;
    EXPECT_NEAR(r.reducedVolume, c.volume, 0.02);
    EXPECT_EQ(r.form, c.form);
    EXPECT_EQ(r.lattice, c.lattice);
    EXPECT_NEAR(r.conventionalVolume, c.centring * c.volume, 0.05 * c.centring);
    EXPECT_FLOAT_EQ(cell.a, r.conventional.a);
}

INSTANTIATE_TEST_SUITE_P(
    PublishedCells, CellReductionTest,
    ::testing::Values(ReductionCase{"baddeleyite",
                                    {5.1505f, 5.2116f, 5.3173f, 90.0f, 99.23f, 90.0f},
                                    {5.15050, 5.21160, 5.31730, 90.0, 99.23, 90.0},
                                    140.88,
                                    33,
                                    14,
                                    1},
                      ReductionCase{"chalcanthite",
                                    {6.1224f, 10.7223f, 5.9681f, 82.35f, 107.33f, 102.60f},
                                    {5.96810, 6.12240, 10.72230, 77.40, 82.35, 72.67},
                                    364.01,
                                    31,
                                    11,
                                    1},
                      // The primitive cells (a - b)/2, (a + b)/2, c of the C-centred cells;
                      // gypsum meets D = B/2 and E = F/2 (by hand: 19.74, 19.74 and 7.29, 7.29).
                      ReductionCase{"gypsum",
                                    {8.223878f, 8.223878f, 6.523f, 103.421086f, 103.421086f, 135.077537f},
                                    {5.67746, 6.28400, 8.22388, 67.5388, 81.0135, 65.8679},
                                    247.45,
                                    30,
                                    7,
                                    2},
                      ReductionCase{"diopside",
                                    {6.598801f, 6.598801f, 5.251f, 101.476203f, 101.476203f, 84.797942f},
                                    {5.25100, 6.59880, 6.59880, 84.7979, 78.5238, 78.5238},
                                    219.29,
                                    20,
                                    7,
                                    2},
                      ReductionCase{"kyanite",
                                    {7.1262f, 7.8520f, 5.5724f, 89.99f, 101.11f, 106.03f},
                                    {5.57240, 7.12620, 7.85200, 73.97, 89.99, 78.89},
                                    293.60,
                                    31,
                                    11,
                                    1},
                      ReductionCase{"low-albite",
                                    {7.441969f, 7.710791f, 7.1582f, 107.32365f, 100.434597f, 115.072917f},
                                    {7.15820, 7.44197, 7.71079, 115.0729, 107.3236, 100.4346},
                                    331.99,
                                    44,
                                    11,
                                    1}));

}  // namespace
}  // namespace treortest

namespace treortest {
namespace {

// A monoclinic form with its cross term negated is the same cell, h read as
// -h: the constants of baddeleyite computed with python (WAVE^2/4 times a*^2,
// b*^2, c*^2 and 2 a* c* cos(180 - beta)), beta 99.23 degrees.
TEST(DirectCellTest, MonoclinicCrossTermOfEitherSign) {
    for (const float sign : {1.0f, -1.0f}) {
        treor::Vector6 q;
        q(1) = 0.022958f, q(2) = 0.021846f, q(3) = 0.021541f, q(4) = sign * 0.0071339f;
        treor::Cell cell;
        bool ok = false;
        float volume = 0.0f;
        treor::DirectCellFromReciprocal(q, 1.5405981f, 5, cell, 25.0f, 2000.0f, ok, volume);
        ASSERT_TRUE(ok);
        EXPECT_NEAR(cell.beta * 57.29578f, 99.23, 0.05);
    }
}

}  // namespace
}  // namespace treortest
