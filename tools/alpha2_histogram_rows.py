#!/usr/bin/env python3
"""Rows 5 (15 steps) and 6 (25 steps) of the alpha2 histogram tables.

Source of the line shapes: G. Hoelzer, M. Fritsch, M. Deutsch, J. Haertwig and
E. Foerster, Phys. Rev. A 56 (1997) 4554, Table II, Cu K-alpha: each emission
line a sum of Lorentzians in energy, as quoted by NIST's usnistgov/mass
(mass/calibration/fluorescence_lines.py, class CuKAlpha):

    component   energy (eV)   FWHM (eV)   peak height
    alpha11     8047.8372     2.285       0.957
    alpha12     8045.3672     3.358       0.090
    alpha21     8027.9935     2.667       0.334
    alpha22     8026.5041     3.571       0.111

A Lorentzian's area is its peak height times its FWHM (times pi / 2).

What the histogram must hold: the stripping convolves the stripped (alpha1)
profile of the pattern with the histogram, and that profile already carries
the K-alpha1 emission width. The K-alpha2 line of a pattern is the instrument
profile convolved with the K-alpha2 emission line, so the histogram is the
K-alpha2 line as it stands beside the K-alpha1 line: Lorentzian widths add
under convolution, so each K-alpha2 Lorentzian keeps its energy and area and
loses the FWHM of the K-alpha1 line (2.4015 eV, the half-height width of the
sum of alpha11 and alpha12). Sampling the K-alpha2 emission line itself counts
the K-alpha1 width twice: on the shared LaB6 pattern such rows leave 2.4 times
the alpha2 residual of the 9-step row (tools/alpha2_reference.py --files).

Span: the wavelengths of rows 1-4 reach from lambda1 / 0.99861 = 1.542744 A to
lambda1 / 0.99646 = 1.546073 A. The new rows start at the short end of that
range and end on the long side where the centroid of the line cut to the span
equals the mean wavelength of rows 1-4 (1.544444 A), so that the new rows put
the alpha2 image where the 3- to 9-step rows do; the long-wave alpha22 wing
would otherwise pull it further out. The span is cut into 15 or 25 steps of
equal wavelength width; a step's weight is the line's integral over it, the
weights scaled to sum 0.5; its ratio is lambda1 / (the step's central
wavelength), lambda1 = 1.5406 A.

    /usr/bin/python3 tools/alpha2_histogram_rows.py     # checks, then the rows as C++ initialisers
"""
import sys

import numpy as np
from scipy.optimize import brentq

HC = 12398.41984  # eV * Angstrom
LAMBDA1 = 1.5406
# (energy eV, FWHM eV, peak height) of the Lorentzians of each line.
KALPHA1 = [(8047.8372, 2.285, 0.957), (8045.3672, 3.358, 0.090)]
KALPHA2 = [(8027.9935, 2.667, 0.334), (8026.5041, 3.571, 0.111)]
TABLE_RATIO = 0.5
LEVER_RANGE = (0.99646, 0.99861)  # the ratios of rows 1-4
# Rows 1-4 as the program holds them (ratios, weights).
FIXED = [
    ([0.99850684, 0.99750394, 0.99669945], [0.005134296, 0.49168605, 0.003179657]),
    ([0.99847156, 0.99793553, 0.9975035, 0.9971635, 0.9966065],
     [0.00261441, 0.011928014, 0.48040697, 0.002121807, 0.002928802]),
    ([0.9985634, 0.99820405, 0.997825, 0.9975222, 0.99729764, 0.99684423, 0.9965163],
     [0.001580069, 0.003463773, 0.015533472, 0.42260197, 0.05363298, 0.001572467, 0.001615265]),
    ([0.9986097, 0.99833405, 0.9980549, 0.9977606, 0.99752784, 0.99732715, 0.997029, 0.9967346, 0.99646336],
     [0.001138001, 0.00195272, 0.004324464, 0.019246541, 0.39417583, 0.079159, -0.003591547, 0.002505604,
      0.001089392]),
]


def fwhm(components):
    """Full width at half height of a sum of Lorentzians, eV."""
    def value(e):
        return sum(h / (1 + ((e - c) / (w / 2)) ** 2) for c, w, h in components)
    grid = np.linspace(min(c for c, _, _ in components) - 20, max(c for c, _, _ in components) + 20, 400001)
    top = grid[np.argmax(value(grid))]
    half = value(top) / 2
    return brentq(lambda e: value(e) - half, top, top + 20) - brentq(lambda e: value(e) - half, top - 20, top)


def relative_line():
    """The K-alpha2 Lorentzians narrowed by the K-alpha1 FWHM, areas kept."""
    cut = fwhm(KALPHA1)
    return [(e, w - cut, h * w / (w - cut)) for e, w, h in KALPHA2]


def line_below(energy, components=None):
    """Integral of a sum of Lorentzians from 0 eV up to `energy`, in units of
    pi / 2 times height times FWHM; the relative K-alpha2 line by default."""
    energy = np.asarray(energy, dtype=float)
    components = relative_line() if components is None else components
    return sum(h * w / 2 * (np.arctan((energy - e) / (w / 2)) + np.pi / 2) for e, w, h in components)


def mean_wavelength(lever, weight):
    lever, weight = np.asarray(lever), np.asarray(weight)
    return float(np.sum(weight * LAMBDA1 / lever) / np.sum(weight))


def fixed_mean():
    return float(np.mean([mean_wavelength(l, w) for l, w in FIXED]))


def sampled(short, long, steps):
    """Ratios and weights of `steps` equal wavelength steps from short to long."""
    edges = np.linspace(short, long, steps + 1)
    weight = line_below(HC / edges[:-1]) - line_below(HC / edges[1:])  # energy falls as wavelength grows
    weight *= TABLE_RATIO / weight.sum()
    lever = LAMBDA1 / ((edges[:-1] + edges[1:]) / 2)
    return lever, weight


def row(steps):
    short = LAMBDA1 / LEVER_RANGE[1]
    longest = LAMBDA1 / LEVER_RANGE[0]
    target = fixed_mean()
    long = brentq(lambda l: mean_wavelength(*sampled(short, l, steps)) - target, short + 1e-4, longest)
    return sampled(short, long, steps)


def rows():
    """(ratios, weights) of the 15- and 25-step rows."""
    return [row(15), row(25)]


def check(lever, weight):
    """The conditions the stripping and the dialog rely on."""
    problems = []
    if not np.all(lever < 1):
        problems.append("a ratio is not below 1")
    if not np.all(np.diff(lever) < 0):
        problems.append("the ratios do not fall strictly")
    if not np.all(weight >= 0):
        problems.append("a negative weight")
    if abs(weight.sum() - TABLE_RATIO) > 1e-6:
        problems.append("weights sum to %.9f" % weight.sum())
    if lever.min() < LEVER_RANGE[0] or lever.max() > LEVER_RANGE[1]:
        problems.append("a wavelength outside rows 1-4")
    if abs(mean_wavelength(lever, weight) - fixed_mean()) > 2e-5:
        problems.append("mean wavelength %.6f" % mean_wavelength(lever, weight))
    return problems


def main():
    failed = False
    print("// mean wavelength of rows 1-4: %.6f A; K-alpha1 FWHM %.4f eV" % (fixed_mean(), fwhm(KALPHA1)))
    for (lever, weight), steps in zip(rows(), (15, 25)):
        problems = check(lever, weight)
        # The tables are 32-bit: check the rounded values too.
        problems += check(lever.astype(np.float32).astype(float), weight.astype(np.float32).astype(float))
        failed |= bool(problems)
        short, long = LAMBDA1 / lever[0], LAMBDA1 / lever[-1]
        inside = (line_below(HC / short) - line_below(HC / long)) / line_below(1e9)
        print("// %d steps: centres %.6f to %.6f A, mean %.6f A, largest step %.1f %% of the weight, "
              "steps over 5 %% of it: %d, line area in span about %.0f %%%s"
              % (steps, short, long, mean_wavelength(lever, weight), 100 * weight.max() / TABLE_RATIO,
                 int(np.sum(weight > 0.05 * TABLE_RATIO)), 100 * inside,
                 "" if not problems else " -- " + "; ".join(problems)))
        print("{" + ", ".join("%.8gf" % v for v in lever.astype(np.float32)) + "},")
        print("{" + ", ".join("%.8gf" % v for v in weight.astype(np.float32)) + "},")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
