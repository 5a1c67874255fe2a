// Fit All Peaks one by one and the fit of the marked peak, through the menu
// and the manual search dialog of the started program, on a pattern written
// here from a pseudo-Voigt formula of its own; fitted values against scipy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "commands/peaks.h"
#include "core/state.h"
#include "display/state.h"
#include "peaks/manual_peak_search.h"
#include "peaks/one_by_one_fit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/main_program_fixture.h"
#include "tests/peaks/fit_warning_check.h"
#include "tests/peaks/model_pattern.h"
#include "tests/peaks/wavelength_guard.h"
#include "window/state.h"

namespace {

using namespace platform;
using peaks::PEAKS;

// The formula of tools/one_by_one_reference.py.
using peakstest::pseudoVoigt;

// Lines of FWHM 0.16 and eta 0.5 at p and p + 0.208, the second of 0.3 the
// area: one split pseudo-Voigt over both swings between two fits of the pair
// from cycle to cycle and never settles.
double unresolvedDoublet(double x, double p) {
    return pseudoVoigt(x, 100.0, p, 0.16, 0.5) + pseudoVoigt(x, 30.0, p + 0.208, 0.16, 0.5);
}

// tools/one_by_one_reference.py: each peak's window found again from the
// window rules and fitted with scipy: first and last pattern point of the
// window, position, area, mean FWHM, mean eta and the deviations of the
// first three.
struct Reference {
    float start;
    int first, last;
    float position, area, fwhm, eta;
    float esdPosition, esdArea, esdFwhm;
};
constexpr std::array<Reference, 3> kScipy = {{
    {25.0f, 221, 281, 25.000086f, 100.36251f, 0.200018f, 0.407357f, 7.72e-4f, 0.534f, 1.67e-3f},
    {30.02f, 459, 543, 29.999843f, 199.99148f, 0.250010f, 0.499922f, 5.99e-4f, 0.543f, 1.31e-3f},
    {32.98f, 627, 675, 32.999601f, 150.61544f, 0.149760f, 0.311407f, 3.44e-4f, 0.436f, 7.11e-4f},
}};

class OneByOneFitTest : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        peakstest::WriteModelPattern({20.0f, 0.02f, 1001, 40.0f}, [](double x) {
            const double y = 50.0 + 2.0 * (x - 20.0) + 1.5 * std::sin(37.0 * x);
            return y + pseudoVoigt(x, 100.0, 25.0, 0.2, 0.4) + pseudoVoigt(x, 200.0, 30.0, 0.25, 0.5) +
                   pseudoVoigt(x, 150.0, 33.0, 0.15, 0.3);
        });
        display::XPLOTLO = 21.0f;
        display::XPLOTHI = 38.99f;
        display::PLOTSELECT = 1;
        peaks::MPFITMODE = 1;
        setList({});
    }
    static void setList(const std::vector<float>& positions) {
        peaks::NPEAKS = static_cast<int>(positions.size());
        for (int j = 1; j <= peaks::NPEAKS; ++j) {
            for (int r = 1; r <= 8; ++r) PEAKS(r, j) = static_cast<float>(j * 10 + r);
            PEAKS(1, j) = positions[j - 1];
        }
    }
    static std::array<float, 8> entry(int j) {
        std::array<float, 8> e{};
        for (int r = 1; r <= 8; ++r) e[r - 1] = PEAKS(r, j);
        return e;
    }
    static void fitAllPeaks() {
        int id = 683;
        EXPECT_EQ(app::DispatchMenuCommand(id), 1);
    }
    static std::vector<std::string> log() { return lines(window::HWNDIO); }
    static void expectAsScipy(float position, float area, float fwhm, float eta, const Reference& r) {
        EXPECT_NEAR(position, r.position, 0.2f * r.esdPosition) << r.start;
        EXPECT_NEAR(area, r.area, 0.2f * r.esdArea) << r.start;
        EXPECT_NEAR(fwhm, r.fwhm, 0.2f * r.esdFwhm) << r.start;
        EXPECT_NEAR(eta, r.eta, 0.005f) << r.start;
    }
    // Column 4 holds the calculated curve over exactly these point ranges.
    static void expectCurveOver(const std::vector<std::pair<int, int>>& ranges) {
        for (int i = 1; i <= core::MSTEP(1); ++i) {
            bool inside = false;
            for (const auto& [a, b] : ranges) inside = inside || (a <= i && i <= b);
            EXPECT_EQ(core::PATTERN(4, i) != -1.0f, inside) << i;
        }
    }

    peakstest::WavelengthGuard wavelengths;
};

TEST_F(OneByOneFitTest, EveryListedPeakInItsWindowAsScipy) {
    setList({25.0f, 30.02f, 32.98f});
    const std::size_t before = log().size();
    fitAllPeaks();
    ASSERT_EQ(peaks::NPEAKS, 3);
    for (int p = 1; p <= 3; ++p) {
        expectAsScipy(PEAKS(1, p), PEAKS(2, p), PEAKS(3, p), PEAKS(4, p), kScipy[p - 1]);
        // The halves' own values and the index stay.
        for (int r = 5; r <= 8; ++r) EXPECT_EQ(PEAKS(r, p), static_cast<float>(p * 10 + r));
    }
    expectCurveOver({{221, 281}, {459, 543}, {627, 675}});
    EXPECT_EQ(display::PLOTSELECT, 4);

    // i5 and four f10.4: the number, then position, area, FWHM and eta.
    const std::vector<std::string> lines = log();
    ASSERT_EQ(lines.size(), before + 3);
    for (int p = 1; p <= 3; ++p) {
        const std::string& line = lines[before + p - 1];
        ASSERT_EQ(line.size(), 45u) << line;
        EXPECT_EQ(line.substr(0, 5), "    " + std::to_string(p));
        for (int c = 0; c < 4; ++c) {
            const std::string field = line.substr(5 + 10 * c, 10);
            EXPECT_EQ(field[5], '.') << field;
            EXPECT_NEAR(std::stod(field), PEAKS(c + 1, p), 5.1e-5 * std::max(1.0f, std::fabs(PEAKS(c + 1, p))));
        }
    }
}

TEST_F(OneByOneFitTest, SkipsAtTheLowEndAndAtTheLastPointEndsAtTheHighEnd) {
    // At the low end, on the last shown point (38.98), inside, at or above
    // the high end, then inside again behind it.
    setList({21.0f, 38.975f, 25.0f, 39.5f, 30.02f});
    const std::size_t before = log().size();
    fitAllPeaks();
    expectAsScipy(PEAKS(1, 3), PEAKS(2, 3), PEAKS(3, 3), PEAKS(4, 3), kScipy[0]);
    for (int j : {1, 2, 4, 5}) {
        std::array<float, 8> e{};
        for (int r = 1; r <= 8; ++r) e[r - 1] = static_cast<float>(j * 10 + r);
        e[0] = std::array<float, 5>{21.0f, 38.975f, 25.0f, 39.5f, 30.02f}[j - 1];
        EXPECT_EQ(entry(j), e) << j;
    }
    ASSERT_EQ(log().size(), before + 1);
    EXPECT_EQ(log().back().substr(0, 5), "    3");
    expectCurveOver({{221, 281}});
    EXPECT_EQ(display::PLOTSELECT, 4);
}

TEST_F(OneByOneFitTest, FailedPeakEndsTheRunWithItsNumber) {
    setList({25.0f, 30.02f, 32.98f});
    // A point that is not a number in the second window.
    core::PATTERN(1, 500) = std::numeric_limits<float>::quiet_NaN();
    intercept::AnswerBox(IDOK);
    const std::size_t boxes = intercept::Boxes().size();
    fitAllPeaks();
    // The point counts as 1 and the fit runs off until a value is not finite,
    // which the least squares reports without a box of its own: the command's.
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(intercept::Boxes().back().caption, "Error");
    EXPECT_EQ(intercept::Boxes().back().text, "Error in peak   2");
    expectAsScipy(PEAKS(1, 1), PEAKS(2, 1), PEAKS(3, 1), PEAKS(4, 1), kScipy[0]);
    EXPECT_EQ(entry(2), (std::array<float, 8>{30.02f, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(entry(3), (std::array<float, 8>{32.98f, 32, 33, 34, 35, 36, 37, 38}));
    expectCurveOver({{221, 281}});
    EXPECT_EQ(display::PLOTSELECT, 1);
}

TEST_F(OneByOneFitTest, OneBoxCountsThePeaksWhoseFitDidNotSettle) {
    // Beside a pseudo-Voigt, two unresolved doublets at 30 and 35.
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        double y = 20.0 + pseudoVoigt(x, 100.0, 25.0, 0.2, 0.4);
        for (double at : {30.0, 35.0}) y += unresolvedDoublet(x, at);
        core::PATTERN(1, i) = static_cast<float>(y);
    }
    const std::string text = "Fit did not converge in 200 cycles for 2 peaks";
    for (int script : {0, 1}) {
        setList({25.0f, 30.0f, 35.0f});
        script::SCRIPTMODE = script;
        if (script == 0) intercept::AnswerBox(IDOK);
        const std::size_t boxes = intercept::Boxes().size(), before = log().size();
        fitAllPeaks();
        script::SCRIPTMODE = 0;
        // Every peak is written back all the same.
        ASSERT_EQ(log().size(), before + 3 + script) << script;
        EXPECT_NEAR(PEAKS(1, 1), 25.0f, 1e-3f);
        for (int j : {2, 3}) {  // on their pairs, not run off
            EXPECT_GT(PEAKS(1, j), 20.0f + 5.0f * j - 0.05f) << j;
            EXPECT_LT(PEAKS(1, j), 20.0f + 5.0f * j + 0.26f) << j;
        }
        peakstest::expectFitWarning(script == 1, boxes, log().back(), text);
    }
}

TEST_F(OneByOneFitTest, NoFitPossibleSkipsThePeak) {
    // A start width below half a step: a one-point window, no fit.
    peaks::SPFWIDTH = 0.005f;
    setList({25.0f, 30.02f});
    const std::size_t before = log().size();
    fitAllPeaks();
    EXPECT_EQ(entry(1), (std::array<float, 8>{25.0f, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(entry(2), (std::array<float, 8>{30.02f, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(log().size(), before);
    expectCurveOver({});
    EXPECT_EQ(display::PLOTSELECT, 4);
}

TEST_F(OneByOneFitTest, EmptyListDoesNothing) {
    const std::size_t before = log().size();
    fitAllPeaks();
    EXPECT_EQ(log().size(), before);
    EXPECT_EQ(display::PLOTSELECT, 1);
    expectCurveOver({});
}

TEST_F(OneByOneFitTest, WindowOfAStartBeyondTheShownPointsBeginsAtPointOne) {
    // Every shown point lies below 39.5: the search starts from the first
    // with a maximum of 0 and finds the highest point within the start width.
    peaks::FitPoints shown = peaks::ShownPoints({display::XPLOTLO, display::XPLOTHI});
    const peaks::PeakWindow w = peaks::FindPeakWindow(shown, 0, 0.0f);
    // The highest of points 0 to 25 is the ripple's top at point 10.
    EXPECT_LE(w.first, 10);
    EXPECT_LT(w.last, 60);
}

// The manual search dialog as the paint makes it, its buttons pressed.
class MarkedPeakTest : public OneByOneFitTest {
protected:
    void SetUp() override {
        OneByOneFitTest::SetUp();
        display::PICKMODE = 1;
        peaks::MANINT = 0.0f;
        peaks::MANFWHM = 0.0f;
    }
    void TearDown() override {
        if (display::MANUALDLGOPEN != 0) DestroyWindow(display::MANUALDLGOPEN);
        display::MANUALDLGOPEN = 0;
        OneByOneFitTest::TearDown();
    }
    static Handle openDialog() {
        const Handle h = CreateDialog(355, window::HWNDGRAPH, commands::DlgProcManualPeakSearch, 0);
        EXPECT_EQ(display::MANUALDLGOPEN, h);
        return h;
    }
    static void press(int button) {
        const Handle h = openDialog();
        PressDlgButton(h, button);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(display::MANUALDLGOPEN, 0);
    }
};

TEST_F(MarkedPeakTest, FitMovesTheMarkAndAddPutsItIntoTheList) {
    setList({25.0f});
    display::PICKXY(1) = 30.03f;
    const std::size_t before = log().size();
    press(358);
    const Reference& r = kScipy[1];
    expectAsScipy(display::PICKXY(1), peaks::MANINT, peaks::MANFWHM, r.eta, r);
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(entry(1), (std::array<float, 8>{25.0f, 12, 13, 14, 15, 16, 17, 18}));
    ASSERT_EQ(log().size(), before + 1);
    const std::string line = log().back();
    ASSERT_EQ(line.size(), 40u);
    EXPECT_NEAR(std::stod(line.substr(0, 10)), display::PICKXY(1), 5.1e-5 * 30);
    EXPECT_NEAR(std::stod(line.substr(30, 10)), r.eta, 0.005);
    expectCurveOver({{459, 543}});
    EXPECT_EQ(display::PLOTSELECT, 4);
    EXPECT_EQ(display::PICKMODE, 1);

    const float position = display::PICKXY(1), area = peaks::MANINT, fwhm = peaks::MANFWHM;
    press(356);
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(entry(2), (std::array<float, 8>{position, area, fwhm, 0, 0, 0, 0, 0}));
    EXPECT_EQ(peaks::MANINT, 0.0f);
    EXPECT_EQ(peaks::MANFWHM, 0.0f);
}

TEST_F(MarkedPeakTest, FitThatDoesNotSettleSaysSoAndKeepsItsResult) {
    // An unresolved doublet at 30 degrees, as in the one-by-one case.
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        core::PATTERN(1, i) = static_cast<float>(20.0 + unresolvedDoublet(x, 30.0));
    }
    display::PICKXY(1) = 30.01f;
    intercept::AnswerBox(IDOK);
    const std::size_t boxes = intercept::Boxes().size();
    press(358);
    const std::string status = StatusBarGetText(window::HWNDSTATUS, 1);
    ASSERT_EQ(status.substr(0, 14), "Cycle 201  Rw ");
    peakstest::expectFitWarning(false, boxes, "", "Fit did not converge in 200 cycles (Rw " + status.substr(14, 6) + ")");
    EXPECT_GT(display::PICKXY(1), 29.95f);  // on the pair, not run off
    EXPECT_LT(display::PICKXY(1), 30.26f);
    EXPECT_GT(peaks::MANINT, 0.0f);
}

TEST_F(MarkedPeakTest, OnTheDAxisTheMarkStaysInD) {
    core::XAXISMODE = 2;
    const auto d = [](double twoTheta) { return 0.5 * 1.5406 / std::sin(twoTheta / 2.0 / 57.29578); };
    display::PICKXY(1) = static_cast<float>(d(30.03));
    press(358);
    EXPECT_NEAR(display::PICKXY(1), d(kScipy[1].position), 2e-5);
    press(356);
    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_NEAR(PEAKS(1, 1), kScipy[1].position, 1e-3f);
    core::XAXISMODE = 1;
}

TEST_F(MarkedPeakTest, AddWithoutFitAndWithAFullList) {
    display::PICKXY(1) = 27.5f;
    press(356);
    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(entry(1), (std::array<float, 8>{27.5f, 1, 0, 0, 0, 0, 0, 0}));

    // A full list takes nothing, and the last fit waits.
    peaks::NPEAKS = 1000;
    for (int j = 1; j <= 1000; ++j) {
        PEAKS(1, j) = 21.0f + 0.05f * static_cast<float>(j);
        PEAKS(2, j) = 10.0f;
    }
    peaks::MANINT = 5.0f;
    peaks::MANFWHM = 0.1f;
    press(356);
    EXPECT_EQ(peaks::NPEAKS, 1000);
    EXPECT_EQ(PEAKS(1, 1000), 71.0f);
    EXPECT_EQ(peaks::MANINT, 5.0f);
    EXPECT_EQ(peaks::MANFWHM, 0.1f);
}

TEST_F(MarkedPeakTest, NoFitShowsTheBoxAndChangesNothing) {
    peaks::SPFWIDTH = 0.005f;
    display::PICKXY(1) = 30.03f;
    peaks::MANINT = 7.0f;
    intercept::AnswerBox(IDOK);
    const std::size_t boxes = intercept::Boxes().size();
    press(358);
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(intercept::Boxes().back().caption, "Error");
    EXPECT_EQ(intercept::Boxes().back().text, "Peak fit error");
    EXPECT_EQ(display::PICKXY(1), 30.03f);
    EXPECT_EQ(peaks::MANINT, 7.0f);
    EXPECT_EQ(peaks::MANFWHM, 0.0f);
    expectCurveOver({});
    EXPECT_EQ(display::PLOTSELECT, 1);

    // A mark on the last shown point: no fit and no message.
    peaks::SPFWIDTH = 0.5f;
    display::PICKXY(1) = 38.975f;
    press(358);
    EXPECT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(display::PICKXY(1), 38.975f);
}

TEST_F(MarkedPeakTest, DeleteNeedsASelectedRow) {
    setList({25.0f, 30.0f, 33.0f});
    const Handle h = openDialog();
    intercept::AnswerBox(IDOK);
    const std::size_t boxes = intercept::Boxes().size();
    PressDlgButton(h, 357);
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(intercept::Boxes().back().caption, "Select position");
    EXPECT_EQ(intercept::Boxes().back().text, "Select a position to delete first");
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(display::MANUALDLGOPEN, h);
    EXPECT_EQ(peaks::NPEAKS, 3);

    ListBoxSetCurSel(h, 360, 1);
    PressDlgButton(h, 357);
    EXPECT_FALSE(IsWindow(h));
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 1), 25.0f);
    EXPECT_EQ(PEAKS(1, 2), 33.0f);
    EXPECT_EQ(display::PICKMODE, 1);
}

TEST_F(MarkedPeakTest, DoneTheCloseBoxAndEnterEndThePickMode) {
    for (int button : {359, static_cast<int>(IDCANCEL), static_cast<int>(IDOK)}) {
        display::PICKMODE = 1;
        press(button);
        EXPECT_EQ(display::PICKMODE, 0) << button;
    }
}

TEST_F(MarkedPeakTest, RowsOfTheListSetUpForTheFit) {
    // Out of order, one at two-theta 0.5 (dropped by the set-up).
    setList({30.0f, 0.5f, 25.0f});
    PEAKS(2, 1) = 1234.6f;
    PEAKS(3, 1) = 0.25f;
    const Handle h = openDialog();
    ASSERT_EQ(ListBoxCount(h, 360), 2);
    EXPECT_EQ(ListBoxText(h, 360, 0), "  1\t    25.000\t       32.\t    33.000");
    EXPECT_EQ(ListBoxText(h, 360, 1), "  2\t    30.000\t     1235.\t     0.250");
    EXPECT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(peaks::ManualPeakListRow(2).substr(0, 3), "  2");
    peaks::NPEAKS = 1000;
    EXPECT_EQ(peaks::ManualPeakListRow(1000).substr(0, 3), "***");
}

TEST_F(MarkedPeakTest, DialogLeftOverByTheStartValueResetOnlyCloses) {
    const Handle h = openDialog();
    display::MANUALDLGOPEN = 0;  // as a pattern open or Undo leaves it
    display::PICKMODE = 0;
    display::PICKXY(1) = 27.5f;
    PressDlgButton(h, 356);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(peaks::NPEAKS, 0);
}

TEST_F(MarkedPeakTest, EmptyListShowsAnEmptyListBox) {
    const Handle h = openDialog();
    EXPECT_EQ(ListBoxCount(h, 360), 0);
}

}  // namespace
