// The real instrument files of the shared data folder opened as a person
// does: File > Open Pattern File > the format, the file chosen in the open
// dialog, in the running program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ini_file.h"
#include "core/state.h"
#include "multi/state.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "tests/files/instrument_reference.h"
#include "window/state.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;

class InstrumentOpenTest : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        savedCwd_ = platform::GetCurrentDir();
        dir_ = testsupport::scratchPath("morvane_instrument_open");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::INIFILE = (dir_ / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
        for (int k = 1; k <= core::kRecentFiles; ++k) core::OLDFILE(k).clear();
        multi::NMULTI = 0;
        script::SCRIPTMODE = 0;
        core::RECENTMENUCOUNT = 0;
        app::UpdateRecentFiles();
    }
    void TearDown() override {
        platform::SetCurrentDir(savedCwd_);
        fs::remove_all(dir_);
        StartedProgram::TearDown();
    }
    // Opens the file through the menu item; true when no box was shown.
    static bool open(int command, const fs::path& file) {
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerOpenFile(file.string());
        EXPECT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, command)) << command;
        window::HookPumpMessages();
        return intercept::Boxes().size() == boxes;
    }

    fs::path dir_;
    std::string savedCwd_;
};

// The xy and chi readers take the grid from the angles read: the first one,
// and the mean step up to the last point not 0 (trailing zeros are read but
// not counted). Their values are compared point by point in the reader tests.
void expectGridFromAngles(const ReferenceBlock& ref) {
    std::size_t last = std::min<std::size_t>(ref.y.size(), 19998);
    while (last > 0 && ref.y[last - 1] == 0.0) --last;
    ASSERT_GE(last, 2u);
    ASSERT_EQ(core::MSTEP(1), static_cast<int>(last));
    EXPECT_NEAR(core::CMIN(1), ref.x[0], 1e-6 + 1e-6 * std::fabs(ref.x[0]));
    const double step = (ref.x[last - 1] - ref.x[0]) / static_cast<double>(last - 1);
    EXPECT_NEAR(core::CDIF(1), step, 1e-5 * std::fabs(step));
    EXPECT_NEAR(core::PATTERN(1, 1), ref.y[0], 1e-6 * std::fabs(ref.y[0]) + 1e-6);
    EXPECT_NEAR(core::PATTERN(1, core::MSTEP(1)), ref.y[last - 1], 1e-6 * std::fabs(ref.y[last - 1]) + 1e-6);
}

TEST_F(InstrumentOpenTest, EveryRealFileOpensWithItsGrid) {
    struct RealFile {
        int command;  // File > Open Pattern File > the format
        const char* name;
        double angleTolerance;  // of the angles the file writes
        int xColumn = 0;        // of the reference's measured angle
        bool gridFromAngles = false;
    };
    const RealFile files[] = {
        {1373, "uxd/xylib_BT86_.UXD", 6e-3},
        {1373, "uxd/mtex_ZnCuTi_Wal_50_5x5_PF_002_R.UXD", 1e-4},
        {656, "bruker_txt/RSOS262506_DRX_GaAs_non-etched.txt", 3e-4},
        {644, "udf/xylib_gsoc_ZEOLITE.UDF", 1e-4},
        {648, "xrdml/xylib_empyrean.xrdml", 1e-4},
        {648, "xrdml/PeakPo_feooh.xrdml", 1e-4},
        // The reference's first column is its own corrected angle, the second
        // the measured one the range tags give.
        {1371, "pdcif/pdCIFplotter_ALUMINA_GSAS2CIF.cif", 1e-3, 1},
        {1371, "pdcif/xylib_COD_1517474.cif", 1e-3, 1},
        {645, "xy/fityk_nacl01.xy", 0, 0, true},
        {645, "xy/Dioptas_pattern_001.xy", 0, 0, true},
        {645, "xy/xrayutilities_LaB6_d500_si_psd.xye", 0, 0, true},
        {647, "chi/Dioptas_fit2d_LaB6_p49_001.chi", 0, 0, true},
        {647, "chi/PeakPo_hSiO2_404_009.chi", 0, 0, true},
    };
    for (const RealFile& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = sharedPattern(f.name);
        if (file.empty()) GTEST_SKIP() << "shared data folder missing";
        ASSERT_TRUE(open(f.command, file));
        EXPECT_EQ(core::FILENAME, file.filename().string());
        const ReferenceBlock ref = firstReferenceBlock(file.string() + ".xyconv.tsv", f.xColumn);
        if (f.gridFromAngles) {
            expectGridFromAngles(ref);
        } else {
            expectColumnMatches(ref, f.angleTolerance);
        }
        EXPECT_EQ(core::MSTEP(3), core::MSTEP(1));
    }
    // No reference for the XRDML 2.1 file: its <counts> hold 3998 values.
    ASSERT_TRUE(open(648, sharedPattern("xrdml/xylib_pr_examples_empyrean_v2.1.xrdml")));
    EXPECT_EQ(core::MSTEP(1), 3998);
    EXPECT_EQ(core::CMIN(1), 15.02343028f);
}

}  // namespace
}  // namespace filestest
