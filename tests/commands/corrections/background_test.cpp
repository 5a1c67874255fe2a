// The background store (clear, refined), its scaling and subtraction, the
// crystallinity, and the dialogs 1170, 310 and 313.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/corrections.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/background.h"
#include "corrections/state.h"
#include "dialogs/background_dialogs.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using core::PATTERN;

constexpr int kPoints = 3501;  // 10 to 80 degrees in steps of 0.02

// The patterns of tools/background_reference.py.
double observedAt(double t) {
    // Two narrow peaks at 28.4 and 47.3 on a level that swings slowly between 150 and 250. The
    // background below stays between 110 and 190, so the ratio of the two varies along the pattern
    // and the smallest one lies at a definite point.
    return 200 + 1000 * std::exp(-std::pow((t - 28.4) / 0.15, 2)) + 600 * std::exp(-std::pow((t - 47.3) / 0.2, 2)) +
           50 * std::sin(t / 7);
}
double backgroundAt(double t) { return 150 + 40 * std::cos(t / 11); }
// Point 1 is at 10 and point 3501 at 80. The position is computed in float, so the counts are
// evaluated at float positions and not at ideal decimal ones.
float gridX(int i) { return 10.0f + static_cast<float>(i - 1) * 0.02f; }
float observed(int i) { return static_cast<float>(observedAt(gridX(i))); }
float background(int i) { return static_cast<float>(backgroundAt(gridX(i))); }

// Fixture with an observed pattern in column 1, a background in column 2 and the marker -7 in
// column 3, all on one grid. Most commands here work in place on column 2, so a test that runs one
// repeatedly has to refill that column before each run.
class Background : public correctionstest::Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dialogs::RegisterBackgroundDialogTemplates();
        setColumn(1, 10.0f, 0.02f, kPoints, observed);
        setColumn(2, 10.0f, 0.02f, kPoints, background);
        setColumn(3, 10.0f, 0.02f, kPoints, [](int) { return -7.0f; });
        for (unsigned id : {589u, 1196u, 591u, 640u, 595u, 596u, 691u})
            EnableMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | MF_GRAYED);
        boxesAtStart = intercept::Boxes().size();
    }
    void TearDown() override {
        // These three values survive even the program's start values, as a test below shows, so
        // they have to be cleared by hand or they would reach the next test.
        corrections::CRYSTLO = corrections::CRYSTHI = corrections::CRYSTALLINITY = 0.0f;
        Corrections::TearDown();
    }
    // Uses a single pair, so a second call replaces the first region. Limits such as 35.01 and
    // 38.01 lie halfway between grid points, so no test depends on whether a point exactly on a
    // limit is excluded.
    static void exclude(float lo, float hi) {
        corrections::EXCLLOW(7) = lo;  // any of the 25 pairs counts
        corrections::EXCLHIGH(7) = hi;
    }
    std::size_t newBoxes() const { return intercept::Boxes().size() - boxesAtStart; }
    static const intercept::BoxRecord& lastBox() { return intercept::Boxes().back(); }

    std::size_t boxesAtStart = 0;
};

// ------------------------------------------------------------------ store

TEST_F(Background, RefinedBackgroundAgreesWithNumpyInsideItsRangeAndIsZeroOutside) {
    corrections::BKGNTERMS = 4;
    corrections::BKGMIN2TH = 15.0f;
    corrections::BKGMAX2TH = 70.0f;
    peaks::BKGPAR.fill(0.0f);
    peaks::BKGPAR(1) = 100.0f;
    peaks::BKGPAR(2) = -20.0f;
    peaks::BKGPAR(3) = 5.0f;
    peaks::BKGPAR(4) = 2.0f;
    peaks::BKGPAR(5) = 999.0f;  // beyond the number of terms: unused
    // Column 1 is made shorter than column 2, 3000 points against 3501, so the test can see that
    // the command takes its length from column 1. The last point is then at 69.98, still inside
    // the fitted range.
    setColumn(1, 10.0f, 0.02f, 3000, observed);
    core::ICUR = 1;
    forgetRedraw();
    commands::ApplyRefinedBackground();
    // numpy.polynomial.chebyshev.chebval at u = 2 (x - 15) / 55 - 1
    // (tools/background_reference.py).
    const struct {
        int i;
        float value;
    } picks[] = {{251, 123.0f}, {501, 118.58527f}, {1626, 95.0f}, {2658, 84.50137f}, {3000, 86.98692f}};
    // Two picks can be checked by hand. Point 251 is at 15, u = -1, and gives 100 + 20 + 5 - 2 =
    // 123. Point 1626 is at 42.5, u = 0, where only the first and third terms remain: 100 - 5 =
    // 95. The unused fifth coefficient would add 999 at both.
    for (const auto& p : picks) EXPECT_NEAR(PATTERN(2, p.i), p.value, 2e-4f * p.value) << p.i;
    EXPECT_EQ(PATTERN(2, 250), 0.0f) << "below the fitted range: no extrapolation";
    EXPECT_EQ(PATTERN(2, 1), 0.0f);
    EXPECT_EQ(PATTERN(2, 3001), background(3001)) << "beyond MSTEP(1) untouched";
    for (int k : {2, 3}) {
        EXPECT_EQ(core::MSTEP(k), 3000) << k;
        EXPECT_EQ(core::CMIN(k), 10.0f) << k;
        EXPECT_EQ(core::CDIF(k), 0.02f) << k;
        EXPECT_EQ(core::CMAX(k), core::CMAX(1)) << k;
    }
    EXPECT_EQ(core::ICUR, 2);
    EXPECT_EQ(display::PLOTSELECT, 2);
    for (unsigned id : {595u, 596u, 691u, 589u, 1196u, 591u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    EXPECT_TRUE(redrawRequested());
}

TEST_F(Background, RefinedBackgroundBeforeAnyFitIsZeroWithTheItemsEnabled) {
    corrections::BKGNTERMS = 0;
    corrections::BKGMIN2TH = corrections::BKGMAX2TH = 0.0f;
    setColumn(1, 0.0f, 0.02f, 100, observed);  // x = 0 lies inside the range 0 to 0
    commands::ApplyRefinedBackground();
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(PATTERN(2, i), 0.0f) << i;
    for (unsigned id : {595u, 596u, 691u, 589u, 1196u, 591u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    // A range of one point with terms: nothing to map onto -1..1, no NaN.
    corrections::BKGNTERMS = 3;
    // A coefficient of 5 would show at point 1, which lies at x = 0 and so inside the range, if
    // the terms were evaluated there.
    peaks::BKGPAR(1) = 5.0f;
    commands::ApplyRefinedBackground();
    EXPECT_EQ(PATTERN(2, 1), 0.0f);
}

TEST_F(Background, ClearEmptiesColumnTwoAndTheCoefficientsOnly) {
    // core::kPoints is the last point cleared by the command and not this file's kPoints of 3501.
    // Marking it shows that the whole column is emptied and not only the part in use.
    PATTERN(2, core::kPoints) = 3.0f;
    peaks::BKGPAR(15) = 1.0f;
    patternfit::FITBKGR(1) = 2.0f;
    corrections::BKGNTERMS = 5;
    corrections::BKGMIN2TH = 12.0f;
    // From here on the test sets values that the command must leave alone, each different from
    // what a load or a subtraction would store.
    corrections::BKGTYPE = 4;
    display::PLOTSELECT = 5;
    core::ICUR = 3;
    EnableMenuItem(window::HMENUMAIN, 589, MF_BYCOMMAND | MF_ENABLED);
    forgetRedraw();
    commands::ClearBackground();
    for (int i = 1; i <= core::kPoints; ++i) ASSERT_EQ(PATTERN(2, i), 0.0f) << i;
    EXPECT_EQ(peaks::BKGPAR(15), 0.0f);
    EXPECT_EQ(patternfit::FITBKGR(1), 0.0f);
    EXPECT_EQ(corrections::BKGNTERMS, 5);
    EXPECT_EQ(corrections::BKGMIN2TH, 12.0f);
    EXPECT_EQ(corrections::BKGTYPE, 4);
    EXPECT_EQ(core::MSTEP(2), kPoints);
    EXPECT_EQ(PATTERN(3, 1), -7.0f);
    EXPECT_EQ(display::PLOTSELECT, 5);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_FALSE(grayed(589));
    EXPECT_FALSE(redrawRequested()) << "a plain repaint, not the redraw request";
}

// ------------------------------------------------------------------ scaling

void answerScale(const std::string& factor) {
    // The factor is captured by copy, as the dialog opens only after this helper has returned. An
    // empty string stands for Cancel, so a blank field has to be typed as a space.
    intercept::AnswerDialog(310, [factor](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, 311), "1") << "always proposes 1";
        if (factor.empty()) {
            PressDlgButton(d, IDCANCEL);
            return;
        }
        SetDlgItemText(d, 311, factor);
        PressDlgButton(d, IDOK);
    });
}

TEST_F(Background, ScaleTouchesThePatternAtTheSmallestRatio) {
    exclude(35.01f, 38.01f);
    // The background is about 110 here, so this point alone would give a ratio below 0.01 and
    // press the whole background down if it were counted.
    PATTERN(1, 1300) = 1.0f;  // inside the excluded region: no ratio of it counts
    corrections::BKGSCALE = 7.0f;  // never proposed
    // The command scales in two stages: first by the smallest ratio, then by the factor from the
    // dialog. Answering 1 leaves the result of the first stage visible.
    answerScale("1");
    commands::ScaleBackground();
    // Smallest observed / background over the usable points, 0.8235946 at point
    // 3270 (tools/background_reference.py).
    EXPECT_NEAR(PATTERN(2, 3270) / background(3270), 0.8235946f, 1e-6f);
    // Where the ratio is smallest, the lifted background equals the observed count, so nothing
    // remains after the subtraction.
    EXPECT_NEAR(PATTERN(3, 3270), 0.0f, 1e-4f);
    float smallest = 1.0e30f;
    for (int i = 1; i <= kPoints; ++i) {
        // Excluded points are set to 0 in column 3 whatever their counts, so they are checked
        // apart. The others must not fall below 0 by more than float rounding, since the
        // background only touches the pattern.
        const bool excluded = gridX(i) > 35.01f && gridX(i) < 38.01f;
        if (excluded) {
            ASSERT_EQ(PATTERN(3, i), 0.0f) << i;
            continue;
        }
        smallest = std::min(smallest, PATTERN(3, i));
    }
    EXPECT_GE(smallest, -1e-4f);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
}

TEST_F(Background, ScaleCancelledOrNotPositiveKeepsTheFirstFactor) {
    // The background is half the pattern, so the first stage doubles it at each point. That change
    // stays even after Cancel, while column 3 and the current column keep their values. The answer
    // " " is a blank field confirmed with OK, which counts as not positive.
    for (const std::string& answer : {std::string(), std::string("0"), std::string("-2"), std::string(" ")}) {
        SCOPED_TRACE(answer);
        setColumn(2, 10.0f, 0.02f, kPoints, [](int i) { return observed(i) / 2.0f; });
        setColumn(3, 10.0f, 0.02f, kPoints, [](int) { return -7.0f; });
        core::ICUR = 1;
        answerScale(answer);
        commands::ScaleBackground();
        EXPECT_FLOAT_EQ(PATTERN(2, 77), observed(77)) << "lifted by the smallest ratio, 2";
        EXPECT_EQ(PATTERN(3, 77), -7.0f);
        EXPECT_EQ(core::ICUR, 1);
        EXPECT_EQ(display::PLOTSELECT, 5);
    }
    // A factor that would overflow the counts is no factor.
    setColumn(2, 10.0f, 0.02f, kPoints, [](int i) { return observed(i) / 2.0f; });
    // Counts of 150 and more times 1e38 exceed the float range of about 3.4e38, so the factor is
    // dropped and only the first stage remains.
    answerScale("1e38");
    commands::ScaleBackground();
    EXPECT_FLOAT_EQ(PATTERN(2, 77), observed(77));
    // A factor of 2 doubles the lifted background.
    setColumn(2, 10.0f, 0.02f, kPoints, [](int i) { return observed(i) / 2.0f; });
    answerScale("2");
    commands::ScaleBackground();
    EXPECT_FLOAT_EQ(PATTERN(2, 77), 2.0f * observed(77));
    // The background is now twice the pattern, so the difference is the pattern with its sign
    // reversed. It is kept negative.
    EXPECT_FLOAT_EQ(PATTERN(3, 77), -observed(77));
}

TEST_F(Background, ScaleWithoutAnyPointAboveZeroKeepsFactorOne) {
    // With all counts at 0 the smallest ratio would be 0 and would wipe out the background. Such
    // ratios do not count, so the first factor stays 1 and the subtraction yields the negative
    // background.
    setColumn(1, 10.0f, 0.02f, kPoints, [](int) { return 0.0f; });
    answerScale("1");
    commands::ScaleBackground();
    EXPECT_EQ(PATTERN(2, 5), background(5));
    EXPECT_EQ(PATTERN(3, 5), -background(5));
}

// Types the interval, picks the method and confirms.
void answerInterval(const std::string& lo, const std::string& hi, int method) {
    // The method is 1 for the simple average, 2 for the weighted one and 0 for Cancel. The
    // expectations inside run when the dialog opens, before anything is typed, so they check the
    // proposed values and not those of this call.
    intercept::AnswerDialog(313, [=](Handle d) {
        EXPECT_EQ(IsDlgButtonChecked(d, 317), BST_CHECKED) << "simple average preselected";
        EXPECT_EQ(IsDlgButtonChecked(d, 316), BST_UNCHECKED);
        EXPECT_EQ(GetDlgItemText(d, 314), "10") << "the whole background range";
        EXPECT_EQ(GetDlgItemText(d, 315), "80");
        SetDlgItemText(d, 314, lo);
        SetDlgItemText(d, 315, hi);
        if (method == 2) {
            CheckRadioButton(d, 316, 317, 316);
            // CheckRadioButton only moves the mark. The press sends the click as well, as a user's
            // choice would.
            PressDlgButton(d, 316);
        }
        PressDlgButton(d, method == 0 ? IDCANCEL : IDOK);
    });
}

TEST_F(Background, IntervalFactorsAgreeWithNumpy) {
    // Final factor on the original background, simple sum ratio and weighted
    // reciprocal sum ratio over 25.01..55.01 without 35.01..38.01; and the
    // preliminary ratio over every usable point (tools/background_reference.py).
    const struct {
        int method;
        float factor;
    } cases[] = {{1, 1.6692834f}, {2, 1.5412716f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        exclude(35.01f, 38.01f);
        // The run before scaled column 2 in place, so the original is put back; the expected
        // factors refer to it.
        setColumn(2, 10.0f, 0.02f, kPoints, background);
        // The background is already lifted by the preliminary factor when the interval ratio is
        // taken. That factor cancels in the product: 1.3653844 times a ratio of about 1.2226 gives
        // the 1.6692834 that the sums over the original background give directly.
        answerInterval("25.01", "55.01", c.method);
        commands::ScaleBackgroundToInterval();
        EXPECT_EQ(corrections::IAVERAGE, c.method);
        // Points 1 and 3501, at 10 and 80, lie outside the interval and point 1000, at 29.98,
        // inside: the interval selects what is averaged, but the whole column is scaled.
        for (int i : {1, 1000, 3501}) {
            EXPECT_NEAR(PATTERN(2, i) / background(i), c.factor, 1e-5f) << i;
            EXPECT_FLOAT_EQ(PATTERN(3, i), observed(i) - PATTERN(2, i)) << i;
        }
        EXPECT_EQ(PATTERN(3, 1300), 0.0f) << "excluded";
        EXPECT_EQ(core::ICUR, 3);
        EXPECT_EQ(display::PLOTSELECT, 3);
    }
    // Cancelled or an interval that is not one: only the preliminary factor.
    for (const auto& [lo, hi] : {std::pair{"", ""}, std::pair{"50", "50"}, std::pair{"81", "90"},
                                 std::pair{"1", "9"}, std::pair{"60", "20"}}) {
        SCOPED_TRACE(lo);
        setColumn(2, 10.0f, 0.02f, kPoints, background);
        setColumn(3, 10.0f, 0.02f, kPoints, [](int) { return -7.0f; });
        core::ICUR = 1;
        // An empty lower limit marks the Cancel case. The others are confirmed with OK and fail as
        // intervals: no width, above the background, below it, and reversed.
        answerInterval(lo, hi, std::string(lo).empty() ? 0 : 1);
        commands::ScaleBackgroundToInterval();
        EXPECT_NEAR(PATTERN(2, 1000) / background(1000), 1.3653844f, 1e-5f) << "float sums of 3350 points";
        EXPECT_EQ(PATTERN(3, 1000), -7.0f);
        EXPECT_EQ(core::ICUR, 1);
        EXPECT_EQ(display::PLOTSELECT, 5);
    }
}

TEST_F(Background, IntervalAveragesAgreeOnAnExactMultipleAndSurviveZeros) {
    for (int method : {1, 2}) {
        // The pattern is three times the background at each point, so every way of averaging the
        // ratio must give 3. A difference between the methods would be an error in the sums.
        setColumn(1, 10.0f, 0.02f, kPoints, [](int i) { return 3.0f * background(i); });
        setColumn(2, 10.0f, 0.02f, kPoints, background);
        answerInterval("20", "30", method);
        commands::ScaleBackgroundToInterval();
        EXPECT_NEAR(PATTERN(2, 400) / background(400), 3.0f, 1e-5f) << method;
    }
    // A background of zeros: no ratio to take, nothing becomes infinite.
    for (int method : {1, 2}) {
        // Column 1 still holds three times the original background from the loop above. With a
        // background of 0 the factor has no effect, and the difference is the whole pattern.
        setColumn(2, 10.0f, 0.02f, kPoints, [](int) { return 0.0f; });
        answerInterval("20", "30", method);
        commands::ScaleBackgroundToInterval();
        EXPECT_EQ(PATTERN(2, 400), 0.0f) << method;
        EXPECT_EQ(PATTERN(3, 400), 3.0f * background(400)) << method;
    }
}

// Excluded points stand at two-theta 0 in the interval sums: they count only
// from a lower limit of 0 or below, and the loop stops at the first point
// above the upper limit, so one beyond it never counts.
TEST_F(Background, IntervalSumsPlaceExcludedPointsAtZero) {
    const struct {
        const char *lo, *hi;
        float excludedLo, excludedHi;
        float factor;
    } cases[] = {
        {"10", "80", 20.01f, 30.01f, 2.0f},   // excluded points skipped
        {"0", "30", 50.01f, 60.01f, 2.0f},    // beyond the upper limit: the loop has stopped
        {"0", "80", 20.01f, 30.01f, 0.0f},    // counted, at 100 times the background
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lo) + " " + c.hi);
        exclude(c.excludedLo, c.excludedHi);
        // Repeats the exclusion with both limits open. The excluded points get the ratio 100 and
        // the others 2, so the factor stays at 2 only if no excluded point enters the sums.
        const auto inside = [&](int i) { return gridX(i) > c.excludedLo && gridX(i) < c.excludedHi; };
        setColumn(1, 10.0f, 0.02f, kPoints, [&](int i) { return (inside(i) ? 100.0f : 2.0f) * background(i); });
        setColumn(2, 10.0f, 0.02f, kPoints, background);
        intercept::AnswerDialog(313, [&](Handle d) {
            SetDlgItemText(d, 314, c.lo);
            SetDlgItemText(d, 315, c.hi);
            PressDlgButton(d, IDOK);
        });
        commands::ScaleBackgroundToInterval();
        // The factor is the same for the whole column, so the first point is enough to read it.
        const float factor = PATTERN(2, 1) / background(1);
        if (c.factor > 0.0f) {
            EXPECT_NEAR(factor, c.factor, 1e-5f);
        } else {
            // A factor of 0 in the table is only a mark. The exact value depends on how much
            // background lies in the region, so the test asks only for a factor far above 2.
            EXPECT_GT(factor, 10.0f);
        }
    }
}

// ------------------------------------------------------------------ subtraction

TEST_F(Background, SubtractAsksWithTheBackgroundShare) {
    // The share is the ratio of the sums, 100 * (200 * 25) / (200 * 100) = 25. Only 200 points are
    // set, so point 201 still holds the marker and shows where the subtraction ends.
    setColumn(1, 10.0f, 0.02f, 200, [](int) { return 100.0f; });
    setColumn(2, 10.0f, 0.02f, 200, [](int) { return 25.0f; });
    intercept::AnswerBox(IDOK);
    forgetRedraw();
    commands::SubtractBackground();
    ASSERT_EQ(newBoxes(), 1u);
    EXPECT_EQ(lastBox().caption, "Background Subtraction");
    EXPECT_EQ(lastBox().text, "Background =25.00 %. Subtract?");
    EXPECT_EQ(PATTERN(3, 200), 75.0f);
    EXPECT_EQ(PATTERN(3, 201), -7.0f) << "only MSTEP(2) points";
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
    for (unsigned id : {589u, 1196u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    // Unlike after the automatic background, item 591 is not enabled here. All four were gray from
    // SetUp, so the check shows that they are left so.
    for (unsigned id : {595u, 596u, 691u, 591u}) EXPECT_TRUE(grayed(id)) << id;
    EXPECT_TRUE(redrawRequested());

    intercept::AnswerBox(IDCANCEL);
    // The first run wrote 75 into column 3, so the marker is put back before the cancelled run.
    setColumn(3, 10.0f, 0.02f, 200, [](int) { return -7.0f; });
    commands::SubtractBackground();
    EXPECT_EQ(PATTERN(3, 5), -7.0f);
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
}

TEST_F(Background, SubtractLeavesUnusablePointsAtZeroAndCountsOnlyUsableOnes) {
    // Points 1..50 at two-theta -0.98..0 and an excluded region: out of the sums.
    setColumn(1, -0.98f, 0.02f, 200, [](int i) { return i <= 50 ? 1000.0f : 100.0f; });
    // The usable points have 20 against 100, a share of 20 %. The 1000 counts at or below
    // two-theta 0 and the background of 900 in the excluded region would move the share far from
    // that if they entered the sums.
    setColumn(2, -0.98f, 0.02f, 200, [](int i) { return i >= 150 ? 900.0f : 20.0f; });
    exclude(1.97f, 5.0f);  // points 150..200
    intercept::AnswerBox(IDOK);
    commands::SubtractBackground();
    EXPECT_EQ(lastBox().text, "Background =20.00 %. Subtract?");
    EXPECT_EQ(PATTERN(3, 50), 0.0f) << "two-theta 0";
    EXPECT_EQ(PATTERN(3, 51), 80.0f);
    EXPECT_EQ(PATTERN(3, 160), 0.0f) << "excluded";
    // A usable sum of 0 or below: the share is 100.
    setColumn(1, 10.0f, 0.02f, 200, [](int i) { return i % 2 ? -5.0f : 5.0f; });
    intercept::AnswerBox(IDCANCEL);
    commands::SubtractBackground();
    EXPECT_EQ(lastBox().text, "Background =100.00 %. Subtract?");
}

// ------------------------------------------------------------------ crystallinity

void answerLimits(const std::string& lo, const std::string& hi) {
    // Presses OK only once, so the limits must be acceptable as typed. Corrected limits would
    // leave the dialog open.
    intercept::AnswerDialog(1170, [=](Handle d) {
        SetDlgItemText(d, 1171, lo);
        SetDlgItemText(d, 1172, hi);
        PressDlgButton(d, IDOK);
    });
}

TEST_F(Background, CrystallinityOfConstantRatios) {
    const struct {
        float background;
        float percent;
        const char* line;
        const char* box;
    } cases[] = {
        {50.0f, 50.0f, "Crystallinity:      50.00", "Crystallinity =50.00 %"},
        {0.0f, 100.0f, "Crystallinity:     100.00", "Crystallinity =100.00 %"},
        {100.0f, 0.0f, "Crystallinity:       0.00", "Crystallinity =.00 %"},
        {150.0f, -50.0f, "Crystallinity:     -50.00", "Crystallinity =-50.00 %"},
    };
    // With constant columns the integration weights cancel and the result is 100 * (1 - background
    // / observed). A background of 150 on 100 gives -50, so the value is not held at 0. The
    // console line writes 0.00 where the box writes .00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        setColumn(1, 10.0f, 0.02f, kPoints, [](int) { return 100.0f; });
        setColumn(2, 10.0f, 0.02f, kPoints, [&](int) { return c.background; });
        answerLimits("10", "80");
        intercept::AnswerBox(IDOK);
        forgetRedraw();
        commands::CalcCrystallinity();
        EXPECT_NEAR(corrections::CRYSTALLINITY, c.percent, 1e-3f);
        EXPECT_EQ(lastConsoleLine(), c.line);
        EXPECT_EQ(lastBox().caption, "Crystallinity");
        EXPECT_EQ(lastBox().text, c.box);
        EXPECT_FALSE(redrawRequested());
    }
}

TEST_F(Background, CrystallinityAgreesWithNumpyAndKeepsItsLimits) {
    exclude(35.01f, 38.01f);
    answerLimits("20.01", "60.01");
    intercept::AnswerBox(IDOK);
    commands::CalcCrystallinity();
    // Backward rectangle sums over s = 2 sin(theta) / 1.5406 in float64 numpy:
    // 37.784628 (the trapezoid rule gives 37.793886, O(ds) away);
    // tools/background_reference.py.
    EXPECT_NEAR(corrections::CRYSTALLINITY, 37.784628f, 2e-3f);
    EXPECT_EQ(lastBox().text, "Crystallinity =37.78 %");
    EXPECT_EQ(corrections::CRYSTLO, 20.01f);
    EXPECT_EQ(corrections::CRYSTHI, 60.01f);
    // A new pattern's start values leave result and limits alone.
    core::InitProgramDefaults();
    EXPECT_NEAR(corrections::CRYSTALLINITY, 37.784628f, 2e-3f);
    EXPECT_EQ(corrections::CRYSTLO, 20.01f);
}

TEST_F(Background, CrystallinityWithoutIntegralIsZeroAndCancelChangesNothing) {
    setColumn(1, 10.0f, 0.02f, kPoints, [](int) { return 0.0f; });
    answerLimits("10", "80");
    intercept::AnswerBox(IDOK);
    commands::CalcCrystallinity();
    EXPECT_EQ(corrections::CRYSTALLINITY, 0.0f);
    EXPECT_EQ(lastBox().text, "Crystallinity =.00 %");

    // A marker that no calculation of this test yields. No box answer is queued, since Cancel must
    // return before the result is shown.
    corrections::CRYSTALLINITY = 12.0f;
    const std::size_t boxes = intercept::Boxes().size();
    intercept::AnswerDialog(1170, [](Handle d) { PressDlgButton(d, IDCANCEL); });
    commands::CalcCrystallinity();
    EXPECT_EQ(corrections::CRYSTALLINITY, 12.0f);
    EXPECT_EQ(intercept::Boxes().size(), boxes);
}

TEST_F(Background, CrystallinityFirstPointStepReachesBeforeThePattern) {
    // Only the first point is used. Its ds runs from the grid's extension
    // 9.98: 2.8897e-6 of integral per count (1.4485e-3 with ds = s alone;
    // tools/background_reference.py), so 1e4 counts stay below A = 0.1.
    const struct {
        float counts;
        float percent;
    } cases[] = {{1.0e4f, 0.0f}, {1.0e6f, 75.0f}};
    // The result is 0 as long as the observed integral is below 0.1. At 1e4 counts it is about
    // 0.029; at 1e6 it is about 2.9, and a background of a quarter of the counts gives 75 %. A
    // longer first step, ds = s, would carry 1e4 counts over the threshold.
    for (const auto& c : cases) {
        setColumn(1, 10.0f, 0.02f, kPoints, [&](int i) { return i == 1 ? c.counts : 0.0f; });
        setColumn(2, 10.0f, 0.02f, kPoints, [&](int i) { return i == 1 ? c.counts / 4.0f : 0.0f; });
        // The interval holds the points 10.00 and 10.02. The second has no counts, so the first
        // alone makes up the integral.
        answerLimits("10", "10.03");
        intercept::AnswerBox(IDOK);
        commands::CalcCrystallinity();
        EXPECT_NEAR(corrections::CRYSTALLINITY, c.percent, 1e-3f) << c.counts;
    }
}

// A lower limit under half a step below the column is kept by the dialog,
// then set to CMIN(1) before the integration.
TEST_F(Background, CrystallinityLimitsBelowThePatternBecomeItsStart) {
    // The dialog checks its limits against the grid of the current column, so that column is fixed
    // here. Half a step is 0.01, and 9.995 is within it.
    core::ICUR = 1;
    answerLimits("9.995", "80");
    intercept::AnswerBox(IDOK);
    commands::CalcCrystallinity();
    EXPECT_EQ(corrections::CRYSTLO, 10.0f);
    EXPECT_EQ(corrections::CRYSTHI, 80.0f);
}

// ------------------------------------------------------------------ dialog 1170

TEST_F(Background, LimitsDialogCorrectsAndStaysOpen) {
    core::ICUR = 1;
    const struct {
        const char *lo, *hi;
        const char *shownLo, *shownHi;  // after OK; empty: the dialog closed
    } cases[] = {
        {"0", "0", "10", "80"},              // the start values
        {"9.995", "80.009", "", ""},         // within half a step: kept
        {"9.98", "50", "10", "50"},          // one step below
        {"30", "80.02", "30", "80"},         // one step above
        {"30", "30.015", "10", "80"},        // less than a step apart: both reset
        {"80", "90", "10", "80"},            // lower at the end
        {"5", "10", "10", "80"},             // upper at the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lo) + " " + c.hi);
        // 7 is a value the dialog does not store itself. While the flag still reads 7 the dialog
        // has not been closed, which is how the handler tells a correction from an acceptance.
        dialogs::DLGOK = 7;
        std::string lo, hi;
        int flagWhileOpen = 0;
        bool closed = false;
        intercept::AnswerDialog(1170, [&](Handle d) {
            SetDlgItemText(d, 1171, c.lo);
            SetDlgItemText(d, 1172, c.hi);
            PressDlgButton(d, IDOK);
            closed = dialogs::DLGOK != 7;
            // The dialog has ended, so its fields are not read and OK is not pressed again.
            if (closed) return;
            lo = GetDlgItemText(d, 1171);
            hi = GetDlgItemText(d, 1172);
            flagWhileOpen = dialogs::DLGOK;
            PressDlgButton(d, IDOK);  // the corrected limits are accepted
        });
        dialogs::OpenOptionsDialog(1170, dialogs::DlgProcCrystallinityLimits);
        EXPECT_EQ(dialogs::DLGOK, 1);
        // An empty expected text means that the limits were taken at the first OK. The step is
        // 0.02, so 9.99 and 80.01 are the outermost values kept; 9.98 and 80.02 are moved to the
        // ends.
        if (*c.shownLo == '\0') {
            EXPECT_TRUE(closed);
            continue;
        }
        EXPECT_FALSE(closed);
        EXPECT_EQ(lo, c.shownLo);
        EXPECT_EQ(hi, c.shownHi);
        EXPECT_EQ(flagWhileOpen, 7) << "the flag waits for the close";
        EXPECT_EQ(corrections::CRYSTLO, std::stof(c.shownLo));
        EXPECT_EQ(corrections::CRYSTHI, std::stof(c.shownHi));
    }
    // Cancel after a correction keeps the corrected limits.
    intercept::AnswerDialog(1170, [](Handle d) {
        SetDlgItemText(d, 1171, "0");
        SetDlgItemText(d, 1172, "45");
        PressDlgButton(d, IDOK);
        EXPECT_EQ(GetDlgItemText(d, 1171), "10");
        // The correction has stored both limits already, the moved 10 and the accepted 45. Cancel
        // only sets the flag to 0 and does not bring the earlier limits back.
        PressDlgButton(d, IDCANCEL);
    });
    dialogs::OpenOptionsDialog(1170, dialogs::DlgProcCrystallinityLimits);
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_EQ(corrections::CRYSTLO, 10.0f);
    EXPECT_EQ(corrections::CRYSTHI, 45.0f);
}

TEST_F(Background, LimitsDialogShowsTheLastLimitsAndChecksTheCurrentColumn) {
    // Column 3 runs from 20 to 30 in steps of 0.1, so a lower limit down to 19.95 is accepted.
    // With the step 0.02 of the other columns 19.96 would already be too far below 20.
    setColumn(3, 20.0f, 0.1f, 101, [](int) { return 0.0f; });
    core::ICUR = 3;
    corrections::CRYSTLO = 0.5f;
    corrections::CRYSTHI = 25.123456f;
    intercept::AnswerDialog(1170, [](Handle d) {
        // Numbers are shown with at most five decimals, no trailing zeros and no zero before the
        // point.
        EXPECT_EQ(GetDlgItemText(d, 1171), ".5");
        EXPECT_EQ(GetDlgItemText(d, 1172), "25.12346");
        SetDlgItemText(d, 1171, "19.96");  // within half of column 3's step
        PressDlgButton(d, IDOK);
    });
    dialogs::OpenOptionsDialog(1170, dialogs::DlgProcCrystallinityLimits);
    EXPECT_EQ(dialogs::DLGOK, 1);
    EXPECT_EQ(corrections::CRYSTLO, 19.96f);
}

// ------------------------------------------------------------------ dialogs 310 and 313

TEST_F(Background, ScaleDialogReadsItsFactor) {
    const struct {
        const char* text;
        float factor;
    } cases[] = {{"2.5", 2.5f}, {"", 0.0f}, {"abc", 1.0f}};
    // An empty field reads 0, which the scaling command treats as no factor, while unreadable text
    // gives 1 and so scales by nothing. OK sets the flag in each of these cases; judging the
    // factor is left to the command.
    for (const auto& c : cases) {
        intercept::AnswerDialog(310, [&](Handle d) {
            SetDlgItemText(d, 311, c.text);
            PressDlgButton(d, IDOK);
        });
        dialogs::OpenOptionsDialog(310, dialogs::DlgProcScaleBackground);
        EXPECT_EQ(corrections::BKGSCALEOK, 1) << c.text;
        EXPECT_EQ(corrections::BKGSCALE, c.factor) << c.text;
    }
    intercept::AnswerDialog(310, [](Handle d) { PressDlgButton(d, IDCANCEL); });
    dialogs::OpenOptionsDialog(310, dialogs::DlgProcScaleBackground);
    EXPECT_EQ(corrections::BKGSCALEOK, 0);
}

TEST_F(Background, IntervalDialogForgetsTheWeightedChoice) {
    // The dialog shows these two values at the opening and the helper expects 10 and 80, so they
    // are set before each of the two runs.
    corrections::SCALEXLO = 10.0f;
    corrections::SCALEXHI = 80.0f;
    answerInterval("12.5", "", 2);
    dialogs::OpenOptionsDialog(313, dialogs::DlgProcScaleBackgroundInterval);
    EXPECT_EQ(corrections::ISCALEDLG, 1);
    EXPECT_EQ(corrections::IAVERAGE, 2);
    EXPECT_EQ(corrections::SCALEXLO, 12.5f);
    EXPECT_EQ(corrections::SCALEXHI, 0.0f) << "an empty field reads 0";
    corrections::SCALEXLO = 10.0f;
    corrections::SCALEXHI = 80.0f;
    answerInterval("11", "12", 0);  // checks 317 again at the opening
    dialogs::OpenOptionsDialog(313, dialogs::DlgProcScaleBackgroundInterval);
    EXPECT_EQ(corrections::ISCALEDLG, 0);
    // Opening marks the simple average again, but the stored method changes only on OK. After
    // Cancel it is therefore still the 2 of the first run, although the dialog showed the other
    // choice.
    EXPECT_EQ(corrections::IAVERAGE, 2);
    EXPECT_EQ(corrections::SCALEXLO, 10.0f) << "Cancel stores nothing";
}

}  // namespace
