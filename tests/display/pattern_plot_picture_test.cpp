// A synthetic 2000-point pattern painted into an 800 by 600 memory bitmap as
// the graphics window paints it, written as a PNG next to the test program
// for a person to look at, and checked by its pixels.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/paint_dispatcher.h"
#include "files/pattern_files.h"
#include "support/paths.h"
#include "pattern_plot_fixture.h"
#include "png_picture.h"

namespace {

using namespace displaytest;

// The pattern plot in an 800 by 600 bitmap, written as `name` next to the
// test program.
std::vector<std::uint32_t> paintPicture(const std::string& name) {
    return paintedPicture(kWidth, kHeight, std::filesystem::path(platform::ProgramFileName()).parent_path() / name);
}

TEST_F(PatternPlotTest, PaintedPictureOfASyntheticPattern) {
    // 2000 points from 10 to 89.96 degrees: three peaks on a falling background.
    setPattern(2000, 10.0f, 0.04f, [](int i) {
        const float x = 10.0f + 0.04f * static_cast<float>(i - 1);
        auto peak = [x](float at, float height) { return height * std::exp(-(x - at) * (x - at) / 0.08f); };
        return 400.0f * std::exp(-x / 40.0f) + peak(26.6f, 3000.0f) + peak(36.5f, 900.0f) + peak(50.1f, 1500.0f);
    });
    expectPatternInItsFrame(paintPicture("pattern_plot_2000.png"), kWidth, kHeight, 90);
}

TEST_F(PatternPlotTest, PaintedPictureOfAMeasuredXyFile) {
    const std::filesystem::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared instrument files";
    const std::filesystem::path file = data / "patterns" / "xy" / "fityk_nacl01.xy";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file;
    core::FILEBASE = "fityk_nacl01";
    ASSERT_EQ(files::ReadXyPattern(1, file.string()), 1);
    core::ComputeAxisTables();
    // Sharp peaks over a low background, which runs along the lower edge.
    expectPatternInItsFrame(paintPicture("pattern_plot_nacl01.png"), kWidth, kHeight, 10);
    EXPECT_NEAR(display::XPLOTLO, core::CMIN(1), 1e-3f);
    EXPECT_NEAR(display::XPLOTHI, core::CMAX(1), 1e-3f);
}

}  // namespace
