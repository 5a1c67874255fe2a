// The steps that "General peak fit" chains, and what they share: the grid
// two-theta with the zero shift, the point of a peak, the fit's Chebyshev
// background and the debug progress boxes. Each step returns a status that
// the command ignores.
#pragma once

namespace patternfit {

inline constexpr int kMaxParameters = 1030;  // the engine's normal matrix

// ---------------------------------------------------------------- shared
// In debug mode a "Progress" box with the text.
void ShowProgress(const char* text);
// Two-theta of point p of the main pattern, FITZERO included.
float GridTwoTheta(int p);
// The point nearest to peak i: NINT((PEAKS(1,i) - CMIN(1) - FITZERO) / CDIF(1)) + 1,
// possibly outside 1..MSTEP(1).
int PeakPoint(int i);
// Points of the main pattern inside LSMIN2TH..LSMAX2TH.
int PointsInFitRange();
// FITBKGR(1..NBKGPAR) over the Chebyshev terms of x on LSMIN2TH..LSMAX2TH; 0
// without terms or with an empty range.
float FitBackground(float x);
// Whether the background step takes the automatic subtraction (NBKGPAR 0)
// rather than the fit's own Chebyshev terms.
bool UsesAutomaticBackground();

// ---------------------------------------------------------------- steps
// Rows 3 to 6 of PEAKS from the Caglioti and shape laws, and INDCNT.
int AssignProfiles(int& status);
// PATTERN columns 2 and 3: automatic background (NBKGPAR 0) or the fit's own.
int AssignBackground(int& status);
// Starting intensities from the difference at each peak's point, logged.
int AssignIntensities(int& status);
// The same for the peaks that coincide with others only, not logged.
int ReestimateOverlapIntensities(int& status);
// PATTERN column 4: the profiles INDCNT lists inside the fit range, plus column 2.
int CalculatePattern(int& status);
// One peak's profile (K-alpha2 included) plus the fit background at x(1..n);
// values below LSMIN2TH are left alone and the walk stops above LSMAX2TH. A
// peak 0 or below, beyond the list's capacity or without positive widths
// gives the background alone.
void CalcPeakProfileCurve(int ipeak, const float* x, float* y, int n);
// Numbers the refined parameters into GLOBALCODE, PHASECODE, POSCODE, INTCODE.
int AssignParameterCodes(int& npar);
// The least-squares engine over npar parameters; npar comes back lowered by
// the intensities the refinement dropped.
int RefinePatternFit(int& npar);

}  // namespace patternfit
