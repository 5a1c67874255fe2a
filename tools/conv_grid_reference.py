#!/usr/bin/python3
"""The output grid of a script's CONV line, computed apart from the program.

A pattern measured from 10 to 80 degrees in steps of 0.02 at 1.5406 A is
converted to 1.78897 A: every angle moves by Bragg's law at constant d,
angles above the new stop are dropped, the grid start and stop are narrowed
to the converted range, groups of k = nint(step / mean spacing) points are
averaged when k >= 2 (values only: the grid is fixed before), and the grid
gets nint(span / step) + 1 points with the step adjusted to span the range
exactly. All in single precision, as the conversion works.
"""
import numpy as np

f = np.float32


def grid(start, stop, step, old=1.5406, new=1.78897):
    start, stop, step, old, new = f(start), f(stop), f(step), f(old), f(new)
    t = f(10.0) + np.arange(3501, dtype=f) * f(0.02)
    t2 = (f(114.59156) * np.arcsin((new / old) * np.sin(f(0.5) * t / f(57.29578)))).astype(f)
    kept = t2[: np.argmax(t2 > stop)] if np.any(t2 > stop) else t2
    q = kept.size
    cdif = f((kept[-1] - kept[0]) / f(q - 1))
    start = max(start, kept[0])
    stop = min(stop, kept[-1])
    k = int(np.floor(float(step / cdif) + 0.5))
    n = int(np.floor(float((stop - start) / step) + 0.5)) + 1
    step = f((stop - start) / f(n - 1))
    return q, cdif, k, start, stop, step, n


for line in [(10, 80, 0.02), (20, 60, 0.05)]:
    q, cdif, k, start, stop, step, n = grid(*line)
    print(f"CONV 1.5406 1.78897 {line}: kept {q} of 3501, spacing {cdif:.6f}, k = {k}")
    print(f"  start {start:.6f} stop {stop:.6f} step {step:.8f} points {n};"
          f" as f8.4 {start:8.4f} .. {stop:8.4f}")
