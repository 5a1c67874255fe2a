/*
 * Checks the in-place sorts and the nearest-value search on small hand-made tables and on
 * fixed-seed random data. The sorts work through raw pointers or a Table, and one signed argument
 * carries the order: the sign of the count for the plain sorts, the sign of the key for the tagged
 * and matrix sorts. As they overwrite their input, the tests that compare several orders sort
 * copies or rebuild the arrays. Random results are held against std::sort or a full linear scan.
 */
#include "lib/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(ShellSortReals, SignOfCountChoosesTheOrder) {
    struct Case {
        int n;
        std::vector<float> in, out;
    };
    // The size of n is the number of elements. With 0, 1 or -1 there is nothing to exchange, so
    // {3, 1} must come back unsorted.
    const Case cases[] = {
        {-4, {1, 3, 2, 4}, {4, 3, 2, 1}},
        {4, {1, 3, 2, 4}, {1, 2, 3, 4}},
        {0, {3, 1}, {3, 1}},
        {1, {3, 1}, {3, 1}},
        {-1, {3, 1}, {3, 1}},
    };
    for (const auto& c : cases) {
        auto a = c.in;
        lib::ShellSortReals(a.data(), c.n);
        EXPECT_EQ(a, c.out) << c.n;
    }
}

TEST(ShellSortReals, NotANumberNeverExchanges) {
    // Comparisons with a NaN are false, so neither 3 nor 1 is exchanged with it, and they stay out
    // of order on its two sides.
    std::vector<float> a = {3, std::numeric_limits<float>::quiet_NaN(), 1};
    lib::ShellSortReals(a.data(), 3);
    EXPECT_EQ(a[0], 3.0f);
    EXPECT_TRUE(std::isnan(a[1]));
    EXPECT_EQ(a[2], 1.0f);
}

TEST(ShellSort, RandomArraysComeOutOrdered) {
    std::mt19937 gen(7);
    for (int size : {2, 3, 10, 257, 5000}) {
        std::vector<float> r(size);
        std::vector<int> k(size);
        std::uniform_real_distribution<float> u(-100, 100);
        // A comparison by subtraction would overflow on such keys and give the wrong sign: INT_MAX
        // - INT_MIN is 4294967295.
        std::uniform_int_distribution<int> ui(INT_MIN, INT_MAX);  // differences beyond 32 bits
        for (int i = 0; i < size; ++i) {
            r[i] = u(gen);
            k[i] = ui(gen);
        }
        for (int sign : {1, -1}) {
            auto rs = r;
            auto ks = k;
            lib::ShellSortReals(rs.data(), sign * size);
            lib::ShellSortIntegers(ks.data(), sign * size);
            // Equal elements cannot be told apart in a plain array of numbers, so comparing with
            // std::sort is exact although neither sort promises to keep their order.
            auto re = r;
            auto ke = k;
            if (sign > 0) {
                std::sort(re.begin(), re.end());
                std::sort(ke.begin(), ke.end());
            } else {
                std::sort(re.begin(), re.end(), std::greater<>());
                std::sort(ke.begin(), ke.end(), std::greater<>());
            }
            EXPECT_EQ(rs, re) << size << " " << sign;
            EXPECT_EQ(ks, ke) << size << " " << sign;
        }
    }
}

// One table serves both element types; the small whole numbers in it are exact in float and
// double, so the results can be compared with ==.
template <typename T>
void checkTaggedSort(void (*sort)(T*, T*, int, int)) {
    struct Case {
        int k;
        std::vector<T> a, b;
    };
    // The pairs at the start are (1,5), (2,9), (3,7) and must stay together. For k = -2 the b
    // values 9, 7, 5 bring along 2, 3, 1. The start is already ascending in a, so k = 1 and k = 0
    // expect it unchanged.
    const Case cases[] = {
        {-2, {2, 3, 1}, {9, 7, 5}},                              // by b, descending
        {2, {1, 3, 2}, {5, 7, 9}},                               // by b, ascending
        {1, {1, 2, 3}, {5, 9, 7}},                               // by a, ascending
        {0, {1, 2, 3}, {5, 9, 7}},  {-1, {3, 2, 1}, {7, 9, 5}},  // by a, descending
    };
    for (const auto& c : cases) {
        std::vector<T> a = {1, 2, 3}, b = {5, 9, 7};
        sort(a.data(), b.data(), 3, c.k);
        EXPECT_EQ(a, c.a) << c.k;
        EXPECT_EQ(b, c.b) << c.k;
    }
}

TEST(ShellSortWithTag, KeyAndOrderFromK) {
    checkTaggedSort<float>(lib::ShellSortRealsWithTag);
    checkTaggedSort<double>(lib::ShellSortDoublesWithTag);
}

TEST(SortMatrixColumns, PeakColumnsTravelWhole) {
    // A peak list of 8 rows: two-theta, intensity, widths, shapes, index, multiplicity.
    lib::Table<float, 8, 10> peaks;
    const float twoTheta[5] = {40, 20, 50, 10, 30};
    // Rows 2 to 8 hold ten times the column's two-theta plus the row number, so a cell tells where
    // it came from: 402 is row 2 of the column with 40. A column torn apart by the sort would show
    // at once.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 8; ++r) peaks(r, c) = r == 1 ? twoTheta[c - 1] : twoTheta[c - 1] * 10 + r;
    // The 1 is below every two-theta used, so a sort that reached column 6 would bring it to the
    // front.
    peaks(1, 6) = 1;  // beyond ncol: stays where it is
    lib::SortMatrixColumns(peaks, 8, 5, 1);
    for (int c = 1; c <= 5; ++c) {
        const float t = 10.0f * c;
        EXPECT_EQ(peaks(1, c), t);
        for (int r = 2; r <= 8; ++r) EXPECT_EQ(peaks(r, c), t * 10 + r);
    }
    EXPECT_EQ(peaks(1, 6), 1.0f);

    lib::SortMatrixColumns(peaks, 8, 5, -2);  // by intensity, descending
    EXPECT_EQ(peaks(1, 1), 50.0f);
    // 508 is row 8 of the column with two-theta 50, which has the largest intensity, 502.
    EXPECT_EQ(peaks(8, 1), 508.0f);
    EXPECT_EQ(peaks(1, 5), 10.0f);
}

TEST(SortMatrixColumns, KeyOutsideTheRowsDoesNothing) {
    // Stored column after column: (3,30), (1,10), (2,20). An ascending sort by row 1 would put the
    // 1 into mat[0].
    float mat[6] = {3, 30, 1, 10, 2, 20};  // 2 rows, 3 columns
    for (int key : {0, 3, -3}) {
        lib::SortMatrixColumns(mat, 2, 2, 3, key);
        EXPECT_EQ(mat[0], 3.0f) << key;
    }
    // Key -2 orders by 30, 20, 10, and the row 1 values 3, 2, 1 follow.
    lib::SortMatrixColumns(mat, 2, 2, 3, -2);
    EXPECT_EQ((std::vector<float>(mat, mat + 6)), (std::vector<float>{3, 30, 2, 20, 1, 10}));
}

TEST(FindNearestIndex, GridExamples) {
    std::vector<float> up(2000), down(2000);
    for (int i = 1; i <= 2000; ++i) up[i - 1] = 10.0f + 0.02f * static_cast<float>(i - 1);
    for (int i = 0; i < 2000; ++i) down[i] = up[1999 - i];
    struct Case {
        float value;
        int ascending, descending;
    };
    // Indices count from 1. 12.26 lies 113 steps of 0.02 above 10, hence 114, and 2001 - 114 =
    // 1887 in the reversed table. Values off either end give the end element.
    for (const Case c : {Case{12.26f, 114, 1887}, Case{5, 1, 2000}, Case{100, 2000, 1}}) {
        EXPECT_EQ(lib::FindNearestIndex(c.value, up.data(), 2000), c.ascending) << c.value;
        EXPECT_EQ(lib::FindNearestIndex(c.value, down.data(), 2000), c.descending) << c.value;
    }
    const float one = 3.0f;
    EXPECT_EQ(lib::FindNearestIndex(100.0f, &one, 1), 1);
    // With no elements the index is 0, which is no valid position.
    EXPECT_EQ(lib::FindNearestIndex(100.0f, &one, 0), 0);
}

// On any monotonic table the index found holds a value nearest to the one asked.
TEST(FindNearestIndex, NearestOnRandomMonotonicTables) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> step(0.01f, 2.0f);
    for (int n : {2, 3, 5, 8, 17, 100, 1000, 2047, 2049}) {
        std::vector<float> up(n);
        up[0] = 1;
        for (int i = 1; i < n; ++i) up[i] = up[i - 1] + step(gen);
        std::vector<float> down(up.rbegin(), up.rend());
        std::uniform_real_distribution<float> val(up[0] - 5, up[n - 1] + 5);
        for (int t = 0; t < 300; ++t) {
            const float v = val(gen);
            for (const auto* table : {&up, &down}) {
                const int got = lib::FindNearestIndex(v, table->data(), n);
                // The range is asserted first because got - 1 indexes the table below.
                ASSERT_GE(got, 1);
                ASSERT_LE(got, n);
                float best = std::numeric_limits<float>::max();
                for (float x : *table) best = std::min(best, std::fabs(v - x));
                // The distances are compared, not the indices, so either neighbour passes when a
                // value lies midway between two.
                EXPECT_EQ(std::fabs(v - (*table)[got - 1]), best) << "n " << n << " value " << v;
            }
        }
    }
}

}  // namespace
