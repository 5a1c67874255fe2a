// In-place Shell sorts (optionally carrying a second array or whole matrix
// columns) and the nearest-value search in a monotonic table. Elements are
// counted from 1 in the arguments that name them (key rows, results).
#pragma once

#include <cstddef>

#include "lib/table.h"

namespace lib {

// |n| values; ascending when n >= 0, descending when n < 0.
void ShellSortReals(float* a, int n);
void ShellSortIntegers(int* ia, int n);

// n pairs (a(i), b(i)); the key is a when k is -1, 0 or 1, else b, and the
// other array travels with it; ascending when k >= 0, descending when k < 0.
void ShellSortRealsWithTag(float* a, float* b, int n, int k);
void ShellSortDoublesWithTag(double* a, double* b, int n, int k);

// Columns 1..ncol of a column-major matrix with leading dimension ld (element
// (r, c) at (c - 1) ld + r - 1) reordered whole by the value in row |key|;
// ascending when key >= 0. Nothing happens when |key| is not a row 1..nrow
// or nrow exceeds ld.
void SortMatrixColumns(float* mat, int ld, int nrow, int ncol, int key);

// The same on a global table such as PEAKS(8, NPEAKS); ncol is held to the
// table's columns.
template <std::size_t R, std::size_t C>
void SortMatrixColumns(Table<float, R, C>& mat, int nrow, int ncol, int key) {
    SortMatrixColumns(mat.data(), static_cast<int>(R), nrow,
                      ncol > static_cast<int>(C) ? static_cast<int>(C) : ncol, key);
}

// Index 1..n of the element of the monotonic (ascending or descending) table
// x nearest to value, by a power-of-two bisection and a look at both
// neighbours; 0 when n < 1.
int FindNearestIndex(float value, const float* x, int n);

}  // namespace lib
