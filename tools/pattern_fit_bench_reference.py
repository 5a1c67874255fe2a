#!/usr/bin/python3
"""Anchor of the whole-pattern engine benchmark: from the derivatives and
weights that the benchmark wrote, the normal matrix sum_i w_i d_i d_i' with
numpy (dense, J' W J) and with scipy.sparse, and the float64 inverse of the
same damped matrix with numpy.linalg.inv (the engine inverts in double). Prints the best seconds of the dense
product, the sparse product and the inverse, then the largest difference of
the normal matrix and of the inverse from the benchmark's own, each relative
to the largest element.

usage: pattern_fit_bench_reference.py folder nparams damping"""
import sys
import time

import numpy as np
import scipy.sparse as sp


def best(runs, f):
    t = 1e30
    out = None
    for _ in range(runs):
        start = time.perf_counter()
        out = f()
        t = min(t, time.perf_counter() - start)
    return t, out


def main():
    folder, p, damping = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    rows = np.fromfile(folder + "/rows.i32", dtype=np.int32)
    cols = np.fromfile(folder + "/cols.i32", dtype=np.int32)
    vals = np.fromfile(folder + "/values.f32", dtype=np.float32)
    w = np.fromfile(folder + "/weights.f32", dtype=np.float32).astype(np.float64)
    ours = np.fromfile(folder + "/ours_normal.f64").reshape(p, p)
    ours_inv = np.fromfile(folder + "/ours_inverse.f64").reshape(p, p)
    n = len(w)
    keep = cols < p
    jac = sp.csr_matrix((vals[keep].astype(np.float64), (rows[keep], cols[keep])), shape=(n, p))
    dense = jac.toarray()

    t_dense, a_dense = best(1, lambda: dense.T @ (w[:, None] * dense))
    t_sparse, a_sparse = best(5, lambda: (jac.T @ sp.diags(w) @ jac).toarray())
    a = np.triu(a_dense) + np.triu(a_dense, 1).T
    damped = a.copy()
    damped[np.diag_indices(p)] *= damping
    t_inv, inv = best(3, lambda: np.linalg.inv(damped))

    scale = np.abs(a).max()
    normal_diff = max(np.abs(a - ours).max(), np.abs(a_sparse - ours).max()) / scale
    inverse_diff = np.abs(inv - ours_inv).max() / np.abs(inv).max()
    print(f"{t_dense:.6f} {t_sparse:.6f} {t_inv:.6f} {normal_diff:.3e} {inverse_diff:.3e}")


if __name__ == "__main__":
    main()
