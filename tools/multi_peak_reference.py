#!/usr/bin/python3
"""Reference values of tests/peaks/multi_peak_fit_test.cpp (the noisy window
fitted with tied laws).

Run once with Debian's python3, numpy 1.24 and scipy 1.10 (apt-get install
python3-numpy python3-scipy); the printed values are pasted into the test.

The pattern: 30 to 40 degrees in steps of 0.02, four split pseudo-Voigt
peaks with one FWHM and one eta (the tied laws, so both halves are equal) on
the Chebyshev background 50 T0 + 8 T1 - 3 T2 over the window, each peak
counted within 20 FWHMs of its position as the program's model does, plus a
fixed pseudo-random noise of about one standard deviation, sqrt(counts).
The values are rounded to 32-bit floats as the pattern column stores them.

The fit: scipy's Levenberg-Marquardt (least_squares, method 'lm', with its
own finite-difference Jacobian) minimising sum (y - c)^2 / y, from the start
values the program takes for itself: W = 0.01, g1 = 0.5, background
0.5 (y_1 + y_n), areas (y_k - b1) sqrt(0.01) / 0.8 at the first point k at
or above each listed position. Printed: the fitted W, g1, b1..b3, positions
and areas, and Rw = sqrt(sum w (y - c)^2 / sum w y^2), w = 1/y.
"""
import numpy as np
from scipy.optimize import least_squares

CG = 2.0 * np.sqrt(np.log(2.0) / np.pi)
CL = 2.0 / np.pi

STEPS = 501
X = np.array([np.float32(np.float32(30.0) + np.float32(i) * np.float32(0.02)) for i in range(STEPS)], dtype=float)
TRUE_W, TRUE_ETA = 0.0121, 0.4
TRUE_BKG = (50.0, 8.0, -3.0)
TRUE_PEAKS = [(31.2, 40.0), (33.5, 120.0), (35.05, 70.0), (38.3, 25.0)]
LISTED = [31.23, 33.48, 35.06, 38.27]


def noise(i):
    """The same numbers as the test's noise(i), i = 1..STEPS."""
    s = np.sin(i * 12.9898) * 43758.5453
    return 1.7 * (2.0 * (s - np.floor(s)) - 1.0)


def model(x, w, eta, bkg, peaks):
    f = np.sqrt(w) if w > 0 else 0.01
    c = np.zeros_like(x)
    for p, a in peaks:
        d = x - p
        g = CG / f * np.exp(-4.0 * np.log(2.0) * d * d / (f * f))
        l = CL / f / (1.0 + 4.0 * d * d / (f * f))
        c += np.where(np.abs(d) <= 20.0 * f, a * ((1.0 - eta) * g + eta * l), 0.0)
    u = 2.0 * (x - x[0]) / (x[-1] - x[0]) - 1.0
    t = [np.ones_like(u), u]
    while len(t) < len(bkg):
        t.append(2.0 * u * t[-1] - t[-2])
    return c + sum(b * ti for b, ti in zip(bkg, t))


def main():
    exact = model(X, TRUE_W, TRUE_ETA, TRUE_BKG, TRUE_PEAKS)
    y = np.array([np.float32(v + np.sqrt(v) * noise(i + 1)) for i, v in enumerate(exact)], dtype=float)
    b1 = 0.5 * (y[0] + y[-1])
    start = [0.01, 0.5, b1, 0.0, 0.0]
    for p in LISTED:
        k = np.argmax(X >= np.float32(p))
        a = (y[k] - b1) * 0.1 / 0.8
        start += [p, a if a > 0 else 1.0]

    def unpack(q):
        return q[0], q[1], q[2:5], [(q[5 + 2 * m], q[6 + 2 * m]) for m in range(len(LISTED))]

    def residuals(q):
        w, eta, bkg, peaks = unpack(q)
        return (y - model(X, w, eta, bkg, peaks)) / np.sqrt(y)

    fit = least_squares(residuals, start, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15)
    w, eta, bkg, peaks = unpack(fit.x)
    rw = np.sqrt(np.sum(fit.fun ** 2) / np.sum(y))
    print(f"// scipy {__import__('scipy').__version__} least_squares lm, status {fit.status}")
    print(f"W {w:.8f}  g1 {eta:.8f}  b {bkg[0]:.6f} {bkg[1]:.6f} {bkg[2]:.6f}")
    for p, a in peaks:
        print(f"peak {p:.6f} {a:.5f}")
    print(f"Rw {rw:.8f}")


if __name__ == "__main__":
    main()
