// The paint callback by plot mode, the manual peak marking of a confirmed
// pick, the manual peak search dialog, and the redraw request and plot-mode
// commands.
#include <string>
#include <vector>

#include "commands/peaks.h"
#include "display/paint_dispatcher.h"
#include "display/redraw.h"
#include "pattern_plot_fixture.h"
#include "lib/state.h"
#include "platform/dialogs.h"

namespace {

using namespace displaytest;

// Drives the paint callback and the redraw commands through shared display, peak and core state,
// and checks what they leave there. PaintTest swaps the real painters for ones that log to CALLS,
// so a test sets mode, pick and peak list, paints once, and reads the log and the list. A
// confirmed pick is handed over by PICKXY and CLICKPENDING, and the paint that handles it clears
// the flag, so a second pick has to set it again. RedrawTest keeps the real painters but paints
// nothing with them: it checks limits, menu graying and whether the window asks for a repaint.
std::vector<std::string> CALLS;  // painter name and BUSY inside it

// The name is a template argument because a painter receives nothing but the device context; each
// name gives a separate function. Such an argument needs an array with static storage, hence the
// constants below instead of string literals.
template <const char* Name>
void loggingPainter(platform::Handle) {
    CALLS.push_back(std::string(Name) + (core::BUSY == 1 ? " busy" : " idle"));
}
constexpr char kPattern[] = "pattern";
constexpr char kPeakList[] = "peaklist";
constexpr char kWidth[] = "width";
constexpr char kSize[] = "size";
constexpr char kReport[] = "report";

// Starts each test in pick mode on the pattern plot with a click pending, so a test that wants no
// pick handled must switch one of these off. Painters and upward calls are globals, saved here and
// put back in TearDown.
class PaintTest : public PatternPlotTest {
protected:
    void SetUp() override {
        PatternPlotTest::SetUp();
        saved = display::PlotPainters();
        // The order matters: these five stand for plot modes 1 to 5, as PainterByPlotMode checks.
        display::PlotPainters() = {loggingPainter<kPattern>, loggingPainter<kPeakList>, loggingPainter<kWidth>,
                                   loggingPainter<kSize>, loggingPainter<kReport>};
        CALLS.clear();
        display::PLOTMODE = 1;
        display::PICKMODE = 1;
        display::CLICKPENDING = 1;
        // A pick hits a peak within 1.5 steps, here 0.015 degrees.
        display::PLOTXSTEP = 0.01f;
        core::XAXISMODE = 1;  // picks in two-theta, whatever test ran before
        // The dialog's procedure sits above the display, which reaches it as
        // the program's start-up registers it. Only the dialog's own test
        // registers it: in the others a paint in pick mode opens no dialog,
        // whatever templates an earlier test left registered.
        savedUpwardCalls = lib::UPWARDCALLS;
        lib::UPWARDCALLS.manualPeakDialogProc = nullptr;
    }
    void TearDown() override {
        display::PlotPainters() = saved;
        lib::UPWARDCALLS = savedUpwardCalls;
        // A paint in pick mode opens the manual peak search dialog where its
        // template is registered.
        if (display::MANUALDLGOPEN != 0) platform::DestroyWindow(display::MANUALDLGOPEN);
        display::MANUALDLGOPEN = 0;
        PatternPlotTest::TearDown();
    }
    void paintWindow() {
        platform::Handle h = dc;
        display::PaintGraphicsWindow(h);
    }
    // Gives row r of peak i the value 100 r + i, so row 3 of peak 2 holds 302 and a column that
    // moves can be traced to its old place. Row 1 is then overwritten with the position.
    static void setPeaks(const std::vector<float>& twoTheta) {
        peaks::NPEAKS = static_cast<int>(twoTheta.size());
        for (int i = 1; i <= peaks::NPEAKS; ++i) {
            for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, i) = 100.0f * static_cast<float>(r) + i;
            peaks::PEAKS(1, i) = twoTheta[i - 1];
        }
    }
    static std::vector<float> positions() {
        std::vector<float> out;
        for (int i = 1; i <= peaks::NPEAKS; ++i) out.push_back(peaks::PEAKS(1, i));
        return out;
    }
    display::Painters saved{};
    lib::UpwardCalls savedUpwardCalls{};
};

// Modes 0 and 6 lie just outside the known plots and must call no painter. BUSY has to be 1 inside
// a painter and 0 again after the paint, even when none ran.
TEST_F(PaintTest, PainterByPlotMode) {
    display::PICKMODE = 0;
    const struct {
        int mode;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {}}, {1, {"pattern busy"}}, {2, {"peaklist busy"}}, {3, {"width busy"}},
        {4, {"size busy"}}, {5, {"report busy"}}, {6, {}},
    };
    for (const auto& c : cases) {
        CALLS.clear();
        display::PLOTMODE = c.mode;
        paintWindow();
        EXPECT_EQ(CALLS, c.calls) << c.mode;
        EXPECT_EQ(core::BUSY, 0) << c.mode;
    }
}

TEST_F(PaintTest, NothingWhileBusy) {
    setPeaks({20.0f});
    // Right on the listed peak: if the pick were handled despite BUSY, the peak would be deleted.
    display::PICKXY(1) = 20.0f;
    core::BUSY = 1;
    paintWindow();
    EXPECT_TRUE(CALLS.empty());
    EXPECT_EQ(core::BUSY, 1);
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(display::CLICKPENDING, 1);
    // The paint leaves BUSY as it found it, so the test has to release it.
    core::BUSY = 0;
}

TEST_F(PaintTest, PickNearPeaksDeletesThemAll) {
    // Both within 1.5 steps of 20.005; the second moves into the first's place.
    setPeaks({20.0f, 20.012f, 30.0f});
    // 0.005 and 0.007 degrees from the first two peaks, both inside the 0.015 limit.
    display::PICKXY(1) = 20.005f;
    paintWindow();
    EXPECT_EQ(positions(), std::vector<float>{30.0f});
    // The rows must move along with the position: row 2 of the survivor is 203, its value as third
    // peak.
    for (int r = 2; r <= peaks::kPeakRows; ++r) EXPECT_FLOAT_EQ(peaks::PEAKS(r, 1), 100.0f * r + 3) << r;
    EXPECT_EQ(display::CLICKPENDING, 0);
    EXPECT_EQ(CALLS, std::vector<std::string>{"pattern busy"});  // the list changes before the plot
}

TEST_F(PaintTest, PickAwayFromPeaksAppendsOne) {
    setPeaks({20.0f, 20.012f});
    // Appending must overwrite all rows of the new column; any 7 left over would show in the
    // checks below.
    for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, 3) = 7.0f;  // a deleted entry's leftovers
    display::PICKXY(1) = 25.0f;
    paintWindow();
    ASSERT_EQ(peaks::NPEAKS, 3);
    EXPECT_FLOAT_EQ(peaks::PEAKS(1, 3), 25.0f);
    EXPECT_FLOAT_EQ(peaks::PEAKS(2, 3), 1.0f);
    for (int r = 3; r <= peaks::kPeakRows; ++r) EXPECT_FLOAT_EQ(peaks::PEAKS(r, 3), 0.0f) << r;
    EXPECT_EQ(display::CLICKPENDING, 0);
}

TEST_F(PaintTest, AFullListTakesNoMorePeaks) {
    std::vector<float> list;
    // Positions 0.1 to 99.9 leave one free place, which the pick at 150 takes; the pick at 160 is
    // then refused, but its click is still used up.
    for (int i = 1; i <= 999; ++i) list.push_back(static_cast<float>(i) * 0.1f);
    setPeaks(list);
    display::PICKXY(1) = 150.0f;
    paintWindow();
    EXPECT_EQ(peaks::NPEAKS, 1000);
    EXPECT_FLOAT_EQ(peaks::PEAKS(1, 1000), 150.0f);
    display::PICKXY(1) = 160.0f;
    display::CLICKPENDING = 1;
    paintWindow();
    EXPECT_EQ(peaks::NPEAKS, 1000);
    EXPECT_EQ(display::CLICKPENDING, 0);
}

TEST_F(PaintTest, PendingClickWaitsOutsidePickModeAndOtherPlots) {
    setPeaks({20.0f});
    // On the peak, so a pick handled too early would empty the list.
    display::PICKXY(1) = 20.0f;
    display::PICKMODE = 0;
    paintWindow();
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(display::CLICKPENDING, 1);

    display::PICKMODE = 1;
    display::PLOTMODE = 3;
    paintWindow();
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(display::CLICKPENDING, 1);
}

TEST_F(PaintTest, PicksOnTheDAndQAxesConvert) {
    // The d value of a peak at 30 degrees, lambda / (2 sin theta) with theta 15 degrees. The first
    // two cases pick one step away from it, in d and in Q = 2 pi / d, which is inside 1.5 steps.
    // At d = 0.5 the sine would be 1.5406 / 1 = 1.54, so no angle exists.
    const float d30 = 0.5f * 1.5406f / std::sin(15.0f / 57.29578f);  // 2.9763 A
    const struct {
        int axis;
        float pick;
        float step;
        std::vector<float> after;
    } cases[] = {
        {2, d30 + 0.001f, 0.001f, {}},            // deletes the peak at 30 degrees
        {3, 6.283185f / d30 - 0.001f, 0.001f, {}},
        {2, 2.0f, 0.001f, {30.0f, 45.3061f}},     // 2 asin(1.5406 / 4)
        {3, 3.0f, 0.001f, {30.0f, 43.1589f}},     // d = 2 pi / 3
        {2, 0.0f, 0.001f, {30.0f}},               // no d: nothing to add
        {2, 0.5f, 0.001f, {30.0f}},               // below lambda / 2: no two-theta
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        core::XAXISMODE = c.axis;
        setPeaks({30.0f});
        display::PICKXY(1) = c.pick;
        display::PLOTXSTEP = c.step;
        // Set again for every case, as the paint before it cleared the flag.
        display::CLICKPENDING = 1;
        paintWindow();
        const std::vector<float> got = positions();
        ASSERT_EQ(got.size(), c.after.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.after[k], 2e-3f);
        EXPECT_EQ(display::CLICKPENDING, 0);
    }
}

// The dialog's procedure records itself in MANUALDLGOPEN as it opens, so a
// second dialog would show there as another handle.
TEST_F(PaintTest, ManualPeakSearchDialogOncePerPaintInPickMode) {
    platform::RegisterDialogTemplate({355, "Manual Peak Search", {}});
    lib::UPWARDCALLS.manualPeakDialogProc = &commands::DlgProcManualPeakSearch;
    display::MANUALDLGOPEN = 0;
    // No pick is pending, so these paints concern the dialog alone.
    display::CLICKPENDING = 0;
    paintWindow();
    const platform::Handle first = display::MANUALDLGOPEN;
    ASSERT_NE(first, 0);
    EXPECT_EQ(platform::DialogTemplateId(first), 355);
    paintWindow();  // still open
    EXPECT_EQ(display::MANUALDLGOPEN, first);

    platform::DestroyWindow(first);
    // Zeroed by hand, so a handle found here later can only come from a newly opened dialog.
    display::MANUALDLGOPEN = 0;
    display::PLOTMODE = 3;  // not in the width plot
    paintWindow();
    EXPECT_EQ(display::MANUALDLGOPEN, 0);
    display::PLOTMODE = 1;
    display::PICKMODE = 0;  // nor after Done
    paintWindow();
    EXPECT_EQ(display::MANUALDLGOPEN, 0);
}

platform::MenuItemTemplate menuItem(int id, const std::string& text) {
    platform::MenuItemTemplate t;
    t.id = id;
    t.text = text;
    return t;
}

// Loads a small menu holding the two items that get grayed, 582 nested under File, and sets
// limits, zoom box and pick to nonzero values, so that a cleared value differs from an untouched
// one.
class RedrawTest : public PatternPlotTest {
protected:
    void SetUp() override {
        PatternPlotTest::SetUp();
        platform::MenuItemTemplate save = menuItem(582, "Save Pattern File");
        save.popup = true;
        save.items = {menuItem(583, "xy")};
        platform::MenuItemTemplate file = menuItem(0, "File");
        file.popup = true;
        file.items = {save, menuItem(624, "Edit Pattern")};
        platform::RegisterMenuTemplate({"DisplayTestMenu", {file}});
        window::HMENUMAIN = platform::LoadMenu("DisplayTestMenu");
        display::ZOOMBOX(1) = 10;
        display::ZOOMBOX(4) = 20;
        display::XPLOTMIN = 5.0f;
        display::XPLOTMAX = 6.0f;
        display::YPLOTMIN = 1.0f;
        display::YPLOTMAX = 2.0f;
        display::PICKXY(1) = 3.0f;
        display::PICKXY(2) = 4.0f;
    }
    void TearDown() override {
        window::HMENUMAIN = 0;
        PatternPlotTest::TearDown();
    }
    static bool grayed(unsigned id) {
        return (platform::GetMenuState(window::HMENUMAIN, id, platform::MF_BYCOMMAND) & platform::MF_GRAYED) != 0;
    }
    // Whether the window asks to be painted.
    bool repaintRequested() {
        PAINTS = 0;
        platform::UpdateWindow(graph);
        return PAINTS > 0;
    }
};

TEST_F(RedrawTest, ShowPatternPlotRequestsTheFullPattern) {
    // Flushes the paint still due from showing and sizing the window; otherwise repaintRequested()
    // could be true without any request from the command.
    platform::UpdateWindow(graph);
    display::PLOTSELECT = 1;
    display::ShowPatternPlot();
    EXPECT_EQ(display::PLOTMODE, 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(display::ZOOMBOX(k), 0);
    EXPECT_EQ(display::XPLOTMIN, 0.0f);
    EXPECT_EQ(display::XPLOTMAX, 0.0f);
    EXPECT_EQ(display::YPLOTMIN, 0.0f);
    EXPECT_EQ(display::YPLOTMAX, 0.0f);
    EXPECT_EQ(display::PICKXY(1), 0.0f);
    // Only the first pick coordinate is reset; the second keeps its value from SetUp.
    EXPECT_EQ(display::PICKXY(2), 4.0f);
    EXPECT_FALSE(grayed(582));
    EXPECT_FALSE(grayed(624));
    EXPECT_EQ(platform::GetFocus(), graph);
    EXPECT_TRUE(repaintRequested());

    display::PLOTSELECT = 2;  // the background curve is no pattern to save or edit
    display::ShowPatternPlot();
    EXPECT_TRUE(grayed(582));
    EXPECT_TRUE(grayed(624));
    display::PLOTSELECT = 5;
    display::ShowPatternPlot();
    EXPECT_FALSE(grayed(582));
    EXPECT_FALSE(grayed(624));
}

TEST_F(RedrawTest, WidthAndSizePlotsTouchNoLimits) {
    // Grayed beforehand, so the check at the end shows that neither command touches the menu,
    // unlike ShowPatternPlot, which enables the item for selection 1.
    platform::EnableMenuItem(window::HMENUMAIN, 624, platform::MF_BYCOMMAND | platform::MF_GRAYED);
    platform::UpdateWindow(graph);
    display::CmdShowWidthPlot();
    EXPECT_EQ(display::PLOTMODE, 3);
    EXPECT_TRUE(repaintRequested());
    display::CmdShowSizePlot();
    EXPECT_EQ(display::PLOTMODE, 4);
    EXPECT_EQ(display::ZOOMBOX(1), 10);
    EXPECT_EQ(display::XPLOTMIN, 5.0f);
    EXPECT_EQ(display::YPLOTMAX, 2.0f);
    EXPECT_EQ(display::PICKXY(1), 3.0f);
    EXPECT_TRUE(grayed(624));
    EXPECT_EQ(platform::GetFocus(), graph);
}

}  // namespace
