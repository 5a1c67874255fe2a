#!/usr/bin/env python3
"""Line lists and true zones of published cells, for the tests of the ITO zone phase.

For each cell: the reciprocal metric from the direct cell (numpy), every
reflection allowed by the space group's reflection conditions, the first
lines below two-theta 150 degrees for Cu K-alpha1 (1.5406 A; reflections
closer than 0.02 degrees are one line) with a deterministic two-theta error
of +-0.01 degrees alternating from line to line, and the true zones: every
plane of the reciprocal lattice through the origin spanned by two lattice
rows, given by its Lagrange-reduced 2D form (qa <= qb, 0 <= f <= qa) in
q = 10^4/d^2 units, q(h,k) = h^2 qa + k^2 qb + h k f. The zone list covers
planes whose rows have q below a limit.

Run at development time (Debian: python3-numpy): python3 tools/ito_zone_reference.py
"""
import itertools
import math

import numpy as np

WAVE = 1.5406


def reciprocal_metric(a, b, c, al, be, ga):
    al, be, ga = (math.radians(x) for x in (al, be, ga))
    g = np.array([[a * a, a * b * math.cos(ga), a * c * math.cos(be)],
                  [a * b * math.cos(ga), b * b, b * c * math.cos(al)],
                  [a * c * math.cos(be), b * c * math.cos(al), c * c]])
    return np.linalg.inv(g) * 1.0e4  # q units


CELLS = {
    # anglesite PbSO4, Pnma
    "anglesite": dict(cell=(8.482, 5.398, 6.959, 90, 90, 90),
                      allowed=lambda h, k, l: (k + l) % 2 == 0 if h == 0 else
                      (h % 2 == 0 if l == 0 else True)),
    # monazite CePO4, P2_1/n
    "monazite": dict(cell=(6.7902, 7.0203, 6.4674, 90, 103.38, 90),
                     allowed=lambda h, k, l: ((h + l) % 2 == 0) if k == 0 else
                     (k % 2 == 0 if (h == 0 and l == 0) else True)),
}


def lines(name, count=25):
    m = reciprocal_metric(*CELLS[name]["cell"])
    allowed = CELLS[name]["allowed"]
    refl = []
    r = range(-12, 13)
    for h, k, l in itertools.product(r, r, r):
        if (h, k, l) == (0, 0, 0) or not allowed(h, k, l):
            continue
        v = np.array([h, k, l], dtype=float)
        q = v @ m @ v
        s = WAVE * math.sqrt(q) / 200.0
        if s >= 1.0:
            continue
        tt = 2.0 * math.degrees(math.asin(s))
        if tt < 150.0:
            refl.append(tt)
    refl.sort()
    merged = []
    for t in refl:
        if not merged or t - merged[-1] > 0.02:
            merged.append(t)
    out = merged[:count]
    return [t + (0.01 if i % 2 == 0 else -0.01) for i, t in enumerate(out)], m


def reduce2(qa, qb, f):
    # Lagrange reduction of h^2 qa + k^2 qb + h k f
    for _ in range(100):
        if qb < qa:
            qa, qb = qb, qa
        f = abs(f)
        if f <= qa + 1e-9:
            return qa, qb, f
        n = round(f / (2 * qa))
        qb = qb - n * f + n * n * qa
        f = f - 2 * n * qa
    raise RuntimeError("no reduction")


def zones(m, qlimit):
    seen = {}
    r = range(-3, 4)
    rows = [np.array(v) for v in itertools.product(r, r, r) if v != (0, 0, 0)]
    for u, v in itertools.combinations(rows, 2):
        if u @ m @ u > qlimit or v @ m @ v > qlimit:
            continue
        n = np.cross(u, v)
        if not n.any():
            continue
        g = math.gcd(*map(int, n))
        n = tuple(int(x) // g for x in n)
        if n[0] < 0 or (n[0] == 0 and (n[1] < 0 or (n[1] == 0 and n[2] < 0))):
            n = tuple(-x for x in n)
        # the primitive net of the plane: reduce u, v and all vectors of the plane
        # by brute force over small combinations
        plane = [w for w in rows if np.dot(w, n) == 0]
        best = None
        for w1, w2 in itertools.combinations(plane, 2):
            c = np.cross(w1, w2)
            if abs(np.dot(c, n)) != sum(x * x for x in n):
                continue  # not a basis of the plane's lattice
            z = reduce2(w1 @ m @ w1, w2 @ m @ w2, 2 * (w1 @ m @ w2))
            if best is None or z < best:
                best = z
        if best is not None:
            seen[n] = best
    return seen


if __name__ == "__main__":
    for name in CELLS:
        tt, m = lines(name)
        print(name, "two-theta:")
        print(", ".join("%.4f" % t for t in tt))
        print(name, "reciprocal metric a..f:", m[0, 0], m[1, 1], m[2, 2], 2 * m[1, 2], 2 * m[0, 2], 2 * m[0, 1])
        z = zones(m, 1500.0)
        print(name, "zones (normal, qa, qb, f):")
        for n, (qa, qb, f) in sorted(z.items(), key=lambda x: x[1]):
            print("  ", n, "%.2f %.2f %.2f" % (qa, qb, f))
