#!/usr/bin/env python3
"""Two-theta line lists of published cells, for the indexing tests.

For a cell (a, b, c, alpha, beta, gamma), a lattice centring and optional
extra reflection conditions, prints the distinct lines (equal d merged) in
ascending two-theta up to a limit, at most N of them, with a small
deterministic error added to each: 0.01 * (((7 i) mod 5) - 2) / 2 degrees for
line i = 1, 2, ... (-0.01 to +0.01).

    python3 tools/powder_lines.py NaCl
    python3 tools/powder_lines.py --list
"""
import argparse
import itertools
import math


WAVE = 1.5405981  # Cu K-alpha1, as the indexing programs default to

# name: (a, b, c, alpha, beta, gamma, centring, extra condition or None)
CELLS = {
    "NaCl": (5.6402, 5.6402, 5.6402, 90, 90, 90, "F", None),
    "Si": (5.43102, 5.43102, 5.43102, 90, 90, 90, "F", "diamond"),
    "LaB6": (4.15692, 4.15692, 4.15692, 90, 90, 90, "P", None),
    "alpha-Mn": (8.9125, 8.9125, 8.9125, 90, 90, 90, "I", None),
}


def allowed(h, k, l, centring, extra):
    if centring == "F" and not ((h % 2 == k % 2) and (k % 2 == l % 2)):
        return False
    if centring == "I" and (h + k + l) % 2:
        return False
    if centring == "C" and (h + k) % 2:
        return False
    if extra == "diamond" and h % 2 == 0 and (h + k + l) % 4:
        return False
    return True


def reciprocal_metric(a, b, c, al, be, ga):
    """The inverse of the direct metric tensor, by cofactors."""
    al, be, ga = map(math.radians, (al, be, ga))
    g = [
        [a * a, a * b * math.cos(ga), a * c * math.cos(be)],
        [a * b * math.cos(ga), b * b, b * c * math.cos(al)],
        [a * c * math.cos(be), b * c * math.cos(al), c * c],
    ]
    cof = [[g[(j + 1) % 3][(i + 1) % 3] * g[(j + 2) % 3][(i + 2) % 3]
            - g[(j + 1) % 3][(i + 2) % 3] * g[(j + 2) % 3][(i + 1) % 3] for j in range(3)] for i in range(3)]
    det = sum(g[0][j] * cof[j][0] for j in range(3))
    return [[cof[i][j] / det for j in range(3)] for i in range(3)]


def lines(name, limit=150.0, count=25, errors=True):
    a, b, c, al, be, ga, centring, extra = CELLS[name]
    gstar = reciprocal_metric(a, b, c, al, be, ga)
    top = 12
    qs = set()
    for h, k, l in itertools.product(range(-top, top + 1), repeat=3):
        if (h, k, l) == (0, 0, 0) or not allowed(h, k, l, centring, extra):
            continue
        v = (h, k, l)
        q = sum(v[i] * gstar[i][j] * v[j] for i in range(3) for j in range(3))  # 1/d^2
        s = WAVE * WAVE * q / 4.0
        if s < 1.0 and 2.0 * math.degrees(math.asin(math.sqrt(s))) < limit:
            qs.add(round(q, 10))
    out = []
    for i, q in enumerate(sorted(qs)[:count], start=1):
        tth = 2.0 * math.degrees(math.asin(math.sqrt(WAVE * WAVE * q / 4.0)))
        if errors:
            tth += 0.01 * (((7 * i) % 5) - 2) / 2.0
        out.append(tth)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cell", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--exact", action="store_true", help="no added error")
    args = parser.parse_args()
    if args.list or not args.cell:
        print("\n".join(CELLS))
        return
    for tth in lines(args.cell, errors=not args.exact):
        print(f"{tth:.4f}")


if __name__ == "__main__":
    main()
