#!/usr/bin/env python3
"""Where one split pseudo-Voigt fit puts the line of a stripped doublet.

The Cu doublet of the stripping test (75 + 2000 pV(40) + 1000 pV at the
K-alpha2 position of 1.54439 A, FWHM 0.08, eta 0.5, step 0.01 from 38) is
stripped by the re-computation of tools/alpha2_reference.py (histogram choice
4, 9 starting points, linear), and the window 39.4 .. 40.6 is fitted by
scipy's least_squares with the single-peak model: a split pseudo-Voigt
(halves joined by 2 N_other / (N_L + N_H)) on a straight background,
weights 1 / y. Prints the parameters and their standard errors.

    /usr/bin/python3 tools/alpha2_stripped_fit_reference.py
"""
import os
import sys

import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from alpha2_reference import strip  # noqa: E402

G = 2 * np.sqrt(np.log(2) / np.pi)
L = 2 / np.pi


def pv(dx, f, eta=0.5):
    q = dx / f
    return eta / (1 + 4 * q * q) + (1 - eta) * np.exp(-4 * np.log(2) * q * q)


def split_pv(p, x):
    area, at, b0, b1, fl, el, fh, eh = p
    nl = ((1 - el) * G + el * L) / fl
    nh = ((1 - eh) * G + eh * L) / fh
    d = x - at
    low = d < 0
    f = np.where(low, fl, fh)
    e = np.where(low, el, eh)
    join = np.where(low, 2 * nh / (nl + nh), 2 * nl / (nl + nh))
    g = G / f * np.exp(-4 * np.log(2) * d * d / (f * f))
    lo = L / f / (1 + 4 * d * d / (f * f))
    return area * join * ((1 - e) * g + e * lo) + b0 + b1 * (x - x[0])


def main():
    deg = np.pi / 180
    at2 = 2 * np.arcsin(np.sin(40 * deg / 2) * 1.54439 / 1.5406) / deg
    exact = 38.0 + np.arange(401) * 0.01
    x = exact.astype(np.float32).astype(float)
    y = (75 + 2000 * pv(exact - 40, 0.08) + 1000 * pv(exact - at2, 0.08)).astype(np.float32)
    stripped = strip(x, y, 4, 0.5, 9, 1)
    wx, wy = x[140:261], stripped[140:261]
    w = 1 / np.sqrt(wy)
    fit = least_squares(lambda p: (wy - split_pv(p, wx)) * w, [200, 40, 50, 1, 0.08, 0.5, 0.08, 0.5],
                        xtol=1e-15, ftol=1e-15, gtol=1e-15)
    cov = np.linalg.inv(fit.jac.T @ fit.jac) * np.sum(fit.fun ** 2) / (len(wx) - 8)
    for name, value, esd in zip(("area", "position", "b0", "b1", "F_L", "eta_L", "F_H", "eta_H"),
                                fit.x, np.sqrt(np.diag(cov))):
        print(f"{name:8s} {value:14.7f} {esd:12.7f}")


if __name__ == "__main__":
    main()
