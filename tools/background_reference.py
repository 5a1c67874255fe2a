#!/usr/bin/python3
# Reference values of tests/corrections/background_test.cpp, computed in
# float64 numpy from the formulas of the background commands on the test's
# patterns (written out again here, not taken from the program). Run once with
# the system python3 and numpy 1.24 (Debian); the printed values are pasted
# into the test.
#
#   /usr/bin/python3 tools/background_reference.py
import numpy as np

N = 3501
f32 = np.float32
x = (f32(10.0) + np.arange(N).astype(f32) * f32(0.02)).astype(np.float64)  # the float32 grid
# Every limit lies between grid points, so no rounding decides which points count.


def observed(t):
    return (200 + 1000 * np.exp(-((t - 28.4) / 0.15) ** 2) + 600 * np.exp(-((t - 47.3) / 0.2) ** 2)
            + 50 * np.sin(t / 7))


def background(t):
    return 150 + 40 * np.cos(t / 11)


obs = observed(x)
bkg = background(x)
excluded = (x > 35.01) & (x < 38.01)

# Crystallinity over 20.01..60.01 without the excluded region, wavelength 1.5406.
lam = 1.5406
s = 2 * np.sin(np.radians(x) / 2) / lam
x0 = float(f32(f32(10.0) - f32(0.02)))
s_prev = np.concatenate(([2 * np.sin(np.radians(x0) / 2) / lam], s[:-1]))
ds = s - s_prev
used = (x >= 20.01) & (x <= 60.01) & ~excluded
A = np.sum((ds * obs * s * s)[used])
B = np.sum((ds * bkg * s * s)[used])
print("crystallinity rectangle     %.6f" % ((A - B) * 100 / A))
# The same integrals by the trapezoid rule over the used stretches: agrees to O(ds).
def trap(f):
    total = 0.0
    for lo, hi in ((20.01, 35.01), (38.01, 60.01)):
        m = (x >= lo) & (x <= hi) & ~excluded
        total += np.trapz(f[m], s[m])
    return total
At, Bt = trap(obs * s * s), trap(bkg * s * s)
print("crystallinity trapezoid     %.6f" % ((At - Bt) * 100 / At))
# The first point alone: its step reaches back to the grid's extension 9.98.
print("first point integral/count  %.6e (ds = s alone: %.6e)" % ((s[0] - s_prev[0]) * s[0] ** 2, s[0] ** 3))
# A constant ratio gives exactly 100 (1 - c).
print("crystallinity bkg 0.3 obs   %.6f" % (100 * (1 - 0.3)))

# Scale Background: the smallest ratio over the usable points.
f0 = np.min((obs / bkg)[~excluded])
i0 = np.argmin(np.where(excluded, np.inf, obs / bkg))
print("smallest ratio              %.7f at point %d" % (f0, i0 + 1))

# Scale To Interval over 25.01..55.01 (excluded points stand at 0 and drop out).
m = (x >= 25.01) & (x <= 55.01) & ~excluded
print("simple factor               %.7f" % (np.sum(obs[m]) / np.sum(bkg[m])))
print("weighted factor             %.7f" % (np.sum(1 / bkg[m]) / np.sum(1 / obs[m])))
# The preliminary factor over every usable point.
print("preliminary factor          %.7f" % (np.sum(obs[~excluded]) / np.sum(bkg[~excluded])))

# Refined background: 4 terms on 15..70.
c = [100.0, -20.0, 5.0, 2.0]
for t in (15.0, 20.0, 42.5, 63.14, 69.98, 70.0):
    u = 2 * (t - 15) / (70 - 15) - 1
    print("chebyshev at %6.2f         %.5f" % (t, np.polynomial.chebyshev.chebval(u, c)))
