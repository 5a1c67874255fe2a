// The background under the peaks and the starting intensities.
#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "corrections/auto_background.h"
#include "corrections/state.h"
#include "lib/laue.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "script/state.h"

namespace patternfit {

namespace {

constexpr int kAutoBackgroundSmoothing = 201;
constexpr float kPeakFreeShare = 0.99f;
constexpr float kIntensityFactor = 1.25f;

int pointCount() { return std::clamp(core::MSTEP(1), 0, core::kPoints); }

// The estimated background is scaled so that, over the points where INDCNT lists no peak, its sum
// is 0.99 of the observed sum. With 1000 observed and 1100 estimated there, the factor is 0.99 *
// 1000 / 1100 = 0.9.
void automaticBackground() {
    corrections::BKGSMOOTH = kAutoBackgroundSmoothing;
    script::SCRIPTMODE = 1;
    corrections::EstimateAutoBackground();
    corrections::SubtractAutoBackground();
    script::SCRIPTMODE = 0;
    const int nPoints = pointCount();
    double sumObserved = 0.0, sumBackground = 0.0;
    for (int p = 1; p <= nPoints; ++p)
        if (INDCNT(1, p) == 0) {
            sumObserved += core::PATTERN(1, p);
            sumBackground += core::PATTERN(2, p);
        }
    // With no peak-free point, or a background sum of zero there, the factor 1 keeps the estimate
    // as it is and avoids a division by zero.
    const float f =
        sumBackground > 0.0 ? static_cast<float>(kPeakFreeShare * sumObserved / sumBackground) : 1.0f;
    platform::fmt::Write(platform::fmt::Console, "(a,f10.5)", {" Background scale factor:", f});
    for (int p = 1; p <= nPoints; ++p) {
        core::PATTERN(2, p) *= f;
        core::PATTERN(3, p) = core::PATTERN(1, p) - core::PATTERN(2, p);
        // A background that reaches the count is cut down to it and the difference set to 1, so
        // later intensity estimates start from a positive height: count 50 and background 60
        // become 50 and 1.
        if (core::PATTERN(3, p) <= 0.0f) {
            core::PATTERN(2, p) = core::PATTERN(1, p);
            core::PATTERN(3, p) = 1.0f;
        }
    }
}

// Points outside LSMIN2TH to LSMAX2TH keep their old columns 2 and 3. The break relies on
// two-theta rising with p.
void chebyshevBackground() {
    const int nPoints = pointCount();
    for (int p = 1; p <= nPoints; ++p) {
        const float x = GridTwoTheta(p);
        if (x < LSMIN2TH) continue;
        if (x > LSMAX2TH) break;
        core::PATTERN(2, p) = FitBackground(x);
        core::PATTERN(3, p) = core::PATTERN(1, p) - core::PATTERN(2, p);
    }
}

// 1.25 times the difference at the peak's point times its mean FWHM, shared
// among the d peaks coincident there; a point off the grid reads the nearest
// end of it.
float estimate(int i, int p, int d) {
    // A difference of 80, a mean FWHM of 0.2 and two coincident peaks give 1.25 * 80 * 0.2 / 2 =
    // 10 for each.
    const float v = kIntensityFactor * core::PATTERN(3, p) * peaks::PEAKS(3, i) / static_cast<float>(d);
    return std::fabs(v) < 1.0f ? 1.0f : v;
}

// Needs at least one point, since std::clamp requires its bounds in order; both callers return
// early on an empty pattern.
int clampedPoint(int i) { return std::clamp(PeakPoint(i), 1, pointCount()); }

// Rows 3 and 4 bound the coincident peaks, so 4 and 6 give 3. The floor of 1 keeps the divisor in
// estimate() positive.
int coincident(int p) { return std::max(INDCNT(4, p) - INDCNT(3, p) + 1, 1); }

}  // namespace

int AssignBackground(int& status) {
    status = 0;
    if (UsesAutomaticBackground())
        automaticBackground();
    else
        chebyshevBackground();
    return 0;
}

// Reads the difference column, so AssignBackground has to run first.
int AssignIntensities(int& status) {
    status = 0;
    if (pointCount() < 1) return 0;
    for (int i = 1; i <= std::min(peaks::NPEAKS, peaks::kMaxPeaks); ++i) {
        const int p = clampedPoint(i);
        peaks::PEAKS(2, i) = estimate(i, p, coincident(p));
        int h = 0, k = 0, l = 0;
        if (FITPOSMODE == 2) lib::UnpackHklIndex(h, k, l, static_cast<int>(std::lround(peaks::PEAKS(7, i))));
        platform::fmt::Write(platform::fmt::Console, "(i5,2f10.1,3i4)",
                             {i, peaks::PEAKS(1, i), peaks::PEAKS(2, i), h, k, l});
    }
    return 0;
}

int ReestimateOverlapIntensities(int& status) {
    status = 0;
    if (pointCount() < 1) return 0;
    for (int i = 1; i <= std::min(peaks::NPEAKS, peaks::kMaxPeaks); ++i) {
        const int p = clampedPoint(i);
        const int d = coincident(p);
        // A peak alone at its point keeps its present intensity.
        if (d > 1) peaks::PEAKS(2, i) = estimate(i, p, d);
    }
    return 0;
}

}  // namespace patternfit
