// The manual peak search as a person works it, on a measured pattern: the
// menu command, clicks of the mouse in the graphics window, the buttons of
// the dialog the next paint shows, and the peak list and picture after each.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "core/state.h"
#include "display/paint_dispatcher.h"
#include "display/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/main_program_fixture.h"
#include "support/paths.h"
#include "window/console.h"
#include "window/state.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using peaks::PEAKS;

class ManualPeakSearchTest : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        display::PlotPainters().patternPlot = savedPatternPlot;  // the real pattern plot
    }
    void TearDown() override {
        if (display::MANUALDLGOPEN != 0) DestroyWindow(display::MANUALDLGOPEN);
        StartedMainProgram::TearDown();
    }
    // What the loop does next: pending messages and timers, then the paint.
    static void settle() {
        window::HookPumpMessages();
        UpdateWindow(window::HWNDGRAPH);
        window::HookPumpMessages();
    }
    static void choose(int id) {
        ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, id));
        settle();
    }
    // The client pixel of a two-theta, halfway up the plot frame.
    static LParam pointAt(float twoTheta) {
        const float f = (twoTheta - display::XPLOTMIN) / (display::XPLOTMAX - display::XPLOTMIN);
        const int x = display::PLOTAREA(1) + static_cast<int>(std::lround(f * (display::PLOTAREA(2) - display::PLOTAREA(1))));
        const int y = -(display::PLOTAREA(3) + display::PLOTAREA(4)) / 2;
        return makeLParam(x, y);
    }
    // Marks the point with the left button and confirms it with the right.
    static void click(float twoTheta) {
        const LParam at = pointAt(twoTheta);
        SendMessage(window::HWNDGRAPH, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(window::HWNDGRAPH, WM_LBUTTONUP, 0, at);
        SendMessage(window::HWNDGRAPH, WM_RBUTTONDOWN, MK_RBUTTON, at);
        settle();
    }
    static void press(int button) {
        const Handle dialog = display::MANUALDLGOPEN;
        ASSERT_NE(dialog, 0);
        PressDlgButton(dialog, button);
        EXPECT_FALSE(IsWindow(dialog));
    }
    static std::vector<std::uint32_t> picture() {
        const Rect client = GetClientRect(window::HWNDGRAPH);
        const Handle source = GetDC(window::HWNDGRAPH);
        const Handle copy = CreateMemoryDC(client.width(), client.height());
        BitBlt(copy, 0, 0, client.width(), client.height(), source, 0, 0);
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels = GetBitmapPixels(copy, width, height);
        DeleteDC(copy);
        ReleaseDC(window::HWNDGRAPH, source);
        return pixels;
    }
};

TEST_F(ManualPeakSearchTest, PickConfirmFitAddDoneOnAMeasuredPattern) {
    const fs::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared instrument files";
    const fs::path file = data / "patterns" / "xy" / "fityk_nacl01.xy";
    if (!fs::exists(file)) GTEST_SKIP() << file;
    intercept::AnswerOpenFile(file.string());
    choose(645);
    ASSERT_EQ(display::PLOTMODE, 1);
    ASSERT_LT(display::PLOTAREA(1), display::PLOTAREA(2));

    int manualSearch = 627;
    ASSERT_EQ(app::DispatchMenuCommand(manualSearch), 1);
    EXPECT_EQ(display::PICKMODE, 1);
    UpdateWindow(window::HWNDGRAPH);
    EXPECT_EQ(display::MANUALDLGOPEN, 0) << "no window is made inside the paint";
    window::HookPumpMessages();
    const Handle first = display::MANUALDLGOPEN;
    ASSERT_NE(first, 0) << "the next pass of the loop after the paint shows the dialog";
    EXPECT_EQ(ListBoxCount(first, 360), 0);

    // The strong peak near 34.94: a click appends the marked point, a second
    // one at the same place removes it, a third puts it back.
    click(34.94f);
    EXPECT_NEAR(display::PICKXY(1), 34.94f, display::PLOTXSTEP);
    ASSERT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(PEAKS(1, 1), display::PICKXY(1));
    EXPECT_EQ(PEAKS(2, 1), 1.0f);
    EXPECT_EQ(PEAKS(3, 1), 0.0f);
    click(34.94f);
    EXPECT_EQ(peaks::NPEAKS, 0);
    click(34.94f);
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(display::MANUALDLGOPEN, first) << "the open dialog stays";

    // Fit: the mark moves onto the fitted peak, within the scipy deviation of
    // the single-peak fit of the same peak; the list stays.
    const std::vector<std::uint32_t> before = picture();
    press(358);
    EXPECT_NEAR(display::PICKXY(1), 34.9412655f, 0.01f);
    EXPECT_GT(peaks::MANINT, 1000.0f);
    EXPECT_GT(peaks::MANFWHM, 0.2f);
    EXPECT_LT(peaks::MANFWHM, 0.5f);
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(display::PLOTSELECT, 4);
    settle();
    ASSERT_NE(display::MANUALDLGOPEN, 0) << "made again by the paint";
    EXPECT_EQ(ListBoxCount(display::MANUALDLGOPEN, 360), 1);
    EXPECT_NE(picture(), before) << "the calculated curve is drawn";
    int curve = 0;
    for (int i = 1; i <= core::MSTEP(1); ++i) curve += core::PATTERN(4, i) != 0.0f ? 1 : 0;
    EXPECT_GT(curve, 5);

    // Add: the fitted peak into the list, the fit's values used up.
    const float position = display::PICKXY(1), area = peaks::MANINT, fwhm = peaks::MANFWHM;
    press(356);
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 2), position);
    EXPECT_EQ(PEAKS(2, 2), area);
    EXPECT_EQ(PEAKS(3, 2), fwhm);
    EXPECT_EQ(peaks::MANINT, 0.0f);
    settle();
    ASSERT_NE(display::MANUALDLGOPEN, 0);
    EXPECT_EQ(ListBoxCount(display::MANUALDLGOPEN, 360), peaks::NPEAKS);

    // Done: no dialog, and the mouse zooms again.
    press(359);
    settle();
    EXPECT_EQ(display::PICKMODE, 0);
    EXPECT_EQ(display::MANUALDLGOPEN, 0);
}

}  // namespace
