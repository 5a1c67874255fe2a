#!/usr/bin/python3
"""Reference values of tests/peaks/peak_profile_test.cpp, single_peak_lsq_test.cpp and
single_peak_fit_test.cpp.

Run once with Debian's python3, numpy 1.24 and scipy 1.10 (apt-get install
python3-numpy python3-scipy); the printed tables are pasted into the tests.

The profile is written here in another form: fityk's SplitPseudoVoigt, a
height times a mixture whose shape is a fraction of the height, each half
with its own half width at half maximum. The area form of the program turns
into it through
    height = 2 A N_L N_H / (N_L + N_H),  N = ((1 - eta) cG + eta cL) / F,
    shape' = eta cL / ((1 - eta) cG + eta cL),  hwhm = F / 2,
with cG = 2 sqrt(ln 2 / pi) and cL = 2 / pi. The K-alpha2 line sits at
114.59156 asin(lambda2 sin(0.5 p / 57.29578) / lambda1) with ratio times the area.
Everything in double precision.
"""
import numpy as np
from scipy.optimize import least_squares

CG = 2.0 * np.sqrt(np.log(2.0) / np.pi)
CL = 2.0 / np.pi
LAMBDA1, LAMBDA2 = 1.5406, 1.54433


def split_pv_height_form(x, height, center, hwhm1, hwhm2, shape1, shape2):
    x = np.asarray(x, dtype=float)
    low = x < center
    hw = np.where(low, hwhm1, hwhm2)
    sh = np.where(low, shape1, shape2)
    t = (x - center) / hw
    return height * ((1.0 - sh) * np.exp(-np.log(2.0) * t * t) + sh / (1.0 + t * t))


def area_to_height(area, fl, el, fh, eh):
    nl = ((1.0 - el) * CG + el * CL) / fl
    nh = ((1.0 - eh) * CG + eh * CL) / fh
    height = 2.0 * area * nl * nh / (nl + nh)
    s1 = el * CL / ((1.0 - el) * CG + el * CL)
    s2 = eh * CL / ((1.0 - eh) * CG + eh * CL)
    return height, s1, s2


def alpha2_position(p):
    return 114.59156 * np.arcsin(LAMBDA2 * np.sin(0.5 * p / 57.29578) / LAMBDA1)


def peak(x, area, pos, fl, el, fh, eh, ratio):
    h, s1, s2 = area_to_height(area, fl, el, fh, eh)
    y = split_pv_height_form(x, h, pos, fl / 2, fh / 2, s1, s2)
    if ratio > 0:
        y = y + split_pv_height_form(x, ratio * h, alpha2_position(pos), fl / 2, fh / 2, s1, s2)
    return y


def model(x, p, ratio):
    area, pos, b0, b1, fl, el, fh, eh = p
    return peak(x, area, pos, fl, el, fh, eh, ratio) + b0 + b1 * (x - x[0])


def start_values(x, y):
    """The program's start rule, written again from its description."""
    m = 0
    best = 0.0
    for i, v in enumerate(y):
        if v > best:
            best, m = v, i
    base = 0.5 * (y[0] + y[-1])
    height = y[m] - base
    half = base + 0.5 * height
    lo = next((x[i] for i in range(m, -1, -1) if y[i] < half), x[0])
    hi = next((x[i] for i in range(m, len(y)) if y[i] < half), x[-1])
    w = hi - lo
    return np.array([height * w / 0.8, x[m], y[0], (y[-1] - y[0]) / (x[-1] - x[0]), w, 0.5, w, 0.5])


def f32(v):
    return float(np.float32(v))


def lit(v):
    """A float literal of C++: 9 significant digits, always with a point or an exponent."""
    t = "{:.9g}".format(v)
    return (t if ("." in t or "e" in t) else t + ".0") + "f"


def cpp(values, per_line=6):
    items = [lit(v) if isinstance(v, float) else str(v) for v in values]
    lines = [", ".join(items[i:i + per_line]) for i in range(0, len(items), per_line)]
    return "{" + ",\n ".join(lines) + "}"


def profile_table():
    print("// ---- profile table: area, position, F_L, eta_L, F_H, eta_H, ratio, x, value")
    cases = [
        (100.0, 30.0, 0.1, 0.5, 0.1, 0.5, 0.0),
        (250.0, 45.0, 0.08, 0.2, 0.15, 0.9, 0.0),
        (1000.0, 60.0, 0.3, 1.0, 0.12, 0.0, 0.0),
        (500.0, 28.4, 0.1, 0.3, 0.14, 0.6, 0.5),
        (80.0, 120.0, 0.25, 0.7, 0.2, 0.4, 0.5),
    ]
    rows = []
    for (a, p, fl, el, fh, eh, ratio) in cases:
        p = f32(p)
        lo = p - 4 * fl
        hi = (alpha2_position(p) if ratio > 0 else p) + 4 * fh
        for x in np.linspace(lo, hi, 9):
            x = f32(x)
            rows.append((a, p, fl, el, fh, eh, ratio, x, float(peak(np.array([x]), a, p, fl, el, fh, eh, ratio)[0])))
    for r in rows:
        print("    {" + ", ".join(lit(v) for v in r) + "},")


def fit_data(true, ratio, x):
    return model(x, true, ratio)


def lsq(x, y, ratio):
    yy = np.where(y > 0, y, 1.0)
    w = 1.0 / np.sqrt(yy)
    start = start_values(x, y)
    res = least_squares(lambda p: (yy - model(x, p, ratio)) * w, start, method="lm", xtol=1e-15, ftol=1e-15,
                        gtol=1e-15, max_nfev=20000)
    j = res.jac
    chi2 = np.sum(res.fun ** 2) / (len(x) - len(start))
    cov = np.linalg.inv(j.T @ j) * chi2
    return start, res.x, np.sqrt(np.diag(cov))


def fits():
    x = np.array([f32(29.0 + 0.02 * i) for i in range(101)])
    print("// ---- noise-free: x = 29 + 0.02 i, i = 0..100 (float)")
    for name, true, ratio in (("symmetric", [120.0, 30.0, 40.0, 25.0, 0.2, 0.5, 0.2, 0.5], 0.0),
                              ("split", [150.0, 29.9, 30.0, -15.0, 0.15, 0.3, 0.25, 0.8], 0.0),
                              ("alpha2", [90.0, 29.8, 20.0, 10.0, 0.18, 0.4, 0.22, 0.6], 0.5)):
        y = np.array([f32(v) for v in fit_data(np.array(true), ratio, x)])
        start, sol, esd = lsq(x, y, ratio)
        print(f"// {name}: ratio {ratio}; true {true}")
        print("//   scipy from the start", cpp(list(map(float, start))), "gives", cpp(list(map(float, sol))))
        print(f"y_{name} =", cpp(list(map(float, y))))
    rng = np.random.default_rng(15)
    true = np.array([200.0, 30.02, 50.0, 10.0, 0.14, 0.35, 0.22, 0.7])
    counts = rng.poisson(fit_data(true, 0.0, x)).astype(float)
    start, sol, esd = lsq(x, counts, 0.0)
    print("// ---- noisy counts (Poisson, seed 15) of", list(true))
    print("counts =", cpp([int(v) for v in counts], per_line=12))
    print("start =", cpp(list(map(float, start))))
    print("scipy =", cpp(list(map(float, sol))))
    print("esd =", cpp(list(map(float, esd))))


def zoomed_peak(path, lo, hi, halfwidths=3):
    """Fit Single Peak on a real pattern, done again with scipy: the points of
    the shown range on the program's grid (first two-theta, mean step, the
    counts as read, all in float), a fit from the start rule, the window of
    round(mean FWHM / step) * halfwidths points either side of the first point
    at or above the fitted position, and a second fit over it from its own
    start values."""
    d = np.loadtxt(path)
    n = len(d)
    cmin = np.float32(d[0, 0])
    cdif = np.float32((np.float32(d[-1, 0]) - cmin) / np.float32(n - 1))
    grid = np.array([np.float32(cmin + np.float32(i) * cdif) for i in range(n)], dtype=np.float64)
    inside = [i for i in range(n) if lo <= grid[i] <= hi]
    x, y = grid[inside], d[inside, 1]
    _, first, _ = lsq(x, y, 0.0)
    k0 = next(j for j in range(len(x)) if x[j] >= first[1])
    k = int(np.floor(0.5 * (first[4] + first[6]) / cdif + 0.5)) * halfwidths
    a, b = max(0, k0 - k), min(len(x) - 1, k0 + k)
    _, sol, esd = lsq(x[a:b + 1], y[a:b + 1], 0.0)
    print(f"// ---- {path}: shown {lo} to {hi}, CMIN {cmin:.7g}, CDIF {cdif:.7g}")
    print(f"// window: pattern points {inside[a] + 1} to {inside[b] + 1}")
    print("scipy =", cpp(list(map(float, sol))))
    print("esd =", cpp(list(map(float, esd))))


if __name__ == "__main__":
    import os
    import sys
    profile_table()
    fits()
    shared = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data/patterns"
    nacl = os.path.join(shared, "xy", "fityk_nacl01.xy")
    if os.path.exists(nacl):
        zoomed_peak(nacl, 33.5, 36.5)
