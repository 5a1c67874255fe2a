// Model patterns of the fit tests, written from the line formula in double:
// pseudo-Voigt lines on a background of the test's own.
#pragma once

#include <cmath>
#include <functional>

#include "core/state.h"

namespace peakstest {

// Symmetric pseudo-Voigt of area a, FWHM f and Lorentzian fraction eta, in
// double: the unit-area Gaussian 2 sqrt(ln 2 / pi) / f exp(-4 ln 2 d^2 / f^2)
// and Lorentzian 2 / (pi f) / (1 + 4 d^2 / f^2).
inline double pseudoVoigt(double x, double a, double p, double f, double eta) {
    const double d2 = (x - p) * (x - p) / (f * f);
    const double gauss = 2.0 * std::sqrt(std::log(2.0) / M_PI) / f * std::exp(-4.0 * std::log(2.0) * d2);
    const double lorentz = 2.0 / (M_PI * f) / (1.0 + 4.0 * d2);
    return a * ((1.0 - eta) * gauss + eta * lorentz);
}

struct ModelGrid {
    float cmin, cdif;
    int steps;
    float cmax;
};

// The main pattern on the grid CMIN(1) + (i - 1) CDIF(1): column 1 the counts
// at each point's two-theta (in float, as the program forms it), column 4 -1,
// so that a test sees which points a fit writes its curve into.
inline void WriteModelPattern(const ModelGrid& g, const std::function<double(double)>& counts) {
    core::CMIN(1) = g.cmin;
    core::CDIF(1) = g.cdif;
    core::MSTEP(1) = g.steps;
    core::CMAX(1) = g.cmax;
    for (int i = 1; i <= g.steps; ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        core::PATTERN(1, i) = static_cast<float>(counts(x));
        core::PATTERN(4, i) = -1.0f;
    }
}

}  // namespace peakstest
