// The Fourier transform engine as a band filter, without the program:
// Forward, a Truncate that changes the column, Backward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "fourier/fourier_transform.h"
#include "fourier/state.h"

namespace {

using core::PATTERN;

double value(int j) { return 100.0 + 10.0 * std::cos(2.0 * M_PI * 505.0 * j / 1024.0); }

// Forward, a Truncate that zeroes only the last point, 1000, and Backward, on
// 1000 points of 100 + 10 cos(2 pi 505 j / 1024) at 0.02 from 10 degrees.
// The cosine's coefficients lie beyond point 1000 (frequency 505 is points
// 1011 and 1012): a change to the last point alone is a change, and the
// coefficients Forward stored there go. numpy (rfft of the float counts zero
// filled to 1024, coefficients rounded to float, the sine of frequency 499 at
// point 1000 and points 1001..1024 zeroed, irfft) leaves 0.467 at most over
// points 300..700; keeping the stored coefficients would leave 10.15.
TEST(FourierFilter, TruncateOfTheLastPointAloneDropsTheStoredCoefficients) {
    core::InitProgramDefaults();
    core::CMIN(1) = 10.0f;
    core::CDIF(1) = 0.02f;
    core::MSTEP(1) = 1000;
    core::CMAX(1) = 10.0f + 999.0f * 0.02f;
    for (int j = 1; j <= 1000; ++j) PATTERN(1, j) = static_cast<float>(value(j));
    core::ICUR = 1;
    fourier::FOURIERDIR = 1;
    fourier::FourierTransform();
    ASSERT_NE(PATTERN(1, 1000), 0.0f);
    corrections::TRUNCLOW = 10.0f;
    corrections::TRUNCHIGH = 10.0f + 998.5f * 0.02f;  // points 1 .. 999
    corrections::TruncatePattern();
    ASSERT_EQ(PATTERN(1, 1000), 0.0f);
    ASSERT_NE(PATTERN(1, 999), 0.0f);
    fourier::FOURIERDIR = 2;
    fourier::FourierTransform();
    double largest = 0.0;
    for (int j = 300; j <= 700; ++j) largest = std::max(largest, std::fabs(PATTERN(1, j) - 100.0));
    EXPECT_LT(largest, 0.6);
}

}  // namespace
