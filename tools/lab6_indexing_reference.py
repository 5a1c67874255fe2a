#!/usr/bin/python3
"""Reference values of tests/indexing/lab6_indexing_test.cpp: the peak lists
that the second-derivative search gives on the LaB6 pattern of the shared data
folder, re-computed with numpy (tools/peak_search_reference.py), and what each
peak is.

1. The search with the start options (smoothing 15, FWHM 0.05 to 0.4, sigma
   factor 2) on the pattern as read; every peak is classed as a LaB6 line of
   Cu K-alpha1, K-alpha2 or K-beta, a Si line (there are none), the detector's
   edge, or noise (the height over the local background in units of the
   file's own sigma column).
2. Alpha2 stripping with its start options (9-step histogram, ratio 0.5, five
   starting points, linear interpolation), then the search with its start
   smoothing of 15 and sigma factor 10: the list the indexing tests pass on.
3. ITO's figure of merit of its first two lattices on that list, by hand from
   the constants ito.out prints: nind * q(20) / (2 * N20 * s), with N20 the
   admitted reflections below the 20th line's window and s = 0.001 + the sum
   of each line's smallest |q obs - q calc| in its window (two-theta +-0.06).
   The constants are those after the last shift, so the figures differ from
   the printed ones by a few per cent; their order is the point.

    /usr/bin/python3 tools/lab6_indexing_reference.py [path of the .xye file]
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peak_search_reference import search  # noqa: E402

LAB6 = 4.15689  # Angstrom, Pm-3m
SI = 5.4309     # Angstrom, Fd-3m
WAVES = {"Ka1": 1.540598, "Ka2": 1.544426, "Kb": 1.392250}
LEVER = [0.9986097, 0.99833405, 0.9980549, 0.9977606, 0.99752784, 0.99732715, 0.997029, 0.9967346, 0.99646336]
WEIGHT = [0.001138001, 0.00195272, 0.004324464, 0.019246541, 0.39417583, 0.079159, -0.003591547, 0.002505604,
          0.001089392]


def read(path):
    """The pattern as the program holds it: the closing zero counts dropped,
    the grid rebuilt in float32 from the first angle and the mean step."""
    data = np.loadtxt(path)
    n = len(data)
    while data[n - 1, 1] == 0:
        n -= 1
    first, step = np.float32(data[0, 0]), np.float32((data[n - 1, 0] - data[0, 0]) / (n - 1))
    x = (first + np.arange(n, dtype=np.float32) * step).astype(np.float64)
    return x, data[:n, 1].astype(np.float64), data[:n, 2]


def strip_alpha2(x, y, ratio=0.5, start=5):
    """Point by point from low angle, the alpha2 part estimated from the
    stripped points below, by linear interpolation (float32)."""
    y = y.astype(np.float32).copy()
    y[:start] /= 1 + ratio
    for i in range(start, len(y)):
        s = math.sin(x[i] / 2 / 57.29578)
        alpha2 = 0.0
        for lever, weight in zip(LEVER, WEIGHT):
            at = 114.59156 * math.asin(s * lever)
            j = i
            while j >= 0 and not x[j] < at:
                j -= 1
            lo, hi = (i - 2, i - 1) if j + 1 == i else (j, j + 1)
            alpha2 += weight * (y[lo] + (at - x[lo]) * (y[hi] - y[lo]) / (x[hi] - x[lo]))
        y[i] = max(y[i] - max(alpha2, 0.0), 1.0)
    return y.astype(np.float64)


def lines(cell, allowed):
    out = []
    for n in range(1, 80):
        triples = [(h, k, l) for h in range(10) for k in range(10) for l in range(10) if h * h + k * k + l * l == n]
        if not any(allowed(*t) for t in triples):
            continue
        for name, wave in WAVES.items():
            v = wave * math.sqrt(n) / (2 * cell)
            if v < 1:
                out.append((2 * math.degrees(math.asin(v)), n, name))
    return out


def diamond(h, k, l):
    return (h % 2 == k % 2 == l % 2) and not (h % 2 == 0 and (h + k + l) % 4)


def classify(x, y, sigma, peaks):
    """A peak within 0.03 degrees of a line is that line (K-alpha1 before
    K-alpha2 before K-beta where two coincide); the others are the detector's
    edge or noise."""
    rank = {"Ka1": 0, "Ka2": 1, "Kb": 2}
    known = [(t, rank[w], "LaB6 N=%d %s" % (n, w)) for t, n, w in lines(LAB6, lambda h, k, l: True)]
    known += [(t, 3 + rank[w], "Si N=%d %s" % (n, w)) for t, n, w in lines(SI, diamond)]
    for j, (t, count, w, _, b, height) in enumerate(peaks, 1):
        around = (abs(x - t) < 1.0) & (abs(x - t) > 0.3)
        excess = (count - np.median(y[around])) / sigma[np.argmin(abs(x - t))]
        near = sorted((k for k in known if abs(k[0] - t) <= 0.03), key=lambda k: k[1])
        if near:
            verdict = "%s at %.3f" % (near[0][2], near[0][0])
        elif t < 15 or t > 150:
            verdict = "detector edge"
        else:
            verdict = "noise"
        print("%3d %8.3f  height/sqrt(b) %7.1f  excess/file sigma %6.1f  %s"
              % (j, t, height / math.sqrt(b), excess, verdict))


def ito_merit(two_theta, constants, allowed, wave=1.5406, tolerance=0.06):
    q = lambda t: 1e4 * (2 * math.sin(math.radians(t / 2)) / wave) ** 2
    obs = [q(t) for t in two_theta]
    plus = [q(t + tolerance) for t in two_theta]
    minus = [2 * o - p for o, p in zip(obs, plus)]
    a, b, c, d, e, f = constants
    n = 3 + sum(1 for v in (d, e, f) if v != 0)
    ceiling, below20 = plus[-1] + 1.0, plus[19]
    calc = []
    n20 = 0
    for k in range(int(math.sqrt(ceiling / b)) + 2):
        hmax = int(math.sqrt(ceiling / a)) + 1
        for h in range(-hmax if k > 0 and n >= 5 else 0, hmax + 1):
            lmax = int(math.sqrt(ceiling / c)) + 1
            low = 0 if n == 3 or (h == 0 and (k == 0 or n == 4)) else -lmax
            for l in range(low, lmax + 1):
                v = a * h * h + b * k * k + c * l * l + e * h * l + d * k * l + f * h * k
                if 1.0 < v < ceiling and allowed(h, k, l):
                    n20 += v < below20
                    calc.append(v)
    s, nind = 0.001, 0
    for i in range(20):
        fits = [abs(obs[i] - v) for v in calc if minus[i] <= v <= plus[i]]
        if fits:
            s, nind = s + min(fits), nind + 1
    return nind, n20, nind * obs[19] / (2 * n20 * s)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "shared", "data", "patterns", "xy", "xrayutilities_LaB6_d500_si_psd.xye")
    x, y, sigma = read(path)
    print("%d points from %.5f, step %.8f" % (len(x), x[0], x[1] - x[0]))
    print("start options:")
    classify(x, y, sigma, search(x, y, 15, 0.05, 0.4, 2.0))
    stripped = strip_alpha2(x, y)
    found = search(x, stripped, 15, 0.05, 0.4, 10.0)
    print("alpha2 stripped, smoothing 15, sigma factor 10: %d peaks" % len(found))
    print(", ".join("%.4ff" % p[0] for p in found))
    listed = [round(p[0], 3) for p in found]  # the peak file's three decimals
    print("ITO row 1, cubic 578.77 of type C (h + k even): lines, N20, merit %d %d %.1f"
          % ito_merit(listed, (578.77, 578.76, 578.78, 0, 0, 0), lambda h, k, l: (h + k) % 2 == 0))
    print("ITO row 2, 1157.53 578.77 2315.11 e 578.81 of type P: lines, N20, merit %d %d %.1f"
          % ito_merit(listed, (1157.53, 578.77, 2315.11, 0, 578.81, 0), lambda h, k, l: True))
    print("LaB6 K-alpha1 lines:", ", ".join("%.3f" % t for t, n, w in lines(LAB6, lambda h, k, l: True)
                                           if w == "Ka1" and t < x[-1]))
