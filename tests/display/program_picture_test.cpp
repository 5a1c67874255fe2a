// The started program opens a measured xy file through File > Open > xy-file,
// the file chosen through the interception point, and the graphics window
// paints it. The window's pixels are written as a PNG next to the test
// program for a person to look at, and checked as a person would look.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "png_picture.h"
#include "support/main_program_fixture.h"
#include "support/paths.h"
#include "window/state.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class ProgramPictureTest : public windowtest::StartedMainProgram {
protected:
    // The graphics window's client area as the screen shows it.
    static std::vector<std::uint32_t> windowPixels(int& width, int& height) {
        const Rect client = GetClientRect(window::HWNDGRAPH);
        const Handle source = GetDC(window::HWNDGRAPH);
        const Handle copy = CreateMemoryDC(client.width(), client.height());
        EXPECT_TRUE(BitBlt(copy, 0, 0, client.width(), client.height(), source, 0, 0));
        std::vector<std::uint32_t> pixels = GetBitmapPixels(copy, width, height);
        DeleteDC(copy);
        ReleaseDC(window::HWNDGRAPH, source);
        return pixels;
    }
};

TEST_F(ProgramPictureTest, OpenedXyFileIsPaintedInItsFrameWithLabelledAxes) {
    const fs::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared instrument files";
    // Starts with "#" comment lines, as integration programs write them.
    const fs::path file = data / "patterns" / "xy" / "Dioptas_pattern_001.xy";
    if (!fs::exists(file)) GTEST_SKIP() << file;

    display::PlotPainters().patternPlot = savedPatternPlot;  // the real pattern plot
    const std::size_t boxesBefore = intercept::Boxes().size();
    intercept::AnswerOpenFile(file.string());
    ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, 645));
    window::HookPumpMessages();
    UpdateWindow(window::HWNDGRAPH);

    for (std::size_t k = boxesBefore; k < intercept::Boxes().size(); ++k)
        ADD_FAILURE() << intercept::Boxes()[k].caption << " / " << intercept::Boxes()[k].text;
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 0), "Dioptas_pattern_001.");
    EXPECT_EQ(display::PLOTMODE, 1);
    ASSERT_GT(core::MSTEP(1), 1000);
    ASSERT_LT(display::PLOTAREA(1), display::PLOTAREA(2));  // the plot was painted

    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = windowPixels(width, height);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
    ASSERT_GT(width, display::PLOTAREA(2));
    ASSERT_GT(height, -display::PLOTAREA(3));
    const fs::path png = fs::path(ProgramFileName()).parent_path() / "program_open_dioptas.png";
    EXPECT_TRUE(displaytest::writePng(png.string(), pixels, width, height)) << png;
    // A smooth integrated pattern: its curve runs above the lower edge nearly
    // everywhere.
    displaytest::expectPatternInItsFrame(pixels, width, height, 80);

    // The x-axis title stands left of the axis start on the labels' row,
    // wholly inside the window: ink left of the frame below its lower edge
    // (past the axis ticks, 0.45 cm), none in the first two columns or the
    // last two rows.
    ASSERT_EQ(height, 560);
    const int below = -display::PLOTAREA(3) + static_cast<int>(0.45f * 96.0f / 2.54f) + 1;
    auto ink = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (displaytest::dark(pixels[static_cast<std::size_t>(y) * width + x])) return true;
        return false;
    };
    EXPECT_TRUE(ink(2, display::PLOTAREA(1) - 8, below, height - 3));
    EXPECT_FALSE(ink(0, 1, below, height - 1)) << "the title's left part is cut off";
    EXPECT_FALSE(ink(0, display::PLOTAREA(1), height - 2, height - 1)) << "the title's lower part is cut off";
}

}  // namespace
