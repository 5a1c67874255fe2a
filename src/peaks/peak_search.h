// The second-derivative peak search (menu "Peak Search"): smoothing, first
// and second differences, runs of negative curvature as candidates, and a
// small Gaussian fit of each candidate against the raw counts.
#pragma once

#include <span>
#include <vector>

namespace peaks {

inline constexpr int kMaxCandidates = 5000;  // the scan stops here

struct PeakCandidate {
    int position;  // point of the smallest second difference of the run
    int length;    // points in the run
};

// The runs of negative second difference S(3..n), S(i) at s[i - 1], of at
// least wmin points (and at least 1) that end before point n; the scan stops
// at kMaxCandidates. Long runs stay: the smoothing stretches the run of a
// sharp line far beyond its width, so the upper limit applies to the line's
// own width (MeasureLineWidth) at the test.
std::vector<PeakCandidate> ScanPeakCandidates(std::span<const float> s, int wmin);

// The full width at half height, in whole steps, of the line at point p with
// a run of L points, on the raw counts r(1..n) at r[0..n-1]: half height lies
// halfway between r(p) and the window's lower end, the smaller of the means
// of the three outermost points on each side of p - 3L..p + 3L (cut at the
// data); the crossings are interpolated between points, and a single point
// below half height (counting noise) does not end the line. The width lies in
// 1..L; a count at p not above the lower end gives L.
int MeasureLineWidth(std::span<const float> r, int n, int p, int L);

struct CandidateTest {
    float sigma = 0.0f;   // square root of the fitted background level
    float height = 0.0f;  // fitted peak height above it
};

// Least-squares fit of r(i) = A g(i - p) + b over the points p - h..p + h,
// h = (3w) div 2, g the unit-area Gaussian of FWHM CDIF(1) w sampled at every
// step; r holds the raw counts r(1..n) at r[0..n-1]. Both results stay 0 when
// the window leaves 2..n, the background is not positive or the fit is not
// finite.
CandidateTest TestPeakCandidate(std::span<const float> r, int n, int p, int w);

// Steps of the search before the listing: writes the accepted peaks as
// entries 1..m of PEAKS (rows 4 to 8 zero) and returns m. Reads column 1.
// A candidate of run length L and width W (MeasureLineWidth) is rejected when
// W > wmax; it is tested with w = min(L, max(W, wmin, 1)) (with w = W where
// that fit gives no positive background and W is narrower), and where w is
// narrower than a run of at most wmax points, the test with w = L must pass
// as well unless it gives no verdict (window outside the data, background not
// positive). The entry's FWHM is CDIF(1) W.
int FindPeaks();

// The listing line of entry m in the "Input/Output" window: number, two-theta,
// d spacing, intensity, FWHM.
void WritePeakListingLine(int m);

}  // namespace peaks
