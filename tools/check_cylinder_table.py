#!/usr/bin/env python3
"""Checks src/lib/cylinder_table.cpp against an independent integration of
the transmission of a cylinder of radius 1 (axis normal to the beam) and
against the reference rows the table must hold verbatim.

Run with the system python3 (Debian: python3-numpy):
    /usr/bin/python3 tools/check_cylinder_table.py

The transmission is the mean over the cross-section of
exp(-mu*R (l_in + l_out)). Each chord y = sin(phi) is parametrised as
x = cos(phi) t, so the integrand is smooth in (phi, t) and Gauss-Legendre
in both converges fast (300 nodes agree with 800 to 1e-9). At theta = 0 the
result equals the closed form (2/pi) int s exp(-2 mu*R s) dy, s = sqrt(1 - y^2).
Lists every table value that differs from the integral by more than 0.5 %.
"""
import math
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The grid and the reference rows are data; the integral below is our own.
from generate_cylinder_table import MUR, PUBLISHED as REFERENCE, THETA  # noqa: E402

N = 300
_P, _WP = np.polynomial.legendre.leggauss(N)
_PHI = _P * np.pi / 2
_WPHI = _WP * np.pi / 2
_T, _WT = np.polynomial.legendre.leggauss(N)
_PH, _TT = np.meshgrid(_PHI, _T, indexing="ij")
_S = np.cos(_PH)
_Y = np.sin(_PH)
_X = _S * _TT
_W = np.outer(_WPHI * np.cos(_PHI) ** 2, _WT) / np.pi


def absorption(mur, theta):
    """A* = 1 / transmission at mu*R and theta (degrees)."""
    if mur == 0:
        return 1.0
    tt = math.radians(2 * theta)
    b = _X * math.cos(tt) + _Y * math.sin(tt)
    lout = -b + np.sqrt(np.maximum(b * b - (_X ** 2 + _Y ** 2 - 1), 0))
    return 1.0 / (np.exp(-mur * (_X + _S + lout)) * _W).sum()


def table(path):
    text = open(path).read()
    values = [float(v) for v in re.findall(r"([0-9.]+)f,", text[text.index("= {"):])]
    return np.array(values).reshape(19, 93).T


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "src/lib/cylinder_table.cpp"
    tab = table(path)
    failures = 0
    for m, row in REFERENCE.items():
        if not np.allclose(tab[MUR.index(m)], row, rtol=1e-6):
            print("reference row mu*R %g is not held verbatim" % m)
            failures += 1
    calc = np.array([[absorption(m, t) for t in THETA] for m in MUR])
    rel = tab / calc - 1
    print("mu*R  values off by more than 0.5 %  (largest: theta, table, integral, relative)")
    for i, m in enumerate(MUR):
        off = np.abs(rel[i]) > 0.005
        if off.any():
            j = int(np.abs(rel[i]).argmax())
            tag = " reference row" if m in REFERENCE else ""
            print("%5g  %2d of 19  (%2d, %g, %.5g, %+.4f)%s" % (m, off.sum(), THETA[j], tab[i, j], calc[i, j], rel[i, j], tag))
    print("largest relative difference %.4f; values beyond 0.5 %%: %d of %d" %
          (np.abs(rel).max(), int((np.abs(rel) > 0.005).sum()), rel.size))
    return failures


if __name__ == "__main__":
    sys.exit(main())
