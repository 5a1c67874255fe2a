// The Savitzky-Golay filter against scipy and on the columns it must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corrections/modifications.h"
#include "support/paths.h"

namespace {

// y_i = (7919 i + 104729) mod 1009: the column of tools/modification_reference.py.
float testValue(int i) {
    // For i = 1 this is 112648 mod 1009 = 649. The results are whole numbers from 0 to 1008, which
    // a float holds exactly.
    return static_cast<float>((7919L * i + 104729L) % 1009L);
}

// One line of the reference file: the window length, the point counted from 1, and the smoothed
// value expected there.
struct SavitzkyGolayReference {
    int window, point;
    double value;
};

// A file that cannot be opened gives an empty vector, which the size check in the scipy test then
// reports.
std::vector<SavitzkyGolayReference> savitzkyGolayReference() {
    std::ifstream in(testsupport::fixture("savitzky_golay_reference.txt"));
    std::vector<SavitzkyGolayReference> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SavitzkyGolayReference r{};
        fields >> r.window >> r.point >> r.value;
        out.push_back(r);
    }
    return out;
}

std::vector<float> testColumn(int n) {
    std::vector<float> y(n);
    for (int i = 1; i <= n; ++i) y[i - 1] = testValue(i);
    return y;
}

TEST(SavitzkyGolay, AgreesWithScipyAtEveryInteriorPoint) {
    const std::vector<SavitzkyGolayReference> reference = savitzkyGolayReference();
    // A window w has 101 - w interior points in a column of 100; summed over the odd windows 5 to
    // 25 that is 11 * 101 - 165 = 946.
    ASSERT_EQ(reference.size(), 946u);
    for (int w = 5; w <= 25; w += 2) {
        std::vector<float> y = testColumn(100);
        // The filter takes the window by reference and may replace it, so it gets a copy and the
        // loop counter stays intact.
        int window = w;
        corrections::SavitzkyGolaySmooth(y, 100, window);
        EXPECT_EQ(window, w);
        for (const SavitzkyGolayReference& r : reference) {
            if (r.window != w) continue;
            EXPECT_NEAR(y[r.point - 1], r.value, 1e-6 * std::fabs(r.value) + 1e-5) << w << " " << r.point;
        }
    }
}

TEST(SavitzkyGolay, EndsTakeTheFirstAndLastFullWindow) {
    std::vector<float> y = testColumn(100);
    int window = 25;
    corrections::SavitzkyGolaySmooth(y, 100, window);
    // With window 25 the half width is 12, so the first full window is centred on point 13 and the
    // last on point 88, at indices 12 and 87.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(y[i - 1], y[12]) << i;
    for (int i = 89; i <= 100; ++i) EXPECT_EQ(y[i - 1], y[87]) << i;
    // Guards against a column flattened as a whole, which would pass both loops above.
    EXPECT_NE(y[12], y[13]);
}

TEST(SavitzkyGolay, ReproducesConstantsAndCubics) {
    for (int w = 5; w <= 25; w += 2) {
        std::vector<float> c(60, 42.0f), cubic(60);
        for (int i = 1; i <= 60; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            cubic[i - 1] = 5.0f + 2.0f * t - 0.5f * t * t + 0.1f * t * t * t;
        }
        // The filter works in place, so the exact cubic is copied first.
        const std::vector<float> exact = cubic;
        int window = w;
        corrections::SavitzkyGolaySmooth(c, 60, window);
        for (float v : c) EXPECT_FLOAT_EQ(v, 42.0f) << w;
        window = w;
        corrections::SavitzkyGolaySmooth(cubic, 60, window);
        const int m = (w - 1) / 2;
        // The m points at either end are left out: they repeat the nearest full window's value and
        // do not follow the cubic.
        for (int i = m + 1; i <= 60 - m; ++i) EXPECT_NEAR(cubic[i - 1], exact[i - 1], 2e-4) << w << " " << i;
    }
}

TEST(SavitzkyGolay, UnknownWindowsTakeNineAndShortColumnsStay) {
    std::vector<float> y = testColumn(100), nine = testColumn(100);
    int window = 8, w9 = 9;
    corrections::SavitzkyGolaySmooth(y, 100, window);
    corrections::SavitzkyGolaySmooth(nine, 100, w9);
    // The replacement window is written back to the caller.
    EXPECT_EQ(window, 9);
    EXPECT_EQ(y, nine);

    // Eight points cannot hold one full window of nine, so the column must come back unchanged.
    std::vector<float> shortColumn = testColumn(8);
    window = 9;
    corrections::SavitzkyGolaySmooth(shortColumn, 8, window);
    EXPECT_EQ(shortColumn, testColumn(8));
}

}  // namespace
