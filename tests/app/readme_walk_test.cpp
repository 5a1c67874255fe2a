// The README's first analysis, followed through the menu as a person does it,
// on the generated LaB6 pattern tests/fixtures/lab6_cu.xy (written by
// `python3 tools/powder_lines.py LaB6 --xy`: Cu K-alpha1 and K-alpha2, 15 to
// 140 degrees in steps of 0.01, a = 4.15692). And every menu path the README
// names in bold is an item of the program's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "dialogs/resources.h"
#include "display/paint_dispatcher.h"
#include "display/state.h"
#include "indexing/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/main_program_fixture.h"
#include "tests/app/readme_pictures.h"
#include "window/console.h"
#include "window/state.h"
#include "support/command_ids.h"

namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;
using namespace core;

// ---------------------------------------------------------------- menu paths

// A caption as the menu bar shows it: without the mnemonic marks and the
// accelerator label after the tab.
std::string shownCaption(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&') out += c;
    return out;
}

bool pathExists(const std::vector<platform::MenuItemTemplate>& items, const std::vector<std::string>& path,
                std::size_t depth = 0) {
    for (const platform::MenuItemTemplate& item : items) {
        if (item.separator || shownCaption(item.text) != path[depth]) continue;
        if (depth + 1 == path.size()) return true;
        if (item.popup && pathExists(item.items, path, depth + 1)) return true;
    }
    return false;
}

TEST(ReadmeMenuPaths, EveryBoldPathIsAMenuItem) {
    std::ifstream in(fs::path(MORVANE_FIXTURES) / ".." / ".." / "README.md");
    ASSERT_TRUE(in) << "README.md";
    std::stringstream text;
    text << in.rdbuf();
    // Bold text may run over a line break; a path is bold text with " > ".
    const std::string readme = std::regex_replace(text.str(), std::regex("\\s*\\n\\s*"), " ");
    const std::regex bold("\\*\\*([^*]+)\\*\\*");
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    int paths = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), bold); it != std::sregex_iterator(); ++it) {
        const std::string found = (*it)[1];
        if (found.find(" > ") == std::string::npos) continue;
        std::vector<std::string> path;
        for (std::size_t start = 0;;) {
            const std::size_t end = found.find(" > ", start);
            path.push_back(found.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 3;
        }
        ++paths;
        EXPECT_TRUE(pathExists(menu.popups, path)) << found;
    }
    EXPECT_GE(paths, 30);
}

TEST(ReadmeMenuPaths, AWrongCaptionIsNoPath) {
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    const std::vector<std::vector<std::string>> cases = {
        {"File", "Open Pattern File", "xy-file (general)"},  // the one good path of the table
        {"File", "Open Pattern File", "xy-file"},            // the save item's text
        {"Plot", "Full Pattern\tF1"},
        {"Index", "TREOR"},
        {"Open Pattern File", "xy-file (general)"},  // not from the bar
    };
    for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(pathExists(menu.popups, cases[k]), k == 0) << k;
}

// ---------------------------------------------------------------- the walk

using testsupport::kAlpha2Dialog;
using testsupport::kAutosubtractDialog;
using testsupport::kIndexingSolutionsDialog;
using testsupport::kItoInputDialog;
using testsupport::kPeakFitDialog;
using testsupport::kPeakSearchOptionsDialog;
using testsupport::kTreorInputDialog;
using testsupport::kUnitCellDialog;
constexpr int kScaledWithMaximumDeviation = 1179, kSubtractButton = 1184;
constexpr int kSmoothingField = 261, kSigmaField = 264, kSearchButton = 265;
constexpr int kTreorRun = 335, kItoRun = 1335;
constexpr int kSolutionsList = 351;
constexpr int kCellA = 491, kLaueM3m = 512, kFirstLaue = 497, kIndexFileField = 520,
              kRefineCell = 525;
constexpr int kIndividualPositions = 1004, kCellPositions = 1005, kRefineFit = testsupport::kPeakFitRefine;

constexpr int kLines = 22;
// The LaB6 lines below 140 degrees, `python3 tools/powder_lines.py LaB6
// --exact`, with their indices.
constexpr std::array<float, kLines> kLaB6 = {21.3579f, 30.3848f,  37.4418f,  43.5065f,  48.9574f,  53.9888f,
                                             63.2184f, 67.5476f,  71.7454f,  75.8440f,  79.8697f,  83.8454f,
                                             87.7916f, 95.6711f,  99.6421f,  103.6605f, 107.7489f, 111.9329f,
                                             116.2442f, 120.7220f, 130.4079f, 135.7993f};
constexpr int kIndices[kLines][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}, {2, 1, 1},
                                     {2, 2, 0}, {2, 2, 1}, {3, 1, 0}, {3, 1, 1}, {2, 2, 2}, {3, 2, 0},
                                     {3, 2, 1}, {4, 0, 0}, {4, 1, 0}, {4, 1, 1}, {3, 3, 1}, {4, 2, 0},
                                     {4, 2, 1}, {3, 3, 2}, {4, 2, 2}, {5, 0, 0}};
constexpr float kLaB6Cell = 4.15692f;

// A number as the README writes it, with `decimals` decimals.
std::string asWritten(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The cubic cell edge that puts the lines' calculated two-theta nearest the
// observed ones in least squares (no zero shift), by Gauss-Newton in double:
// two-theta = 2 asin(lambda sqrt(h2 + k2 + l2) / 2a), the README's check on
// the program's refinement.
double cubicLeastSquaresEdge(const std::vector<float>& twoTheta, double wavelength) {
    double a = kLaB6Cell;
    for (int cycle = 0; cycle < 20; ++cycle) {
        double jj = 0.0, jr = 0.0;
        for (int j = 0; j < kLines; ++j) {
            const double s = wavelength *
                             std::sqrt(double(kIndices[j][0] * kIndices[j][0] + kIndices[j][1] * kIndices[j][1] +
                                              kIndices[j][2] * kIndices[j][2])) /
                             2.0;
            const double calc = 2.0 * std::asin(s / a) * 180.0 / std::numbers::pi;
            // d(two-theta)/da = -2 s / (a^2 sqrt(1 - (s/a)^2)), in degrees
            const double slope = -2.0 * s / (a * a * std::sqrt(1.0 - (s / a) * (s / a))) * 180.0 / std::numbers::pi;
            jj += slope * slope;
            jr += slope * (twoTheta[static_cast<std::size_t>(j)] - calc);
        }
        a += jr / jj;
    }
    return a;
}

// The first number of the line after the first line of `file` that starts
// with `start`: the standard deviation under a value of the listing.
double numberBelow(const fs::path& file, const std::string& start) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(start) && std::getline(in, line)) return std::stod(line);
    return -1.0;
}

class ReadmeWalk : public windowtest::StartedMainProgram {
protected:
    // A menu choice, then the paint it asks for: the peak fits work on the
    // plotted range.
    static void choose(int id) {
        app::DispatchMenuCommand(id);
        window::HookPumpMessages();
        platform::UpdateWindow(window::HWNDGRAPH);
    }
    static void press(int dialog, int button) {
        intercept::AnswerDialog(dialog, [button](platform::Handle d) { platform::PressDlgButton(d, button); });
    }
    static void pickFirst(int& shown) {
        intercept::AnswerDialog(kIndexingSolutionsDialog, [&shown](platform::Handle d) {
            shown = platform::ListBoxCount(d, kSolutionsList);
            platform::ListBoxSetCurSel(d, kSolutionsList, 0);
            platform::PressDlgButton(d, platform::IDOK);
        });
    }
    static void expectCubicLaB6(int solution) {
        for (int r = 1; r <= 3; ++r) EXPECT_NEAR(indexing::INDEXSOL(r, solution), kLaB6Cell, 0.001f) << r;
        for (int r = 4; r <= 6; ++r) EXPECT_NEAR(indexing::INDEXSOL(r, solution), 90.0f, 0.01f) << r;
    }
    static void expectLaB6Lines(float tolerance) {
        ASSERT_GE(peaks::NPEAKS, kLines);
        for (int j = 1; j <= kLines; ++j) EXPECT_NEAR(peaks::PEAKS(1, j), kLaB6[j - 1], tolerance) << j;
    }
    // The figures of the width plot's picture: the status bar, the u, v and
    // w of FWHM^2 = u tan^2(theta) + v tan(theta) + w through the listed
    // FWHMs (least squares in double here), and the axes as drawn.
    static std::string widthPlotFigures() {
        double n[3][4] = {};
        for (int j = 1; j <= peaks::NPEAKS; ++j) {
            const double t = std::tan(peaks::PEAKS(1, j) / 2.0 * std::numbers::pi / 180.0);
            const double basis[3] = {1.0, t, t * t};
            const double fwhm = peaks::PEAKS(3, j);
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) n[r][c] += basis[r] * basis[c];
                n[r][3] += basis[r] * fwhm * fwhm;
            }
        }
        for (int k = 0; k < 3; ++k)
            for (int r = 0; r < 3; ++r) {
                if (r == k) continue;
                const double f = n[r][k] / n[k][k];
                for (int c = k; c < 4; ++c) n[r][c] -= f * n[k][c];
            }
        auto coefficient = [&](int k) {
            const double v = n[k][3] / n[k][k];
            return asWritten(std::fabs(v) < 5e-6 ? 0.0 : v, 5);
        };
        return "status bar: " + platform::StatusBarGetText(window::HWNDSTATUS, 1) + "\nu v w: " + coefficient(2) +
               " " + coefficient(1) + " " + coefficient(0) + "\n" + drawnAxes();
    }
    // The axis ranges of the last plot as drawn.
    static std::string drawnAxes() {
        return "x axis: " + asWritten(display::XPLOTMIN, 4) + " to " + asWritten(display::XPLOTMAX, 4) +
               "\ny axis: " + asWritten(display::YPLOTMIN, 4) + " to " + asWritten(display::YPLOTMAX, 4) + "\n";
    }
    // The Rwp of the last cycle of the whole-pattern fit's log, and the
    // number of its cycles.
    float lastRwp(int& cycles) const {
        std::ifstream log(folder / "%refine.out");
        std::string line, last;
        cycles = 0;
        while (std::getline(log, line))
            if (line.starts_with("Cycle")) {
                last = line;
                ++cycles;
            }
        const std::size_t at = last.find("Rwp =");
        return at == std::string::npos ? -1.0f : std::stof(last.substr(at + 5));
    }
};

TEST_F(ReadmeWalk, LaB6FromOpenToReport) {
    display::PlotPainters().patternPlot = savedPatternPlot;  // the real plot: the fits read its range
    fs::copy_file(fs::path(MORVANE_FIXTURES) / "lab6_cu.xy", folder / "lab6.xy");
    intercept::AnswerOpenFile((folder / "lab6.xy").string());
    choose(kIdOpenXy);
    ASSERT_EQ(MSTEP(1), 12501);

    press(kAlpha2Dialog, platform::IDOK);
    choose(kIdAlpha2Stripping);

    intercept::AnswerDialog(kAutosubtractDialog, [](platform::Handle d) {
        platform::PressDlgButton(d, kScaledWithMaximumDeviation);
        platform::PressDlgButton(d, kSubtractButton);
    });
    intercept::AnswerBox(platform::IDOK);  // "Subtract now?"
    choose(kIdAutoSubtractOptions);
    EXPECT_EQ(intercept::Boxes().back().caption, "Background subtraction");
    EXPECT_EQ(ICUR, 3);

    intercept::AnswerDialog(kPeakSearchOptionsDialog, [](platform::Handle d) {
        platform::SetDlgItemText(d, kSmoothingField, "7");
        platform::SetDlgItemText(d, kSigmaField, "10");
        platform::PressDlgButton(d, kSearchButton);
    });
    choose(kIdPeakSearchOptions);
    // The 22 lines, then the rest of the K-alpha2 partner of the last one.
    ASSERT_EQ(peaks::NPEAKS, kLines + 1);
    expectLaB6Lines(0.02f);
    EXPECT_NEAR(peaks::PEAKS(1, kLines + 1), 136.5f, 0.02f);
    // README step 5: "from 21.36 to 135.80 degrees and one weak line at 136.50".
    EXPECT_EQ(asWritten(peaks::PEAKS(1, 1), 2), "21.36");
    EXPECT_EQ(asWritten(peaks::PEAKS(1, kLines), 2), "135.80");
    EXPECT_EQ(asWritten(peaks::PEAKS(1, kLines + 1), 2), "136.50");

    const std::size_t fitLogBefore = lines(window::HWNDIO).size();
    choose(kIdFitAllPeaks);
    {
        // README step 6: the console names the removed line and ends with the
        // Rw of the written peaks (quoted with single blanks).
        std::vector<std::string> said;
        const std::vector<std::string> log = lines(window::HWNDIO);
        for (std::size_t k = fitLogBefore; k < log.size(); ++k)
            said.push_back(std::regex_replace(log[k], std::regex(" +"), " "));
        EXPECT_NE(std::find(said.begin(), said.end(), "Peak 23 at 136.4554 removed: fitted intensity -0.5609"),
                  said.end());
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), "Rw of the written peaks 0.2062");
    }
    // README step 6: the status bar's cycle text (the bar pads the cycle
    // number to three places and puts two blanks before Rw). The leftover
    // line leaves the list after the run converged, and the kept lines are
    // refined on from there: the text is that run's, "Cycle 1 Rw 0.2062".
    EXPECT_EQ(platform::StatusBarGetText(window::HWNDSTATUS, 1), "Cycle   1  Rw 0.2062");
    ASSERT_EQ(peaks::NPEAKS, kLines);
    expectLaB6Lines(0.01f);  // README step 6: "each within 0.01 degrees"
    // README step 6, the width plot: one FWHM per half for all peaks.
    for (int j = 2; j <= kLines; ++j) {
        EXPECT_FLOAT_EQ(peaks::PEAKS(5, j), peaks::PEAKS(5, 1)) << j;
        EXPECT_FLOAT_EQ(2.0f * peaks::PEAKS(3, j) - peaks::PEAKS(5, j), 2.0f * peaks::PEAKS(3, 1) - peaks::PEAKS(5, 1))
            << j;
    }
    // README step 10: "its fitted lines lie up to 0.007 degrees below the true
    // positions".
    float below = 0.0f;
    for (int j = 1; j <= kLines; ++j) {
        EXPECT_LT(peaks::PEAKS(1, j), kLaB6[j - 1]) << j;
        below = std::max(below, kLaB6[j - 1] - peaks::PEAKS(1, j));
    }
    EXPECT_EQ(asWritten(below, 3), "0.007");
    // The width plot's picture shows the status bar, the coefficients and
    // the axes of this fit.
    choose(kIdPlotFwhm);
    windowtest::readmePicture("lab6_width_plot.png", widthPlotFigures());
    choose(kIdFullPattern);
    {
        // The two-theta and index file of the cell refinement, from the fit.
        std::ofstream ind(folder / "lab6.ind");
        for (int j = 1; j <= kLines; ++j)
            ind << peaks::PEAKS(1, j) << ' ' << kIndices[j - 1][0] << ' ' << kIndices[j - 1][1] << ' '
                << kIndices[j - 1][2] << '\n';
    }
    {
        // README step 10: "for example `21.3532 1 0 0`".
        std::ifstream ind(folder / "lab6.ind");
        std::string first;
        std::getline(ind, first);
        EXPECT_EQ(first, "21.3532 1 0 0");
    }
    std::vector<float> fitted;
    for (int j = 1; j <= kLines; ++j) fitted.push_back(peaks::PEAKS(1, j));
    intercept::AnswerSaveFile((folder / "lab6.pks").string());
    choose(kIdSavePeaks);

    press(kTreorInputDialog, kTreorRun);
    intercept::AnswerEditor([](const std::string& file) { EXPECT_EQ(file, "treor.out"); });
    choose(kIdTreor90);
    int shown = 0;
    pickFirst(shown);
    const std::size_t logBefore = lines(window::HWNDIO).size();
    choose(kIdPlotTreorSolutions);
    {
        // README step 10: the list begins "514 257", 514 index triples in the
        // range merged with their Friedel mates into 257 reflections, one line
        // each (two-theta, h, k, l, multiplicity 2), at the 22 positions.
        const std::vector<std::string> log = lines(window::HWNDIO);
        ASSERT_GT(log.size(), logBefore + 257);
        EXPECT_EQ(log[logBefore], "  514  257");
        EXPECT_EQ(log[logBefore + 1], "    21.357    0    1    0    2");
        std::vector<std::string> positions;
        for (std::size_t k = logBefore + 1; k <= logBefore + 257; ++k) {
            EXPECT_EQ(log[k].size(), 30u) << log[k];
            EXPECT_EQ(log[k].substr(25), "    2") << log[k];
            if (positions.empty() || positions.back() != log[k].substr(0, 10)) positions.push_back(log[k].substr(0, 10));
        }
        EXPECT_EQ(positions.size(), static_cast<std::size_t>(kLines));
        EXPECT_EQ(peaks::NPEAKS, kLines);  // the plot marks the first of each position
    }
    ASSERT_GE(indexing::NSOL, 1);
    EXPECT_EQ(shown, indexing::NSOL);
    expectCubicLaB6(1);
    EXPECT_EQ(indexing::INDEXSOL(9, 1), 0.0f) << "no line unindexed";
    // README step 8: "the first is cubic, a = 4.157, volume 71.8".
    EXPECT_EQ(asWritten(indexing::INDEXSOL(1, 1), 3), "4.157");
    EXPECT_EQ(asWritten(indexing::INDEXSOL(7, 1), 1), "71.8");
    expectLaB6Lines(0.01f);  // the cell's reflections replace the list

    press(kItoInputDialog, kItoRun);
    intercept::AnswerEditor([](const std::string& file) { EXPECT_EQ(file, "ito.out"); });
    choose(kIdIto);
    pickFirst(shown);
    choose(kIdPlotItoSolutions);
    ASSERT_GE(indexing::NSOL, 2);
    expectCubicLaB6(1);
    // README step 9: "the same cubic cell, a = 4.157, ahead of three smaller
    // monoclinic and orthorhombic cells", "20 of the first 20".
    EXPECT_EQ(asWritten(indexing::INDEXSOL(1, 1), 3), "4.157");
    ASSERT_EQ(indexing::NSOL, 4);
    for (int n = 2; n <= 4; ++n) {
        EXPECT_LT(indexing::INDEXSOL(7, n), indexing::INDEXSOL(7, 1)) << n;
        EXPECT_EQ(indexing::INDEXSOL(4, n), 90.0f) << n;  // alpha and gamma right: at most beta is not
        EXPECT_EQ(indexing::INDEXSOL(6, n), 90.0f) << n;
        EXPECT_FALSE(indexing::INDEXSOL(1, n) == indexing::INDEXSOL(2, n) &&
                     indexing::INDEXSOL(2, n) == indexing::INDEXSOL(3, n))
            << n << " is not cubic";
    }
    EXPECT_EQ(indexing::INDEXSOL(9, 1), 20.0f);
    // README step 8: after ITO, Plot TREOR solutions reads ito.out, finds no
    // cell and asks for the output file the next time.
    intercept::AnswerBox(platform::IDOK);
    choose(kIdPlotTreorSolutions);
    EXPECT_EQ(intercept::Boxes().back().caption, "Read Error");
    EXPECT_EQ(intercept::Boxes().back().text, "No indexing solutions found");
    intercept::AnswerOpenFile("");  // cancelled: an "Invalid file selection" box
    intercept::AnswerBox(platform::IDOK);
    const std::size_t requests = intercept::FileRequests().size();
    choose(kIdPlotTreorSolutions);
    ASSERT_EQ(intercept::FileRequests().size(), requests + 1);
    EXPECT_EQ(intercept::FileRequests().back().title, "Open Indexing Output File");

    intercept::AnswerDialog(kUnitCellDialog, [](platform::Handle d) {
        platform::SetDlgItemText(d, kCellA, "4.157");
        platform::CheckRadioButton(d, kFirstLaue, kLaueM3m, kLaueM3m);
        platform::PressDlgButton(d, kLaueM3m);
        platform::SetDlgItemText(d, kIndexFileField, "lab6.ind");
        platform::PressDlgButton(d, kRefineCell);
    });
    intercept::AnswerEditor([](const std::string& file) { EXPECT_EQ(file, "lab6.ind.out"); });
    choose(kIdUnitCellRefinement);
    EXPECT_NEAR(indexing::UNITCELL(1), kLaB6Cell, 2e-4f);
    EXPECT_TRUE(fs::exists(folder / "lab6.ind.out"));
    // README step 10: "a = 4.15704(2) Å (numpy's least squares on the same
    // lines at the program's 1.5406 Å gives 4.15704 as well".
    EXPECT_EQ(asWritten(indexing::UNITCELL(1), 5), "4.15704");
    EXPECT_EQ(asWritten(numberBelow(folder / "lab6.ind.out", "  a ="), 5), "0.00002");
    EXPECT_EQ(asWritten(cubicLeastSquaresEdge(fitted, 1.5406), 5), "4.15704");

    intercept::AnswerDialog(kPeakFitDialog, [](platform::Handle d) {
        platform::CheckRadioButton(d, kIndividualPositions, kCellPositions, kCellPositions);
        platform::PressDlgButton(d, kCellPositions);
        platform::PressDlgButton(d, kRefineFit);
    });
    choose(kIdGeneralPeakFit);
    // README step 11: "Rwp settles at 0.2130", the status bar's "Cycle 5 Rw
    // 0.2130" after five cycles, and six lines in %refine.out.
    int cycles = 0;
    const float rwp = lastRwp(cycles);
    EXPECT_EQ(asWritten(rwp, 4), "0.2130");
    EXPECT_EQ(cycles, 6);
    EXPECT_EQ(platform::StatusBarGetText(window::HWNDSTATUS, 1), "Cycle   5  Rw 0.2130");
    windowtest::readmePicture("lab6_pattern_fit.png", "status bar: " + platform::StatusBarGetText(window::HWNDSTATUS, 1) +
                                                        "\nRwp: " + asWritten(rwp, 4) + "\nmarks: " +
                                                        std::to_string(peaks::NPEAKS) + "\n" + drawnAxes());
    // README step 11: "Plot > Difference" draws the pattern less its
    // background (here the pattern itself, the background subtracted in step
    // 4) without the fit's curves; "Plot > Calculated pattern" brings them back.
    const auto curveColours = [] {
        const platform::Rect client = platform::GetClientRect(window::HWNDGRAPH);
        platform::Handle rec = platform::CreateRecordingDC(client.width(), client.height());
        platform::SetMapMode(rec, platform::MM_HIMETRIC);
        display::PaintGraphicsWindow(rec);
        std::vector<platform::ColorRef> colours;
        for (const platform::DrawOp& op : platform::RecordedOps(rec))
            if (op.kind == platform::DrawOp::Pen && std::find(colours.begin(), colours.end(), op.color) == colours.end())
                colours.push_back(op.color);
        platform::DeleteDC(rec);
        return colours;
    };
    constexpr platform::ColorRef kCalculatedRed = platform::rgb(192, 0, 0), kDifferenceTeal = platform::rgb(0, 128, 128),
                                 kMarkGreen = platform::rgb(0, 128, 0);
    choose(kIdPlotDifference);
    EXPECT_EQ(ICUR, 3);
    const std::vector<platform::ColorRef> difference = curveColours();
    EXPECT_EQ(std::count(difference.begin(), difference.end(), kCalculatedRed), 0);
    EXPECT_EQ(std::count(difference.begin(), difference.end(), kDifferenceTeal), 0);
    EXPECT_EQ(std::count(difference.begin(), difference.end(), kMarkGreen), 1);
    choose(kIdPlotCalculated);
    const std::vector<platform::ColorRef> calculated = curveColours();
    EXPECT_EQ(std::count(calculated.begin(), calculated.end(), kCalculatedRed), 1);
    EXPECT_EQ(std::count(calculated.begin(), calculated.end(), kDifferenceTeal), 1);

    intercept::AnswerPrint((folder / "report.pdf").string());
    choose(kIdPrintReport);
    ASSERT_TRUE(fs::exists(folder / "report.pdf"));
    EXPECT_GT(fs::file_size(folder / "report.pdf"), 1000u);

    // The fixed names went beside the opened pattern.
    for (const char* name : {"treor.out", "ito.out", "%refine.out", "morvane.ini"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
