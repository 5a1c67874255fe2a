#include "lib/sorting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace lib {

namespace {

// Shell's method on m elements numbered 1..m: halve the gap from m; sift an
// element back by the gap while outOfOrder(j, j + gap) holds. The test is a
// sign of a difference, so a NaN key never moves anything.
template <typename OutOfOrder, typename Exchange>
void shellSort(int m, OutOfOrder outOfOrder, Exchange exchange) {
    int gap = m;
    while (gap > 1) {
        gap /= 2;
        for (int i = 1; i <= m - gap; ++i) {
            for (int j = i; j >= 1 && outOfOrder(j, j + gap); j -= gap) exchange(j, j + gap);
        }
    }
}

template <typename T>
void sortWithTag(T* a, T* b, int n, int k) {
    const T s = k >= 0 ? T(1) : T(-1);
    T* key = (k >= -1 && k <= 1) ? a : b;
    shellSort(
        n, [&](int i, int j) { return (key[i - 1] - key[j - 1]) * s > T(0); },
        [&](int i, int j) {
            std::swap(a[i - 1], a[j - 1]);
            std::swap(b[i - 1], b[j - 1]);
        });
}

}  // namespace

void ShellSortReals(float* a, int n) {
    const float s = n >= 0 ? 1.0f : -1.0f;
    shellSort(
        std::abs(n), [&](int i, int j) { return (a[i - 1] - a[j - 1]) * s > 0.0f; },
        [&](int i, int j) { std::swap(a[i - 1], a[j - 1]); });
}

void ShellSortIntegers(int* ia, int n) {
    // The difference in 64 bits: its sign is right for every pair of keys.
    const std::int64_t s = n >= 0 ? 1 : -1;
    shellSort(
        std::abs(n), [&](int i, int j) { return (static_cast<std::int64_t>(ia[i - 1]) - ia[j - 1]) * s > 0; },
        [&](int i, int j) { std::swap(ia[i - 1], ia[j - 1]); });
}

void ShellSortRealsWithTag(float* a, float* b, int n, int k) {
    sortWithTag(a, b, n, k);
}

void ShellSortDoublesWithTag(double* a, double* b, int n, int k) {
    sortWithTag(a, b, n, k);
}

void SortMatrixColumns(float* mat, int ld, int nrow, int ncol, int key) {
    const int row = std::abs(key);
    if (row < 1 || row > nrow || nrow > ld) return;
    const float s = key >= 0 ? 1.0f : -1.0f;
    auto at = [&](int r, int c) -> float& { return mat[static_cast<std::ptrdiff_t>(c - 1) * ld + (r - 1)]; };
    shellSort(
        ncol, [&](int i, int j) { return (at(row, i) - at(row, j)) * s > 0.0f; },
        [&](int i, int j) {
            for (int r = 1; r <= nrow; ++r) std::swap(at(r, i), at(r, j));
        });
}

int FindNearestIndex(float value, const float* x, int n) {
    if (n < 1) return 0;
    if (n == 1) return 1;
    auto X = [&](int i) { return x[i - 1]; };
    const int dir = X(1) > X(2) ? -1 : 1;
    int p = 1;
    while (p < n) p *= 2;
    int pos = p / 2;
    for (int step = p / 4; step > 0; step /= 2) {
        pos = std::min(pos, n);
        pos += value > X(pos) ? dir * step : -dir * step;
    }
    pos = std::clamp(pos, 1, n);
    const float d0 = std::fabs(value - X(pos));
    if (pos > 1 && d0 > std::fabs(value - X(pos - 1))) return pos - 1;
    if (pos < n && d0 > std::fabs(value - X(pos + 1))) return pos + 1;
    return pos;
}

}  // namespace lib
