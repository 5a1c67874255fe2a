#!/usr/bin/env python3
"""Reference reduced forms of ITO trial lattices, for the tests of norm3.

A second computation of the reduction in numpy float32, written apart from the
C++ one: the quadratic form is held as the symmetric matrix S of
q(v) = v S v^T and the re-basis is the integer transform S' = M S M^T with the
rows of M the chosen vectors, instead of differences of q values. Prints, for
each lattice, the trace labels and the result (a, b, c, d, e, f).

Run at development time (Debian: python3-numpy): python3 tools/norm3_reference.py
"""
import itertools

import numpy as np

f32 = np.float32


def to_matrix(c):
    a, b, cc, d, e, f = c
    h = f32(0.5)
    return np.array([[a, f * h, e * h], [f * h, b, d * h], [e * h, d * h, cc]], dtype=f32)


def from_matrix(s):
    t = f32(2)
    return [s[0, 0], s[1, 1], s[2, 2], t * s[1, 2], t * s[0, 2], t * s[0, 1]]


def q_of(s, v):
    v = np.array(v, dtype=f32)
    return f32(v @ s @ v)


def reduce(cel, qeq, qmin, max_passes=50):
    c = [f32(x) for x in cel]
    qeq, qmin = f32(qeq), f32(qmin)
    trace = ["lattice is"]

    def sweeps():
        nonlocal c
        for _ in range(3):
            a, b, cc, d, e, f = c
            a, b, cc, d, e, f = b, cc, a, e, f, d
            if b < qmin:
                c = [f32(0), b, cc, d, e, f]
                return False
            if d <= 0:
                d, e = -d, -e
            if e <= 0:
                e, f = -e, -f
            if abs(a - cc) <= qeq and e >= qeq:
                e0 = e
                f = (f + d) / f32(2)
                a = (a + cc + e0) / f32(4)
                d = abs(d - f)
                cc = a - e0 / f32(2)
                e = f32(0)
            if abs(e - a) <= qeq:
                f = f / f32(2)
                a = a / f32(4)
                d = abs(d - f)
                cc = cc - a
                e = f32(0)
            if abs(e - cc) <= qeq:
                d = d / f32(2)
                cc = cc / f32(4)
                a = a - cc
                f = abs(d - f)
                e = f32(0)
            d, e, f = [f32(0) if abs(x) <= qeq else x for x in (d, e, f)]
            c = [a, b, cc, d, e, f]
        trace.append("reduced")
        return True

    def rebasis():
        nonlocal c
        s = to_matrix(c)
        order = [(h, k, l) for l in (0, 1) for k in (-1, 0, 1) for h in (-1, 0, 1)]
        cand = {}
        for v in order:
            if v[2] == 0 and v[1] <= 0 and v != (1, 0, 0):
                continue
            q = q_of(s, v)
            if q < f32(-0.1):
                c[0] = f32(0)
                return False
            cand[v] = q
        chosen = []
        while len(chosen) < 3:
            left = [v for v in order if v in cand]
            if not left:
                c[0] = f32(0)
                return False
            best = min(left, key=lambda v: (cand[v], order.index(v)))
            del cand[best]
            if len(chosen) == 2 and round(np.linalg.det(np.array(chosen + [best], float))) == 0:
                continue
            chosen.append(best)
        for v in itertools.product(range(-2, 3), repeat=3):
            if q_of(s, v) < f32(-0.1):
                c[0] = f32(0)
                return False
        m = np.array([chosen[1], chosen[0], chosen[2]], dtype=f32)
        c = from_matrix((m @ s @ m.T).astype(f32))
        trace.append("reduced2")
        return True

    def swap(i, j):
        c[i - 1], c[j - 1] = c[j - 1], c[i - 1]
        c[i + 2], c[j + 2] = c[j + 2], c[i + 2]

    def centred():
        nonlocal c
        if c[3] < 0:
            c[3], c[4] = -c[3], -c[4]
        if c[4] < 0:
            c[4], c[5] = -c[4], -c[5]
        a, b, cc, d, e, f = c
        s = a + b + f
        if abs(s - d - e) > qeq:
            return False
        q4 = s / f32(4)
        c = [q4, cc - q4, q4 - f / f32(2), f32(0), abs(a - b) / f32(2), f32(0)]
        return True

    def final():
        zero = [abs(c[p]) <= qeq for p in (3, 4, 5)]
        for p in (3, 4, 5):
            if zero[p - 3]:
                c[p] = f32(0)
        nz = sum(zero)
        if nz == 0:
            return centred()
        if nz == 1:
            p = 4 + zero.index(True)
            if p != 6:
                swap(p - 3, 3)
            return centred()
        if nz == 2:
            p = 4 + zero.index(False)
            if p != 5:
                swap(p - 3, 2)
            if c[0] > c[2]:
                swap(1, 3)
            c[4] = abs(c[4])
            if c[0] >= c[4]:
                return False
            c[2], c[4] = c[2] + c[0] - c[4], f32(2) * c[0] - c[4]
            return True
        return False

    old = list(c)
    step = "sweeps"
    passes = 0
    while True:
        if step == "sweeps":
            passes += 1
            if passes > max_passes or not sweeps():
                c[0] = f32(0)
                return trace, c
            step = "rebasis"
        elif step == "rebasis":
            if not rebasis():
                return trace, c
            step = "final"
        else:
            if final():
                step = "sweeps"
                continue
            trace.append("reduced3")
            return trace, c
        change = sum(abs(x - y) for x, y in zip(c, old))
        old = list(c)
        if change > f32(0.1):
            step = "sweeps"


CASES = [
    ((100, 200, 300, 0, 0, 0), 1.0, 10.0),
    ((300, 200, 100, 0, 0, 0), 1.0, 10.0),
    ((232, 53, 232, 0, 95, 0), 1.0, 5.0),
    ((94, 272, 86, 0, 94, 0), 1.0, 5.0),
    ((154, 150, 210, 0, 0, -150), 0.5, 5.0),
    ((147, 228, 219, 19, -4, -44), 0.5, 5.0),
    ((100, 200, 300, 0, 0, 0.8), 1.0, 10.0),
    ((100, 200, 300, 0, 0, 1.0), 1.0, 10.0),
    ((100, 200, 300, 0, 0, 1.2), 1.0, 10.0),
    ((97, 222, 353, 0, 0, -13), 1.0, 5.0),
    ((29, 216, 189, 64, -49, 0), 1.0, 5.0),
    ((491.2, 669, 519, 1127, -609.1, -642.4), 1.0, 5.0),
    ((100, 200, 9.9, 0, 0, 0), 1.0, 10.0),
    ((100, 200, 10, 0, 0, 0), 1.0, 10.0),
    ((207, 24, 43, 0, 207, 0), 0.5, 5.0),
    ((100, 100, 100, 0, 0, 250), 1.0, 10.0),
]

if __name__ == "__main__":
    for cel, qeq, qmin in CASES:
        trace, c = reduce(cel, qeq, qmin)
        print(cel, qeq, qmin, " ".join(trace), "->", " ".join(f"{float(x):.4f}" for x in c))
