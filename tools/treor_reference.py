#!/usr/bin/env python3
"""Reference values for the TREOR90 end-to-end tests, in double precision.

For a published cell of tools/powder_lines.py and its crystal system, takes
the line list that the tests pass (two-theta as written with 4 decimals),
refines the constants of sin^2 theta by unweighted least squares over the
lines that one set of equivalent indices explains (iterated to a fixed point
from the published cell), and computes what the final cell block and the
figures of merit should show: the cell with its standard deviations (plain
error propagation), the volume, M(20), M(N), F(20), F(N) and the unindexed
lines.

    python3 tools/treor_reference.py rutile tetragonal
    python3 tools/treor_reference.py aragonite orthorhombic
"""
import math
import sys

import numpy as np

import powder_lines

WAVE = powder_lines.WAVE
D1, D2, SSQTL = 0.0002, 0.0004, 0.05


def terms(system, h, k, l):
    if system == "tetragonal":
        return (h * h + k * k, l * l)
    if system == "hexagonal":
        return (h * h + h * k + k * k, l * l)
    return (h * h, k * k, l * l)


def triples(system, limit):
    """Index triples in the program's order: h fastest; h >= k for the
    tetragonal and hexagonal forms."""
    for l in range(limit + 1):
        for k in range(limit + 1):
            for h in range(limit + 1):
                if (h, k, l) == (0, 0, 0):
                    continue
                if system in ("tetragonal", "hexagonal") and h < k:
                    continue
                yield h, k, l


def form(q, t):
    return sum(a * b for a, b in zip(q, t))


def line_list(system, q, obs, observed_keys):
    """Entries (key, triple, single) of the lines matched within tolerance,
    and the calculated-line counts up to line 20 and the last line."""
    qlim = 2 * D2 + obs[-1]
    q20 = obs[19] if len(obs) >= 20 else 0.0
    entries, n20, nn = [], 0, 0
    for h, k, l in triples(system, 40):
        t = terms(system, h, k, l)
        Q = form(q, t)
        if Q > qlim:
            continue
        tol = D2 if Q >= SSQTL else D1
        match = next((o for o in obs if abs(Q - o) <= tol), None)
        if Q <= obs[-1]:
            first = next((e for e in entries if e[0] == Q), None)
            if first is None or first[1] != t:
                nn += 1
                n20 += Q <= q20
        if match is None:
            continue
        key = match if observed_keys else Q
        same = next((e for e in entries if e[0] == key), None)
        if same is None:
            entries.append([key, t, True])
        elif same[1] != t:
            same[2] = False
    return entries, n20, nn


def refine(system, q, obs):
    for _ in range(20):
        entries, _, _ = line_list(system, q, obs, True)
        single = [e for e in entries if e[2]]
        X = np.array([e[1] for e in single], float)
        y = np.array([e[0] for e in single])
        new = np.linalg.solve(X.T @ X, X.T @ y)
        if np.allclose(new, q, rtol=0, atol=1e-12):
            break
        q = new
    r = y - X @ q
    s2 = float(r @ r) / (len(y) - len(q))
    return q, s2 * np.linalg.inv(X.T @ X), len(y)


def edges(system, q, cov):
    """Edges and their standard deviations by error propagation."""
    out = []
    for i, c in enumerate(q):
        factor = 3.0 if system == "hexagonal" and i == 0 else 4.0
        e = WAVE / math.sqrt(factor * c)
        out.append((e, 0.5 * e / c * math.sqrt(cov[i][i])))
    return out


def merit(obs, calc, limit, n, count):
    """The nearest-line walk over sorted calculated lines: eps and del of the
    matched lines up to limit; M, F; unindexed lines (all, and up to limit)."""
    calc = sorted(calc)
    tth = lambda s: 2 * math.degrees(math.asin(math.sqrt(s)))
    matched, unindexed, in_test, i = [], 0, 0, 0
    for m, c in enumerate(calc):
        while i < len(obs):
            o = obs[i]
            if m + 1 < len(calc) and abs(o - c) > abs(o - calc[m + 1]):
                break
            tol = D1 if o <= SSQTL else D2
            if abs(o - c) <= tol:
                matched.append((o, abs(o - c), abs(tth(o) - tth(c))))
                i += 1
                break
            if o > c:
                break
            unindexed += 1
            in_test += o <= limit
            i += 1
    for o in obs[i:]:
        unindexed += 1
        in_test += o <= limit
    inside = [x for x in matched if x[0] <= limit]
    eps = sum(x[1] for x in inside) / len(inside)
    dl = sum(x[2] for x in inside) / len(inside)
    return int(limit / (2 * eps * count) + 0.5), int(n / (count * dl) + 0.5), eps, dl, unindexed, in_test


def improved(obs):
    """The first seven lines replaced by a quarter, ninth or sixteenth of a
    later line that is their second, third or fourth order."""
    obs = list(obs)
    for f in (4, 9, 16):
        for i in range(min(len(obs), 7)):
            x = f * obs[i]
            tol = D1 if x < SSQTL else D2
            j = next((j for j in range(i + 1, len(obs)) if abs(obs[j] - x) <= tol), None)
            if j is not None:
                obs[i] = obs[j] / f
    return obs


def main():
    name, system = sys.argv[1], sys.argv[2]
    a, b, c, _, _, _, _, _ = {**powder_lines.CELLS, **powder_lines.EXTRA_CELLS}[name]
    obs = improved(sorted(math.sin(math.radians(round(t, 4) / 2)) ** 2 for t in powder_lines.lines(name)))
    if system == "orthorhombic":
        start = sorted(WAVE * WAVE / (4 * x * x) for x in (a, b, c))
    elif system == "hexagonal":
        start = [WAVE * WAVE / (3 * a * a), WAVE * WAVE / (4 * c * c)]
    else:
        start = [WAVE * WAVE / (4 * a * a), WAVE * WAVE / (4 * c * c)]
    q, cov, nsingle = refine(system, np.array(start), obs)
    cell = edges(system, q, cov)
    print(f"constants {' '.join(f'{x:.7f}' for x in q)}")
    print(f"single-indexed lines {nsingle} of {len(obs)}")
    for label, (e, s) in zip("ABC" if system == "orthorhombic" else "AC", cell):
        print(f"{label} = {e:.6f} +- {s:.6f}")
    if system == "orthorhombic":
        volume = cell[0][0] * cell[1][0] * cell[2][0]
    elif system == "hexagonal":
        volume = cell[0][0] ** 2 * cell[1][0] * math.sqrt(0.75)
    else:
        volume = cell[0][0] ** 2 * cell[1][0]
    print(f"volume {volume:.3f}")
    entries, n20, nn = line_list(system, q, obs, False)
    calc = [e[0] for e in entries]
    m20, f20, eps20, del20, _, in20 = merit(obs, calc, obs[19], 20, n20)
    mn, fn, epsn, deln, unind, _ = merit(obs, calc, obs[-1], len(obs), nn)
    print(f"M(20) {m20} eps {eps20:.7f} F(20) {f20} del {del20:.6f} N20 {n20} unindexed up to line 20: {in20}")
    print(f"M(N) {mn} eps {epsn:.7f} F(N) {fn} del {deln:.6f} NN {nn} unindexed: {unind}")


if __name__ == "__main__":
    main()
