#!/usr/bin/env python3
"""Line lists of the published cells of tools/powder_lines.py with the true
lattice of each, for the tests of the whole ITO run.

The lattice is given by its reduced cell: the three shortest independent
lattice vectors (found with numpy by enumerating every vector with indices
-3..3 of a primitive cell of the published one, which holds the successive minima of these
cells), their lengths in ascending order and the cell volume. Two cells are
the same lattice when these agree.

    python3 tools/ito_lattice_reference.py            (C++ table for tests/ito)
    python3 tools/ito_lattice_reference.py --reduce a b c alpha beta gamma
"""
import itertools
import math
import sys

import numpy as np

sys.path.insert(0, __file__.rsplit("/", 1)[0])
import powder_lines  # noqa: E402


def direct_basis(a, b, c, al, be, ga):
    al, be, ga = map(math.radians, (al, be, ga))
    cx = c * math.cos(be)
    cy = c * (math.cos(al) - math.cos(be) * math.cos(ga)) / math.sin(ga)
    cz = math.sqrt(max(c * c - cx * cx - cy * cy, 0.0))
    return np.array([[a, 0, 0], [b * math.cos(ga), b * math.sin(ga), 0], [cx, cy, cz]])


PRIMITIVE = {
    "P": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    "C": [[0.5, 0.5, 0], [-0.5, 0.5, 0], [0, 0, 1]],
    "I": [[-0.5, 0.5, 0.5], [0.5, -0.5, 0.5], [0.5, 0.5, -0.5]],
    "F": [[0, 0.5, 0.5], [0.5, 0, 0.5], [0.5, 0.5, 0]],
}


def reduced(cell, centring="P"):
    basis = np.array(PRIMITIVE[centring]) @ direct_basis(*cell)
    vectors = []
    for idx in itertools.product(range(-3, 4), repeat=3):
        if idx != (0, 0, 0):
            v = np.array(idx, dtype=float) @ basis
            vectors.append((float(np.linalg.norm(v)), v))
    vectors.sort(key=lambda x: x[0])
    chosen = []
    for length, v in vectors:
        trial = chosen + [v]
        if np.linalg.matrix_rank(np.array(trial), tol=1e-6) == len(trial):
            chosen.append(v)
        if len(chosen) == 3:
            break
    lengths = sorted(float(np.linalg.norm(v)) for v in chosen)
    volume = abs(float(np.linalg.det(basis)))
    return lengths, volume


def main():
    if len(sys.argv) == 8 and sys.argv[1] == "--reduce":
        lengths, volume = reduced([float(x) for x in sys.argv[2:]])
        print(" ".join(f"{x:.5f}" for x in lengths), f"{volume:.3f}")
        return
    for name, cell in powder_lines.CELLS.items():
        tth = powder_lines.lines(name)
        lengths, volume = reduced(cell[:6], cell[6])
        values = ", ".join(f"{t:.4f}" for t in tth)
        print(f'    {{"{name}", {{{", ".join(f"{x:.5f}" for x in lengths)}}}, {volume:.3f},\n     {{{values}}}}},')


if __name__ == "__main__":
    main()
