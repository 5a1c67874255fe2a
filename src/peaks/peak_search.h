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

// The runs of negative second difference S(3..n), S(i) at s[i - 1], whose
// length lies in wmin..wmax (and is at least 1) and that end before point n;
// the scan stops at kMaxCandidates.
std::vector<PeakCandidate> ScanPeakCandidates(std::span<const float> s, int wmin, int wmax);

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
int FindPeaks();

// The listing line of entry m in the "Input/Output" window: number, two-theta,
// d spacing, intensity, FWHM.
void WritePeakListingLine(int m);

}  // namespace peaks
