// The pattern modifications chosen from the Modify menu of the running
// program, on a pattern opened through the open command, and taken back
// with Undo.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "files/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

// The opened pattern: 100 + (j - 1) mod 97 at point j.
float opened(int j) { return static_cast<float>(100 + (j - 1) % 97); }

class ModifyMenu : public CorrectionsProgram {
protected:
    void SetUp() override {
        CorrectionsProgram::SetUp();
        intercept::AnswerOpenFile(pattern_);
        choose(645);  // Open > xy-file
        ASSERT_EQ(core::MSTEP(1), 3501);
    }
};

TEST_F(ModifyMenu, ShiftScaleFilterAndSmoothThenUndo) {
    intercept::AnswerDialog(266, [](Handle d) {
        SetDlgItemText(d, 267, "0.04");  // two steps: the grids move, no resampling
        PressDlgButton(d, 268);
        PressDlgButton(d, IDOK);
    });
    choose(615);
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.04f);
    EXPECT_EQ(core::MSTEP(1), 3501);

    intercept::AnswerDialog(238, [](Handle d) {
        SetDlgItemText(d, 239, "2");
        PressDlgButton(d, IDOK);
    });
    choose(619);  // "Scale "
    EXPECT_EQ(core::PATTERN(1, 5), 2.0f * opened(5));

    intercept::AnswerDialog(244, [](Handle d) {
        PressDlgButton(d, 245);  // "  5"
        PressDlgButton(d, IDOK);
    });
    choose(621);
    EXPECT_EQ(corrections::SGWINDOW, 5);
    // (-3, 12, 17, 12, -3) / 35 over 2 (100, 101, 102, 103, 104) centred on 102.
    EXPECT_FLOAT_EQ(core::PATTERN(1, 3), 204.0f);
    const float filtered = core::PATTERN(1, 97);  // where the saw tooth turns

    intercept::AnswerDialog(241, [](Handle d) {
        SetDlgItemText(d, 242, "4");
        PressDlgButton(d, IDOK);  // shows 5 and stays open
        PressDlgButton(d, IDOK);
    });
    choose(620);
    EXPECT_EQ(corrections::SMOOTHFACTOR, 5);
    EXPECT_NE(core::PATTERN(1, 97), filtered);

    choose(635);  // Undo takes back the smoothing only
    EXPECT_EQ(core::PATTERN(1, 97), filtered);
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.04f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

TEST_F(ModifyMenu, RegionsPolynomialConversionCalibrationAndEditing) {
    peaks::NPEAKS = 2;
    peaks::PEAKS(1, 1) = 20.5f;
    peaks::PEAKS(1, 2) = 25.0f;
    intercept::AnswerDialog(1210, [](Handle d) {
        SetDlgItemText(d, 1211, "21");
        SetDlgItemText(d, 1212, "20");
        PressDlgButton(d, 1217);  // Add
        PressDlgButton(d, IDOK);
    });
    choose(692);
    EXPECT_EQ(corrections::EXCLLOW(1), 20.0f);
    EXPECT_EQ(core::PATTERN(1, 510), 0.0f);
    EXPECT_EQ(peaks::NPEAKS, 1);

    intercept::AnswerDialog(230, [](Handle d) {
        SetDlgItemText(d, 231, "-150");
        PressDlgButton(d, IDOK);
    });
    choose(618);
    // The zeroed points went down to -150 and are lifted back to 0, with
    // every other point.
    EXPECT_EQ(core::PATTERN(1, 510), 0.0f);
    EXPECT_EQ(core::PATTERN(1, 1), 100.0f);

    intercept::AnswerDialog(300, [](Handle d) {
        SetDlgItemText(d, 302, ".7093");
        SetDlgItemText(d, 303, "4");
        SetDlgItemText(d, 304, "30");
        SetDlgItemText(d, 305, ".01");
        PressDlgButton(d, IDOK);
    });
    choose(622);
    EXPECT_EQ(core::MSTEP(1), 2541);
    EXPECT_EQ(core::CWAV(1), 0.7093f);
    EXPECT_EQ(files::GRIDSTEP, core::CDIF(1));

    const std::string cal = (dir_ / "shift.cal").string();
    std::ofstream(cal, std::ios::binary) << "0 .01\n90 90.01\n";
    const float start = core::CMIN(1);
    intercept::AnswerOpenFile(cal);
    choose(698);
    EXPECT_NEAR(core::CMIN(1), start + 0.01f, 1e-5);
    EXPECT_EQ(corrections::CALFILE, cal);

    std::string edited;
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    choose(624);
    EXPECT_EQ(edited, pattern_);

    choose(635);  // back to the converted pattern
    EXPECT_EQ(core::CMIN(1), start);
    EXPECT_EQ(core::CWAV(1), 0.7093f);
    EXPECT_EQ(corrections::EXCLLOW(1), 0.0f);
}

}  // namespace
