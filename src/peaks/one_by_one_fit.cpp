/*
 * Fits peaks singly, each on its own copy of a window cut from the shown points. A two-theta is
 * turned into a start point, the highest point near it and two width estimates give the window,
 * and the least-squares fit of that window yields position, area, FWHM and eta. The list run
 * writes these back into PEAKS, while the manual run writes them into MANFWHM, MANINT and the
 * caller's mark. In both, results are stored only after the fit has passed its checks, and the
 * calculated curve is written last.
 */
#include "peaks/one_by_one_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/axis_units.h"
#include "core/state.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "peaks/peak_list_runs.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr int kPeakNumberWidth = 3;  // "Error in peak " i3

// Half-widths of windows in points: whole numbers of the 32-bit range, a
// negative one counting as none.
std::int64_t pointCount(float width) {
    return std::max<std::int64_t>(0, lib::SaturatingNint(width / core::CDIF(1)));
}

std::int64_t times(std::int64_t points, int factor) {
    // Both factors are at most 2^31 - 1, so the product fits in 64 bits. The cap below then lets
    // callers form m - k and m + k in 64 bits and clip them to the data before narrowing to int.
    const std::int64_t k = points * std::max(0, factor);
    return std::min<std::int64_t>(k, std::numeric_limits<std::int32_t>::max());
}

// Distance between the first points below half height on either side of m
// (the window ends when none is below), half height taken above the mean of
// the ends of the window m - k .. m + k.
float widthEstimate(const FitPoints& p, int m, float ymax, std::int64_t k) {
    const int lo = static_cast<int>(std::max<std::int64_t>(0, m - k));
    const int hi = static_cast<int>(std::min<std::int64_t>(p.n - 1, m + k));
    const float base = 0.5f * (p.y[lo] + p.y[hi]);
    // With window ends of 10 and 30 and a maximum of 120, base is 20 and half is 70. With k = 0
    // both ends are m itself and the width comes out as 0.
    const float half = base + 0.5f * (ymax - base);
    float xl = p.x[lo];
    // Walking outward from m stops at the nearest crossing, so a dip farther out, such as one
    // beyond a neighbouring peak, does not widen the estimate.
    for (int i = m; i >= lo; --i)
        if (p.y[i] < half) {
            xl = p.x[i];
            break;
        }
    float xr = p.x[hi];
    for (int i = m; i <= hi; ++i)
        if (p.y[i] < half) {
            xr = p.x[i];
            break;
        }
    return xr - xl;
}

// The start point for a two-theta: the first shown point at or above it,
// or point 1 with a starting maximum of 0 when there is none.
enum class Start { Found, Last, None };
Start startPoint(const FitPoints& p, float twoTheta, int& ks, float& ymax) {
    const auto at = std::find_if(p.x.begin(), p.x.end(), [&](float x) { return x >= twoTheta; });
    if (at == p.x.end()) {
        // A position beyond the last point falls back to the first one. The maximum of 0 lets any
        // positive count near it take over as the peak top.
        if (p.n <= 1) return Start::None;
        ks = 0;
        ymax = 0.0f;
        return Start::Found;
    }
    ks = static_cast<int>(at - p.x.begin());
    if (ks == p.n - 1) return Start::Last;
    ymax = p.y[ks];
    return Start::Found;
}

FitPoints windowPoints(const FitPoints& p, const PeakWindow& w) {
    FitPoints out;
    // last is inclusive, hence the + 1. Copying keeps the shown points unchanged, so overlapping
    // windows of neighbouring peaks start from the same data.
    out.x.assign(p.x.begin() + w.first, p.x.begin() + w.last + 1);
    out.y.assign(p.y.begin() + w.first, p.y.begin() + w.last + 1);
    out.n = static_cast<int>(out.x.size());
    out.calculated.assign(out.x.size(), 0.0f);
    return out;
}

enum class Fit { Made, NotPossible, Failed };

// A fit whose values are not all finite has failed: nothing of it is kept.
Fit refine(FitPoints& w, SinglePeakParams& P, FitRun& run) {
    int cycles = 0;
    if (RefineSinglePeakProfile(w.x, w.y, w.calculated, w.n, P, &cycles, &run) < 0) return Fit::Failed;
    // Zero cycles means that no refinement took place. The list run skips such a peak, whereas the
    // manual run reports it as an error just like a failed fit.
    if (cycles == 0) return Fit::NotPossible;
    for (int k = 1; k <= kSinglePeakParams; ++k)
        if (!std::isfinite(P(k))) return Fit::Failed;
    for (float c : w.calculated)
        if (!std::isfinite(c)) return Fit::Failed;
    return Fit::Made;
}

float meanFwhm(const SinglePeakParams& P) { return 0.5f * (P(5) + P(7)); }
float meanEta(const SinglePeakParams& P) { return 0.5f * (P(6) + P(8)); }

std::string peakErrorText(int p) {
    return "Error in peak " + lib::fieldText(lib::FormatInteger(p, kPeakNumberWidth, 1));
}

}  // namespace

PeakWindow FindPeakWindow(const FitPoints& p, int ks, float ymax) {
    const std::int64_t kw = pointCount(SPFWIDTH);
    int m = ks;
    const int from = static_cast<int>(std::max<std::int64_t>(0, ks - kw));
    const int to = static_cast<int>(std::min<std::int64_t>(p.n - 1, ks + kw));
    // The comparison is strict, so among equal maxima the start point wins, or else the leftmost
    // one.
    for (int i = from; i <= to; ++i)
        if (p.y[i] > ymax) {
            m = i;
            ymax = p.y[i];
        }
    const float wa = widthEstimate(p, m, ymax, kw);
    // The first width sets the span for the second, which moves the baseline ends to suit the
    // peak. With a point step of 0.02, a width of 0.1 is 5 points, and a factor of 3 gives 15
    // points on either side.
    const float wb = widthEstimate(p, m, ymax, times(pointCount(wa), SPFNHWINIT));
    const std::int64_t kc = times(pointCount(wb), SPFNHWFINAL);
    return {static_cast<int>(std::max<std::int64_t>(0, m - kc)),
            static_cast<int>(std::min<std::int64_t>(p.n - 1, m + kc))};
}

PeakFitOutcome FitPeaksOneByOne(const ShownRange& range) {
    if (NPEAKS <= 0) return {};
    const FitPoints shown = ShownPoints(range);
    const int count = std::min(NPEAKS, kMaxPeaks);
    int notConverged = 0, higher = 0;
    for (int p = 1; p <= count; ++p) {
        if (PEAKS(1, p) <= range.lo) continue;
        // Stopping here relies on PEAKS being in ascending position, since entries after this one
        // are not looked at.
        if (PEAKS(1, p) >= range.hi) break;
        int ks = 0;
        float ymax = 0.0f;
        const Start start = startPoint(shown, PEAKS(1, p), ks, ymax);
        if (start == Start::None) return {};
        if (start == Start::Last) continue;
        FitPoints w = windowPoints(shown, FindPeakWindow(shown, ks, ymax));
        SinglePeakParams P;
        FitRun run;
        const Fit fit = refine(w, P, run);
        if (fit == Fit::NotPossible) continue;
        // A failure ends the run, but the peaks fitted before this one keep their new values in
        // PEAKS.
        if (fit == Fit::Failed) return FitFailure(peakErrorText(p));
        // A fit that did not converge is only counted for the warning; its values are still stored
        // below.
        if (run.end != FitEnd::Converged)
            ++notConverged;
        else if (EndedHigher(run))
            ++higher;
        PEAKS(1, p) = P(2);
        PEAKS(2, p) = P(1);
        PEAKS(3, p) = meanFwhm(P);
        PEAKS(4, p) = meanEta(P);
        platform::fmt::Write(platform::fmt::Console, "(i5,4f10.4)",
                             {p, PEAKS(1, p), PEAKS(2, p), PEAKS(3, p), PEAKS(4, p)});
        WriteCalculatedCurve(w);
    }
    return {.written = true, .error = "", .warning = PeakCountWarning(notConverged, higher, kMaxFitCycles)};
}

PeakFitOutcome FitManualPeak(const ShownRange& range, float& marked) {
    const FitPoints shown = ShownPoints(range);
    float twoTheta = 0.0f;
    // The mode is read once so that the mark is converted to two-theta and back in the same unit.
    const int axis = core::XAXISMODE;
    if (!core::TwoThetaOfAxisValue(marked, axis, twoTheta)) return FitFailure(kPeakFitError);
    int ks = 0;
    float ymax = 0.0f;
    const Start start = startPoint(shown, twoTheta, ks, ymax);
    if (start == Start::Last || start == Start::None) return {};
    FitPoints w = windowPoints(shown, FindPeakWindow(shown, ks, ymax));
    SinglePeakParams P;
    FitRun run;
    if (refine(w, P, run) != Fit::Made) return FitFailure(kPeakFitError);
    // Converted and checked before anything is assigned, so an error leaves marked, MANFWHM and
    // MANINT as they were.
    const float position = core::AxisValueOfTwoTheta(P(2), axis);
    if (!std::isfinite(position)) return FitFailure(kPeakFitError);
    MANFWHM = meanFwhm(P);
    MANINT = P(1);
    marked = position;
    platform::fmt::Write(platform::fmt::Console, "(4f10.4)", {P(2), MANINT, MANFWHM, meanEta(P)});
    WriteCalculatedCurve(w);
    return {.written = true, .error = "", .warning = FitRunWarning(run, kMaxFitCycles)};
}

}  // namespace peaks
