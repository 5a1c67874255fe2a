// The second-derivative peak search: candidate runs, the Gaussian test fit,
// and the search command in the running program (list, listing, menus,
// current column, redraw).
#include "peaks/peak_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "display/state.h"
#include "peaks/commands.h"
#include "peaks/state.h"
#include "window/program_fixture.h"

namespace peakstest {
namespace {

using core::PATTERN;
using peaks::PEAKS;

// Unit-area Gaussian of the given FWHM, in counts per degree.
double gaussian(double x, double centre, double area, double fwhm) {
    return area * 2.0 * std::sqrt(std::log(2.0) / M_PI) / fwhm *
           std::exp(-4.0 * std::log(2.0) * (x - centre) * (x - centre) / (fwhm * fwhm));
}

// Column 1 on the grid cmin + (i - 1) step, i = 1..n.
template <typename F>
void setPattern(float cmin, float step, int n, F counts) {
    core::MSTEP(1) = n;
    core::CMIN(1) = cmin;
    core::CDIF(1) = step;
    core::CMAX(1) = cmin + static_cast<float>(n - 1) * step;
    for (int i = 1; i <= n; ++i)
        PATTERN(1, i) = static_cast<float>(counts(cmin + (i - 1) * static_cast<double>(step)));
}

// The two Gaussians of area 50 at 20 (FWHM 0.1) and 30 degrees (FWHM 0.2) on
// 100 counts, 10 to 40 degrees at 0.01.
void setTwoGaussians() {
    setPattern(10.0f, 0.01f, 3001,
               [](double x) { return 100.0 + gaussian(x, 20, 50, 0.1) + gaussian(x, 30, 50, 0.2); });
}

// S(1..n) from runs: each pair is (length, value), filled in order from S(3).
std::vector<float> secondDifference(std::initializer_list<std::pair<int, float>> runs) {
    std::vector<float> s = {0.0f, 0.0f};
    for (const auto& [length, value] : runs) s.insert(s.end(), static_cast<std::size_t>(length), value);
    return s;
}

TEST(PeakCandidates, RunsOfExactlyWminAndWmaxPointsAreCandidates) {
    // Runs of 4, 5, 40 and 41 points between positive points; wmin 5, wmax 40.
    const auto s = secondDifference({{1, 1.0f},
                                     {4, -1.0f},
                                     {1, 1.0f},
                                     {5, -1.0f},
                                     {1, 1.0f},
                                     {40, -1.0f},
                                     {1, 1.0f},
                                     {41, -1.0f},
                                     {1, 1.0f}});
    const auto found = peaks::ScanPeakCandidates(s, 5, 40);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].length, 5);
    EXPECT_EQ(found[0].position, 9);  // equal values: the first point of the run
    EXPECT_EQ(found[1].length, 40);
    EXPECT_EQ(found[1].position, 15);
}

TEST(PeakCandidates, RunOpenAtTheLastPointIsNoCandidate) {
    EXPECT_TRUE(peaks::ScanPeakCandidates(secondDifference({{1, 1.0f}, {6, -1.0f}}), 5, 40).empty());
    const auto closed =
        peaks::ScanPeakCandidates(secondDifference({{1, 1.0f}, {6, -1.0f}, {1, 0.0f}}), 5, 40);
    ASSERT_EQ(closed.size(), 1u);  // S = 0 ends a run
}

TEST(PeakCandidates, SmallestValueIsThePosition) {
    const auto found = peaks::ScanPeakCandidates(
        secondDifference({{1, 1.0f}, {2, -1.0f}, {1, -3.0f}, {1, -2.0f}, {1, -3.0f}, {1, 1.0f}}), 0, 10);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 6);
    EXPECT_EQ(found[0].length, 5);
}

TEST(PeakCandidates, WminZeroTakesEveryRunOfOnePointOrMore) {
    const auto found = peaks::ScanPeakCandidates(
        secondDifference({{1, 1.0f}, {1, -1.0f}, {2, 1.0f}, {1, -1.0f}, {1, 1.0f}}), 0, 3);
    EXPECT_EQ(found.size(), 2u);
}

TEST(PeakCandidates, ScanStopsAtFiveThousandCandidates) {
    std::vector<float> s = {0.0f, 0.0f};
    for (int k = 0; k < 5100; ++k) {
        s.push_back(-1.0f);
        s.push_back(1.0f);
    }
    const auto found = peaks::ScanPeakCandidates(s, 1, 1);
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

class PeakSearchCommand : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        core::InitProgramDefaults();
        display::PLOTMODE = 0;
        for (unsigned id : {630u, 631u, 633u, 670u})
            platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | platform::MF_GRAYED);
    }
    std::vector<std::string> listing() {
        std::vector<std::string> all = lines(window::HWNDIO);
        while (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
};

TEST_F(PeakSearchCommand, TwoGaussiansGiveTwoPeaksAtTheirApex) {
    setTwoGaussians();
    // Stale values of an earlier list in rows 4 to 8 do not survive.
    for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, 1) = PEAKS(r, 2) = 9.0f;
    peaks::NPEAKS = 7;
    peaks::SearchPeaks();
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_NEAR(PEAKS(1, 1), 20.0f, 1e-4f);
    EXPECT_NEAR(PEAKS(1, 2), 30.0f, 1e-4f);
    EXPECT_EQ(PEAKS(2, 1), PATTERN(1, 1001));
    EXPECT_EQ(PEAKS(2, 2), PATTERN(1, 2001));
    // Run lengths 17 and 21 of the float64 re-computation.
    EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.01f * 17);
    EXPECT_FLOAT_EQ(PEAKS(3, 2), 0.01f * 21);
    for (int r = 4; r <= peaks::kPeakRows; ++r) {
        EXPECT_EQ(PEAKS(r, 1), 0.0f) << r;
        EXPECT_EQ(PEAKS(r, 2), 0.0f) << r;
    }
    // d = 1.5406 / (2 sin 10 deg) = 4.43598, 1.5406 / (2 sin 15 deg) = 2.97621.
    const std::vector<std::string> expected = {
        "  1    20.000    4.4360       570     0.170",
        "  2    30.000    2.9762       335     0.210",
    };
    const auto shown = listing();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()), expected);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTMODE, 1);  // the redraw request
    for (unsigned id : {630u, 631u, 633u, 670u}) EXPECT_FALSE(grayed(id)) << id;
}

TEST_F(PeakSearchCommand, FewerThanThreePointsFindNothing) {
    setPattern(10.0f, 0.01f, 2, [](double) { return 100.0; });
    peaks::NPEAKS = 5;
    peaks::SearchPeaks();
    EXPECT_EQ(peaks::NPEAKS, 0);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTMODE, 1);
    for (unsigned id : {630u, 631u, 633u, 670u})
        EXPECT_TRUE(grayed(id)) << id;  // nothing is grayed or enabled
}

TEST_F(PeakSearchCommand, HeightOfExactlySigmaFactorTimesSigmaIsAccepted) {
    setTwoGaussians();
    // The 20-degree peak's test fit, and the factors around height / sigma.
    std::vector<float> raw;
    for (int i = 1; i <= 3001; ++i) raw.push_back(PATTERN(1, i));
    const peaks::CandidateTest t = peaks::TestPeakCandidate(raw, 3001, 1001, 17);
    float factor = t.height / t.sigma;
    while (factor * t.sigma > t.height) factor = std::nextafter(factor, 0.0f);
    while (std::nextafter(factor, 1e9f) * t.sigma <= t.height) factor = std::nextafter(factor, 1e9f);
    ASSERT_EQ(factor * t.sigma, t.height);  // exactly at the limit
    peaks::SRCHSIGMA = factor;
    ASSERT_EQ(peaks::FindPeaks(), 1);  // the 30-degree peak is weaker in sigma units
    EXPECT_NEAR(PEAKS(1, 1), 20.0f, 1e-4f);
    peaks::SRCHSIGMA = std::nextafter(factor, 1e9f);
    EXPECT_EQ(peaks::FindPeaks(), 0);
}

TEST_F(PeakSearchCommand, StopsAtOneThousandPeaksAndTheListingShowsAsterisks) {
    // 1333 narrow peaks every 15 points, no smoothing, every run a candidate.
    setPattern(10.0f, 0.01f, 20000, [](double x) {
        const double k = std::round((x - 10.075) / 0.15);
        return 100.0 + gaussian(x, 10.075 + 0.15 * k, 20, 0.05);
    });
    peaks::SRCHSMOOTH = 1;
    peaks::SRCHMINFWHM = 0.001f;
    peaks::SearchPeaks();
    EXPECT_EQ(peaks::NPEAKS, 1000);
    const auto shown = listing();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().substr(0, 3), "***");
    EXPECT_EQ(shown[shown.size() - 2].substr(0, 3), "999");
    EXPECT_NEAR(PEAKS(1, 1000), 10.075f + 0.15f * 999, 0.011f);
}

}  // namespace
}  // namespace peakstest
