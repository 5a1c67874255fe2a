/*
 * Checks the LU decomposition, the substitution, the one-step improvement of a solution and the
 * inversion of a 64-bit matrix through 32-bit factors. LuDecompose overwrites its matrix with both
 * factors and records the row exchanges in indx; the substitution needs these two, and the
 * improvement also needs the matrix as it was, so tests keep a copy. Expected values come from
 * examples small enough to work by hand, from numpy, and from a plain version of the algorithm
 * written here, which the library must match bit for bit.
 */
#include "core/linear_algebra.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using core::kMatrixDim;
using core::Matrix32;
using core::Matrix64;
using Rows = std::vector<std::vector<double>>;

// Elements from one column to the next in storage, whatever the order n: a system of order n
// occupies only the upper left block of the array.
constexpr int LD = kMatrixDim;

// Fills only the block given by rows, converting from indices that start at 0 to the matrix's,
// which start at 1. Entries outside the block keep what they held.
template <typename M>
void setRows(M& a, const Rows& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) a(i + 1, j + 1) = static_cast<float>(rows[i][j]);
}

void setRows64(Matrix64& a, const Rows& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) a(i + 1, j + 1) = rows[i][j];
}

// Stricter than comparing values: 0 and -0 differ, while a NaN equals a NaN of the same bits.
bool sameBits(const float* a, const float* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}
bool sameBits(const double* a, const double* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(double)) == 0;
}

// The decomposition written out step by step as the textbook Crout method
// (row-wise dot products, one column at a time): the blocked, column-wise
// implementation must give the same bits.
int plainCrout(float* a, int n, int* indx, float& d) {
    // Indices start at 1 and columns are contiguous: A(2, 3) is a[1 + LD * 2].
    auto A = [&](int i, int j) -> float& { return a[(i - 1) + LD * (j - 1)]; };
    std::vector<float> vv(n + 1);
    // Set before the search for zero rows, so d is 1 even when the function returns -1.
    d = 1.0f;
    for (int i = 1; i <= n; ++i) {
        // The reciprocal of each row's largest magnitude makes pivot candidates comparable between
        // rows of different scale. A row of zeros has none and ends the function here, before any
        // entry of a has changed.
        float big = 0.0f;
        for (int j = 1; j <= n; ++j)
            if (std::fabs(A(i, j)) > big) big = std::fabs(A(i, j));
        if (big == 0.0f) return -1;
        vv[i] = 1.0f / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            float s = A(i, j);
            // Products are subtracted one at a time in 32 bits. Summing them first, or in another
            // order, would round differently and break the comparison of bits.
            for (int k = 1; k < i; ++k) s = s - A(i, k) * A(k, j);
            A(i, j) = s;
        }
        float big = 0.0f;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            float s = A(i, j);
            for (int k = 1; k < j; ++k) s = s - A(i, k) * A(k, j);
            A(i, j) = s;
            const float dum = vv[i] * std::fabs(s);
            // With >= the last of equal candidates wins, and a column of zeros selects row n. A
            // NaN fails the comparison and is never chosen.
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (imax != j) {
            // The whole row moves, including the multipliers already stored left of column j, so
            // the factors stay those of one consistently permuted matrix.
            for (int k = 1; k <= n; ++k) std::swap(A(imax, k), A(j, k));
            d = -d;
            // Row j is finished after this step, so only the scale of the row moved down to imax
            // is still needed.
            vv[imax] = vv[j];
        }
        // Records the exchange made at step j, not the final place of a row; the substitution has
        // to replay the exchanges in this order.
        indx[j - 1] = imax;
        if (A(j, j) == 0.0f) A(j, j) = 1.0e-20f;
        if (j != n) {
            // Multiplying by the reciprocal can differ in the last bit from dividing by the pivot,
            // so this form is part of what the comparison fixes.
            const float f = 1.0f / A(j, j);
            for (int i = j + 1; i <= n; ++i) A(i, j) = A(i, j) * f;
        }
    }
    return 0;
}

// The inverse column by column through the public substitution.
void plainInverse(const Matrix64& am, int n, Matrix64& out) {
    Matrix32 c;
    // The narrowing to 32 bits comes first, so the result is the inverse of the rounded matrix.
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) c(i, j) = static_cast<float>(am(i, j));
    std::array<int, kMatrixDim> indx;
    float d;
    ASSERT_EQ(core::LuDecompose(c.data(), n, indx.data(), d), 0);
    std::vector<float> col(n);
    for (int j = 1; j <= n; ++j) {
        // The substitution replaces col with the solution, so the unit vector is built afresh for
        // each column.
        std::fill(col.begin(), col.end(), 0.0f);
        col[j - 1] = 1.0f;
        ASSERT_EQ(core::LuBackSubstitute(c.data(), n, indx.data(), col.data()), 0);
        for (int i = 1; i <= n; ++i) out(i, j) = col[i - 1];
    }
}

// The diagonal term steers how often rows are exchanged: a large one keeps the pivots in place.
// Another standard library may draw other numbers from the same seed, which does not matter
// because the reference is computed from the same matrix.
void randomMatrix(Matrix64& a, int n, unsigned seed, double diagonal) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(i, j) = u(gen) + (i == j ? diagonal : 0.0);
}

TEST(LuDecompose, ThreeByThreeWithoutExchange) {
    Matrix32 a;
    // The row scales are 1/2, 1/6 and 1/7, so the candidates in column 1 are 1, 0.67 and 0.29: row
    // 1 stays the pivot although 4 is the larger number.
    setRows(a, {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}});
    std::array<int, kMatrixDim> indx{};
    float d = 0;
    ASSERT_EQ(core::LuDecompose(a.data(), 3, indx.data(), d), 0);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ((std::array<int, 3>{indx[0], indx[1], indx[2]}), (std::array<int, 3>{1, 2, 3}));
    // The upper factor with its diagonal, and below it the multipliers; the unit diagonal of the
    // lower factor is not stored. The last entry is 2 + 1 = 3 after the first step, then 3 -
    // (-1)(-2) = 1.
    const float factors[3][3] = {{2, 1, 1}, {2, -8, -2}, {-1, -1, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(i, j), factors[i - 1][j - 1]) << i << "," << j;
    float b[3] = {5, -2, 9};
    ASSERT_EQ(core::LuBackSubstitute(a.data(), 3, indx.data(), b), 0);
    EXPECT_EQ(b[0], 1.0f);
    EXPECT_EQ(b[1], 1.0f);
    EXPECT_EQ(b[2], 2.0f);
}

// A two by two matrix with the exchanges expected in indx, counted from 1, and d, which is -1
// after an odd number of exchanges.
struct PivotCase {
    const char* name;
    Rows rows;
    std::array<int, 2> indx;
    float d;
};

TEST(LuDecompose, PivotChoiceTakesTheLastOfEqualCandidates) {
    // The last step has one candidate, so indx ends in 2 in each case. For the equal candidates
    // both scaled values are 1 and row 2 is taken; with the larger first row they are 1 and 1/3
    // and row 1 stays.
    const PivotCase cases[] = {
        {"exchanged rows", {{0, 1}, {1, 0}}, {2, 2}, -1.0f},
        {"equal candidates", {{1, 0}, {1, 1}}, {2, 2}, -1.0f},
        {"equal rows", {{1, 2}, {1, 2}}, {2, 2}, -1.0f},
        {"first row larger", {{2, 1}, {1, 3}}, {1, 2}, 1.0f},
    };
    for (const auto& c : cases) {
        Matrix32 a;
        setRows(a, c.rows);
        std::array<int, kMatrixDim> indx{};
        float d = 0;
        ASSERT_EQ(core::LuDecompose(a.data(), 2, indx.data(), d), 0) << c.name;
        EXPECT_EQ(indx[0], c.indx[0]) << c.name;
        EXPECT_EQ(indx[1], c.indx[1]) << c.name;
        EXPECT_EQ(d, c.d) << c.name;
    }
}

TEST(LuDecompose, ZeroPivotBecomesTinyAndSolutionsExplode) {
    Matrix32 a;
    setRows(a, {{1, 2}, {1, 2}});
    std::array<int, kMatrixDim> indx{};
    float d = 0;
    ASSERT_EQ(core::LuDecompose(a.data(), 2, indx.data(), d), 0);
    EXPECT_EQ(a(2, 2), core::kTinyPivot);
    EXPECT_EQ(core::kTinyPivot, static_cast<float>(1.0e-20));
    // The second pivot is 2 - 1 * 2 = 0, replaced by 1e-20. The exchange turns b into 0, 1, and
    // dividing that 1 by the tiny pivot gives about 1e20.
    float b[2] = {1, 0};
    ASSERT_EQ(core::LuBackSubstitute(a.data(), 2, indx.data(), b), 0);
    EXPECT_GT(std::fabs(b[1]), 1.0e19f);

    // The first call left factors in a, so the matrix is loaded again. The strict variant reports
    // the zero pivot instead of replacing it.
    setRows(a, {{1, 2}, {1, 2}});
    EXPECT_EQ(core::luDecomposeStrict(a.data(), 2, indx.data(), d), -1);
}

TEST(LuDecompose, ZeroRowFailsAndLeavesEverythingUnchanged) {
    for (int zeroRow : {1, 2, 3}) {
        Matrix32 a;
        setRows(a, {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}});
        // Trying each position matters: a zero row 3 must be found before rows 1 and 2 have been
        // worked on.
        for (int j = 1; j <= 3; ++j) a(zeroRow, j) = 0;
        const Matrix32 before = a;
        std::array<int, kMatrixDim> indx;
        indx.fill(77);
        float d = -1;
        EXPECT_EQ(core::LuDecompose(a.data(), 3, indx.data(), d), -1);
        EXPECT_TRUE(sameBits(a.data(), before.data(), size_t(LD) * LD)) << zeroRow;
        EXPECT_EQ(indx[0], 77);
        // Of the outputs only d is written on this failure; it goes from -1 to 1.
        EXPECT_EQ(d, 1.0f);

        Matrix64 am;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) am(i, j) = before(i, j);
        const Matrix64 amBefore = am;
        EXPECT_EQ(core::InvertNormalMatrix(am, 3), -1);
        EXPECT_TRUE(sameBits(am.data(), amBefore.data(), size_t(LD) * LD));
    }
}

TEST(LinearAlgebra, OrderZeroTouchesNothing) {
    // Zero and negative orders count as an empty system: success, with d set to 1 and the other
    // arguments left as they were.
    for (int n : {0, -3}) {
        Matrix32 a;
        a.fill(5.0f);
        std::array<int, kMatrixDim> indx;
        indx.fill(9);
        float d = -7;
        float b[2] = {3, 4}, x[2] = {1, 2};
        EXPECT_EQ(core::LuDecompose(a.data(), n, indx.data(), d), 0);
        EXPECT_EQ(d, 1.0f);
        EXPECT_EQ(core::LuBackSubstitute(a.data(), n, indx.data(), b), 0);
        EXPECT_EQ(core::ImproveLinearSolution(a.data(), a.data(), n, indx.data(), b, x), 0);
        Matrix64 am;
        am.fill(5.0);
        EXPECT_EQ(core::InvertNormalMatrix(am, n), 0);
        EXPECT_EQ(a(1, 1), 5.0f);
        EXPECT_EQ(am(1, 1), 5.0);
        EXPECT_EQ(indx[0], 9);
        EXPECT_EQ(b[0], 3.0f);
        EXPECT_EQ(x[0], 1.0f);
    }
}

TEST(LinearAlgebra, OrderAboveStorageIsRefusedByTheLuRoutines) {
    Matrix32 a;
    a.fill(1.0f);
    // The exchange array has room for the excess order, but b holds just two values, so the
    // refusal must come before b is walked through.
    std::array<int, kMatrixDim + 1> indx{};
    float d = 0, b[2] = {1, 1};
    EXPECT_EQ(core::LuDecompose(a.data(), kMatrixDim + 1, indx.data(), d), -1);
    EXPECT_EQ(core::LuBackSubstitute(a.data(), kMatrixDim + 1, indx.data(), b), -1);
    EXPECT_EQ(a(1, 1), 1.0f);
}

TEST(ImproveLinearSolution, OneStepReachesTheSolution) {
    Matrix32 a, alud;
    setRows(a, {{4, 2}, {2, 3}});
    alud = a;
    std::array<int, kMatrixDim> indx;
    float d;
    ASSERT_EQ(core::LuDecompose(alud.data(), 2, indx.data(), d), 0);
    const float b[2] = {1, 2};
    // The residual of this start is 0 and 2 - 1.9 = 0.1. Solving for it gives the correction
    // -0.025, 0.05, which leads to -0.125, 0.75.
    float x[2] = {-0.1f, 0.7f};
    ASSERT_EQ(core::ImproveLinearSolution(a.data(), alud.data(), 2, indx.data(), b, x), 0);
    EXPECT_NEAR(x[0], -0.125f, 1e-7);
    EXPECT_NEAR(x[1], 0.75f, 1e-7);
    EXPECT_EQ(b[0], 1.0f);
    EXPECT_EQ(b[1], 2.0f);
}

TEST(ImproveLinearSolution, FailingSubstitutionLeavesXUnchanged) {
    Matrix32 a, alud;
    setRows(a, {{4, 2}, {2, 3}});
    setRows(alud, {{4, 2}, {0.5, 0}});  // a zero diagonal, as no decomposition leaves it
    const int indx[2] = {1, 2};
    const float b[2] = {1, 2};
    float x[2] = {-0.1f, 0.7f};
    // The correction has to be solved completely before it is added, otherwise a failure would
    // leave x half changed.
    EXPECT_EQ(core::ImproveLinearSolution(a.data(), alud.data(), 2, indx, b, x), -1);
    EXPECT_EQ(x[0], -0.1f);
    EXPECT_EQ(x[1], 0.7f);
}

TEST(InvertNormalMatrix, SmallExamples) {
    struct Case {
        const char* name;
        Rows rows, inverse;
    };
    // The first determinant is 4 * 3 - 2 * 2 = 8, so the inverse is 3/8, -2/8, 4/8. These values
    // are exact in binary, which is why the test can ask for equality.
    const Case cases[] = {
        {"two by two", {{4, 2}, {2, 3}}, {{0.375, -0.25}, {-0.25, 0.5}}},
        {"exchange", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
        // 1 + 1e-10 is 1 in 32 bits: the inverse is that of the rounded matrix
        {"rounded to 32 bits", {{1 + 1.0e-10, 0}, {0, 2}}, {{1, 0}, {0, 0.5}}},
    };
    for (const auto& c : cases) {
        Matrix64 am;
        setRows64(am, c.rows);
        ASSERT_EQ(core::InvertNormalMatrix(am, 2), 0) << c.name;
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) EXPECT_EQ(am(i, j), c.inverse[i - 1][j - 1]) << c.name << i << j;
    }
}

// Here a singular matrix is an error, whereas LuDecompose goes on with a tiny pivot. The inversion
// must not store anything into am until it is sure to succeed.
TEST(InvertNormalMatrix, ZeroPivotIsAFailureWithTheMatrixUnchanged) {
    Matrix64 am;
    setRows64(am, {{1, 2}, {1, 2}});
    am(3, 3) = 8;  // outside the block: never touched
    const Matrix64 before = am;
    EXPECT_EQ(core::InvertNormalMatrix(am, 2), -1);
    EXPECT_TRUE(sameBits(am.data(), before.data(), size_t(LD) * LD));
}

// Reference inverses of random well-conditioned normal matrices (B'B + n/2 I,
// rounded to 3 decimals) from numpy.linalg.inv in double precision, produced by
// tests/core/least_squares_reference.py.
TEST(InvertNormalMatrix, AgreesWithNumpy) {
    struct Case {
        Rows a, inverse;
    };
    const Case cases[] = {
        {{{2.662, -0.912, -0.128}, {-0.912, 2.721, 0.571}, {-0.128, 0.571, 2.892}},
         {{0.424650994, 0.144368112, -0.00970915094},
          {0.144368112, 0.432477866, -0.0789992196},
          {-0.00970915094, -0.0789992196, 0.360949441}}},
        {{{4.664, -0.949, 0.85, -0.79, 0.439},
          {-0.949, 4.185, 0.06, -0.621, 0.631},
          {0.85, 0.06, 3.373, -1.009, 0.814},
          {-0.79, -0.621, -1.009, 4.573, -1.065},
          {0.439, 0.631, 0.814, -1.065, 4.214}},
         {{0.243822531, 0.063872576, -0.0476920695, 0.0364179435, -0.0165484652},
          {0.063872576, 0.264632872, -0.000524170584, 0.0383580908, -0.0364844238},
          {-0.0476920695, -0.000524170584, 0.336081708, 0.0551460393, -0.0459355501},
          {0.0364179435, 0.0383580908, 0.0551460393, 0.252502353, 0.0436247504},
          {-0.0165484652, -0.0364844238, -0.0459355501, 0.0436247504, 0.264389735}}},
        {{{5.538, 0.18, -0.001, -0.011, -0.47, -0.626, 0.083, 0.643},
          {0.18, 4.721, 0.467, -0.234, 0.057, -0.012, 0.467, 0.759},
          {-0.001, 0.467, 7.476, 1.366, -1.711, 0.925, -0.993, 0.503},
          {-0.011, -0.234, 1.366, 5.37, -0.841, 0.635, -1.126, -0.148},
          {-0.47, 0.057, -1.711, -0.841, 7.462, 1.13, 0.558, 0.591},
          {-0.626, -0.012, 0.925, 0.635, 1.13, 5.713, -1.096, 0.799},
          {0.083, 0.467, -0.993, -1.126, 0.558, -1.096, 6.272, -0.502},
          {0.643, 0.759, 0.503, -0.148, 0.591, 0.799, -0.502, 7.363}},
         {{0.186166728, -0.00423635652, 0.0015662553, -0.0017788625, 0.0103658797, 0.0207576185,
           -0.00104479812, -0.0191195125},
          {-0.00423635652, 0.219548922, -0.0169672919, 0.00884022002, -0.00193073705, 0.00166310937,
           -0.0187068636, -0.0222259077},
          {0.0015662553, -0.0169672919, 0.153593664, -0.0289492335, 0.0357667669, -0.0250382141, 0.0121018094,
           -0.00879105593},
          {-0.0017788625, 0.00884022002, -0.0289492335, 0.20454859, 0.0161530925, -0.0171980085, 0.0276853923,
           0.0077905114},
          {0.0103658797, -0.00193073705, 0.0357667669, 0.0161530925, 0.152217055, -0.0372919893,
           -0.0124376223, -0.0118440206},
          {0.0207576185, 0.00166310937, -0.0250382141, -0.0171980085, -0.0372919893, 0.198666909, 0.029207495,
           -0.0171932181},
          {-0.00104479812, -0.0187068636, 0.0121018094, 0.0276853923, -0.0124376223, 0.029207495, 0.174862618,
           0.0115001254},
          {-0.0191195125, -0.0222259077, -0.00879105593, 0.0077905114, -0.0118440206, -0.0171932181,
           0.0115001254, 0.144132618}}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.a.size());
        Matrix64 am;
        setRows64(am, c.a);
        ASSERT_EQ(core::InvertNormalMatrix(am, n), 0);
        // The bound reflects the 32-bit arithmetic inside: floats near 0.4 are 3e-8 apart, and
        // rounding errors add up over the steps.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_NEAR(am(i, j), c.inverse[i - 1][j - 1], 3e-7) << n << ":" << i << j;
    }
}

// A nonsymmetric system solved by numpy.linalg.solve (same script).
TEST(LuBackSubstitute, SolutionAgreesWithNumpyAndImproves) {
    const Rows rows = {{6.63, -3.91, 3.68, 0.15, -1.57, -0.09}, {-1.05, 6.63, -3.95, -0.99, 1.04, 1.78},
                       {-3.62, 1.86, 8.66, 3.53, -2.21, -1.22}, {-2.89, 4.47, -1.91, 9.25, 3.37, -4.42},
                       {1.0, 0.67, -2.36, 0.48, 5.9, 1.89},     {1.84, 1.38, -2.22, -4.32, 1.92, 4.43}};
    const float b[6] = {1.46f, -4.24f, -1.5f, 0.12f, -6.08f, -4.1f};
    const double expected[6] = {-0.355426874, -1.14851761, -0.994584338, 1.60831518, -1.83089436, 1.44338629};
    Matrix32 a, alud;
    setRows(a, rows);
    alud = a;
    std::array<int, kMatrixDim> indx;
    float d;
    ASSERT_EQ(core::LuDecompose(alud.data(), 6, indx.data(), d), 0);
    float x[6];
    // The substitution overwrites its right-hand side, while the improvement still needs the
    // original b for the residual.
    std::copy(b, b + 6, x);
    ASSERT_EQ(core::LuBackSubstitute(alud.data(), 6, indx.data(), x), 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], expected[i], 2e-6) << i;
    ASSERT_EQ(core::ImproveLinearSolution(a.data(), alud.data(), 6, indx.data(), b, x), 0);
    // After the improvement the bound is five times tighter than the 2e-6 before it, so a step
    // that did nothing useful could fail here.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], expected[i], 4e-7) << i;
}

// The blocked, column-wise decomposition and the all-columns inverse against
// the plain step-by-step algorithm, bit for bit, across block boundaries.
TEST(LinearAlgebra, SameBitsAsThePlainAlgorithm) {
    for (bool baseline : {false, true})
        for (int n : {1, 7, 33, 64, 100, 257}) {
            // The kernel choice is a global switch, set for each size and put back at the end of
            // the pass so that later tests run with the usual kernels.
            core::useBaselineKernels(baseline);
            Matrix64 am;
            randomMatrix(am, n, 1000u + n, n == 257 ? 0.0 : 2.0);  // 257: hardly dominant, many exchanges
            Matrix32 a, ref;
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) a(i, j) = static_cast<float>(am(i, j));
            ref = a;
            std::array<int, kMatrixDim> indx, indxRef;
            float d, dRef;
            ASSERT_EQ(core::LuDecompose(a.data(), n, indx.data(), d), 0);
            ASSERT_EQ(plainCrout(ref.data(), n, indxRef.data(), dRef), 0);
            // The whole storage is compared, not just the block of order n, so a write outside the
            // block fails too.
            EXPECT_TRUE(sameBits(a.data(), ref.data(), size_t(LD) * LD)) << n;
            EXPECT_TRUE(std::equal(indx.begin(), indx.begin() + n, indxRef.begin())) << n;
            EXPECT_EQ(d, dRef);

            // The inversion works in place; am stays as the input for the plain inverse.
            Matrix64 inv = am, invRef;
            ASSERT_EQ(core::InvertNormalMatrix(inv, n), 0);
            plainInverse(am, n, invRef);
            EXPECT_TRUE(sameBits(inv.data(), invRef.data(), size_t(LD) * LD)) << n;
            core::useBaselineKernels(false);
        }
}

// A NaN in the matrix reaches the multipliers: the inverse still follows the
// plain algorithm (NaN where it gives NaN).
TEST(InvertNormalMatrix, NotANumberFollowsThePlainAlgorithm) {
    Matrix64 am;
    // The NaN fails every comparison, so row 2 becomes the first pivot. The exchange moves the NaN
    // below the diagonal, where it becomes a multiplier and spreads into the later columns.
    setRows64(am, {{std::numeric_limits<double>::quiet_NaN(), 1, 0}, {1, 1, 0}, {0, 2, 3}});
    Matrix64 ref;
    plainInverse(am, 3, ref);
    ASSERT_EQ(core::InvertNormalMatrix(am, 3), 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // A NaN is unequal to itself, so EXPECT_EQ would fail even where both results agree.
            if (std::isnan(ref(i, j)))
                EXPECT_TRUE(std::isnan(am(i, j))) << i << j;
            else
                EXPECT_EQ(am(i, j), ref(i, j)) << i << j;
        }
}

// More parameters than the storage holds: the leading 1030 block is inverted,
// exactly as if n were 1030.
TEST(InvertNormalMatrix, OrderAboveStorageInvertsTheLeadingBlock) {
    Matrix64 am;
    // The diagonal 4 exceeds the sum of the other magnitudes in its row, at most 2, so the matrix
    // is well conditioned at full size. The corner entries tie the first and last parameter
    // together, so a block cut too small would change the result.
    for (int i = 1; i <= kMatrixDim; ++i) {
        am(i, i) = 4.0;
        if (i > 1) am(i, i - 1) = am(i - 1, i) = 1.0;
    }
    am(1, kMatrixDim) = am(kMatrixDim, 1) = 0.5;
    Matrix64 big = am, full = am;
    ASSERT_EQ(core::InvertNormalMatrix(big, 1100), 0);
    ASSERT_EQ(core::InvertNormalMatrix(full, kMatrixDim), 0);
    EXPECT_TRUE(sameBits(big.data(), full.data(), size_t(LD) * LD));
    // A sample of rows and columns, including both ends, is enough here; the full product would
    // take over a thousand million multiplications.
    for (int i : {1, 2, 515, kMatrixDim}) {  // rows of am times the inverse give the identity
        for (int j : {1, 3, 515, kMatrixDim}) {
            double s = 0;
            for (int k = 1; k <= kMatrixDim; ++k) s += am(i, k) * big(k, j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-6) << i << "," << j;
        }
    }
}

}  // namespace
