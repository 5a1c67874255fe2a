// Weighted least squares of all peaks of a window together: split
// pseudo-Voigt peaks whose FWHMs and etas follow common laws of the position,
// on a Chebyshev background over the window.
//
// The parameter vector, from entry 1: the refined FWHM-law coefficients of
// IFWHMMODE, the refined shape-law coefficients of ISHAPEMODE, the
// MPCHEBORDER Chebyshev coefficients, then position and area of each peak.
// The laws of one half are H^2 = W + V t + U t^2 (t = tan of half the
// position) and eta = g1 + g2 P + g3 P^2; mode 1 fixes W and g1 at STARTW and
// STARTG1, modes 2 to 7 refine W (g1) tied or per half, then V, U (g2, g3)
// tied or per half as the mode says.
#pragma once

#include <span>

#include "core/linear_algebra.h"
#include "lib/table.h"
#include "peaks/fit_run.h"

namespace peaks {

inline constexpr int kMaxMultiPeakParams = core::kMatrixDim;
inline constexpr int kLawModes = 7;
inline constexpr int kMaxMultiPeakCycles = 200;

// Statuses of RefineMultiplePeakProfiles besides 0 and the number of a
// parameter without influence.
inline constexpr int kNoPeaksToFit = -1;
inline constexpr int kNormalMatrixFailed = -2;
inline constexpr int kTooManyParams = 1030;

using MultiPeakVector = lib::Table<float, kMaxMultiPeakParams>;

// Coefficients a law mode refines: 0, 1, 2, 3, 4, 4, 6 for modes 1 to 7, 0
// outside them.
int LawParameterCount(int mode);

// Where the groups of the vector stand for np peaks and the current modes
// and MPCHEBORDER (kept to 1..15).
struct MultiPeakLayout {
    int nF = 0, nS = 0, G = 0, M = 0, np = 0, N = 0;
    int position(int m) const { return G + M + 2 * m - 1; }  // entry of peak m's position
    int area(int m) const { return G + M + 2 * m; }
};
MultiPeakLayout CurrentMultiPeakLayout(int np);

// FWHM and eta of both halves at a position from the laws in v: a squared
// FWHM of 0 or less counts as 1e-4; the etas are not limited.
struct PeakHalves {
    float fwhmLow = 0.0f, etaLow = 0.0f, fwhmHigh = 0.0f, etaHigh = 0.0f;
};
PeakHalves LawsAtPosition(const MultiPeakVector& v, float position);

// The derivatives a pass takes: the exact ones, or the simpler ones without
// the join factor's slopes (JoinSlopes::LeftOut), the shape law taken at the
// component's own position and no position term through the laws.
enum class PeakTerms { Exact, WithoutJoinSlopes };

// The peaks' share of the model at two-theta x with its derivatives
// by the law, position and area entries added into d (entry i at d[i - 1],
// cleared by the caller), for the vector v(1..N) in the precision T; the
// fits use float, the tests also double (through the view below).
struct MultiPeakVectorView {
    const double* entry = nullptr;
    double operator()(int i) const { return entry[i - 1]; }
};
template <typename T, typename Vector>
T MultiPeakPeaksAt(const Vector& v, int np, T x, T* d, PeakTerms terms = PeakTerms::Exact);

// PEAKPAR from the laws in v: W_L, V_L, U_L, W_H, V_H, U_H, g1_L .. g3_H,
// tied coefficients in both halves, unrefined ones 0 (mode 1: STARTW and
// STARTG1 in both halves).
void StoreProfileLaws(const MultiPeakVector& v);

// One pass over the n points for the vector as it stands: the calculated
// values into cplot, the normal matrix (upper triangle accumulated in double,
// then mirrored) into `normal` (column storage of leading dimension 1030) and
// the right-hand side into rhs (N entries). An observed value of 0 or less is
// set to 1 in uplot. Returns the sums of w (y - c)^2 and w y^2, w = 1 / y.
// Full accumulates every pair of derivatives, NonZero only the pairs of the
// entries a point touches (the others are exact zeros): the same numbers.
// terms says which derivatives the pass takes.
enum class Accumulation { NonZero, Full };
struct PassSums {
    float residual = 0.0f;
    float observed = 0.0f;
};
PassSums AccumulateMultiPeakPass(std::span<const float> aplot, std::span<float> uplot, std::span<float> cplot,
                                 int n, const MultiPeakVector& v, int np, double* normal,
                                 std::span<float> rhs, Accumulation how = Accumulation::NonZero,
                                 PeakTerms terms = PeakTerms::Exact);

// The calculated values of v at the n points into cplot; returns their Rw,
// an observed value of 0 or less counted as 1.
float MultiPeakCurve(std::span<const float> aplot, std::span<const float> uplot, std::span<float> cplot, int n,
                     const MultiPeakVector& v, int np);

// Refines v (positions and areas of the np peaks filled in by the caller;
// the rest, and the areas of a fit that starts anew, from start values of
// its own, or from PEAKPAR and BKGPAR when ICONTINUE is 1) against the n
// points, in cycles of at most 200 that Ctrl+I (INTERRUPT) ends after the
// cycle text. From the first undamped step on, a step that raises Rw is
// halved back up to 10 times before it is taken in full after all. A run
// converges where a full step changed Rw within 5e-5 and the linearised
// model promises the next step no more (in a damped cycle, the undamped
// step less than a tenth of it); a fresh run is tested from cycle 12, a
// continued one from cycle 2. 0 when it returns results:
// converged (the step's shifts held in one more pass), 200 cycles done,
// interrupted, or stopped at the lowest Rw it evaluated where a step failed
// (no finite Rw or shift, or a parameter that lost its influence on the
// way); run (when given) says which, with the Rw of the returned v, whose
// calculated values cplot holds. kNoPeaksToFit; kNormalMatrixFailed when the
// normal matrix could not be inverted or the first pass gave no finite Rw;
// kTooManyParams when N exceeds 1030; i when parameter i had no influence in
// two passes in a row before any pass had every parameter with influence
// (the caller's box "Zero derivative").
int RefineMultiplePeakProfiles(std::span<const float> aplot, std::span<float> uplot, std::span<float> cplot,
                               int n, MultiPeakVector& v, int np, FitRun* run = nullptr);

}  // namespace peaks
