#!/usr/bin/python3
"""Reference values of tests/peaks/multi_peak_fit_test.cpp: the noisy window
fitted with tied laws (no argument), the noisy split peaks in width modes 3,
5 and 7 (argument "split") and the shared real patterns (argument "real",
see the end of the file).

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


if __name__ == "__main__" and len(__import__("sys").argv) == 1:
    main()


# ---------------------------------------------------------------- split peaks
#
# The reference values of the split-peak cases of the same test (run with
# the argument "split"): asymmetric peaks (the low-angle half about twice as
# wide as the high-angle one, etas near 0.2 and 0.8) written from the laws of
# each case, plus the fixed noise, fitted with the program's own model in
# double precision: on each half H^2 = W + V t + U t^2 (t = tan of half the
# position; 1e-4 when not above 0), eta = g1 + g2 P + g3 P^2 at the peak's
# position P, the joining factors 2 N_other / (N_L + N_H) with
# N = ((1 - eta) 0.93943727 + eta 0.63661975) / F, a K-alpha2 copy at
# 114.59156 asin(1.54433 / 1.5406 sin(P / 114.59156)) with ALPHA2RATIO of the
# area and the same halves, each component counted within 20 low-angle FWHMs
# of its own position, and the Chebyshev background over the window.
# Printed per case, in the engine's vector order (laws, background,
# position and area of each peak): the value at the minimum and its standard
# error from (J'WJ)^-1 scaled by the reduced chi^2, and the minimum's
# weighted sum of squares.

KG, KLN = 0.6005612, 1.442695
GH, LH = 0.93943727, 0.63661975
L1, L2 = 1.5406, 1.54433

# Mode terms in vector order: (half, power), half 0 low, 1 high, 2 both.
TERMS = {1: [], 2: [(2, 0)], 3: [(0, 0), (1, 0)], 4: [(0, 0), (1, 0), (2, 1)],
         5: [(0, 0), (1, 0), (0, 1), (1, 1)], 6: [(0, 0), (1, 0), (2, 1), (2, 2)],
         7: [(0, 0), (1, 0), (0, 1), (1, 1), (0, 2), (1, 2)]}

# Each case: width mode, shape mode, ALPHA2RATIO, the full laws written
# (W, V, U of each half; g1, g2, g3 of each half), the peaks written and
# the positions listed.
SPLIT_CASES = [
    (3, 3, 0.0, ((0.0256, 0, 0), (0.0064, 0, 0)), ((0.2, 0, 0), (0.8, 0, 0))),
    (5, 3, 0.0, ((0.0196, 0.02, 0), (0.0049, 0.005, 0)), ((0.2, 0, 0), (0.8, 0, 0))),
    (7, 7, 0.5, ((0.0196, 0.012, 0.02), (0.0049, 0.003, 0.005)),
     ((0.35, -0.006, 0.00005), (0.5, 0.01, -0.00005))),
]
SPLIT_STEPS = 5001
SPLIT_X = np.array([np.float32(np.float32(20.0) + np.float32(i) * np.float32(0.02)) for i in range(SPLIT_STEPS)],
                   dtype=float)
SPLIT_PEAKS = [(25.3, 90.0), (32.1, 200.0), (41.0, 120.0), (50.6, 150.0), (62.2, 80.0), (74.5, 110.0),
               (83.4, 70.0), (95.1, 130.0), (104.8, 60.0), (113.6, 100.0)]
SPLIT_BKG = (50.0, 8.0, -3.0)


def law(c, half, arg):
    return c[half][0] + c[half][1] * arg + c[half][2] * arg * arg


def split_model(x, fwhm, shape, ratio, bkg, peaks):
    c = np.zeros_like(x)
    for p, a in peaks:
        t = np.tan(0.5 * p / 57.29578)
        f = []
        for half in (0, 1):
            h2 = law(fwhm, half, t)
            f.append(np.sqrt(h2 if h2 > 0 else 1e-4))
        e = [law(shape, 0, p), law(shape, 1, p)]
        n = [((1 - e[h]) * GH + e[h] * LH) / f[h] for h in (0, 1)]
        join = [2 * n[1] / (n[0] + n[1]), 2 * n[0] / (n[0] + n[1])]
        comps = [(p, a)]
        if ratio > 0:
            comps.append((114.59156 * np.arcsin(L2 * np.sin(0.5 * p / 57.29578) / L1), ratio * a))
        for pj, aj in comps:
            d = x - pj
            h = np.where(d < 0, 0, 1)
            fh = np.where(h == 0, f[0], f[1])
            eh = np.where(h == 0, e[0], e[1])
            jh = np.where(h == 0, join[0], join[1])
            u = d / (fh * KG)
            y = jh * aj * ((1 - eh) * GH * np.exp(-u * u) + eh * LH / (1 + KLN * u * u)) / fh
            c += np.where(np.abs(d) <= 20 * f[0], y, 0.0)
    u = 2.0 * (x - x[0]) / (x[-1] - x[0]) - 1.0
    t = [np.ones_like(u), u]
    while len(t) < len(bkg):
        t.append(2.0 * u * t[-1] - t[-2])
    return c + sum(b * ti for b, ti in zip(bkg, t))


def laws_of(mode, values):
    """Both halves' coefficients from a mode's vector entries."""
    c = [[0.0, 0.0, 0.0], [0.0, 0.0, 0.0]]
    for (half, power), value in zip(TERMS[mode], values):
        for h in (0, 1):
            if half in (h, 2):
                c[h][power] = value
    return c


def mode_entries(mode, full):
    return [full[0 if half == 2 else half][power] for half, power in TERMS[mode]]


def split_case(fmode, smode, ratio, fwhm, shape):
    exact = split_model(SPLIT_X, fwhm, shape, ratio, SPLIT_BKG, SPLIT_PEAKS)
    y = np.array([np.float32(v + np.sqrt(v) * noise(i + 1)) for i, v in enumerate(exact)], dtype=float)
    nf, ns = len(TERMS[fmode]), len(TERMS[smode])
    start = mode_entries(fmode, fwhm) + mode_entries(smode, shape) + list(SPLIT_BKG)
    for p, a in SPLIT_PEAKS:
        start += [p, a]

    def unpack(q):
        fw = laws_of(fmode, q[:nf])
        sh = laws_of(smode, q[nf:nf + ns])
        bkg = q[nf + ns:nf + ns + 3]
        peaks = [(q[nf + ns + 3 + 2 * m], q[nf + ns + 4 + 2 * m]) for m in range(len(SPLIT_PEAKS))]
        return fw, sh, bkg, peaks

    def residuals(q):
        fw, sh, bkg, peaks = unpack(q)
        return (y - split_model(SPLIT_X, fw, sh, ratio, bkg, peaks)) / np.sqrt(y)

    fit = least_squares(residuals, start, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15)
    chi2 = float(np.sum(fit.fun ** 2))
    dof = len(y) - len(fit.x)
    cov = np.linalg.inv(fit.jac.T @ fit.jac) * chi2 / dof
    se = np.sqrt(np.diag(cov))
    print(f"// modes {fmode}/{smode}, ALPHA2RATIO {ratio}: status {fit.status}, weighted sum of squares {chi2:.6f}")
    print("    {" + f"{fmode}, {smode}, {ratio}f, {chi2:.6f}, " + "{" +
          ", ".join(f"{{{v:.9g}, {s:.3g}}}" for v, s in zip(fit.x, se)) + "}},")


if __name__ == "__main__" and len(__import__("sys").argv) > 1 and __import__("sys").argv[1] == "split":
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    for case in SPLIT_CASES:
        split_case(*case)


# ---------------------------------------------------------------- real patterns
#
# The shared nacl01 xy and LaB6 xye patterns (argument "real" and the folder
# of the shared patterns), in the windows and with the peaks of
# bench/multi_peak_fit_bench.cpp, without K-alpha2 (its lines are listed as
# peaks of their own): the same model and output as the split cases, from
# the start values the program takes (W = 0.01, g1 = 0.5, b1 = (y_1 + y_n) / 2,
# the listed positions, areas (y_k - b1) sqrt(0.01) / 0.8), 7/7 from the 3/3
# minimum. On the LaB6 window these starts stop at sums 4 and 5 % above the
# program's; the vectors the program ended with (tools/multi_peak_real_starts.txt)
# serve as further starts, from which scipy goes on to its own minimum:
#   /usr/bin/python3 tools/multi_peak_reference.py real ../shared/data/patterns tools/multi_peak_real_starts.txt

REAL_WINDOWS = [
    ("xy/fityk_nacl01.xy", 20.0, 52.0, 3, [21.38, 24.71, 34.93, 41.00, 42.82, 49.44]),
    ("xy/xrayutilities_LaB6_d500_si_psd.xye", 20.0, 110.0, 4,
     [21.37, 27.41, 30.40, 37.45, 37.55, 43.51, 43.63, 48.96, 49.10, 53.99, 54.14,
      63.22, 63.39, 67.55, 67.75, 71.75, 71.96, 75.84, 76.06, 79.88, 83.85, 84.11,
      87.80, 88.07, 95.68, 96.00, 99.65, 100.00, 103.68, 104.03, 107.76, 108.15]),
]


def read_window(path, lo, hi):
    xs, ys = [], []
    for line in open(path):
        f = line.split()
        try:
            a, b = np.float32(float(f[0])), np.float32(float(f[1]))
        except (ValueError, IndexError):
            continue
        if np.float32(lo) <= a <= np.float32(hi):
            xs.append(float(a))
            ys.append(float(b))
    return np.array(xs), np.array(ys)


def fit_window(x, y, fmode, smode, ratio, order, listed, separate=None, other=None):
    """From the program's start values, or (separate: the vector of a fit in
    modes 3/3) from that fit's widths, etas, background and peaks, as the
    fit's Continue takes them."""
    y = np.where(y > 0, y, 1.0)
    nf, ns = len(TERMS[fmode]), len(TERMS[smode])
    b1 = 0.5 * (y[0] + y[-1])
    if separate is None:
        start = [0.01 if power == 0 else 0.0 for _, power in TERMS[fmode]]
        start += [0.5 if power == 0 else 0.0 for _, power in TERMS[smode]]
        start += [b1] + [0.0] * (order - 1)
        for p in listed:
            k = np.argmax(x >= np.float32(p))
            a = (y[k] - b1) * 0.1 / 0.8
            start += [float(np.float32(p)), a if a > 0 else 1.0]
    else:
        w = [[separate[0], 0, 0], [separate[1], 0, 0]]
        g = [[separate[2], 0, 0], [separate[3], 0, 0]]
        start = mode_entries(fmode, w) + mode_entries(smode, g) + list(separate[4:])

    def unpack(q):
        fw = laws_of(fmode, q[:nf])
        sh = laws_of(smode, q[nf:nf + ns])
        bkg = q[nf + ns:nf + ns + order]
        peaks = [(q[nf + ns + order + 2 * m], q[nf + ns + order + 1 + 2 * m]) for m in range(len(listed))]
        return fw, sh, bkg, peaks

    def residuals(q):
        fw, sh, bkg, peaks = unpack(q)
        return (y - split_model(x, fw, sh, ratio, bkg, peaks)) / np.sqrt(y)

    # The 20-FWHM cut-off makes the sum jump where a point enters or leaves
    # a peak's reach, which can stop the Levenberg-Marquardt steps short:
    # start again from each end until the sum no longer falls.
    fit = least_squares(residuals, start, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
    fit.start = "own"
    if other is not None:
        alt = least_squares(residuals, other, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
        if np.sum(alt.fun ** 2) < np.sum(fit.fun ** 2):
            fit = alt
            fit.start = "given"
    for _ in range(20):
        again = least_squares(residuals, fit.x, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
        if np.sum(again.fun ** 2) >= np.sum(fit.fun ** 2) * (1 - 1e-9):
            break
        again.start, fit = fit.start, again
    chi2 = float(np.sum(fit.fun ** 2))
    cov = np.linalg.inv(fit.jac.T @ fit.jac) * chi2 / (len(y) - len(fit.x))
    return fit, chi2, np.sqrt(np.diag(cov))


if __name__ == "__main__" and len(__import__("sys").argv) > 2 and __import__("sys").argv[1] == "real":
    import os
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    # Further starts (optional third argument): per window and mode in turn, a
    # line of a label and the vector; the lower of the two ends is kept.
    given = []
    if len(__import__("sys").argv) > 3:
        given = [[float(v) for v in line.split()[1:]] for line in open(__import__("sys").argv[3])]
    for w, (name, lo, hi, order, listed) in enumerate(REAL_WINDOWS):
        x, y = read_window(os.path.join(__import__("sys").argv[2], name), lo, hi)
        separate = None
        for k, (fmode, smode) in enumerate(((3, 3), (7, 7))):
            other = given[2 * w + k] if given else None
            fit, chi2, se = fit_window(x, y, fmode, smode, 0.0, order, listed, separate, other)
            separate = [float(np.float32(v)) for v in fit.x]
            print(f"// {name} modes {fmode}/{smode}{' from 3/3' if fmode == 7 else ''}, start {fit.start}: "
                  f"status {fit.status}, {len(x)} points, "
                  f"weighted sum of squares {chi2:.6f}")
            print("    {" + f"{fmode}, {smode}, 0.0f, {chi2:.6f}, " + "{" +
                  ", ".join(f"{{{v:.9g}, {s:.3g}}}" for v, s in zip(fit.x, se)) + "}},")


# ---------------------------------------------------------------- the LaB6 window
#
# The LaB6 pattern zoomed to 25 - 66 degrees with its twelve lines (K-alpha1
# and K-alpha2 listed as peaks of their own, ALPHA2RATIO 0), modes 3/3, four
# background terms, fitted from the program's start values (argument
# "window" and the folder of the shared patterns). Printed: the weighted
# sum of squares of the minimum and its vector.
#   /usr/bin/python3 tools/multi_peak_reference.py window ../shared/data/patterns

LAB6_WINDOW = ("xy/xrayutilities_LaB6_d500_si_psd.xye", 25.0, 66.0, 4,
               [27.41, 30.40, 37.45, 37.55, 43.51, 43.63, 48.96, 49.10, 53.99, 54.14, 63.22, 63.39])

if __name__ == "__main__" and len(__import__("sys").argv) > 2 and __import__("sys").argv[1] == "window":
    import os
    name, lo, hi, order, listed = LAB6_WINDOW
    x, y = read_window(os.path.join(__import__("sys").argv[2], name), lo, hi)
    fit, chi2, se = fit_window(x, y, 3, 3, 0.0, order, listed)
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    print(f"// {name} {lo}-{hi} modes 3/3: status {fit.status}, {len(x)} points, weighted sum of squares {chi2:.6f}")
    print("    {" + f"3, 3, 0.0f, {chi2:.6f}, " + "{" +
          ", ".join(f"{{{v:.9g}, {s:.3g}}}" for v, s in zip(fit.x, se)) + "}},")


# ---------------------------------------------------------------- broad doublets
#
# A laboratory-like pattern of broad, overlapping lines on a coarse grid
# (argument "broad", optionally followed by the background level B and the
# area unit A; 5 and 20 when left out): 3046 points from 20 degrees at 0.026,
# eleven pairs of lines 0.4 degrees apart (at c and c + 0.4 for c = 24, 31,
# ..., 94), each a pseudo-Voigt of eta 0.5 and FWHM 0.25 + 0.40 (P - 20) /
# 79.17 degrees (0.25 to 0.65) with area A (1 + (5 k mod 7)) for line k =
# 1..22, and its Cu K-alpha2 line (1.54433 / 1.5406) at half the area, on the
# background B - 2 (x - 20) / 79.17; counts y + sqrt(y) noise(i) rounded to
# whole counts, none below 0. Fitted with ALPHA2RATIO 0.5 in modes 3/3 with
# two background terms at the 22 true positions, from the program's start
# values and from a start near the lines (W 0.13, g1 0.6 on both halves, the
# true background and areas); the lower end is kept. From the program's start
# Levenberg-Marquardt ends in a minimum of etas near 2 and FWHMs near 0.12;
# the one near the lines (FWHMs near 0.36, etas near 0.6) is far lower.
# Printed: the minimum's weighted sum of squares, Rw and the laws.
#   /usr/bin/python3 tools/multi_peak_reference.py broad 5 20
#   /usr/bin/python3 tools/multi_peak_reference.py broad 100 250

BROAD_CENTRES = [24.0 + 7.0 * j for j in range(11)]
BROAD_LINES = [p for c in BROAD_CENTRES for p in (c, c + 0.4)]


def broad_area(k, unit):
    return unit * (1 + (5 * k) % 7)


def broad_pattern(level=5.0, unit=20.0):
    x = np.array([np.float32(np.float32(20.0) + np.float32(i) * np.float32(0.026)) for i in range(3046)],
                 dtype=float)
    y = level - 2.0 * (x - 20.0) / 79.17
    for k, p in enumerate(BROAD_LINES, start=1):
        f = 0.25 + 0.40 * (p - 20.0) / 79.17
        a = broad_area(k, unit)
        p2 = 114.59156 * np.arcsin(1.54433 / 1.5406 * np.sin(p / 114.59156))
        for pj, aj in ((p, a), (p2, 0.5 * a)):
            d = x - pj
            g = CG / f * np.exp(-4.0 * np.log(2.0) * d * d / (f * f))
            l = CL / f / (1.0 + 4.0 * d * d / (f * f))
            y = y + aj * (0.5 * g + 0.5 * l)
    counts = [max(0.0, float(np.round(v + np.sqrt(v) * noise(i + 1)))) for i, v in enumerate(y)]
    return x, np.array(counts)


if __name__ == "__main__" and len(__import__("sys").argv) > 1 and __import__("sys").argv[1] == "broad":
    args = [float(v) for v in __import__("sys").argv[2:4]]
    level, unit = (args + [5.0, 20.0][len(args):])[:2]
    x, y = broad_pattern(level, unit)
    # The background over the window is level - 1 - u, u = -1 .. 1.
    near = [0.13, 0.13, 0.6, 0.6, level - 1.0, -1.0]
    for k, p in enumerate(BROAD_LINES, start=1):
        near += [p, broad_area(k, unit)]
    fit, chi2, se = fit_window(x, y, 3, 3, 0.5, 2, BROAD_LINES, other=near)
    w = np.where(y > 0, y, 1.0)
    rw = np.sqrt(chi2 / np.sum(w))
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    print(f"// broad doublets background {level:g}, areas {unit:g}, modes 3/3, start {fit.start}: "
          f"status {fit.status}, weighted sum of squares {chi2:.6f}, Rw {rw:.6f}")
    print("// " + " ".join(f"{v:.6g}" for v in fit.x[:6]))


# ---------------------------------------------------------------- the zeolite window
#
# The shared zeolite pattern (Philips UDF, 0.04 degree steps, Cu with
# K-alpha2 at 1.54439 and ratio 0.5 as its header states) zoomed to 21.3 -
# 24.7 degrees: broad, overlapping lines (FWHMs near 0.2 - 0.3 degrees),
# the listed positions read off the counts, ALPHA2RATIO 0.5, modes 3/3,
# three background terms (argument "zeolite" and the folder of the shared
# patterns; the points are those of the independent reader's .xyconv.tsv).
# Fitted from the program's start values and from a start near the lines
# (W 0.04, g1 0.5 on both halves, the background at the window's lowest
# counts, areas from the heights above it); both ends are printed, the
# lower is the minimum.
#   /usr/bin/python3 tools/multi_peak_reference.py zeolite ../shared/data/patterns

ZEOLITE_WINDOW = ("udf/xylib_gsoc_ZEOLITE.UDF.xyconv.tsv", 21.3, 24.7, 3,
                  [22.04, 22.18, 22.32, 22.56, 22.96, 23.52, 24.04, 24.30])

if __name__ == "__main__" and len(__import__("sys").argv) > 2 and __import__("sys").argv[1] == "zeolite":
    import os
    L2 = 1.54439
    name, lo, hi, order, listed = ZEOLITE_WINDOW
    x, y = read_window(os.path.join(__import__("sys").argv[2], name), lo, hi)
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    own, own_chi2, own_se = fit_window(x, y, 3, 3, 0.5, order, listed)
    print(f"// {name} {lo}-{hi} modes 3/3, {len(x)} points, from the program's start: status {own.status}, "
          f"weighted sum of squares {own_chi2:.6f}")
    print("    {" + f"3, 3, 0.5f, {own_chi2:.6f}, " + "{" +
          ", ".join(f"{{{v:.9g}, {s:.3g}}}" for v, s in zip(own.x, own_se)) + "}},")
    base = float(np.min(y))
    near = [0.04, 0.04, 0.5, 0.5, base] + [0.0] * (order - 1)
    for p in listed:
        k = np.argmax(x >= np.float32(p))
        near += [float(np.float32(p)), max(y[k] - base, 1.0) * 0.2 / 0.8 / 1.5]
    fit, chi2, se = fit_window(x, y, 3, 3, 0.5, order, listed, other=near)
    print(f"// the lower of that end and the one from near the lines (start {fit.start}): status {fit.status}, "
          f"weighted sum of squares {chi2:.6f}")
    print("    {" + f"3, 3, 0.5f, {chi2:.6f}, " + "{" +
          ", ".join(f"{{{v:.9g}, {s:.3g}}}" for v, s in zip(fit.x, se)) + "}},")


# ---------------------------------------------------------------- a window like the zeolite's
#
# Eight broad, overlapping lines like those of the zeolite window, with its
# Cu K-alpha2 (1.54439, ratio 0.5), made from the lowest minimum found there
# (a broad, Gaussian low half of FWHM 0.33 and a narrow, Lorentzian high
# half) on the same 85 points of 0.04 degrees from 21.32, counts
# y + sqrt(y) noise(i) rounded to whole counts (argument "like-zeolite"; with
# a file name the pattern is written there as two-theta and counts). Fitted in
# modes 3/3 with three background terms at the zeolite's listed positions
# from the program's start values and from the generating vector; printed:
# the lower end's weighted sum of squares and its vector.
#   /usr/bin/python3 tools/multi_peak_reference.py like-zeolite tests/fixtures/broad_window.xy

LIKE_ZEOLITE = [0.110353183, 0.00488227235, -0.0302576839, 1.73227811, 79.9965794, 8.8948116, -3.04556119,
                22.0282377, 34.2193917, 22.1546601, 31.8017516, 22.324902, 62.2618246, 22.5897173, 42.3429256,
                23.0083814, 5.16816666, 23.6129718, 33.8483248, 24.0563085, 6.71479107, 24.3250717, 7.74645587]


def like_zeolite_pattern():
    global L2
    q = LIKE_ZEOLITE
    x = np.array([np.float32(np.float32(21.32) + np.float32(i) * np.float32(0.04)) for i in range(85)], dtype=float)
    peaks = [(q[7 + 2 * m], q[8 + 2 * m]) for m in range(8)]
    kept, L2 = L2, 1.54439
    y = split_model(x, laws_of(3, q[:2]), laws_of(3, q[2:4]), 0.5, q[4:7], peaks)
    L2 = kept
    counts = [max(0.0, float(np.round(v + np.sqrt(v) * noise(i + 1)))) for i, v in enumerate(y)]
    return x, np.array(counts)


if __name__ == "__main__" and len(__import__("sys").argv) > 1 and __import__("sys").argv[1] == "like-zeolite":
    x, y = like_zeolite_pattern()
    if len(__import__("sys").argv) > 2:
        with open(__import__("sys").argv[2], "w") as out:
            for a, b in zip(x, y):
                out.write(f"{a:8.4f}{b:10.0f}\n")
    listed = ZEOLITE_WINDOW[4]
    L2 = 1.54439
    print(f"// scipy {__import__('scipy').__version__} least_squares lm")
    fit, chi2, se = fit_window(x, y, 3, 3, 0.5, 3, listed, other=LIKE_ZEOLITE)
    print(f"// like-zeolite modes 3/3, the lower of the ends from the program's start and from the generating "
          f"vector ({fit.start}): status {fit.status}, weighted sum of squares {chi2:.6f}")
    print("// " + " ".join(f"{v:.6g}" for v in fit.x))
