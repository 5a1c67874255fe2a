// The derivatives of a reflection's 1/d by the six cell parameters, against
// central differences of the textbook 1/d (h' G^-1 h with the direct metric
// G, in double) and the worked monoclinic values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "lib/cell_geometry.h"
#include "lib/laue.h"

namespace patternfittest {
namespace {

using Cell6 = std::array<double, 6>;

// Checks the derivatives of 1/d against an independent double-precision calculation. The function
// here builds the direct metric tensor from the cell, inverts it by cofactors and returns the root
// of the quadratic form in h, k and l. A second helper packs the indices, narrows the cell to
// float and calls the library. The tests compare the two through central differences, then add
// monoclinic reference numbers and cubic closed forms. Edges count in Angstrom and angles in
// degrees throughout.
double textbookInverseD(const Cell6& c, int h, int k, int l) {
    const double rad = 3.14159265358979323846 / 180.0;
    const double ca = std::cos(c[3] * rad), cb = std::cos(c[4] * rad), cg = std::cos(c[5] * rad);
    const double g[3][3] = {{c[0] * c[0], c[0] * c[1] * cg, c[0] * c[2] * cb},
                            {c[0] * c[1] * cg, c[1] * c[1], c[1] * c[2] * ca},
                            {c[0] * c[2] * cb, c[1] * c[2] * ca, c[2] * c[2]}};
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    const double x[3] = {double(h), double(k), double(l)};
    double q2 = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the next two indices cyclically gives each cofactor its sign without a
            // separate factor: i = 0, j = 1 uses rows 2, 0 and columns 1, 2. The roles of i and j
            // are swapped, as a transpose requires, though for a symmetric metric the result is
            // the same.
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            q2 += x[i] * x[j] * (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    // The quadratic form is 1/d squared. For 1 0 0 in a cell with right angles it reduces to
    // 1/a^2, and the root to 1/a.
    return std::sqrt(q2);
}

// Returns the six derivatives in the order a, b, c, alpha, beta, gamma. The cell is rounded to
// float here, which limits how closely the results can match the double-precision reference.
std::array<float, 6> derivatives(int laueClass, int h, int k, int l, const Cell6& c) {
    std::int32_t code = 0;
    lib::PackHklIndex(h, k, l, code);
    const lib::Cell cell = {float(c[0]), float(c[1]), float(c[2]), float(c[3]), float(c[4]), float(c[5])};
    std::array<float, 6> d{};
    lib::CellDSpacingDerivatives(laueClass, code, cell, d);
    return d;
}

struct Case {
    int laueClass;
    Cell6 cell;
};

TEST(SpacingDerivatives, MatchCentralDifferencesForTheClassesWithAFreeAngle) {
    const Case cases[] = {
        {lib::kLaue1bar, {5.1, 6.3, 7.7, 81.0, 97.5, 104.0}},
        {lib::kLaue2mA, {5.1, 6.3, 7.7, 95.0, 90.0, 90.0}},
        {lib::kLaue2mB, {9.5, 7.2, 6.3, 90.0, 104.5, 90.0}},
        {lib::kLaue2mC, {5.1, 6.3, 7.7, 90.0, 90.0, 112.0}},
        {lib::kLaue3barR, {6.0, 6.0, 6.0, 75.0, 75.0, 75.0}},
        {lib::kLaue3mR, {6.0, 6.0, 6.0, 97.0, 97.0, 97.0}},
    };
    // Mixed signs matter because the angles enter through the products hk, hl and kl, whose sign
    // changes the derivative.
    const int reflections[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {-2, 1, 3}, {3, -2, 1}, {1, 2, -2}};
    for (const Case& c : cases)
        for (const auto& r : reflections) {
            const auto d = derivatives(c.laueClass, r[0], r[1], r[2], c.cell);
            const double n = textbookInverseD(c.cell, r[0], r[1], r[2]);
            // All six parameters are compared, including angles that the class holds at 90. For 1
            // 1 1 in class 2mB the derivative by alpha is not zero, and the library has to return
            // it. The rhombohedral cells are likewise varied one parameter at a time, so equal
            // edges are not lumped together.
            for (int m = 0; m < 6; ++m) {
                // A central difference has an error that falls with the square of the step, while
                // a step that is too small loses digits in the subtraction. Angles get the larger
                // step because one degree is a small change in radians.
                const double step = m < 3 ? 1e-4 : 1e-3;  // Angstrom, degrees
                Cell6 up = c.cell, down = c.cell;
                up[m] += step;
                down[m] -= step;
                const double fd = (textbookInverseD(up, r[0], r[1], r[2]) - textbookInverseD(down, r[0], r[1], r[2])) /
                                  (2.0 * step);
                // Float arithmetic: a few units of 1e-7 of 1/d per unit of the parameter.
                EXPECT_NEAR(d[m], fd, 2e-6 * n + 1e-6 * std::fabs(fd))
                    << "class " << c.laueClass << " hkl " << r[0] << r[1] << r[2] << " parameter " << m + 1;
            }
        }
}

TEST(SpacingDerivatives, MonoclinicBeta103) {
    // Central differences of the textbook 1/d (numpy, steps 1e-4 A and 1e-3 deg).
    struct Row {
        int h, k, l;
        double da, dc, dbeta;
    };
    // The last row can be checked by hand: 1/d of 1 0 0 is 1 / (a sin beta), so its derivative by
    // a is -1 / (25 x 0.97437) = -0.04105. The derivative by beta is 0.04739 per radian, or
    // 0.000827 per degree, the unit expected here.
    const Row rows[] = {{1, 0, 1, -0.03520768, -0.014535975, 0.002961665},
                        {1, 0, -1, -0.031601033, -0.0093999008, -0.0013849392},
                        {1, 0, 0, -0.041052164, 0.0, 0.00082708002}};
    for (const Row& r : rows) {
        const auto d = derivatives(lib::kLaue2mB, r.h, r.k, r.l, {5.0, 6.0, 7.0, 90.0, 103.0, 90.0});
        EXPECT_NEAR(d[0], r.da, 2e-7) << r.l;
        // With k = 0 the edge b drops out completely, so an exact zero is required.
        EXPECT_EQ(d[1], 0.0f) << r.l;
        EXPECT_NEAR(d[2], r.dc, 2e-7) << r.l;
        EXPECT_NEAR(d[4], r.dbeta, 2e-8) << r.l;
        // For k = 0 and alpha = gamma = 90 the slopes by alpha and gamma vanish. They may come out
        // of the trigonometric terms as rounding residue, hence a tolerance instead of equality.
        EXPECT_NEAR(d[3], 0.0f, 1e-8) << r.l;
        EXPECT_NEAR(d[5], 0.0f, 1e-8) << r.l;
    }
}

TEST(SpacingDerivatives, CubicEdgesAndTheClassesWithoutAFreeAngle) {
    // d(1/d)/da_i = -h_i^2 / (a^2 sqrt(h^2 + k^2 + l^2)) for a cubic cell.
    const double a = 5.4311;
    const int h = 3, k = 1, l = 2;
    const auto d = derivatives(lib::kLaueM3m, h, k, l, {a, a, a, 90.0, 90.0, 90.0});
    const double root = std::sqrt(14.0);
    EXPECT_NEAR(d[0], -9.0 / (a * a * root), 1e-7);
    EXPECT_NEAR(d[1], -1.0 / (a * a * root), 1e-7);
    EXPECT_NEAR(d[2], -4.0 / (a * a * root), 1e-7);
    // Moving the three edges together is the derivative of sqrt(14) / a, which is -sqrt(14) / a^2,
    // about -0.12685. The separate derivatives have to add up to it.
    EXPECT_NEAR(d[0] + d[1] + d[2], -root / (a * a), 2e-7);
    for (int m = 3; m < 6; ++m) EXPECT_EQ(d[m], 0.0f);

    // 1 0 0 has no b or c dependence.
    const auto e = derivatives(lib::kLaueM3m, 1, 0, 0, {a, a, a, 90.0, 90.0, 90.0});
    EXPECT_EQ(e[1], 0.0f);
    EXPECT_EQ(e[2], 0.0f);

    // Classes whose angles are fixed give no angle derivatives, whatever the cell.
    for (int cls : {lib::kLaueMmm, lib::kLaue4mmm, lib::kLaue6mmm, lib::kLaueM3}) {
        // These angles contradict the classes on purpose: the class alone decides that the angle
        // derivatives are zero.
        const auto f = derivatives(cls, 1, 2, 3, {5.1, 6.3, 7.7, 81.0, 97.5, 104.0});
        for (int m = 3; m < 6; ++m) EXPECT_EQ(f[m], 0.0f) << cls << " " << m;
        // A longer a lowers 1/d whenever h is not zero, so the edge derivatives must still be
        // computed.
        EXPECT_LT(f[0], 0.0f);
    }
}

}  // namespace
}  // namespace patternfittest
