// The split pseudo-Voigt profile of every peak fit: two halves with their own
// FWHM and Gaussian/Lorentzian mixing eta, scaled to meet at the position and
// to hold unit area together, times the area; with a K-alpha2 copy when
// ALPHA2RATIO is above 0.
#pragma once

namespace peaks {

// Parameters of one peak: area and position of K-alpha1, FWHM and eta of the
// low-angle half (below the position) and of the high-angle half.
struct SplitPeak {
    float area = 0.0f;
    float position = 0.0f;
    float fwhmLow = 0.0f;
    float etaLow = 0.0f;
    float fwhmHigh = 0.0f;
    float etaHigh = 0.0f;
};

// What depends only on the parameters, computed once per least-squares cycle.
struct PreparedPeak {
    int components = 1;  // 2 with the K-alpha2 copy
    float position[2] = {0.0f, 0.0f};
    float area[2] = {0.0f, 0.0f};
    float fwhmLow = 0.0f, etaLow = 0.0f, joinLow = 1.0f;
    float fwhmHigh = 0.0f, etaHigh = 0.0f, joinHigh = 1.0f;
};

// Derivatives of the value at one point with respect to each parameter, in
// the parameters' own layout (see SplitPeakValue).
using PeakDerivatives = SplitPeak;

// Two-theta of the K-alpha2 line of the K-alpha1 line at `position`, from
// LAMBDA1 and LAMBDA2. False (p2 untouched) when the sine would exceed 1:
// such a line is not in the pattern.
bool Alpha2Position(float position, float& p2);

// Join factors and components from the parameters, LAMBDA1, LAMBDA2 and
// ALPHA2RATIO. A K-alpha2 line beyond 180 degrees is left out.
PreparedPeak PrepareSplitPeak(const SplitPeak& peak);

// What component j (0 K-alpha1, 1 K-alpha2) adds at two-theta x: its value
// and its terms of the derivatives, those of the width and eta belonging to
// the half the point lies on (low: x below the component's position).
struct ComponentTerms {
    float value = 0.0f;
    float area = 0.0f;
    float position = 0.0f;
    float fwhm = 0.0f;
    float eta = 0.0f;
    bool low = false;
};
ComponentTerms SplitPeakComponent(const PreparedPeak& peak, int j, float x);

// Value at two-theta x, summed over the components; a point at a component's
// position lies on its high-angle half.
float SplitPeakValue(const PreparedPeak& peak, float x);

// The same, with the derivatives added into d (cleared first). They are the
// fits' linearisation, not exact: the join factor is left out of the
// position, eta and first FWHM terms and its own dependence on the widths and
// etas is not differentiated; the K-alpha2 position follows p one for one.
float SplitPeakValue(const PreparedPeak& peak, float x, PeakDerivatives& d);

}  // namespace peaks
