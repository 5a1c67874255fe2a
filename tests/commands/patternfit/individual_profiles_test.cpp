// Show and Save Individual Profiles: the switch with its check mark and
// repaint, the ".pro" file of the plotted range and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/patternfit.h"
#include "core/state.h"
#include "display/state.h"
#include "fit_fixture.h"
#include "patternfit/pattern_fit_runs.h"
#include "platform/dialogs.h"
#include "support/paths.h"
#include "window/graphics_window.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using namespace platform;
using peaks::NPEAKS;
using peaks::PEAKS;

int paints = 0;
void countPaint(Handle&) {
    ++paints;
}

class IndividualProfiles : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        dir = testsupport::scratchPath("morvane_profiles");
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::DIR = dir.string() + "/";
        core::FILEBASE = "quartz";
        grid(20.0f, 0.05f, 401);  // 20 to 40 degrees
        pf::LSMIN2TH = 25.0f;
        pf::LSMAX2TH = 35.0f;
        pf::NBKGPAR = 1;  // a flat fit background of 50
        pf::FITBKGR(1) = 50.0f;
        // Symmetric peaks of area 1000, FWHM 0.2, eta 0.5: twelve in the
        // range from 26 degrees, one just below it first in the list.
        NPEAKS = 13;
        peak(1, 23.9f);
        for (int i = 2; i <= 13; ++i) peak(i, 26.0f + 0.5f * static_cast<float>(i - 2));
        display::XPLOTMIN = 24.0f;
        display::XPLOTMAX = 36.0f;
        pf::SHOWPROF = 1;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        FitProgram::TearDown();
    }
    static void peak(int i, float twoTheta) {
        PEAKS(1, i) = twoTheta;
        PEAKS(2, i) = 1000.0f;
        PEAKS(3, i) = PEAKS(5, i) = 0.2f;
        PEAKS(4, i) = PEAKS(6, i) = 0.5f;
    }
    std::vector<std::string> save(const std::string& chosen, const std::string& written) const {
        intercept::AnswerSaveFile((dir / chosen).string());
        commands::SaveIndividualProfiles();
        std::vector<std::string> lines;
        std::ifstream in(dir / written);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
    // Field n (from 0) of a row: the f8.3 two-theta, then i8 intensities.
    static std::string field(const std::string& row, int n) { return row.substr(8 * n, 8); }
    static const std::string* rowAt(const std::vector<std::string>& lines, const std::string& twoTheta) {
        for (const auto& l : lines)
            if (l.substr(0, 8) == twoTheta) return &l;
        return nullptr;
    }
    fs::path dir;
};

TEST_F(IndividualProfiles, TheFileHoldsTheFirstTenPeaksOfThePlottedRange) {
    core::PATTERN(1, point(30.0f)) = 2.5f;
    core::PATTERN(4, point(30.0f)) = -2.5f;
    core::PATTERN(1, point(30.05f)) = -0.5f;
    core::PATTERN(4, point(30.05f)) = 3.49f;
    const std::vector<std::string> lines = save("result", "result.pro");
    ASSERT_EQ(lines.size(), 1u + 241u);  // header, 24 to 36 degrees
    EXPECT_EQ(lines[0], "twotheta     obs    calc    bkgr   prof1 .....");
    for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i].size(), 32u + 8u * 10u) << i;
    EXPECT_EQ(lines[1].substr(0, 8), "  24.000");
    EXPECT_EQ(lines.back().substr(0, 8), "  36.000");

    // Reference values: 50 + A [eta 2/(pi H) / (1 + 4u^2) + (1 - eta) 2 sqrt(ln2/pi)/H
    // exp(-4 ln2 u^2)], u = (x - p)/H, computed with numpy and rounded.
    const std::string* r = rowAt(lines, "  26.000");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(field(*r, 3), "      50");  // bkgr
    EXPECT_EQ(field(*r, 4), "    3990");  // the 26-degree peak at its top
    EXPECT_EQ(field(*r, 5), "     111");  // the next one 0.5 degrees away
    EXPECT_EQ(field(*rowAt(lines, "  26.050"), 4), "    3298");
    EXPECT_EQ(field(*rowAt(lines, "  26.100"), 4), "    2020");
    EXPECT_EQ(field(*rowAt(lines, "  26.200"), 4), "     515");
    EXPECT_EQ(field(*rowAt(lines, "  25.000"), 4), "      66");
    // The tenth column is the peak at 30.5 degrees, the twelfth in range is left out.
    EXPECT_EQ(field(*rowAt(lines, "  30.500"), 13), "    3990");
    // Outside the fit range neither background nor profiles: 0.
    for (int n = 3; n < 14; ++n) EXPECT_EQ(field(*rowAt(lines, "  24.500"), n), "       0") << n;
    // Halves away from zero.
    EXPECT_EQ(field(*rowAt(lines, "  30.000"), 1), "       3");
    EXPECT_EQ(field(*rowAt(lines, "  30.000"), 2), "      -3");
    EXPECT_EQ(field(*rowAt(lines, "  30.050"), 1), "      -1");
    EXPECT_EQ(field(*rowAt(lines, "  30.050"), 2), "       3");

    EXPECT_EQ(core::DIR, dir.string() + "/");
    EXPECT_EQ(core::BUSY, 0);
    const auto& request = intercept::FileRequests().back();
    EXPECT_EQ(request.title, "Save Profile File As");
    EXPECT_EQ(request.initialFile, dir.string() + "/quartz.pro");
    EXPECT_EQ(request.filters,
              (std::vector<std::string>{"Profile file (*.pro)|*.pro", "All Files (*.*)|*.*"}));
}

TEST_F(IndividualProfiles, AZoomedRangeLimitsThePointsAndThePeaks) {
    display::XPLOTMIN = 25.97f;
    display::XPLOTMAX = 26.62f;
    const std::vector<std::string> lines = save("result.txt", "result.txt");
    ASSERT_EQ(lines.size(), 1u + 13u);  // 26.00 to 26.60
    EXPECT_EQ(lines[1].substr(0, 8), "  26.000");
    EXPECT_EQ(lines.back().substr(0, 8), "  26.600");
    // The peaks at 26 and 26.5; the one at 27 reaches in but is not in the range.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 32u + 16u) << i;
    EXPECT_FALSE(fs::exists(dir / "result.txt.pro"));

    // On the d axis the limits are d values: the two-theta range of the plotted points holds.
    core::XAXISMODE = 2;
    display::XPLOTMIN = 3.35f;
    display::XPLOTMAX = 3.43f;
    display::XPLOTLO = 25.97f;
    display::XPLOTHI = 26.62f;
    EXPECT_EQ(save("d.pro", "d.pro"), lines);
}

TEST_F(IndividualProfiles, FailuresShowOneBoxEach) {
    for (int k = 0; k < 5; ++k) intercept::AnswerBox(IDOK);
    pf::SHOWPROF = 0;
    commands::SaveIndividualProfiles();
    pf::SHOWPROF = 1;
    NPEAKS = 0;
    commands::SaveIndividualProfiles();
    NPEAKS = 13;
    const std::string dirBefore = core::DIR;
    intercept::AnswerSaveFile("");
    commands::SaveIndividualProfiles();
    EXPECT_EQ(core::DIR, dirBefore);
    display::XPLOTMIN = 36.5f;
    display::XPLOTMAX = 40.0f;
    EXPECT_TRUE(save("none.pro", "none.pro").empty());
    display::XPLOTMAX = 36.0f;
    display::XPLOTMIN = 24.0f;
    fs::create_directories(dir / "folder.pro");
    save("folder.pro", "folder.pro");
    std::vector<std::string> texts;
    for (const auto& b : intercept::Boxes()) texts.push_back(b.caption + ": " + b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Profile Error: Show Individual Profiles First", "Profile Error: No peaks",
                         "File Error: Invalid file selection",
                         "Profile Error: No peak profiles in this interval", "File Error: File open error"}));
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(IndividualProfiles, AReadOnlyFileIsNotReplaced) {
    { std::ofstream(dir / "locked.pro") << "old\n"; }
    fs::permissions(dir / "locked.pro", fs::perms::owner_read);
    intercept::AnswerBox(IDOK);
    EXPECT_EQ(save("locked.pro", "locked.pro"), std::vector<std::string>{"old"});
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].text, "File open error");
}

TEST_F(IndividualProfiles, TheSwitchFlipsTheCheckMarkAndRepaintsWithoutTheRedrawRequest) {
    int width = 0, height = 0;
    ASSERT_EQ(window::CreateGraphicsWindow(width, height, "MORVANE Graphics", MM_HIMETRIC, &countPaint), 1);
    UpdateWindow(window::HWNDGRAPH);
    display::PLOTSELECT = 3;
    auto checked = [] { return (GetMenuState(window::HMENUMAIN, 715, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    struct Case {
        int before, after;
        bool mark;
    };
    for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{5, 0, false}, Case{-1, 1, true}}) {
        pf::SHOWPROF = c.before;
        paints = 0;
        commands::ToggleIndividualProfiles();
        UpdateWindow(window::HWNDGRAPH);
        EXPECT_EQ(pf::SHOWPROF, c.after) << c.before;
        EXPECT_EQ(checked(), c.mark) << c.before;
        EXPECT_EQ(paints, 1) << c.before;
    }
    // The zoom and the curve stay: the redraw request would have reset them.
    EXPECT_EQ(display::XPLOTMIN, 24.0f);
    EXPECT_EQ(display::PLOTSELECT, 3);
    // Clearing the fit takes the mark away.
    pf::SHOWPROF = 0;
    commands::ToggleIndividualProfiles();
    commands::ClearPatternFit();
    EXPECT_EQ(pf::SHOWPROF, 0);
    EXPECT_FALSE(checked());
}

}  // namespace
}  // namespace patternfittest
