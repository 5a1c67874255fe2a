#!/usr/bin/env python3
"""Writes src/lib/cylinder_table.cpp: absorption factors A* = 1/transmission of
a cylindrical sample, 93 values of mu*R (0.0 to 8.0 by 0.1, then 9 to 20 by 1)
by 19 values of theta (0 to 90 degrees by 5), stored column by column.

Run once at development time (Debian: python3-numpy):
    python3 tools/generate_cylinder_table.py > src/lib/cylinder_table.cpp

Method. The transmission of a cylinder of radius 1 whose axis is normal to the
beam is the mean over its cross-section of exp(-mu*R (l_in + l_out)), l_in the
path of the incident ray to the point and l_out that of the ray diffracted by
2 theta; it is integrated on a polar grid (Gauss-Legendre in r, midpoints in
phi). The program's published reference rows (mu*R = 0.1, 0.5, 1, 2, 4, 8, 10,
20) differ from the exact integral by up to 2.5 % (the classical tables were
computed by coarser quadrature), so the integral is scaled by the ratio
published/integrated, interpolated linearly in mu*R between those rows at each
theta, and rounded to three significant figures; a rounded value that would
rise with theta (one, at mu*R 0.4) takes the value before it. The reference rows are then
written as published, and A*(7.9, 0) = 1474, the four-figure value that the
published interpolation example at mu*R = 8.05 implies; the implied values
A*(9, 0) = 2200, A*(18, 0) = 18200 and A*(19, 0) = 21400 come out of the
scaling by themselves (checked below).
"""
import math
import sys

import numpy as np

MUR = [round(0.1 * i, 1) for i in range(81)] + [float(m) for m in range(9, 21)]
THETA = [5 * j for j in range(19)]

PUBLISHED = {
    0.0: [1] * 19,
    0.1: [1.18] * 19,
    0.5: [2.29, 2.29, 2.29, 2.28, 2.27, 2.26, 2.24, 2.22, 2.2, 2.18, 2.16, 2.13, 2.12, 2.1, 2.08, 2.07, 2.06, 2.05, 2.05],
    1.0: [5.06, 5.05, 5.01, 4.92, 4.81, 4.68, 4.54, 4.39, 4.24, 4.1, 3.97, 3.84, 3.73, 3.63, 3.55, 3.48, 3.43, 3.4, 3.39],
    2.0: [21.3, 20.9, 19.8, 18.2, 16.5, 14.8, 13.3, 12, 10.9, 9.91, 9.12, 8.45, 7.91, 7.44, 7.06, 6.78, 6.56, 6.43, 6.4],
    4.0: [175, 156, 119, 87.6, 66.3, 51.6, 41.5, 34.3, 28.9, 24.9, 21.8, 19.4, 17.6, 16, 14.8, 13.9, 13.2, 12.8, 12.7],
    8.0: [1530, 974, 507, 299, 200, 144, 109, 85.5, 69.6, 58, 49.5, 43.1, 38.3, 34.3, 31.3, 29, 27.3, 26.1, 25.8],
    10.0: [3050, 1600, 743, 417, 272, 191, 143, 111, 89.7, 74.2, 63, 54.3, 48.2, 43, 39.1, 36.1, 33.9, 32.4, 31.9],
    20.0: [25000, 5790, 2100, 1060, 649, 438, 317, 242, 192, 157, 131, 111, 98.4, 86.8, 78.7, 72.3, 67.6, 64.3, 63.1],
}
IMPLIED = {(7.9, 0): 1474}
EXPECTED_BY_SCALING = {(9.0, 0): 2200, (18.0, 0): 18200, (19.0, 0): 21400}

N_R = 800
_XR, _WR = np.polynomial.legendre.leggauss(N_R)
_R = 0.5 * (_XR + 1)
_WR = 0.5 * _WR
_PHI = (np.arange(2 * N_R) + 0.5) * np.pi / N_R
_RR, _PP = np.meshgrid(_R, _PHI, indexing="ij")
_X = _RR * np.cos(_PP)
_Y = _RR * np.sin(_PP)
_LIN = _X + np.sqrt(np.maximum(1 - _Y ** 2, 0))


def integrated(mur, theta):
    if mur == 0:
        return 1.0
    tt = math.radians(2 * theta)
    b = _X * math.cos(tt) + _Y * math.sin(tt)
    lout = -b + np.sqrt(np.maximum(b * b - (_X ** 2 + _Y ** 2 - 1), 0))
    f = np.exp(-mur * (_LIN + lout)) * _RR
    t = (f * _WR[:, None]).sum() * (np.pi / N_R) / np.pi
    return 1.0 / t


def three_figures(x):
    e = math.floor(math.log10(x)) - 2
    return round(x / 10 ** e) * 10 ** e


def build():
    calc = np.array([[integrated(m, t) for t in THETA] for m in MUR])
    ref_mu = sorted(PUBLISHED)
    ratio = np.array([[PUBLISHED[m][j] / calc[MUR.index(m), j] for j in range(19)] for m in ref_mu])
    table = np.zeros_like(calc)
    for j in range(19):
        r = np.interp(MUR, ref_mu, ratio[:, j])
        table[:, j] = [three_figures(v) for v in calc[:, j] * r]
    # The published rows carry rounding noise from theta to theta, which the
    # scaling passes on: where a rounded value would rise with theta, it takes
    # the value before it (a running minimum along the row).
    adjusted = 0
    for i in range(len(MUR)):
        for j in range(1, 19):
            if table[i, j] > table[i, j - 1]:
                table[i, j] = table[i, j - 1]
                adjusted += 1
    sys.stderr.write("%d values lowered to keep the rows falling\n" % adjusted)
    for (m, t), v in EXPECTED_BY_SCALING.items():
        got = table[MUR.index(m), THETA.index(t)]
        if abs(got - v) > 1e-9:
            sys.exit("scaling gives %g for mu*R %g, theta %g, expected %g" % (got, m, t, v))
    for m, row in PUBLISHED.items():
        table[MUR.index(m), :] = row
    for (m, t), v in IMPLIED.items():
        table[MUR.index(m), THETA.index(t)] = v
    # Rows fall (or stay) with theta, columns rise (or stay) with mu*R.
    for i in range(len(MUR)):
        for j in range(1, 19):
            if table[i, j] > table[i, j - 1]:
                sys.exit("row %g rises at theta %d" % (MUR[i], THETA[j]))
    for j in range(19):
        for i in range(1, len(MUR)):
            if table[i, j] < table[i - 1, j]:
                sys.exit("column theta %d falls at mu*R %g" % (THETA[j], MUR[i]))
    return table


def text(v):
    s = "%.6g" % v
    return s + ("f" if "." in s else ".0f")


def main():
    table = build()
    out = [
        "// Generated by tools/generate_cylinder_table.py: cylinder absorption factors",
        "// by numerical integration over the cross-section, scaled to the published",
        "// reference rows, three significant figures. Do not edit by hand.",
        '#include "lib/cylinder_absorption.h"',
        "",
        "namespace lib::cylinderdata {",
        "",
        "// [theta column][mu*R row]",
        "const float absorptionFactors[kCylinderThetaNodes][kCylinderMuRRows] = {",
    ]
    for j, t in enumerate(THETA):
        out.append("    // theta = %d" % t)
        out.append("    {")
        vals = [text(v) for v in table[:, j]]
        for k in range(0, len(vals), 10):
            out.append("        " + " ".join(v + "," for v in vals[k:k + 10]))
        out.append("    },")
    out.append("};")
    out.append("")
    out.append("}  // namespace lib::cylinderdata")
    print("\n".join(out))


if __name__ == "__main__":
    main()
