/*
 * Checks a table of cylinder absorption factors and the transmission curve interpolated from it.
 * The table is first compared with reference rows and tested for its trends in angle and mu*R; the
 * curve tests then take the reciprocal of each transmission to get back to table units.
 * Interpolation runs in both directions, and above the last row it becomes extrapolation with a
 * console warning. The curve tests share a fixture that captures console output, so they can also
 * require silence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/cylinder_absorption.h"
#include "scratch_files.h"

namespace {

using Transmission = lib::Table<float, lib::kTransmissionPoints>;

// GoogleTest builds a new fixture for each test, so the captured records start afresh and one
// test's warning cannot be counted in another.
class CylinderTransmissionTest : public ::testing::Test {
protected:
    testsupport::ConsoleCapture console_;
};

// Takes the row first and counts both indices from 1, while the array is stored by node first and
// counts from 0.
float astar(int row, int node) { return lib::cylinderdata::absorptionFactors[node - 1][row - 1]; }

// Finds a row by value with a tolerance, because the grid values are not all exact in binary. The
// result 0 means that no row matches; it is not a valid row for astar.
int rowOf(double mur) {
    for (int i = 1; i <= lib::kCylinderMuRRows; ++i)
        if (std::fabs(lib::CylinderMuR(i) - mur) < 1e-4) return i;
    return 0;
}

TEST(CylinderTable, HoldsThePublishedRows) {
    struct Row {
        double mur;
        float a[19];
    };
    const Row rows[] = {
        {0.0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0.1, {1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f, 1.18f,
               1.18f, 1.18f, 1.18f, 1.18f}},
        {0.5, {2.29f, 2.29f, 2.29f, 2.28f, 2.27f, 2.26f, 2.24f, 2.22f, 2.2f, 2.18f, 2.16f, 2.13f, 2.12f, 2.1f, 2.08f,
               2.07f, 2.06f, 2.05f, 2.05f}},
        {1.0, {5.06f, 5.05f, 5.01f, 4.92f, 4.81f, 4.68f, 4.54f, 4.39f, 4.24f, 4.1f, 3.97f, 3.84f, 3.73f, 3.63f, 3.55f,
               3.48f, 3.43f, 3.4f, 3.39f}},
        {2.0, {21.3f, 20.9f, 19.8f, 18.2f, 16.5f, 14.8f, 13.3f, 12, 10.9f, 9.91f, 9.12f, 8.45f, 7.91f, 7.44f, 7.06f,
               6.78f, 6.56f, 6.43f, 6.4f}},
        {4.0, {175, 156, 119, 87.6f, 66.3f, 51.6f, 41.5f, 34.3f, 28.9f, 24.9f, 21.8f, 19.4f, 17.6f, 16, 14.8f, 13.9f,
               13.2f, 12.8f, 12.7f}},
        {8.0, {1530, 974, 507, 299, 200, 144, 109, 85.5f, 69.6f, 58, 49.5f, 43.1f, 38.3f, 34.3f, 31.3f, 29, 27.3f,
               26.1f, 25.8f}},
        {10.0, {3050, 1600, 743, 417, 272, 191, 143, 111, 89.7f, 74.2f, 63, 54.3f, 48.2f, 43, 39.1f, 36.1f, 33.9f,
                32.4f, 31.9f}},
        {20.0, {25000, 5790, 2100, 1060, 649, 438, 317, 242, 192, 157, 131, 111, 98.4f, 86.8f, 78.7f, 72.3f, 67.6f,
                64.3f, 63.1f}},
    };
    for (const Row& r : rows) {
        const int i = rowOf(r.mur);
        // Stops the test before a missing row could be used as an index.
        ASSERT_GT(i, 0) << r.mur;
        for (int j = 1; j <= 19; ++j) EXPECT_EQ(astar(i, j), r.a[j - 1]) << "mu*R " << r.mur << " node " << j;
    }
    // The theta = 0 values implied by the interpolation examples.
    EXPECT_EQ(astar(rowOf(7.9), 1), 1474.0f);
    EXPECT_EQ(astar(rowOf(9.0), 1), 2200.0f);
    EXPECT_EQ(astar(rowOf(18.0), 1), 18200.0f);
    EXPECT_EQ(astar(rowOf(19.0), 1), 21400.0f);
}

// The comparisons allow equality because the first two rows are constant in angle. The grid
// changes its step at row 81: up to 8.0 the rows are 0.1 apart, beyond it 1 apart, hence 9.0 in
// row 82 and 20.0 in row 93.
TEST(CylinderTable, FallsWithThetaAndRisesWithMuR) {
    for (int i = 1; i <= lib::kCylinderMuRRows; ++i)
        for (int j = 2; j <= lib::kCylinderThetaNodes; ++j) EXPECT_LE(astar(i, j), astar(i, j - 1)) << i << " " << j;
    for (int j = 1; j <= lib::kCylinderThetaNodes; ++j)
        for (int i = 2; i <= lib::kCylinderMuRRows; ++i) EXPECT_GE(astar(i, j), astar(i - 1, j)) << i << " " << j;
    EXPECT_FLOAT_EQ(lib::CylinderMuR(81), 8.0f);
    EXPECT_FLOAT_EQ(lib::CylinderMuR(82), 9.0f);
    EXPECT_FLOAT_EQ(lib::CylinderMuR(93), 20.0f);
}

TEST_F(CylinderTransmissionTest, InterpolatesTheTable) {
    struct Case {
        float mur;
        int j;
        float astar;  // expected 1 / TRANSM(j)
    };
    // There are 50 curve points to each table node, so j = 451 falls on node 10. For mu*R = 8.05
    // the parabola through the rows 7.9, 8 and 9 gives 1474 + 560 * 0.15 + 100 * 0.15 * 0.05 =
    // 1558.75, where a straight line from 8 to 9 would give 1563.5. For 25 the parabola through
    // 18, 19 and 20 is carried on: 18200 + 3200 * 7 + 200 * 7 * 6 = 49000.
    const Case cases[] = {
        {0.0f, 1, 1.0f},        {0.0f, 901, 1.0f},   {0.0f, 333, 1.0f},    {0.1f, 1, 1.18f},
        {0.1f, 450, 1.18f},     {0.1f, 901, 1.18f},  {1.0f, 1, 5.06f},     {1.0f, 451, 4.1f},
        {1.0f, 901, 3.39f},     {8.05f, 1, 1558.75f}, {25.0f, 1, 49000.0f}, {20.0f, 1, 25000.0f},
    };
    for (const Case& c : cases) {
        Transmission t;
        lib::CylinderTransmission(c.mur, t);
        EXPECT_NEAR(1.0f / t(c.j), c.astar, 2e-5f * c.astar) << "mu*R " << c.mur << " j " << c.j;
    }
}

TEST_F(CylinderTransmissionTest, IsPositiveAndGrowsWithTheAngle) {
    Transmission t;
    lib::CylinderTransmission(3.3f, t);
    for (int j = 2; j <= lib::kTransmissionPoints; ++j) {
        ASSERT_GT(t(j), 0.0f);
        // Transmission grows with the angle, as the table's rows fall.
        EXPECT_GE(t(j), t(j - 1) * (1 - 1e-3f)) << j;
    }
    EXPECT_TRUE(console_.records.empty());
}

// The warning comes once for the call, not once for each curve point. The last row itself, 20,
// still counts as inside the table.
TEST_F(CylinderTransmissionTest, WarnsOnceAboveTheTable) {
    Transmission t;
    lib::CylinderTransmission(25.0f, t);
    ASSERT_EQ(console_.records.size(), 1u);
    EXPECT_EQ(console_.records[0], " *** WARNING mu*R above tabulated values\r\n");
    // Without this the first call's warning would still be there and the silence of the second
    // could not be seen.
    console_.records.clear();
    lib::CylinderTransmission(20.0f, t);
    EXPECT_TRUE(console_.records.empty());
}

}  // namespace
