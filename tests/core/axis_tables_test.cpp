/*
 * Checks ComputeAxisTables, which turns each pattern's grid (CMIN, CDIF, MSTEP, CWAV) into tables
 * of two-theta, d and Q and takes the ends of the d and Q ranges from them. All of this is global
 * state, so SetUp restores the program defaults and puts a three-point grid into column 1 before
 * each test; a test then changes state, recomputes and reads the tables. The main pattern fills
 * PXAXIS, the extra patterns in the columns from 5 on fill MXAXIS.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/axis_tables.h"
#include "core/start_values.h"
#include "core/state.h"
#include "multi/state.h"
#include "patternfit/state.h"

namespace {

using namespace core;

class AxisTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramDefaults();
        setGrid(1, 10.0f, 0.02f, 3, 1.5406f);
    }
    static void setGrid(int col, float cmin, float cdif, int n, float wave) {
        CMIN(col) = cmin;
        CDIF(col) = cdif;
        MSTEP(col) = n;
        // n points span n - 1 steps: 3 points from 10.00 at 0.02 end at 10.04.
        CMAX(col) = cmin + static_cast<float>(n - 1) * cdif;
        CWAV(col) = wave;
    }
};

TEST_F(AxisTablesTest, MainPatternValuesAndRanges) {
    const float sentinel = -7.0f;
    // A spacing is not negative, so a write to these columns would show. Column 3 is left out
    // because it receives the range of column 1.
    for (int k : {2, 4, 9}) DMIN(k) = DMAX(k) = QMIN(k) = QMAX(k) = sentinel;
    ComputeAxisTables();

    EXPECT_FLOAT_EQ(PXAXIS(1, 1), 10.0f);
    EXPECT_FLOAT_EQ(PXAXIS(1, 2), 10.02f);
    EXPECT_FLOAT_EQ(PXAXIS(1, 3), 10.04f);
    // 0.5 x 1.5406 / sin(5 degrees) and 2 pi over it, to five figures.
    EXPECT_NEAR(PXAXIS(2, 1), 8.8382, 5e-5);
    EXPECT_NEAR(PXAXIS(3, 1), 0.71091, 5e-6);
    EXPECT_GT(PXAXIS(2, 1), PXAXIS(2, 3));

    // d falls and Q rises with the angle, so the first point gives DMAX and QMIN, the last one
    // DMIN and QMAX.
    EXPECT_EQ(DMAX(1), PXAXIS(2, 1));
    EXPECT_EQ(QMIN(1), PXAXIS(3, 1));
    EXPECT_EQ(DMIN(1), PXAXIS(2, 3));
    EXPECT_EQ(QMAX(1), PXAXIS(3, 3));
    EXPECT_EQ(DMAX(3), DMAX(1));
    EXPECT_EQ(QMIN(3), QMIN(1));
    EXPECT_EQ(DMIN(3), DMIN(1));
    EXPECT_EQ(QMAX(3), QMAX(1));
    for (int k : {2, 4, 9}) {
        EXPECT_EQ(DMIN(k), sentinel) << k;
        EXPECT_EQ(QMAX(k), sentinel) << k;
    }
}

TEST_F(AxisTablesTest, ZeroShiftMovesEveryTwoTheta) {
    setGrid(5, 20.0f, 0.05f, 2, 1.5406f);
    multi::NMULTI = 1;
    multi::PATTSLOT = 1;
    patternfit::FITZERO = 0.1f;
    ComputeAxisTables();
    EXPECT_FLOAT_EQ(PXAXIS(1, 1), 10.1f);
    EXPECT_FLOAT_EQ(PXAXIS(1, 3), 10.14f);
    EXPECT_FLOAT_EQ(MXAXIS(1, 1, 1), 20.1f);
    EXPECT_FLOAT_EQ(MXAXIS(1, 1, 2), 20.15f);
    // The shift goes into the tables only; were it added to CMIN, each further computation would
    // shift again.
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_LT(PXAXIS(2, 1), 8.8382f);  // larger angle, smaller spacing
}

TEST_F(AxisTablesTest, WavelengthChangesDAndQOnly) {
    ComputeAxisTables();
    const float t = PXAXIS(1, 2), d = PXAXIS(2, 2);
    CWAV(1) = 2 * 1.5406f;
    ComputeAxisTables();
    EXPECT_EQ(PXAXIS(1, 2), t);
    EXPECT_FLOAT_EQ(PXAXIS(2, 2), 2 * d);
}

// At two-theta 0 the sine vanishes: d and Q are 0 there, as below 0, so the
// plot's scaling never meets an infinite or negative spacing.
TEST_F(AxisTablesTest, NoPositiveSineGivesZeroDAndQ) {
    setGrid(1, -0.5f, 0.5f, 3, 1.5406f);
    ComputeAxisTables();
    for (int i : {1, 2}) {
        EXPECT_EQ(PXAXIS(2, i), 0.0f) << i;
        EXPECT_EQ(PXAXIS(3, i), 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(PXAXIS(1, 1), -0.5f);
    EXPECT_GT(PXAXIS(2, 3), 0.0f);
    // DMAX is the d of the first point, not a searched maximum: it is 0 here although point 3 has
    // a positive d.
    EXPECT_EQ(DMAX(1), 0.0f);
    EXPECT_EQ(QMAX(1), PXAXIS(3, 3));
}

TEST_F(AxisTablesTest, ExtraPatternsOnlyWhileSlotSet) {
    setGrid(5, 20.0f, 0.1f, 4, 1.5406f);
    setGrid(6, 30.0f, 0.2f, 2, 0.7093f);
    setGrid(7, 40.0f, 0.1f, 2, 1.5406f);
    // Column 7 has a valid grid but lies beyond the two patterns counted, so its range must keep
    // the sentinel.
    multi::NMULTI = 2;
    const float sentinel = -3.0f;
    MXAXIS(1, 1, 1) = MXAXIS(3, 1, 1) = MXAXIS(4, 2, 1) = sentinel;
    DMIN(5) = DMIN(7) = sentinel;

    multi::PATTSLOT = 0;
    ComputeAxisTables();
    EXPECT_EQ(MXAXIS(1, 1, 1), sentinel);
    EXPECT_EQ(DMIN(5), sentinel);

    multi::PATTSLOT = 1;
    ComputeAxisTables();
    EXPECT_FLOAT_EQ(MXAXIS(1, 1, 4), 20.3f);
    EXPECT_FLOAT_EQ(MXAXIS(2, 1, 2), 30.2f);
    EXPECT_NEAR(MXAXIS(2, 2, 1), 0.5 * 0.7093 / std::sin(15.0 / 57.29578), 1e-5);
    EXPECT_EQ(DMAX(5), MXAXIS(1, 2, 1));
    EXPECT_EQ(QMIN(5), MXAXIS(1, 3, 1));
    EXPECT_EQ(DMIN(5), MXAXIS(1, 2, 4));
    EXPECT_EQ(QMAX(6), MXAXIS(2, 3, 2));
    EXPECT_EQ(MXAXIS(3, 1, 1), sentinel);
    EXPECT_EQ(MXAXIS(4, 2, 1), sentinel);
    EXPECT_EQ(DMIN(7), sentinel);
}

TEST_F(AxisTablesTest, EmptyGridLeavesRangesAlone) {
    DMAX(1) = 5.0f;
    // Without points there is no first or last entry to take a range from.
    MSTEP(1) = 0;
    ComputeAxisTables();
    EXPECT_EQ(DMAX(1), 5.0f);
}

}  // namespace
