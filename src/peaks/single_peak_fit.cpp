#include "peaks/single_peak_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "lib/convert.h"
#include "lib/units.h"
#include "peaks/fit_window.h"
#include "peaks/peak_list.h"
#include "peaks/peak_list_edit.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"

namespace peaks {

namespace {

constexpr float kSmallestCagliotiSquare = 1.0e-6f;
constexpr float kSmallestSizeWidth = 0.001f;  // degrees: narrower corrected widths give no size
float thetaRadians(float position) { return 0.5f * position / lib::kDegreesPerRadian; }

// A fit that made no fit or failed counts as failed here: its parameters
// would be start values or never set.
bool refined(FitPoints& p, SinglePeakParams& P, FitRun& run) {
    int cycles = 0;
    return RefineSinglePeakProfile(p.x, p.y, p.calculated, p.n, P, &cycles, &run) == 0 && cycles > 0;
}

// Keeps the points within k of the first point at or above the fitted
// position; false when the position lies above every point.
bool keepFitWindow(FitPoints& p, const SinglePeakParams& P) {
    const auto first = std::find_if(p.x.begin(), p.x.end(), [&](float x) { return x >= P(2); });
    if (first == p.x.end()) return false;
    const long k0 = first - p.x.begin();
    const float meanFwhm = 0.5f * (P(5) + P(7));
    const long steps = std::max(0, lib::SaturatingNint(meanFwhm / core::CDIF(1)));
    const long k = std::min<long>(steps * std::max(0, SPFNHWFINAL), p.n);
    const long lo = std::max(0L, k0 - k);
    const long hi = std::min<long>(p.n - 1, k0 + k);
    p.x = std::vector<float>(p.x.begin() + lo, p.x.begin() + hi + 1);
    p.y = std::vector<float>(p.y.begin() + lo, p.y.begin() + hi + 1);
    p.n = static_cast<int>(p.x.size());
    p.calculated.assign(p.x.size(), 0.0f);
    return true;
}

std::array<float, kSinglePeakResults> results(const SinglePeakParams& P) {
    const float meanFwhm = 0.5f * (P(5) + P(7));
    return {P(2), P(1), P(5), meanFwhm, P(7), P(6), 0.5f * (P(6) + P(8)), P(8), scherrerSize(P(2), meanFwhm)};
}

// The first entry in list order within tol of the position takes rows 1 to 6;
// without one a new entry is appended, when the list has room.
ListChange putIntoPeakList(float tol) {
    ListChange change;
    for (int j = 1; j <= NPEAKS && change.entry == 0; ++j)
        if (std::fabs(PEAKS(1, j) - SPFRESULT(1)) <= tol) change.entry = j;
    if (change.entry == 0) {
        change.entry = AppendPeak(SPFRESULT(1), 0.0f, 0.0f);
        if (change.entry == 0) return change;  // a full list
        change.appended = true;
    }
    for (int r = 1; r <= kPeakRows; ++r) change.previous[r - 1] = PEAKS(r, change.entry);
    const std::array<int, 6> fromResult = {1, 2, 4, 7, 3, 6};
    for (int r = 1; r <= 6; ++r) PEAKS(r, change.entry) = SPFRESULT(fromResult[r - 1]);
    return change;
}

}  // namespace

float instrumentalFwhm(float position) {
    if (INSTMODE < 2) return INSTMINHW;
    if (INSTMODE == 2) {
        const float t = std::tan(thetaRadians(position));
        const float square = INSTUVW(1) * t * t + INSTUVW(2) * t + INSTUVW(3);
        return std::sqrt(std::max(square, kSmallestCagliotiSquare));
    }
    const float x = position;
    return INSTPOLY(1) + INSTPOLY(2) * x + INSTPOLY(3) * x * x + INSTPOLY(4) * x * x * x;
}

float scherrerSize(float position, float meanFwhm) {
    const float beta = meanFwhm - instrumentalFwhm(position);
    if (!(std::fabs(beta) > kSmallestSizeWidth)) return 0.0f;
    return lib::kDegreesPerRadian * core::CWAV(1) * SCHERRERK / (std::cos(thetaRadians(position)) * beta);
}

SinglePeakFit FitSinglePeak(const ShownRange& shown) {
    FitPoints points = ShownPoints(shown);
    SinglePeakParams P;
    // The first fit only places the window: the second one's run is reported.
    FitRun run;
    if (!refined(points, P, run) || !keepFitWindow(points, P) || !refined(points, P, run))
        return {FitFailure(kPeakFitError), {}};
    const std::array<float, kSinglePeakResults> fitted = results(P);
    if (!std::all_of(fitted.begin(), fitted.end(), [](float v) { return std::isfinite(v); }))
        return {FitFailure(kPeakFitError), {}};
    for (int k = 1; k <= kSinglePeakResults; ++k) SPFRESULT(k) = fitted[k - 1];
    WriteCalculatedCurve(points);
    const ListChange change = putIntoPeakList(SPFRESULT(4) * SPFHWTOL);
    return {{.written = true, .error = "", .warning = FitRunWarning(run, kMaxFitCycles)}, change};
}

void UndoSinglePeakFit(const ListChange& change) {
    if (change.entry == 0) return;
    if (change.appended) {
        RemovePeak(change.entry);
        return;
    }
    for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, change.entry) = change.previous[r - 1];
}

}  // namespace peaks
