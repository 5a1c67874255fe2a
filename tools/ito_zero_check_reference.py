#!/usr/bin/env python3
"""The zero-error check table of ITO for the exact cubic lines of
tests/ito (a = 5 Angstrom, wavelength 1.5406, tolerance 0.06 degrees):
for each shift of -0.10 .. +0.10 degrees, the number of second to sixth
orders of the first six lines found among the shifted lines, and their mean
deviation in q of the base line, as the table prints them (i5 and f5.1).

Written from the description of the check, in double precision with numpy;
the printed tenths are far from a rounding edge (the script says so).

    python3 tools/ito_zero_check_reference.py
"""
import numpy as np

TWO_THETA = np.array([
    17.7246, 25.1684, 30.9526, 35.8919, 40.3012, 44.3415, 51.6657, 55.0557, 58.3109,
    61.4555, 64.5088, 67.4864, 70.4010, 76.0842, 78.8705, 81.6304, 84.3708, 87.0984,
    89.8194, 92.5400, 98.0048, 100.7617, 103.5441, 106.3594, 112.1232])
WAVE, TOLG = 1.5406, 0.06


def q_of(t):
    return (np.sin(np.radians(t) / 2.0) / (WAVE / 200.0)) ** 2


def table():
    fits_row, dev_row = [], []
    for shift in range(-10, 11):
        t = TWO_THETA + 0.01 * shift
        q, qpt = q_of(t), q_of(t + TOLG)
        qmt = 2.0 * q - qpt
        qz = qpt[-1] + 10.0
        fits, dev = 0, 0.0
        for i in range(6):
            if 4.0 * q[i] > qz:
                break
            for n in range(2, 7):
                qh = n * n * q[i]
                if qh > qz:
                    break
                for j in range(len(q)):
                    if qh > qpt[j]:
                        continue
                    if qmt[j] > qh:
                        break
                    fits += 1
                    dev += abs(qh - q[j]) / (n * n)
        fits_row.append(fits)
        dev_row.append(dev / fits if fits else 0.0)
    return fits_row, dev_row


if __name__ == "__main__":
    fits, dev = table()
    print("fits", fits)
    print("mean delta q", "".join("%5.1f" % d for d in dev))
    edge = min(abs((d * 10.0) % 1.0 - 0.5) for d in dev)
    print("closest approach of a tenth to its rounding edge: %.4f tenths" % edge)
