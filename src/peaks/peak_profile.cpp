#include "peaks/peak_profile.h"

#include <cmath>

#include "core/state.h"
#include "lib/units.h"

namespace peaks {

namespace {

constexpr float kGaussHeight = 0.93943727f;    // 2 sqrt(ln 2 / pi): unit-area Gaussian of FWHM 1
constexpr float kLorentzHeight = 0.63661975f;  // 2 / pi: unit-area Lorentzian of FWHM 1
constexpr float kGaussScale = 0.6005612f;      // 1 / (2 sqrt(ln 2)): u = delta / (F kGaussScale)
constexpr float kLorentzArg = 1.442695f;       // 1 / ln 2: kLorentzArg u^2 = 4 delta^2 / F^2
constexpr float kLorentzSlope = 2.88539f;      // 2 / ln 2

template <typename T>
constexpr T c(float v) {
    return static_cast<T>(v);
}

// Height at the position of a unit-area pseudo-Voigt of FWHM fwhm.
template <typename T>
T unitHeight(T fwhm, T eta) {
    return ((T(1) - eta) * c<T>(kGaussHeight) + eta * c<T>(kLorentzHeight)) / fwhm;
}

template <typename T>
struct HalfPoint {
    T fwhm, eta, join, u, g, l, y;
    bool low;
};

template <typename T>
HalfPoint<T> evaluateHalf(const BasicPreparedPeak<T>& peak, int j, T x) {
    const T delta = x - peak.position[j];
    HalfPoint<T> h{};
    h.low = delta < T(0);
    if (h.low) {
        h.fwhm = peak.fwhmLow;
        h.eta = peak.etaLow;
        h.join = peak.joinLow;
    } else {
        h.fwhm = peak.fwhmHigh;
        h.eta = peak.etaHigh;
        h.join = peak.joinHigh;
    }
    h.u = delta / (h.fwhm * c<T>(kGaussScale));
    const T u2 = h.u * h.u;
    h.g = c<T>(kGaussHeight) * std::exp(-u2);
    h.l = c<T>(kLorentzHeight) / (T(1) + c<T>(kLorentzArg) * u2);
    const T shape = (T(1) - h.eta) * h.g + h.eta * h.l;
    h.y = h.join * peak.area[j] * shape / h.fwhm;
    return h;
}

}  // namespace

template <typename T>
bool Alpha2Position(T position, T& p2) {
    const T s = static_cast<T>(core::LAMBDA2) * std::sin(T(0.5) * position / c<T>(lib::kDegreesPerRadian)) /
                static_cast<T>(core::LAMBDA1);
    if (!(std::fabs(s) <= T(1))) return false;
    p2 = c<T>(lib::kTwoThetaDegreesPerRadian) * std::asin(s);
    return true;
}

template <typename T>
BasicPreparedPeak<T> PrepareSplitPeak(const BasicSplitPeak<T>& peak) {
    BasicPreparedPeak<T> p;
    p.fwhmLow = peak.fwhmLow;
    p.etaLow = peak.etaLow;
    p.fwhmHigh = peak.fwhmHigh;
    p.etaHigh = peak.etaHigh;
    const T nLow = unitHeight(peak.fwhmLow, peak.etaLow);
    const T nHigh = unitHeight(peak.fwhmHigh, peak.etaHigh);
    const T r = nHigh / nLow;
    const T s = T(2) / (T(1) + r);
    p.joinLow = r * s;
    p.joinHigh = s;
    // f_L = 2 N_H / (N_L + N_H): d f_L / d N_L = -2 N_H / S^2, d f_L / d N_H = 2 N_L / S^2;
    // d N / d F = -N / F and d N / d eta = (0.63661975 - 0.93943727) / F.
    const T sum = nLow + nHigh;
    const T byLow = T(-2) * nHigh / (sum * sum);
    const T byHigh = T(2) * nLow / (sum * sum);
    const T etaSlope = c<T>(kLorentzHeight) - c<T>(kGaussHeight);
    p.joinLowSlope[kJoinFwhmLow] = -byLow * nLow / peak.fwhmLow;
    p.joinLowSlope[kJoinEtaLow] = byLow * etaSlope / peak.fwhmLow;
    p.joinLowSlope[kJoinFwhmHigh] = -byHigh * nHigh / peak.fwhmHigh;
    p.joinLowSlope[kJoinEtaHigh] = byHigh * etaSlope / peak.fwhmHigh;
    p.position[0] = peak.position;
    p.area[0] = peak.area;
    if (core::ALPHA2RATIO > 0.0f && Alpha2Position(peak.position, p.position[1])) {
        const T ratio = static_cast<T>(core::ALPHA2RATIO);
        p.area[1] = ratio * peak.area;
        p.areaShare[1] = ratio;
        // sin(theta2) = (LAMBDA2 / LAMBDA1) sin(theta1): d theta2 / d theta1 = (LAMBDA2 / LAMBDA1) cos(theta1) / cos(theta2).
        const T half = T(0.5) / c<T>(lib::kDegreesPerRadian);
        const T lambdas = static_cast<T>(core::LAMBDA2) / static_cast<T>(core::LAMBDA1);
        const T sine2 = lambdas * std::sin(half * peak.position);
        p.positionSlope[1] = c<T>(lib::kTwoThetaDegreesPerRadian) * half * lambdas * std::cos(half * peak.position) /
                             std::sqrt(T(1) - sine2 * sine2);
        p.components = 2;
    }
    return p;
}

template <typename T>
T SplitPeakValue(const BasicPreparedPeak<T>& peak, T x) {
    T y = 0;
    for (int j = 0; j < peak.components; ++j) y += evaluateHalf(peak, j, x).y;
    return y;
}

template <typename T>
BasicComponentTerms<T> SplitPeakComponent(const BasicPreparedPeak<T>& peak, int j, T x, JoinSlopes slopes) {
    const HalfPoint<T> h = evaluateHalf(peak, j, x);
    const bool exact = slopes == JoinSlopes::Included;
    const T a = peak.area[j];
    const T q = T(2) * (T(1) - h.eta) * h.g + c<T>(kLorentzSlope) * h.eta * h.l * h.l / c<T>(kLorentzHeight);
    const T shape = (T(1) - h.eta) * h.g + h.eta * h.l;
    const T shapePerWidth = shape / h.fwhm;
    // The join factor in the terms that the simpler derivatives leave it out of.
    const T join = exact ? h.join : T(1);
    BasicComponentTerms<T> t;
    t.value = h.y;
    t.low = h.low;
    // y / A written without the division, so that an area of 0 has a slope.
    t.area = exact ? h.join * peak.areaShare[j] * shapePerWidth : h.join * shape / h.fwhm;
    t.position = join * a * h.u * q / (h.fwhm * h.fwhm * c<T>(kGaussScale));
    const T fwhm = (join * a * h.u * h.u * q / h.fwhm - h.y) / h.fwhm;
    const T eta = join * a * (h.l - h.g) / h.fwhm;
    if (exact) {
        // y = f A h / F with f a function of both halves' widths and etas.
        const T b = a * shapePerWidth;
        const T sign = h.low ? T(1) : T(-1);
        t.fwhmLow = sign * b * peak.joinLowSlope[kJoinFwhmLow];
        t.etaLow = sign * b * peak.joinLowSlope[kJoinEtaLow];
        t.fwhmHigh = sign * b * peak.joinLowSlope[kJoinFwhmHigh];
        t.etaHigh = sign * b * peak.joinLowSlope[kJoinEtaHigh];
    }
    if (h.low) {
        t.fwhmLow += fwhm;
        t.etaLow += eta;
    } else {
        t.fwhmHigh += fwhm;
        t.etaHigh += eta;
    }
    return t;
}

template <typename T>
void AddComponentTerms(const BasicPreparedPeak<T>& peak, int j, const BasicComponentTerms<T>& t,
                       BasicPeakDerivatives<T>& d) {
    d.area += t.area;
    d.position += t.position * peak.positionSlope[j];
    d.fwhmLow += t.fwhmLow;
    d.etaLow += t.etaLow;
    d.fwhmHigh += t.fwhmHigh;
    d.etaHigh += t.etaHigh;
}

template <typename T>
T SplitPeakValue(const BasicPreparedPeak<T>& peak, T x, BasicPeakDerivatives<T>& d) {
    d = BasicPeakDerivatives<T>{};
    T y = 0;
    for (int j = 0; j < peak.components; ++j) {
        const BasicComponentTerms<T> t = SplitPeakComponent(peak, j, x);
        y += t.value;
        AddComponentTerms(peak, j, t, d);
    }
    return y;
}

template <typename T>
LawDerivatives<T> ThroughPeakLaws(const BasicPreparedPeak<T>& peak, const PeakLawSlopes<T>& laws,
                                  const BasicPeakDerivatives<T>& d) {
    LawDerivatives<T> r;
    // F = sqrt(H^2): d/dH^2 = d/dF / (2 F). A half whose law gives H^2 at
    // or below 0 sits at the floor width; its law keeps the slope it has at
    // that width, so that the fit sees where to lift it off the floor again
    // instead of a parameter without influence. The position moves no
    // floored width and gets nothing through it.
    r.squaredFwhm[0] = T(0.5) * d.fwhmLow / peak.fwhmLow;
    r.squaredFwhm[1] = T(0.5) * d.fwhmHigh / peak.fwhmHigh;
    r.eta[0] = d.etaLow;
    r.eta[1] = d.etaHigh;
    r.position = d.position;
    for (int half = 0; half < 2; ++half) {
        if (!laws.fwhmFloor[half]) r.position += r.squaredFwhm[half] * laws.squaredFwhm[half];
        r.position += r.eta[half] * laws.eta[half];
    }
    return r;
}

#define MORVANE_PROFILE_INSTANCES(T)                                                                        \
    template bool Alpha2Position<T>(T, T&);                                                                 \
    template BasicPreparedPeak<T> PrepareSplitPeak<T>(const BasicSplitPeak<T>&);                            \
    template T SplitPeakValue<T>(const BasicPreparedPeak<T>&, T);                                           \
    template BasicComponentTerms<T> SplitPeakComponent<T>(const BasicPreparedPeak<T>&, int, T, JoinSlopes); \
    template void AddComponentTerms<T>(const BasicPreparedPeak<T>&, int, const BasicComponentTerms<T>&,     \
                                       BasicPeakDerivatives<T>&);                                           \
    template T SplitPeakValue<T>(const BasicPreparedPeak<T>&, T, BasicPeakDerivatives<T>&);                 \
    template LawDerivatives<T> ThroughPeakLaws<T>(const BasicPreparedPeak<T>&, const PeakLawSlopes<T>&,     \
                                                  const BasicPeakDerivatives<T>&);
MORVANE_PROFILE_INSTANCES(float)
MORVANE_PROFILE_INSTANCES(double)
#undef MORVANE_PROFILE_INSTANCES

}  // namespace peaks
