#!/usr/bin/env python3
"""Two-theta line lists of published cells, for the indexing tests.

For a cell (a, b, c, alpha, beta, gamma), a lattice centring and optional
extra reflection conditions, prints the distinct lines (equal d merged) in
ascending two-theta up to a limit, at most N of them, with a small
deterministic error added to each: 0.01 * (((7 i) mod 5) - 2) / 2 degrees for
line i = 1, 2, ... (-0.01 to +0.01).

    python3 tools/powder_lines.py NaCl
    python3 tools/powder_lines.py --list
    python3 tools/powder_lines.py --treor /tmp/lists   (one TREOR90 input file per cell)
    python3 tools/powder_lines.py LaB6 --xy lab6.xy    (a measured-like pattern of the cell)
"""
import argparse
import itertools
import math
import random


WAVE = 1.5405981  # Cu K-alpha1, as the indexing programs default to
WAVE2 = 1.5444260  # Cu K-alpha2, at half the K-alpha1 intensity

def _even(*xs):
    return all(x % 2 == 0 for x in xs)


def _fd3m(h, k, l):
    # F, and a zero index needs the other two to sum to 4n.
    if not (h % 2 == k % 2 == l % 2):
        return False
    for a, b, c in ((h, k, l), (k, l, h), (l, h, k)):
        if a == 0 and (b + c) % 4:
            return False
    return True


def _diamond(h, k, l):
    # Fd-3m with the atoms on 8a only: all-even reflections need h+k+l = 4n.
    return (h % 2 == k % 2 == l % 2) and not (h % 2 == 0 and (h + k + l) % 4)


def _i41amd(h, k, l):
    if (h + k + l) % 2:
        return False
    if l == 0 and not _even(h, k):
        return False
    if abs(h) == abs(k) and (2 * abs(h) + l) % 4:
        return False
    return not (h == 0 and k == 0 and l % 4)


def _p42mnm(h, k, l):
    if h == 0 and (k + l) % 2:
        return False
    if k == 0 and (h + l) % 2:
        return False
    return not (h == 0 and k == 0 and l % 2)


def _p63(h, k, l):
    # hh-2hl and 000l: l = 2n (the three hh-2h directions in three indices).
    if (h == k or k == -2 * h or h == -2 * k) and l % 2:
        return False
    return True


def _r3c(h, k, l):
    # Hexagonal axes, obverse: -h+k+l = 3n; h-h0l: l = 2n.
    if (-h + k + l) % 3:
        return False
    return not ((h == -k or h == 0 or k == 0) and l % 2)


def _p3221(h, k, l):
    return not (h == 0 and k == 0 and l % 3)


def _pnma(h, k, l):
    if h == 0 and (k + l) % 2:
        return False
    if l == 0 and h % 2:
        return False
    return not ((h == 0 and l == 0 and k % 2) or (k == 0 and l == 0 and h % 2) or (h == 0 and k == 0 and l % 2))


def _pmcn(h, k, l):
    if k == 0 and l % 2:
        return False
    if l == 0 and (h + k) % 2:
        return False
    return not ((h == 0 and l == 0 and k % 2) or (k == 0 and l == 0 and h % 2) or (h == 0 and k == 0 and l % 2))


def _pbnm(h, k, l):
    if h == 0 and k % 2:
        return False
    if k == 0 and (h + l) % 2:
        return False
    return not ((h == 0 and l == 0 and k % 2) or (k == 0 and l == 0 and h % 2) or (h == 0 and k == 0 and l % 2))


def _c2c(h, k, l):
    if (h + k) % 2:
        return False
    if k == 0 and not _even(h, l):
        return False
    return not (h == 0 and l == 0 and k % 2)


def _p21n(h, k, l):
    if k == 0 and (h + l) % 2:
        return False
    return not (h == 0 and l == 0 and k % 2)


# name: (a, b, c, alpha, beta, gamma, centring, extra condition or None);
# room-temperature cells as commonly tabulated, rounded.
CELLS = {
    "NaCl": (5.6402, 5.6402, 5.6402, 90, 90, 90, "F", None),
    "KCl": (6.2917, 6.2917, 6.2917, 90, 90, 90, "F", None),
    "Si": (5.43102, 5.43102, 5.43102, 90, 90, 90, "F", _diamond),
    "MgAl2O4": (8.0831, 8.0831, 8.0831, 90, 90, 90, "F", _fd3m),
    "LaB6": (4.15692, 4.15692, 4.15692, 90, 90, 90, "P", None),
    "alpha-Mn": (8.9125, 8.9125, 8.9125, 90, 90, 90, "I", None),
    "rutile": (4.5937, 4.5937, 2.9587, 90, 90, 90, "P", _p42mnm),
    "anatase": (3.7845, 3.7845, 9.5143, 90, 90, 90, "I", _i41amd),
    "zircon": (6.6042, 6.6042, 5.9796, 90, 90, 90, "I", _i41amd),
    "ZnO": (3.2498, 3.2498, 5.2066, 90, 90, 120, "P", _p63),
    "Mg": (3.2094, 3.2094, 5.2108, 90, 90, 120, "P", _p63),
    "corundum": (4.7588, 4.7588, 12.992, 90, 90, 120, "P", _r3c),
    "quartz": (4.9134, 4.9134, 5.4052, 90, 90, 120, "P", _p3221),
    "barite": (8.884, 5.456, 7.157, 90, 90, 90, "P", _pnma),
    "aragonite": (4.9614, 7.9671, 5.7404, 90, 90, 90, "P", _pmcn),
    "forsterite": (4.7535, 10.1943, 5.9807, 90, 90, 90, "P", _pbnm),
    "gypsum": (6.284, 15.200, 6.523, 90, 127.41, 90, "C", _c2c),
    "diopside": (9.746, 8.899, 5.251, 90, 105.63, 90, "C", _c2c),
    "monazite": (6.7880, 7.0163, 6.4650, 90, 103.43, 90, "P", _p21n),
    "kyanite": (7.1262, 7.8520, 5.5724, 89.99, 101.11, 106.03, "P", None),
    "low-albite": (8.1366, 12.7857, 7.1582, 94.253, 116.605, 87.756, "C", None),
}


def _pnam(h, k, l):
    if h == 0 and (k + l) % 2:
        return False
    if k == 0 and h % 2:
        return False
    return not ((h == 0 and l == 0 and k % 2) or (h == 0 and k == 0 and l % 2))


def _p21c(h, k, l):
    if k == 0 and l % 2:
        return False
    return not (h == 0 and l == 0 and k % 2)


# Further cells for particular tests, outside the measured set above.
EXTRA_CELLS = {
    # Baddeleyite, monoclinic ZrO2, P2_1/c.
    "baddeleyite": (5.1505, 5.2116, 5.3173, 90, 99.23, 90, "P", _p21c),
    # Chalcanthite, CuSO4.5H2O, P-1.
    "chalcanthite": (6.1224, 10.7223, 5.9681, 82.35, 107.33, 102.60, "P", None),
    # Pnam with a short c: its first eight lines lie in the (hk0) zone.
    "CaFe2O4": (9.230, 10.705, 3.024, 90, 90, 90, "P", _pnam),
}


def allowed(h, k, l, centring, extra):
    if centring == "F" and not ((h % 2 == k % 2) and (k % 2 == l % 2)):
        return False
    if centring == "I" and (h + k + l) % 2:
        return False
    if centring == "C" and (h + k) % 2:
        return False
    return extra is None or extra(h, k, l)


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
    a, b, c, al, be, ga, centring, extra = {**CELLS, **EXTRA_CELLS}[name]
    gstar = reciprocal_metric(a, b, c, al, be, ga)
    top = 30
    qs = set()
    for h, k, l in itertools.product(range(-top, top + 1), repeat=3):
        if (h, k, l) == (0, 0, 0) or not allowed(h, k, l, centring, extra):
            continue
        v = (h, k, l)
        q = sum(v[i] * gstar[i][j] * v[j] for i in range(3) for j in range(3))  # 1/d^2
        s = WAVE * WAVE * q / 4.0
        if s < 1.0 and 2.0 * math.degrees(math.asin(math.sqrt(s))) < limit:
            qs.add(round(q, 9))
    out = []
    for i, q in enumerate(sorted(qs)[:count], start=1):
        tth = 2.0 * math.degrees(math.asin(math.sqrt(WAVE * WAVE * q / 4.0)))
        if errors:
            tth += 0.01 * (((7 * i) % 5) - 2) / 2.0
        out.append(tth)
    # A peak list is in ascending two-theta, and TREOR90 takes its lines in the
    # order given: where two lines lie closer than their errors, the errors
    # would swap them.
    return sorted(out)


def write_pattern(name, path, first=15.0, last=140.0, step=0.01):
    """A Cu K-alpha1 + K-alpha2 scan of the cell's lines (exact positions):
    pseudo-Voigt lines (FWHM 0.10 to 0.20 degrees, eta 0.5), intensities that
    vary from line to line, a background falling from 120 to 60 counts and
    counting noise (normal, of variance the counts) of a fixed seed; as an xy
    file of two-theta and counts."""
    n = round((last - first) / step) + 1
    x = [first + j * step for j in range(n)]
    y = [120.0 - 60.0 * (t - first) / (last - first) for t in x]

    def add_line(centre, height, fwhm):
        for j, t in enumerate(x):
            u = (t - centre) / fwhm
            if abs(u) < 60.0:
                y[j] += height * (0.5 * math.exp(-4.0 * math.log(2.0) * u * u) + 0.5 / (1.0 + 4.0 * u * u))

    for i, tth in enumerate(lines(name, limit=last, count=60, errors=False), start=1):
        height = 3000.0 * (1.0 + ((5 * i) % 7)) / 7.0
        fwhm = 0.10 + 0.10 * (tth - first) / (last - first)
        s2 = WAVE2 / WAVE * math.sin(math.radians(tth / 2.0))
        add_line(tth, height, fwhm)
        if s2 < 1.0:
            add_line(2.0 * math.degrees(math.asin(s2)), 0.5 * height, fwhm)
    noise = random.Random(41)
    with open(path, "w", newline="") as out:
        for t, v in zip(x, y):
            out.write(f"{t:.4f} {max(0, round(v + math.sqrt(v) * noise.gauss(0.0, 1.0))):d}\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cell", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--exact", action="store_true", help="no added error")
    parser.add_argument("--treor", metavar="FOLDER", help="write a TREOR90 input file per cell into FOLDER")
    parser.add_argument("--xy", metavar="FILE", help="write a measured-like pattern of the cell into FILE")
    args = parser.parse_args()
    if args.xy and args.cell:
        write_pattern(args.cell, args.xy)
        return
    if args.treor:
        for name in CELLS:
            with open(f"{args.treor}/{name}.tre", "w", newline="") as out:
                out.write(name + "\r\n")
                for tth in lines(name):
                    out.write(f"{tth:16.4f}\r\n")
                out.write("\r\nEND*\r\n")
        return
    if args.list or not args.cell:
        print("\n".join(CELLS))
        return
    for tth in lines(args.cell, errors=not args.exact):
        print(f"{tth:.4f}")


if __name__ == "__main__":
    main()
