#!/usr/bin/python3
# Reference values of tests/corrections/auto_background_test.cpp: the smoothed
# minimum background and its scale factors, re-implemented in numpy float32
# from the description (every window mean summed afresh in index order: the
# W shifted copies are added one after another, each addition rounded to
# float32 exactly as a sequential sum is). Run once with the system python3
# and numpy 1.24 (Debian); the printed values are pasted into the test.
#
#   python3 tools/auto_background_reference.py          # the test's values
#   python3 tools/auto_background_reference.py --time   # seconds for 20000 points, 201, 25 cycles
import sys
import time

import numpy as np

f32 = np.float32


def counts(n):
    """The test pattern: whole counts, exact in float32."""
    i = np.arange(1, n + 1)
    return (100 + (i * i) % 53 + np.where(i % 60 < 5, 2000, 0) + i // 3).astype(f32)


def smooth_minimum(y, window, cycles):
    y = y.astype(f32).copy()
    n = len(y)
    if window <= 2:
        return y, window
    if f32(window) > f32(0.9) * f32(n):
        window = int(np.floor(f32(0.9) * f32(n) + f32(0.5)))
    if window % 2 == 0:
        window -= 1
    h = (window - 1) // 2
    ends = max(h, 7)
    ext = np.concatenate([np.full(ends, y[0], f32), y, np.full(ends, y[-1], f32)])
    for _ in range(max(cycles, 0)):
        ext[ends:ends + n] = y
        s = np.zeros(n, f32)
        for k in range(window):
            s = s + ext[ends - h + k:ends - h + k + n]
        m = s / f32(window)
        y = np.minimum(y, m).astype(f32)
    ext[ends:ends + n] = y
    s = np.zeros(n, f32)
    for k in range(15):
        s = s + ext[ends - 7 + k:ends - 7 + k + n]
    return (s / f32(15)).astype(f32), window


def factor(obs, bkg, x, mode, maxdev=f32(5), xlo=f32(0), xhi=f32(0)):
    f, so, sb, any_ = f32(1e30), f32(0), f32(0), False
    limit = f32(1) + maxdev / f32(100)
    for o, b, t in zip(obs, bkg, x):
        if not b > 0:
            continue
        if mode == 2 and not o / b <= limit:
            continue
        if mode == 3 and (t < xlo or t > xhi):
            continue
        if mode == 1:
            f = min(f, f32(o / b))
        any_ = True
        so = f32(so + o)
        sb = f32(sb + b)
    if mode in (2, 3):
        f = f32(so / sb) if any_ else f32(1)
    return f if any_ else f32(1)


def show(name, values, picks):
    print(f"// {name}")
    print(", ".join(f"{{{p}, {float(values[p - 1]):.9g}f}}" for p in picks))


def main():
    if "--time" in sys.argv:
        y = counts(20000)
        start = time.perf_counter()
        smooth_minimum(y, 201, 25)
        print(f"{time.perf_counter() - start:.6f}")
        return
    n = 300
    y = counts(n)
    bkg, w = smooth_minimum(y, 31, 5)
    picks = list(range(1, 11)) + list(range(25, 300, 25)) + list(range(291, 301))
    show(f"300 points, window 31 -> {w}, 5 cycles", bkg, picks)
    x = f32(10) + np.arange(n, dtype=f32) * f32(0.05)
    print("// factors: rule 1, rule 2 (5 %), rule 3 (15 to 20 degrees)")
    for mode in (1, 2, 3):
        print(f"{float(factor(y, bkg, x, mode, xlo=f32(15), xhi=f32(20))):.9g}f")
    small, w = smooth_minimum(counts(40), 5, 3)
    show(f"40 points, window 5 -> {w}, 3 cycles", small, [1, 2, 3, 7, 8, 20, 33, 38, 39, 40])
    short, w = smooth_minimum(counts(100), 201, 25)
    show(f"100 points, window 201 -> {w}, 25 cycles", short, [1, 2, 45, 50, 99, 100])
    one, w = smooth_minimum(counts(300), 31, 1)
    show(f"300 points, window 31 -> {w}, 1 cycle", one, [1, 3, 150, 300])


main()
