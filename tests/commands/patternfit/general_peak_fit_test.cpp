// "General peak fit" as a person runs it: the cell and range before the
// dialog, Cancel, Calculate and Refine, the refusals, the progress boxes and
// a calculated pattern over a real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "commands/patternfit.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "platform/dialogs.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using namespace platform;
using peaks::NPEAKS;
using peaks::PEAKS;


// Each test sets the program's globals, queues the answers for the dialog and the boxes, runs the
// command and then reads the globals back. The command works on shared state, so a test states
// every value its result depends on before it calls run or press.
class GeneralPeakFit : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        grid(10.0f, 0.02f, 3501);  // 10 to 80 degrees
        // The flat count of 100 makes results easy to predict: with a background of 90 a net
        // height of 10 is left, and a refined constant background has to end at 100.
        for (int p = 1; p <= 3501; ++p) core::PATTERN(1, p) = 100.0f;
    }
    // Runs the command with the dialog answered by action.
    static void run(std::function<void(Handle)> action) {
        // The answer is queued first because the action is carried out while RunGeneralPeakFit has
        // the dialog open. Whatever the action captures by reference must therefore live until run
        // returns.
        intercept::AnswerDialog(kPeakFitDialog, std::move(action));
        commands::RunGeneralPeakFit();
    }
    static void press(int button) {
        run([button](Handle d) { PressDlgButton(d, button); });
    }
    // Gives the fit a cubic cell, one wavelength and a single background term of 90, deliberately
    // below the observed 100. The fit range is left to the test.
    static void silicon() {
        for (int i = 1; i <= 3; ++i) pf::FITCELL(i) = 5.43102f;
        indexing::LAUECLASS = lib::kLaueM3m;
        indexing::CENTERING = 5;
        core::CWAV(1) = 1.5406f;
        pf::NBKGPAR = 1;
        pf::FITBKGR(1) = 90.0f;
    }
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : intercept::Boxes()) texts.push_back(b.caption + ": " + b.text);
        return texts;
    }
};

// A first cell edge of 0 has the whole cell copied from UNITCELL, even though edges two and three
// already hold 12. The copy and the range correction happen before the dialog shows, so Cancel
// does not undo them.
TEST_F(GeneralPeakFit, CancelKeepsTheCopiedCellAndTheClampedRange) {
    pf::FITCELL(1) = 0.0f;
    pf::FITCELL(2) = pf::FITCELL(3) = 12.0f;
    const float cell[] = {5, 6, 7, 90, 100, 90};
    for (int i = 1; i <= 6; ++i) indexing::UNITCELL(i) = cell[i - 1];
    display::PLOTSELECT = 3;
    int busyInDialog = 0;
    std::string shownRange;
    // BUSY and the two range fields are read inside the action, since only then is the dialog
    // open. BUSY is 1 here and 0 again once the command has returned.
    run([&](Handle d) {
        busyInDialog = core::BUSY;
        shownRange = GetDlgItemText(d, 1032) + " " + GetDlgItemText(d, 1033);
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(busyInDialog, 1);
    EXPECT_EQ(core::BUSY, 0);
    EXPECT_EQ(shownRange, "10 80");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(pf::FITCELL(i), cell[i - 1]) << i;
    EXPECT_EQ(pf::LSMIN2TH, 10.0f);
    EXPECT_EQ(display::PLOTSELECT, 3) << "no redraw, the curve unchanged";

    // A range edge on the wrong end of the pattern moves to that end.
    pf::LSMIN2TH = core::CMAX(1);
    pf::LSMAX2TH = core::CMIN(1);
    // The edges go in as 80 and 10 and come out as 10 and 80.
    press(IDCANCEL);
    EXPECT_EQ(pf::LSMIN2TH, core::CMIN(1));
    EXPECT_EQ(pf::LSMAX2TH, core::CMAX(1));
}

TEST_F(GeneralPeakFit, CalculateDrawsTheReflectionsOfTheCell) {
    silicon();
    pf::LSMIN2TH = 20.0f;
    pf::LSMAX2TH = 80.0f;
    run([](Handle d) {
        SetDlgItemText(d, 1032, "20");
        PressDlgButton(d, kCalculate);
    });
    // The eight lines are 111, 200, 220, 311, 222, 400, 331 and 420, whose indices are all odd or
    // all even. 200, 222 and 420 count although the diamond structure extinguishes them, because
    // the fit is given a centring and no atoms.
    EXPECT_EQ(NPEAKS, 8);
    EXPECT_EQ(display::PLOTSELECT, 4);
    EXPECT_EQ(core::BUSY, 0);
    // Background 90 under the peaks; at the 111 point 1.25 x 10 x FWHM of
    // intensity; below 20 degrees the background column as it was.
    const int p111 = point(PEAKS(1, 1));
    // The factor 10 is the observed 100 less the background of 90. A width of 0.1 gives an
    // intensity of 1.25, while 0.05 would give 0.625 and is raised to the floor of 1.
    EXPECT_FLOAT_EQ(PEAKS(2, 1), std::max(1.0f, 1.25f * 10.0f * PEAKS(3, 1)));
    EXPECT_GT(core::PATTERN(4, p111), 90.0f);
    // 25 degrees is inside the range but more than three degrees below the 111 line, so the
    // calculated value there is the background alone.
    EXPECT_NEAR(core::PATTERN(4, point(25.0f)), 90.0f, 1e-3);
    EXPECT_EQ(core::PATTERN(4, point(15.0f)), 0.0f);
}

TEST_F(GeneralPeakFit, OnlyTheAutomaticBackgroundEnablesItsPlotItem) {
    silicon();
    struct Case {
        int nBkg;
        bool enabled;
    };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        // The item is grayed before each pass, so finding it enabled can only be the work of that
        // pass's Calculate.
        EnableMenuItem(window::HMENUMAIN, 640, MF_BYCOMMAND | MF_GRAYED);
        pf::NBKGPAR = c.nBkg;
        press(kCalculate);
        EXPECT_EQ(!grayed(640), c.enabled) << c.nBkg;
        EXPECT_EQ(display::PLOTSELECT, 4) << c.nBkg;
    }
}

TEST_F(GeneralPeakFit, DebugModeShowsTheProgressOfCalculate) {
    silicon();
    core::DEBUGMODE = 1;
    // One answer for each of the eleven boxes listed below. The comparison covers their order too,
    // so a stage that is moved, added or dropped fails the test.
    for (int k = 0; k < 11; ++k) intercept::AnswerBox(IDOK);
    press(kCalculate);
    const std::vector<std::string> expected = {
        "Progress: start fitting or calculation", "Progress: Laueclass found",     "Progress: Cell conversion done",
        "Progress: Limits found",                 "Progress: Before first sorting", "Progress: Before second sorting",
        "Progress: AssignReflections done",       "Progress: AssignProfiles done",  "Progress: AssignBackground done",
        "Progress: AssignIntensities done",       "Progress: CalculatePattern done"};
    EXPECT_EQ(boxTexts(), expected);
}

TEST_F(GeneralPeakFit, RefineWithoutBackgroundCyclesKeepsThePeakList) {
    silicon();
    NPEAKS = 2;
    PEAKS(1, 1) = 30.0f;
    PEAKS(1, 2) = 40.0f;
    pf::LSBKGCYCLES = 0;
    // The refinement log goes to the current directory.
    const fs::path dir = testsupport::scratchPath("morvane_wpf_refine");
    fs::create_directories(dir);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    press(kRefine);
    // The scratch folder must stop being the current one before it is removed.
    fs::current_path(cwd);
    fs::remove_all(dir);
    EXPECT_EQ(NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 1), 30.0f) << "-100 -100 -100 (row 7 is 0) lies beyond 180 degrees";
    EXPECT_EQ(countLines("Number of parameters:     3"), 1);  // background, two intensities
    // The flat counts of 100 are the background the fit stores.
    EXPECT_NEAR(peaks::BKGPAR(1), 100.0f, 1e-3f);
    // The term started at 90, so a value of 100 shows that the fit moved it. The exact comparison
    // holds because the stored background is the fitted number itself, not a second calculation.
    EXPECT_EQ(peaks::BKGPAR(1), pf::FITBKGR(1));
    EXPECT_EQ(corrections::BKGNTERMS, 1);
    EXPECT_EQ(corrections::BKGMIN2TH, 10.0f);
    EXPECT_EQ(display::PLOTSELECT, 4);
}

TEST_F(GeneralPeakFit, AfterARefineTheBackgroundCyclesFieldShowsTheZero) {
    silicon();
    pf::LSBKGCYCLES = 1;
    const fs::path dir = testsupport::scratchPath("morvane_wpf_bkgcycles");
    fs::create_directories(dir);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    std::vector<std::string> shown;
    // The field is read before Refine is pressed, so it shows what the command put there on
    // opening. Capturing by reference lets both runs append to the same list, although run
    // receives a copy of the lambda.
    auto refineReading = [&](Handle d) {
        shown.push_back(GetDlgItemText(d, 1026));
        PressDlgButton(d, kRefine);
    };
    run(refineReading);
    run(refineReading);
    pf::LSBKGCYCLES = 2;
    run([&](Handle d) {
        shown.push_back(GetDlgItemText(d, 1026));
        PressDlgButton(d, IDCANCEL);
    });
    fs::current_path(cwd);
    fs::remove_all(dir);
    // 1 as set, then the 0 the refinement leaves, as a digit; other values as they are.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0", "2"}));
    EXPECT_EQ(pf::LSBKGCYCLES, 2);
}

TEST_F(GeneralPeakFit, RefusesAnEmptyRangeAndTooManyParameters) {
    silicon();
    intercept::AnswerBox(IDOK);
    run([](Handle d) {
        SetDlgItemText(d, 1032, "50");
        SetDlgItemText(d, 1033, "50");
        PressDlgButton(d, kCalculate);
    });
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Error: Fit range is empty"});
    EXPECT_EQ(NPEAKS, 0) << "nothing computed";
    EXPECT_EQ(core::BUSY, 0);

    // 1030 free positions and intensities are more than the engine holds.
    pf::LSMIN2TH = 10.0f;
    pf::LSMAX2TH = 80.0f;
    tooManyFreePeaks();
    pf::LSBKGCYCLES = 0;
    // A value of 3 differs from the fit's own background of 90, so storing that background by
    // mistake would show.
    peaks::BKGPAR(1) = 3.0f;
    intercept::AnswerBox(IDOK);
    press(kRefine);
    // The list still holds the box of the first refusal, hence the look at the last entry only.
    EXPECT_EQ(boxTexts().back(), "Error: Too many parameters (max 1030)");
    EXPECT_EQ(peaks::BKGPAR(1), 3.0f) << "the background is not stored";
}

TEST_F(GeneralPeakFit, CalculatedPatternOverARealPattern) {
    const fs::path shared = testsupport::sharedData();
    const fs::path file = shared / "patterns" / "xy" / "xrayutilities_LaB6_d500_si_psd.xye";
    if (shared.empty() || !fs::exists(file)) GTEST_SKIP() << "shared data folder missing";
    const fs::path dir = testsupport::scratchPath("morvane_wpf_lab6");
    const fs::path cwd = fs::current_path();
    fs::create_directories(dir);
    // The settings file lies in the scratch folder and starts with the default text, so the test
    // does not depend on settings left elsewhere.
    core::INIFILE = (dir / "morvane.ini").string();
    std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
    intercept::AnswerOpenFile(file.string());
    ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, 645));
    window::HookPumpMessages();
    // The fixture's grid has 3501 points, so a count above 17000 proves that the file has replaced
    // it.
    ASSERT_GT(core::MSTEP(1), 17000);

    for (int i = 1; i <= 3; ++i) pf::FITCELL(i) = 4.15692f;
    indexing::LAUECLASS = lib::kLaueM3m;
    indexing::CENTERING = 1;
    core::CWAV(1) = 1.5406f;
    pf::NBKGPAR = 0;  // the automatic background
    intercept::AnswerDialog(kPeakFitDialog, [](Handle d) {
        SetDlgItemText(d, 1032, "20");
        SetDlgItemText(d, 1033, "60");
        PressDlgButton(d, kCalculate);
    });
    ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, 710));
    window::HookPumpMessages();
    // 100, 110, 111, 200, 210, 211 between 20 and 60 degrees.
    ASSERT_EQ(NPEAKS, 6);
    EXPECT_EQ(display::PLOTSELECT, 4);
    // At each line the calculated pattern rises over the background and
    // follows the observed peak to within a factor of two.
    for (int j = 1; j <= NPEAKS; ++j) {
        const int p = point(PEAKS(1, j));
        const float net = core::PATTERN(1, p) - core::PATTERN(2, p);
        const float calc = core::PATTERN(4, p) - core::PATTERN(2, p);
        // The net height must be positive for the two bounds below to make sense: a net of 200
        // allows 100 to 400, but with a negative net the lower bound would lie above the upper
        // one.
        EXPECT_GT(net, 0.0f) << j;
        EXPECT_GT(calc, 0.5f * net) << PEAKS(1, j);
        EXPECT_LT(calc, 2.0f * net) << PEAKS(1, j);
    }
    // The open may have made the scratch folder current: leave it first.
    fs::current_path(cwd);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace patternfittest
