#!/usr/bin/python3.11
"""Reference for the multi-pattern least squares: the weighted linear fit of
main ~ S * src - b1 * T1(u) - b2 * T2(u) (T1 = 1, T2 = u), weights 1 / main,
on integer counts laid out as the multi-pattern test lays them out. Prints
the parameters and the figures of merit the test compares with."""
import numpy as np

n = 41
x = 10.0 + 0.25 * np.arange(n)
u = 2.0 * (x - x[0]) / (x[-1] - x[0]) - 1.0
i = np.arange(1, n + 1)
src = np.round(100.0 + 50.0 * np.exp(-((x - 15.0) / 1.0) ** 2))
main = np.round(2.5 * src + 30.0 + 10.0 * u + 3.0 * np.sin(7.0 * i))
w = 1.0 / main
design = np.column_stack([-np.ones(n), -u, src])
sw = np.sqrt(w)
p, *_ = np.linalg.lstsq(design * sw[:, None], main * sw, rcond=None)
calc = design @ p
d = main - calc
rp = np.abs(d).sum() / np.abs(main).sum()
rwp = np.sqrt((w * d * d).sum() / (w * main * main).sum())
gof = np.sqrt((w * d * d).sum() / (n - 3))
print("src  =", ",".join(str(int(v)) for v in src))
print("main =", ",".join(str(int(v)) for v in main))
print("b1 %.6f b2 %.6f S %.6f" % tuple(p))
print("Rp %.6f Rwp %.6f GOF %.6f" % (rp, rwp, gof))
