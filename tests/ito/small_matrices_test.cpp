/*
 * Checks matinv, which inverts a small matrix in place and returns its determinant and pivots, and
 * movmat, which moves a block between a layout with six rows per column and a dense one. Both work
 * on 36-element arrays filled column by column, so element (i, j) of an n x n matrix, counted from
 * 0, sits at i + n * j. Expected results come from hand calculation, from numpy, or from
 * multiplying the inverse back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ito/routines.h"

namespace {

using ito::Matrix36;
using ito::Pivots6;

// Values fill the array from the front and the rest stays zero; at most 36 may be given. For n =
// 2, {1, 2, 2, 4} means the columns (1, 2) and (2, 4).
Matrix36 packed(std::initializer_list<float> columnByColumn) {
    Matrix36 a{};
    std::size_t i = 0;
    for (float v : columnByColumn) a[i++] = v;
    return a;
}

TEST(Matinv, InvertsOrReportsSingularByTheDeterminant) {
    struct Case {
        int n;
        Matrix36 a;
        // Zero stands for a matrix reported as singular. The cases place the limit between a
        // determinant of 1e-4, reported as 0, and 2e-4, which is still inverted.
        float det;
        Matrix36 inverse;
    };
    const Case cases[] = {
        {1, packed({4.0f}), 4.0f, packed({0.25f})},
        {1, packed({1.0e-4f}), 0.0f, {}},
        {2, packed({1, 2, 2, 4}), 0.0f, {}},
        {2, packed({1.0e-5f, 0, 0, 1}), 0.0f, {}},
        {2, packed({2.0e-4f, 0, 0, 1}), 2.0e-4f, packed({5000, 0, 0, 1})},
        // (1 2; 2 1): determinant -3, inverse (1 -2; -2 1) / -3.
        {2, packed({1, 2, 2, 1}), -3.0f, packed({-1.0f / 3, 2.0f / 3, 2.0f / 3, -1.0f / 3})},
    };
    for (const Case& c : cases) {
        Matrix36 a = c.a;
        Pivots6 l{}, m{};
        // Starts away from zero so that a reported 0 must have been written by matinv.
        float d = -1.0f;
        ito::matinv(a, c.n, d, l, m);
        // The margin is relative for values above 1 and absolute below, so an inverse element of
        // 5000 may be off by 0.005.
        EXPECT_NEAR(d, c.det, 1e-6f * std::max(1.0f, std::abs(c.det)));
        // For a singular matrix just the determinant is checked, not what is left in the array.
        if (c.det == 0.0f) continue;
        for (int i = 0; i < c.n * c.n; ++i) {
            EXPECT_NEAR(a[static_cast<std::size_t>(i)], c.inverse[static_cast<std::size_t>(i)],
                        1e-6f * std::max(1.0f, std::abs(c.inverse[static_cast<std::size_t>(i)])));
        }
    }
}

TEST(Matinv, KeepsTheFirstOfEqualPivotsColumnByColumn) {
    // (1 2; 2 1): the 2 in row 2 of column 1 is met before the 2 of column 2.
    Matrix36 a = packed({1, 2, 2, 1});
    Pivots6 l{}, m{};
    float d = 0.0f;
    ito::matinv(a, 2, d, l, m);
    // Pivot positions count from 1: l holds the row and m the column of the element chosen at the
    // first step.
    EXPECT_EQ(l[0], 2);
    EXPECT_EQ(m[0], 1);
}

// A non-symmetric 5 x 5 matrix; its determinant 2070.5 from numpy.linalg.det.
TEST(Matinv, InvertsANonSymmetricMatrixWithTheSignedDeterminant) {
    const float rows[5][5] = {
        {4, -2, 1, 0.5f, 3}, {1, 5, -1, 2, 0}, {0.5f, 1, 6, -2, 1}, {2, 0, 1, 3, -1}, {-1, 2, 0, 1, 4}};
    Matrix36 a{};
    for (int i = 0; i < 5; ++i) {
        // The table is written row by row, so it is turned into column order here.
        for (int j = 0; j < 5; ++j) a[static_cast<std::size_t>(i + 5 * j)] = rows[i][j];
    }
    Matrix36 inv = a;
    Pivots6 l{}, m{};
    float d = 0.0f;
    ito::matinv(inv, 5, d, l, m);
    EXPECT_NEAR(d, 2070.5f, 2070.5f * 2e-6f);
    // The same matrix with two rows exchanged: the sign changes.
    Matrix36 swapped{};
    for (int i = 0; i < 5; ++i) {
        // Rows 0 and 1 trade places; the others keep theirs.
        for (int j = 0; j < 5; ++j)
            swapped[static_cast<std::size_t>(i + 5 * j)] = rows[i == 0 ? 1 : i == 1 ? 0 : i][j];
    }
    float ds = 0.0f;
    ito::matinv(swapped, 5, ds, l, m);
    EXPECT_NEAR(ds, -2070.5f, 2070.5f * 2e-6f);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            double sum = 0.0;
            // Multiplies the original rows by the inverse, which must give the identity. Summing
            // in double keeps the check from adding float rounding of its own.
            for (int k = 0; k < 5; ++k) sum += double(rows[i][k]) * inv[static_cast<std::size_t>(k + 5 * j)];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 2e-6);
        }
    }
}

TEST(Movmat, PacksAndUnpacksABlockInPlace) {
    Matrix36 w{};
    // Each element holds its index plus 1, so a misplaced value shows where it came from.
    for (int i = 0; i < 36; ++i) w[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    const Matrix36 original = w;
    // Modes 2 and 3 must pack alike and modes 1 and 0 must unpack alike, in all four combinations.
    for (int packMode : {2, 3}) {
        for (int unpackMode : {1, 0}) {
            w = original;
            ito::movmat(packMode, 3, 3, 6, w, w);
            // Packed: the block's columns 1, 7, 13 of the 6 x 6 layout follow each other.
            const float packedBlock[9] = {1, 2, 3, 7, 8, 9, 13, 14, 15};
            for (int i = 0; i < 9; ++i) EXPECT_EQ(w[static_cast<std::size_t>(i)], packedBlock[i]);
            for (int i = 9; i < 36; ++i)
                EXPECT_EQ(w[static_cast<std::size_t>(i)], original[static_cast<std::size_t>(i)]);
            // Source and target overlap, so order matters: writing column 2 back to elements 6 to
            // 8 first would destroy the packed column 3 (13, 14, 15) still stored there.
            ito::movmat(unpackMode, 3, 3, 6, w, w);
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const std::size_t at = static_cast<std::size_t>(i + 6 * j);
                    EXPECT_EQ(w[at], original[at]);
                }
            }
            // Rows 4 to 6 of column 1 lie outside the block and keep the packed column 2.
            EXPECT_EQ(w[3], 7.0f);
            EXPECT_EQ(w[4], 8.0f);
            EXPECT_EQ(w[5], 9.0f);
        }
    }
}

}  // namespace
