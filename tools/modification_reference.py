#!/usr/bin/python3
# Reference values of the pattern-modification tests (tests/corrections),
# computed independently with numpy and scipy on the same grids in 32-bit
# floats (numpy rounds each float32 operation, as the program does). Run once
# with the system python3, numpy 1.24 and scipy 1.10 (Debian):
#
#   /usr/bin/python3 tools/modification_reference.py savgol > tests/fixtures/savitzky_golay_reference.txt
#   /usr/bin/python3 tools/modification_reference.py report   # the numbers pasted into the tests
import sys

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.signal import savgol_coeffs, savgol_filter

f32 = np.float32
WINDOWS = range(5, 27, 2)


def grid(cmin, cdif, n):
    """x_j = CMIN + (j - 1) * CDIF, each operation rounded to float32."""
    return f32(cmin) + np.arange(n, dtype=f32) * f32(cdif)


def test_column(n):
    """y_i = (7919 i + 104729) mod 1009, i = 1..n: integers, exact in float32."""
    i = np.arange(1, n + 1, dtype=np.int64)
    return ((7919 * i + 104729) % 1009).astype(np.float64)


def smooth(x):
    """A smooth pattern: background, two broad peaks."""
    return 200 + 40 * np.sin(x / 7) + 900 * np.exp(-((x - 28) / 1.5) ** 2) + 500 * np.exp(-((x - 51) / 2.5) ** 2)


def natural(xa, ya, at):
    return CubicSpline(np.asarray(xa, np.float64), np.asarray(ya, np.float64), bc_type="natural",
                       extrapolate=True)(np.asarray(at, np.float64))


def savgol():
    # The Part's convolution integers are scipy's quadratic coefficients times N.
    for w in WINDOWS:
        m = (w - 1) // 2
        weights = np.array([3 * m * m + 3 * m - 1 - 5 * i * i for i in range(-m, m + 1)], np.float64)
        if w in (7, 13, 17, 23):
            weights /= 5
        assert np.allclose(weights / weights.sum(), savgol_coeffs(w, 2, use="dot"), rtol=0, atol=1e-12), w
        assert np.allclose(savgol_coeffs(w, 2, use="dot"), savgol_coeffs(w, 3, use="dot")), w
    n = 100
    y = test_column(n)
    print("# window point value: scipy.signal.savgol_filter(y, window, 2) at the interior points")
    print("# of y_i = (7919 i + 104729) mod 1009, i = 1..100")
    for w in WINDOWS:
        m = (w - 1) // 2
        s = savgol_filter(y, w, 2)
        for i in range(m + 1, n - m + 1):
            print("%d %d %.9g" % (w, i, s[i - 1]))


def report():
    # Add polynomial: intensities 10..100 (i * 10 on 10..19 at step 1) plus
    # A0..A5 = 1, -0.5, 0.02, -3e-4, 2e-6, -5e-9 at x_j = 10 + (j - 1) * 0.5.
    a = [f32(1), f32(-0.5), f32(0.02), f32(-3e-4), f32(2e-6), f32(-5e-9)]
    x = grid(10, 0.5, 141)
    y = np.full(141, f32(100))
    for k in range(6):
        y = (y + a[k] * x ** k).astype(f32)
    print("polynomial x=%s -> %s" % (x[[0, 40, 140]], np.polyval(a[::-1], x[[0, 40, 140]].astype(np.float64)) + 100))

    # Zero shift 0.05 with resampling on 10..80 / 0.02.
    n = 3501
    xs = grid(10, 0.02, n)
    y = smooth(xs.astype(np.float64)).astype(f32)
    cdif = f32(0.02)
    x0 = f32(f32(10) + f32(0.05))
    r = np.fmod(f32(0.05), cdif)
    xa = x0 + np.arange(n, dtype=f32) * cdif
    x0new = f32(f32(cdif + x0) - r)
    xnew = x0new + np.arange(n - 1, dtype=f32) * cdif
    v = natural(xa, y, xnew)
    print("zero shift 0.05: r=%.9g x0=%.9g values[1,1000,3500]=%.6f %.6f %.6f" % (r, x0new, v[0], v[999], v[3499]))
    # -0.006: the last point lies |r| beyond the data.
    x0 = f32(f32(10) + f32(-0.006))
    r = np.fmod(f32(-0.006), cdif)
    xa = x0 + np.arange(n, dtype=f32) * cdif
    x0new = f32(f32(cdif + x0) - r)
    xnew = x0new + np.arange(n - 1, dtype=f32) * cdif
    v = natural(xa, y, xnew)
    print("zero shift -0.006: r=%.9g x0=%.9g last=%.9g values[1,3500]=%.6f %.6f" % (r, x0new, xnew[-1], v[0], v[-1]))

    # Conversion 1.5406 -> 0.7093 of 10..80 / 0.02 onto 4..30 / 0.01 and 0.1.
    for step in (0.01, 0.1):
        ratio = f32(0.7093) / f32(1.5406)
        s = ratio * np.sin(f32(0.5) * xs / f32(57.29578))
        t = f32(114.59156) * np.arcsin(s)
        keep = np.nonzero(t > f32(30))[0]
        q = keep[0] if len(keep) else n
        X, Y = t[:q].astype(f32), y[:q].astype(f32)
        spacing = f32((X[-1] - X[0]) / f32(q - 1))
        start = max(f32(4), X[0])
        stop = min(f32(30), X[-1])
        k = int(np.floor(f32(step) / spacing + 0.5))
        groups = None
        if k >= 2:
            groups = (q - 1) // k
            Yg = np.array([np.float32(np.sum(Y[p * k:(p + 1) * k], dtype=f32) / f32(k)) for p in range(groups)])
            Xg = np.array([f32(X[p * k] + f32(f32(0.5) * f32(k - 1)) * spacing) for p in range(groups)])
            X, Y = Xg, Yg
        N = int(np.floor(f32(stop - start) / f32(step) + 0.5)) + 1
        gstep = f32(f32(stop - start) / f32(N - 1))
        u = start + np.arange(N, dtype=f32) * gstep
        v = natural(X, Y, u)
        print("convert step %g: q=%d start=%.7g stop=%.7g spacing=%.8g k=%d groups=%s N=%d step=%.8g "
              "first group x=%.7g offset=%.6g values[1,%d,N]=%.5f %.5f %.5f"
              % (step, q, start, stop, spacing, k, groups, N, gstep, X[0], X[0] - t[0], N // 2 + 1, v[0], v[N // 2],
                 v[-1]))

    # Calibration: (20, 20.05), (40, 40.02), (60, 59.97) on 10..80 / 0.02.
    xcal = np.array([20, 40, 60], f32)
    ycal = np.array([20.05, 40.02, 59.97], f32)
    angcal = natural(xcal, ycal, xs).astype(f32)
    stepc = f32(np.floor(f32(f32(angcal[-1] - angcal[0]) / f32(n - 1)) * f32(1e5) + 0.5)) / f32(1e5)
    startc = f32(np.floor(angcal[0] * f32(1e5) + 0.5)) / f32(1e5)
    u = startc + np.arange(n, dtype=f32) * stepc
    v = natural(angcal, y, u)
    print("calibrate: angcal[1,n]=%.7g %.7g start=%.7g step=%.7g values[1,1000,3501]=%.5f %.5f %.5f"
          % (angcal[0], angcal[-1], startc, stepc, v[0], v[999], v[-1]))

    # Moving average over 5 points at interior points of the test column.
    yc = test_column(100)
    ma = np.convolve(yc, np.ones(5) / 5, mode="valid")
    print("moving average 5: points 3, 50, 98 = %.7g %.7g %.7g" % (ma[0], ma[47], ma[95]))


if __name__ == "__main__":
    {"savgol": savgol, "report": report}[sys.argv[1]]()
