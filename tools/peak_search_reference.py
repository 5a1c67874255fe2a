#!/usr/bin/python3
"""Reference values of tests/peaks/peak_search_test.cpp, computed in float64
with numpy from the description of the second-derivative search: moving
average smoothing (window cut at both ends), first difference, smoothing,
second difference, runs of negative curvature, and a least-squares fit of a
unit-area Gaussian plus a constant over +-(3w div 2) points by numpy.lstsq.

Run with the system python3 (python3-numpy from apt); the printed numbers are
pasted into the test.
"""
import numpy as np


def smooth(v, m, keep_ends):
    """m-point moving average; the ends average the window cut at the data."""
    n = len(v)
    h = (m - 1) // 2
    out = v.copy()
    c = np.concatenate(([0.0], np.cumsum(v)))
    for i in range(n):
        lo, hi = i - h, i + h
        if lo >= 0 and hi < n:
            out[i] = (c[hi + 1] - c[lo]) / m
        elif not keep_ends:
            lo, hi = max(lo, 0), min(hi, n - 1)
            out[i] = (c[hi + 1] - c[lo]) / (hi - lo + 1)
    return out


def search(x, r, m, fwhm_min, fwhm_max, sigma_factor):
    step = x[1] - x[0]
    y = smooth(r, m, False)
    d = np.zeros_like(y)
    d[1:] = y[:-1] - y[1:]
    d = smooth(d, m, False)
    s = np.zeros_like(y)
    s[2:] = d[1:-1] - d[2:]
    wmin, wmax = round(fwhm_min / step), round(fwhm_max / step)
    found = []
    run, best, pos = 0, 1e30, 0
    for i in range(2, len(s)):
        if s[i] < 0:
            run += 1
            if s[i] < best:
                best, pos = s[i], i
        else:
            if run >= 1 and wmin <= run <= wmax:
                found.append((pos, run))
            run, best = 0, 1e30
    peaks = []
    for pos, w in found:
        apex = pos - 1  # s(i) is centred on i - 1
        h = (3 * w) // 2
        if apex - h < 1 or apex + h > len(r) - 1:
            continue
        fw = step * w
        k = np.arange(-h, h + 1)
        g = 2 * np.sqrt(np.log(2) / np.pi) * np.exp(-4 * np.log(2) * k**2 / w**2) / fw
        a, b = np.linalg.lstsq(np.column_stack([g, np.ones_like(g)]), r[apex - h:apex + h + 1], rcond=None)[0]
        height = a * 2 * np.sqrt(np.log(2) / np.pi) / fw
        if b > 0 and height > 0 and height >= sigma_factor * np.sqrt(b):
            peaks.append((x[apex], r[apex], w, a, b, height))
    return peaks


def gaussian(x, centre, area, fwhm):
    return area * 2 * np.sqrt(np.log(2) / np.pi) / fwhm * np.exp(-4 * np.log(2) * (x - centre)**2 / fwhm**2)


if __name__ == "__main__":
    x = 10.0 + 0.01 * np.arange(3001)
    r = 100.0 + gaussian(x, 20.0, 50.0, 0.1) + gaussian(x, 30.0, 50.0, 0.2)
    print("two Gaussians on 100 counts: two-theta, count, w, A, b, height")
    for p in search(x, r, 15, 0.05, 0.4, 2.0):
        print("  %.6f %.6f %d %.6f %.6f %.6f" % p)
