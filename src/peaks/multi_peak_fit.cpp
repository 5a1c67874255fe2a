// Fit All Peaks in the multiple-peak mode: every listed peak strictly inside
// the shown two-theta range, refined together on a Chebyshev background,
// written back into the peak list, the laws, the background store and
// column 4.
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "lib/notices.h"
#include "peaks/fit_run.h"
#include "peaks/fit_window.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/peak_list_edit.h"
#include "peaks/peak_list_runs.h"
#include "peaks/peak_list_setup.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr float kLowestPosition = 1.0f;     // a fitted position at or below is rejected
constexpr float kHighestPosition = 170.0f;  // and one above

std::string errorCodeText(int status) {
    return platform::fmt::Format("('Error code ',i5)", {status});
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

// Peak u of fit number m into the list; false, with a console line into
// removals that names it, when its fitted position or area rejects it.
bool storePeak(const MultiPeakVector& v, const MultiPeakLayout& L, int u, int m,
               std::vector<std::string>& removals) {
    namespace fmt = platform::fmt;
    const float position = v(L.position(m));
    const float area = v(L.area(m));
    PEAKS(1, u) = position;
    if (position <= kLowestPosition || position > kHighestPosition) {
        removals.push_back(fmt::Format("('Peak',i5,' removed: fitted at',f12.4)", {u, position}));
        return false;
    }
    PEAKS(2, u) = area;
    if (area <= 0.0f) {
        removals.push_back(
            fmt::Format("('Peak',i5,' at',f12.4,' removed: fitted intensity',f12.4)", {u, position, area}));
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

// What a fit writes outside column 4: the list, the laws and the background
// store, to be put back when a refit is not kept.
struct WrittenState {
    decltype(PEAKS) peaks = PEAKS;
    int count = NPEAKS;
    decltype(PEAKPAR) laws = PEAKPAR;
    decltype(BKGPAR) background = BKGPAR;
    int terms = corrections::BKGNTERMS;
    float from = corrections::BKGMIN2TH, to = corrections::BKGMAX2TH;

    void restore() const {
        PEAKS = peaks;
        SetPeakCount(count);
        PEAKPAR = laws;
        BKGPAR = background;
        corrections::BKGNTERMS = terms;
        corrections::BKGMIN2TH = from;
        corrections::BKGMAX2TH = to;
    }
};

// One fit of the peaks the list has in the window, its results written into
// the list, the laws and the background store; column 4 and the console
// are left to the caller.
struct Attempt {
    std::string failure;     // the "Error" box of a fit without results, "" for none
    int zeroDerivative = 0;  // the parameter without influence, for the box before it
    FitRun run;              // its end, lastRw that of the written peaks
    FitPoints points;        // calculated: the curve of what was written
    std::vector<int> kept;
    std::vector<std::string> removals;  // a console line for each peak the fit removed
    bool ok() const { return failure.empty(); }
};

Attempt fitOnce(const ShownRange& shown) {
    Attempt at;
    // The list as the attempt found it, for a fit that leaves no peak of the window.
    const auto givenPeaks = PEAKS;
    const int givenCount = NPEAKS;
    SetUpPeakListForFit();
    if (NPEAKS <= 0) return at;
    at.points = ShownPoints(shown);
    FitPoints& points = at.points;
    const std::vector<int> places = peaksInRange(shown);
    const int np = static_cast<int>(places.size());
    // Fewer than two points give the background no range.
    if (np == 0 || points.n < 2) return at;
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    if (L.N > kMaxMultiPeakParams) {
        at.failure = errorCodeText(kTooManyParams);
        return at;
    }
    MultiPeakVector v;
    for (int m = 1; m <= np; ++m) {
        v(L.position(m)) = PEAKS(1, places[static_cast<std::size_t>(m - 1)]);
        v(L.area(m)) = PEAKS(2, places[static_cast<std::size_t>(m - 1)]);
    }
    FitRun& run = at.run;
    const int status = RefineMultiplePeakProfiles(points.x, points.y, points.calculated, points.n, v, np, &run);
    if (status != 0) {
        if (status > 0) at.zeroDerivative = status;
        at.failure = errorCodeText(status);
        return at;
    }
    const float firstRw = run.firstRw;
    MultiPeakLayout K = L;
    MultiPeakVector written;
    for (std::vector<int> fitted = places;;) {
        std::vector<int> rejected;
        for (std::size_t m = 1; m <= fitted.size(); ++m)
            if (!storePeak(v, K, fitted[m - 1], static_cast<int>(m), at.removals))
                rejected.push_back(fitted[m - 1]);
        removePeaks(rejected);
        // Its log line joins the removals: a refit that is not kept says nothing.
        if (std::string line = SetUpPeakListForFitSaying(); !line.empty())
            at.removals.push_back(std::move(line));
        at.kept = peaksInRange(shown);
        if (at.kept.empty()) {
            PEAKS = givenPeaks;
            SetPeakCount(givenCount);
            at.failure = "Fit left no peak in the window; the peak list is unchanged";
            return at;
        }
        StoreProfileLaws(v);
        storeBackground(v, K, points);
        // Column 4 is the curve of what was written: the laws, the background
        // and the peaks the list kept in the window.
        K = CurrentMultiPeakLayout(static_cast<int>(at.kept.size()));
        written = MultiPeakVector{};
        for (int i = 1; i <= K.G + K.M; ++i) written(i) = v(i);
        for (int m = 1; m <= K.np; ++m) {
            written(K.position(m)) = PEAKS(1, at.kept[static_cast<std::size_t>(m - 1)]);
            written(K.area(m)) = PEAKS(2, at.kept[static_cast<std::size_t>(m - 1)]);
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
        fitted = at.kept;
    }
    run.lastRw = MultiPeakCurve(points.x, points.y, points.calculated, points.n, written, K.np);
    return at;
}

// Fits after the first that a fresh fit runs from its own results.
constexpr int kMostRefits = 3;
// A refit whose Rw lies within this share of the one before ended in the
// same minimum, and the next would too; one lower by more than this share
// of the lowest is a lower minimum. Tighter than the play the convergence
// test leaves: two fits that end a little apart can lead on to a third
// far lower.
constexpr float kRefitGain = 1.0e-4f;

}  // namespace

PeakFitOutcome FitMultiplePeaks(const ShownRange& shown) {
    namespace fmt = platform::fmt;
    Attempt best = fitOnce(shown);
    if (best.zeroDerivative > 0)
        lib::Warn("Error", fmt::Format("('Zero derivative ',i4)", {best.zeroDerivative}));
    if (!best.ok()) {
        for (const std::string& line : best.removals) fmt::Write(fmt::Console, "(a)", {line});
        return FitFailure(best.failure);
    }
    if (best.kept.empty()) return {};
    std::vector<std::string> lines = best.removals;
    // A fresh fit that converged is at a minimum, though not always at the
    // lowest one its start leads to: the damped cycles that carry it from the
    // start width pick a basin, and the same fit from the fitted positions
    // (what Fit All Peaks again does) can find a lower one, or a higher one
    // from which the next finds a lower one still. The chain of such refits
    // is run here until one ends where the one before did, and the lowest of
    // them stands: Fit All Peaks again from the results takes the same chain
    // on from there.
    const float firstFitRw = best.run.lastRw;  // of the first fit's written peaks
    if (ICONTINUE != 1 && best.run.end == FitEnd::Converged) {
        WrittenState bestState;
        std::vector<std::string> path;  // removals since the lowest so far
        float previousRw = best.run.lastRw;
        for (int refit = 1; refit <= kMostRefits; ++refit) {
            Attempt again = fitOnce(shown);
            if (!again.ok() || again.kept.empty() || again.run.end == FitEnd::Interrupted) break;
            path.insert(path.end(), again.removals.begin(), again.removals.end());
            const float rw = again.run.lastRw;
            if (rw < (1.0f - kRefitGain) * best.run.lastRw) {
                lines.insert(lines.end(), path.begin(), path.end());
                path.clear();
                again.run.firstRw = best.run.firstRw;
                best = std::move(again);
                bestState = WrittenState{};
            }
            if (std::fabs(rw - previousRw) <= kRefitGain * previousRw) break;
            previousRw = rw;
        }
        bestState.restore();
        ShowCycleText(best.run.shownCycle, best.run.shownRw);
        if (best.run.lastRw < firstFitRw)
            lines.push_back(
                fmt::Format("('Fit again from the fitted positions lowered Rw from',f9.5,' to',f9.5)",
                            {firstFitRw, best.run.lastRw}));
    }
    for (const std::string& line : lines) fmt::Write(fmt::Console, "(a)", {line});
    // Listed once, as the list now stands: a peak removed on the way (by its
    // fit, or as too weak by the list's set-up) has had its console line.
    listPeaks(best.kept);
    fmt::Write(fmt::Console, "('Rw of the written peaks',f8.4)", {best.run.lastRw});
    WriteCalculatedCurve(best.points);
    // The results stand as written; the warning says when they are not those of a settled fit.
    return {.written = true, .error = "", .warning = FitRunWarning(best.run, kMaxMultiPeakCycles)};
}

}  // namespace peaks
