// Crout LU with implicit partial pivoting in 32-bit floats, and the inverse of
// a normal matrix through it.
//
// The results are fixed by the scalar algorithm: every element of the factors
// is a(i, j) - a(i, 1) a(1, j) - a(i, 2) a(2, j) - ... in ascending order, each
// product and difference rounded to float. The code below computes exactly
// these roundings in the same order per element, but visits the elements
// column-wise and in blocks so that the inner loops run down the columns of
// the column-major storage and a loaded column is used for several others.
// Only independent elements are ever computed side by side (vector lanes),
// so no sum is reassociated; the build forbids FMA contraction.
#include "core/linear_algebra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace core {

namespace {

constexpr int LD = kMatrixDim;

// Float lanes with element-wise IEEE arithmetic: 4 for every x86-64, 8 where
// the processor has AVX2 (chosen once at run time). Lane width changes how
// many independent elements are computed at once, never a rounding.
typedef float v4 __attribute__((vector_size(16)));
typedef float v8 __attribute__((vector_size(32)));

template <typename V>
constexpr int lanes = static_cast<int>(sizeof(V) / sizeof(float));

#define MORVANE_INLINE inline __attribute__((always_inline))

template <typename V>
MORVANE_INLINE void loadv(V& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}
template <typename V>
MORVANE_INLINE void storev(float* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// Work space of one decomposition or inversion, handed down to the kernels.
struct Scratch {
    std::vector<float> packed;  // strips of a
    std::vector<float> tile;    // the last, partial strip of c
};

// c(i, q) -= a(i, k) b(k, q), k = 0 .. kc-1 in ascending order, for one strip
// of 2 lanes' rows and NC columns, all held in registers while k runs. pk is
// the strip of a packed row-contiguous (pk[k * rows + r]).
template <typename V, int NC>
MORVANE_INLINE void stripKernel(float* c, int ldc, const float* pk, const float* b, int ldb, int kc) {
    constexpr int L = lanes<V>;
    V acc[NC][2];
#pragma GCC unroll 8
    for (int q = 0; q < NC; ++q) {
        loadv(acc[q][0], c + q * ldc);
        loadv(acc[q][1], c + q * ldc + L);
    }
    for (int k = 0; k < kc; ++k, pk += 2 * L) {
        V l0, l1;
        loadv(l0, pk);
        loadv(l1, pk + L);
#pragma GCC unroll 8
        for (int q = 0; q < NC; ++q) {
            const float s = b[k + q * ldb];
            acc[q][0] -= l0 * s;
            acc[q][1] -= l1 * s;
        }
    }
#pragma GCC unroll 8
    for (int q = 0; q < NC; ++q) {
        storev(c + q * ldc, acc[q][0]);
        storev(c + q * ldc + L, acc[q][1]);
    }
}

// Every strip of packed a against every group of 4 columns of b and c.
template <typename V>
MORVANE_INLINE void runStrips(float* c, int ldc, const float* packed, const float* b, int ldb, int strips,
                              int cols, int kc) {
    constexpr int H = 2 * lanes<V>;
    for (int s = 0; s < strips; ++s) {
        const float* pk = packed + static_cast<size_t>(s) * kc * H;
        float* cs = c + s * H;
        int j = 0;
        for (; j + 4 <= cols; j += 4) stripKernel<V, 4>(cs + j * ldc, ldc, pk, b + j * ldb, ldb, kc);
        for (; j < cols; ++j) stripKernel<V, 1>(cs + j * ldc, ldc, pk, b + j * ldb, ldb, kc);
    }
}

// Back substitution of a panel of 8 lanes' columns held row-major
// (panel[i * W + q]): row i needs every later row first, since its sum runs
// in ascending j, so only the columns go side by side. ut holds the rows of U.
template <typename V>
MORVANE_INLINE void runBackSweep(float* panel, const float* ut, int m) {
    constexpr int L = lanes<V>, W = 8 * L;
    for (int i = m - 1; i >= 0; --i) {
        const float* ui = ut + static_cast<size_t>(i) * m;
        float* pi = panel + static_cast<size_t>(i) * W;
        V acc[8];
#pragma GCC unroll 8
        for (int v = 0; v < 8; ++v) loadv(acc[v], pi + v * L);
        for (int j = i + 1; j < m; ++j) {
            const float u = ui[j];
            const float* pj = panel + static_cast<size_t>(j) * W;
#pragma GCC unroll 8
            for (int v = 0; v < 8; ++v) {
                V t;
                loadv(t, pj + v * L);
                acc[v] -= u * t;
            }
        }
        const float diag = ui[i];
#pragma GCC unroll 8
        for (int v = 0; v < 8; ++v) storev(pi + v * L, acc[v] / diag);
    }
}

void runStripsBase(float* c, int ldc, const float* packed, const float* b, int ldb, int strips, int cols,
                   int kc) {
    runStrips<v4>(c, ldc, packed, b, ldb, strips, cols, kc);
}
void runBackSweepBase(float* panel, const float* ut, int m) {
    runBackSweep<v4>(panel, ut, m);
}

// AVX2 without FMA: the same products and differences, 8 lanes wide.
__attribute__((target("avx2"))) void runStripsAvx2(float* c, int ldc, const float* packed, const float* b,
                                                   int ldb, int strips, int cols, int kc) {
    runStrips<v8>(c, ldc, packed, b, ldb, strips, cols, kc);
}
__attribute__((target("avx2"))) void runBackSweepAvx2(float* panel, const float* ut, int m) {
    runBackSweep<v8>(panel, ut, m);
}

struct Kernels {
    int stripRows;   // rows of a packed strip
    int panelWidth;  // columns of a back-substitution panel
    void (*strips)(float*, int, const float*, const float*, int, int, int, int);
    void (*backSweep)(float*, const float*, int);
};

bool baselineOnly = false;

const Kernels& kernels() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const Kernels wide{2 * lanes<v8>, 8 * lanes<v8>, runStripsAvx2, runBackSweepAvx2};
    static const Kernels base{2 * lanes<v4>, 8 * lanes<v4>, runStripsBase, runBackSweepBase};
    return avx2 && !baselineOnly ? wide : base;
}

// c -= a b for a rows x kc, b kc x cols, each element summed in ascending k.
// a is packed into strips first so the kernel reads it contiguously. Rows
// left below the last full strip go through the kernel as a strip padded
// with zeros, on a copy of their part of c; the padding lanes are dropped.
void subtractProducts(float* c, int ldc, const float* a, int lda, const float* b, int ldb, int rows, int cols,
                      int kc, Scratch& scratch) {
    if (kc <= 0 || rows <= 0 || cols <= 0) return;
    const Kernels& kern = kernels();
    const int h = kern.stripRows;
    const int full = rows / h, rest = rows - full * h;
    const int strips = full + (rest > 0 ? 1 : 0);
    scratch.packed.assign(static_cast<size_t>(strips) * kc * h, 0.0f);
    float* out = scratch.packed.data();
    for (int s = 0; s < strips; ++s) {
        const int height = s < full ? h : rest;
        for (int k = 0; k < kc; ++k, out += h) std::memcpy(out, a + s * h + k * lda, height * sizeof(float));
    }
    if (full > 0) kern.strips(c, ldc, scratch.packed.data(), b, ldb, full, cols, kc);
    if (rest > 0) {
        float* tail = c + full * h;
        scratch.tile.assign(static_cast<size_t>(h) * cols, 0.0f);
        for (int q = 0; q < cols; ++q)
            std::memcpy(&scratch.tile[q * h], tail + q * ldc, rest * sizeof(float));
        kern.strips(scratch.tile.data(), h, scratch.packed.data() + static_cast<size_t>(full) * kc * h, b,
                    ldb, 1, cols, kc);
        for (int q = 0; q < cols; ++q)
            std::memcpy(tail + q * ldc, &scratch.tile[q * h], rest * sizeof(float));
    }
}

// x(i, c) -= l(i, k) x(k, c) for rows i in [r0, r1) and k in [k0, i) ascending:
// elimination with the unit lower triangle of l. Rows of x below r0 (and from
// k0) must be final. Rows are taken in chunks: the terms from rows above a
// chunk form one block product, the triangle inside it is done column-wise.
void forwardEliminate(const float* l, int ldl, float* x, int ldx, int cols, int r0, int r1, int k0,
                      Scratch& scratch) {
    constexpr int chunk = 16;
    for (int c0 = r0; c0 < r1; c0 += chunk) {
        const int c1 = std::min(c0 + chunk, r1);
        if (c0 > k0)
            subtractProducts(x + c0, ldx, l + c0 + k0 * ldl, ldl, x + k0, ldx, c1 - c0, cols, c0 - k0,
                             scratch);
        for (int q = 0; q < cols; ++q) {
            float* xq = x + q * ldx;
            for (int k = std::max(c0, k0); k < c1 - 1; ++k) {
                const float xk = xq[k];
                const float* lk = l + k * ldl;
                for (int i = k + 1; i < c1; ++i) xq[i] -= lk[i] * xk;
            }
        }
    }
}

// The decomposition; zeroPivot is set when a pivot had to be replaced.
int decompose(float* a, int n, int* indx, float& d, bool& zeroPivot) {
    d = 1.0f;
    zeroPivot = false;
    if (n <= 0) return 0;
    if (n > kMatrixDim) return -1;

    // Row scales, read column by column. Only a strictly greater magnitude
    // replaces the maximum, so a NaN never does.
    std::array<float, kMatrixDim> vv{};
    for (int j = 0; j < n; ++j) {
        const float* col = a + j * LD;
        for (int i = 0; i < n; ++i) {
            const float v = std::fabs(col[i]);
            if (v > vv[i]) vv[i] = v;
        }
    }
    for (int i = 0; i < n; ++i)
        if (vv[i] == 0.0f) return -1;
    for (int i = 0; i < n; ++i) vv[i] = 1.0f / vv[i];

    // Left-looking by blocks of columns: a block first receives the terms of
    // every column to its left, then its own columns are finished one by one.
    // Row exchanges move partly reduced values together, so they commute with
    // the reordering.
    constexpr int block = 32;
    Scratch scratch;
    for (int j0 = 0; j0 < n; j0 += block) {
        const int j1 = std::min(j0 + block, n);
        float* blk = a + j0 * LD;
        forwardEliminate(a, LD, blk, LD, j1 - j0, 0, j0, 0, scratch);
        subtractProducts(blk + j0, LD, a + j0, LD, blk, LD, n - j0, j1 - j0, j0, scratch);

        for (int j = j0; j < j1; ++j) {
            float* cj = a + j * LD;
            for (int k = j0; k < j; ++k) {
                const float akj = cj[k];
                const float* ck = a + k * LD;
                for (int i = k + 1; i < n; ++i) cj[i] -= ck[i] * akj;
            }
            // Pivot: the largest scaled candidate, the last of equal ones.
            // A column of NaN candidates keeps its own row.
            float big = 0.0f;
            int imax = j;
            for (int i = j; i < n; ++i) {
                const float dum = vv[i] * std::fabs(cj[i]);
                if (dum >= big) {
                    big = dum;
                    imax = i;
                }
            }
            if (imax != j) {
                for (int k = 0; k < n; ++k) std::swap(a[imax + k * LD], a[j + k * LD]);
                d = -d;
                vv[imax] = vv[j];
            }
            indx[j] = imax + 1;
            if (cj[j] == 0.0f) {
                cj[j] = kTinyPivot;
                zeroPivot = true;
            }
            if (j < n - 1) {
                const float f = 1.0f / cj[j];
                for (int i = j + 1; i < n; ++i) cj[i] *= f;
            }
        }
    }
    return 0;
}

bool lowerFactorFinite(const float* c, int m) {
    for (int j = 0; j < m; ++j)
        for (int i = j + 1; i < m; ++i)
            if (!std::isfinite(c[i + j * LD])) return false;
    return true;
}

// Inverse columns through LuBackSubstitute one by one: the reference route,
// taken when the fast one cannot be shown to give the same roundings.
bool invertByColumns(const float* c, int m, const int* indx, double* am) {
    std::vector<float> e(static_cast<size_t>(m) * LD, 0.0f);
    for (int j = 0; j < m; ++j) {
        float* col = e.data() + static_cast<size_t>(j) * LD;
        col[j] = 1.0f;
        if (LuBackSubstitute(c, m, indx, col) < 0) return false;
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) am[i + j * LD] = e[i + static_cast<size_t>(j) * LD];
    return true;
}

// The same columns of the inverse, all at once.
// Forward: for the unit column e(c), the substitution skips the rows before
// the one where its 1 arrives; that row is ii(c), and the columns ordered by
// ii(c) are the permutation that indx applies. In that order column p is
// zero above row p and 1 at p, so the forward pass is an elimination of an
// identity block. The zeros above the diagonal enter only as l * 0 terms,
// which change nothing while l is finite (checked by the caller).
// Back: panels of columns side by side, see runBackSweep.
void invertAllColumns(const float* c, int m, const int* indx, double* am) {
    std::vector<int> ord(m);
    for (int i = 0; i < m; ++i) ord[i] = i;
    for (int i = 0; i < m; ++i) std::swap(ord[i], ord[indx[i] - 1]);

    const size_t mm = static_cast<size_t>(m);
    std::unique_ptr<float[]> x(new float[mm * mm]());  // column p of the ordered identity, ld m
    for (size_t p = 0; p < mm; ++p) x[p + p * mm] = 1.0f;
    Scratch scratch;
    constexpr int block = 64;
    for (int p0 = 0; p0 < m; p0 += block) {
        const int p1 = std::min(p0 + block, m);
        forwardEliminate(c, LD, x.get() + p0 * mm, m, p1 - p0, p0, m, p0, scratch);
    }

    std::unique_ptr<float[]> ut(new float[mm * mm]);  // ut[i][j] = U(i, j), rows contiguous
    constexpr size_t tile = 32;                       // transposed by tiles, both sides in cache
    for (size_t j0 = 0; j0 < mm; j0 += tile)
        for (size_t i0 = 0; i0 <= j0; i0 += tile)
            for (size_t j = j0; j < std::min(j0 + tile, mm); ++j)
                for (size_t i = i0; i < std::min(i0 + tile, j + 1); ++i) ut[i * mm + j] = c[i + j * LD];
    const Kernels& kern = kernels();
    const size_t width = static_cast<size_t>(kern.panelWidth);
    std::vector<float> panel(mm * width);
    for (size_t q0 = 0; q0 < mm; q0 += width) {
        const size_t q1 = std::min(q0 + width, mm);
        std::fill(panel.begin(), panel.end(), 0.0f);  // columns past m stay 0 and are dropped
        for (size_t p = q0; p < q1; ++p)
            for (size_t i = 0; i < mm; ++i) panel[i * width + (p - q0)] = x[i + p * mm];
        kern.backSweep(panel.data(), ut.get(), m);
        for (size_t p = q0; p < q1; ++p) {
            double* col = am + static_cast<size_t>(ord[p]) * LD;
            for (size_t i = 0; i < mm; ++i) col[i] = panel[i * width + (p - q0)];
        }
    }
}

}  // namespace

void useBaselineKernels(bool on) {
    baselineOnly = on;
}

int LuDecompose(float* a, int n, int* indx, float& d) {
    bool zeroPivot = false;
    return decompose(a, n, indx, d, zeroPivot);
}

int luDecomposeStrict(float* a, int n, int* indx, float& d) {
    bool zeroPivot = false;
    const int status = decompose(a, n, indx, d, zeroPivot);
    return (status < 0 || zeroPivot) ? -1 : 0;
}

int LuBackSubstitute(const float* a, int n, const int* indx, float* b) {
    if (n <= 0) return 0;
    if (n > kMatrixDim) return -1;
    // Forward substitution, unscrambling the permutation; ii marks the first
    // non-zero element, so leading zeros of b are skipped (a NaN counts as
    // non-zero).
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int l = indx[i - 1];
        float s = b[l - 1];
        b[l - 1] = b[i - 1];
        if (ii != 0) {
            for (int j = ii; j <= i - 1; ++j) s -= a[(i - 1) + (j - 1) * LD] * b[j - 1];
        } else if (s != 0.0f) {
            ii = i;
        }
        b[i - 1] = s;
    }
    for (int i = n; i >= 1; --i) {
        float s = b[i - 1];
        for (int j = i + 1; j <= n; ++j) s -= a[(i - 1) + (j - 1) * LD] * b[j - 1];
        const float diag = a[(i - 1) + (i - 1) * LD];
        if (diag == 0.0f) return -1;
        b[i - 1] = s / diag;
    }
    return 0;
}

int ImproveLinearSolution(const float* a, const float* alud, int n, const int* indx, const float* b,
                          float* x) {
    if (n <= 0) return 0;
    if (n > kMatrixDim) return -1;
    // Residual a x - b summed in double from exact products, column-wise (each
    // element still in ascending j).
    std::array<double, kMatrixDim> r;
    for (int i = 0; i < n; ++i) r[i] = -static_cast<double>(b[i]);
    for (int j = 0; j < n; ++j) {
        const double xj = x[j];
        const float* col = a + j * LD;
        for (int i = 0; i < n; ++i) r[i] += static_cast<double>(col[i]) * xj;
    }
    std::array<float, kMatrixDim> rf;
    for (int i = 0; i < n; ++i) rf[i] = static_cast<float>(r[i]);
    if (LuBackSubstitute(alud, n, indx, rf.data()) < 0) return -1;
    for (int i = 0; i < n; ++i) x[i] -= rf[i];
    return 0;
}

int InvertNormalMatrix(double* am, int n) {
    const int m = std::min(n, kMatrixDim);
    if (m <= 0) return 0;
    std::unique_ptr<float[]> c(new float[static_cast<size_t>(LD) * LD]);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) c[i + j * LD] = static_cast<float>(am[i + j * LD]);
    std::array<int, kMatrixDim> indx;
    float d = 1.0f;
    if (luDecomposeStrict(c.get(), m, indx.data(), d) < 0) return -1;
    for (int i = 0; i < m; ++i)
        if (c[i + i * LD] == 0.0f) return -1;  // cannot happen after the decomposition
    if (lowerFactorFinite(c.get(), m)) {
        invertAllColumns(c.get(), m, indx.data(), am);
        return 0;
    }
    return invertByColumns(c.get(), m, indx.data(), am) ? 0 : -1;
}

}  // namespace core
