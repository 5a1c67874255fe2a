// Fit All Peaks in the multiple-peak mode: every listed peak strictly inside
// the shown two-theta range, refined together on a Chebyshev background,
// written back into the peak list, the laws, the background store and
// column 4.
#include <cstddef>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "peaks/fit_run.h"
#include "peaks/fit_window.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/peak_list_edit.h"
#include "peaks/peak_list_runs.h"
#include "peaks/peak_list_setup.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr float kLowestPosition = 1.0f;     // a fitted position at or below is rejected
constexpr float kHighestPosition = 170.0f;  // and one above

PeakFitOutcome errorCode(int status) {
    return FitFailure(platform::fmt::Format("('Error code ',i5)", {status}));
}

// List places of the peaks strictly inside the shown range, in list order
// (the list is sorted: the first at or above the upper end ends it).
std::vector<int> peaksInRange(const ShownRange& shown) {
    std::vector<int> places;
    for (int u = 1; u <= NPEAKS; ++u) {
        if (PEAKS(1, u) <= shown.lo) continue;
        if (PEAKS(1, u) >= shown.hi) break;
        places.push_back(u);
    }
    return places;
}

void storeBackground(const MultiPeakVector& v, const MultiPeakLayout& L, const FitPoints& p) {
    corrections::BKGNTERMS = L.M;
    for (int m = 1; m <= kBackgroundTerms; ++m) BKGPAR(m) = m <= L.M ? v(L.G + m) : 0.0f;
    corrections::BKGMIN2TH = p.x.front();
    corrections::BKGMAX2TH = p.x.back();
}

// Peak u of fit number m into the list; false, with a console line that
// names it, when its fitted position or area rejects it.
bool storePeak(const MultiPeakVector& v, const MultiPeakLayout& L, int u, int m) {
    namespace fmt = platform::fmt;
    const float position = v(L.position(m));
    const float area = v(L.area(m));
    PEAKS(1, u) = position;
    if (position <= kLowestPosition || position > kHighestPosition) {
        fmt::Write(fmt::Console, "('Peak',i5,' removed: fitted at',f12.4)", {u, position});
        return false;
    }
    PEAKS(2, u) = area;
    if (area <= 0.0f) {
        fmt::Write(fmt::Console, "('Peak',i5,' at',f12.4,' removed: fitted intensity',f12.4)", {u, position, area});
        return false;
    }
    const PeakHalves h = LawsAtPosition(v, position);
    PEAKS(3, u) = 0.5f * h.fwhmHigh + 0.5f * h.fwhmLow;
    PEAKS(4, u) = 0.5f * h.etaHigh + 0.5f * h.etaLow;
    PEAKS(5, u) = h.fwhmLow;
    PEAKS(6, u) = h.etaLow;
    return true;
}

// One listing line for each peak of the list at the places given.
void listPeaks(const std::vector<int>& places) {
    for (const int u : places)
        platform::fmt::Write(platform::fmt::Console, "(i5,6f12.4)",
                             {u, PEAKS(1, u), PEAKS(2, u), PEAKS(3, u), PEAKS(4, u), PEAKS(5, u), PEAKS(6, u)});
}

void removePeaks(const std::vector<int>& rejected) {
    std::size_t next = 0;
    int kept = 0;
    for (int u = 1; u <= NPEAKS; ++u) {
        if (next < rejected.size() && rejected[next] == u) {
            ++next;
            continue;
        }
        ++kept;
        if (kept != u)
            for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, kept) = PEAKS(r, u);
    }
    SetPeakCount(kept);
}

}  // namespace

PeakFitOutcome FitMultiplePeaks(const ShownRange& shown) {
    // The list as the user gave it, for a fit that leaves no peak of the window.
    const auto givenPeaks = PEAKS;
    const int givenCount = NPEAKS;
    SetUpPeakListForFit();
    if (NPEAKS <= 0) return {};
    FitPoints points = ShownPoints(shown);
    const std::vector<int> places = peaksInRange(shown);
    const int np = static_cast<int>(places.size());
    // Fewer than two points give the background no range.
    if (np == 0 || points.n < 2) return {};
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    if (L.N > kMaxMultiPeakParams) return errorCode(kTooManyParams);
    MultiPeakVector v;
    for (int m = 1; m <= np; ++m) {
        v(L.position(m)) = PEAKS(1, places[static_cast<std::size_t>(m - 1)]);
        v(L.area(m)) = PEAKS(2, places[static_cast<std::size_t>(m - 1)]);
    }
    FitRun run;
    const int status = RefineMultiplePeakProfiles(points.x, points.y, points.calculated, points.n, v, np, &run);
    if (status != 0) return errorCode(status);
    const float firstRw = run.firstRw;
    std::vector<int> kept;
    MultiPeakLayout K = L;
    MultiPeakVector written;
    for (std::vector<int> fitted = places;;) {
        std::vector<int> rejected;
        for (std::size_t m = 1; m <= fitted.size(); ++m)
            if (!storePeak(v, K, fitted[m - 1], static_cast<int>(m))) rejected.push_back(fitted[m - 1]);
        removePeaks(rejected);
        SetUpPeakListForFit();
        kept = peaksInRange(shown);
        if (kept.empty()) {
            PEAKS = givenPeaks;
            SetPeakCount(givenCount);
            return FitFailure("Fit left no peak in the window; the peak list is unchanged");
        }
        StoreProfileLaws(v);
        storeBackground(v, K, points);
        // Column 4 is the curve of what was written: the laws, the background
        // and the peaks the list kept in the window.
        K = CurrentMultiPeakLayout(static_cast<int>(kept.size()));
        written = MultiPeakVector{};
        for (int i = 1; i <= K.G + K.M; ++i) written(i) = v(i);
        for (int m = 1; m <= K.np; ++m) {
            written(K.position(m)) = PEAKS(1, kept[static_cast<std::size_t>(m - 1)]);
            written(K.area(m)) = PEAKS(2, kept[static_cast<std::size_t>(m - 1)]);
        }
        if (rejected.empty() || run.end != FitEnd::Converged) break;
        // The removed peaks were part of the curve the run converged on; the
        // kept ones are not at a minimum without them, so they are refined on
        // from what was written (a run that did not settle says so already).
        // Should that fail, what was written stands, with the warning of a run
        // that did not settle.
        const int given = ICONTINUE;
        ICONTINUE = 1;
        v = written;
        FitRun again;
        const int refined =
            RefineMultiplePeakProfiles(points.x, points.y, points.calculated, points.n, v, K.np, &again);
        ICONTINUE = given;
        if (refined != 0) {
            run.end = FitEnd::Stopped;
            break;
        }
        run = again;
        run.firstRw = firstRw;
        fitted = kept;
    }
    // Listed once, as the list now stands: a peak removed on the way (by its
    // fit, or as too weak by the list's set-up) has had its console line.
    listPeaks(kept);
    run.lastRw = MultiPeakCurve(points.x, points.y, points.calculated, points.n, written, K.np);
    platform::fmt::Write(platform::fmt::Console, "('Rw of the written peaks',f8.4)", {run.lastRw});
    WriteCalculatedCurve(points);
    // The results stand as written; the warning says when they are not those of a settled fit.
    return {.written = true, .error = "", .warning = FitRunWarning(run, kMaxMultiPeakCycles)};
}

}  // namespace peaks
