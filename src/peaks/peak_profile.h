// The split pseudo-Voigt profile of every peak fit: two halves with their own
// FWHM and Gaussian/Lorentzian mixing eta, scaled to meet at the position and
// to hold unit area together, times the area; with a K-alpha2 copy when
// ALPHA2RATIO is above 0.
//
// The routines are templates on the precision: the fits run in float, the
// tests also evaluate the same formulas in double.
#pragma once

namespace peaks {

// Parameters of one peak: area and position of K-alpha1, FWHM and eta of the
// low-angle half (below the position) and of the high-angle half.
template <typename T>
struct BasicSplitPeak {
    T area = 0;
    T position = 0;
    T fwhmLow = 0;
    T etaLow = 0;
    T fwhmHigh = 0;
    T etaHigh = 0;
};
using SplitPeak = BasicSplitPeak<float>;

// Slots of the join factors' slopes.
enum JoinSlot { kJoinFwhmLow, kJoinEtaLow, kJoinFwhmHigh, kJoinEtaHigh, kJoinSlots };

// What depends only on the parameters, computed once per least-squares cycle.
template <typename T>
struct BasicPreparedPeak {
    int components = 1;  // 2 with the K-alpha2 copy
    T position[2] = {0, 0};
    T area[2] = {0, 0};
    T areaShare[2] = {1, 0};      // area of the component per unit area of the peak
    T positionSlope[2] = {1, 0};  // d(component position) / d(peak position)
    T fwhmLow = 0, etaLow = 0, joinLow = 1;
    T fwhmHigh = 0, etaHigh = 0, joinHigh = 1;
    // d f_L by F_L, eta_L, F_H, eta_H; f_L + f_H = 2, so f_H has the opposite slopes.
    T joinLowSlope[kJoinSlots] = {0, 0, 0, 0};
};
using PreparedPeak = BasicPreparedPeak<float>;

// Derivatives of the value at one point with respect to each parameter, in
// the parameters' own layout.
template <typename T>
using BasicPeakDerivatives = BasicSplitPeak<T>;
using PeakDerivatives = BasicPeakDerivatives<float>;

// Two-theta of the K-alpha2 line of the K-alpha1 line at `position`, from
// LAMBDA1 and LAMBDA2. False (p2 untouched) when the sine would exceed 1:
// such a line is not in the pattern.
template <typename T>
bool Alpha2Position(T position, T& p2);

// Join factors, their slopes and the components from the parameters,
// LAMBDA1, LAMBDA2 and ALPHA2RATIO. A K-alpha2 line beyond 180 degrees is
// left out.
template <typename T>
BasicPreparedPeak<T> PrepareSplitPeak(const BasicSplitPeak<T>& peak);
inline PreparedPeak PrepareSplitPeak(const SplitPeak& peak) { return PrepareSplitPeak<float>(peak); }

// Which derivatives of a component: the exact ones, or the simpler ones
// that the multiple-peak fit takes while it travels from its start. Where a
// half's unit height nears 0 the join factor has a pole and the exact terms
// grow without bound; the simpler ones do not.
enum class JoinSlopes { Included, LeftOut };

// What component j (0 K-alpha1, 1 K-alpha2) adds at two-theta x: its value
// and its derivatives.
// Included: the exact derivatives. The position term is taken with respect
// to the component's own position (times positionSlope[j] for the peak's);
// the widths and etas of both halves get the join factor's slopes, the half
// the point lies on (low: x below the component's position) also its own
// terms.
// LeftOut: the join factor is left out of the position term, the eta term
// and the first part of the FWHM term, and is not itself differentiated;
// only the half the point lies on gets its FWHM and eta terms. The area term
// is the component's own value per its own area (the K-alpha2 copy's not
// scaled by ALPHA2RATIO); the caller counts the position term for the peak's
// position one for one.
template <typename T>
struct BasicComponentTerms {
    T value = 0;
    T area = 0;
    T position = 0;
    T fwhmLow = 0, etaLow = 0, fwhmHigh = 0, etaHigh = 0;
    bool low = false;
};
using ComponentTerms = BasicComponentTerms<float>;
template <typename T>
BasicComponentTerms<T> SplitPeakComponent(const BasicPreparedPeak<T>& peak, int j, T x,
                                          JoinSlopes slopes = JoinSlopes::Included);

// Adds a component's terms into the peak's derivatives.
template <typename T>
void AddComponentTerms(const BasicPreparedPeak<T>& peak, int j, const BasicComponentTerms<T>& t,
                       BasicPeakDerivatives<T>& d);

// Value at two-theta x, summed over the components; a point at a component's
// position lies on its high-angle half.
template <typename T>
T SplitPeakValue(const BasicPreparedPeak<T>& peak, T x);

// The same, with the exact derivatives added into d (cleared first).
template <typename T>
T SplitPeakValue(const BasicPreparedPeak<T>& peak, T x, BasicPeakDerivatives<T>& d);

// Where the widths and etas follow laws of the peak position: the slopes of
// each half's squared FWHM and eta by the position, and whether the law's
// squared FWHM is at or below 0, so that the width sits at its floor (then
// the position does not move it).
template <typename T>
struct PeakLawSlopes {
    T squaredFwhm[2] = {0, 0};  // low, high
    T eta[2] = {0, 0};
    bool fwhmFloor[2] = {false, false};
};

// The derivatives by the squared FWHMs and the etas of both halves, and the
// position's including its chain through the laws, from the derivatives by
// the FWHMs and etas (d.position holds the direct term). A half at its floor
// keeps the squared FWHM's slope at the floor width, 0.5 d.fwhm / fwhm.
template <typename T>
struct LawDerivatives {
    T squaredFwhm[2] = {0, 0};
    T eta[2] = {0, 0};
    T position = 0;
};
template <typename T>
LawDerivatives<T> ThroughPeakLaws(const BasicPreparedPeak<T>& peak, const PeakLawSlopes<T>& laws,
                                  const BasicPeakDerivatives<T>& d);

}  // namespace peaks
