// Synthetic patterns shared by the peak-search tests of the engine and of
// the running program.
#pragma once

#include <cmath>

#include "core/state.h"

namespace peakstest {

// Unit-area Gaussian of the given FWHM, in counts per degree.
inline double gaussian(double x, double centre, double area, double fwhm) {
    return area * 2.0 * std::sqrt(std::log(2.0) / M_PI) / fwhm *
           std::exp(-4.0 * std::log(2.0) * (x - centre) * (x - centre) / (fwhm * fwhm));
}

// Column 1 on the grid cmin + (i - 1) step, i = 1..n.
template <typename F>
void setPattern(float cmin, float step, int n, F counts) {
    core::MSTEP(1) = n;
    core::CMIN(1) = cmin;
    core::CDIF(1) = step;
    core::CMAX(1) = cmin + static_cast<float>(n - 1) * step;
    for (int i = 1; i <= n; ++i)
        core::PATTERN(1, i) = static_cast<float>(counts(cmin + (i - 1) * static_cast<double>(step)));
}

// The two Gaussians of area 50 at 20 (FWHM 0.1) and 30 degrees (FWHM 0.2) on
// 100 counts, 10 to 40 degrees at 0.01.
inline void setTwoGaussians() {
    setPattern(10.0f, 0.01f, 3001,
               [](double x) { return 100.0 + gaussian(x, 20, 50, 0.1) + gaussian(x, 30, 50, 0.2); });
}

}  // namespace peakstest
