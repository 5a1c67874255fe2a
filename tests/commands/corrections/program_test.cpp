// Undo, truncation and the automatic background chosen from the menu of the
// running program, on a pattern opened through the open command.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

TEST_F(CorrectionsProgram, UndoAfterOpenTruncateAndSubtract) {
    intercept::AnswerOpenFile(pattern_);
    choose(645);  // Open > xy-file
    ASSERT_EQ(core::MSTEP(1), 3501);
    const float last = core::PATTERN(1, 3501);

    choose(635);  // Undo right after the open: nothing to undo
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);

    intercept::AnswerDialog(221, [](Handle d) {
        SetDlgItemText(d, 222, "20");
        SetDlgItemText(d, 223, "30");
        PressDlgButton(d, IDOK);
    });
    choose(617);
    EXPECT_EQ(lastConsoleLine(), "     20.00     30.00");
    EXPECT_EQ(core::MSTEP(1), 501);
    EXPECT_EQ(core::CMIN(1), 20.0f);
    EXPECT_EQ(core::CMAX(1), 30.0f);

    corrections::ASWINDOW = 31;
    intercept::AnswerBox(IDOK);
    choose(598);  // Auto subtract: no snapshot of its own
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
    EXPECT_EQ(core::MSTEP(2), 501);
    EXPECT_FALSE(grayed(589));

    choose(635);  // back to the opened pattern, background discarded with it
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::PATTERN(1, 3501), last);
    EXPECT_EQ(core::MSTEP(2), 0);
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

}  // namespace
