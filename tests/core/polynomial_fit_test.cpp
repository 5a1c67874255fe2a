/*
 * Runs the plot polynomial fit on small tables of points and compares the coefficients it writes,
 * constant term first, with known values. The return code separates success, 0, from refusal, -1.
 * Most coefficient buffers start with a marker value, because the two kinds of refusal differ in
 * what they leave behind: unusable counts keep the marker, a singular normal matrix replaces it
 * with zeros.
 */
#include "core/polynomial_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FitCase {
    const char* name;
    std::vector<float> x, y;
    // Number of coefficients, one more than the degree: m = 3 with c = {1, 2, 1} is 1 + 2x + x^2,
    // which gives 9 at x = 2.
    int m;
    std::vector<double> c;
    double tolerance;
};

TEST(FitPlotPolynomial, ReproducesExactPolynomials) {
    const FitCase cases[] = {
        {"parabola", {1, 2, 3, 4}, {4, 9, 16, 25}, 3, {1, 2, 1}, 2e-5},
        {"line through origin", {1, 2, 3}, {2, 4, 6}, 2, {0, 2}, 2e-6},
        {"point at x = 0", {0, 1, 2, 3}, {1, 2, 5, 10}, 3, {1, 0, 1}, 2e-5},
    };
    for (const auto& c : cases) {
        std::vector<float> coef(c.m, 99.0f);
        ASSERT_EQ(
            core::FitPlotPolynomial(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), coef.data(), c.m),
            0)
            << c.name;
        for (int k = 0; k < c.m; ++k) EXPECT_NEAR(coef[k], c.c[k], c.tolerance) << c.name << " c" << k + 1;
    }
}

// Noisy points on [0.05, 1] (the range of tan theta in the FWHM plot) against
// numpy.polynomial.polynomial.polyfit in double precision, produced by
// tests/core/least_squares_reference.py.
TEST(FitPlotPolynomial, AgreesWithNumpy) {
    const FitCase cases[] = {
        {"quadratic",
         {0.1143, 0.2995, 0.3106, 0.4893, 0.5385, 0.6029, 0.6248, 0.8187, 0.8557, 0.8964, 0.9144, 0.9711},
         {0.4449, 0.4075, 0.4986, 0.2913, 0.3122, 0.2252, 0.2429, -0.098, -0.1687, -0.124, -0.1695, -0.3096},
         3,
         {0.433349043, 0.361725147, -1.15903697},
         2e-5},
        {"line",
         {0.052, 0.0769, 0.1534, 0.1879, 0.2474, 0.3919, 0.4357, 0.7144, 0.9266},
         {0.3292, 0.3086, 0.4802, 0.4696, 0.443, 0.5803, 0.6945, 0.8041, 1.0897},
         2,
         {0.286798871, 0.821671636},
         2e-6},
    };
    for (const auto& c : cases) {
        std::vector<float> coef(c.m);
        ASSERT_EQ(
            core::FitPlotPolynomial(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), coef.data(), c.m),
            0)
            << c.name;
        for (int k = 0; k < c.m; ++k) EXPECT_NEAR(coef[k], c.c[k], c.tolerance) << c.name << " c" << k + 1;
    }
}

TEST(FitPlotPolynomial, TooFewPointsLeaveTheCoefficientsUntouched) {
    struct Case {
        int n, m;
    };
    const std::vector<float> x(1100, 1.0f), y(1100, 1.0f);
    // Two of these rows have more points than coefficients and are still refused, for m itself: m
    // = 1 and m = 1031. The row 3, 3 shows that as many points as coefficients is not enough.
    for (const Case c : {Case{3, 3}, Case{5, 1}, Case{2, 3}, Case{1100, 1031}}) {
        std::vector<float> coef(1031, 7.0f);
        EXPECT_EQ(core::FitPlotPolynomial(x.data(), y.data(), c.n, coef.data(), c.m), -1)
            << c.n << "," << c.m;
        EXPECT_EQ(coef[0], 7.0f);
        EXPECT_EQ(coef[1], 7.0f);
    }
}

// A zero row (every x = 0) and a zero pivot (one distinct x for a line) both
// fail with the coefficients cleared.
TEST(FitPlotPolynomial, SingularNormalMatrixFailsWithZeroCoefficients) {
    // With x = 2 four times, the line's normal matrix has the rows 4, 8 and 8, 16, whose
    // determinant 64 - 64 is zero.
    const FitCase cases[] = {
        {"all x = 0", {0, 0, 0, 0}, {1, 2, 3, 4}, 3, {0, 0, 0}, 0},
        {"one distinct x", {2, 2, 2, 2}, {1, 2, 3, 4}, 2, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<float> coef(c.m, 5.0f);
        EXPECT_EQ(core::FitPlotPolynomial(c.x.data(), c.y.data(), 4, coef.data(), c.m), -1) << c.name;
        for (int k = 0; k < c.m; ++k) EXPECT_EQ(coef[k], 0.0f) << c.name;
    }
}

}  // namespace
