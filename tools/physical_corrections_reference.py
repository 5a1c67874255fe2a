#!/usr/bin/env python3
"""Reference values for the tests of the physical corrections
(tests/corrections/physical_corrections_test.cpp), computed in float64 with
numpy, independently of the program. Run with the system python3:
    /usr/bin/python3 tools/physical_corrections_reference.py
"""
import math

import numpy as np
from numpy.polynomial import chebyshev as C


def flat_plate():
    # Transmission through a plate, incidence a, exit x - a to the normal:
    # the reciprocal of the absorption factor up to a constant, normalised
    # to 1 at x = a; at x = 2a its limit ca exp(mut/ca)/mut.
    def corr(x, a, mut):
        ca, cb = math.cos(math.radians(a)), math.cos(math.radians(x - a))
        if abs(cb - ca) < 1e-12:
            return ca * math.exp(mut / ca) / mut
        return (1 - ca / cb) / (math.exp(-mut / cb) - math.exp(-mut / ca))
    for a, mut, xs in ((0.0, 1.0, (0, 10, 30, 60)), (30.0, 0.5, (10, 30, 45, 100))):
        norm = corr(a, a, mut)
        print("flat plate a=%g mut=%g:" % (a, mut), ["%.7g" % (corr(x, a, mut) / norm) for x in xs])


def chebyshev():
    # 501 points 10..60 by 0.1; y = 200 + 80 sin(x/6) + 0.05 (x-30)^2.
    x = (10 + np.arange(501, dtype=np.float32) * np.float32(0.1)).astype(np.float64)
    y = 200 + 80 * np.sin(x / 6) + 0.05 * (x - 30) ** 2
    y = y.astype(np.float32).astype(np.float64)
    u = 2 * (x - x[0]) / (x[-1] - x[0]) - 1
    for n in (1, 5):
        c = C.chebfit(u, y, n - 1)
        yc = C.chebval(u, c)
        d = y - yc
        print("chebyshev n=%d coefficients" % n, ["%.6f" % v for v in c])
        print("  yc(1), yc(251), yc(501):", ["%.6f" % yc[i] for i in (0, 250, 500)])
        print("  Rp %.6f Rwp %.6f GOF %.6f" % (np.abs(d).sum() / np.abs(y).sum(), math.sqrt((d * d).sum() / (y * y).sum()),
                                               math.sqrt((d * d).sum() / (501 - n))))


def alpha2():
    # Where the alpha2 image of a line at two-theta 40 lies for the main step
    # of the 9-step table (lever 0.99752784).
    print("alpha2 image of 40: %.4f" % (2 * math.degrees(math.asin(math.sin(math.radians(20)) / 0.99752784))))


if __name__ == "__main__":
    flat_plate()
    chebyshev()
    alpha2()
