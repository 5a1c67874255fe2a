// Widths and shapes of every peak and the per-point peak lists.
#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "lib/units.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"

namespace patternfit {

namespace {

constexpr float kLeastSquaredWidth = 0.0004f;  // a FWHM of at least 0.02 degrees

float squaredWidth(int half, float t) {
    const float h2 = FITFWHM(3 * half + 1) * t * t + FITFWHM(3 * half + 2) * t + FITFWHM(3 * half + 3);
    return h2 <= 0.0f ? kLeastSquaredWidth : h2;
}

float shape(int half, float twoTheta) {
    return FITPS(3 * half + 1) + FITPS(3 * half + 2) * twoTheta + FITPS(3 * half + 3) * twoTheta * twoTheta;
}

// First and last peak whose window of w mean FWHM reaches each point, into
// rows firstRow and firstRow + 1. The peaks come in ascending order, so the
// first index only moves up.
void sweepWindows(float w, int firstRow, int nPoints) {
    const int lastRow = firstRow + 1;
    int first = 1;
    for (int p = 1; p <= nPoints; ++p) {
        const float x = GridTwoTheta(p);
        INDCNT(firstRow, p) = first;
        int j = first;
        for (; j <= peaks::NPEAKS; ++j) {
            if (peaks::PEAKS(1, j) - w * peaks::PEAKS(3, j) > x) break;
            if (x > peaks::PEAKS(1, j) + w * peaks::PEAKS(3, j)) {
                first = j + 1;
                INDCNT(firstRow, p) = first;
            }
        }
        INDCNT(lastRow, p) = j - 1;
        if (INDCNT(firstRow, p) > INDCNT(lastRow, p)) INDCNT(firstRow, p) = INDCNT(lastRow, p) = 0;
    }
}

}  // namespace

int AssignProfiles(int& status) {
    status = 0;
    peaks::SetPeakCount(peaks::NPEAKS);
    for (int i = 1; i <= peaks::NPEAKS; ++i) {
        const float twoTheta = peaks::PEAKS(1, i);
        const float t = std::tan(twoTheta / 2.0f / lib::kDegreesPerRadian);
        const float fl = std::sqrt(squaredWidth(0, t));
        const float fr = std::sqrt(squaredWidth(1, t));
        const float etaL = shape(0, twoTheta);
        const float etaR = shape(1, twoTheta);
        peaks::PEAKS(3, i) = 0.5f * fr + 0.5f * fl;
        peaks::PEAKS(4, i) = 0.5f * etaR + 0.5f * etaL;
        peaks::PEAKS(5, i) = fl;
        peaks::PEAKS(6, i) = etaL;
    }
    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    sweepWindows(LSNFWHM, 1, nPoints);
    sweepWindows(LSMINSEP, 3, nPoints);
    return 0;
}

}  // namespace patternfit
