/*
 * Ties grid points, peaks and the fit range together on one zero-shifted two-theta scale, so the
 * fit's steps agree on where a peak or a limit lies; GridTwoTheta and PeakPoint undo each other up
 * to rounding.
 */
#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "lib/chebyshev.h"
#include "lib/notices.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace patternfit {

void ShowProgress(const char* text) {
    if (core::DEBUGMODE) lib::Warn("Progress", text);
}

float GridTwoTheta(int p) { return core::CMIN(1) + static_cast<float>(p - 1) * core::CDIF(1) + FITZERO; }

int PeakPoint(int i) {
    const float steps = (peaks::PEAKS(1, i) - core::CMIN(1) - FITZERO) / core::CDIF(1);
    // Tested before lround, because a zero step or a far-off position gives a value no int may
    // hold; such a peak gets 0, which is off the grid.
    if (!std::isfinite(steps) || std::fabs(steps) > static_cast<float>(core::kPoints)) return 0;
    return static_cast<int>(std::lround(steps)) + 1;
}

int PointsInFitRange() {
    int n = 0;
    const int nPoints = std::min(core::MSTEP(1), core::kPoints);
    for (int p = 1; p <= nPoints; ++p) {
        const float x = GridTwoTheta(p);
        n += x >= LSMIN2TH && x <= LSMAX2TH;
    }
    return n;
}

float FitBackground(float x) {
    const int n = std::clamp(NBKGPAR, 0, peaks::kBackgroundTerms);
    if (n < 1 || !(LSMAX2TH > LSMIN2TH)) return 0.0f;
    float t[peaks::kBackgroundTerms + 1];
    lib::ChebyshevPolynomials(t, x, n, LSMIN2TH, LSMAX2TH);
    float y = 0.0f;
    for (int k = 1; k <= n; ++k) y += FITBKGR(k) * t[k - 1];
    return y;
}

bool UsesAutomaticBackground() { return NBKGPAR <= 0; }

}  // namespace patternfit
