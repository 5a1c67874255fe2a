// Peak Search on a real pattern, as a person runs it: the LaB6 standard of
// the shared data folder opened through File > Open Pattern File > xy-file,
// then Peak search > Peak Search with the start options. Every LaB6 line
// from 100 to 411 must be found within two grid steps; alpha2 partners,
// K-beta lines and noise maxima may come as well (the sample is LaB6 alone).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "core/state.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "window/state.h"
#include "support/command_ids.h"

namespace peakstest {
namespace {

namespace fs = std::filesystem;

constexpr double kLaB6Cell = 4.15692;  // Angstrom, cubic Pm-3m
constexpr double kCuKAlpha1 = 1.5406;  // Angstrom
using testsupport::kIdOpenXy;
using testsupport::kIdPeakSearch;

// Two-theta of the primitive cubic lines h^2 + k^2 + l^2 = 1..18 (7 and 15
// are no sum of three squares), from Bragg's law.
std::vector<double> laB6Lines() {
    std::vector<double> lines;
    for (int s = 1; s <= 18; ++s) {
        if (s == 7 || s == 15) continue;
        const double d = kLaB6Cell / std::sqrt(static_cast<double>(s));
        lines.push_back(2.0 * std::asin(kCuKAlpha1 / (2.0 * d)) * 180.0 / M_PI);
    }
    return lines;
}

class LaB6Search : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        savedCwd = platform::GetCurrentDir();
        dir = testsupport::scratchPath("morvane_lab6");
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::INIFILE = (dir / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
    }
    void TearDown() override {
        platform::SetCurrentDir(savedCwd);
        fs::remove_all(dir);
        StartedProgram::TearDown();
    }
    fs::path dir;
    std::string savedCwd;
};

TEST_F(LaB6Search, FindsEveryLineFrom21To104Degrees) {
    const fs::path shared = testsupport::sharedData();
    const fs::path file = shared / "patterns" / "xy" / "xrayutilities_LaB6_d500_si_psd.xye";
    if (shared.empty() || !fs::exists(file)) GTEST_SKIP() << "shared data folder missing";
    platform::intercept::AnswerOpenFile(file.string());
    ASSERT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, kIdOpenXy));
    window::HookPumpMessages();
    ASSERT_GT(core::MSTEP(1), 17000);
    ASSERT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, kIdPeakSearch));
    window::HookPumpMessages();

    const double step = core::CDIF(1);
    ASSERT_GT(peaks::NPEAKS, 0);
    const std::vector<double> expected = laB6Lines();
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_NEAR(expected.front(), 21.36, 0.005);
    EXPECT_NEAR(expected.back(), 103.66, 0.005);
    for (double line : expected) {
        double nearest = 1e9;
        for (int j = 1; j <= peaks::NPEAKS; ++j)
            if (std::fabs(peaks::PEAKS(1, j) - line) < std::fabs(nearest - line))
                nearest = peaks::PEAKS(1, j);
        EXPECT_LE(std::fabs(nearest - line), 2.0 * step)
            << "LaB6 line at " << line << ", nearest peak " << nearest;
    }
    EXPECT_EQ(core::ICUR, 3);
    // The listing ends with the last peak's line.
    std::vector<std::string> shown = lines(window::HWNDIO);
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::stoi(shown.back().substr(0, 3)), peaks::NPEAKS);
}

}  // namespace
}  // namespace peakstest
