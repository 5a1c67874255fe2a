// The second-derivative peak search: candidate runs, the Gaussian test fit,
// the line width and the search over synthetic and laboratory patterns.
#include "peaks/peak_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "display/state.h"
#include "lib/smoothing.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "tests/peaks/search_patterns.h"

namespace peakstest {
namespace {

using core::PATTERN;
using peaks::PEAKS;

// S(1..n) from runs: each pair is (length, value), filled in order from S(3).
std::vector<float> secondDifference(std::initializer_list<std::pair<int, float>> runs) {
    std::vector<float> s = {0.0f, 0.0f};
    for (const auto& [length, value] : runs) s.insert(s.end(), static_cast<std::size_t>(length), value);
    return s;
}

TEST(PeakCandidates, RunsOfWminPointsOrLongerAreCandidates) {
    // Runs of 4, 5, 40 and 41 points between positive points; wmin 5. A long
    // run stays a candidate: the upper limit applies to the line's width.
    const auto s = secondDifference({{1, 1.0f},
                                     {4, -1.0f},
                                     {1, 1.0f},
                                     {5, -1.0f},
                                     {1, 1.0f},
                                     {40, -1.0f},
                                     {1, 1.0f},
                                     {41, -1.0f},
                                     {1, 1.0f}});
    const auto found = peaks::ScanPeakCandidates(s, 5);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].length, 5);
    EXPECT_EQ(found[0].position, 9);  // equal values: the first point of the run
    EXPECT_EQ(found[1].length, 40);
    EXPECT_EQ(found[1].position, 15);
    EXPECT_EQ(found[2].length, 41);
    EXPECT_EQ(found[2].position, 56);
}

TEST(PeakCandidates, RunOpenAtTheLastPointIsNoCandidate) {
    EXPECT_TRUE(peaks::ScanPeakCandidates(secondDifference({{1, 1.0f}, {6, -1.0f}}), 5).empty());
    const auto closed =
        peaks::ScanPeakCandidates(secondDifference({{1, 1.0f}, {6, -1.0f}, {1, 0.0f}}), 5);
    ASSERT_EQ(closed.size(), 1u);  // S = 0 ends a run
}

TEST(PeakCandidates, SmallestValueIsThePosition) {
    const auto found = peaks::ScanPeakCandidates(
        secondDifference({{1, 1.0f}, {2, -1.0f}, {1, -3.0f}, {1, -2.0f}, {1, -3.0f}, {1, 1.0f}}), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 6);
    EXPECT_EQ(found[0].length, 5);
}

TEST(PeakCandidates, WminZeroTakesEveryRunOfOnePointOrMore) {
    const auto found = peaks::ScanPeakCandidates(
        secondDifference({{1, 1.0f}, {1, -1.0f}, {2, 1.0f}, {1, -1.0f}, {1, 1.0f}}), 0);
    EXPECT_EQ(found.size(), 2u);
}

TEST(PeakCandidates, ScanStopsAtFiveThousandCandidates) {
    std::vector<float> s = {0.0f, 0.0f};
    for (int k = 0; k < 5100; ++k) {
        s.push_back(-1.0f);
        s.push_back(1.0f);
    }
    const auto found = peaks::ScanPeakCandidates(s, 1);
    ASSERT_EQ(found.size(), 5000u);
    EXPECT_EQ(found.back().position, 3 + 2 * 4999);
}

class PeakTestFit : public ::testing::Test {
protected:
    void SetUp() override {
        core::InitProgramDefaults();
        setTwoGaussians();
        for (int i = 1; i <= 3001; ++i) raw.push_back(PATTERN(1, i));
    }
    std::vector<float> raw;
};

// A and b of numpy.linalg.lstsq on [g, 1] over the same points
// (tools/peak_search_reference.py): A 71.936323, b 57.045108 at 20 degrees
// (w 17), A 52.405086, b 96.200056 at 30 degrees (w 21).
TEST_F(PeakTestFit, GaussianPlusConstantAsNumpyLstsq) {
    struct Case {
        int p, w;
        double area, background;
    };
    const Case cases[] = {{1001, 17, 71.936323, 57.045108}, {2001, 21, 52.405086, 96.200056}};
    for (const Case& c : cases) {
        const peaks::CandidateTest t = peaks::TestPeakCandidate(raw, 3001, c.p, c.w);
        const double s = 0.01 * c.w;
        EXPECT_NEAR(t.sigma, std::sqrt(c.background), 2e-3 * std::sqrt(c.background)) << c.p;
        EXPECT_NEAR(t.height, c.area * 0.9394372 / s, 2e-4 * c.area / s) << c.p;
    }
}

TEST_F(PeakTestFit, WindowMustLieWithinPointsTwoToN) {
    // w 4: h 6. The window p - 6..p + 6 must keep p - h >= 2 and p + h <= n.
    const int n = 3001;
    EXPECT_EQ(peaks::TestPeakCandidate(raw, n, 7, 4).sigma, 0.0f);
    EXPECT_GT(peaks::TestPeakCandidate(raw, n, 8, 4).sigma, 0.0f);
    EXPECT_GT(peaks::TestPeakCandidate(raw, n, n - 6, 4).sigma, 0.0f);
    EXPECT_EQ(peaks::TestPeakCandidate(raw, n, n - 5, 4).sigma, 0.0f);
}

TEST_F(PeakTestFit, BackgroundOfZeroOrBelowRejects) {
    for (float& v : raw) v -= 100.0f;  // background 0 around the peaks, below 0 with the fitted tails
    const peaks::CandidateTest t = peaks::TestPeakCandidate(raw, 3001, 1001, 17);
    EXPECT_EQ(t.sigma, 0.0f);
    EXPECT_EQ(t.height, 0.0f);
}

TEST_F(PeakTestFit, FineStepsSizeTheGaussianTableForTheRun) {
    // 0.001 degrees with runs of 400 points: a window of 1201 values.
    setPattern(19.0f, 0.001f, 2001, [](double x) { return 100.0 + gaussian(x, 20, 50, 0.4); });
    std::vector<float> fine;
    for (int i = 1; i <= 2001; ++i) fine.push_back(PATTERN(1, i));
    EXPECT_GT(peaks::TestPeakCandidate(fine, 2001, 1001, 400).height, 0.0f);
}

TEST(LineWidth, HalfHeightOnTheRawCounts) {
    // Noise-free lines on 100 counts, 201 points, the run length standing for
    // a run stretched by the smoothing. Hand values: the FWHM in steps, the
    // lower end 100 (Gaussians) or the Lorentzian's value at its window's ends.
    struct Case {
        bool lorentzian;
        double fwhm;
        double centre;
        int run;
        int width;
    };
    const Case cases[] = {
        {false, 4.0, 101, 16, 4},  // a sharp line: its width, not its run
        {false, 10.0, 101, 17, 10},
        {false, 20.0, 101, 18, 18},  // never wider than its run
        {true, 6.0, 101, 12, 6},     // lower end 100 + 1000 / (1 + 4 (36 / 6)^2) = 106.9
        {false, 2.4, 101, 15, 2},    // 2.4 steps in whole steps
        {false, 0.5, 101, 10, 1},    // at least one step
        // Measured from point 101 of a line centred at 103.3: half height is
        // halfway to the count there, 1000 exp(-4 ln 2 (2.3 / 8)^2) = 795.1
        // above the background, where the line is 8 sqrt(ln(1000 / 397.6) /
        // ln 2) = 9.2 steps wide.
        {false, 8.0, 103.3, 16, 9},
    };
    for (const Case& c : cases) {
        std::vector<float> r(201);
        for (int i = 1; i <= 201; ++i) {
            const double u = (i - c.centre) / c.fwhm;
            const double line = c.lorentzian ? 1.0 / (1.0 + 4.0 * u * u) : std::exp(-4.0 * std::log(2.0) * u * u);
            r[i - 1] = static_cast<float>(100.0 + 1000.0 * line);
        }
        EXPECT_EQ(peaks::MeasureLineWidth(r, 201, 101, c.run), c.width) << c.fwhm;
    }
    // A count at the candidate no higher than the window's lower end: the
    // run's length.
    EXPECT_EQ(peaks::MeasureLineWidth(std::vector<float>(201, 100.0f), 201, 101, 16), 16);
}

TEST(LineWidth, OnePointBelowHalfHeightDoesNotEndTheLine) {
    // A plateau of 600 counts over points 95..107 on 100, point 98 dipping to
    // 300 (below half height, 350); two points below end it.
    std::vector<float> r(201, 100.0f);
    for (int i = 95; i <= 107; ++i) r[i - 1] = 600.0f;
    r[98 - 1] = 300.0f;
    EXPECT_EQ(peaks::MeasureLineWidth(r, 201, 101, 20), 13);  // crossings at 94.5 and 107.5
    r[97 - 1] = 300.0f;
    EXPECT_EQ(peaks::MeasureLineWidth(r, 201, 101, 20), 9);  // 98.5 to 107.5
}

// Synthetic patterns with Poisson noise: per step, Gaussian and Lorentzian
// lines of FWHM 2, 3, 4, 6, 10 and 20 steps with net heights of 5 to 10^4
// standard deviations of a background rising from 50 to 500 counts, one line
// every 200 steps, each 0.3 step beside a grid point.
constexpr int kSpacing = 200;
constexpr double kWidths[] = {2, 3, 4, 6, 10, 20};
constexpr double kSigmas[] = {5, 20, 100, 1000, 10000};

struct SyntheticLine {
    double centre;  // point index, 1-based, fractional
    double fwhm;    // steps
    double sigmas;  // net height in standard deviations of the background
};

std::vector<SyntheticLine> setSyntheticPattern(double step, bool lorentzian, unsigned seed) {
    std::vector<SyntheticLine> lines;
    for (double f : kWidths)
        for (double sg : kSigmas) lines.push_back({kSpacing * (lines.size() + 1) + 1.3, f, sg});
    const int n = kSpacing * static_cast<int>(lines.size() + 1);
    auto background = [n](double i) { return 50.0 + 450.0 * (i - 1) / (n - 1); };
    std::mt19937_64 generator(seed);
    core::MSTEP(1) = n;
    core::CMIN(1) = 10.0f;
    core::CDIF(1) = static_cast<float>(step);
    core::CMAX(1) = static_cast<float>(10.0 + (n - 1) * step);
    for (int i = 1; i <= n; ++i) {
        double mean = background(i);
        for (const SyntheticLine& l : lines) {
            const double u = (i - l.centre) / l.fwhm;
            const double height = l.sigmas * std::sqrt(background(std::floor(l.centre)));
            mean += height * (lorentzian ? 1.0 / (1.0 + 4.0 * u * u) : std::exp(-4.0 * std::log(2.0) * u * u));
        }
        PATTERN(1, i) = static_cast<float>(std::poisson_distribution<long>(mean)(generator));
    }
    return lines;
}

// The search as it stood before lines were measured, from the same steps:
// runs of wmin..wmax points, each tested with a Gaussian of its own length.
std::vector<double> runLengthSearch() {
    const int n = core::MSTEP(1);
    const float step = core::CDIF(1);
    std::vector<float> x(n), y(n), d(n, 0.0f), s(n, 0.0f), raw(n);
    for (int i = 0; i < n; ++i) {
        x[i] = core::CMIN(1) + static_cast<float>(i) * step;
        y[i] = raw[i] = PATTERN(1, i + 1);
    }
    lib::SmoothPatternWindow(x.data(), y.data(), n, peaks::SRCHSMOOTH);
    for (int i = 1; i < n; ++i) d[i] = y[i - 1] - y[i];
    lib::SmoothPatternWindow(x.data(), d.data(), n, peaks::SRCHSMOOTH);
    for (int i = 2; i < n; ++i) s[i] = d[i - 1] - d[i];
    const int wmin = static_cast<int>(std::lround(peaks::SRCHMINFWHM / step));
    const int wmax = static_cast<int>(std::lround(peaks::SRCHMAXFWHM / step));
    std::vector<double> found;
    for (const peaks::PeakCandidate& c : peaks::ScanPeakCandidates(s, wmin)) {
        if (c.length > wmax) continue;
        const peaks::CandidateTest t = peaks::TestPeakCandidate(raw, n, c.position - 1, c.length);
        if (t.height > 0 && t.sigma > 0 && t.height >= peaks::SRCHSIGMA * t.sigma) found.push_back(c.position - 1);
    }
    return found;
}

// The peak of `found` (point indices) nearest to the line, or -1 when none
// lies within max(2, FWHM / 2) steps of its centre.
int peakOf(const std::vector<double>& found, const SyntheticLine& l) {
    int nearest = -1;
    for (int j = 0; j < static_cast<int>(found.size()); ++j)
        if (nearest < 0 || std::fabs(found[j] - l.centre) < std::fabs(found[nearest] - l.centre)) nearest = j;
    if (nearest >= 0 && std::fabs(found[nearest] - l.centre) > std::max(2.0, l.fwhm / 2)) return -1;
    return nearest;
}

// Peaks that belong to no line.
int falsePeaks(const std::vector<double>& found, const std::vector<SyntheticLine>& lines) {
    int count = 0;
    for (double p : found) {
        bool near = false;
        for (const SyntheticLine& l : lines) near = near || std::fabs(l.centre - p) <= std::max(2.0, l.fwhm / 2);
        if (!near) ++count;
    }
    return count;
}

class SyntheticSearch : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { core::InitProgramDefaults(); }
};

TEST_P(SyntheticSearch, FindsEveryLineAtItsApexWithItsWidth) {
    const double step = GetParam();
    int weakMissed = 0;
    for (bool lorentzian : {false, true}) {
        SCOPED_TRACE(lorentzian ? "Lorentzian lines" : "Gaussian lines");
        const std::vector<SyntheticLine> lines =
            setSyntheticPattern(step, lorentzian, static_cast<unsigned>(std::lround(38 + 1000 * step)));
        const std::vector<double> before = runLengthSearch();
        const int m = peaks::FindPeaks();
        std::vector<double> found;
        for (int j = 1; j <= m; ++j) found.push_back((PEAKS(1, j) - core::CMIN(1)) / step + 1.0);
        for (const SyntheticLine& l : lines) {
            SCOPED_TRACE("FWHM " + std::to_string(l.fwhm) + " steps, " + std::to_string(l.sigmas) + " sigma");
            // Lines on the upper limit itself fall on either side of it with
            // the noise of their measured width.
            const double fwhm = l.fwhm * step;
            const bool inRange = fwhm >= peaks::SRCHMINFWHM - 1e-6 && fwhm < peaks::SRCHMAXFWHM - 1e-6;
            const int j = peakOf(found, l);
            if (l.sigmas < 20) {
                // A line of 5 sigma sits on counts that fluctuate by 1 sigma
                // per point: now and then they move its candidate or hide it.
                // It is never lost where the run-length search finds it.
                if (inRange && j < 0) ++weakMissed;
                EXPECT_FALSE(j < 0 && peakOf(before, l) >= 0);
                continue;
            }
            if (inRange) {
                EXPECT_GE(j, 0);
            }
            if (j < 0 || fwhm > peaks::SRCHMAXFWHM) continue;
            // The apex is the smallest second difference of the smoothed
            // counts: on a line wider than 4 steps and weaker than 1000 sigma
            // its curvature is small beside the counting noise, and the apex
            // strays by up to FWHM / 6 steps more (numpy, 16 seeds: 3.3 steps
            // at FWHM 20 and 20 sigma).
            const double apexTolerance = l.fwhm <= 4 || l.sigmas >= 1000 ? 1.0 : 1.0 + l.fwhm / 6;
            EXPECT_LE(std::fabs(found[j] - l.centre), apexTolerance);
            // A Lorentzian's flank at half height falls by height / FWHM per
            // step: at 20 sigma one standard deviation of the counts (height
            // / 20) moves each crossing by FWHM / 20 steps.
            const double tolerance = lorentzian && l.sigmas < 100 ? 0.2 : 0.1;
            EXPECT_LE(std::fabs(PEAKS(3, j + 1) / step - l.fwhm), std::max(1.0, tolerance * l.fwhm) + 1e-3);
        }
        EXPECT_LE(falsePeaks(found, lines), falsePeaks(before, lines));
    }
    EXPECT_LE(weakMissed, 2) << "of the 5-sigma lines of both patterns";
}

INSTANTIATE_TEST_SUITE_P(Steps, SyntheticSearch, ::testing::Values(0.005, 0.01, 0.02, 0.03));

TEST(PeakSearchWidth, BroadLineAboveTheLargestFwhmIsRejected) {
    // A strong Gaussian on 100 counts at a step of 0.01: its run is a
    // candidate whatever its length, its width decides.
    struct Case {
        double fwhm;
        int found;
    };
    // 0.30: found with the width of its run, 29 points (numpy); 0.45 and
    // 0.60: runs of more than 40 points, lines wider than that.
    const Case cases[] = {{0.30, 1}, {0.45, 0}, {0.60, 0}};
    for (const Case& c : cases) {
        core::InitProgramDefaults();
        setPattern(10.0f, 0.01f, 3001, [&c](double x) { return 100.0 + gaussian(x, 25, 500, c.fwhm); });
        EXPECT_EQ(peaks::FindPeaks(), c.found) << c.fwhm;
        if (c.found == 1) {
            EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.01f * 29) << c.fwhm;
        }
    }
}

TEST(PeakSearchWidth, StrongSharpLinesOfALaboratoryPlate) {
    // One pseudo-Voigt line of 2 to 4 steps at 0.01 degrees (narrower than
    // the smallest FWHM, 5 steps) on 150 counts: found at its apex with its
    // own width, however strong (numpy: tools/peak_search_reference.py). The
    // smoothing stretches its run to about 16 points, whose test fit leaves
    // the strong ones no positive background.
    for (double eta : {0.0, 0.3, 0.5})
        for (double fwhm : {2.0, 3.0, 4.0})
            for (double height : {500.0, 8457.0, 30000.0}) {
                core::InitProgramDefaults();
                setPattern(20.0f, 0.01f, 4000, [&](double x) {
                    const double u = (x - 40.003) / (0.01 * fwhm);
                    return 150.0 + height * (eta / (1 + 4 * u * u) + (1 - eta) * std::exp(-4 * std::log(2.0) * u * u));
                });
                ASSERT_EQ(peaks::FindPeaks(), 1) << eta << " " << fwhm << " " << height;
                EXPECT_NEAR(PEAKS(1, 1), 40.0f, 1e-3f) << eta << " " << fwhm << " " << height;
                EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.01f * static_cast<float>(fwhm)) << eta << " " << fwhm << " " << height;
            }
}

}  // namespace
}  // namespace peakstest
