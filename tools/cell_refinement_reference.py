#!/usr/bin/env python3
"""Reference values for the unit-cell refinement tests.

Makes a two-theta and index file for a monoclinic cell (unique axis b) with a
zero shift (observed = calculated - zero) and small fixed errors, then finds
the least-squares cell and zero by an independent Gauss-Newton fit in plain
Python (float64, numerical derivatives, numpy is not at hand here), and prints the data lines and the results with
their standard deviations (sqrt(diag(inv(J'J))) * S).

With --laue it does the same, without a zero, for one cell of each row of
the parameter table of the Laue classes (which lengths and angles are free,
which are tied), from the general triclinic metric, and prints a C++ table
of the data, the start cell and the fitted cell.
"""
import math
import sys

LAMBDA = 1.5406
CELL = [9.5, 7.2, 6.3, 104.5]  # a, b, c, beta
ZERO = 0.1
HKL = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (0, 1, 1), (-1, 0, 1), (1, 0, 1), (-1, 1, 1),
       (1, 1, 1), (2, 0, 0), (0, 2, 0), (-2, 0, 1), (2, 1, 0), (0, 0, 2), (1, 2, 0), (-1, 2, 1),
       (-2, 1, 2), (2, 2, 1), (3, 0, 0), (0, 3, 1), (-3, 1, 2), (1, 1, 3), (3, 2, 0), (0, 2, 3)]
ERRORS = [0.004, -0.006, 0.002, 0.007, -0.003, 0.005, -0.008, 0.001, 0.006, -0.002, 0.003, -0.005,
          0.008, -0.004, 0.002, -0.007, 0.005, -0.001, 0.004, -0.006, 0.003, 0.007, -0.002, 0.001]


def two_theta(p, hkl):
    a, b, c, beta = p
    cb, sb = math.cos(math.radians(beta)), math.sin(math.radians(beta))
    h, k, l = hkl
    inv_d2 = (h * h / (a * a) + l * l / (c * c) - 2 * h * l * cb / (a * c)) / (sb * sb) + k * k / (b * b)
    return 2 * math.degrees(math.asin(LAMBDA * math.sqrt(inv_d2) / 2))


def inverse(m):
    n = len(m)
    a = [row[:] + [1.0 if i == j else 0.0 for j in range(n)] for i, row in enumerate(m)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        piv = a[c][c]
        a[c] = [v / piv for v in a[c]]
        for r in range(n):
            if r != c:
                f = a[r][c]
                a[r] = [v - f * w for v, w in zip(a[r], a[c])]
    return [row[n:] for row in a]


def inverse_d2(cell, hkl):
    a, b, c, al, be, ga = cell
    ca, cb, cg = (math.cos(math.radians(v)) for v in (al, be, ga))
    g = [[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]]
    gi = inverse(g)
    return sum(hkl[i] * gi[i][j] * hkl[j] for i in range(3) for j in range(3))


def general_two_theta(cell, hkl):
    return 2 * math.degrees(math.asin(LAMBDA * math.sqrt(inverse_d2(cell, hkl)) / 2))


# Per row of the table: a class number, the true cell, the parameter number
# of a, b, c, alpha, beta, gamma (0 fixed; equal numbers are tied).
LAUE_ROWS = [
    (1, [7.1, 8.3, 9.2, 95.0, 103.0, 110.0], [1, 2, 3, 4, 5, 6]),
    (2, [7.1, 8.3, 9.2, 97.5, 90.0, 90.0], [1, 2, 3, 4, 0, 0]),
    (3, [7.1, 8.3, 9.2, 90.0, 104.5, 90.0], [1, 2, 3, 0, 4, 0]),
    (4, [7.1, 8.3, 9.2, 90.0, 90.0, 112.0], [1, 2, 3, 0, 0, 4]),
    (5, [7.1, 8.3, 9.2, 90.0, 90.0, 90.0], [1, 2, 3, 0, 0, 0]),
    (7, [6.4, 6.4, 9.2, 90.0, 90.0, 90.0], [1, 1, 2, 0, 0, 0]),
    (14, [6.4, 6.4, 9.2, 90.0, 90.0, 120.0], [1, 1, 2, 0, 0, 0]),
    (9, [6.4, 6.4, 6.4, 78.0, 78.0, 78.0], [1, 1, 1, 2, 2, 2]),
    (16, [6.4, 6.4, 6.4, 90.0, 90.0, 90.0], [1, 1, 1, 0, 0, 0]),
]
LAUE_HKL = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (1, -1, 0), (0, 1, 1), (0, 1, -1), (1, 0, 1),
            (-1, 0, 1), (1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1), (2, 0, 0), (0, 2, 0), (0, 0, 2),
            (2, 1, 0), (1, 2, 0), (0, 2, 1), (2, 0, -1), (2, 1, 1), (-1, 2, 1), (1, 1, 2), (2, -1, 1)]


def fit(model, obs, x, steps=40):
    """Gauss-Newton; the fitted parameters and inv(J'J) of the last step."""
    n = len(x)
    inv = None
    for _ in range(steps):
        m = model(x)
        r = [o - v for o, v in zip(obs, m)]
        jac = [[0.0] * n for _ in obs]
        for j in range(n):
            up, dn = x[:], x[:]
            up[j] += 1e-6
            dn[j] -= 1e-6
            mu, md = model(up), model(dn)
            for i in range(len(obs)):
                jac[i][j] = (mu[i] - md[i]) / 2e-6
        jtj = [[sum(jac[i][p] * jac[i][q] for i in range(len(obs))) for q in range(n)] for p in range(n)]
        jtr = [sum(jac[i][p] * r[i] for i in range(len(obs))) for p in range(n)]
        inv = inverse(jtj)
        x = [x[p] + sum(inv[p][q] * jtr[q] for q in range(n)) for p in range(n)]
    return x, inv


def laue_table():
    for laue, true, code in LAUE_ROWS:
        npar = max(code)
        obs = [round(general_two_theta(true, hkl) + e, 4) for hkl, e in zip(LAUE_HKL, ERRORS)]
        start = [v * (1.003 if k < 3 else 1.0) + (0.4 if k >= 3 and code[k] else 0.0) for k, v in enumerate(true)]

        def cell_of(x):
            return [x[code[k] - 1] if code[k] else start[k] for k in range(6)]

        first = [0.0] * npar
        for k in range(6):
            if code[k]:
                first[code[k] - 1] = start[k]
        x, _ = fit(lambda x: [general_two_theta(cell_of(x), hkl) for hkl in LAUE_HKL], obs, first)
        data = "".join("%.4f %d %d %d\\n" % (t, *hkl) for t, hkl in zip(obs, LAUE_HKL))
        print("    {%d, \"%s\"," % (laue, data))
        print("     {%s}," % ", ".join("%.6ff" % v for v in start))
        print("     {%s}}," % ", ".join("%.6f" % v for v in cell_of(x)))


if "--laue" in sys.argv:
    laue_table()
    sys.exit(0)

obs = [round(two_theta(CELL, hkl) - ZERO + e, 4) for hkl, e in zip(HKL, ERRORS)]
for t, hkl in zip(obs, HKL):
    print(f"{t:.4f} {hkl[0]} {hkl[1]} {hkl[2]}")


def model(x):
    return [two_theta(x[:4], hkl) - x[4] for hkl in HKL]


x, inv = fit(model, obs, [CELL[0] * 1.005, CELL[1] * 0.995, CELL[2] * 1.004, CELL[3], 0.0], 30)
r = [o - v for o, v in zip(obs, model(x))]
n, npar = len(HKL), 5
s = math.sqrt(sum(v * v for v in r) / (n - npar))
print("cell and zero", x)
print("esd", [math.sqrt(inv[p][p]) * s for p in range(5)])
print("R", sum(abs(v) for v in r) / sum(obs), "Rw", math.sqrt(sum(v * v for v in r) / sum(o * o for o in obs)), "S", s)
