// The fits without a started program: each works on the range it is given
// and returns what its command shows (the error that ended it, or that its
// results were written, and the warning), showing no box and choosing no
// curve itself. The pattern is one pseudo-Voigt line at 30 degrees on a
// sloping background, written here from its formula.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "display/state.h"
#include "peaks/one_by_one_fit.h"
#include "peaks/peak_list_runs.h"
#include "peaks/single_peak_fit.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "tests/peaks/model_pattern.h"
#include "tests/peaks/wavelength_guard.h"

namespace {

using peaks::PEAKS;

constexpr double kPosition = 30.0;

using peakstest::pseudoVoigt;

class FitOutcome : public ::testing::Test {
protected:
    void SetUp() override {
        // The interaction logs start empty.
        platform::intercept::Off();
        platform::intercept::On();
        peaks::ResetStartValues();
        // Widths and shapes of one line: the laws' constant terms alone.
        peaks::IFWHMMODE = 2;
        peaks::ISHAPEMODE = 2;
        core::XAXISMODE = 1;
        peakstest::WriteModelPattern({20.0f, 0.02f, 1001, 40.0f}, [](double x) {
            return 50.0 + 2.0 * (x - 20.0) + pseudoVoigt(x, 200.0, kPosition, 0.25, 0.5);
        });
        PEAKS.fill(0.0f);
        peaks::NPEAKS = 0;
        display::PLOTSELECT = 1;
    }
    void TearDown() override {
        // The engines ask nothing and show no box: that is their command's.
        EXPECT_TRUE(platform::intercept::Boxes().empty());
        EXPECT_EQ(platform::intercept::PendingAnswers(), 0);
        EXPECT_EQ(display::PLOTSELECT, 1);
        peaks::NPEAKS = 0;
    }

    peakstest::WavelengthGuard wavelengths;
};

constexpr peaks::ShownRange kAroundThePeak = {29.0f, 31.0f};
constexpr peaks::ShownRange kRisingBackground = {20.5f, 21.5f};  // its highest point last: no fit

TEST_F(FitOutcome, EachFitReportsItsEndToItsCommand) {
    struct Case {
        const char* name;
        std::vector<float> list;
        peaks::ShownRange shown;
        int fit;  // 1 one by one, 2 together
        bool written;
        std::string error;
    };
    const Case cases[] = {
        {"one by one, empty list", {}, kAroundThePeak, 1, false, ""},
        {"one by one, none in the range", {25.0f}, kAroundThePeak, 1, true, ""},
        {"one by one", {30.02f}, kAroundThePeak, 1, true, ""},
        {"together, empty list", {}, kAroundThePeak, 2, false, ""},
        {"together, none in the range", {25.0f}, kAroundThePeak, 2, false, ""},
        {"together", {30.02f}, kAroundThePeak, 2, true, ""},
    };
    for (const Case& c : cases) {
        PEAKS.fill(0.0f);
        peaks::NPEAKS = static_cast<int>(c.list.size());
        for (int j = 1; j <= peaks::NPEAKS; ++j) PEAKS(1, j) = c.list[j - 1];
        const peaks::PeakFitOutcome o =
            c.fit == 1 ? peaks::FitPeaksOneByOne(c.shown) : peaks::FitMultiplePeaks(c.shown);
        EXPECT_EQ(o.written, c.written) << c.name;
        EXPECT_EQ(o.error, c.error) << c.name;
        EXPECT_EQ(o.warning, "") << c.name;
        if (!c.written) continue;
        if (c.list.front() > c.shown.lo) {
            EXPECT_NEAR(PEAKS(1, 1), kPosition, 2e-3) << c.name;
        } else {
            EXPECT_EQ(PEAKS(1, 1), c.list.front()) << c.name;  // outside the range: not fitted
        }
    }
}

TEST_F(FitOutcome, SinglePeakIsListedUntilItsCommandUndoesIt) {
    const peaks::SinglePeakFit fit = peaks::FitSinglePeak(kAroundThePeak);
    ASSERT_TRUE(fit.outcome.written);
    EXPECT_EQ(fit.outcome.error, "");
    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_NEAR(PEAKS(1, 1), kPosition, 2e-3);
    EXPECT_TRUE(fit.change.appended);
    peaks::UndoSinglePeakFit(fit.change);
    EXPECT_EQ(peaks::NPEAKS, 0);
}

TEST_F(FitOutcome, FitsThatMakeNoFitChangeNothing) {
    const peaks::SinglePeakFit single = peaks::FitSinglePeak(kRisingBackground);
    EXPECT_FALSE(single.outcome.written);
    EXPECT_EQ(single.outcome.error, "Peak fit error");
    EXPECT_EQ(peaks::NPEAKS, 0);

    float marked = std::numeric_limits<float>::quiet_NaN();
    const peaks::PeakFitOutcome none = peaks::FitManualPeak(kAroundThePeak, marked);
    EXPECT_FALSE(none.written);
    EXPECT_EQ(none.error, "Peak fit error");
    EXPECT_TRUE(std::isnan(marked));
}

TEST_F(FitOutcome, MarkedPeakGetsItsFittedPosition) {
    float marked = 30.02f;
    const peaks::PeakFitOutcome o = peaks::FitManualPeak(kAroundThePeak, marked);
    EXPECT_TRUE(o.written);
    EXPECT_EQ(o.error, "");
    EXPECT_NEAR(marked, kPosition, 2e-3);
    EXPECT_NEAR(peaks::MANINT, 200.0, 0.5);
    EXPECT_EQ(peaks::NPEAKS, 0);
}

}  // namespace
