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

// Height at the position of a unit-area pseudo-Voigt of FWHM fwhm.
float unitHeight(float fwhm, float eta) {
    return ((1.0f - eta) * kGaussHeight + eta * kLorentzHeight) / fwhm;
}

struct HalfPoint {
    float fwhm, eta, join, u, g, l, y;
};

HalfPoint evaluateHalf(const PreparedPeak& peak, int j, float x) {
    const float delta = x - peak.position[j];
    HalfPoint h{};
    if (delta < 0.0f) {
        h.fwhm = peak.fwhmLow;
        h.eta = peak.etaLow;
        h.join = peak.joinLow;
    } else {
        h.fwhm = peak.fwhmHigh;
        h.eta = peak.etaHigh;
        h.join = peak.joinHigh;
    }
    h.u = delta / (h.fwhm * kGaussScale);
    const float u2 = h.u * h.u;
    h.g = kGaussHeight * std::exp(-u2);
    h.l = kLorentzHeight / (1.0f + kLorentzArg * u2);
    const float shape = (1.0f - h.eta) * h.g + h.eta * h.l;
    h.y = h.join * peak.area[j] * shape / h.fwhm;
    return h;
}

}  // namespace

bool Alpha2Position(float position, float& p2) {
    const float s = core::LAMBDA2 * std::sin(0.5f * position / lib::kDegreesPerRadian) / core::LAMBDA1;
    if (!(std::fabs(s) <= 1.0f)) return false;
    p2 = lib::kTwoThetaDegreesPerRadian * std::asin(s);
    return true;
}

PreparedPeak PrepareSplitPeak(const SplitPeak& peak) {
    PreparedPeak p;
    p.fwhmLow = peak.fwhmLow;
    p.etaLow = peak.etaLow;
    p.fwhmHigh = peak.fwhmHigh;
    p.etaHigh = peak.etaHigh;
    const float nLow = unitHeight(peak.fwhmLow, peak.etaLow);
    const float nHigh = unitHeight(peak.fwhmHigh, peak.etaHigh);
    const float r = nHigh / nLow;
    const float s = 2.0f / (1.0f + r);
    p.joinLow = r * s;
    p.joinHigh = s;
    p.position[0] = peak.position;
    p.area[0] = peak.area;
    if (core::ALPHA2RATIO > 0.0f && Alpha2Position(peak.position, p.position[1])) {
        p.area[1] = core::ALPHA2RATIO * peak.area;
        p.components = 2;
    }
    return p;
}

float SplitPeakValue(const PreparedPeak& peak, float x) {
    float y = 0.0f;
    for (int j = 0; j < peak.components; ++j) y += evaluateHalf(peak, j, x).y;
    return y;
}

ComponentTerms SplitPeakComponent(const PreparedPeak& peak, int j, float x) {
    const HalfPoint h = evaluateHalf(peak, j, x);
    const float a = peak.area[j];
    const float q = 2.0f * (1.0f - h.eta) * h.g + kLorentzSlope * h.eta * h.l * h.l / kLorentzHeight;
    ComponentTerms t;
    t.value = h.y;
    // y / A written without the division, so that an area of 0 has a slope.
    t.area = h.join * ((1.0f - h.eta) * h.g + h.eta * h.l) / h.fwhm;
    t.position = a * h.u * q / (h.fwhm * h.fwhm * kGaussScale);
    t.fwhm = (a * h.u * h.u * q / h.fwhm - h.y) / h.fwhm;
    t.eta = a * (h.l - h.g) / h.fwhm;
    t.low = x - peak.position[j] < 0.0f;
    return t;
}

float SplitPeakValue(const PreparedPeak& peak, float x, PeakDerivatives& d) {
    d = PeakDerivatives{};
    float y = 0.0f;
    for (int j = 0; j < peak.components; ++j) {
        const ComponentTerms t = SplitPeakComponent(peak, j, x);
        y += t.value;
        d.area += t.area;
        d.position += t.position;
        if (t.low) {
            d.fwhmLow += t.fwhm;
            d.etaLow += t.eta;
        } else {
            d.fwhmHigh += t.fwhm;
            d.etaHigh += t.eta;
        }
    }
    return y;
}

}  // namespace peaks
