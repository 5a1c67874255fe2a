// The line width the peak search measures on the raw counts, on a sloping
// background and where the data cut its window, and the largest FWHM as a
// limit that a line of exactly that width still meets. Engine only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "peaks/peak_search.h"
#include "peaks/state.h"
#include "tests/peaks/model_pattern.h"

namespace peakstest {
namespace {

TEST(LineWidthOnASlope, WindowReachesThreeRunLengthsEachSide) {
    // r(i) = 1000 + s (i - c) + 1000 exp(-4 ln 2 ((i - c) / 6)^2), i = 1..201,
    // run length 10. The lower end is the smaller mean of the three outermost
    // points of c - 30..c + 30, cut at the data's ends; half height lies
    // halfway from there to r(c). numpy (tools/peak_search_reference.py):
    // at c = 101 the lower end is 855, half height 1427.5 and the crossings
    // 6.70 apart; a window of only 20 points each side gives 905 and 6.46,
    // that is 6. At c = 4 on a rising slope the window is cut by the first
    // point and its upper end, 1145, is the lower one: 5.39 apart (6 with 20
    // points: 5.60); at c = 198 on a falling slope, its mirror image, the same.
    struct Case {
        int centre;
        double slope;
        int width;
    };
    const Case cases[] = {{101, 5.0, 7}, {4, 5.0, 5}, {198, -5.0, 5}};
    for (const Case& c : cases) {
        std::vector<float> r(201);
        for (int i = 1; i <= 201; ++i) {
            const double u = (i - c.centre) / 6.0;
            r[static_cast<std::size_t>(i - 1)] =
                static_cast<float>(1000.0 + c.slope * (i - c.centre) + 1000.0 * std::exp(-4.0 * std::log(2.0) * u * u));
        }
        EXPECT_EQ(peaks::MeasureLineWidth(r, 201, c.centre, 10), c.width) << c.centre;
    }
}

TEST(LineWidthLimit, LineAsWideAsTheLargestFwhmIsListed) {
    // A Gaussian of area 500 and FWHM 0.30 at 25 degrees on 100 counts, 10 to
    // 40 at 0.01, measures 29 steps (its run's length; numpy,
    // tools/peak_search_reference.py): with SRCHMAXFWHM 0.29 it meets the
    // limit and is listed with FWHM 0.29; with 0.28 it is too wide.
    for (const float largest : {0.29f, 0.28f}) {
        core::InitProgramDefaults();
        peaks::SRCHMAXFWHM = largest;
        WriteModelPattern({10.0f, 0.01f, 3001, 40.0f}, [](double x) { return 100.0 + pseudoVoigt(x, 500, 25, 0.30, 0); });
        const int found = peaks::FindPeaks();
        if (largest > 0.285f) {
            ASSERT_EQ(found, 1);
            EXPECT_NEAR(peaks::PEAKS(1, 1), 25.0f, 1e-4f);
            EXPECT_FLOAT_EQ(peaks::PEAKS(3, 1), 0.01f * 29);
        } else {
            EXPECT_EQ(found, 0);
        }
    }
}

}  // namespace
}  // namespace peakstest
