// Dense linear algebra of the least-squares fits: Crout LU decomposition with
// implicit partial pivoting, substitution, one step of iterative improvement,
// and the inverse of a normal matrix.
//
// Every matrix is held in fixed 1030 by 1030 column storage: element (i, j),
// counted from 1, lies at (i - 1) + 1030 (j - 1) whatever the order n is, and
// only the leading n by n block is touched. lib::Table<T, 1030, 1030> has
// exactly this layout, so a global table can be passed through data().
//
// The LU routines compute in 32-bit floats with every intermediate rounded
// (the residual of the improvement is the one 64-bit sum); the fits rely on
// these results being the same on every run. Status 0 means success, -1 failure.
#pragma once

#include "lib/table.h"

namespace core {

inline constexpr int kMatrixDim = 1030;  // leading dimension and largest order

using Matrix32 = lib::Table<float, kMatrixDim, kMatrixDim>;
using Matrix64 = lib::Table<double, kMatrixDim, kMatrixDim>;

// Put in place of a pivot that comes out exactly zero: the float nearest 1e-20.
inline constexpr float kTinyPivot = 1.0e-20f;

// a: in the matrix, out its LU factors in place (unit lower L below the
// diagonal, U on and above it) for the rows permuted as indx records; indx(j)
// is the row exchanged with row j (1-based, kMatrixDim entries); d is +1 or -1,
// the parity of the exchanges. -1 when a row has no non-zero element (a and
// indx then unchanged, d = +1) or n > kMatrixDim. A zero pivot becomes
// kTinyPivot and is not a failure.
int LuDecompose(float* a, int n, int* indx, float& d);

// b: in the right-hand side, out the solution for the matrix LuDecompose left
// in a. -1 when a diagonal element of U is exactly zero (b partly overwritten).
int LuBackSubstitute(const float* a, int n, const int* indx, float* b);

// One step of iterative improvement of x for a x = b: a is the matrix itself,
// alud and indx its decomposition. -1 (x unchanged) when the substitution fails.
int ImproveLinearSolution(const float* a, const float* alud, int n, const int* indx, const float* b,
                          float* x);

// am: 64-bit normal matrix in 1030 by 1030 storage, replaced by its inverse
// computed in 32-bit arithmetic. Only the leading min(n, 1030) block is used.
// -1, with am unchanged, when a row is zero or a pivot comes out exactly zero:
// such a matrix has no inverse worth passing on.
int InvertNormalMatrix(double* am, int n);
inline int InvertNormalMatrix(Matrix64& am, int n) {
    return InvertNormalMatrix(am.data(), n);
}

// LuDecompose that also fails (-1) when a pivot came out exactly zero; a then
// holds the factors with kTinyPivot in that place. For the callers that must
// not pass a singular system off as solved.
int luDecomposeStrict(float* a, int n, int* indx, float& d);

// Keep to the 4-lane kernels that every x86-64 has, also where AVX2 is
// present; the results are the same bits either way (tests, benchmarks).
void useBaselineKernels(bool on);

}  // namespace core
