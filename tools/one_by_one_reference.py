#!/usr/bin/python3
"""Reference values of tests/peaks/one_by_one_fit_test.cpp.

Run once with Debian's python3, numpy 1.24 and scipy 1.10 (apt-get install
python3-numpy python3-scipy); the printed values are pasted into the test.

The pattern is made here from the test's own formula (three pseudo-Voigt
peaks on a sloping background with a ripple), on the float grid
20 + 0.02 (i - 1). Each peak's window is found again from the rules of the
window search, written here from their description in float32, and the
peak is fitted over it with scipy (the model and weights of
peak_profile_reference.py).
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peak_profile_reference import lsq  # noqa: E402

F = np.float32
CMIN, CDIF, N = F(20.0), F(0.02), 1001
PEAKS = [(100.0, 25.0, 0.2, 0.4), (200.0, 30.0, 0.25, 0.5), (150.0, 33.0, 0.15, 0.3)]
LO, HI = F(21.0), F(38.99)
SPFWIDTH, NHWINIT, NHWFINAL = F(0.5), 5, 3


def pseudo_voigt(x, a, p, f, eta):
    d2 = (x - p) ** 2 / (f * f)
    g = 2.0 * np.sqrt(np.log(2.0) / np.pi) / f * np.exp(-4.0 * np.log(2.0) * d2)
    lor = 2.0 / (np.pi * f) / (1.0 + 4.0 * d2)
    return a * ((1.0 - eta) * g + eta * lor)


def pattern():
    x = np.array([CMIN + F(i) * CDIF for i in range(N)], dtype=F)
    xd = x.astype(float)
    y = 50.0 + 2.0 * (xd - 20.0) + 1.5 * np.sin(37.0 * xd)
    for a, p, f, eta in PEAKS:
        y = y + pseudo_voigt(xd, a, p, f, eta)
    return x, y.astype(F)


def nint(v):
    return int(np.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def estimate(x, y, m, ymax, k):
    lo, hi = max(0, m - k), min(len(x) - 1, m + k)
    base = F(F(0.5) * F(y[lo] + y[hi]))
    half = F(base + F(F(0.5) * F(ymax - base)))
    xl = next((x[i] for i in range(m, lo - 1, -1) if y[i] < half), x[lo])
    xr = next((x[i] for i in range(m, hi + 1) if y[i] < half), x[hi])
    return F(xr - xl)


def window(x, y, target):
    ks = next(i for i in range(len(x)) if x[i] >= target)
    kw = max(0, nint(F(SPFWIDTH / CDIF)))
    m, ymax = ks, y[ks]
    for i in range(max(0, ks - kw), min(len(x) - 1, ks + kw) + 1):
        if y[i] > ymax:
            m, ymax = i, y[i]
    wa = estimate(x, y, m, ymax, kw)
    wb = estimate(x, y, m, ymax, max(0, nint(F(wa / CDIF))) * NHWINIT)
    kc = max(0, nint(F(wb / CDIF))) * NHWFINAL
    return max(0, m - kc), min(len(x) - 1, m + kc)


def main():
    x, y = pattern()
    shown = np.nonzero((x >= LO) & (x <= HI))[0]
    xs, ys = x[shown], y[shown]
    first = shown[0]
    for target in (25.0, 30.02, 32.98):
        lo, hi = window(xs, ys, F(target))
        _, sol, esd = lsq(xs[lo:hi + 1].astype(float), ys[lo:hi + 1].astype(float), 0.0)
        area, pos, b0, b1, fl, el, fh, eh = sol
        print(f"// start {target}: pattern points {first + lo + 1} to {first + hi + 1}")
        print(f"//   position {pos:.6f} area {area:.5f} mean FWHM {0.5 * (fl + fh):.6f} mean eta {0.5 * (el + eh):.6f}")
        print(f"//   esd position {esd[1]:.2e} area {esd[0]:.2e} FWHM {0.5 * (esd[4] + esd[6]):.2e}")


if __name__ == "__main__":
    main()
