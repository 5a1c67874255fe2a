// The calculated pattern and one peak's profile curve, both from the split
// pseudo-Voigt of the peak fits.
#include <algorithm>
#include <vector>

#include "core/state.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/peak_profile.h"
#include "peaks/state.h"

namespace patternfit {

namespace {

// Peak i of PEAKS with its two halves; false when a width is not positive.
bool splitPeak(int i, peaks::PreparedPeak& prepared) {
    peaks::SplitPeak peak;
    peak.position = peaks::PEAKS(1, i);
    peak.area = peaks::PEAKS(2, i);
    peak.fwhmLow = peaks::PEAKS(5, i);
    // PEAKS holds the mean of both halves and the low-angle one, so the high-angle half follows:
    // mean 0.10 and low 0.08 give 0.12. A low half of twice the mean or more leaves no positive
    // width, and the peak is refused.
    peak.fwhmHigh = 2.0f * peaks::PEAKS(3, i) - peak.fwhmLow;
    peak.etaLow = peaks::PEAKS(6, i);
    peak.etaHigh = 2.0f * peaks::PEAKS(4, i) - peak.etaLow;
    if (!(peak.fwhmLow > 0.0f && peak.fwhmHigh > 0.0f)) return false;
    prepared = peaks::PrepareSplitPeak(peak);
    return true;
}

}  // namespace

int CalculatePattern(int& status) {
    status = 0;
    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    // Each peak is prepared once, ahead of the loop over points; element 0 stays unused so that
    // peak numbers index directly.
    std::vector<peaks::PreparedPeak> prepared(static_cast<std::size_t>(nPeaks) + 1);
    std::vector<char> usable(static_cast<std::size_t>(nPeaks) + 1, 0);
    for (int j = 1; j <= nPeaks; ++j) usable[static_cast<std::size_t>(j)] = splitPeak(j, prepared[static_cast<std::size_t>(j)]);

    // Clearing covers the whole pattern, not just the fit range, so points outside the range end
    // up with the background alone.
    for (int p = 1; p <= nPoints; ++p) core::PATTERN(4, p) = 0.0f;
    for (int p = 1; p <= nPoints; ++p) {
        const float x = GridTwoTheta(p);
        if (x < LSMIN2TH) continue;
        if (x > LSMAX2TH) break;
        if (INDCNT(1, p) == 0) continue;
        // INDCNT may list peaks past the current count; the limit keeps j inside the two vectors.
        const int last = std::min(INDCNT(2, p), nPeaks);
        for (int j = std::max(INDCNT(1, p), 1); j <= last; ++j)
            if (usable[static_cast<std::size_t>(j)])
                core::PATTERN(4, p) += peaks::SplitPeakValue(prepared[static_cast<std::size_t>(j)], x);
    }
    // Column 2 must already hold the background, whichever way it was made.
    for (int p = 1; p <= nPoints; ++p) core::PATTERN(4, p) += core::PATTERN(2, p);
    return 0;
}

// Takes the background from the Chebyshev terms, not from column 2. The x values must ascend, and
// y outside the fit range is left untouched, so the caller has to fill it beforehand. An unusable
// peak gives the background alone.
void CalcPeakProfileCurve(int ipeak, const float* x, float* y, int n) {
    if (n < 1) return;
    peaks::PreparedPeak prepared;
    const bool withPeak = ipeak >= 1 && ipeak <= peaks::kMaxPeaks && splitPeak(ipeak, prepared);
    for (int k = 0; k < n; ++k) {
        if (x[k] < LSMIN2TH) continue;
        if (x[k] > LSMAX2TH) break;
        y[k] = withPeak ? peaks::SplitPeakValue(prepared, x[k]) : 0.0f;
        y[k] += FitBackground(x[k]);
    }
}

}  // namespace patternfit
