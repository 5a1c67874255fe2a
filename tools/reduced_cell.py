#!/usr/bin/env python3
"""Niggli-reduced cell of a cell, in double precision, by the iterative
algorithm of Krivy and Gruber (Acta Cryst. A32 (1976) 297) with a small
relative tolerance; an independent check of the program's reduction.

    python3 tools/reduced_cell.py a b c alpha beta gamma
    python3 tools/reduced_cell.py --primitive-c a b c alpha beta gamma
        (the primitive cell (a - b)/2, (a + b)/2, c of a C-centred cell first)
"""
import sys

import numpy as np


def basis(a, b, c, al, be, ga):
    al, be, ga = np.radians([al, be, ga])
    va = np.array([a, 0.0, 0.0])
    vb = np.array([b * np.cos(ga), b * np.sin(ga), 0.0])
    cx = c * np.cos(be)
    cy = c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
    vc = np.array([cx, cy, np.sqrt(c * c - cx * cx - cy * cy)])
    return np.array([va, vb, vc])


def niggli(g, eps=1e-9):
    A, B, C = g[0, 0], g[1, 1], g[2, 2]
    xi, eta, zeta = 2 * g[1, 2], 2 * g[0, 2], 2 * g[0, 1]
    e = eps * (A + B + C)
    for _ in range(1000):
        if A > B + e or (abs(A - B) <= e and abs(xi) > abs(eta) + e):
            A, B, xi, eta = B, A, eta, xi
        if B > C + e or (abs(B - C) <= e and abs(eta) > abs(zeta) + e):
            B, C, eta, zeta = C, B, zeta, eta
            continue
        if xi * eta * zeta > 0:
            xi, eta, zeta = abs(xi), abs(eta), abs(zeta)
        else:
            xi, eta, zeta = -abs(xi), -abs(eta), -abs(zeta)
        if abs(xi) > B + e or (abs(xi - B) <= e and 2 * eta < zeta - e) or (abs(xi + B) <= e and zeta < -e):
            s = np.sign(xi)
            C, eta, xi = B + C - xi * s, eta - zeta * s, xi - 2 * B * s
            continue
        if abs(eta) > A + e or (abs(eta - A) <= e and 2 * xi < zeta - e) or (abs(eta + A) <= e and zeta < -e):
            s = np.sign(eta)
            C, xi, eta = A + C - eta * s, xi - zeta * s, eta - 2 * A * s
            continue
        if abs(zeta) > A + e or (abs(zeta - A) <= e and 2 * xi < eta - e) or (abs(zeta + A) <= e and eta < -e):
            s = np.sign(zeta)
            B, xi, zeta = A + B - zeta * s, xi - eta * s, zeta - 2 * A * s
            continue
        if xi + eta + zeta + A + B < -e or (abs(xi + eta + zeta + A + B) <= e and 2 * (A + eta) + zeta > e):
            C, xi, eta = A + B + C + xi + eta + zeta, 2 * B + xi + zeta, 2 * A + eta + zeta
            continue
        break
    return A, B, C, xi / 2, eta / 2, zeta / 2


def main():
    args = sys.argv[1:]
    primitive = args[0] == "--primitive-c"
    if primitive:
        args = args[1:]
    v = basis(*map(float, args))
    if primitive:
        v = np.array([(v[0] - v[1]) / 2, (v[0] + v[1]) / 2, v[2]])
        g = v @ v.T
        a, b, c = np.sqrt(np.diag(g))
        print("primitive %.6f %.6f %.6f %.6f %.6f %.6f" % (a, b, c, *np.degrees(np.arccos(
            [g[1, 2] / (b * c), g[0, 2] / (a * c), g[0, 1] / (a * b)]))))
    A, B, C, D, E, F = niggli(v @ v.T)
    a, b, c = np.sqrt([A, B, C])
    angles = np.degrees(np.arccos([D / (b * c), E / (a * c), F / (a * b)]))
    vol = np.sqrt(np.linalg.det(np.array([[A, F, E], [F, B, D], [E, D, C]])))
    print("reduced %.5f %.5f %.5f %.4f %.4f %.4f volume %.2f" % (a, b, c, *angles, vol))


if __name__ == "__main__":
    main()
