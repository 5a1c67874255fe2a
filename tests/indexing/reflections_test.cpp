// The reflections of a unit cell in the pattern's range.
#include "indexing/reflections.h"

#include <gtest/gtest.h>

#include "indexing_fixture.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

using peaks::PEAKS;

class Reflections : public IndexingState {
protected:
    // GenerateReflections can correct the wavelength and the centering through its references.
    // Here such corrections end in the by-value parameters, so the test that checks them calls the
    // function directly.
    static int generate(const lib::Cell& cell, int centering, int laue, float wavelength = 1.5406f) {
        return indexing::GenerateReflections(cell, wavelength, centering, laue);
    }
    static std::vector<std::string> hkls(int n) {
        std::vector<std::string> out;
        for (int j = 1; j <= n; ++j)
            out.push_back(std::to_string(int(PEAKS(2, j))) + std::to_string(int(PEAKS(3, j))) +
                          std::to_string(int(PEAKS(4, j))));
        return out;
    }
};

TEST_F(Reflections, CubicCellGivesItsLinesAndMultiplicities) {
    const lib::Cell cell{5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
    const int n = generate(cell, 1, 16);
    ASSERT_GE(n, 6);
    // 2 asin(lambda / 2d) in degrees, python3 math, lambda 1.5406.
    const float expected[] = {17.7246f, 25.1684f, 30.9526f, 35.8919f, 40.3012f, 44.3415f};
    // The spacings are 5 / sqrt(h2 + k2 + l2), and the sums 1 to 6 all occur: d is 5 for 001 and 5
    // / sqrt(6) = 2.041 for the sixth line.
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(PEAKS(1, j), expected[j - 1], 2e-3f) << j;
    EXPECT_EQ(hkls(3), (std::vector<std::string>{"001", "011", "111"}));
    const auto log = console.lines();
    const auto at = std::find_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find("    0    0    1    6") != std::string::npos; });
    ASSERT_NE(at, log.end());
    EXPECT_NE(at[1].find("    0    1    1   12"), std::string::npos);
    EXPECT_NE(at[2].find("    1    1    1    8"), std::string::npos);
}

TEST_F(Reflections, CenteringRemovesItsAbsences) {
    const lib::Cell cell{5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
    // The list is generated before hkls reads it, and the minimum keeps entries beyond the
    // returned count out of the comparison.
    EXPECT_EQ(hkls(std::min(2, generate(cell, 5, 16))), (std::vector<std::string>{"111", "002"}));
    EXPECT_EQ(hkls(std::min(2, generate(cell, 6, 16))), (std::vector<std::string>{"011", "002"}));
}

TEST_F(Reflections, CloseLinesAreThinnedAndBadCellsLeaveTheListAlone) {
    // a and b differ so little that 100 and 010 lie within one step.
    const lib::Cell cell{5.0f, 5.001f, 7.0f, 90.0f, 90.0f, 90.0f};
    // At 17.72 degrees a change of 0.001 in 5 moves the line by about 0.0036 degrees, well inside
    // the 0.02 step.
    const int n = generate(cell, 1, 5);
    for (int j = 2; j <= n; ++j) EXPECT_GT(PEAKS(1, j) - PEAKS(1, j - 1), core::CDIF(1)) << j;
    // A marker no real angle can equal: it survives only if the flat cell (gamma 180) is turned
    // down before the list is written.
    PEAKS(1, 1) = -7.0f;
    EXPECT_EQ(generate({5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 180.0f}, 1, 1), 0);
    EXPECT_EQ(PEAKS(1, 1), -7.0f);
    float wavelength = 0.0f;
    int centering = 7;
    indexing::GenerateReflections({5.0f, 5.0f, 5.0f, 80.0f, 80.0f, 80.0f}, wavelength, centering, 9);
    EXPECT_EQ(wavelength, 1.540598f);
    EXPECT_EQ(centering, 1);
}

TEST_F(Reflections, AtMostAThousandReachThePeakList) {
    core::CMAX(1) = 150.0f;
    // So fine a step thins out few lines, which leaves the limit of the list to decide the count.
    core::CDIF(1) = 0.0001f;
    EXPECT_EQ(generate({40.0f, 41.0f, 42.0f, 91.0f, 95.0f, 97.0f}, 1, 1), 1000);
}

}  // namespace
}  // namespace indexingtest
