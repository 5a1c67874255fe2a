// The "2θ" title of the pattern plot's x axis, in grabs of the painted window
// over a few axis ranges and window sizes: whole inside the window and clear
// of every tick label. The grabs are written next to the test program
// (folder "grabs") for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/paint_dispatcher.h"
#include "pattern_plot_fixture.h"
#include "png_picture.h"

namespace {

using namespace displaytest;

constexpr float kPixelsPerCm = 96.0f / 2.54f;

struct TitleCase {
    const char* png;
    int width, height;        // the graphics window's client area
    float lo, hi;             // the x range asked for (0, 0: the whole pattern)
    std::vector<int> labels;  // the labels of that axis, by the integer-axis rules
};

TEST_F(PatternPlotTest, TwoThetaTitleStandsClearOfEveryTickLabel) {
    // 20 to 150 degrees: a falling background and one line.
    setPattern(6501, 20.0f, 0.02f, [](int i) {
        const float x = 20.0f + 0.02f * static_cast<float>(i - 1);
        return 400.0f * std::exp(-x / 40.0f) + 3000.0f * std::exp(-(x - 26.6f) * (x - 26.6f) / 0.08f);
    });
    // Labels: 130 degrees give majors every 10 and 14 of them, so every 20;
    // 10 degrees give 11 majors of 1, so every 2; 40 degrees 9 majors of 5, every 10.
    const TitleCase cases[] = {
        {"plot_20_150_800x600.png", 800, 600, 0.0f, 0.0f, {20, 40, 60, 80, 100, 120, 140}},
        {"plot_20_150_645x470.png", 645, 470, 0.0f, 0.0f, {20, 40, 60, 80, 100, 120, 140}},
        {"plot_20_150_1200x560.png", 1200, 560, 0.0f, 0.0f, {20, 40, 60, 80, 100, 120, 140}},
        {"plot_25_35_800x600.png", 800, 600, 25.0f, 35.0f, {26, 28, 30, 32, 34}},
        {"plot_25_35_645x470.png", 645, 470, 25.0f, 35.0f, {26, 28, 30, 32, 34}},
        {"plot_60_100_1000x700.png", 1000, 700, 60.0f, 100.0f, {60, 70, 80, 90, 100}},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.png);
        platform::MoveWindow(graph, 0, 0, c.width, c.height, true);
        ASSERT_EQ(platform::GetClientRect(graph).width(), c.width);
        display::XPLOTMIN = c.lo;
        display::XPLOTMAX = c.hi;
        display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        const std::filesystem::path folder = std::filesystem::path(platform::ProgramFileName()).parent_path() / "grabs";
        std::filesystem::create_directories(folder);
        const int w = c.width, h = c.height;
        const std::vector<std::uint32_t> pixels = paintedPicture(w, h, folder / c.png);
        ASSERT_EQ(display::XPLOTMIN, c.lo == 0.0f ? 20.0f : c.lo);
        ASSERT_EQ(display::XPLOTMAX, c.hi == 0.0f ? 150.0f : c.hi);

        auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && dark(pixels[y * w + x]); };
        // The axis runs 0.3 cm below the frame; its ticks reach 0.15 cm down,
        // the labels stand from 0.3 to 0.57 cm below it (2 ticks, 1 text height).
        const int left = display::PLOTAREA(1), right = display::PLOTAREA(2);
        const float axis = static_cast<float>(-display::PLOTAREA(3)) + 0.3f * kPixelsPerCm;
        const int labelTop = static_cast<int>(std::floor(axis + 0.3f * kPixelsPerCm)) - 1;
        const int labelBottom = static_cast<int>(std::ceil(axis + 0.57f * kPixelsPerCm)) + 1;
        const int belowTicks = static_cast<int>(std::ceil(axis + 0.15f * kPixelsPerCm)) + 2;
        // A label of up to three digits (at most 0.8 cm) centred on its tick;
        // the one at the axis start begins and the one at its end finishes a
        // quarter text height beyond the tick (and a pixel or two of the pen).
        auto inLabel = [&](int x, int y) {
            if (y < labelTop || y > labelBottom) return false;
            for (int j : c.labels) {
                const float at = static_cast<float>(left) + (static_cast<float>(j) - display::XPLOTMIN) /
                                                                (display::XPLOTMAX - display::XPLOTMIN) *
                                                                static_cast<float>(right - left);
                float from = at - 0.4f * kPixelsPerCm, to = at + 0.4f * kPixelsPerCm;
                if (static_cast<float>(j) == display::XPLOTMIN) from = at - 0.0675f * kPixelsPerCm - 2.0f, to = at + 0.8f * kPixelsPerCm;
                if (static_cast<float>(j) == display::XPLOTMAX) from = at - 0.8f * kPixelsPerCm, to = at + 0.0675f * kPixelsPerCm + 2.0f;
                if (static_cast<float>(x) >= from && static_cast<float>(x) <= to) return true;
            }
            return false;
        };
        std::vector<std::pair<int, int>> labelInk, titleInk;
        for (int y = belowTicks; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inked(x, y)) (inLabel(x, y) ? labelInk : titleInk).emplace_back(x, y);
        EXPECT_GT(labelInk.size(), 10u * c.labels.size()) << "the labels are drawn";
        ASSERT_GT(titleInk.size(), 20u) << "the title is drawn";
        // Clear of the labels by at least 0.1 cm, whole inside the window.
        const int gap = static_cast<int>(0.1f * kPixelsPerCm);
        int nearest = w + h;
        for (const auto& [tx, ty] : titleInk)
            for (const auto& [lx, ly] : labelInk) nearest = std::min(nearest, std::max(std::abs(tx - lx), std::abs(ty - ly)));
        EXPECT_GT(nearest, gap) << "the title touches a tick label";
        for (const auto& [tx, ty] : titleInk) {
            EXPECT_TRUE(tx > 1 && ty < h - 2) << "the title is cut at " << tx << "," << ty;
            if (!(tx > 1 && ty < h - 2)) break;
        }
    }
}

}  // namespace
