// The physical corrections chosen from the Modify menu of the running
// program, on a pattern opened through the open command, taken back with
// Undo; the Chebyshev curve offered to the background commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

float opened(int j) {
    return static_cast<float>(100 + (j - 1) % 97);
}

class PhysicalMenu : public CorrectionsProgram {
protected:
    void SetUp() override {
        CorrectionsProgram::SetUp();
        intercept::AnswerOpenFile(pattern_);
        choose(645);  // Open > xy-file: 10 to 80 degrees at 0.02
        ASSERT_EQ(core::MSTEP(1), 3501);
    }
};

TEST_F(PhysicalMenu, LpAbsorptionAndAlpha2ThenUndo) {
    // Point 4001 would be 90; 3001 is two-theta 70: (1 + cos^2 70) / 2.
    intercept::AnswerDialog(1401, [](Handle d) {
        EXPECT_EQ(IsDlgButtonChecked(d, 1402), BST_CHECKED);  // the start value
        PressDlgButton(d, IDOK);
    });
    choose(1410);
    const float c70 = std::cos(70.0f / 57.29578f);
    EXPECT_NEAR(core::PATTERN(1, 3001), opened(3001) * (1 + c70 * c70) / 2, 1e-3f);

    intercept::AnswerDialog(1360, [](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, 1361), "45");
        SetDlgItemText(d, 1362, "0");
        PressDlgButton(d, IDOK);
    });
    choose(1352);  // mu*t 0: no change, a snapshot of the Lp-corrected pattern
    EXPECT_NEAR(core::PATTERN(1, 3001), opened(3001) * (1 + c70 * c70) / 2, 1e-3f);

    intercept::AnswerDialog(1060, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(696);
    EXPECT_NEAR(core::PATTERN(1, 1),
                opened(1) * (1 + std::cos(10.0f / 57.29578f) * std::cos(10.0f / 57.29578f)) / 2 / 1.5f,
                1e-3f);

    choose(635);  // Undo: back to the snapshot of the flat plate, the Lp-corrected pattern
    EXPECT_NEAR(core::PATTERN(1, 3001), opened(3001) * (1 + c70 * c70) / 2, 1e-3f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

TEST_F(PhysicalMenu, ChebyshevCurveBecomesTheBackground) {
    intercept::AnswerDialog(1080, [](Handle d) {
        SetDlgItemText(d, 1081, "1");
        PressDlgButton(d, IDOK);
    });
    choose(695);
    // The mean of the ramp's counts 100 + (j - 1) mod 97 over 3501 points
    // (36 whole cycles of mean 148 and the 9 points 100..108).
    EXPECT_NEAR(core::PATTERN(2, 1234), (36.0f * 97 * 148 + 9 * 104) / 3501, 1e-2f);
    EXPECT_EQ(core::MSTEP(2), 3501);
    EXPECT_EQ(display::PLOTSELECT, 5);
    EXPECT_FALSE(grayed(691));
    // The background commands take it from here: Subtract, answered Cancel.
    intercept::AnswerBox(IDCANCEL);
    choose(691);
    choose(635);
    EXPECT_EQ(core::MSTEP(2), 0);
}

}  // namespace
