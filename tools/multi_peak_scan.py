#!/usr/bin/python3
"""Scan of the multiple-peak fit (Fit All Peaks) over many starts, on a build
given to it, each run checked against an independent computation.

    /usr/bin/python3 tools/multi_peak_scan.py BUILD [--out DIR] [--jobs 4]
                     [--compare OTHER.json] [--only GROUP]

BUILD is a worktree (with its build/ folder) or a build folder whose
libmorvane_*.a are built (cmake --build build --target morvane). The script
compiles tools/multi_peak_scan_driver.cpp against that tree's headers and
libraries and runs the program offscreen through its menus, one process per
run, in a pool of --jobs processes. Results go to DIR (default
/tmp/multi_peak_scan): <name>.json with every run, the generated patterns in
DIR/patterns, and a summary row per group; scipy results
are cached in DIR/scipy_cache, so a second build costs only its own runs.

The runs (groups):
  table    two Lorentzians at 23.00 and 27.00 degrees (FWHM 0.10, 0.12, areas
           160, 146) on 100 counts with a fixed ripple of +-5 counts, 20-30
           degrees at 0.01, listed at 23.05/26.95 ... 24.60/25.40, modes 3/3;
           and fityk_nacl01.xy from its six lines listed as separate peaks.
  doublet  two doublets (first lines at 25 and 31, the second line 0.1-0.5
           degrees above at 0.2, 0.6 or 1 times the area 100, FWHM 0.1-0.3,
           Gaussian or Lorentzian) on 100 counts with the fixed noise of
           tools/multi_peak_reference.py, one peak listed at each first line,
           modes 3/3, 5/5, 7/7: 270 runs.
  offset   pseudo-Voigt lines (eta 0.5, area 100, FWHM 0.1-0.3) at 23 and 26
           on 100 counts with that noise, the first listed 0.2-1.0 degrees
           below where it is, modes 3/3, 5/5, 7/7: 81 runs.
  shared   every pattern of ../shared/data/patterns, opened through its File
           menu item, the whole pattern shown, the list of Peak Search at the
           start options, at sigma factor 10 and at smoothing 7, modes 3/3 and
           7/7, two background terms.
Every run starts anew (STARTW 0.01, STARTG1 0.5 unless the case says) and
is followed by a second Fit All Peaks from its results.

Counted per build: the end (no box, "Fit stopped", "did not converge",
"higher Rw", error box, other box); written-versus-shown mismatches (the
weighted sum sum (y - c)^2 / y, y <= 0 counted as 1, of the written PEAKPAR,
background store and peak list, recomputed here with the laws evaluated in
float as the program does, more than 1 % above that of column 4 over the
window; the JSON also keeps the sum with the laws in double); false successes (no box, and the second Fit All
Peaks lowers the written sum by more than 0.1 %); runs whose written sum is
within 0.1 % of scipy's least_squares (Levenberg-Marquardt, the program's
model as in tools/multi_peak_reference.py) from the program's own start, and
those without a box more than 0.1 % above it.
With --compare, the runs that end without a box more than 1 % above the
other build's written sum are listed with their inputs.
"""
import argparse
import concurrent.futures as cf
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

# One BLAS thread per process: the pool is the parallelism.
for _v in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_v, "1")

import numpy as np  # noqa: E402
from scipy.optimize import least_squares  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SHARED = os.path.normpath(os.path.join(REPO, "..", "shared", "data", "patterns"))

KG, KLN = 0.6005612, 1.442695
GH, LH = 0.93943727, 0.63661975
CG = 2.0 * np.sqrt(np.log(2.0) / np.pi)
CL = 2.0 / np.pi
TERMS = {1: [], 2: [(2, 0)], 3: [(0, 0), (1, 0)], 4: [(0, 0), (1, 0), (2, 1)],
         5: [(0, 0), (1, 0), (0, 1), (1, 1)], 6: [(0, 0), (1, 0), (2, 1), (2, 2)],
         7: [(0, 0), (1, 0), (0, 1), (1, 1), (0, 2), (1, 2)]}
OPEN_IDS = {".xy": 645, ".xye": 645, ".chi": 647, ".udf": 644, ".xrdml": 648, ".uxd": 1373, ".cif": 1371,
            ".txt": 656}


# ---------------------------------------------------------------- the model

def noise(i):
    s = np.sin(i * 12.9898) * 43758.5453
    return 1.7 * (2.0 * (s - np.floor(s)) - 1.0)


def grid(first, step, n):
    return np.array([np.float32(np.float32(first) + np.float32(i) * np.float32(step)) for i in range(n)], dtype=float)


def halves(laws, p):
    """FWHM and eta of both halves at position p from the 12 law values."""
    t = math.tan(0.5 * p / 57.29578)
    f = []
    for h in (0, 1):
        h2 = laws[3 * h] + laws[3 * h + 1] * t + laws[3 * h + 2] * t * t
        f.append(math.sqrt(h2) if h2 > 0 else 0.01)
    e = [laws[6 + 3 * h] + laws[7 + 3 * h] * p + laws[8 + 3 * h] * p * p for h in (0, 1)]
    return f, e


def halves32(laws, p):
    """The same in the program's 32-bit arithmetic and order of terms: where a
    law's terms nearly cancel (laws of thousands that give FWHMs of
    hundredths), the rounding of float alone moves the width."""
    f32 = np.float32
    c = [f32(v) for v in laws]
    p = f32(p)
    t = f32(np.tan(f32(f32(f32(0.5) * p) / f32(57.29578))))
    f = []
    for h in (0, 1):
        h2 = f32(f32(c[3 * h] + f32(c[3 * h + 1] * t)) + f32(c[3 * h + 2] * f32(t * t)))
        f.append(float(np.sqrt(h2)) if h2 > 0 else 0.01)
    e = [float(f32(f32(c[6 + 3 * h] + f32(c[7 + 3 * h] * p)) + f32(c[8 + 3 * h] * f32(p * p)))) for h in (0, 1)]
    return f, e


def peak_parts(x, p, a, laws, alpha2, single=False):
    """Slices (i0, values) of one split pseudo-Voigt peak and its K-alpha2
    copy, each counted within 20 low-angle FWHMs of its own position; the
    laws taken in float (single) or in double (smooth, for scipy)."""
    f, e = (halves32 if single else halves)(laws, p)
    n = [((1 - e[h]) * GH + e[h] * LH) / f[h] for h in (0, 1)]
    join = [2 * n[1] / (n[0] + n[1]), 2 * n[0] / (n[0] + n[1])]
    comps = [(p, a)]
    ratio, l1, l2 = alpha2
    if ratio > 0:
        s = l2 * math.sin(0.5 * p / 57.29578) / l1
        if abs(s) <= 1:
            comps.append((114.59156 * math.asin(s), ratio * a))
    parts = []
    reach = 20.0 * f[0]
    for pj, aj in comps:
        i0 = int(np.searchsorted(x, pj - reach, "left"))
        i1 = int(np.searchsorted(x, pj + reach, "right"))
        if i1 <= i0:
            continue
        d = x[i0:i1] - pj
        low = d < 0
        fh = np.where(low, f[0], f[1])
        eh = np.where(low, e[0], e[1])
        jh = np.where(low, join[0], join[1])
        u = d / (fh * KG)
        parts.append((i0, jh * aj * ((1 - eh) * GH * np.exp(-u * u) + eh * LH / (1 + KLN * u * u)) / fh))
    return parts


def chebyshev(x, lo, hi, m):
    u = 2.0 * (x - lo) / (hi - lo) - 1.0 if hi > lo else np.zeros_like(x)
    t = [np.ones_like(u), u]
    while len(t) < m:
        t.append(2.0 * u * t[-1] - t[-2])
    return np.array(t[:m])


def curve(x, laws, bkg, lo, hi, peaks, alpha2, single=True):
    c = np.zeros_like(x)
    if bkg:
        c += np.asarray(bkg) @ chebyshev(x, lo, hi, len(bkg))
    for p, a in peaks:
        for i0, v in peak_parts(x, p, a, laws, alpha2, single):
            c[i0:i0 + len(v)] += v
    return c


def wsum(y, c):
    return float(np.sum((y - c) ** 2 / y))


def laws_of(fmode, smode, q):
    laws = [0.0] * 12
    nf = len(TERMS[fmode])
    for (half, power), v in zip(TERMS[fmode], q[:nf]):
        for h in (0, 1):
            if half in (h, 2):
                laws[3 * h + power] = v
    for (half, power), v in zip(TERMS[smode], q[nf:nf + len(TERMS[smode])]):
        for h in (0, 1):
            if half in (h, 2):
                laws[6 + 3 * h + power] = v
    return laws


def scipy_fit(x, y, fmode, smode, order, startw, startg1, listed, alpha2):
    """least_squares (lm) on the program's model from the program's own start,
    restarted from its end until the sum no longer falls (the 20-FWHM reach
    makes the sum jump where a point enters or leaves it)."""
    nf, ns = len(TERMS[fmode]), len(TERMS[smode])
    g = nf + ns
    b1 = 0.5 * (y[0] + y[-1])
    q0 = [startw if power == 0 else 0.0 for _, power in TERMS[fmode]]
    q0 += [startg1 if power == 0 else 0.0 for _, power in TERMS[smode]]
    q0 += [b1] + [0.0] * (order - 1)
    for p in listed:
        k = int(np.argmax(x >= np.float32(p))) if np.any(x >= np.float32(p)) else None
        a = (y[k] - b1) * math.sqrt(startw) / 0.8 if k is not None else 1.0
        q0 += [float(np.float32(p)), a if a > 0 else 1.0]
    q0 = np.array(q0, dtype=float)
    cheb = chebyshev(x, x[0], x[-1], order)
    sq = np.sqrt(y)
    npk = len(listed)

    def parts_of(q, laws, m):
        return peak_parts(x, q[g + order + 2 * m], q[g + order + 2 * m + 1], laws, alpha2)

    def model(q):
        laws = laws_of(fmode, smode, q)
        c = q[g:g + order] @ cheb
        for m in range(npk):
            for i0, v in parts_of(q, laws, m):
                c[i0:i0 + len(v)] += v
        return c

    def residuals(q):
        return (y - model(q)) / sq

    eps = math.sqrt(np.finfo(float).eps)

    def jac(q):
        # Forward differences as MINPACK takes them; a peak's own entries
        # change only that peak's slices, the background is linear.
        laws = laws_of(fmode, smode, q)
        c0 = model(q)
        jm = np.zeros((len(x), len(q)))
        for k in range(g):
            h = eps * abs(q[k]) or eps
            qq = q.copy()
            qq[k] += h
            jm[:, k] = (model(qq) - c0) / h
        jm[:, g:g + order] = cheb.T
        for m in range(npk):
            base = np.zeros(len(x))
            for i0, v in parts_of(q, laws, m):
                base[i0:i0 + len(v)] += v
            for k in (g + order + 2 * m, g + order + 2 * m + 1):
                h = eps * abs(q[k]) or eps
                qq = q.copy()
                qq[k] += h
                moved = np.zeros(len(x))
                for i0, v in parts_of(qq, laws, m):
                    moved[i0:i0 + len(v)] += v
                jm[:, k] = (moved - base) / h
        return -jm / sq[:, None]

    kw = dict(method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=1000 if len(q0) < 60 else 400)
    fit = least_squares(residuals, q0, jac=jac, **kw)
    best = float(np.sum(fit.fun ** 2))
    for _ in range(4):
        again = least_squares(residuals, fit.x, jac=jac, **kw)
        s = float(np.sum(again.fun ** 2))
        if not s < best * (1 - 1e-9):
            break
        fit, best = again, s
    return best


# ---------------------------------------------------------------- the cases

def counts_file(folder, name, y):
    path = os.path.join(folder, name + ".counts")
    tmp = f"{path}.{os.getpid()}"  # another scan may be reading it
    with open(tmp, "w") as out:
        out.write("\n".join(f"{v:.9g}" for v in y) + "\n")
    os.replace(tmp, path)
    return path


def pv(x, p, a, f, eta):
    d = x - p
    g = CG / f * np.exp(-4.0 * np.log(2.0) * d * d / (f * f))
    l = CL / f / (1.0 + 4.0 * d * d / (f * f))
    return a * ((1 - eta) * g + eta * l)


def with_noise(exact):
    return np.array([np.float32(v + np.sqrt(v) * noise(i + 1)) for i, v in enumerate(exact)], dtype=float)


def cases(folder, groups):
    out = []
    if "table" in groups:
        x = grid(20.0, 0.01, 1001)
        ripple = np.array([5.0 * noise(i + 1) / 1.7 for i in range(len(x))])
        y = np.array([np.float32(v) for v in 100.0 + pv(x, 23.0, 160.0, 0.10, 1.0) + pv(x, 27.0, 146.0, 0.12, 1.0)
                      + ripple], dtype=float)
        cf_ = counts_file(folder, "table", y)
        for lo, hi in ((23.05, 26.95), (23.10, 26.90), (23.20, 26.80), (23.50, 26.50), (23.60, 26.40),
                       (24.60, 25.40)):
            out.append({"name": f"table {lo:.2f}/{hi:.2f}", "group": "table",
                        "job": [f"grid 20 0.01 1001 {cf_}", f"list {lo} {hi}", "fit 3 3 2 0.01 0.5", "again"]})
        nacl = os.path.join(SHARED, "xy", "fityk_nacl01.xy")
        if os.path.exists(nacl):
            out.append({"name": "table nacl six lines", "group": "table",
                        "job": [f"open 645 {nacl}", "ratio 0", "list 27.315 27.384 31.651 31.732 45.395 45.514",
                                "fit 3 3 2 0.01 0.5", "again"]})
    if "doublet" in groups:
        x = grid(20.0, 0.01, 1601)
        for sep in (0.1, 0.2, 0.3, 0.4, 0.5):
            for r in (0.2, 0.6, 1.0):
                for f in (0.1, 0.2, 0.3):
                    for shape, eta in (("G", 0.0), ("L", 1.0)):
                        exact = 100.0 + sum(pv(x, c, 100.0, f, eta) + pv(x, c + sep, 100.0 * r, f, eta)
                                            for c in (25.0, 31.0))
                        name = f"doublet sep {sep} ratio {r} fwhm {f} {shape}"
                        cf_ = counts_file(folder, name.replace(" ", "_"), with_noise(exact))
                        for mode in (3, 5, 7):
                            out.append({"name": f"{name} modes {mode}/{mode}", "group": "doublet",
                                        "job": [f"grid 20 0.01 1601 {cf_}", "list 25 31",
                                                f"fit {mode} {mode} 2 0.01 0.5", "again"]})
    if "offset" in groups:
        x = grid(20.0, 0.01, 1001)
        for f in (0.1, 0.2, 0.3):
            exact = 100.0 + pv(x, 23.0, 100.0, f, 0.5) + pv(x, 26.0, 100.0, f, 0.5)
            cf_ = counts_file(folder, f"offset_{f}", with_noise(exact))
            for k in range(2, 11):
                d = k / 10
                for mode in (3, 5, 7):
                    out.append({"name": f"offset {d:.1f} fwhm {f} modes {mode}/{mode}", "group": "offset",
                                "job": [f"grid 20 0.01 1001 {cf_}", f"list {23.0 - d:.2f} 26",
                                        f"fit {mode} {mode} 2 0.01 0.5", "again"]})
    if "shared" in groups and os.path.isdir(SHARED):
        files = []
        for root, _, names in os.walk(SHARED):
            for n in names:
                ext = os.path.splitext(n)[1].lower()
                if ext in OPEN_IDS and not n.endswith(".tsv"):
                    files.append(os.path.join(root, n))
        for path in sorted(files):
            rel = os.path.relpath(path, SHARED)
            for label, smooth, sigma in (("start options", 15, 2), ("sigma 10", 15, 10), ("smoothing 7", 7, 2)):
                for mode in (3, 7):
                    out.append({"name": f"{rel} {label} modes {mode}/{mode}", "group": "shared",
                                "job": [f"open {OPEN_IDS[os.path.splitext(path)[1].lower()]} {path}",
                                        f"search {smooth} {sigma}", f"fit {mode} {mode} 2 0.01 0.5", "again"]})
    return out


# ---------------------------------------------------------------- a run

def parse(text):
    r = {"x": [], "y": [], "runs": []}
    run = None
    for line in text.splitlines():
        key, _, rest = line.partition(" ")
        if key == "load":
            r["load_failed"] = True
        elif key == "lambda":
            l1, l2, ratio = [float(v) for v in rest.split()]
            r["alpha2"] = (ratio, l1, l2)
        elif key == "window":
            lo, hi, _ = rest.split()
            r["lo"], r["hi"] = float(lo), float(hi)
        elif key == "pt":
            a, b = rest.split()
            r["x"].append(float(a))
            r["y"].append(float(b))
        elif key == "start":
            v = [float(s) for s in rest.split()]
            r["start"] = v[0::2]
        elif key == "run":
            run = {"boxes": [], "ms": float(rest.split()[1]), "peaks": []}
            r["runs"].append(run)
        elif key == "box":
            run["boxes"].append(rest)
        elif key == "status":
            run["status"] = rest.strip()
        elif key == "peakpar":
            run["laws"] = [float(v) for v in rest.split()]
        elif key == "bkg":
            v = rest.split()
            m = int(v[0])
            run["bkg"] = (float(v[1]), float(v[2]), [float(s) for s in v[3:3 + m]])
        elif key == "pk":
            v = [float(s) for s in rest.split()]
            run["peaks"].append((v[0], v[1]))
        elif key == "col4":
            run["col4"] = [float(s) for s in rest.split()]
    return r


def end_kind(boxes):
    if not boxes:
        return "no box"
    text = " ".join(boxes)
    if any(b.startswith("Error|") for b in boxes):
        return "error box"
    if "Fit stopped" in text:
        return "Fit stopped"
    if "did not converge" in text:
        return "did not converge"
    if "higher Rw" in text:
        return "higher Rw"
    return "other box"


def judge(r, run):
    """Written and shown sums of one Fit All Peaks (None where nothing was written)."""
    x, y = np.array(r["x"]), np.array(r["y"])
    y = np.where(y > 0, y, 1.0)
    kind = end_kind(run["boxes"])
    col4 = np.array(run.get("col4", []))
    out = {"kind": kind, "boxes": run["boxes"], "status": run.get("status", ""), "ms": run["ms"],
           "written": None, "shown": None, "npeaks": None}
    if kind == "error box" or len(col4) != len(x) or len(x) == 0 or np.all(col4 == -1.0):
        return out
    lo, hi, bkg = run["bkg"]
    peaks = [(p, a) for p, a in run["peaks"] if r["lo"] < p < r["hi"]]
    c = curve(x, run["laws"], bkg, lo, hi, peaks, r["alpha2"])
    out["written"] = wsum(y, c)
    # The same in double: far from the float sum where the laws are ill-conditioned.
    out["written double"] = wsum(y, curve(x, run["laws"], bkg, lo, hi, peaks, r["alpha2"], single=False))
    out["shown"] = wsum(y, col4)
    out["npeaks"] = len(peaks)
    return out


def scipy_cached(cache, r, fmode, smode, order, startw, startg1):
    x, y = np.array(r["x"]), np.array(r["y"])
    y = np.where(y > 0, y, 1.0)
    key = hashlib.sha1(json.dumps([r["x"], r["y"], r["start"], fmode, smode, order, startw, startg1,
                                   list(r["alpha2"])]).encode()).hexdigest()
    path = os.path.join(cache, key + ".json")
    if os.path.exists(path):
        with open(path) as f:
            return json.load(f)["sum"]
    t0 = time.time()
    try:
        s = scipy_fit(x, y, fmode, smode, order, startw, startg1, r["start"], r["alpha2"])
    except Exception as e:  # a start scipy cannot take is recorded as such
        s = None
        print(f"scipy failed: {e}", file=sys.stderr)
    tmp = path + f".{os.getpid()}"
    with open(tmp, "w") as f:
        json.dump({"sum": s, "seconds": time.time() - t0}, f)
    os.replace(tmp, path)
    return s


def run_case(driver, case, cache, work):
    with tempfile.TemporaryDirectory(dir=work) as d:
        job = os.path.join(d, "job.txt")
        res = os.path.join(d, "result.txt")
        with open(job, "w") as f:
            f.write("\n".join(case["job"]) + "\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        try:
            p = subprocess.run([driver, job, res], env=env, capture_output=True, timeout=900)
            text = open(res).read() if os.path.exists(res) else ""
            rc = p.returncode
        except subprocess.TimeoutExpired:
            text, rc = "", "timeout"
    r = parse(text)
    row = {"name": case["name"], "group": case["group"], "job": case["job"], "rc": rc}
    if rc != 0 or r.get("load_failed") or not r["runs"]:
        row["kind"] = "driver failed" if not r.get("load_failed") else "no pattern"
        return row
    row["start"] = r.get("start", [])
    first = judge(r, r["runs"][0])
    row.update(first)
    if not row["start"]:
        row["kind"] = "no peak listed"
        return row
    if len(r["runs"]) > 1:
        second = judge(r, r["runs"][1])
        row["again"] = {k: second[k] for k in ("kind", "written", "shown", "boxes")}
    fit = next(l for l in case["job"] if l.startswith("fit ")).split()
    fmode, smode, order = int(fit[1]), int(fit[2]), int(fit[3])
    startw, startg1 = float(fit[4]), float(fit[5])
    if len(TERMS[fmode]) + len(TERMS[smode]) + order + 2 * len(row["start"]) <= 1030:
        row["scipy"] = scipy_cached(cache, r, fmode, smode, order, startw, startg1)
    return row


# ---------------------------------------------------------------- the build

def locate(build):
    build = os.path.abspath(build)
    if os.path.exists(os.path.join(build, "CMakeCache.txt")):
        tree = None
        for line in open(os.path.join(build, "CMakeCache.txt")):
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                tree = line.split("=", 1)[1].strip()
        return tree, build
    return build, os.path.join(build, "build")


def compile_driver(tree, build, out):
    libs = sorted(os.path.join(build, n) for n in os.listdir(build) if n.startswith("libmorvane_") and n.endswith(".a"))
    if not libs:
        sys.exit(f"no libmorvane_*.a in {build}: cmake --build {build} -j 4 --target morvane")
    qt = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets", "Qt6PrintSupport"], capture_output=True,
                        text=True, check=True).stdout.split()
    cmd = ["g++", "-std=c++20", "-O1", "-fPIC", "-DMORVANE_TABLE_CHECKS=1", "-DQT_NO_DEBUG", "-Wall", "-Wextra",
           f"-I{os.path.join(tree, 'src')}", os.path.join(HERE, "multi_peak_scan_driver.cpp"), "-o", out,
           "-Wl,--start-group", *libs, "-Wl,--end-group", *qt]
    subprocess.run(cmd, check=True)


def summarise(rows):
    s = {k: 0 for k in ("runs", "no box", "Fit stopped", "did not converge", "higher Rw", "error box", "other box",
                        "mismatch", "false success", "within 0.1 % of scipy", "scipy compared",
                        "no box above scipy", "not run")}
    for row in rows:
        if row["kind"] in ("driver failed", "no pattern", "no peak listed"):
            s["not run"] += 1
            continue
        s["runs"] += 1
        s[row["kind"]] += 1
        w = row.get("written")
        if w is not None and row.get("shown") is not None and w > 1.01 * row["shown"]:
            s["mismatch"] += 1
        a = row.get("again", {})
        if row["kind"] == "no box" and w is not None and a.get("written") is not None and \
                a["kind"] != "error box" and a["written"] < w * (1 - 1e-3):
            s["false success"] += 1
        if row.get("scipy") is not None:
            s["scipy compared"] += 1
            if w is not None and w <= row["scipy"] * 1.001:
                s["within 0.1 % of scipy"] += 1
            elif row["kind"] == "no box" and w is not None:
                s["no box above scipy"] += 1
    return s


def row_text(name, s):
    return (f"{name}: {s['runs']} runs ({s['not run']} without a fit): no box {s['no box']}, "
            f"\"Fit stopped\" {s['Fit stopped']}, \"did not converge\" {s['did not converge']}, "
            f"\"higher Rw\" {s['higher Rw']}, error boxes {s['error box']}, other boxes {s['other box']}; "
            f"mismatches {s['mismatch']}, false successes {s['false success']}, "
            f"within 0.1 % of scipy {s['within 0.1 % of scipy']} of {s['scipy compared']} "
            f"(no box and more than 0.1 % above it: {s['no box above scipy']})")


def compare(rows, other_rows):
    """Runs without a box more than 1 % above the other build's written sum."""
    other = {r["name"]: r for r in other_rows}
    worse = []
    for r in rows:
        o = other.get(r["name"])
        if not o or r.get("kind") != "no box" or r.get("written") is None or o.get("written") is None:
            continue
        if r["written"] > 1.01 * o["written"]:
            worse.append((r, o))
    return worse


def main():
    global SHARED
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build")
    ap.add_argument("--out", default="/tmp/multi_peak_scan")
    ap.add_argument("--name", help="label of the build (default: its folder name)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--compare", action="append", default=[], help="JSON of another build's scan")
    ap.add_argument("--only", action="append", choices=("table", "doublet", "offset", "shared"))
    ap.add_argument("--shared", default=SHARED, help="folder of the shared patterns (default ../shared/data/patterns)")
    args = ap.parse_args()
    SHARED = args.shared
    tree, build = locate(args.build)
    name = args.name or os.path.basename(os.path.normpath(tree))
    os.makedirs(args.out, exist_ok=True)
    cache = os.path.join(args.out, "scipy_cache")
    os.makedirs(cache, exist_ok=True)
    driver = os.path.join(args.out, f"driver_{name}")
    compile_driver(tree, build, driver)
    groups = set(args.only or ("table", "doublet", "offset", "shared"))
    # The generated patterns stay beside the results, as the inputs of the runs listed.
    patterns = os.path.join(args.out, "patterns")
    os.makedirs(patterns, exist_ok=True)
    work = tempfile.mkdtemp(prefix="multi_peak_scan_", dir="/tmp")
    try:
        todo = cases(patterns, groups)
        # The largest runs first, so that the pool ends together.
        todo.sort(key=lambda c: c["group"] != "shared")
        t0 = time.time()
        rows = []
        with cf.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_case, driver, c, cache, work) for c in todo]
            for f in cf.as_completed(futures):
                rows.append(f.result())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    rows.sort(key=lambda r: r["name"])
    s = summarise(rows)
    with open(os.path.join(args.out, f"{name}.json"), "w") as f:
        json.dump({"build": name, "tree": tree, "summary": s, "seconds": time.time() - t0, "rows": rows}, f, indent=1)
    for group in sorted(groups):
        print(row_text(f"{name} [{group}]", summarise([r for r in rows if r["group"] == group])))
    print(row_text(name, s))
    print(f"({time.time() - t0:.0f} s; results in {os.path.join(args.out, name + '.json')})")
    for other_path in args.compare:
        with open(other_path) as f:
            other = json.load(f)
        worse = compare(rows, other["rows"])
        print(f"runs without a box more than 1 % above {other['build']}: {len(worse)}")
        for r, o in worse:
            print(f"  {r['name']}: {r['written']:.6g} against {o['written']:.6g} ({o['kind']}); job: "
                  + " / ".join(r["job"]))


if __name__ == "__main__":
    main()
