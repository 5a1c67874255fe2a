#!/usr/bin/python3
"""Reference values for the whole-pattern fit tests, computed independently
with numpy: the reflections of a cubic F cell (from the reciprocal metric
tensor, Bragg's law and the m-3m orbit sizes) and a calculated pattern
(split pseudo-Voigt with K-alpha2 on a Chebyshev background)."""
import itertools
import numpy as np


def reflections(a, wave, lo, hi):
    g = np.diag([a * a] * 3)
    gstar = np.linalg.inv(g)
    sets = {}
    n = 12
    for h, k, l in itertools.product(range(-n, n + 1), repeat=3):
        if (h, k, l) == (0, 0, 0):
            continue
        if (h + k) % 2 or (h + l) % 2 or (k + l) % 2:
            continue
        v = np.array([h, k, l], float)
        d = 1.0 / np.sqrt(v @ gstar @ v)
        s = wave / (2 * d)
        if s > 1:
            continue
        tt = np.degrees(2 * np.arcsin(s))
        if lo <= tt <= hi:
            key = tuple(sorted(abs(x) for x in (h, k, l)))
            sets.setdefault(key, [tt, 0])[1] += 1
    return sorted(((v[0], key, v[1]) for key, v in sets.items()))


def split_pv(x, p, area, fl, el, fr, er):
    cl, cg = 2 / np.pi, 2 * np.sqrt(np.log(2) / np.pi)
    hl = (el * cl + (1 - el) * cg) / fl
    hr = (er * cl + (1 - er) * cg) / fr
    r = hr / hl
    d = x - p
    f = np.where(d < 0, fl, fr)
    e = np.where(d < 0, el, er)
    scale = np.where(d < 0, 2 * r / (1 + r), 2 / (1 + r))
    u = 4 * np.log(2) * d * d / (f * f)
    return area * scale * (e * cl / (1 + 4 * d * d / (f * f)) + (1 - e) * cg * np.exp(-u)) / f


def pattern():
    l1, l2, ratio = 1.5406, 1.54433, 0.5
    lo, hi = 20.0, 40.0
    x = np.array([29.9, 30.0, 30.05, 30.08, 30.2, 31.0, 31.1])
    peaks = [(30.0, 100.0, 0.1, 0.3, 0.14, 0.5), (31.0, 50.0, 0.12, 0.4, 0.12, 0.4)]
    y = np.zeros_like(x)
    for p, i, fl, el, fr, er in peaks:
        p2 = np.degrees(2 * np.arcsin(l2 * np.sin(np.radians(p / 2)) / l1))
        y += split_pv(x, p, i, fl, el, fr, er) + split_pv(x, p2, ratio * i, fl, el, fr, er)
    u = 2 * (x - lo) / (hi - lo) - 1
    y += 100 + 20 * u + 5 * (2 * u * u - 1)
    return x, y


if __name__ == "__main__":
    for a in (5.43, 5.43102):
        print("a =", a)
        for tt, key, m in reflections(a, 1.5406, 20, 80):
            print(f"  {key} {tt:.4f} {m}")
    x, y = pattern()
    for xi, yi in zip(x, y):
        print(f"  {xi:.2f} {yi:.6f}")
    print("alpha2 of 30:", np.degrees(2 * np.arcsin(1.54433 * np.sin(np.radians(15)) / 1.5406)))
    print("height:", split_pv(np.array([0.0]), 0, 10, 0.1, 0.5, 0.1, 0.5))
