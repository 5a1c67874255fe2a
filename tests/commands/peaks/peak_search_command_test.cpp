// The peak search command in the running program: list, listing, menus,
// current column, redraw.
#include "peaks/peak_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/peaks.h"
#include "core/start_values.h"
#include "core/state.h"
#include "display/state.h"
#include "lib/smoothing.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "tests/peaks/search_patterns.h"
#include "support/program_fixture.h"

namespace peakstest {
namespace {

using core::PATTERN;
using peaks::PEAKS;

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
    commands::SearchPeaks();
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_NEAR(PEAKS(1, 1), 20.0f, 1e-4f);
    EXPECT_NEAR(PEAKS(1, 2), 30.0f, 1e-4f);
    EXPECT_EQ(PEAKS(2, 1), PATTERN(1, 1001));
    EXPECT_EQ(PEAKS(2, 2), PATTERN(1, 2001));
    // The lines' own FWHMs, not their runs of 17 and 21 points.
    EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.01f * 10);
    EXPECT_FLOAT_EQ(PEAKS(3, 2), 0.01f * 20);
    for (int r = 4; r <= peaks::kPeakRows; ++r) {
        EXPECT_EQ(PEAKS(r, 1), 0.0f) << r;
        EXPECT_EQ(PEAKS(r, 2), 0.0f) << r;
    }
    // d = 1.5406 / (2 sin 10 deg) = 4.43598, 1.5406 / (2 sin 15 deg) = 2.97621.
    const std::vector<std::string> expected = {
        "  1    20.000    4.4360       570     0.100",
        "  2    30.000    2.9762       335     0.200",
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
    commands::SearchPeaks();
    EXPECT_EQ(peaks::NPEAKS, 0);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTMODE, 1);
    for (unsigned id : {630u, 631u, 633u, 670u})
        EXPECT_TRUE(grayed(id)) << id;  // nothing is grayed or enabled
}

TEST_F(PeakSearchCommand, HeightOfExactlySigmaFactorTimesSigmaIsAccepted) {
    setTwoGaussians();
    // The 20-degree peak's test fit at its own width of 10 points (its run of
    // 17 points fits a lower background and passes a higher factor), and the
    // factors around height / sigma.
    std::vector<float> raw;
    for (int i = 1; i <= 3001; ++i) raw.push_back(PATTERN(1, i));
    const peaks::CandidateTest t = peaks::TestPeakCandidate(raw, 3001, 1001, 10);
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
    commands::SearchPeaks();
    EXPECT_EQ(peaks::NPEAKS, 1000);
    const auto shown = listing();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().substr(0, 3), "***");
    EXPECT_EQ(shown[shown.size() - 2].substr(0, 3), "999");
    EXPECT_NEAR(PEAKS(1, 1000), 10.075f + 0.15f * 999, 0.011f);
}

}  // namespace
}  // namespace peakstest
