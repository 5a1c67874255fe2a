// Splines, window smoothing, Chebyshev polynomials and the small tabulations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/chebyshev.h"
#include "lib/smoothing.h"
#include "lib/spline.h"
#include "lib/tabulation.h"

namespace {

// As an end slope this value asks for a natural end: the tests that pass it expect a second
// derivative of zero there.
constexpr float kNatural = 1.0e30f;

// With zero ends the one inner equation is 4 * y2[1] / 6 = (0 - 1) - (1 - 0), so y2[1] = -3.
// Halfway along the first interval the chord gives 0.5 and the curvature term adds (0.125 - 0.5) *
// -3 / 6 = 0.1875, together 0.6875.
TEST(Spline, NaturalSplineThroughThreePoints) {
    const float xa[3] = {0, 1, 2}, ya[3] = {0, 1, 0};
    float y2[3];
    lib::SplineSecondDerivatives(xa, ya, 3, kNatural, kNatural, y2);
    EXPECT_EQ(y2[0], 0.0f);
    EXPECT_EQ(y2[1], -3.0f);
    EXPECT_EQ(y2[2], 0.0f);
    const float x[1] = {0.5f};
    float y[1];
    lib::EvaluateSpline(xa, ya, y2, 3, x, y, 1);
    EXPECT_EQ(y[0], 0.6875f);
}

TEST(Spline, StraightLineIsReproducedAndExtrapolated) {
    for (int n : {2, 5}) {  // n = 2: no inner points
        std::vector<float> xa(n), ya(n), y2(n);
        for (int i = 0; i < n; ++i) {
            xa[i] = static_cast<float>(i);
            ya[i] = 2.0f * xa[i] + 1.0f;
        }
        lib::SplineSecondDerivatives(xa.data(), ya.data(), n, kNatural, kNatural, y2.data());
        // The first and last abscissae lie outside the knots for both n, and 1.75 does so for n =
        // 2. There the end interval's polynomial is carried on, so x = 7 must give 15 and not the
        // last knot's value.
        const std::vector<float> x = {-1.0f, 0.5f, 0.9f, 1.75f, 7.0f};
        std::vector<float> y(x.size());
        lib::EvaluateSpline(xa.data(), ya.data(), y2.data(), n, x.data(), y.data(), 5);
        for (size_t k = 0; k < x.size(); ++k)
            EXPECT_NEAR(y[k], 2.0f * x[k] + 1.0f, 1e-5) << n << " at " << x[k];
    }
}

// With the true end slopes the spline is exact for a cubic.
TEST(Spline, ClampedEndsReproduceACubic) {
    // The end slopes passed below are 3x² at 0 and at 3. Natural ends would not do here, since the
    // second derivative of x³ at 3 is 18, not zero.
    const float xa[4] = {0, 1, 2, 3}, ya[4] = {0, 1, 8, 27};
    float y2[4];
    lib::SplineSecondDerivatives(xa, ya, 4, 0.0f, 27.0f, y2);
    const float x[3] = {0.5f, 1.5f, 2.25f};
    float y[3];
    lib::EvaluateSpline(xa, ya, y2, 4, x, y, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(y[k], x[k] * x[k] * x[k], 1e-5) << x[k];
}

TEST(Spline, NothingHappensOutsideItsLimits) {
    const float xa[3] = {0, 1, 2}, ya[3] = {0, 1, 0}, y2[3] = {0, -3, 0};
    float y[1] = {42};
    // An output count of zero must leave y alone; xa only serves as a valid array of abscissae.
    lib::EvaluateSpline(xa, ya, y2, 3, xa, y, 0);
    EXPECT_EQ(y[0], 42.0f);

    // One point above the limit makes the call return without writing. The data are flat, so a
    // computed result would be all zeros and the 9s show that nothing was stored.
    const int n = lib::kMaxSplinePoints + 1;
    std::vector<float> bx(n), by(n, 1.0f), by2(n, 9.0f);
    for (int i = 0; i < n; ++i) bx[i] = static_cast<float>(i);
    lib::SplineSecondDerivatives(bx.data(), by.data(), n, kNatural, kNatural, by2.data());
    EXPECT_EQ(by2[0], 9.0f);
    EXPECT_EQ(by2[n - 1], 9.0f);
}

// One smoothing run: m is the window width in points, and smoothed is what y must hold after the
// call.
struct SmoothCase {
    const char* name;
    int m;
    std::vector<float> y, smoothed;
};

// Near an end the window loses only the points that do not exist, so it becomes lopsided. For m =
// 5 the second value is (1 + 2 + 3 + 4) / 4 = 2.5, while the fourth still has all five points and
// stays 4. A window wider than the data changes nothing.
TEST(SmoothPatternWindow, WindowsShrinkAtTheEnds) {
    const SmoothCase cases[] = {
        {"m = 3", 3, {0, 0, 3, 0, 0}, {0, 1, 1, 1, 0}},
        {"even m = 2 acts as 3", 2, {0, 0, 3, 0, 0}, {0, 1, 1, 1, 0}},
        {"m = 5", 5, {1, 2, 3, 4, 5, 6, 7}, {2, 2.5f, 3, 4, 5, 5.5f, 6}},
        {"m = 1", 1, {0, 0, 3, 0, 0}, {0, 0, 3, 0, 0}},
        {"m = 0", 0, {0, 0, 3, 0, 0}, {0, 0, 3, 0, 0}},
        {"window wider than the data", 9, {0, 0, 3, 0, 0}, {0, 0, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.y.size());
        std::vector<float> x(n), y = c.y;
        // Steps of 0.5 from 10 are exact in binary, which lets x be compared without a tolerance
        // below.
        for (int i = 0; i < n; ++i) x[i] = 10.0f + 0.5f * static_cast<float>(i);
        const auto x0 = x;
        lib::SmoothPatternWindow(x.data(), y.data(), n, c.m);
        EXPECT_EQ(y, c.smoothed) << c.name;
        EXPECT_EQ(x, x0) << c.name;  // equidistant: the means are the points themselves
    }
}

// Smoothing with m = 3 would turn both y[4] and y[5] into 1, so the two checks together show that
// the data were left as they were.
TEST(SmoothPatternWindow, RefusesMorePointsThanItsWorkArrays) {
    const int n = lib::kMaxSmoothPoints + 1;
    std::vector<float> x(n, 1.0f), y(n, 0.0f);
    y[5] = 3.0f;
    lib::SmoothPatternWindow(x.data(), y.data(), n, 3);
    EXPECT_EQ(y[5], 3.0f);
    EXPECT_EQ(y[4], 0.0f);
}

// The argument is mapped from the range 10..30 to u = -1..1: 30 gives 1, where each T_k is 1, and
// 10 gives -1, where the signs alternate. For 23, u = (2 * 23 - 40) / 20 = 0.3.
TEST(ChebyshevPolynomials, EndsAndInterior) {
    float t[10];
    lib::ChebyshevPolynomials(t, 30.0f, 10, 10.0f, 30.0f);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(t[k], 1.0f) << k;
    lib::ChebyshevPolynomials(t, 10.0f, 10, 10.0f, 30.0f);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(t[k], k % 2 == 0 ? 1.0f : -1.0f) << k;
    // u = 0.3: T_k(u) = cos(k acos u)
    lib::ChebyshevPolynomials(t, 23.0f, 10, 10.0f, 30.0f);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(t[k], std::cos(k * std::acos(0.3)), 1e-6) << k;

    // Even with a count of 1 the second element is written: it becomes T_1 = u = 0 at the middle
    // of the range. The array therefore needs room for two values whatever the count.
    float two[2] = {7, 7};
    lib::ChebyshevPolynomials(two, 20.0f, 1, 10.0f, 30.0f);
    EXPECT_EQ(two[0], 1.0f);
    EXPECT_EQ(two[1], 0.0f);
}

// The ends of the fitted line go to indices n + 2 and n + 3, so both arrays must be at least n + 4
// long. Equal limits (0, 0) select the first and last data abscissae; otherwise the line is drawn
// between the limits given.
TEST(LineFits, EndPointsStoredBehindTheData) {
    float x[8] = {1, 2, 3, 4}, y[8] = {5, 7, 9, 11};  // y = 3 + 2x
    lib::FitScaleAndOffset(x, y, 4, 0, 0);
    EXPECT_EQ(x[6], 1.0f);
    EXPECT_EQ(x[7], 4.0f);
    EXPECT_NEAR(y[6], 5.0f, 1e-5);
    EXPECT_NEAR(y[7], 11.0f, 1e-5);
    lib::FitScaleAndOffset(x, y, 4, 0, 10);
    EXPECT_EQ(x[6], 0.0f);
    EXPECT_NEAR(y[6], 3.0f, 1e-5);
    EXPECT_NEAR(y[7], 23.0f, 1e-4);

    // This fit has no offset, so the line passes through the origin: the slope is 2 and the ends
    // at 0 and 5 give 0 and 10.
    float xs[7] = {1, 2, 3}, ys[7] = {2, 4, 6};
    lib::FitScaleFactor(xs, ys, 3, 0, 5);
    EXPECT_EQ(ys[5], 0.0f);
    EXPECT_EQ(ys[6], 10.0f);
}

TEST(ComputePseudoVoigtArrays, HalvesAndComponents) {
    float x[5], y[5];
    // Gaussian left half of width 1, Lorentzian right half of width 2.
    lib::ComputePseudoVoigtArrays(5, x, y, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f);
    const float xs[5] = {-2, -1, 0, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x[i], xs[i]);
    EXPECT_NEAR(y[1], 0.0625f, 1e-6);  // exp(-4 ln 2) one width left
    EXPECT_EQ(y[2], 1.0f);
    EXPECT_NEAR(y[3], 0.5f, 1e-6);  // half maximum half a width right
    // A Lorentzian of full width 2 at distance 2 from the centre: 1 / (1 + 4 * (2 / 2)²) = 0.2.
    EXPECT_NEAR(y[4], 0.2f, 1e-6);
}

TEST(Tabulation, DefaultCountAndKinds) {
    std::vector<float> x(401), y(401, -9.0f);
    // A count of zero asks for the default; the call stores 401 here, so the arrays must already
    // have that length.
    int n = 0;
    lib::TabulateQuarticPolynomial(x.data(), y.data(), n, -1.0f, 1.0f, 1, 0, 0, 0, 2);
    EXPECT_EQ(n, 401);
    EXPECT_EQ(x[0], -1.0f);
    EXPECT_NEAR(x[200], 0.0f, 1e-6);
    EXPECT_NEAR(x[400], 1.0f, 1e-6);
    EXPECT_NEAR(y[200], 1.0f, 1e-6);
    EXPECT_EQ(y[0], 3.0f);

    struct Case {
        int kind;
        float c[5];
        float xlo, xhi;
        std::vector<float> y;
    };
    // Kind 1 is a polynomial: at x = 2, 1 + 2 * 2 + 2⁴ = 21. Kind 4 takes 2.5 as 3 and yields
    // sin²(3 pi x) / (9 sin²(pi x)), which is 1/9 at x = 0.5 and has the limit 1 at whole x, where
    // the quotient itself is 0/0.
    const Case cases[] = {
        {1, {1, 2, 0, 0, 1}, 0, 2, {1, 4, 21}},
        {2, {2, 2, 0, 0, 0}, 0, 2, {0, 2, 2 * std::sqrt(2.0f)}},
        {3, {2, 0.5f, 0, 0, 0}, 0, 2, {2, 2 * std::exp(0.5f), 2 * std::exp(1.0f)}},
        {4, {2.5f, 0, 0, 0, 0}, 0, 1, {1, 1.0f / 9.0f, 1}},  // N = 3 cells
        {7, {1, 1, 1, 1, 1}, 0, 2, {-9, -9, -9}},
    };
    for (const auto& c : cases) {
        std::vector<float> xs(3), ys(3, -9.0f);
        int three = 3;
        lib::TabulateFunctionDefault(c.kind, xs.data(), ys.data(), three, c.xlo, c.xhi, c.c);
        // The abscissae are filled in even for kind 7, which leaves the ordinates at -9.
        EXPECT_EQ(xs[2], c.xhi);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ys[i], c.y[i], 1e-5) << "kind " << c.kind << " point " << i;
    }
}

}  // namespace
