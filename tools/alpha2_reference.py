#!/usr/bin/env python3
"""Independent re-computation of the alpha2 stripping in numpy and scipy.

The stripping takes off, at each point i above the starting points, the
weighted sum of the already stripped counts interpolated at the alpha1
positions whose alpha2 histogram steps fall on i. Every estimate is linear in
the stripped counts below i (and in that of i itself, for a position between
i - 1 and i), so the whole stripping is one lower-triangular linear system
(I + C) y = observed, C holding the interpolation weights. The
two clamps (a negative estimate counts 0, a result below 1 becomes 1) are met
by an active set: solve, find the first point whose clamp state is wrong, take
the clamp states from there on from the solution, solve again. No Python loop
runs per point.

    /usr/bin/python3 tools/alpha2_reference.py --time        # seconds of the bench's spline stripping
    /usr/bin/python3 tools/alpha2_reference.py               # stripped values of the bench pattern
    /usr/bin/python3 tools/alpha2_reference.py --synthetic   # over-subtraction on the sharp doublet
    /usr/bin/python3 tools/alpha2_reference.py --values      # values for the tests of the sharp doublet
    /usr/bin/python3 tools/alpha2_reference.py --files DIR   # over-subtraction on real K-alpha2 patterns
"""
import math
import os
import sys
import time

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.sparse import csc_matrix, identity
from scipy.sparse.linalg import spsolve

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from alpha2_histogram_rows import FIXED as FIXED_ROWS, KALPHA1, KALPHA2, LAMBDA1, HC, rows  # noqa: E402

SPLINE_BELOW = 5


def histogram(choice):
    """Lever ratios and weights of histogram choice 1..6."""
    if choice <= 4:
        lever, weight = FIXED_ROWS[choice - 1]
        return np.array(lever), np.array(weight)
    lever, weight = rows()[choice - 5]
    return np.array(lever), np.array(weight)


def estimate_matrix(x, lever, weight, start, interp, implicit=True):
    """C of the stripping: row i holds the weights of the stripped counts
    whose combination is the alpha2 estimate of point i (0 for the starting
    points). x is the exact grid. A position between points i - 1 and i is
    interpolated between them, point i's own stripped count included, which
    puts a diagonal into C (implicit); with implicit False it is extrapolated
    from points i - 2 and i - 1, which makes the recursion unstable."""
    n = len(x)
    rows_i = np.arange(start, n)
    s = np.sin(np.radians(x[rows_i]) / 2)
    pos = 2 * np.degrees(np.arcsin(s[:, None] * lever[None, :]))  # (points, steps), falling along a row
    r_idx, c_idx, vals = [], [], []
    if interp in (1, 2):
        lo = np.searchsorted(x, pos, side="left") - 1  # last point strictly below
        hi = lo + 1
        if not implicit:
            at_current = hi == rows_i[:, None]
            lo = np.where(at_current, lo - 1, lo)
            hi = np.where(at_current, hi - 1, hi)
        ok = lo >= 0
        lo_c, hi_c = np.clip(lo, 0, n - 1), np.clip(hi, 0, n - 1)
        gap = np.where(ok, x[hi_c] - x[lo_c], 1.0)
        t = np.where(ok, (pos - x[lo_c]) / gap, 0.0)
        w = np.where(ok, weight[None, :], 0.0)
        rr = np.broadcast_to(rows_i[:, None], pos.shape)
        r_idx += [rr.ravel(), rr.ravel()]
        c_idx += [lo_c.ravel(), hi_c.ravel()]
        vals += [(w * (1 - t)).ravel(), (w * t).ravel()]
    else:
        h = x[1] - x[0]
        below = np.searchsorted(x, pos[:, -1], side="left") - 1
        lo = np.maximum(0, below - SPLINE_BELOW)
        hi = rows_i - 1
        m = hi - lo + 1
        usable = pos > x[0]  # a position with no point below is left out
        if implicit:
            # Above the last stripped point: linear between points i - 1 and i.
            above = pos > x[rows_i - 1][:, None]
            usable &= ~above
            t = (pos - x[rows_i - 1][:, None]) / h
            w = np.where(above, weight[None, :], 0.0)
            rr = np.broadcast_to(rows_i[:, None], pos.shape)
            r_idx += [rr.ravel(), rr.ravel()]
            c_idx += [np.broadcast_to((rows_i - 1)[:, None], pos.shape).ravel(), rr.ravel()]
            vals += [(w * (1 - t)).ravel(), (w * t).ravel()]
        for count in np.unique(m):
            if count < 2:
                continue
            sel = np.nonzero(m == count)[0]
            basis = CubicSpline(np.arange(count), np.eye(count), bc_type="natural")
            u = (pos[sel] - x[lo[sel]][:, None]) / h
            b = basis(u)  # (points, steps, count)
            coef = np.einsum("psc,ps->pc", b, np.where(usable[sel], weight[None, :], 0.0))
            r_idx.append(np.repeat(rows_i[sel], count))
            c_idx.append((lo[sel][:, None] + np.arange(count)[None, :]).ravel())
            vals.append(coef.ravel())
    r = np.concatenate(r_idx)
    c = np.concatenate(c_idx)
    v = np.concatenate(vals)
    return csc_matrix((v, (r, c)), shape=(n, n))


def strip(x, y, choice=4, r=0.5, start=5, interp=1, implicit=True):
    """The stripped counts of observed counts y on grid x."""
    lever, weight = histogram(choice)
    if r != 0.5:
        weight = weight * 2 * r
    n = len(x)
    start = min(start, n)
    obs = np.asarray(y, dtype=float).copy()
    obs[:start] /= 1 + r
    if start >= n:
        return obs
    c = estimate_matrix(np.asarray(x, dtype=float), lever, weight, start, interp, implicit).tocsr()
    # Clamp state per point: 0 estimate subtracted, 1 estimate taken as 0, 2 raised to 1.
    state = np.zeros(n, dtype=int)
    eye = identity(n, format="csr")
    while True:
        keep = (state == 0).astype(float)
        diag_keep = csc_matrix((keep, (np.arange(n), np.arange(n))), shape=(n, n))
        a_rows = diag_keep @ c
        rhs = np.where(state == 2, 1.0, obs)
        sol = spsolve((eye + a_rows).tocsc(), rhs, permc_spec="NATURAL")
        a = c @ sol
        want = np.where(a > 0, 0, 1)
        result = obs - np.where(want == 0, a, 0.0)
        want = np.where(result < 1.0, 2, want)
        want[:start] = 0
        wrong = np.nonzero(want != state)[0]
        if len(wrong) == 0:
            return sol
        state[wrong[0]:] = want[wrong[0]:]


# ---------------------------------------------------------------- the bench pattern
N = 20000


def bench_pattern():
    x = 5 + np.arange(N) * (145.0 / (N - 1))
    i = np.arange(1, N + 1)
    y = 200 + 50 * np.sin(i / 50.0) + np.where(i % 400 < 20, 3000.0, 0.0)
    return x, y


# ---------------------------------------------------------------- the sharp doublet
# Lines of a corundum-like plate on 20..90 degrees at 0.01 degree: (two-theta,
# net K-alpha1 height, FWHM of the instrument's pseudo-Voigt (eta 0.5) in
# degrees). Each K-alpha line is that profile convolved with its emission line
# (Hoelzer et al. 1997), so a K-alpha1 line is 3-5 steps wide.
SHARP_LINES = [(25.57, 5000.0, 0.025), (35.14, 12000.0, 0.03), (37.77, 4000.0, 0.03), (43.35, 9000.0, 0.03),
               (52.54, 4000.0, 0.035), (57.49, 8000.0, 0.03), (66.51, 3000.0, 0.035), (68.19, 5000.0, 0.035),
               (76.86, 2000.0, 0.03)]
SHARP_BACKGROUND = 50.0  # the alpha1 share of a flat background
SHARP_ETA = 0.5
SHARP_START, SHARP_STEP, SHARP_POINTS = 20.0, 0.01, 7001
SHARP_REACH = 3.0  # degrees either side of a line that it is computed over
U_NODES = 4000  # midpoint rule over each Lorentzian's arctan variable


def pseudo_voigt(dx, fwhm, eta=SHARP_ETA):
    g = np.exp(-4 * math.log(2) * (dx / fwhm) ** 2)
    l = 1 / (1 + 4 * (dx / fwhm) ** 2)
    return eta * l + (1 - eta) * g


def emission_image(x, at, fwhm, components):
    """The instrument profile at every wavelength of an emission line (a sum
    of Lorentzians in energy), of unit line area: each Lorentzian becomes
    uniform in u = arctan((E - E_c) / (W_c / 2)), so a midpoint rule over u
    takes its whole range, wings included. `at` is the two-theta of
    lambda1 = 1.5406 A."""
    s1 = math.sin(math.radians(at) / 2)
    total = sum(h * w for (_, w, h) in components)
    u = (np.arange(U_NODES) + 0.5) / U_NODES * np.pi - np.pi / 2
    out = np.zeros_like(x)
    for (e, w, h) in components:
        energy = e + w / 2 * np.tan(u)
        energy = energy[energy > 0]
        arg = s1 * (HC / energy) / LAMBDA1
        pos = 2 * np.degrees(np.arcsin(arg[arg < 1]))
        out += (h * w / total) / U_NODES * pseudo_voigt(x[:, None] - pos[None, :], fwhm).sum(axis=1)
    return out


def sharp_doublet(r=0.5):
    """Grid, observed counts and the K-alpha1 line's own profile (the K-alpha1
    lines plus the alpha1 share of the background). The K-alpha2 line has R
    times the K-alpha1 line's area."""
    x = SHARP_START + np.arange(SHARP_POINTS) * SHARP_STEP
    alpha1 = np.full_like(x, SHARP_BACKGROUND)
    observed = np.full_like(x, SHARP_BACKGROUND * (1 + r))
    for at, height, fwhm in SHARP_LINES:
        near = np.abs(x - at) < SHARP_REACH
        one = emission_image(x[near], at, fwhm, KALPHA1)
        scale = height / one.max()
        alpha1[near] += scale * one
        observed[near] += scale * (one + r * emission_image(x[near], at, fwhm, KALPHA2))
    return x, observed, alpha1


def line_widths():
    """FWHM of each K-alpha1 line of the doublet, in steps."""
    x, _, a1 = sharp_doublet()
    out = []
    for at, _, _ in SHARP_LINES:
        near = np.abs(x - at) < 0.3
        net = a1[near] - SHARP_BACKGROUND
        fine = np.linspace(x[near][0], x[near][-1], 20001)
        v = np.interp(fine, x[near], net)
        above = fine[v >= v.max() / 2]
        out.append((above[-1] - above[0]) / SHARP_STEP)
    return out


def deficit(stripped, alpha1, observed, start=5):
    """Points at the floor and the largest deficit below the K-alpha1 profile
    in sigma of the observed count."""
    sl = slice(start, None)
    d = (alpha1[sl] - stripped[sl]) / np.sqrt(observed[sl])
    return int(np.sum(stripped[sl] <= 1.0)), float(d.max())


def residual_area(x, stripped, alpha1):
    """Sum of |stripped - alpha1 profile| over +-0.6 degree about each line,
    over the alpha2 area (R times the alpha1 line area)."""
    res, area = 0.0, 0.0
    for at, height, fwhm in SHARP_LINES:
        near = np.abs(x - at) < 0.6
        res += np.abs(stripped[near] - alpha1[near]).sum()
        area += 0.5 * (alpha1[near] - SHARP_BACKGROUND).sum()
    return res / area


def report_synthetic():
    x, obs, a1 = sharp_doublet()
    print("sharp doublet, K-alpha1 FWHM %s steps" % ", ".join("%.1f" % w for w in line_widths()))
    print("ratio 0.5, 5 starting points: points at the floor, largest deficit below the K-alpha1 profile "
          "(sigma of the observed count), residual |stripped - K-alpha1 profile| over the alpha2 area")
    for interp, name in ((1, "linear"), (3, "spline")):
        for choice in range(1, 7):
            y = strip(x, obs, choice, 0.5, 5, interp)
            floor, worst = deficit(y, a1, obs)
            print("  %-6s %2d steps: %4d %8.2f %8.4f" % (name, (3, 5, 7, 9, 15, 25)[choice - 1], floor, worst,
                                                        residual_area(x, y, a1)))


VALUE_POINTS = (1515, 1524, 1531, 3750, 3765, 3786, 4719)


def report_values():
    """Stripped counts at a few points of the sharp doublet, for
    tests/corrections/alpha2_stripping_test.cpp."""
    x, obs, a1 = sharp_doublet()
    print("observed: " + ", ".join("%.4f" % obs[p - 1] for p in VALUE_POINTS))
    for interp, choice in ((1, 4), (1, 5), (3, 6), (3, 4)):
        y = strip(x, obs, choice, 0.5, 5, interp)
        print("{%d, %d, {" % (choice, interp) + ", ".join("%.3ff" % y[p - 1] for p in VALUE_POINTS) + "}},")


# ---------------------------------------------------------------- real patterns
def read_xyconv(path):
    data = np.loadtxt(path, comments="#")
    return data[:, 0], data[:, 1]


def local_floor(y, half):
    """A background estimate: the running 10th percentile over +-half points."""
    from scipy.ndimage import percentile_filter
    return percentile_filter(y, 10, size=2 * half + 1, mode="nearest")


def laB6_lines(x):
    """LaB6 K-alpha1 lines above 49 degrees, where its doublets are resolved."""
    cell = 4.15692
    squares = {h * h + k * k + l * l for h in range(12) for k in range(12) for l in range(12)} - {0}
    out = []
    for s in sorted(squares):
        v = LAMBDA1 * math.sqrt(s) / (2 * cell)
        if v < 1 and 49 < 2 * math.degrees(math.asin(v)) < x[-1] - 1:
            out.append(2 * math.degrees(math.asin(v)))
    return out


def mirror_residual(x, s, lines):
    """Sum of |s(t + d) - s(t - d)| for d from half to 1.5 times the alpha2
    shift: where the K-alpha2 stood, the stripped line should mirror its low
    side."""
    total = 0.0
    for t in lines:
        shift = 2 * math.degrees(math.asin(math.sin(math.radians(t / 2)) * 1.544444 / LAMBDA1)) - t
        sel = (x - t > shift / 2) & (x - t < 1.5 * shift)
        total += np.abs(s[sel] - np.interp(2 * t - x[sel], x, s)).sum()
    return total


def report_files(folder):
    """Per file with a K-alpha2 (the pole-figure uxd holds no two-theta scan):
    points driven to the floor (of those observed above 1.5), the largest
    deficit below the background (running 10th percentile over +-1 degree,
    over 1.5) in sigma, and the roughness (rms of the second difference over
    that of observed / 1.5) below the angle where the main alpha2 step shifts
    less than one grid step, with the extrapolation of the rule as written
    (before) and the interpolation to the point itself (after)."""
    from scipy.ndimage import percentile_filter
    files = ["xrdml/xylib_empyrean.xrdml.xyconv.tsv", "xrdml/PeakPo_feooh.xrdml.xyconv.tsv",
             "uxd/xylib_BT86_.UXD.xyconv.tsv", "xy/xrayutilities_LaB6_d500_si_psd.xye.xyconv.tsv"]
    print("ratio 0.5, 9 steps, 5 starting points: floor points, largest deficit (sigma), low-angle roughness")
    for f in files:
        path = os.path.join(folder, f)
        if not os.path.exists(path):
            continue
        x, y = read_xyconv(path)
        y = y[x > 0]
        x = x[0] + np.arange(len(y)) * ((x[-1] - x[0]) / (len(x) - 1))
        half = max(5, int(1.0 / (x[1] - x[0])))
        bg = np.maximum(percentile_filter(y, 10, size=2 * half + 1, mode="nearest"), 1.0) / 1.5
        live = y > 1.5
        live[:5] = False
        # Below this angle the 0.99752784 step lies within one step of the point.
        low = x < 2 * np.degrees(np.arctan((x[1] - x[0]) / np.degrees(2 * (1 / 0.99752784 - 1))))
        cells = []
        for interp in (1, 3):
            for implicit in (False, True):
                st = strip(x, y, 4, 0.5, 5, interp, implicit)
                floor = int(np.sum((st <= 1.0) & live))
                worst = float(((bg - st) / np.sqrt(bg))[live].max())
                rough = ("%.1f" % (np.sqrt(np.mean(np.diff(st[low], 2) ** 2)) /
                                   np.sqrt(np.mean(np.diff(y[low] / 1.5, 2) ** 2)))) if low.sum() > 10 else "-"
                cells.append("%3d %5.1f %4s" % (floor, worst, rough))
        print("  %-36s linear before %s | after %s   spline before %s | after %s"
              % ((os.path.basename(f).replace(".xyconv.tsv", ""),) + tuple(cells)))
        if "LaB6" in f:
            lines = laB6_lines(x)
            for interp in (1, 3):
                print("    mirror residual over %d lines, %s, 9 / 15 / 25 steps: %s"
                      % (len(lines), "linear" if interp == 1 else "spline",
                         " / ".join("%.0f" % mirror_residual(x, strip(x, y, c, 0.5, 5, interp), lines)
                                    for c in (4, 5, 6))))


def main():
    if "--synthetic" in sys.argv:
        report_synthetic()
        return
    if "--values" in sys.argv:
        report_values()
        return
    if "--files" in sys.argv:
        report_files(sys.argv[sys.argv.index("--files") + 1])
        return
    x, y = bench_pattern()
    if "--time" in sys.argv:
        t0 = time.perf_counter()
        strip(x, y, 4, 0.5, 5, 3)
        print("%.6f" % (time.perf_counter() - t0))
        return
    out = strip(x, y, 4, 0.5, 5, 3)
    # Values for tests/corrections/physical_corrections_test.cpp.
    for i in (6, 1000, 5010, 10005, 15000, 20000):
        print("point %d: %.4f (input %.4f)" % (i, out[i - 1], y[i - 1]))


if __name__ == "__main__":
    main()
