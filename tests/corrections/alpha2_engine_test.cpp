// The alpha2 stripping engine alone, without the program: the 15-step row on
// a sharp line at high angle, and a count that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/alpha2_stripping.h"
#include "corrections/state.h"

namespace {

using core::PATTERN;

// Column 1 on start + (i - 1) step, i = 1..n, the counts taken at the exact
// two-theta.
void setObserved(double start, double step, int n, const std::function<double(double)>& counts) {
    core::CMIN(1) = static_cast<float>(start);
    core::CDIF(1) = static_cast<float>(step);
    core::MSTEP(1) = n;
    core::CMAX(1) = static_cast<float>(start + (n - 1) * step);
    for (int i = 1; i <= n; ++i) PATTERN(1, i) = static_cast<float>(counts(start + (i - 1) * step));
}

void strip(int choice) {
    corrections::A2HISTSTEP = choice;
    corrections::A2INTERP = 1;
    corrections::A2RATIO = 0.5f;
    corrections::A2NSTART = 5;
    corrections::StripAlpha2();
}

class Alpha2Engine : public ::testing::Test {
protected:
    void SetUp() override { core::InitProgramDefaults(); }
    // The pattern table outlives the test: no count of it is left for the next.
    void TearDown() override { PATTERN.fill(0.0f); }
};

TEST_F(Alpha2Engine, FifteenStepRowOnASharpLineAtHighAngle) {
    // 100 + 10000 exp(-4 ln 2 ((x - 144) / 0.01)^2) on 140..146 at 0.002:
    // the 15 steps set the alpha2 image of so sharp a line 0.51 to 0.98
    // degree above it, 0.033 degree apart, each apart from the others, and
    // the point under each step's image loses that step's share. numpy, the
    // stripping as a triangular system with the row computed from the
    // emission lines (tools/alpha2_reference.py, strip(x, y, choice=5)), at
    // the points under steps 1 to 9 (from step 10 on the stripped counts end
    // at the floor of 1) and at 144.716, half a FWHM above step 7's image.
    // The float grid and sums stay within 0.03 of numpy.
    setObserved(140.0, 0.002, 3001,
                [](double x) { return 100.0 + 10000.0 * std::exp(-4.0 * std::log(2.0) * std::pow((x - 144.0) / 0.01, 2)); });
    strip(5);
    struct Point {
        int i;
        float stripped;
    };
    const Point points[] = {{2256, 61.647f}, {2273, 60.737f}, {2290, 59.756f}, {2307, 58.599f}, {2323, 56.545f},
                            {2340, 53.421f}, {2357, 49.243f}, {2374, 42.200f}, {2390, 27.152f}, {2359, 55.661f}};
    for (const Point& p : points) EXPECT_NEAR(PATTERN(1, p.i), p.stripped, 0.1f) << p.i;
}

TEST_F(Alpha2Engine, CountThatIsNoNumberStaysOnePoint) {
    // 200 points of 300 counts from 20 degrees at 0.5, point 100 no number:
    // the stripping runs upwards, so the points below it are stripped as
    // without it, and it stays the one point that is no number.
    setObserved(20.0, 0.5, 200, [](double) { return 300.0; });
    strip(4);
    std::vector<float> clean(201);
    for (int i = 1; i <= 200; ++i) clean[static_cast<std::size_t>(i)] = PATTERN(1, i);

    setObserved(20.0, 0.5, 200, [](double) { return 300.0; });
    PATTERN(1, 100) = std::nanf("");
    strip(4);
    EXPECT_FALSE(std::isfinite(PATTERN(1, 100)));
    for (int i = 1; i <= 200; ++i) {
        if (i == 100) continue;
        EXPECT_TRUE(std::isfinite(PATTERN(1, i))) << i;
        EXPECT_GE(PATTERN(1, i), 1.0f) << i;
        if (i < 100) {
            EXPECT_EQ(PATTERN(1, i), clean[static_cast<std::size_t>(i)]) << i;
        }
    }
}

}  // namespace
