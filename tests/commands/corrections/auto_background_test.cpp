// The automatic background (command 598), its options (command 597) and
// dialog 1175.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/auto_background.h"
#include "corrections/state.h"
#include "dialogs/autosubtract_dialog.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/corrections_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;

// The pattern of tools/auto_background_reference.py: whole counts.
float counts(int i) { return static_cast<float>(100 + (i * i) % 53 + (i % 60 < 5 ? 2000 : 0) + i / 3); }

// Fixture for the subtraction itself. Column 1 holds the observed counts; the command leaves its
// background in column 2 and the difference in column 3. SetUp fills column 3 with -7, so a test
// can tell a column left alone from one written with zeros. The menu items start grayed, so an
// item found enabled was enabled by the command.
class AutoSubtract : public correctionstest::Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dialogs::RegisterAutosubtractDialogTemplate();
        setColumn(1, 10.0f, 0.05f, 300, counts);
        setColumn(3, 10.0f, 0.05f, 300, [](int) { return -7.0f; });
        corrections::ASWINDOW = 31;
        corrections::ASCYCLES = 5;
        for (unsigned id : {589u, 1196u, 591u, 640u, 595u, 596u, 691u})
            EnableMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | MF_GRAYED);
        // Taken at the end of SetUp and subtracted later, so boxes recorded before the test body
        // do not disturb newBoxes.
        boxesAtStart = intercept::Boxes().size();
    }
    void TearDown() override {
        // The mode is a global, so it goes back to 0 here; a later test would otherwise run
        // without its question.
        script::SCRIPTMODE = 0;
        Corrections::TearDown();
    }
    static float background(int i) { return core::PATTERN(2, i); }
    // Boxes shown since the test began.
    std::size_t newBoxes() const { return intercept::Boxes().size() - boxesAtStart; }

    std::size_t boxesAtStart = 0;
};

TEST_F(AutoSubtract, ScalingRulesAgreeWithTheNumpyFactors) {
    // Factors printed by tools/auto_background_reference.py for the background
    // of the first case above on the grid 10, 10.05, ...
    const struct {
        int mode;
        float factor;
    } cases[] = {{1, 0.159655437f}, {2, 0.791392922f}, {3, 2.26934505f}};
    script::SCRIPTMODE = 1;
    corrections::ASMAXDEV = 5.0f;
    corrections::ASXLO = 15.0f;
    corrections::ASXHI = 20.0f;
    // Column 2 is not refilled between the cases, so each run has to build its background from
    // column 1 again. Scaling the result of the case before would multiply the factors, giving
    // 0.1597 * 0.7914 at the second case instead of 0.7914.
    for (const auto& c : cases) {
        corrections::ASSCALEMODE = c.mode;
        commands::AutoSubtractBackground();
        // EXPECT_EQ on floats asks for equal values without tolerance, so the stored background
        // must be the rounded product of the unscaled value and the factor, not a sum of smaller
        // steps.
        EXPECT_EQ(background(1), 1313.39954f * c.factor) << c.mode;
        EXPECT_EQ(background(150), 162.263657f * c.factor) << c.mode;
        // Rule 3 lifts the background at point 150 to about 368.2 while the count there is 178.
        // The difference is about -190.2: negative results are stored as they come, not cut to 0.
        EXPECT_EQ(core::PATTERN(3, 150), counts(150) - background(150)) << c.mode;
    }
    EXPECT_EQ(corrections::ASWINDOW, 31) << "the window itself never changes";
}

TEST_F(AutoSubtract, ScriptModeSubtractsWithoutQuestionMenuOrRedraw) {
    script::SCRIPTMODE = 1;
    core::ICUR = 1;
    // A wrong start and length for column 2, so the grid checks below pass only if the command
    // copies the grid of column 1 over them.
    core::CMIN(2) = 99.0f;
    core::MSTEP(2) = 7;
    forgetRedraw();
    corrections::ASWINDOW = 2;  // no smoothing: the background is the pattern
    commands::AutoSubtractBackground();
    // The first, an inner and the last point, where an index slip would show. The difference can
    // only be exactly 0 if the factor is exactly 1.
    for (int i : {1, 77, 300}) {
        EXPECT_EQ(background(i), counts(i)) << i;
        EXPECT_EQ(core::PATTERN(3, i), 0.0f) << i;
    }
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
    EXPECT_EQ(corrections::BKGTYPE, 5);
    for (int k : {2, 3}) {
        EXPECT_EQ(core::MSTEP(k), 300) << k;
        EXPECT_EQ(core::CMIN(k), 10.0f) << k;
        EXPECT_EQ(core::CDIF(k), 0.05f) << k;
        EXPECT_EQ(core::CMAX(k), core::CMAX(1)) << k;
    }
    EXPECT_FALSE(redrawRequested());
    EXPECT_TRUE(grayed(589)) << "menu left alone";
    EXPECT_EQ(newBoxes(), 0u);
    EXPECT_EQ(core::WAITCURSOR, 0);
}

TEST_F(AutoSubtract, QuestionShowsTheFactorAndOkSubtracts) {
    setColumn(1, 10.0f, 0.05f, 300, [](int) { return 400.0f; });
    // Queued before the command runs, because the box opens and is answered inside the call.
    intercept::AnswerBox(IDOK);
    commands::AutoSubtractBackground();
    ASSERT_EQ(newBoxes(), 1u);
    EXPECT_EQ(intercept::Boxes().back().caption, "Background subtraction");
    EXPECT_EQ(intercept::Boxes().back().text, "scale = 1.00000.  Subtract now?");
    EXPECT_EQ(background(10), 400.0f) << "a constant pattern is its own background";
    EXPECT_EQ(core::PATTERN(3, 10), 0.0f);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
    for (unsigned id : {589u, 1196u, 591u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    // SetUp had grayed these three already, so this shows that the command does not enable them,
    // not that it grays them.
    for (unsigned id : {595u, 596u, 691u}) EXPECT_TRUE(grayed(id)) << id;
    EXPECT_TRUE(redrawRequested());
}

TEST_F(AutoSubtract, CancelKeepsTheBackgroundAndShowsThePattern) {
    corrections::ASSCALEMODE = 2;
    intercept::AnswerBox(IDCANCEL);
    commands::AutoSubtractBackground();
    // The text has five decimals and no zero before the point, so 0.791392922 appears as .79139.
    // The check below shows that the background was scaled with the full factor, not with the
    // rounded one.
    EXPECT_EQ(intercept::Boxes().back().text, "scale = .79139.  Subtract now?");
    EXPECT_EQ(background(150), 162.263657f * 0.791392922f) << "the scaled background stays";
    EXPECT_EQ(core::PATTERN(3, 5), -7.0f) << "column 3 left as it was";
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
    for (unsigned id : {589u, 1196u, 591u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    EXPECT_TRUE(redrawRequested());
}

TEST_F(AutoSubtract, NoQualifyingPointGivesFactorOne) {
    // Each row leaves its rule without a point. In the third the bound is 1 + -100 / 100 = 0,
    // while a constant 50 over its own background has the ratio 1. In the fourth the interval
    // starts at 100 and the pattern ends at 24.95.
    const struct {
        int mode;
        float maxDev;
        float pattern;
    } cases[] = {
        {1, 5.0f, 0.0f},        // no background above 0
        {2, 5.0f, -3.0f},       // likewise
        {2, -100.0f, 50.0f},    // no ratio at or below 0
        {3, 5.0f, 50.0f},       // interval beyond the pattern
    };
    corrections::ASXLO = 100.0f;
    corrections::ASXHI = 120.0f;
    for (const auto& c : cases) {
        corrections::ASSCALEMODE = c.mode;
        corrections::ASMAXDEV = c.maxDev;
        setColumn(1, 10.0f, 0.05f, 300, [&](int) { return c.pattern; });
        intercept::AnswerBox(IDOK);
        commands::AutoSubtractBackground();
        EXPECT_EQ(intercept::Boxes().back().text, "scale = 1.00000.  Subtract now?") << c.mode;
        EXPECT_EQ(background(100), c.pattern) << c.mode;
        EXPECT_EQ(core::PATTERN(3, 100), 0.0f) << c.mode;
    }
}

// Rule 2 takes the points whose ratio to the background is at most
// 1 + ASMAXDEV / 100, the bound itself included. Counts of 100 with seven
// lone points of 105: the cycles bring the background to exactly 100 under
// every point, and 105 / 100 is the bound 1.05 in float arithmetic, so every
// point counts: f = (300 * 100 + 7 * 5) / (300 * 100). Were the bound left
// out, the seven would not count and f would be 1.
TEST_F(AutoSubtract, MaximumDeviationRuleCountsPointsOnTheBound) {
    // The remainder picks the points 20, 60, 100, 140, 180, 220 and 260. The test i < 290 keeps
    // out 300, which would be an eighth and sit on the last point.
    setColumn(1, 10.0f, 0.05f, 300, [](int i) { return i < 290 && (i - 20) % 40 == 0 ? 105.0f : 100.0f; });
    ASSERT_EQ(105.0f / 100.0f, 1.0f + 5.0f / 100.0f) << "the bound, as float arithmetic gives it";
    script::SCRIPTMODE = 1;
    corrections::ASCYCLES = 25;
    corrections::ASSCALEMODE = 2;
    corrections::ASMAXDEV = 5.0f;
    commands::AutoSubtractBackground();
    const float factor = 30035.0f / 30000.0f;
    // Lone points (20, 140, 260) and ordinary ones are mixed on purpose: the background is flat
    // under both, so all of them must show 100 * 1.0011667, about 100.117.
    for (int i : {1, 20, 21, 140, 260, 300}) EXPECT_EQ(background(i), 100.0f * factor) << i;
}

// Fixture for the options dialog. Its window and cycles differ from the 31 and 5 typed by the
// tests, and the start 10.123 has one digit more than the dialog shows, so a stored value tells
// whether it came from the pattern or from the field.
class AutosubtractOptions : public AutoSubtract {
protected:
    void SetUp() override {
        AutoSubtract::SetUp();
        setColumn(1, 10.123f, 0.05f, 300, counts);
        corrections::ASWINDOW = 201;
        corrections::ASCYCLES = 25;
        corrections::ASSCALEMODE = 2;
        corrections::ASMAXDEV = 5.0f;
    }
    // Types window, cycles and deviation, picks a rule and presses a button.
    static void answer(const std::string& window, const std::string& cycles, const std::string& deviation, int rule,
                       int button) {
        // The dialog opens only when the command runs, after this helper has returned, so the
        // handler captures its texts by copy. The rule is passed as a control id: 1178 to 1180
        // stand for the scale modes 1 to 3.
        intercept::AnswerDialog(1175, [=](Handle d) {
            SetDlgItemText(d, 1176, window);
            SetDlgItemText(d, 1177, cycles);
            SetDlgItemText(d, 1181, deviation);
            CheckRadioButton(d, 1178, 1180, rule);
            PressDlgButton(d, button);
        });
    }
};

TEST_F(AutosubtractOptions, ShowsTheOptionsAndProposesThePatternEnds) {
    corrections::ASXLO = 1.0f;
    std::string shown[6];
    bool checked[3] = {};
    intercept::AnswerDialog(1175, [&](Handle d) {
        const int ids[] = {1176, 1177, 1181, 1182, 1183};
        for (int k = 0; k < 5; ++k) shown[k] = GetDlgItemText(d, ids[k]);
        for (int k = 0; k < 3; ++k) checked[k] = IsDlgButtonChecked(d, 1178 + k) != 0;
        PressDlgButton(d, IDOK);
    });
    commands::CmdAutoSubtractOptions();
    EXPECT_EQ(shown[0], "201");
    EXPECT_EQ(shown[1], "25");
    EXPECT_EQ(shown[2], "5");
    EXPECT_EQ(shown[3], "10.12");
    EXPECT_EQ(shown[4], "25.07") << "10.123 + 299 * 0.05";
    EXPECT_FALSE(checked[0]);
    EXPECT_TRUE(checked[1]);
    EXPECT_FALSE(checked[2]);
    EXPECT_EQ(dialogs::DLGOK, 1);
    // Opening replaces the old 1 with the pattern's start 10.123, the field shows 10.12, and OK
    // reads the field back. The stored interval therefore loses the third decimal.
    EXPECT_EQ(corrections::ASXLO, 10.12f) << "stored as shown";
    EXPECT_EQ(corrections::ASXHI, 25.07f);
    EXPECT_EQ(newBoxes(), 0u) << "OK only stores";
}

TEST_F(AutosubtractOptions, OkRoundsTheIntegersAndClampsTheCycles) {
    // Halves round away from zero (2.5 to 3, -2.5 to -3), 1e12 stops at the largest int, and
    // cycles below 1 become 1. An unreadable window gives 201 although the case before stored 3,
    // while an empty one gives 0. The typed deviation is not rounded.
    const struct {
        const char *window, *cycles, *deviation;
        int rule;
        int storedWindow, storedCycles, storedRule;
        float storedDeviation;
    } cases[] = {
        {"2.5", "0", "2.5", 1178, 3, 1, 1, 2.5f},
        {"abc", "-4", "", 1180, 201, 1, 3, 0.0f},
        {"", "1e2", "x", 1179, 0, 100, 2, 0.0f},
        {"-2.5", "3", "7", 1178, -3, 3, 1, 7.0f},
        {"1e12", "7", "7", 1178, 2147483647, 7, 1, 7.0f},
    };
    for (const auto& c : cases) {
        answer(c.window, c.cycles, c.deviation, c.rule, IDOK);
        commands::CmdAutoSubtractOptions();
        EXPECT_EQ(corrections::ASWINDOW, c.storedWindow) << c.window;
        EXPECT_EQ(corrections::ASCYCLES, c.storedCycles) << c.cycles;
        EXPECT_EQ(corrections::ASSCALEMODE, c.storedRule) << c.rule;
        EXPECT_EQ(corrections::ASMAXDEV, c.storedDeviation) << c.deviation;
    }
    // 2.5 % shows as 3 at the next opening and is stored so untouched.
    corrections::ASMAXDEV = 2.5f;
    std::string shown;
    // The rounding happens when the field is filled, not when it is read: a typed 2.5 was stored
    // as 2.5 above.
    intercept::AnswerDialog(1175, [&](Handle d) {
        shown = GetDlgItemText(d, 1181);
        PressDlgButton(d, IDOK);
    });
    commands::CmdAutoSubtractOptions();
    EXPECT_EQ(shown, "3");
    EXPECT_EQ(corrections::ASMAXDEV, 3.0f);
}

TEST_F(AutosubtractOptions, SubtractStoresAndRunsTheSubtraction) {
    // Button 1184 must store the typed values before it starts the subtraction. The factor .79139
    // belongs to window 31 and 5 cycles, whereas SetUp left 201 and 25.
    answer("31", "5", "5", 1179, 1184);
    intercept::AnswerBox(IDOK);
    commands::CmdAutoSubtractOptions();
    EXPECT_EQ(dialogs::DLGOK, 2);
    EXPECT_EQ(corrections::ASWINDOW, 31);
    ASSERT_EQ(newBoxes(), 1u);
    EXPECT_EQ(intercept::Boxes().back().text, "scale = .79139.  Subtract now?");
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(core::PATTERN(3, 150), counts(150) - background(150));
}

TEST_F(AutosubtractOptions, CancelStoresNothing) {
    // Each typed value differs from the stored one, so storing any of them would fail a check. The
    // interval is written at the opening already, and Cancel does not take that back.
    answer("31", "5", "9", 1180, IDCANCEL);
    commands::CmdAutoSubtractOptions();
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_EQ(corrections::ASWINDOW, 201);
    EXPECT_EQ(corrections::ASCYCLES, 25);
    EXPECT_EQ(corrections::ASSCALEMODE, 2);
    EXPECT_EQ(corrections::ASMAXDEV, 5.0f);
    EXPECT_EQ(corrections::ASXLO, 10.123f) << "only the preset interval";
    EXPECT_EQ(newBoxes(), 0u);
    EXPECT_EQ(core::PATTERN(3, 1), -7.0f);
}

}  // namespace
