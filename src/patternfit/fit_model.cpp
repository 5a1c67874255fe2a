// The whole-pattern model with its derivatives: a Chebyshev background (or
// the background column) plus, for every peak INDCNT lists at a point, the
// split pseudo-Voigt of its K-alpha1 line and of its K-alpha2 companion. The
// widths and shapes come from the laws of the cycle, not from PEAKS.
#include "patternfit/fit_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/linear_algebra.h"
#include "core/state.h"
#include "indexing/state.h"
#include "lib/cell_geometry.h"
#include "lib/chebyshev.h"
#include "lib/convert.h"
#include "lib/units.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/peak_profile.h"
#include "peaks/state.h"

namespace patternfit {

namespace {

constexpr float kGaussHeight = 0.93943727f;    // 2 sqrt(ln 2 / pi)
constexpr float kLorentzHeight = 0.63661975f;  // 2 / pi
constexpr float kLeastSquaredWidth = 0.0004f;  // a FWHM of at least 0.02 degrees
constexpr float kIntensityFloor = 0.5f;
constexpr float kLeastModelledIntensity = 1.0f;

float rawSquaredWidth(int half, float t) {
    return FITFWHM(3 * half + 1) * (t * t) + FITFWHM(3 * half + 2) * t + FITFWHM(3 * half + 3);
}

float squaredWidth(int half, float t) {
    const float h2 = rawSquaredWidth(half, t);
    return h2 <= 0.0f ? kLeastSquaredWidth : h2;
}

float shape(int half, float t) {
    return FITPS(3 * half + 1) + FITPS(3 * half + 2) * t + FITPS(3 * half + 3) * (t * t);
}

float unitHeight(float eta, float fwhm) {
    return (kLorentzHeight * eta + kGaussHeight * (1.0f - eta)) / fwhm;
}

// Peak j's K-alpha1 and K-alpha2 lines at x: their value into the model and
// their exact derivatives into vd.
float addPeak(const FitModel& model, const ModelPeak& pk, int j, float x, PointDerivatives& vd) {
    peaks::PeakDerivatives d;
    float y = 0.0f;
    float direct = 0.0f;  // by the lines' own positions, as the zero moves them
    for (int c = 0; c < pk.profile.components; ++c) {
        const peaks::ComponentTerms terms = peaks::SplitPeakComponent(pk.profile, c, x);
        y += terms.value;
        direct += terms.position;
        peaks::AddComponentTerms(pk.profile, c, terms, d);
    }
    const peaks::LawDerivatives<float> r = peaks::ThroughPeakLaws(pk.profile, pk.laws, d);
    const float t = peaks::PEAKS(1, j);
    for (int half = 0; half < 2; ++half) {
        const int w = 3 * half;
        vd.add(PHASECODE(w + 1), r.squaredFwhm[half] * (pk.tanTheta * pk.tanTheta));
        vd.add(PHASECODE(w + 2), r.squaredFwhm[half] * pk.tanTheta);
        vd.add(PHASECODE(w + 3), r.squaredFwhm[half]);
        vd.add(PHASECODE(6 + w + 1), r.eta[half]);
        vd.add(PHASECODE(6 + w + 2), r.eta[half] * t);
        vd.add(PHASECODE(6 + w + 3), r.eta[half] * (t * t));
    }
    // Below 1 the modelled intensity is 1; the slope there is the one from
    // above, which the intensity rule of the cycles needs to drop a fading peak.
    vd.add(INTCODE(j), d.area);
    if (!model.unitCell) {
        vd.add(POSCODE(j), r.position);
    } else {
        // d(two-theta)/d(1/d) = CWAV(1) / cos(theta) radians.
        const float gd = lib::kDegreesPerRadian * core::CWAV(1) * r.position / pk.cosTheta;
        for (int m = 1; m <= kCellParams; ++m)
            vd.add(PHASECODE(kCellCode + m), gd * pk.cellDerivatives[static_cast<std::size_t>(m - 1)]);
        vd.add(GLOBALCODE(kGlobalParams), -direct);  // the zero moves the point, not the peak or its widths
    }
    return y;
}

}  // namespace

void PointDerivatives::sortIndex() { std::sort(index_.begin(), index_.end()); }

void PointDerivatives::clear() {
    for (int j : index_) {
        value_[static_cast<std::size_t>(j)] = 0.0f;
        listed_[static_cast<std::size_t>(j)] = 0;
    }
    index_.clear();
}

void PrepareFitModel(FitModel& model, int nBkg, float min2th, float max2th) {
    model.nBkg = nBkg;
    model.min2th = min2th;
    model.max2th = max2th;
    model.unitCell = FITPOSMODE != 1;
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    model.peak.assign(static_cast<std::size_t>(nPeaks) + 1, ModelPeak{});
    lib::Cell cell{};
    for (int m = 1; m <= kCellParams; ++m) cell[static_cast<std::size_t>(m - 1)] = FITCELL(m);
    for (int k = 1; k <= nPeaks; ++k) {
        ModelPeak& pk = model.peak[static_cast<std::size_t>(k)];
        if (peaks::PEAKS(2, k) < kIntensityFloor) peaks::PEAKS(2, k) = kIntensityFloor;
        if (model.unitCell)
            lib::CellDSpacingDerivatives(indexing::LAUECLASS, lib::SaturatingNint(peaks::PEAKS(7, k)),
                                         cell, pk.cellDerivatives);
        const float t = peaks::PEAKS(1, k);
        const float theta = 0.5f * t / lib::kDegreesPerRadian;
        pk.tanTheta = std::tan(theta);
        pk.cosTheta = std::cos(theta);
        pk.fwhmLow = std::sqrt(squaredWidth(0, pk.tanTheta));
        pk.fwhmHigh = std::sqrt(squaredWidth(1, pk.tanTheta));
        pk.etaLow = shape(0, t);
        pk.etaHigh = shape(1, t);
        pk.norm = unitHeight(pk.etaHigh, pk.fwhmHigh) / unitHeight(pk.etaLow, pk.fwhmLow);
        pk.areaFactor = 2.0f / (1.0f + pk.norm);
        const float ipk = std::max(kLeastModelledIntensity, peaks::PEAKS(2, k));
        // A K-alpha2 line beyond 180 degrees is not in the pattern.
        pk.profile = peaks::PrepareSplitPeak(peaks::SplitPeak{ipk, t, pk.fwhmLow, pk.etaLow, pk.fwhmHigh, pk.etaHigh});
        pk.alpha2 = pk.profile.components == 2;
        pk.alpha2Position = pk.profile.position[1];
        // tan(theta) with theta = t / 2: its slope by t is (1 + tan^2) / 2 per radian.
        const float tanSlope = (1.0f + pk.tanTheta * pk.tanTheta) * 0.5f / lib::kDegreesPerRadian;
        for (int half = 0; half < 2; ++half) {
            pk.laws.fwhmFloor[half] = rawSquaredWidth(half, pk.tanTheta) <= 0.0f;
            pk.laws.squaredFwhm[half] =
                pk.laws.fwhmFloor[half]
                    ? 0.0f
                    : (2.0f * FITFWHM(3 * half + 1) * pk.tanTheta + FITFWHM(3 * half + 2)) * tanSlope;
            pk.laws.eta[half] = FITPS(3 * half + 2) + 2.0f * FITPS(3 * half + 3) * t;
        }
    }
}

float EvaluateFitModel(const FitModel& model, int i, PointDerivatives& vd) {
    const float x = GridTwoTheta(i);
    float calc = 0.0f;
    if (model.nBkg > 0) {
        float cheb[peaks::kBackgroundTerms + 1];
        lib::ChebyshevPolynomials(cheb, x, model.nBkg, model.min2th, model.max2th);
        for (int k = 1; k <= model.nBkg; ++k) {
            calc += FITBKGR(k) * cheb[k - 1];
            vd.set(GLOBALCODE(k), cheb[k - 1]);
        }
    } else {
        calc = core::PATTERN(2, i);
    }
    if (INDCNT(1, i) <= 0) return calc;
    const int last = std::min(INDCNT(2, i), static_cast<int>(model.peak.size()) - 1);
    for (int j = INDCNT(1, i); j <= last; ++j) {
        if (INTCODE(j) < 1) continue;
        calc += addPeak(model, model.peak[static_cast<std::size_t>(j)], j, x, vd);
    }
    return calc;
}

// Only the derivatives touched at a point enter its products; every element
// is still summed over the points in order and the products left out are
// exact zeros, so the sums are those of the full products.
void AccumulateNormalEquations(const FitModel& model, int p, double* aa, float* vi, FitSums& sums,
                               PointDerivatives& vd) {
    for (int k = 1; k <= p; ++k) std::fill_n(aa + static_cast<std::size_t>(k - 1) * core::kMatrixDim, p, 0.0);
    std::fill_n(vi + 1, p, 0.0f);
    sums = FitSums{};
    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= nPoints; ++i) {
        core::PATTERN(4, i) = 0.0f;
        const float x = GridTwoTheta(i);
        if (!(x >= model.min2th && x <= model.max2th)) continue;
        vd.clear();
        const float calc = EvaluateFitModel(model, i, vd);
        core::PATTERN(4, i) = calc;
        // Without a positive count there is no weight: the point stays out of the sums.
        const float obs = core::PATTERN(1, i);
        if (!(obs > 0.0f)) continue;
        const float w = 1.0f / obs;
        const float diff = obs - calc;
        sums.n += 1;
        sums.absDiff += std::fabs(diff);
        sums.absObs += std::fabs(obs);
        sums.weightedDiff2 += w * (diff * diff);
        sums.weightedObs2 += w * (obs * obs);
        const float wd = w * diff;
        vd.sortIndex();
        const std::vector<int>& idx = vd.index();
        const std::size_t m = idx.size();
        for (std::size_t a = 0; a < m && idx[a] <= p; ++a) {
            const int j = idx[a];
            const float vj = vd(j);
            vi[j] += wd * vj;
            const float wv = w * vj;
            double* row = aa + (j - 1);
            for (std::size_t b = a; b < m && idx[b] <= p; ++b) {
                const int k = idx[b];
                row[static_cast<std::size_t>(k - 1) * core::kMatrixDim] += static_cast<double>(wv * vd(k));
            }
        }
    }
}

}  // namespace patternfit
