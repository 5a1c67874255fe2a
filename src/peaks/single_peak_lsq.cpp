/*
 * Fits by repeated linearised least squares. The highest point and the half-height points beside
 * it give the start values; a cycle then sums the weighted normal matrix and right-hand side over
 * the window, inverts the matrix and adds the resulting shifts to P. The loop ends when Rw changes
 * by at most kConvergence or the cycle limit is passed. A cycle's curve and Rw are computed before
 * its shifts are added, so at the end they belong to the parameters one step before those left in
 * P.
 */
#include "peaks/single_peak_lsq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/linear_algebra.h"
#include "lib/notices.h"
#include "peaks/peak_profile.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr int kCyclePart = 2;
constexpr int kPlainStyle = 1;
// Takes the place of an earlier Rw in the first cycle. An ordinary Rw lies far below 100, so that
// cycle does not count as converged.
constexpr float kFirstPreviousR = 100.0f;
constexpr float kConvergence = 5.0e-5f;
constexpr float kStartAreaFactor = 0.8f;  // area of a peak of height H and FWHM w: about H w / 0.8

// Index (0-based) of the highest point; -1 when no point is above 0.
int highestPoint(std::span<const float> uplot, int n) {
    int m = -1;
    float highest = 0.0f;
    for (int i = 0; i < n; ++i)
        if (uplot[i] > highest) {
            highest = uplot[i];
            m = i;
        }
    return m;
}

// Needs a highest point m inside the window. With end counts 10 and 30 the base is 20; a top of
// 120 gives height 100 and half level 70, and a width of 0.2 then gives the area 100 * 0.2 / 0.8 =
// 25.
void startValues(std::span<const float> x, std::span<const float> y, int n, int m, SinglePeakParams& P) {
    const float base = 0.5f * (y[0] + y[n - 1]);
    const float height = y[m] - base;
    const float half = base + 0.5f * height;
    // The window's edge serves as the half-height point when no count on this side falls below
    // half.
    float xLow = x[0];
    for (int i = m; i >= 0; --i)
        if (y[i] < half) {
            xLow = x[i];
            break;
        }
    float xHigh = x[n - 1];
    for (int i = m; i < n; ++i)
        if (y[i] < half) {
            xHigh = x[i];
            break;
        }
    const float width = xHigh - xLow;
    P(1) = height * width / kStartAreaFactor;
    P(2) = x[m];
    P(3) = y[0];
    P(4) = (y[n - 1] - y[0]) / (x[n - 1] - x[0]);
    P(5) = width;
    P(6) = 0.5f;
    P(7) = width;
    P(8) = 0.5f;
}

// The parameter order of P: area, position, b0, b1, F_L, eta_L, F_H, eta_H.
std::array<float, kSinglePeakParams> derivativeRow(const PeakDerivatives& d, float fromFirst) {
    return {d.area, d.position, 1.0f, fromFirst, d.fwhmLow, d.etaLow, d.fwhmHigh, d.etaHigh};
}

}  // namespace

void ShowCycleText(int cycle, float rw) {
    lib::ShowStatus(kCyclePart, kPlainStyle, platform::fmt::Format("('Cycle ',i3,'  Rw ',f6.4,20x)", {cycle, rw}));
}

int RefineSinglePeakProfile(std::span<const float> aplot, std::span<const float> uplot, std::span<float> cplot,
                            int n, SinglePeakParams& P, int* cycles, FitRun* run) {
    constexpr int np = kSinglePeakParams;
    constexpr int ld = core::kMatrixDim;
    if (cycles) *cycles = 0;
    n = std::min({n, static_cast<int>(aplot.size()), static_cast<int>(uplot.size()), static_cast<int>(cplot.size())});
    lib::ShowStatus(kCyclePart, kPlainStyle, " ");
    const int m = n > 0 ? highestPoint(uplot, n) : -1;
    // The -1 of a window without a positive count and a top at the first point both leave here. A
    // top at an edge would show one flank only.
    if (m <= 0 || m == n - 1) return 0;
    // Points of one two-theta give no slope and no width to start from.
    SinglePeakParams start;
    startValues(aplot, uplot, n, m, start);
    for (int k = 1; k <= np; ++k)
        if (!std::isfinite(start(k))) return -1;
    // P is overwritten only now, so start values that are not finite leave the caller's parameters
    // as they were.
    P = start;

    // InvertNormalMatrix works on 1030-row column storage; only np columns are needed.
    std::vector<double> am(static_cast<std::size_t>(ld) * np);
    // Maps 1-based row k and column l to column storage: element(2, 1) is am[1], element(1, 2) is
    // am[ld].
    auto element = [&](int k, int l) -> double& { return am[(k - 1) + static_cast<std::size_t>(ld) * (l - 1)]; };
    std::array<float, np> rhs{};
    int cycle = 1;
    float previousR = kFirstPreviousR;
    float rw = 0.0f;
    const float x1 = aplot[0];
    for (;;) {
        for (int l = 1; l <= np; ++l)
            for (int k = 1; k <= np; ++k) element(k, l) = 0.0;
        rhs.fill(0.0f);
        const PreparedPeak peak = PrepareSplitPeak(SplitPeak{P(1), P(2), P(5), P(6), P(7), P(8)});
        float residualSum = 0.0f;
        float observedSum = 0.0f;
        for (int i = 0; i < n; ++i) {
            PeakDerivatives d;
            const float fromFirst = aplot[i] - x1;
            const float c = SplitPeakValue(peak, aplot[i], d) + P(3) + P(4) * fromFirst;
            cplot[i] = c;
            // Counts of 0 or less would give no weight: they count as 1.
            const float y = uplot[i] > 0.0f ? uplot[i] : 1.0f;
            const float w = 1.0f / y;
            const float r = y - c;
            residualSum += w * r * r;
            observedSum += w * y * y;
            const std::array<float, np> row = derivativeRow(d, fromFirst);
            for (int k = 1; k <= np; ++k) {
                rhs[k - 1] += w * r * row[k - 1];
                for (int l = 1; l <= np; ++l) element(k, l) += w * row[k - 1] * row[l - 1];
            }
        }
        if (core::InvertNormalMatrix(am.data(), np) < 0) {
            lib::Warn("Error", "Matrix inversion error");
            return -1;
        }
        std::array<float, np> next{};
        bool finite = true;
        for (int k = 1; k <= np; ++k) {
            float shift = 0.0f;
            // The matrix now holds its inverse, so this row times the right-hand side is the shift
            // of parameter k.
            for (int l = 1; l <= np; ++l) shift = static_cast<float>(shift + element(k, l) * rhs[l - 1]);
            next[k - 1] = P(k) + shift;
            finite = finite && std::isfinite(next[k - 1]);
        }
        rw = std::sqrt(residualSum / observedSum);
        // Tested before P is assigned, which keeps the last finite parameters after a failure.
        if (!finite || !std::isfinite(rw)) return -1;
        for (int k = 1; k <= np; ++k) P(k) = next[k - 1];
        if (run) {
            if (cycle == 1) run->firstRw = rw;
            run->lastRw = rw;
            run->end = std::fabs(rw - previousR) <= kConvergence ? FitEnd::Converged : FitEnd::UsedUp;
        }
        if (std::fabs(rw - previousR) <= kConvergence) break;
        previousR = rw;
        if (++cycle > kMaxFitCycles) break;
    }
    ShowCycleText(cycle, rw);
    if (cycles) *cycles = cycle;
    return 0;
}

}  // namespace peaks
