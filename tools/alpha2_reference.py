#!/usr/bin/env python3
"""The alpha2 stripping in spline mode (9-step histogram, ratio 0.5, five
starting points) on 20,000 points from 5 to 150 degrees, with scipy's natural
cubic spline over the same nodes: the anchor of bench/alpha2_stripping_bench.cpp.
    /usr/bin/python3 tools/alpha2_reference.py --time   # seconds of the stripping
    /usr/bin/python3 tools/alpha2_reference.py          # a few stripped values
"""
import math
import sys
import time

import numpy as np
from scipy.interpolate import CubicSpline

LEVER = [0.9986097, 0.99833405, 0.9980549, 0.9977606, 0.99752784, 0.99732715, 0.997029, 0.9967346, 0.99646336]
WEIGHT = [0.001138001, 0.00195272, 0.004324464, 0.019246541, 0.39417583, 0.079159, -0.003591547, 0.002505604,
          0.001089392]
N = 20000


def pattern():
    x = 5 + np.arange(N) * (145.0 / (N - 1))
    i = np.arange(1, N + 1)
    y = 200 + 50 * np.sin(i / 50.0) + np.where(i % 400 < 20, 3000.0, 0.0)
    return x, y


def strip(x, y, start=5, r=0.5):
    y = y.copy()
    y[:start] /= 1 + r
    for i in range(start, len(x)):
        s = math.sin(math.radians(x[i]) / 2)
        pos = np.array([2 * math.degrees(math.asin(s * l)) for l in LEVER])
        j = np.searchsorted(x, pos[-1]) - 1  # the last point below the lowest position
        lo = max(0, j - 5)
        spline = CubicSpline(x[lo:i], y[lo:i], bc_type="natural")
        a = max(0.0, float(np.dot(WEIGHT, spline(pos))))
        y[i] = max(1.0, y[i] - a)
    return y


def main():
    x, y = pattern()
    t0 = time.perf_counter()
    if "--time" in sys.argv:
        strip(x, y)
    out = strip(x, y) if "--time" not in sys.argv else None
    if "--time" in sys.argv:
        print("%.6f" % (time.perf_counter() - t0))
    else:
        # Values for tests/corrections/physical_corrections_test.cpp.
        for i in (6, 1000, 5010, 10005, 15000, 20000):
            print("point %d: %.4f (input %.4f)" % (i, out[i - 1], y[i - 1]))


if __name__ == "__main__":
    main()
