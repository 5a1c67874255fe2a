#!/usr/bin/python3
"""Independent whole-pattern refinement of a real pattern, for the engine's test.

Fits a cubic primitive cell (Laue class m-3m) to the LaB6 pattern of
xrayutilities (a Siemens D500, Cu K-alpha1/K-alpha2) with
scipy.optimize.least_squares in double precision, with the program's model:

- points: the file's intensities on the even grid the program's xy reader
  makes of them: the data end at the last non-zero intensity, the step is
  (last angle - first angle) / (points - 1); a point takes part when its
  two-theta plus the zero shift lies in the fit range and its count is
  positive, with the weight 1 / count;
- reflections: every (h, k, l) of the cell between the range limits, one
  peak per m-3m orbit (equal h^2 + k^2 + l^2 with a different orbit is
  another peak at the same angle), two-theta from Bragg's law with
  CWAV(1) = 1.5406;
- profile: per peak a split pseudo-Voigt of area I: on each half
  FWHM^2 = U tan^2 + V tan + W (theta of the peak) and
  eta = g1 + g2 2theta + g3 2theta^2, the halves joined at the centre and
  sharing the area by their heights per unit area; a K-alpha2 companion
  at asin(1.54433 / 1.5406 sin theta) with half the area and the same
  halves;
- the peaks evaluated at a point are those whose window of 6 starting
  FWHM reaches it, as the program's per-point lists hold them (swept in
  single precision as the program does); the lists are made once from the
  starting cell, widths and zero and kept;
- peaks whose coincidence window (0.1 starting FWHM) reaches the point of
  an earlier peak share its intensity parameter (their start intensities
  are equal and they move together);
- background: sum of b_k T_{k-1}(u), u = 2 (x - min) / (max - min) - 1;
- refined: the background terms, the zero, a, U, V, W for both halves
  together, the intensities, and g1: once for both halves together (the
  halves stay equal), once per half.

The start is computed here as the program computes it before its engine
runs: background 0, start intensities 1.25 x count at the peak's point x
mean FWHM / number of coincident peaks.

With g1 per half the halves differ, and the height ratio of the halves
moves with the shapes: the engine's exact derivatives must bring it to this
minimum too.

    /usr/bin/python3 tools/pattern_fit_reference.py PATTERN.xye

prints the fitted values and the C++ constants of the test (about 10 s).
"""
import math
import sys

import numpy as np
from scipy.optimize import least_squares

# The fit as the test sets it up.
LO, HI = 20.0034, 145.0029  # fit range, half a step from the points at the final zero
A0 = 4.1569  # starting cell edge
# Starting profile: U, V, W of the low-angle half, of the high-angle half,
# then g1, g2, g3 of each half.
PROFILE0 = (0.004, -0.003, 0.0047, 0.004, -0.003, 0.0047, 0.5, 0.0, 0.0, 0.5, 0.0, 0.0)
# Refined profile parameters; a tuple of several entries is one parameter
# shared by both halves.
TIED = ((0, 3), (1, 4), (2, 5), (6, 9))
SPLIT_SHAPE = ((0, 3), (1, 4), (2, 5), (6,), (9,))
NBKG = 6  # Chebyshev background terms
NFWHM, MINSEP = 6.0, 0.1  # window and coincidence widths in FWHM
CWAV, L1, L2, RATIO = 1.5406, 1.5406, 1.54433, 0.5

DEG = 57.29578
TWO_THETA_DEG = 114.59156
CL, CG, KG, KLN = 0.63661975, 0.93943727, 0.6005612, 1.442695


def read_points(name):
    data = np.loadtxt(name)
    x, y = data[:, 0], data[:, 1]
    n = int(np.nonzero(y)[0][-1]) + 1
    cmin = np.float32(x[0])
    cdif = np.float32((np.float32(x[n - 1]) - cmin) / np.float32(n - 1))
    return cmin, cdif, y[:n].astype(np.float32).astype(float)


def reflections(a):
    """(N, representative) per m-3m orbit, by increasing two-theta."""
    qmin = (math.sin(math.radians(LO / 2)) / CWAV) ** 2
    qmax = (math.sin(math.radians(HI / 2)) / CWAV) ** 2
    m = int(math.ceil(2 * a * math.sqrt(qmax))) + 1
    orbits = {}
    for h in range(-m, m + 1):
        for k in range(-m, m + 1):
            for l in range(-m, m + 1):
                n = h * h + k * k + l * l
                if n == 0 or not qmin <= n / (4 * a * a) <= qmax:
                    continue
                key = tuple(sorted((abs(h), abs(k), abs(l)), reverse=True))
                orbits[key] = orbits.get(key, 0) + 1
    return sorted(((sum(i * i for i in key), key, mult) for key, mult in orbits.items()))


def two_theta(n, a):
    return 2 * np.degrees(np.arcsin(0.5 * CWAV * np.sqrt(n) / a))


def widths(t, u, v, w):
    tn = np.tan(np.radians(t / 2))
    h2 = u * tn * tn + v * tn + w
    return np.sqrt(np.where(h2 > 0, h2, 0.0004))


def height_ratio(fl, el, fr, er):
    """High-angle over low-angle height per unit area of a split profile."""
    return ((er * CL + (1 - er) * CG) / fr) / ((el * CL + (1 - el) * CG) / fl)


def split_pseudo_voigt(dx, area, fl, el, fr, er):
    """Split pseudo-Voigt of the given area at offsets dx from its centre: the
    halves meet at dx = 0 and hold the areas r / (1 + r) and 1 / (1 + r),
    r the ratio of their heights per unit area."""
    r = height_ratio(fl, el, fr, er)
    low = dx < 0
    f = np.where(low, fl, fr)
    e = np.where(low, el, er)
    share = np.where(low, 2 * r / (1 + r), 2 / (1 + r))
    q = (dx / (KG * f)) ** 2
    return area * share * (e * CL / (1 + KLN * q) + (1 - e) * CG * np.exp(-q)) / f


def peak_lists(x, pos, fwhm, factor):
    """First and last peak listed at each point (1-based, 0 for none), by the
    program's sweep: a running first index and a walk up to the first peak
    whose window starts beyond the point, in single precision."""
    pos = pos.astype(np.float32)
    half = (np.float32(factor) * fwhm.astype(np.float32)).astype(np.float32)
    first = 1
    lists = np.zeros((len(x), 2), int)
    npk = len(pos)
    for p, xp in enumerate(x):
        lists[p, 0] = first
        j = first
        while j <= npk:
            if pos[j - 1] - half[j - 1] > xp:
                break
            if xp > pos[j - 1] + half[j - 1]:
                first = j + 1
                lists[p, 0] = j + 1
            j += 1
        lists[p, 1] = j - 1
    lists[lists[:, 0] > lists[:, 1]] = 0
    return lists


def edge_margin(x, pos, fwhm, factor):
    """Smallest distance of a window edge from a grid point, in steps, with the
    peak it belongs to (0-based)."""
    best = (1.0, -1)
    for j, (p, f) in enumerate(zip(pos, fwhm)):
        for e in (p - factor * f, p + factor * f):
            i = int(np.clip(np.searchsorted(x, e), 1, len(x) - 1))
            d = min(abs(e - x[i - 1]), abs(x[i] - e)) / (x[i] - x[i - 1])
            best = min(best, (d, j))
    return best


class Model:
    def __init__(self, name, refined=TIED):
        self.refined = refined
        self.cmin, self.cdif, self.obs = read_points(name)
        self.npts = len(self.obs)
        grid32 = (self.cmin + np.arange(self.npts, dtype=np.float32) * self.cdif).astype(np.float32)
        self.grid = grid32.astype(float)
        self.sets = reflections(A0)
        self.nsq = np.array([s[0] for s in self.sets], float)
        pos0 = two_theta(self.nsq, A0).astype(np.float32)
        # Mean FWHM of the two halves, which the windows use.
        fl = widths(pos0.astype(float), *PROFILE0[0:3]).astype(np.float32)
        fr = widths(pos0.astype(float), *PROFILE0[3:6]).astype(np.float32)
        f0 = (np.float32(0.5) * fr + np.float32(0.5) * fl).astype(np.float32)
        self.pos0, self.f0 = pos0.astype(float), f0.astype(float)
        self.margin = min(edge_margin(self.grid, self.pos0, self.f0, NFWHM),
                          edge_margin(self.grid, self.pos0, self.f0, MINSEP))
        win = peak_lists(grid32, pos0, f0, NFWHM)
        coin = peak_lists(grid32, pos0, f0, MINSEP)
        # Points at which each peak is evaluated.
        self.points = [np.nonzero((win[:, 0] <= j) & (j <= win[:, 1]) & (win[:, 0] > 0))[0]
                       for j in range(1, len(self.sets) + 1)]
        # Intensity parameter of each peak, and the start intensities.
        self.group = []
        self.i0 = np.zeros(len(self.sets))
        for j in range(1, len(self.sets) + 1):
            p = int(np.floor((pos0[j - 1] - self.cmin) / self.cdif + 0.5))
            f, l = coin[p]
            d = max(1, l - f + 1)
            self.i0[j - 1] = max(1.0, 1.25 * self.obs[p] * float(f0[j - 1]) / d)
            if l - f + 1 <= 1 or j <= f:
                self.group.append(len(set(self.group)))
            else:
                self.group.append(self.group[-1])
        self.group = np.array(self.group)
        self.ngroups = int(self.group.max()) + 1
        self.window_bounds = [(int(pts[0]) + 1, int(pts[-1]) + 1) for pts in self.points]

    # Parameter vector: background 1..NBKG, zero, the refined profile
    # parameters, a, the shifts of the intensity parameters.
    def start(self):
        prof = [PROFILE0[g[0]] for g in self.refined]
        return np.concatenate([np.zeros(NBKG), [0.0], prof, [A0], np.zeros(self.ngroups)])

    def unpack(self, v):
        bkg = v[:NBKG]
        zero = v[NBKG]
        nprof = len(self.refined)
        prof = np.array(PROFILE0, float)
        for g, value in zip(self.refined, v[NBKG + 1:NBKG + 1 + nprof]):
            prof[list(g)] = value
        a = v[NBKG + 1 + nprof]
        inten = self.i0 + v[NBKG + 2 + nprof:][self.group]
        return bkg, zero, prof, a, inten

    def in_range(self, zero):
        x = self.grid + zero
        return (x >= LO) & (x <= HI)

    def profiles(self, v):
        """Positions, widths and shapes of the peaks, from the parameters."""
        _, _, prof, a, _ = self.unpack(v)
        pos = two_theta(self.nsq, a)
        fl, fr = widths(pos, *prof[0:3]), widths(pos, *prof[3:6])
        el = prof[6] + prof[7] * pos + prof[8] * pos * pos
        er = prof[9] + prof[10] * pos + prof[11] * pos * pos
        return pos, fl, el, fr, er

    def calc(self, v):
        bkg, zero, _, _, inten = self.unpack(v)
        x = self.grid + zero
        uu = 2 * (x - LO) / (HI - LO) - 1
        y = np.polynomial.chebyshev.chebvander(uu, NBKG - 1) @ bkg
        pos, fl, el, fr, er = self.profiles(v)
        for j, pts in enumerate(self.points):
            area = max(1.0, inten[j])
            p2 = TWO_THETA_DEG * np.arcsin(L2 * np.sin(0.5 * pos[j] / DEG) / L1)
            for p, ar in ((pos[j], area), (p2, RATIO * area)):
                y[pts] += split_pseudo_voigt(x[pts] - p, ar, fl[j], el[j], fr[j], er[j])
        return y

    def residuals(self, v):
        zero = v[NBKG]
        use = self.in_range(zero) & (self.obs > 0)
        c = self.calc(v)
        return (self.obs[use] - c[use]) / np.sqrt(self.obs[use])

    def figures(self, v):
        zero = v[NBKG]
        use = self.in_range(zero) & (self.obs > 0)
        o, c = self.obs[use], self.calc(v)[use]
        rp = np.sum(np.abs(o - c)) / np.sum(np.abs(o))
        rwp = math.sqrt(np.sum((o - c) ** 2 / o) / np.sum(o))
        return rp, rwp, int(use.sum())


PROFILE_NAMES = ("U", "V", "W", "U", "V", "W", "g1", "g2", "g3", "g1", "g2", "g3")


def fit(m, v0):
    """Least squares from v0; the parameters, e.s.d.s and figures."""
    scale = np.concatenate([np.full(NBKG, 100.0), [0.01], [0.1 if g[0] >= 6 else 0.001 for g in m.refined],
                            [0.001], np.full(m.ngroups, 100.0)])
    res = least_squares(m.residuals, v0, x_scale=scale, xtol=1e-12, ftol=1e-12, gtol=1e-12,
                        diff_step=1e-7, max_nfev=2000)
    gof = math.sqrt(np.sum(res.fun ** 2) / (len(res.fun) - len(res.x)))
    esd = np.sqrt(np.diag(np.linalg.inv(res.jac.T @ res.jac))) * gof
    rp, rwp, n = m.figures(res.x)
    return dict(v=res.x, esd=esd, gof=gof, rp=rp, rwp=rwp, n=n, status=res.status, nfev=res.nfev)


def report(m, r, title):
    bkg, zero, prof, a, inten = m.unpack(r["v"])
    esd, nprof = r["esd"], len(m.refined)
    iesd = esd[NBKG + 2 + nprof:][m.group]
    print(f"{title}: status {r['status']}, evaluations {r['nfev']}")
    print(f"  Rp {r['rp']:.6f} Rwp {r['rwp']:.6f} GOF {r['gof']:.4f} points {r['n']} parameters {len(r['v'])}")
    print(f"  a {a:.7f} ({esd[NBKG + 1 + nprof]:.7f}) zero {zero:.6f} ({esd[NBKG]:.6f})")
    for g, e in zip(m.refined, esd[NBKG + 1:NBKG + 1 + nprof]):
        half = "both halves" if len(g) > 1 else ("low-angle half" if g[0] in (0, 1, 2, 6, 7, 8) else "high-angle half")
        print(f"  {PROFILE_NAMES[g[0]]}, {half}: {prof[g[0]]:.6f} ({e:.6f})")
    print("  background", " ".join(f"{b:.3f} ({e:.3f})" for b, e in zip(bkg, esd[:NBKG])))
    pos = two_theta(m.nsq, a)
    for j, st in enumerate(m.sets):
        print(f"    {st[1]} N={st[0]:2d} mult {st[2]:2d}  2theta {pos[j]:.5f}  I {inten[j]:.1f} ({iesd[j]:.1f})  "
              f"window points {m.window_bounds[j]}")


def value(x, e, digits):
    return f"{{{x:.{digits}f}, {e:.{digits}f}}}"


def constants(m, r):
    """The C++ constants of the test."""
    bkg, zero, prof, a, inten = m.unpack(r["v"])
    esd, nprof = r["esd"], len(m.refined)
    iesd = esd[NBKG + 2 + nprof:][m.group]
    pesd = esd[NBKG + 1:NBKG + 1 + nprof]
    pos = two_theta(m.nsq, a)
    print(f"constexpr int kPoints = {m.npts};")
    print(f"constexpr int kRefinedPoints = {r['n']};")
    print(f"constexpr int kParameters = {len(r['v'])};")
    print(f"constexpr double kRp = {r['rp']:.6f};")
    print(f"constexpr double kRwp = {r['rwp']:.6f};")
    print(f"constexpr double kGof = {r['gof']:.4f};")
    print("// value and e.s.d.")
    print(f"constexpr Value kCell = {value(a, esd[NBKG + 1 + nprof], 7)};")
    print(f"constexpr Value kZero = {value(zero, esd[NBKG], 6)};")
    print("constexpr Value kCaglioti[3] = {" + ", ".join(value(prof[k], pesd[k], 6) for k in range(3)) + "};")
    print(f"constexpr Value kShape = {value(prof[6], pesd[3], 5)};")
    print("constexpr Value kBackground[] = {" + ", ".join(value(b, d, 3) for b, d in zip(bkg, esd[:NBKG])) + "};")
    print("// two-theta without the zero, intensity and its e.s.d., first and last point of the window")
    print("constexpr Line kLines[] = {")
    for j in range(len(m.sets)):
        first, last = m.window_bounds[j]
        print(f"    {{{pos[j]:.5f}, {inten[j]:.2f}, {iesd[j]:.2f}, {first}, {last}}},")
    print("};")


def split_constants(m, r):
    """The constants of the split-shape case: the least-squares minimum with
    the e.s.d.s of every refined quantity."""
    bkg, zero, prof, a, inten = m.unpack(r["v"])
    esd, nprof = r["esd"], len(m.refined)
    pesd = esd[NBKG + 1:NBKG + 1 + nprof]
    iesd = esd[NBKG + 2 + nprof:][m.group]
    pos = two_theta(m.nsq, a)
    print("// The least-squares minimum with a shape per half.")
    print(f"constexpr double kSplitRwp = {r['rwp']:.7f};")
    print(f"constexpr Value kSplitCell = {value(a, esd[NBKG + 1 + nprof], 7)};")
    print(f"constexpr Value kSplitZero = {value(zero, esd[NBKG], 6)};")
    print("constexpr Value kSplitCaglioti[3] = {" + ", ".join(value(prof[k], pesd[k], 6) for k in range(3)) + "};")
    print(f"constexpr Value kSplitShape[2] = {{{value(prof[6], pesd[3], 5)}, {value(prof[9], pesd[4], 5)}}};")
    print("constexpr Value kSplitBackground[] = {" + ", ".join(value(b, d, 3) for b, d in zip(bkg, esd[:NBKG])) + "};")
    print("constexpr double kSplitTwoTheta[] = {" + ", ".join(f"{p:.5f}" for p in pos) + "};")
    print("constexpr Value kSplitIntensity[] = {" + ", ".join(value(i, e, 2) for i, e in zip(inten, iesd)) + "};")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    m = Model(sys.argv[1], TIED)
    print(f"points {m.npts}, cmin {m.cmin:.5f}, cdif {m.cdif:.9f}, peaks {len(m.sets)}, "
          f"intensity parameters {m.ngroups}, window edge margin {m.margin[0]:.3f} steps "
          f"(peak {m.margin[1] + 1})")
    rp0, rwp0, n0 = m.figures(m.start())
    print(f"start: Rp {rp0:.4f} Rwp {rwp0:.4f} over {n0} points")
    tied = fit(m, m.start())
    report(m, tied, "Halves tied")
    ms = Model(sys.argv[1], SPLIT_SHAPE)
    split = fit(ms, ms.start())
    report(ms, split, "g1 per half")
    print()
    print(f"// Made by /usr/bin/python3 tools/pattern_fit_reference.py {sys.argv[1]}")
    constants(m, tied)
    split_constants(ms, split)


if __name__ == "__main__":
    main()
