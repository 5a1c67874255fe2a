// Convert (command 622, dialog 300), Calibrate (698) and Edit Pattern (624).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/state.h"
#include "files/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "support/paths.h"
#include "tests/commands/corrections/modification_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using correctionstest::kStandardPoints;
using files::GRIDSTART;
using files::GRIDSTEP;
using files::GRIDSTOP;

class Conversion : public correctionstest::Modification {
protected:
    // Queues the reply to dialog 300, so it has to run before CmdConvertPattern. The lambda runs
    // later, inside that command, and captures the strings by value so that it does not depend on
    // the caller's temporaries. The texts go in exactly as typed, which lets a case pass an empty
    // or negative value.
    static void answerConversion(const std::string& original, const std::string& target, const std::string& start,
                                 const std::string& stop, const std::string& step) {
        intercept::AnswerDialog(300, [=](Handle d) {
            SetDlgItemText(d, 301, original);
            SetDlgItemText(d, 302, target);
            SetDlgItemText(d, 303, start);
            SetDlgItemText(d, 304, stop);
            SetDlgItemText(d, 305, step);
            PressDlgButton(d, IDOK);
        });
    }
};

TEST_F(Conversion, CopperToMolybdenumOntoAFinerGrid) {
    answerConversion("1.5406", ".7093", "4", "30", ".01");
    forgetRedraw();
    commands::CmdConvertPattern();
    // tools/modification_reference.py (numpy float32 angles, scipy natural
    // CubicSpline): 2921 converted points with mean spacing 0.0086974781, so
    // no grouping; start raised to 4.599444, stop lowered to 29.99608;
    // N = 2541 points at 0.0099986764.
    EXPECT_NEAR(GRIDSTART, 4.599444f, 2e-5);
    // The typed range 4 to 30 shrinks to what the converted data covers. The first angle, 10
    // degrees, becomes 2 asin(0.7093 / 1.5406 * sin 5) = 4.5994, above the typed 4. The step then
    // follows from the ends: (29.99608 - 4.599444) / 2540 intervals = 0.00999868, slightly under
    // the typed .01.
    EXPECT_NEAR(GRIDSTOP, 29.99608f, 2e-5);
    EXPECT_NEAR(GRIDSTEP, 0.0099986764f, 1e-8);
    EXPECT_EQ(core::MSTEP(1), 2541);
    // Exact comparison is intended here: the column must hold the same floats as the adjusted
    // grid, while tolerances are kept for values taken from the reference script.
    EXPECT_EQ(core::CMIN(1), GRIDSTART);
    EXPECT_EQ(core::CMAX(1), GRIDSTOP);
    EXPECT_EQ(core::CDIF(1), GRIDSTEP);
    EXPECT_EQ(core::CWAV(1), 0.7093f);
    EXPECT_NEAR(core::PATTERN(1, 1), 239.59613f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 1271), 170.31195f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 2541), 186.41002f, 5e-3);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());

    // Undo has to bring back the point count and the wavelength together, since angles on the old
    // grid mean nothing with the new wavelength.
    commands::CmdUndoModification();
    EXPECT_EQ(core::MSTEP(1), kStandardPoints);
    EXPECT_EQ(core::CWAV(1), 1.5406f) << "the snapshot's wavelength";
}

TEST_F(Conversion, ACoarseStepAveragesGroups) {
    answerConversion("1.5406", ".7093", "4", "30", ".1");
    commands::CmdConvertPattern();
    // Reference as above: k = 11, 265 groups, the first standing at
    // 4.642931 (5 mean spacings above the first angle); 255 grid points.
    EXPECT_EQ(core::MSTEP(1), 255);
    // The group size follows from the typed step: .1 / 0.0086974781 = 11.5, cut to 11. 2921 points
    // then give 265 full groups with 6 points left over. The step again comes out just under the
    // typed value because the range is divided into 254 whole intervals.
    EXPECT_NEAR(GRIDSTEP, 0.099986762f, 1e-7);
    EXPECT_NEAR(core::PATTERN(1, 1), 239.60792f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 128), 170.31779f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 255), 186.45598f, 5e-3);
}

// A step of .0001 over 20 degrees would need about 200000 points, so this exercises the upper
// limit on the grid. The step is then widened to fit 19994 intervals between the adjusted ends.
TEST_F(Conversion, GridHeldAt19995Points) {
    answerConversion("1.5406", ".7093", "5", "25", ".0001");
    commands::CmdConvertPattern();
    EXPECT_EQ(core::MSTEP(1), 19995);
    EXPECT_LT(GRIDSTOP, 25.0f) << "the last converted angle below the stop";
    EXPECT_EQ(GRIDSTEP, (GRIDSTOP - GRIDSTART) / 19994.0f);
}

TEST_F(Conversion, ALongerWavelengthEndsWhereNoAngleExists) {
    answerConversion("1.5406", "3", "0", "180", ".05");
    commands::CmdConvertPattern();
    // sin(theta') = (3 / 1.5406) sin(theta) reaches 1 at 2 theta = 61.8 degrees.
    EXPECT_LT(GRIDSTOP, 180.0f);
    EXPECT_GT(GRIDSTOP, 170.0f);
    // Angles past the limit have no arcsine and would spread NaN through the spline, so every grid
    // point is checked. ASSERT stops at the first bad one instead of reporting thousands.
    for (int i = 1; i <= core::MSTEP(1); ++i) ASSERT_TRUE(std::isfinite(core::PATTERN(1, i))) << i;
}

TEST_F(Conversion, RefusedValuesChangeNothing) {
    const struct {
        const char *original, *target, *start, *stop, *step;
        float storedWavelength;
    } cases[] = {
        {"1.5406", "", "4", "30", ".01", 1.5406f},    // new wavelength 0
        {"-1", ".7093", "4", "30", "-.01", 1.5406f},  // a negative step is stored as 0
        {"1.6", ".7093", "4", "3", ".01", 1.6f},      // the first converted angle lies above the stop
        {"1.5406", ".7093", "4", "30", "40", 1.5406f},  // fewer than 2 groups
        {"1.5406", ".7093", "29.99", "30", ".1", 1.5406f},  // a grid of 1 point
    };
    // Column, wavelength and snapshot are set up again on each pass because the dialog can store a
    // wavelength even when the conversion is refused: the 1.6 of the third case would otherwise
    // leak into the fourth.
    for (const auto& c : cases) {
        setColumn(1, 10.0f, 0.02f, kStandardPoints, [](int) { return 1.0f; });
        core::CWAV(1) = 1.5406f;
        earlierSnapshot();
        answerConversion(c.original, c.target, c.start, c.stop, c.step);
        forgetRedraw();
        commands::CmdConvertPattern();
        // CONVOK is 1 because the dialog itself was accepted; the refusal comes afterwards. A
        // cancelled dialog leaves 0, as the next test shows.
        EXPECT_EQ(corrections::CONVOK, 1);
        EXPECT_EQ(core::CWAV(1), c.storedWavelength) << "written by the dialog: " << c.original;
        EXPECT_EQ(core::MSTEP(1), kStandardPoints) << c.step;
        EXPECT_EQ(core::CMIN(1), 10.0f);
        EXPECT_TRUE(earlierSnapshotKept()) << c.step;
        EXPECT_FALSE(redrawRequested()) << c.step;
    }
    // Checks the last case, whose stop was typed as 30. A successful conversion would have lowered
    // it, as in the first test.
    EXPECT_EQ(GRIDSTOP, 30.0f) << "a refused conversion keeps the grid as typed";
}

TEST_F(Conversion, DialogShowsTheWavelengthAndTheGrid) {
    core::CWAV(1) = 1.54056f;
    corrections::CONVWAV = 0.7f;
    GRIDSTART = 5.0f;
    GRIDSTOP = 60.5f;
    GRIDSTEP = 0.025f;
    std::string shown[5];
    // Capturing by reference works here because the dialog is answered during CmdConvertPattern,
    // while the array is still alive.
    intercept::AnswerDialog(300, [&](Handle d) {
        for (int i = 0; i < 5; ++i) shown[i] = GetDlgItemText(d, 301 + i);
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdConvertPattern();
    EXPECT_EQ(shown[0], "1.5406");
    // The target field starts empty even though CONVWAV holds 0.7, so an earlier target is not
    // offered again.
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[2], "5");
    EXPECT_EQ(shown[3], "60.5");
    EXPECT_EQ(shown[4], ".025");
    EXPECT_EQ(corrections::CONVOK, 0);
    // The field showed the rounded 1.5406; cancelling must not write that rounded text back over
    // 1.54056.
    EXPECT_EQ(core::CWAV(1), 1.54056f);
}

// No dialog answer is queued: in script mode the globals are the input. The grid matches the first
// test's 2541 points, but no undo snapshot is taken and no redraw is requested.
TEST_F(Conversion, ScriptRunsOnTheGlobals) {
    script::SCRIPTMODE = 1;
    core::CWAV(1) = 1.5406f;
    corrections::CONVWAV = 0.7093f;
    GRIDSTART = 4.0f;
    GRIDSTOP = 30.0f;
    GRIDSTEP = 0.01f;
    forgetRedraw();
    commands::CmdConvertPattern();
    EXPECT_EQ(core::MSTEP(1), 2541);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    EXPECT_FALSE(redrawRequested());
}

// ---------------------------------------------------------------- Calibrate

class Calibration : public correctionstest::Modification {
protected:
    void SetUp() override {
        Modification::SetUp();
        dir_ = testsupport::scratchPath("morvane_calibration");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::DIR = dir_.string() + "/";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Modification::TearDown();
    }
    // Binary mode keeps the line endings as given, so both CRLF and LF files can be tested. The
    // temporary stream closes at the end of its statement, so the file is complete before its path
    // is returned.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Chooses the file and answers the box that may follow.
    void calibrateWith(const std::string& path, bool box) {
        intercept::AnswerOpenFile(path);
        if (box) intercept::AnswerBox(IDOK);
        // Counting boxes before and after catches an unexpected message as well as a missing one.
        const std::size_t boxes = intercept::Boxes().size();
        commands::CmdCalibratePattern();
        EXPECT_EQ(intercept::Boxes().size(), boxes + (box ? 1 : 0)) << path;
    }
    fs::path dir_;
};

TEST_F(Calibration, AStraightCurveMovesTheGrid) {
    forgetRedraw();
    calibrateWith(write("line.cal", "      10.000      10.020\r\n      80.000      80.020\r\n"), false);
    EXPECT_EQ(corrections::CALFILE, dir_.string() + "/line.cal");
    EXPECT_EQ(core::CMIN(1), 10.02f);
    EXPECT_EQ(core::CDIF(1), 0.02f);
    EXPECT_EQ(core::MSTEP(1), kStandardPoints);
    EXPECT_EQ(core::CMAX(1), 10.02f + 3500.0f * 0.02f);
    // Point j keeps its intensity while its angle moves: point 700 is compared with the curve at
    // the old 23.98, although it now stands at 24.00.
    for (int j : {1, 700, 2000, 3501})
        EXPECT_NEAR(core::PATTERN(1, j), correctionstest::smoothPattern(10.0f + static_cast<float>(j - 1) * 0.02f), 0.05f)
            << "the intensities keep their places: " << j;
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(Calibration, ACurvedCalibrationAgreesWithScipy) {
    // Pairs covering 20 to 60 only: the ends come from the end pieces. Comma
    // separated, a number without a point is a whole number.
    calibrateWith(write("curve.cal", "20,20.05\n40 40.02\n60,59.97\n"), false);
    // tools/modification_reference.py: calibrated angles 10.06312 .. 79.92,
    // start 10.06312, step 0.01996; intensities from scipy's natural spline.
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.06312f);
    EXPECT_FLOAT_EQ(core::CDIF(1), 0.01996f);
    // The first grid point coincides with the first calibrated angle, where the spline passes
    // through the data, so the original first intensity returns.
    EXPECT_NEAR(core::PATTERN(1, 1), 239.59613f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 1000), 325.10679f, 5e-3);
    EXPECT_NEAR(core::PATTERN(1, 3501), 163.69900f, 5e-3);
}

TEST_F(Calibration, FilesThatGiveNoCurveChangeNothing) {
    // A blank first line ends the reading with no pairs, and a single pair is too few for a curve.
    // In fold.cal the first column rises throughout, but the second drops from 50 to 40, so both
    // columns must ascend.
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"empty.cal", "\n10 10.02\n80 80.02\n", "No calibration data read"},
        {"one.cal", "10 10.02\n", "No calibration data read"},
        {"down.cal", "80 80.02\n10 10.02\n", "Calibration angles not ascending"},
        {"fold.cal", "10 10\n30 50\n50 40\n80 80\n", "Calibration angles not ascending"},
    };
    for (const auto& c : cases) {
        earlierSnapshot();
        forgetRedraw();
        calibrateWith(write(c.name, c.text), true);
        EXPECT_EQ(lastBox().caption, "File Error");
        EXPECT_EQ(lastBox().text, c.message) << c.name;
        EXPECT_EQ(core::CMIN(1), 10.0f);
        EXPECT_TRUE(earlierSnapshotKept()) << c.name;
        EXPECT_FALSE(redrawRequested());
    }
    earlierSnapshot();
    calibrateWith("", true);  // cancelled
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    EXPECT_TRUE(earlierSnapshotKept());

    // In script mode the path comes from CALFILE and no file choice is queued, yet the error box
    // still appears and needs an answer.
    script::SCRIPTMODE = 1;
    corrections::CALFILE = (dir_ / "missing.cal").string();
    intercept::AnswerBox(IDOK);
    commands::CmdCalibratePattern();
    EXPECT_EQ(lastBox().text, "Error opening calibration data file");
    EXPECT_EQ(core::CMIN(1), 10.0f);
}

TEST_F(Calibration, ReadsAtMost200Pairs) {
    std::string text;
    // Each pair adds .01, so the start of 10 moves to 10.01. Reading the extra pair would put 5
    // after 199 and raise the ascending-order message, which the helper would count as an
    // unexpected box.
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + " " + std::to_string(i) + ".01\n";
    text += "5 5\n";  // a 201st pair out of order is never read
    calibrateWith(write("many.cal", text), false);
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.01f);
}

TEST_F(Calibration, EditPatternHandsDirectoryAndNameAsOneArgument) {
    // TearDown removes dir_, not DIR, so pointing DIR elsewhere does not affect the cleanup.
    core::DIR = "/data/my runs/";
    core::FILENAME = "quartz 1.xy";
    core::EDITOR = "/usr/bin/editor";
    std::string edited;
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    const float before = core::PATTERN(1, 1);
    forgetRedraw();
    commands::CmdEditPatternFile();
    EXPECT_EQ(edited, "/data/my runs/quartz 1.xy");
    EXPECT_EQ(core::PATTERN(1, 1), before);
    EXPECT_FALSE(redrawRequested());
}

}  // namespace
