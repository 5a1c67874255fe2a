// Scale (command 619, dialog 238), Smooth (620, dialog 241) and the
// Savitzky-Golay filter (621, dialog 244).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "support/paths.h"
#include "tests/commands/corrections/modification_fixture.h"

namespace {

using namespace platform;

// y_i = (7919 i + 104729) mod 1009: the column of tools/modification_reference.py.
float testValue(int i) {
    // The sum is reduced modulo 1009, so values are whole numbers from 0 to 1008, which a float
    // holds exactly; unfiltered points can therefore be compared with EXPECT_EQ. For i = 1 it is
    // 112648 mod 1009 = 649, and the next points are 496, 343, 190 and 37.
    return static_cast<float>((7919L * i + 104729L) % 1009L);
}

class Scale : public correctionstest::Modification {
protected:
    void SetUp() override {
        Modification::SetUp();
        // 10 .. 500 in steps of 10 over 50 points.
        setColumn(1, 10.0f, 0.02f, 50, [](int i) { return 10.0f * static_cast<float>(i); });
        // The mode is a global that outlives a test, so it is set here and again in TearDown; a
        // test that needs another mode sets it before running the command.
        corrections::SCALEMODE = 0;
    }
    void TearDown() override {
        corrections::SCALEMODE = 0;
        Modification::TearDown();
    }
    // Queues the reply for the next scale dialog, so it must be called before the command. The
    // text is captured by value because the handler runs after this helper has returned.
    static void answerFactor(const std::string& text) {
        intercept::AnswerDialog(238, [text](Handle d) {
            SetDlgItemText(d, 239, text);
            PressDlgButton(d, IDOK);
        });
    }
};

// A factor of 0 in mode 0 does not blank the column: the checked points become the maximum minus
// their old value, so 10 turns into 500 - 10 = 490, 250 stays 250 and 500 turns into 0.
TEST_F(Scale, ANegativeFactorIsLiftedToZero) {
    answerFactor("-1");
    forgetRedraw();
    commands::CmdScalePattern();
    EXPECT_EQ(core::PATTERN(1, 1), 490.0f);
    EXPECT_EQ(core::PATTERN(1, 25), 250.0f);
    EXPECT_EQ(core::PATTERN(1, 50), 0.0f);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(Scale, MaximumAndMeanModes) {
    // Mode 1 brings the column maximum to the entered factor: 100 / 500 = 0.2, so the first point
    // goes from 10 to 2.
    corrections::SCALEMODE = 1;
    answerFactor("100");
    commands::CmdScalePattern();
    EXPECT_EQ(core::PATTERN(1, 50), 100.0f);
    // The quotient is formed first and then multiplied, and the comparison is exact, so regrouping
    // this expression could change the last bit and fail the test.
    EXPECT_EQ(core::PATTERN(1, 1), 10.0f * (100.0f / 500.0f));

    // Mode 2 brings the mean of points SCALEFROM to SCALETO to the factor. An end below the start
    // is raised to the start, leaving point 10 alone. It holds 20 after the first scaling, so the
    // column is multiplied by 50 / 20 = 2.5.
    corrections::SCALEMODE = 2;
    corrections::SCALEFROM = 10;
    corrections::SCALETO = 0;
    answerFactor("50");
    commands::CmdScalePattern();
    EXPECT_EQ(corrections::SCALETO, 10);
    EXPECT_FLOAT_EQ(core::PATTERN(1, 10), 50.0f) << "the mean of point 10 alone";

    corrections::SCALEFROM = 41;
    corrections::SCALETO = 900;  // held within the column: 41 .. 50
    answerFactor("1");
    commands::CmdScalePattern();
    EXPECT_EQ(corrections::SCALETO, 50);
    // Point j holds 5j by now, so points 41 to 50 average 227.5 before this run; dividing by that
    // brings their mean to 1. Had the end stayed at 900, the range would have run past the 50
    // points.
    float sum = 0.0f;
    for (int j = 41; j <= 50; ++j) sum += core::PATTERN(1, j);
    EXPECT_FLOAT_EQ(sum / 10.0f, 1.0f);
}

// Modes 1 and 2 divide by the maximum or by the mean, so a column without a usable divisor must
// come back unchanged. These two cases still ask for a redraw, while mode -1 does not.
TEST_F(Scale, NoFactorLeavesTheColumnAndModeMinusOneDoesNothing) {
    const struct {
        int mode;
        float value;  // of every point
        bool redraw;
    } cases[] = {
        {1, -5.0f, true},  // no positive maximum
        {2, 0.0f, true},   // a sum of 0
        {-1, 7.0f, false},
    };
    for (const auto& c : cases) {
        setColumn(1, 10.0f, 0.02f, 50, [&c](int) { return c.value; });
        corrections::SCALEMODE = c.mode;
        corrections::SCALEFROM = 1;
        corrections::SCALETO = 5;
        // Cleared for each row, so the 1 expected below can only come from a snapshot taken in
        // this run.
        corrections::UNDOAVAIL = 0;
        answerFactor("100");
        forgetRedraw();
        commands::CmdScalePattern();
        EXPECT_EQ(core::PATTERN(1, 3), c.value) << c.mode;
        EXPECT_EQ(corrections::UNDOAVAIL, 1) << "the snapshot is taken, mode " << c.mode;
        EXPECT_EQ(redrawRequested(), c.redraw) << c.mode;
    }
}

TEST_F(Scale, DialogShowsOneAndCancelDoesNothing) {
    // A value other than 1 shows that the dialog does not propose the last factor. Later rows
    // start from what the row before stored, 0 and then 1.
    corrections::SCALEFACTOR = 3.0f;
    const struct {
        const char* text;
        // Empty text counts as 0, but unreadable text gives 1, so the two are not interchangeable.
        float stored;
    } cases[] = {{"", 0.0f}, {"abc", 1.0f}, {"2.5", 2.5f}};
    for (const auto& c : cases) {
        std::string shown;
        intercept::AnswerDialog(238, [&](Handle d) {
            shown = GetDlgItemText(d, 239);
            SetDlgItemText(d, 239, c.text);
            PressDlgButton(d, IDOK);
        });
        commands::CmdScalePattern();
        EXPECT_EQ(shown, "1");
        EXPECT_EQ(corrections::SCALEFACTOR, c.stored) << c.text;
    }
    // The snapshot has to exist before the cancelled run; the check then shows that Cancel did not
    // replace it.
    earlierSnapshot();
    intercept::AnswerDialog(238, [](Handle d) { PressDlgButton(d, IDCANCEL); });
    commands::CmdScalePattern();
    EXPECT_EQ(corrections::SCALEOK, 0);
    EXPECT_TRUE(earlierSnapshotKept());
}

// The line ends with the factor in a field of ten with four decimals, then mode, first and last
// point in fields of five. Only the end is compared, so text in front of it is left open.
TEST_F(Scale, DebugModeWritesTheSettings) {
    core::DEBUGMODE = 1;
    corrections::SCALEMODE = 2;
    corrections::SCALEFROM = 3;
    corrections::SCALETO = 4;
    answerFactor("12.5");
    commands::CmdScalePattern();
    // Switched off before the checks, so a failure there cannot leave debug output on.
    core::DEBUGMODE = 0;
    bool found = false;
    for (const std::string& line : consoleLines())
        found = found || line.ends_with("   12.5000    2    3    4");
    EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- Smooth

class Smooth : public correctionstest::Modification {
protected:
    void SetUp() override {
        Modification::SetUp();
        setColumn(1, 10.0f, 0.02f, 100, testValue);
    }
    static void answerFactor(const std::string& text) {
        intercept::AnswerDialog(241, [text](Handle d) {
            SetDlgItemText(d, 242, text);
            PressDlgButton(d, IDOK);
        });
    }
};

// The first OK on an unsuitable factor only rewrites the field and keeps the dialog open; a second
// OK accepts it. Even values go up by one, 6 to 7, and anything below 1 becomes 3, even the odd
// -3.
TEST_F(Smooth, DialogRaisesEvenAndNegativeFactorsToTheNextOddOne) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"6", "7"}, {"4", "5"}, {"10", "11"}, {"0", "3"}, {"", "3"}, {"2", "3"}, {"-3", "3"}, {"-4", "3"}};
    for (const auto& c : cases) {
        std::string opened, shown;
        int flagWhileOpen = -1;
        corrections::SMOOTHFACTOR = 9;  // the dialog always opens with 3
        intercept::AnswerDialog(241, [&](Handle d) {
            opened = GetDlgItemText(d, 242);
            SetDlgItemText(d, 242, c.text);
            // 5 is a marker: it survives the first OK only if the dialog has not closed, because
            // closing writes the flag.
            corrections::SMOOTHOK = 5;
            PressDlgButton(d, IDOK);
            flagWhileOpen = corrections::SMOOTHOK;
            shown = GetDlgItemText(d, 242);
            PressDlgButton(d, IDOK);  // accepts the corrected factor
        });
        commands::CmdSmoothPattern();
        EXPECT_EQ(opened, "3");
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(flagWhileOpen, 5) << "still open, flag untouched: " << c.text;
        EXPECT_EQ(corrections::SMOOTHOK, 1);
        EXPECT_EQ(std::to_string(corrections::SMOOTHFACTOR), c.shown);
    }
}

// Averages are taken over the original values, not over neighbours already smoothed. At point 3
// the values 649, 496, 343, 190 and 37 sum to 1715, and 1715 / 5 = 343.
TEST_F(Smooth, MovingAverageAgreesWithNumpyInsideAndShrinksAtTheEnds) {
    answerFactor("5");
    commands::CmdSmoothPattern();
    // numpy.convolve(y, ones(5) / 5, 'valid') at points 3, 50, 98.
    EXPECT_FLOAT_EQ(core::PATTERN(1, 3), 343.0f);
    EXPECT_FLOAT_EQ(core::PATTERN(1, 50), 416.8f);
    EXPECT_FLOAT_EQ(core::PATTERN(1, 98), 539.4f);
    // The ends by hand: point 1 is the mean of 1..3, point 100 of 98..100.
    EXPECT_FLOAT_EQ(core::PATTERN(1, 1), (testValue(1) + testValue(2) + testValue(3)) / 3.0f);
    EXPECT_FLOAT_EQ(core::PATTERN(1, 100), (testValue(98) + testValue(99) + testValue(100)) / 3.0f);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
}

// 1 is already odd and positive, so a single OK is enough and the window is the point itself. The
// command still takes its snapshot and requests a redraw.
TEST_F(Smooth, FactorOneChangesNothingButIsUndoable) {
    answerFactor("1");
    forgetRedraw();
    commands::CmdSmoothPattern();
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(core::PATTERN(1, i), testValue(i)) << i;
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(Smooth, ScriptFactorsAreMadeOddAndFitTheColumn) {
    // In script mode no dialog opens, so the command itself has to correct the global factor; 4
    // must give the same 416.8 as a typed 5.
    script::SCRIPTMODE = 1;
    corrections::SMOOTHFACTOR = 4;  // smooths over 5
    commands::CmdSmoothPattern();
    EXPECT_FLOAT_EQ(core::PATTERN(1, 50), 416.8f);

    setColumn(1, 10.0f, 0.02f, 4, [](int i) { return static_cast<float>(i * i); });  // 1 4 9 16
    corrections::SMOOTHFACTOR = 99;  // the largest odd window not above 4: 3
    commands::CmdSmoothPattern();
    EXPECT_FLOAT_EQ(core::PATTERN(1, 2), 14.0f / 3.0f);
    // With a window of 3 the first point has only itself and its right neighbour: (1 + 4) / 2.
    EXPECT_FLOAT_EQ(core::PATTERN(1, 1), 5.0f / 2.0f);
}

// ---------------------------------------------------------------- Savitzky-Golay

std::vector<float> testColumn(int n) {
    // The vector counts from 0 while pattern points count from 1, hence the shift by one here and
    // in the comparison that uses it.
    std::vector<float> y(n);
    for (int i = 1; i <= n; ++i) y[i - 1] = testValue(i);
    return y;
}

class SavitzkyGolayCommand : public correctionstest::Modification {};

// Buttons 245 to 255 stand for the odd windows 5 to 25, so the button is 245 + (window - 5) / 2 in
// whole numbers: 9 gives 247, and 10 gives 247 too. Windows outside that range, such as 3 and 27,
// fall back to 247.
TEST_F(SavitzkyGolayCommand, DialogSelectsTheButtonOfTheWindow) {
    const struct {
        int window;
        int checked;
    } cases[] = {{9, 247}, {25, 255}, {10, 247} /* even: the button below */, {5, 245}, {3, 247}, {27, 247}};
    for (const auto& c : cases) {
        corrections::SGWINDOW = c.window;
        int checked = 0;
        intercept::AnswerDialog(244, [&](Handle d) {
            for (int id = 245; id <= 255; ++id)
                if (IsDlgButtonChecked(d, id) == BST_CHECKED) checked = id;
            PressDlgButton(d, IDCANCEL);
        });
        commands::CmdSavitzkyGolayFilter();
        EXPECT_EQ(checked, c.checked) << c.window;
        EXPECT_EQ(corrections::SGWINDOW, c.window) << "Cancel stores nothing";
    }
}

TEST_F(SavitzkyGolayCommand, FiltersTheCurrentColumnWithTheChosenWindow) {
    // The data goes into column 3 and ICUR points there, so the untouched column 1 can show that
    // only the current column is filtered.
    setColumn(3, 10.0f, 0.02f, 100, testValue);
    core::ICUR = 3;
    corrections::SGWINDOW = 9;
    intercept::AnswerDialog(244, [](Handle d) {
        PressDlgButton(d, 253);  // "21"
        PressDlgButton(d, IDOK);
    });
    commands::CmdSavitzkyGolayFilter();
    EXPECT_EQ(corrections::SGWINDOW, 21);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    std::vector<float> expected = testColumn(100);
    int window = 21;
    // The reference comes from the same smoothing function called directly, so this checks the
    // choice of column and window, not the filter's arithmetic. It also allows exact comparison.
    corrections::SavitzkyGolaySmooth(expected, 100, window);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(core::PATTERN(3, i), expected[i - 1]) << i;
    EXPECT_EQ(core::PATTERN(1, 1), correctionstest::smoothPattern(10.0f));

    script::SCRIPTMODE = 1;
    corrections::SGWINDOW = 8;  // a script's odd value: filtered with 9, the global kept
    commands::CmdSavitzkyGolayFilter();
    EXPECT_EQ(corrections::SGWINDOW, 8);
}

}  // namespace
