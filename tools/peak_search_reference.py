#!/usr/bin/python3
"""Reference values of tests/peaks/peak_search_test.cpp, computed in float64
with numpy from the description of the second-derivative search: moving
average smoothing (window cut at both ends), first difference, smoothing,
second difference, runs of negative curvature, and a least-squares fit of a
unit-area Gaussian plus a constant over +-(3w div 2) points by numpy.lstsq.

Two rules for the candidates:
- search_runs: every run of wmin..wmax points, tested with a Gaussian as wide
  as the run, listed with FWHM = run length. The smoothing stretches the run of
  a sharp line far beyond its width, so sharp strong lines fail (the fitted
  background comes out negative) and the listed FWHMs are the smoothing's.
- search: every run of at least wmin points; the line's own width W measured
  on the raw counts (measure_width) decides against wmax, the test uses
  w = min(L, max(W, wmin, 1)) (w = W where that fit leaves no positive
  background: a strong line narrower than wmin), and where w is narrower than
  a run of at most wmax points the run-wide test must pass as well whenever
  it gives a verdict (positive background): the narrower test alone passes
  counting noise more often than the run-wide one. The peak stands at the smallest second
  difference as before, with FWHM W. (at_centroid=True lists it at the
  centroid of the counts above half height instead: see statistics.)

A straight-line background in the test fit was tried and changes nothing: the
window is symmetric about the candidate, so the slope column is orthogonal to
the Gaussian and to the constant, and A and b are the same.

    /usr/bin/python3 tools/peak_search_reference.py          # the test's values
    /usr/bin/python3 tools/peak_search_reference.py seeds 8  # synthetic statistics

Run with the system python3 (python3-numpy from apt); the printed numbers are
pasted into the test.
"""
import math
import sys

import numpy as np

GAUSS_AREA = 2 * math.sqrt(math.log(2) / math.pi)
END_POINTS = 3  # points averaged at each end of the width's window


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


def nint(v):
    """Nearest integer, halves away from zero."""
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def second_difference(r, m):
    y = smooth(r, m, False)
    d = np.zeros_like(y)
    d[1:] = y[:-1] - y[1:]
    d = smooth(d, m, False)
    s = np.zeros_like(y)
    s[2:] = d[1:-1] - d[2:]
    return s


def runs(s, wmin, wmax=None):
    """(index of the smallest s, length) of the runs of negative s (0-based)."""
    found = []
    run, best, pos = 0, 1e30, 0
    for i in range(2, len(s)):
        if s[i] < 0:
            run += 1
            if s[i] < best:
                best, pos = s[i], i
        else:
            if run >= 1 and wmin <= run and (wmax is None or run <= wmax):
                found.append((pos, run))
            run, best = 0, 1e30
    return found


def test_fit(r, p, w, step, slope=False):
    """(A, b, height) of the Gaussian test fit at p (0-based), or None when the
    window leaves points 2..n."""
    h = (3 * w) // 2
    if p - h < 1 or p + h > len(r) - 1:
        return None
    k = np.arange(-h, h + 1)
    g = GAUSS_AREA * np.exp(-4 * np.log(2) * k**2 / w**2) / (step * w)
    columns = [g, np.ones_like(g)] + ([k.astype(float)] if slope else [])
    sol = np.linalg.lstsq(np.column_stack(columns), r[p - h:p + h + 1], rcond=None)[0]
    return sol[0], sol[1], sol[0] * GAUSS_AREA / (step * w)


def passes(fit, sigma_factor):
    return fit is not None and fit[1] > 0 and fit[2] > 0 and fit[2] >= sigma_factor * math.sqrt(fit[1])


def measure_width(r, p, L):
    """W of the line at p (0-based) with run length L: half height halfway
    between r[p] and the window's lower end (the smaller mean of the three
    outermost points each side of p - 3L..p + 3L); crossings interpolated, a
    single point below half height does not end the line; 1 <= W <= L."""
    n = len(r)
    lo, hi = max(p - 3 * L, 0), min(p + 3 * L, n - 1)
    k = min(END_POINTS, hi - lo + 1)
    base = min(r[lo:lo + k].mean(), r[hi - k + 1:hi + 1].mean())
    top = r[p]
    if not top > base:
        return L
    half = base + 0.5 * (top - base)
    j = p
    while j > lo and (r[j - 1] > half or (j - 1 > lo and r[j - 2] > half)):
        j -= 1
    left = j - 1 + (half - r[j - 1]) / (r[j] - r[j - 1]) if j > lo else float(j)
    j = p
    while j < hi and (r[j + 1] > half or (j + 1 < hi and r[j + 2] > half)):
        j += 1
    right = j + (r[j] - half) / (r[j] - r[j + 1]) if j < hi else float(j)
    return max(1, min(L, nint(right - left)))


def centroid_offset(r, p, L):
    """Offset from p of the centroid of the counts above half height (the
    crossings of measure_width): an alternative apex, not what the search
    lists (see statistics)."""
    n = len(r)
    lo, hi = max(p - 3 * L, 0), min(p + 3 * L, n - 1)
    base = min(r[lo:lo + END_POINTS].mean(), r[hi - END_POINTS + 1:hi + 1].mean())
    half = base + 0.5 * (r[p] - base)
    if not r[p] > base:
        return 0.0
    a = p
    while a > lo and (r[a - 1] > half or (a - 1 > lo and r[a - 2] > half)):
        a -= 1
    b = p
    while b < hi and (r[b + 1] > half or (b + 1 < hi and r[b + 2] > half)):
        b += 1
    idx = np.arange(a, b + 1)
    weight = (r[idx] - half).sum()
    return ((idx - p) * (r[idx] - half)).sum() / weight if weight > 0 else 0.0


def limits(step, fwhm_min, fwhm_max):
    return nint(fwhm_min / step), nint(fwhm_max / step)


def search_runs(x, r, m, fwhm_min, fwhm_max, sigma_factor):
    """The run-length rule: (two-theta, count, w, A, b, height) per peak."""
    step = x[1] - x[0]
    wmin, wmax = limits(step, fwhm_min, fwhm_max)
    peaks = []
    for pos, w in runs(second_difference(r, m), wmin, wmax):
        apex = pos - 1  # s(i) is centred on i - 1
        fit = test_fit(r, apex, w, step)
        if passes(fit, sigma_factor):
            peaks.append((x[apex], r[apex], w) + tuple(fit))
    return peaks


def search(x, r, m, fwhm_min, fwhm_max, sigma_factor, slope=False, at_centroid=False):
    """The measured-width rule: (two-theta, count, W, A, b, height) per peak."""
    step = x[1] - x[0]
    wmin, wmax = limits(step, fwhm_min, fwhm_max)
    peaks = []
    for pos, L in runs(second_difference(r, m), max(wmin, 1)):
        apex = pos - 1
        W = measure_width(r, apex, L)
        if W > wmax:
            continue
        w = min(L, max(W, wmin, 1))
        fit = test_fit(r, apex, w, step, slope)
        if W < w and (fit is None or fit[1] <= 0):
            fit = test_fit(r, apex, W, step, slope)  # a strong line narrower than wmin
        if not passes(fit, sigma_factor):
            continue
        if w != L and L <= wmax:
            wide = test_fit(r, apex, L, step, slope)
            if wide is not None and wide[1] > 0 and not passes(wide, sigma_factor):
                continue
        centre = apex + nint(centroid_offset(r, apex, L)) if at_centroid else apex
        peaks.append((x[centre], r[centre], W) + tuple(fit))
    return peaks


def gaussian(x, centre, area, fwhm):
    return area * GAUSS_AREA / fwhm * np.exp(-4 * np.log(2) * (x - centre)**2 / fwhm**2)


WIDTHS = [2, 3, 4, 6, 10, 20]
SIGMAS = [5, 20, 100, 1000, 10000]
SPACING = 200


def synthetic(step, lorentzian, seed):
    """The patterns of the test's table (numpy's generator, not the test's):
    one line every 200 steps, 0.3 step beside a grid point, on a background
    rising from 50 to 500 counts, with Poisson noise."""
    rng = np.random.default_rng(seed)
    lines = [(f, s) for f in WIDTHS for s in SIGMAS]
    n = SPACING * (len(lines) + 1)
    i = np.arange(n)
    background = 50.0 + 450.0 * i / (n - 1)
    mean = background.copy()
    truth = []
    for j, (f, s) in enumerate(lines):
        c = SPACING * (j + 1) + 0.3
        height = s * math.sqrt(background[int(c)])
        u = (i - c) / f
        mean += height * (1 / (1 + 4 * u**2) if lorentzian else np.exp(-4 * math.log(2) * u**2))
        truth.append((c, f, s))
    return 10.0 + step * i, rng.poisson(mean).astype(np.float64), truth


def score(found, truth, step):
    """(in-range lines of 5 sigma missed, of 20 sigma or more missed,
    position misses, width misses, false peaks) with the test's criteria."""
    pos = np.array([(f[0] - 10.0) / step for f in found])
    used = set()
    weak = strong = off = wide = 0
    for c, f, s in truth:
        j = int(np.argmin(abs(pos - c))) if len(pos) else -1
        hit = j >= 0 and abs(pos[j] - c) <= max(2, f / 2)
        in_range = 0.05 - 1e-6 <= f * step < 0.4 - 1e-6
        if hit:
            used.add(j)
        if not hit:
            if in_range:
                weak, strong = weak + (s < 20), strong + (s >= 20)
            continue
        if s < 20 or f * step > 0.4:
            continue
        off += abs(pos[j] - c) > 1
        wide += abs(found[j][2] - f) > max(1, 0.1 * f) + 1e-3
    false = sum(1 for k, p in enumerate(pos)
                if not any(abs(p - c) <= max(2, f / 2) for c, f, _ in truth))
    return weak, strong, off, wide, false


def statistics(seeds):
    print("synthetic patterns, %d seeds each: 5-sigma missed, >=20-sigma missed, "
          "apex > 1 step, FWHM off, false peaks (run-length rule's false peaks)" % seeds)
    for step in [0.005, 0.01, 0.02, 0.03]:
        for lorentzian in [False, True]:
            new = np.zeros(5, int)
            old = np.zeros(5, int)
            at_c = np.zeros(5, int)
            for seed in range(1, seeds + 1):
                x, r, truth = synthetic(step, lorentzian, seed)
                new += score(search(x, r, 15, 0.05, 0.4, 2.0), truth, step)
                old += score(search_runs(x, r, 15, 0.05, 0.4, 2.0), truth, step)
                at_c += score(search(x, r, 15, 0.05, 0.4, 2.0, at_centroid=True), truth, step)
            print("  step %.3f %s: measured width %s   run length %s   at the centroid %s"
                  % (step, "Lorentzian" if lorentzian else "Gaussian  ", new.tolist(), old.tolist(), at_c.tolist()))


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "seeds":
        statistics(int(sys.argv[2]))
        sys.exit()
    x = 10.0 + 0.01 * np.arange(3001)
    r = 100.0 + gaussian(x, 20.0, 50.0, 0.1) + gaussian(x, 30.0, 50.0, 0.2)
    print("two Gaussians on 100 counts, run-length rule: two-theta, count, w, A, b, height")
    for p in search_runs(x, r, 15, 0.05, 0.4, 2.0):
        print("  %.6f %.6f %d %.6f %.6f %.6f" % p)
    print("measured width: two-theta, count, W, A, b, height")
    for p in search(x, r, 15, 0.05, 0.4, 2.0):
        print("  %.6f %.6f %d %.6f %.6f %.6f" % p)
    print("broad Gaussians of area 500 at 25 degrees on 100 counts: FWHM, peaks (two-theta, W)")
    x = 10.0 + 0.01 * np.arange(3001)
    for fwhm in [0.30, 0.45, 0.60]:
        print("  %.2f" % fwhm, [(round(p[0], 3), p[2]) for p in search(x, 100.0 + gaussian(x, 25, 500, fwhm),
                                                                      15, 0.05, 0.4, 2.0)])
    print("single lines on 100 counts, 201 points (1-based centre, FWHM, run -> W)")
    i = np.arange(1, 202)
    for lorentzian, f, L, c in [(False, 4, 16, 101), (False, 10, 17, 101), (False, 20, 18, 101), (True, 6, 12, 101),
                                (False, 2.4, 15, 101), (False, 0.5, 10, 101), (False, 8, 16, 103.3)]:
        u = (i - c) / f
        line = 1 / (1 + 4 * u**2) if lorentzian else np.exp(-4 * math.log(2) * u**2)
        print("  %s %5.1f %4.1f %2d -> W %d" % ("L" if lorentzian else "G", c, f, L,
                                              measure_width(100.0 + 1000.0 * line, 100, L)))
    print("lines of FWHM 6 on 1000 + slope (i - centre), 201 points, run 10 (centre, slope -> W)")
    for c, slope in [(101, 5.0), (4, 5.0), (198, -5.0)]:
        u = (i - c) / 6.0
        print("  %3d %4.1f -> W %d" % (c, slope, measure_width(1000.0 + slope * (i - c) + 1000.0 * np.exp(-4 * math.log(2) * u**2),
                                                          c - 1, 10)))
    print("FWHM 0.30 at 25 degrees with the largest FWHM 0.29 and 0.28: peaks (two-theta, W)")
    x = 10.0 + 0.01 * np.arange(3001)
    for largest in [0.29, 0.28]:
        print("  %.2f" % largest, [(round(p[0], 3), p[2]) for p in search(x, 100.0 + gaussian(x, 25, 500, 0.30),
                                                                         15, 0.05, largest, 2.0)])
