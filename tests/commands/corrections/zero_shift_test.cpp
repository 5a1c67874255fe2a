// Zero shift (command 615) with dialog 266, and the resampling it shares
// with the multiple-pattern fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "tests/commands/corrections/modification_fixture.h"

namespace {

using namespace platform;
using correctionstest::kStandardPoints;
using correctionstest::smoothPattern;

// Drives the zero shift from the dialog or from script settings and checks the resulting grids and
// intensities. answerShift must register its reply before CmdZeroShift runs, because the command
// opens the dialog and reads it. ZEROMODE then tells the outcome: 0 for nothing done, 1 for a
// plain shift of the first four columns, 2 when the current column is also to be resampled onto
// the former lattice. The last test calls the resampling routine directly on a short straight
// line.
class ZeroShift : public correctionstest::Modification {
protected:
    // Column 3 shares column 1's grid, column 2 covers the same 10 to 80 range in 0.05 steps, and
    // column 5 lies outside the four shifted columns. Together they separate the cases of the
    // command.
    void SetUp() override {
        Modification::SetUp();
        setColumn(2, 10.0f, 0.05f, 1401, [](int i) { return static_cast<float>(i); });
        setColumn(3, 10.0f, 0.02f, kStandardPoints, [](int i) { return static_cast<float>(-i); });
        setColumn(5, 12.0f, 0.02f, 100, [](int i) { return static_cast<float>(i); });
    }
    static void answerShift(const std::string& shift, bool keepSteps) {
        // The text and the flag are captured by value because the reply runs after this function
        // has returned.
        intercept::AnswerDialog(266, [shift, keepSteps](Handle d) {
            SetDlgItemText(d, 267, shift);
            if (keepSteps) PressDlgButton(d, 268);
            PressDlgButton(d, IDOK);
        });
    }
};

TEST_F(ZeroShift, MovesTheGridsOfTheFirstFourColumns) {
    answerShift("0.05", false);
    forgetRedraw();
    commands::CmdZeroShift();
    EXPECT_EQ(corrections::ZEROMODE, 1);
    EXPECT_EQ(core::CMIN(1), 10.0f + 0.05f);
    // The 3501 points end at 10 + 70 = 80, then move to 80.05. The parentheses keep the order of
    // the float operations, which the exact comparison needs.
    EXPECT_EQ(core::CMAX(1), (10.0f + 3500.0f * 0.02f) + 0.05f);
    EXPECT_EQ(core::MSTEP(1), kStandardPoints);
    EXPECT_EQ(core::CDIF(1), 0.02f);
    EXPECT_EQ(core::PATTERN(1, 1), smoothPattern(10.0f)) << "every intensity keeps its index";
    EXPECT_EQ(core::CMIN(2), 10.05f);
    EXPECT_EQ(core::CMIN(5), 12.0f) << "the extra patterns stay";
    EXPECT_EQ(core::PXAXIS(1, 1), 10.0f + 0.05f) << "axis tables of the shifted grid";
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(ZeroShift, MaintainingStepsResamplesTheCurrentColumnOntoTheFormerLattice) {
    answerShift("0.05", true);
    commands::CmdZeroShift();
    EXPECT_EQ(corrections::ZEROMODE, 2);
    // tools/modification_reference.py: r = fmod(0.05f, 0.02f), x0 = (0.02 + 10.05) - r
    // in float32, and scipy's natural CubicSpline through the shifted points.
    EXPECT_EQ(core::CMIN(1), 10.0600004f);
    // The shifted data cover 10.05 to 80.05. The former lattice angles inside that range run from
    // 10.06 to 80.04, one fewer than before.
    EXPECT_EQ(core::MSTEP(1), 3500);
    EXPECT_EQ(core::CMAX(1), 10.0600004f + 3499.0f * 0.02f);
    // The angle 10.06 lies half a step past the first shifted point at 10.05, so the value is
    // interpolated between the first two intensities.
    EXPECT_NEAR(core::PATTERN(1, 1), 239.604176f, 2e-3);
    EXPECT_NEAR(core::PATTERN(1, 1000), 318.442859f, 2e-3);
    EXPECT_NEAR(core::PATTERN(1, 3500), 163.667560f, 2e-3);
    EXPECT_EQ(core::PATTERN(1, 3501), smoothPattern(10.0f + 3500.0f * 0.02f)) << "beyond the count: left";
    // The other columns keep the plain shift.
    EXPECT_EQ(core::CMIN(3), 10.05f);
    EXPECT_EQ(core::MSTEP(3), kStandardPoints);
    EXPECT_EQ(core::PATTERN(3, 1), -1.0f);
}

TEST_F(ZeroShift, OnlyTheResampledColumnTakesTheNewStartAndCount) {
    // Resampling follows the current column, so column 1 must now get the plain shift only.
    core::ICUR = 3;  // on column 1's grid
    answerShift("0.05", true);
    commands::CmdZeroShift();
    EXPECT_EQ(core::CMIN(3), 10.0600004f);
    EXPECT_EQ(core::MSTEP(3), 3500);
    // -1, -2, ... resampled 0.01 beyond the next lattice angle: a straight line.
    EXPECT_NEAR(core::PATTERN(3, 1), -1.5f, 1e-3);
    EXPECT_EQ(core::CMIN(1), 10.05f);
    EXPECT_EQ(core::MSTEP(1), kStandardPoints);
    EXPECT_EQ(core::PATTERN(1, 1), smoothPattern(10.0f));
}

TEST_F(ZeroShift, ANegativeShiftExtrapolatesTheLastPoint) {
    // The remainder is -0.006, so the start is (0.02 + 9.994) + 0.006 = 10.02. The data now end at
    // 79.994, while the last lattice angle is 80.0, 0.006 beyond them.
    answerShift("-0.006", true);
    commands::CmdZeroShift();
    // Reference as above: start one step above the old start, end at the old last angle.
    EXPECT_EQ(core::CMIN(1), 10.0200005f);
    EXPECT_NEAR(core::CMAX(1), 80.0f, 1e-4);
    EXPECT_EQ(core::MSTEP(1), 3500);
    EXPECT_NEAR(core::PATTERN(1, 1), 239.616916f, 2e-3);
    EXPECT_NEAR(core::PATTERN(1, 3500), 163.705866f, 2e-3);
}

TEST_F(ZeroShift, WholeStepsOrAnotherGridAreOnlyShifted) {
    // 0.04 is exactly two steps, so the shifted points already lie on the former lattice and
    // nothing is left to resample, nor to report.
    answerShift("0.04", true);
    commands::CmdZeroShift();
    EXPECT_EQ(core::CMIN(1), 10.04f);
    EXPECT_EQ(core::MSTEP(1), kStandardPoints);
    EXPECT_TRUE(consoleLines().empty());

    core::ICUR = 2;  // 0.05 steps: not column 1's grid
    answerShift("0.01", true);
    commands::CmdZeroShift();
    EXPECT_EQ(core::MSTEP(2), 1401);
    // Shifts add up: this one starts from the 10.04 left by the first. The sum is written in the
    // same order to match in float.
    EXPECT_EQ(core::CMIN(2), 10.0f + 0.04f + 0.01f);
    EXPECT_EQ(core::PATTERN(2, 7), 7.0f);
    EXPECT_EQ(lastConsoleLine(), " Column 2 is not on the grid of column 1: shifted, not resampled");
}

TEST_F(ZeroShift, ZeroOrCancelDoNothing) {
    earlierSnapshot();
    forgetRedraw();
    for (const char* text : {"", "0"}) {
        answerShift(text, true);
        commands::CmdZeroShift();
        EXPECT_EQ(corrections::ZEROMODE, 0) << text;
    }
    // A valid shift is typed before Cancel, so it is the button and not an empty field that stops
    // the command.
    intercept::AnswerDialog(266, [](Handle d) {
        SetDlgItemText(d, 267, "0.05");
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdZeroShift();
    EXPECT_EQ(corrections::ZEROMODE, 0);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_TRUE(earlierSnapshotKept());
    EXPECT_FALSE(redrawRequested());
}

TEST_F(ZeroShift, DialogOpensEmptyAndTheBoxTogglesItsOwnFlag) {
    corrections::ZEROADD = 0.3f;  // the last shift is not shown
    std::string shown;
    intercept::AnswerDialog(266, [&](Handle d) {
        shown = GetDlgItemText(d, 267);
        EXPECT_EQ(IsDlgButtonChecked(d, 268), BST_UNCHECKED);
        SetDlgItemText(d, 267, "0.05");
        PressDlgButton(d, 268);
        // Two presses bring the box back to unticked, and the mode must follow the final state,
        // giving 1.
        PressDlgButton(d, 268);  // ticked and unticked
        PressDlgButton(d, IDOK);
    });
    commands::CmdZeroShift();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(corrections::ZEROMODE, 1);
    EXPECT_EQ(corrections::ZEROADD, 0.05f);
}

TEST_F(ZeroShift, ScriptShiftsEvenWithModeZero) {
    script::SCRIPTMODE = 1;
    // In a script no dialog is answered: the shift comes from ZEROADD, and mode 0 does not hold it
    // back as it would mean for a cancelled dialog.
    corrections::ZEROMODE = 0;
    corrections::ZEROADD = 0.1f;
    forgetRedraw();
    commands::CmdZeroShift();
    EXPECT_EQ(core::CMIN(1), 10.1f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    EXPECT_FALSE(redrawRequested());
    corrections::ZEROMODE = 2;  // the last dialog's mode
    // Half a step with mode 2 resamples column 1 and costs one point, as it does through the
    // dialog.
    corrections::ZEROADD = 0.01f;
    commands::CmdZeroShift();
    EXPECT_EQ(core::MSTEP(1), kStandardPoints - 1);
}

TEST_F(ZeroShift, ResamplingUsesTheStepOfColumnOneAndLeavesTheLastElement) {
    core::CDIF(1) = 0.5f;
    // A straight line, y = 2 (x - 10) + 1, is kept exactly by the natural
    // spline, also beyond the data on its last piece.
    std::vector<float> y = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    // This is the start after the shift, so the former lattice began at 10.2. The routine
    // overwrites it with (0.5 + 10.0) + 0.2 = 10.7.
    float x0 = 10.0f;
    corrections::ResampleShiftedPattern(x0, -0.2f, y, 5);
    EXPECT_EQ(x0, 10.7f);
    const float expected[] = {2.4f, 3.4f, 4.4f, 5.4f};  // at 10.7, 11.2, 11.7, 12.2
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], expected[i], 1e-5) << i;
    // Five points give four results, the last at 12.2 beyond the data's end at 12.0. The fifth
    // element is not written.
    EXPECT_EQ(y[4], 5.0f);
}

}  // namespace
