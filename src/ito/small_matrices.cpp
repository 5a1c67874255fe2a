// Gauss-Jordan inversion with complete pivoting of a packed N x N matrix
// (N <= 6), and the copy of a block between packed and leading-dimension
// storage, both column by column.
#include <cmath>

#include "ito/routines.h"

namespace ito {

namespace {

constexpr float kSingularPivot = 1.0e-4f;

}  // namespace

// Inverts an N x N matrix (N <= 6) in place by Gauss-Jordan with complete
// pivoting; D is its determinant.
void matinv(Matrix36& A, int N, float& D, Pivots6& L, Pivots6& M) {
    auto a = [&](int i, int j) -> float& { return A[static_cast<std::size_t>(i - 1 + N * (j - 1))]; };
    D = 1.0f;
    for (int k = 1; k <= N; ++k) {
        int& lk = L[static_cast<std::size_t>(k - 1)];
        int& mk = M[static_cast<std::size_t>(k - 1)];
        lk = k;
        mk = k;
        float pivot = a(k, k);
        for (int j = k; j <= N; ++j) {
            for (int i = k; i <= N; ++i) {
                if (std::abs(a(i, j)) > std::abs(pivot)) {
                    pivot = a(i, j);
                    lk = i;
                    mk = j;
                }
            }
        }
        // Exchanges negate what moves out of row or column k, so that the
        // product of the pivots keeps the sign of the determinant.
        if (lk > k) {
            for (int c = 1; c <= N; ++c) {
                const float hold = -a(k, c);
                a(k, c) = a(lk, c);
                a(lk, c) = hold;
            }
        }
        if (mk > k) {
            for (int r = 1; r <= N; ++r) {
                const float hold = -a(r, k);
                a(r, k) = a(r, mk);
                a(r, mk) = hold;
            }
        }
        if (std::abs(pivot) <= kSingularPivot) {
            D = 0.0f;
            return;
        }
        for (int i = 1; i <= N; ++i) {
            if (i != k) a(i, k) = a(i, k) / (-pivot);
        }
        for (int i = 1; i <= N; ++i) {
            if (i == k) continue;
            for (int j = 1; j <= N; ++j) {
                if (j != k) a(i, j) = a(i, k) * a(k, j) + a(i, j);
            }
        }
        for (int j = 1; j <= N; ++j) {
            if (j != k) a(k, j) = a(k, j) / pivot;
        }
        D = D * pivot;
        a(k, k) = 1.0f / pivot;
    }
    for (int k = N - 1; k >= 1; --k) {
        const int lk = L[static_cast<std::size_t>(k - 1)];
        const int mk = M[static_cast<std::size_t>(k - 1)];
        if (lk > k) {
            for (int r = 1; r <= N; ++r) {
                const float hold = a(r, k);
                a(r, k) = -a(r, lk);
                a(r, lk) = hold;
            }
        }
        if (mk > k) {
            for (int c = 1; c <= N; ++c) {
                const float hold = a(k, c);
                a(k, c) = -a(mk, c);
                a(mk, c) = hold;
            }
        }
    }
}

// Packing runs forwards and unpacking backwards, so S and D may be one array.
void movmat(int MODE, int N1, int N2, int LD, Matrix36& S, Matrix36& D) {
    auto packed = [&](int i, int j) { return static_cast<std::size_t>(i - 1 + N1 * (j - 1)); };
    auto spread = [&](int i, int j) { return static_cast<std::size_t>(i - 1 + LD * (j - 1)); };
    if (MODE < 2) {
        for (int j = N2; j >= 1; --j) {
            for (int i = N1; i >= 1; --i) D[spread(i, j)] = S[packed(i, j)];
        }
    } else {
        for (int j = 1; j <= N2; ++j) {
            for (int i = 1; i <= N1; ++i) S[packed(i, j)] = D[spread(i, j)];
        }
    }
}

}  // namespace ito
