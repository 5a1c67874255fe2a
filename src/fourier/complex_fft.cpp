// Radix-4 decimation-in-frequency stages on bit-reversed input: the twiddle
// factors multiply a butterfly's outputs, and block b of a stage takes pair b
// of the bit-reversed table as t1, with t2 = t1^2 and t3 = t1^3.
#include "fourier/complex_fft.h"

namespace fourier {

namespace {

struct Cplx {
    double r, i;
};

Cplx at(const double* a, int j) { return {a[j], a[j + 1]}; }
void put(double* a, int j, Cplx z) {
    a[j] = z.r;
    a[j + 1] = z.i;
}
Cplx times(Cplx t, Cplx y) { return {t.r * y.r - t.i * y.i, t.r * y.i + t.i * y.r}; }
Cplx conj(Cplx z) { return {z.r, -z.i}; }

// The four outputs y0..y3 of the butterfly on Z(j), Z(j + l), Z(j + 2l), Z(j + 3l).
struct Butterfly {
    Cplx y0, y1, y2, y3;
};

Butterfly butterfly(const double* a, int j, int l) {
    const Cplx z0 = at(a, j), z1 = at(a, j + l), z2 = at(a, j + 2 * l), z3 = at(a, j + 3 * l);
    const Cplx x0{z0.r + z1.r, z0.i + z1.i}, x1{z0.r - z1.r, z0.i - z1.i};
    const Cplx x2{z2.r + z3.r, z2.i + z3.i}, x3{z2.r - z3.r, z2.i - z3.i};
    return {{x0.r + x2.r, x0.i + x2.i},
            {x1.r - x3.i, x1.i + x3.r},
            {x0.r - x2.r, x0.i - x2.i},
            {x1.r + x3.i, x1.i - x3.r}};
}

void plainButterflies(double* a, int from, int l) {
    for (int j = from; j < from + l; j += 2) {
        const Butterfly y = butterfly(a, j, l);
        put(a, j, y.y0);
        put(a, j + l, y.y1);
        put(a, j + 2 * l, y.y2);
        put(a, j + 3 * l, y.y3);
    }
}

// t1 = exp(i pi / 4), t2 = i, t3 = exp(3 i pi / 4), with the one constant c.
void eighthTurnButterflies(double* a, int from, int l, double c) {
    for (int j = from; j < from + l; j += 2) {
        const Butterfly y = butterfly(a, j, l);
        put(a, j, y.y0);
        put(a, j + l, {c * (y.y1.r - y.y1.i), c * (y.y1.r + y.y1.i)});
        put(a, j + 2 * l, {-y.y2.i, y.y2.r});
        put(a, j + 3 * l, {-c * (y.y3.r + y.y3.i), c * (y.y3.r - y.y3.i)});
    }
}

void generalButterflies(double* a, int from, int l, Cplx t1, Cplx t2, Cplx t3) {
    for (int j = from; j < from + l; j += 2) {
        const Butterfly y = butterfly(a, j, l);
        put(a, j, y.y0);
        put(a, j + l, times(t1, y.y1));
        put(a, j + 2 * l, times(t2, y.y2));
        put(a, j + 3 * l, times(t3, y.y3));
    }
}

// Steps 1 and 2 of both passes; returns the span of the last stage.
int stagesBeforeTheLast(int n, double* a, const double* w) {
    int l = 2;
    if (n > 8) {
        FftFirstRadix4Stage(n, a, w);
        l = 8;
        while (4 * l < n) {
            FftMiddleRadix4Stage(n, l, a, w);
            l *= 4;
        }
    }
    return l;
}

}  // namespace

void FftFirstRadix4Stage(int n, double* a, const double* w) { FftMiddleRadix4Stage(n, 2, a, w); }

void FftMiddleRadix4Stage(int n, int l, double* a, const double* w) {
    const int m = 4 * l;
    plainButterflies(a, 0, l);
    eighthTurnButterflies(a, m, l, w[2]);
    for (int k = 2 * m; k < n; k += 2 * m) {
        const int k1 = k / m, k2 = 2 * k1;
        const Cplx w2{w[k1], w[k1 + 1]};
        Cplx w1{w[k2], w[k2 + 1]};
        Cplx w3{w1.r - 2 * w2.i * w1.i, 2 * w2.i * w1.r - w1.i};
        generalButterflies(a, k, l, w1, w2, w3);
        w1 = {w[k2 + 2], w[k2 + 3]};
        w3 = {w1.r - 2 * w2.r * w1.i, 2 * w2.r * w1.r - w1.i};
        generalButterflies(a, k + m, l, w1, {-w2.i, w2.r}, w3);
    }
}

void ComplexFftForwardPasses(int n, double* a, const double* w) {
    const int l = stagesBeforeTheLast(n, a, w);
    if (4 * l == n) {
        plainButterflies(a, 0, l);
        return;
    }
    for (int j = 0; j < l; j += 2) {
        const Cplx z0 = at(a, j), z1 = at(a, j + l);
        put(a, j, {z0.r + z1.r, z0.i + z1.i});
        put(a, j + l, {z0.r - z1.r, z0.i - z1.i});
    }
}

void ComplexFftBackwardPasses(int n, double* a, const double* w) {
    const int l = stagesBeforeTheLast(n, a, w);
    if (4 * l == n) {
        for (int j = 0; j < l; j += 2) {
            const Butterfly y = butterfly(a, j, l);
            put(a, j, conj(y.y0));
            put(a, j + l, conj(y.y1));
            put(a, j + 2 * l, conj(y.y2));
            put(a, j + 3 * l, conj(y.y3));
        }
        return;
    }
    for (int j = 0; j < l; j += 2) {
        const Cplx z0 = at(a, j), z1 = at(a, j + l);
        put(a, j, conj({z0.r + z1.r, z0.i + z1.i}));
        put(a, j + l, conj({z0.r - z1.r, z0.i - z1.i}));
    }
}

}  // namespace fourier
