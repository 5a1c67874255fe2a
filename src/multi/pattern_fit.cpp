// Fit Pattern: the reference copy, Clear, and the fit at the typed zero or
// with the three-point zero search.
#include "multi/pattern_fit.h"

#include <algorithm>
#include <cmath>

#include "core/axis_tables.h"
#include "core/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "platform/fmtio.h"

namespace multi {

using core::CMAX;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;

namespace {

namespace fmt = platform::fmt;

constexpr int kTrials = 3;
constexpr int kTrialSteps = 2;  // the trial zeros lie two steps apart

// The settings that opening the extra pattern and Clear leave: no fit since.
bool atStartValues() {
    return PFSCALE == 1.0f && PFZERO == 0.0f && patternfit::FITBKGR(1) == 0.0f && patternfit::FITBKGR(2) == 0.0f;
}

// One shift and fit at PFZERO; false when the fit stopped on an error.
bool fitAtZero(float& r) {
    int n = 0;
    ShiftPatternByZero(kFitTarget, kFitSource, n);
    return RefineMultiPatternFit(kFitTarget, kFitSource, n, r);
}

// The three trials, the parabola through their R values and the fit at its
// vertex; PFZERO back at the typed zero when no fit completed there.
FitEnd searchZero() {
    const float z0 = PFZERO;
    const float step = core::CDIF(1);
    lib::Table<float, kTrials> xx;
    lib::Table<float, kTrials> yy;
    for (int t = 1; t <= kTrials; ++t) xx(t) = step * static_cast<float>(kTrialSteps * (t - 2)) + z0;
    for (int t = 1; t <= kTrials; ++t)
        if (!ShiftLeavesOverlap(xx(t))) return FitEnd::NoOverlap;
    for (int t = 1; t <= kTrials; ++t) {
        PFZERO = xx(t);
        float r = 0.0f;
        if (!fitAtZero(r)) {
            PFZERO = z0;
            return FitEnd::Stopped;
        }
        yy(t) = r;
    }
    float xmin = 0.0f;
    float ymin = 0.0f;
    if (FitParabolaMinimum(xx, yy, xmin, ymin) == 0) {
        PFZERO = z0;
        return FitEnd::NoZeroMinimum;
    }
    if (!ShiftLeavesOverlap(xmin)) {
        PFZERO = z0;
        return FitEnd::NoOverlap;
    }
    PFZERO = xmin;
    float r = 0.0f;
    return fitAtZero(r) ? FitEnd::Fitted : FitEnd::Stopped;
}

}  // namespace

void ClearPatternFit() {
    PFSCALE = 1.0f;
    PFZERO = 0.0f;
    patternfit::FITBKGR.fill(0.0f);
    const int main = std::clamp(FITCOPYSTEPS(kCopyMain), 0, core::kPoints);
    const int extra = std::clamp(FITCOPYSTEPS(kCopyExtra), 0, core::kPoints);
    for (int i = 1; i <= main; ++i) PATTERN(1, i) = FITCOPY(kCopyMain, i);
    float s1 = 0.0f;
    float s2 = 0.0f;
    for (int i = 1; i <= extra; ++i) {
        PATTERN(kFitTarget, i) = PATTERN(kFitSource, i) = FITCOPY(kCopyExtra, i);
        s1 += std::fabs(PATTERN(1, i) - PATTERN(kFitTarget, i));
        s2 += std::fabs(PATTERN(1, i));
    }
    CMIN(1) = FITCOPYMIN(kCopyMain);
    CMAX(1) = FITCOPYMAX(kCopyMain);
    MSTEP(1) = FITCOPYSTEPS(kCopyMain);
    for (int k : {kFitTarget, kFitSource}) {
        CMIN(k) = FITCOPYMIN(kCopyExtra);
        CMAX(k) = FITCOPYMAX(kCopyExtra);
        MSTEP(k) = FITCOPYSTEPS(kCopyExtra);
    }
    PFRFACTOR = s2 != 0.0f ? s1 / s2 : 0.0f;
    ShowCycleText(0);
    core::ComputeAxisTables();
}

void TakeFitCopy() {
    const int e = kFitTarget;
    FITCOPYSTEPS(kCopyMain) = MSTEP(1);
    FITCOPYSTEPS(kCopyExtra) = MSTEP(e);
    FITCOPYMIN(kCopyMain) = CMIN(1);
    FITCOPYMAX(kCopyMain) = CMAX(1);
    FITCOPYMIN(kCopyExtra) = CMIN(e);
    FITCOPYMAX(kCopyExtra) = CMAX(e);
    for (int i = 1; i <= std::clamp(MSTEP(1), 0, core::kPoints); ++i) FITCOPY(kCopyMain, i) = PATTERN(1, i);
    for (int i = 1; i <= std::clamp(MSTEP(e), 0, core::kPoints); ++i)
        FITCOPY(kCopyExtra, i) = PATTERN(kFitSource, i) = PATTERN(e, i);
    FITCOPYVALID = 1;
}

int FitParabolaMinimum(const lib::Table<float, 3>& x, const lib::Table<float, 3>& y, float& xmin, float& ymin) {
    // Divided differences, in double: any three distinct abscissae will do.
    const double x1 = x(1), x2 = x(2), x3 = x(3);
    if (x1 == x2 || x2 == x3 || x1 == x3) return 0;
    const double d12 = (static_cast<double>(y(2)) - y(1)) / (x2 - x1);
    const double d23 = (static_cast<double>(y(3)) - y(2)) / (x3 - x2);
    const double a = (d23 - d12) / (x3 - x1);
    if (!(a > 0.0) || !std::isfinite(a)) return 0;
    const double b = d12 - a * (x1 + x2);
    const double c = y(1) - a * x1 * x1 - b * x1;
    const double h = 0.5 * b / a;
    if (!std::isfinite(h)) return 0;
    xmin = static_cast<float>(-h);
    ymin = static_cast<float>(a * h * h - b * h + c);
    fmt::Write(fmt::Console, "(3f10.5)", {static_cast<float>(a), xmin, ymin});
    return 1;
}

void RenewFitCopy() {
    if (FITCOPYVALID == 0 || atStartValues()) TakeFitCopy();
}

FitEnd FitExtraPattern() {
    if (PFREFZERO != 0) return searchZero();
    if (!ShiftLeavesOverlap(PFZERO)) return FitEnd::NoOverlap;
    // The least squares has shown the box of a stop: the command goes on.
    float r = 0.0f;
    fitAtZero(r);
    return FitEnd::Fitted;
}

}  // namespace multi
