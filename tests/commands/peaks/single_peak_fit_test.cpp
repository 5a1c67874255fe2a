// Fit Single Peak through the menu of the started program: a zoomed peak of
// a pattern written here from a pseudo-Voigt formula of its own, the results
// dialog answered through the interception point, the peak list before and
// after.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "core/state.h"
#include "display/axis_units.h"
#include "display/paint_dispatcher.h"
#include "display/state.h"
#include "peaks/single_peak_fit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/main_program_fixture.h"
#include "support/paths.h"
#include "tests/peaks/model_pattern.h"
#include "tests/peaks/wavelength_guard.h"
#include "window/state.h"

namespace {

using namespace platform;
using peaks::PEAKS;
using peaks::SPFRESULT;

using peakstest::pseudoVoigt;

constexpr double kArea = 100.0, kPosition = 30.0, kFwhm = 0.2, kEta = 0.4;

class FitSinglePeakTest : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        // 28 to 32 degrees in steps of 0.01: the peak on a sloping background.
        peakstest::WriteModelPattern({28.0f, 0.01f, 401, 32.0f}, [](double x) {
            return pseudoVoigt(x, kArea, kPosition, kFwhm, kEta) + 20.0 + 5.0 * (x - 28.0);
        });
        display::XPLOTLO = 29.0f;  // the zoomed range
        display::XPLOTHI = 31.0f;
        display::PLOTSELECT = 1;
        peaks::NPEAKS = 0;
        SPFRESULT.fill(-3.0f);
    }
    // Answers dialog 420 with the button, keeping the texts it showed.
    void answerResults(int button) {
        intercept::AnswerDialog(420, [this, button](Handle d) {
            shown.clear();
            for (int id = 421; id <= 429; ++id) shown.push_back(GetDlgItemText(d, id));
            PressDlgButton(d, button);
        });
    }
    // The menu command as the frame hands it on.
    static void command(int id) { EXPECT_EQ(app::DispatchMenuCommand(id), 1); }
    static void fitSinglePeak() { command(681); }
    static std::array<float, 8> entry(int j) {
        std::array<float, 8> e{};
        for (int r = 1; r <= 8; ++r) e[r - 1] = PEAKS(r, j);
        return e;
    }
    static void setEntry(int j, float position) {
        for (int r = 1; r <= 8; ++r) PEAKS(r, j) = static_cast<float>(j * 10 + r);
        PEAKS(1, j) = position;
    }
    // "Error" / "Peak fit error" and nothing of the list, column 4, SPFRESULT changed.
    void expectFailureChangesNothing() {
        const std::size_t before = intercept::Boxes().size();
        std::vector<float> column4;
        for (int i = 1; i <= core::MSTEP(1); ++i) column4.push_back(core::PATTERN(4, i));
        intercept::AnswerBox(IDOK);
        fitSinglePeak();
        ASSERT_EQ(intercept::Boxes().size(), before + 1);
        EXPECT_EQ(intercept::Boxes().back().caption, "Error");
        EXPECT_EQ(intercept::Boxes().back().text, "Peak fit error");
        EXPECT_EQ(peaks::NPEAKS, 1);
        EXPECT_EQ(entry(1), (std::array<float, 8>{29.5f, 12, 13, 14, 15, 16, 17, 18}));
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(SPFRESULT(k), -3.0f);
        for (int i = 1; i <= core::MSTEP(1); ++i) EXPECT_EQ(core::PATTERN(4, i), column4[i - 1]);
        EXPECT_EQ(display::PLOTSELECT, 1);
    }

    peakstest::WavelengthGuard wavelengths;
    std::vector<std::string> shown;
};

TEST_F(FitSinglePeakTest, ZoomedPeakFillsTheResultsEntryCurveAndDialog) {
    answerResults(IDOK);
    fitSinglePeak();
    // The pattern is noise-free: the split fit finds the symmetric peak.
    EXPECT_NEAR(SPFRESULT(1), kPosition, 1e-4);
    EXPECT_NEAR(SPFRESULT(2), kArea, 1e-2);
    for (int k : {3, 4, 5}) EXPECT_NEAR(SPFRESULT(k), kFwhm, 2e-5) << k;
    for (int k : {6, 7, 8}) EXPECT_NEAR(SPFRESULT(k), kEta, 2e-4) << k;
    // 57.29578 1.5406 / (cos(15 deg) (0.2 - 0.1)) = 913.84
    EXPECT_NEAR(SPFRESULT(9), 913.84, 0.2);
    EXPECT_EQ(shown, (std::vector<std::string>{"30.000", "100.0", ".200", ".200", ".200", ".400", ".400", ".400",
                                               "914."}));

    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(entry(1), (std::array<float, 8>{SPFRESULT(1), SPFRESULT(2), SPFRESULT(4), SPFRESULT(7), SPFRESULT(3),
                                              SPFRESULT(6), 0.0f, 0.0f}));
    // The window: round(0.2 / 0.01) 3 = 60 points either side of 30.00, i.e.
    // 29.40 to 30.60 (points 141 to 261); column 4 elsewhere keeps its values.
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        if (i < 141 || i > 261)
            EXPECT_EQ(core::PATTERN(4, i), -1.0f) << i;
        else
            EXPECT_NEAR(core::PATTERN(4, i), core::PATTERN(1, i), 2e-4 * core::PATTERN(1, i)) << x;
    }
    EXPECT_EQ(display::PLOTSELECT, 4);
    EXPECT_EQ(display::XPLOTLO, 29.0f);  // the zoom stays
    EXPECT_EQ(display::XPLOTHI, 31.0f);
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 1).substr(0, 6), "Cycle ");
}

TEST_F(FitSinglePeakTest, ListedPeakWithinTheToleranceIsUpdatedInListOrder) {
    // tolerance 2 x 0.2: entries 2 and 3 are both near enough, 2 is first.
    peaks::NPEAKS = 3;
    setEntry(1, 29.0f);
    setEntry(2, 30.3f);
    setEntry(3, 30.01f);
    const std::array<float, 8> third = entry(3);
    answerResults(IDOK);
    fitSinglePeak();
    ASSERT_EQ(peaks::NPEAKS, 3);
    EXPECT_NEAR(PEAKS(1, 2), kPosition, 1e-4);
    EXPECT_EQ(PEAKS(7, 2), 27.0f);  // rows 7 and 8 are not written
    EXPECT_EQ(PEAKS(8, 2), 28.0f);
    EXPECT_EQ(entry(3), third);
    EXPECT_EQ(PEAKS(1, 1), 29.0f);
}

TEST_F(FitSinglePeakTest, CancelGivesTheListBack) {
    struct Case {
        const char* name;
        std::vector<float> listed;
        float tolerance;
    };
    const Case cases[] = {
        {"new entry", {}, 2.0f},
        {"matched entry", {29.0f, 30.1f, 31.0f}, 2.0f},
        {"tolerance 0 matches nothing off the position", {30.001f}, 0.0f},
    };
    for (const Case& c : cases) {
        peaks::NPEAKS = static_cast<int>(c.listed.size());
        for (int j = 1; j <= peaks::NPEAKS; ++j) setEntry(j, c.listed[j - 1]);
        peaks::SPFHWTOL = c.tolerance;
        std::vector<std::array<float, 8>> before;
        for (int j = 1; j <= peaks::NPEAKS; ++j) before.push_back(entry(j));
        int shownCount = 0;
        intercept::AnswerDialog(420, [&](Handle d) {
            shownCount = peaks::NPEAKS;
            PressDlgButton(d, IDCANCEL);
        });
        fitSinglePeak();
        EXPECT_EQ(shownCount, static_cast<int>(c.listed.size()) + (c.tolerance == 0.0f || c.listed.empty()))
            << c.name;
        ASSERT_EQ(peaks::NPEAKS, static_cast<int>(c.listed.size())) << c.name;
        for (int j = 1; j <= peaks::NPEAKS; ++j) EXPECT_EQ(entry(j), before[j - 1]) << c.name << " entry " << j;
        EXPECT_EQ(peaks::ISPFACCEPT, 0);
        EXPECT_EQ(display::PLOTSELECT, 4);
        EXPECT_NEAR(SPFRESULT(1), kPosition, 1e-4) << c.name;  // the results stay
        EXPECT_NE(core::PATTERN(4, 201), -1.0f);                // and so does the curve
    }
}

TEST_F(FitSinglePeakTest, FullListShowsTheResultsAndAppendsNothing) {
    peaks::NPEAKS = peaks::kMaxPeaks;
    for (int j = 1; j <= peaks::kMaxPeaks; ++j) setEntry(j, 60.0f + 0.01f * j);
    for (int button : {int{IDOK}, int{IDCANCEL}}) {
        answerResults(button);
        fitSinglePeak();
        ASSERT_EQ(shown.size(), 9u);
        EXPECT_EQ(shown[0], "30.000");
        EXPECT_EQ(peaks::NPEAKS, peaks::kMaxPeaks);
        EXPECT_EQ(PEAKS(1, peaks::kMaxPeaks), 60.0f + 0.01f * peaks::kMaxPeaks);
    }
}

TEST_F(FitSinglePeakTest, NoFitChangesNothing) {
    peaks::NPEAKS = 1;
    setEntry(1, 29.5f);
    struct Range {
        float lo, hi;
    };
    // Nothing shown; only the rising flank (its highest point last); a single point.
    for (const Range r : {Range{40.0f, 41.0f}, Range{29.0f, 29.9f}, Range{30.0f, 30.0f}}) {
        display::XPLOTLO = r.lo;
        display::XPLOTHI = r.hi;
        expectFailureChangesNothing();
    }
    // A spike beyond what the float sums hold.
    display::XPLOTLO = 29.0f;
    display::XPLOTHI = 31.0f;
    core::PATTERN(1, 201) = 1e19f;
    expectFailureChangesNothing();
}

TEST_F(FitSinglePeakTest, OptionsDialogFitButtonRunsTheFit) {
    for (int button : {int{IDCANCEL}, int{IDOK}, 410}) {
        intercept::AnswerDialog(401, [button](Handle d) { PressDlgButton(d, button); });
        if (button == 410) answerResults(IDOK);
        command(682);
        EXPECT_EQ(peaks::SPFITACTION, button == 410 ? 2 : button == IDOK ? 1 : 0);
        EXPECT_EQ(peaks::NPEAKS, button == 410 ? 1 : 0);
    }
}

// The strongest peak of xy/fityk_nacl01.xy zoomed to 33.5 .. 36.5 degrees.
// tools/peak_profile_reference.py did the same fit with scipy on the same
// points (the grid of the file's first angle and mean step): its second
// window is points 363 to 417, with these parameters and deviations.
const float kNaclScipy[8] = {2383.99073f, 34.9412655f, 130.318835f, 7.96104641f,
                             0.350763133f, 0.219963428f, 0.3627763f, 0.205392979f};
const float kNaclEsd[8] = {20.4225063f, 0.00265123334f, 8.47298548f, 5.64185241f,
                           0.00514110196f, 0.0282149703f, 0.00514402138f, 0.0275039125f};

// Opens xy/fityk_nacl01.xy through File > Open; empty when the shared files are missing.
std::string openNacl() {
    const std::filesystem::path data = testsupport::sharedData();
    if (data.empty()) return "no shared instrument files";
    const std::filesystem::path file = data / "patterns" / "xy" / "fityk_nacl01.xy";
    if (!std::filesystem::exists(file)) return file.string();
    intercept::AnswerOpenFile(file.string());
    int id = 645;
    app::DispatchMenuCommand(id);
    return "";
}

TEST_F(FitSinglePeakTest, ZoomedPeakOfAMeasuredPatternAgreesWithScipy) {
    if (const std::string missing = openNacl(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(core::MSTEP(1), 840);
    for (int i = 1; i <= core::MSTEP(1); ++i) core::PATTERN(4, i) = -1.0f;
    display::XPLOTLO = 33.5f;
    display::XPLOTHI = 36.5f;
    peaks::NPEAKS = 0;
    answerResults(IDOK);
    fitSinglePeak();

    // Peak parameters as scipy's, well within its deviations (the background
    // is not among the results). SPFRESULT element of each parameter:
    const int fromResult[8] = {2, 1, 0, 0, 3, 6, 5, 8};
    for (int k = 1; k <= 8; ++k) {
        if (fromResult[k - 1] == 0) continue;
        EXPECT_NEAR(SPFRESULT(fromResult[k - 1]), kNaclScipy[k - 1], 0.2f * kNaclEsd[k - 1]) << "parameter " << k;
    }
    // 57.29578 1.5406 / (cos(theta) (mean FWHM - 0.1)), about 360.4 Angstrom for scipy's widths
    const float meanFwhm = 0.5f * (kNaclScipy[4] + kNaclScipy[6]);
    const double size = 57.29578 * 1.5406 / (std::cos(kNaclScipy[1] / 2.0 / 57.29578) * (meanFwhm - 0.1));
    EXPECT_NEAR(SPFRESULT(9), size, 0.02 * size);

    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(PEAKS(1, 1), SPFRESULT(1));
    EXPECT_EQ(PEAKS(3, 1), SPFRESULT(4));
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        EXPECT_EQ(core::PATTERN(4, i) != -1.0f, i >= 363 && i <= 417) << i;
    }
    ASSERT_EQ(shown.size(), 9u);
    // FormatReal's digits come from float remainders: within a unit of the last place.
    EXPECT_NEAR(std::stod(shown[0]), SPFRESULT(1), 1e-3);
    EXPECT_NEAR(std::stod(shown[1]), SPFRESULT(2), 0.05);
    EXPECT_NEAR(std::stod(shown[8]), SPFRESULT(9), 0.5);
    EXPECT_EQ(shown[8].back(), '.');
}

// The zoom of the real pattern plot, on the two-theta and on the d axis:
// the plot publishes the shown range in two-theta, so both fit the same
// points, and the fit leaves the zoom as it was.
TEST_F(FitSinglePeakTest, ZoomOnTheDAxisFitsTheSamePoints) {
    if (const std::string missing = openNacl(); !missing.empty()) GTEST_SKIP() << missing;
    display::PlotPainters().patternPlot = savedPatternPlot;
    std::vector<std::array<float, 9>> results;
    for (int axis : {1, 2}) {
        core::XAXISMODE = axis;
        const float lo = display::AxisValueOfTwoTheta(33.5f, axis);
        const float hi = display::AxisValueOfTwoTheta(36.5f, axis);
        display::XPLOTMIN = std::min(lo, hi);
        display::XPLOTMAX = std::max(lo, hi);
        display::PLOTSELECT = 1;
        InvalidateRect(window::HWNDGRAPH, nullptr, true);
        UpdateWindow(window::HWNDGRAPH);
        EXPECT_NEAR(display::XPLOTLO, 33.5f, 1e-3f) << axis;
        EXPECT_NEAR(display::XPLOTHI, 36.5f, 1e-3f) << axis;
        const float zoomLo = display::XPLOTMIN, zoomHi = display::XPLOTMAX;
        peaks::NPEAKS = 0;
        answerResults(IDOK);
        fitSinglePeak();
        UpdateWindow(window::HWNDGRAPH);
        EXPECT_EQ(display::PLOTSELECT, 4);
        EXPECT_EQ(display::XPLOTMIN, zoomLo) << axis;
        EXPECT_EQ(display::XPLOTMAX, zoomHi) << axis;
        std::array<float, 9> r{};
        for (int k = 1; k <= 9; ++k) r[k - 1] = SPFRESULT(k);
        results.push_back(r);
    }
    core::XAXISMODE = 1;
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NEAR(results[0][0], kNaclScipy[1], 0.2f * kNaclEsd[1]);
}

}  // namespace

// An unresolved doublet on a flat 20: nearly Lorentzian lines of FWHM 0.05
// at 30.00 and 30.08, the second of 0.3 the area. One split pseudo-Voigt
// over both swings between two fits of the pair from cycle to cycle and
// never settles.
double unresolvedDoublet(double x) {
    return 20.0 + pseudoVoigt(x, 100.0, 30.0, 0.05, 0.9) + pseudoVoigt(x, 30.0, 30.08, 0.05, 0.9);
}

TEST_F(FitSinglePeakTest, RunThatUsesUpItsCyclesSaysSoBeforeTheResults) {
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        core::PATTERN(1, i) = static_cast<float>(unresolvedDoublet(x));
    }
    std::size_t boxesAtTheResults = 0;
    intercept::AnswerDialog(420, [&](Handle d) {
        boxesAtTheResults = intercept::Boxes().size();
        PressDlgButton(d, IDOK);
    });
    intercept::AnswerBox(IDOK);
    const std::size_t before = intercept::Boxes().size();
    fitSinglePeak();
    const std::string status = StatusBarGetText(window::HWNDSTATUS, 1);
    ASSERT_EQ(status.substr(0, 14), "Cycle 201  Rw ") << "the window's fit does not settle";
    ASSERT_EQ(intercept::Boxes().size(), before + 1);
    EXPECT_EQ(intercept::Boxes().back().caption, "Warning");
    EXPECT_EQ(intercept::Boxes().back().text, "Fit did not converge in 200 cycles (Rw " + status.substr(14, 6) + ")");
    EXPECT_EQ(boxesAtTheResults, before + 1) << "the box comes before the results dialog";
    // The results stand as the fit left them.
    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_GT(PEAKS(1, 1), 29.95);  // on the pair, not run off
    EXPECT_LT(PEAKS(1, 1), 30.13);
    EXPECT_EQ(PEAKS(1, 1), SPFRESULT(1));
    EXPECT_EQ(display::PLOTSELECT, 4);
}
