// The automatic background's smoothed minimum against numpy, and the
// questions the subtraction commands ask, as FormatReal writes their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corrections/auto_background.h"
#include "corrections/background.h"
#include "corrections/state.h"

namespace {

// The pattern of tools/auto_background_reference.py: whole counts.
float counts(int i) { return static_cast<float>(100 + (i * i) % 53 + (i % 60 < 5 ? 2000 : 0) + i / 3); }

// Points count from 1 and the vector from 0, so point i lands at index i - 1. Point 1 is 100 + 1 +
// 2000 + 0 = 2101, on a peak; point 5 is already off it with 100 + 25 + 0 + 1 = 126.
std::vector<float> countsOf(int n) {
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) y[static_cast<std::size_t>(i - 1)] = counts(i);
    return y;
}

struct Pick {
    int index;
    float value;
};

// ASCYCLES is a global that the tests overwrite, so it is put back to 25 before and after each of
// them.
class SmoothMinimum : public ::testing::Test {
protected:
    void SetUp() override { corrections::ASCYCLES = 25; }
    void TearDown() override { corrections::ASCYCLES = 25; }
};

// Values printed by tools/auto_background_reference.py (numpy float32, fresh
// sums in index order); they must agree to the last bit.
TEST_F(SmoothMinimum, AgreesBitForBitWithTheNumpyComputation) {
    const struct {
        int n, window, cycles, used;
        std::vector<Pick> picks;
    } cases[] = {
        {300, 31, 5, 31,
         {{1, 1313.39954f}, {2, 1182.06628f}, {3, 1051.99963f}, {4, 919.799622f}, {5, 789.199585f},
          {6, 656.732849f}, {7, 526.066223f}, {8, 393.866211f}, {9, 322.997528f}, {10, 255.036346f},
          {25, 126.176994f}, {50, 124.928444f}, {75, 140.090195f}, {100, 142.107574f}, {125, 159.950592f},
          {150, 162.263657f}, {175, 175.055954f}, {200, 180.307755f}, {225, 189.07428f}, {250, 199.344055f},
          {275, 206.601669f}, {291, 229.403091f}, {292, 230.933334f}, {293, 297.23111f}, {294, 430.164459f},
          {295, 563.764465f}, {296, 694.297791f}, {297, 825.23114f}, {298, 956.431091f}, {299, 1087.69775f},
          {300, 1218.96448f}}},
        // A window below 15 points: the ends are extended by 7 copies.
        {40, 5, 3, 5,
         {{1, 1405.49023f}, {2, 1273.54407f}, {3, 1141.56799f}, {7, 612.980652f}, {8, 480.780792f},
          {20, 125.915199f}, {33, 129.682663f}, {38, 123.4048f}, {39, 123.804802f}, {40, 123.538132f}}},
        // 201 on 100 points: 90, made odd.
        {100, 201, 25, 89,
         {{1, 1314.21497f}, {2, 1182.88147f}, {45, 137.266663f}, {50, 133.399994f}, {99, 158.242355f},
          {100, 159.316696f}}},
        {300, 31, 1, 31, {{1, 1347.50757f}, {3, 1086.10754f}, {150, 167.535477f}, {300, 1221.08813f}}},
    };
    for (const auto& c : cases) {
        corrections::ASCYCLES = c.cycles;
        std::vector<float> y = countsOf(c.n);
        // The call writes the width it used back into its argument, hence a copy that may change,
        // and it smooths y in place, hence fresh counts for each row.
        int w = c.window;
        corrections::SmoothMinimumBackground(y, c.n, w);
        EXPECT_EQ(w, c.used) << c.n << " " << c.window;
        for (const Pick& p : c.picks)
            EXPECT_EQ(y[static_cast<std::size_t>(p.index - 1)], p.value) << c.n << " " << c.window << " point " << p.index;
    }
}

TEST_F(SmoothMinimum, WindowRules) {
    // The expected widths fit a cap of nine tenths of the points, cut to a whole number and then
    // lowered to an odd one: 100 points give 90 and so 89, 10 give 9, 2 give 1.8 and so 1. Below
    // the cap an even 200 becomes 199. Windows 2 and -5 come back as they were given.
    const struct {
        int n, window, used;
    } cases[] = {{300, 2, 2}, {300, -5, -5}, {300, 200, 199}, {300, 199, 199}, {100, 201, 89},
                 {300, 3, 3}, {10, 201, 9}, {2, 7, 1}};
    corrections::ASCYCLES = 1;
    for (const auto& c : cases) {
        std::vector<float> y = countsOf(c.n);
        int w = c.window;
        corrections::SmoothMinimumBackground(y, c.n, w);
        EXPECT_EQ(w, c.used) << c.n << " " << c.window;
        // The requested window decides, not the one handed back: 7 on two points returns as 1 but
        // is not held to unchanged counts.
        if (c.window <= 2) {
            EXPECT_EQ(y, countsOf(c.n)) << "no smoothing at all";
        }
    }
}

TEST_F(SmoothMinimum, ConstantPatternStaysAndNoCycleOnlyAverages) {
    std::vector<float> flat(50, 250.0f);
    int w = 21;
    corrections::SmoothMinimumBackground(flat, 50, w);
    EXPECT_EQ(flat, std::vector<float>(50, 250.0f));
    // Without cycles only the 15-point mean is left: point 8 of 1, 2, ... 15
    // and more is their mean 8.
    corrections::ASCYCLES = 0;
    std::vector<float> ramp(30);
    for (int i = 0; i < 30; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    // The width must be above 2, or the ramp would come back without even the final mean.
    w = 9;
    corrections::SmoothMinimumBackground(ramp, 30, w);
    EXPECT_EQ(ramp[7], 8.0f);
    // The sum is 8 + 35 = 43, so the first point rises from 1 to about 2.867.
    EXPECT_EQ(ramp[0], (8.0f * 1.0f + 2 + 3 + 4 + 5 + 6 + 7 + 8) / 15.0f) << "seven copies of the first value";
}

TEST(AutoSubtractQuestion, FactorAsFormatRealWritesIt) {
    // Five decimals, rounded, with no zero before the point and no leading blanks. A number too
    // large for the three places before the point turns its digits into stars but keeps the point.
    EXPECT_EQ(corrections::AutoSubtractQuestion(0.9876543f), "scale = .98765.  Subtract now?");
    EXPECT_EQ(corrections::AutoSubtractQuestion(1.0f), "scale = 1.00000.  Subtract now?");
    EXPECT_EQ(corrections::AutoSubtractQuestion(12.3456789f), "scale = 12.34568.  Subtract now?");
    EXPECT_EQ(corrections::AutoSubtractQuestion(1.0e30f), "scale = ***.*****.  Subtract now?");
}

TEST(SubtractQuestion, ShareAsFormatRealWritesIt) {
    EXPECT_EQ(corrections::SubtractQuestion(23.456f), "Background =23.46 %. Subtract?");
    EXPECT_EQ(corrections::SubtractQuestion(0.5f), "Background =.50 %. Subtract?");
    // Here five places stand before the point, and 1000000 needs seven.
    EXPECT_EQ(corrections::SubtractQuestion(1.0e6f), "Background =*****.** %. Subtract?");
}

}  // namespace
