// The real transform of length n as a complex one of length n / 2: the
// forward direction permutes, runs the complex passes and separates the
// spectra of the even and odd samples (the post-step); the backward
// direction runs the same steps in reverse order.
#include "fourier/real_fft.h"

#include <cmath>
#include <utility>

#include "fourier/complex_fft.h"

namespace fourier {

namespace {

constexpr double kQuarterPi = 0.7853981633974483;

// Doubles j and j + 1 trade places with k and k + 1.
void exchange(double* a, int j, int k) {
    std::swap(a[j], a[k]);
    std::swap(a[j + 1], a[k + 1]);
}

// The step on the complex values at j and n - j (j = 2, 4, ... below n / 2)
// with the weights wr = 1/2 - C(nc - kk), wi = C(kk), kk stepping through the
// cosine table at the stride of its length (a table built for a longer
// transform is strided through).
template <typename Step>
void forEachPair(int n, double* a, int nc, const double* c, Step step) {
    const int m = n / 2, ks = 2 * nc / m;
    int kk = 0;
    for (int j = 2; j < m; j += 2) {
        kk += ks;
        step(a + j, a + n - j, 0.5 - c[nc - kk], c[kk]);
    }
}

}  // namespace

void MakeFftTwiddleTable(int nw, int* ip, double* w) {
    ip[0] = nw;
    ip[1] = 1;
    if (nw <= 2) return;
    const int half = nw / 2;
    const double delta = kQuarterPi / half;
    w[0] = 1.0;
    w[1] = 0.0;
    w[half] = std::cos(delta * half);
    w[half + 1] = w[half];
    if (half <= 2) return;
    for (int j = 2; j < half; j += 2) {
        const double x = std::cos(delta * j), y = std::sin(delta * j);
        w[j] = x;
        w[j + 1] = y;
        w[nw - j] = y;
        w[nw - j + 1] = x;
    }
    BitReversePermute(nw, ip + 2, w);
}

void MakeRealFftCosineTable(int nc, int* ip, double* c) {
    ip[1] = nc;
    if (nc <= 1) return;
    const int half = nc / 2;
    const double delta = kQuarterPi / half;
    c[0] = std::cos(delta * half);
    c[half] = 0.5 * c[0];
    for (int j = 1; j < half; ++j) {
        c[j] = 0.5 * std::cos(delta * j);
        c[nc - j] = 0.5 * std::sin(delta * j);
    }
}

void BitReversePermute(int n, int* s, double* a) {
    s[0] = 0;
    int l = n, m = 1;
    while (8 * m < l) {
        l /= 2;
        for (int j = 0; j < m; ++j) s[m + j] = s[j] + l;
        m *= 2;
    }
    const int m2 = 2 * m;
    if (8 * m == l) {
        for (int k = 0; k < m; ++k) {
            for (int j = 0; j < k; ++j) {
                int j1 = 2 * j + s[k], k1 = 2 * k + s[j];
                exchange(a, j1, k1);
                j1 += m2, k1 += 2 * m2;
                exchange(a, j1, k1);
                j1 += m2, k1 -= m2;
                exchange(a, j1, k1);
                j1 += m2, k1 += 2 * m2;
                exchange(a, j1, k1);
            }
            const int j1 = 2 * k + m2 + s[k];
            exchange(a, j1, j1 + m2);
        }
    } else {
        for (int k = 1; k < m; ++k)
            for (int j = 0; j < k; ++j) {
                int j1 = 2 * j + s[k], k1 = 2 * k + s[j];
                exchange(a, j1, k1);
                j1 += m2, k1 += m2;
                exchange(a, j1, k1);
            }
    }
}

void RealFftForwardPostprocess(int n, double* a, int nc, const double* c) {
    forEachPair(n, a, nc, c, [](double* p, double* q, double wr, double wi) {
        const double xr = p[0] - q[0], xi = p[1] + q[1];
        const double yr = wr * xr - wi * xi, yi = wr * xi + wi * xr;
        p[0] -= yr;
        p[1] -= yi;
        q[0] += yr;
        q[1] -= yi;
    });
}

void RealFftBackwardPrestep(int n, double* a, int nc, const double* c) {
    a[1] = -a[1];
    forEachPair(n, a, nc, c, [](double* p, double* q, double wr, double wi) {
        const double xr = p[0] - q[0], xi = p[1] + q[1];
        const double yr = wr * xr + wi * xi, yi = wr * xi - wi * xr;
        p[0] -= yr;
        p[1] = yi - p[1];
        q[0] += yr;
        q[1] = yi - q[1];
    });
    a[n / 2 + 1] = -a[n / 2 + 1];
}

void RealFourierTransform(int n, int sign, double* a, int* ip, double* w) {
    int nw = ip[0];
    if (n > 4 * nw) {
        nw = n / 4;
        MakeFftTwiddleTable(nw, ip, w);
    }
    int nc = ip[1];
    if (n > 4 * nc) {
        nc = n / 4;
        MakeRealFftCosineTable(nc, ip, w + nw);
    }
    if (sign >= 0) {
        if (n > 4) {
            BitReversePermute(n, ip + 2, a);
            ComplexFftForwardPasses(n, a, w);
            RealFftForwardPostprocess(n, a, nc, w + nw);
        } else if (n == 4) {
            ComplexFftForwardPasses(n, a, w);
        }
        const double d = a[0] - a[1];
        a[0] += a[1];
        a[1] = d;
        return;
    }
    a[1] = 0.5 * (a[0] - a[1]);
    a[0] -= a[1];
    if (n > 4) {
        RealFftBackwardPrestep(n, a, nc, w + nw);
        BitReversePermute(n, ip + 2, a);
        ComplexFftBackwardPasses(n, a, w);
    } else if (n == 4) {
        ComplexFftForwardPasses(n, a, w);  // two complex values: both directions alike
    }
}

}  // namespace fourier
