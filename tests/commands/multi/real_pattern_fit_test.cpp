// A real measurement as the main pattern and a second measurement of the same
// sample with a zero error, half the counts and a constant offset, fitted
// with the zero search through the menu and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"
#include "support/paths.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

constexpr int kOpenXrdml = 648;
constexpr int kExtraXy = 929;
constexpr int kFit = 938;
constexpr int kSaveFitted = 940;

TEST_F(CorrectionsProgram, RealPatternFittedWithItsZeroErrorAndSaved) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty()) GTEST_SKIP() << "no shared instrument files";
    const std::filesystem::path real = shared / "patterns/xrdml/PeakPo_feooh.xrdml";
    ASSERT_TRUE(std::filesystem::exists(real));
    const std::filesystem::path copy = dir_ / "feooh.xrdml";
    std::filesystem::copy_file(real, copy);
    intercept::AnswerOpenFile(copy.string());
    choose(kOpenXrdml);
    ASSERT_GT(core::MSTEP(1), 7000);
    const float step = core::CDIF(1);

    // The second measurement: three steps lower, half the counts plus 20.
    const float shift = 3.0f * step;
    const std::string second = (dir_ / "feooh_second.xy").string();
    {
        std::ofstream out(second, std::ios::binary);
        out.precision(10);
        for (int i = 1; i <= core::MSTEP(1); ++i)
            out << core::CMIN(1) + static_cast<float>(i - 1) * step - shift << " "
                << 0.5 * core::PATTERN(1, i) + 20.0 << "\r\n";
    }
    intercept::AnswerOpenFile(second);
    choose(kExtraXy);
    ASSERT_EQ(multi::NMULTI, 1);

    // Constant background, scale refined, zero searched from 0.02; the
    // undamped normal equations solve the linear part exactly.
    patternfit::LSDAMPING = 1.0f;
    for (int run = 0; run < 2; ++run) {
        intercept::AnswerDialog(1120, [run](Handle d) {
            if (run == 0) {
                PressDlgButton(d, 1122);  // order "1"
                SetDlgItemText(d, 1138, "0.02");
                PressDlgButton(d, 1139);
            }
            PressDlgButton(d, IDOK);
        });
        choose(kFit);
    }
    EXPECT_NEAR(multi::PFZERO, shift, 0.1f * step);
    EXPECT_NEAR(multi::PFSCALE, 2.0f, 0.02f);
    EXPECT_NEAR(patternfit::FITBKGR(1), 40.0f, 2.0f);
    EXPECT_LT(multi::PFRFACTOR, 0.01f);

    intercept::AnswerSaveFile((dir_ / "feooh_fit.xy").string());
    choose(kSaveFitted);
    std::ifstream in(dir_ / "feooh_fit.xy", std::ios::binary);
    int records = 0;
    int worst = 0;
    for (std::string line; std::getline(in, line);) {
        ++records;
        const int fitted = std::stoi(line.substr(8, 9));
        const int observed = std::stoi(line.substr(17, 9));
        worst = std::max(worst, std::abs(fitted - observed));
        EXPECT_NEAR(std::stoi(line.substr(26, 9)), -40, 2);
    }
    EXPECT_EQ(records, core::MSTEP(1));
    // The vertex falls a little off the three steps: the interpolation
    // leaves small differences on the sharp peaks only.
    EXPECT_LT(worst, 200);
}

}  // namespace
