// The real instrument files of the shared data folder opened as a person
// does: File > Open Pattern File > the format, the file chosen in the open
// dialog, in the running program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ini_file.h"
#include "core/state.h"
#include "instrument_reference.h"
#include "multi/state.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/program_fixture.h"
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
        dir_ = fs::temp_directory_path() / ("morvane_instrument_open_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::INIFILE = (dir_ / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << core::DefaultIniFileText();
        for (int k = 1; k <= core::kRecentFiles; ++k) core::OLDFILE(k).clear();
        multi::NMULTI = 0;
        script::SCRIPTMODE = 0;
        core::RECENTMENUCOUNT = 0;
        core::UpdateRecentFiles();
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

TEST_F(InstrumentOpenTest, EveryRealFileOpensWithItsGrid) {
    struct RealFile {
        int command;  // File > Open Pattern File > the format
        const char* name;
        double angleTolerance;  // of the angles the file writes
    };
    const RealFile files[] = {
        {1373, "uxd/xylib_BT86_.UXD", 6e-3},
        {1373, "uxd/mtex_ZnCuTi_Wal_50_5x5_PF_002_R.UXD", 1e-4},
        {656, "bruker_txt/RSOS262506_DRX_GaAs_non-etched.txt", 3e-4},
        {644, "udf/xylib_gsoc_ZEOLITE.UDF", 1e-4},
        {648, "xrdml/xylib_empyrean.xrdml", 1e-4},
        {648, "xrdml/PeakPo_feooh.xrdml", 1e-4},
    };
    for (const RealFile& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = sharedPattern(f.name);
        if (file.empty()) GTEST_SKIP() << "shared data folder missing";
        ASSERT_TRUE(open(f.command, file));
        EXPECT_EQ(core::FILENAME, file.filename().string());
        expectColumnMatches(firstReferenceBlock(file.string() + ".xyconv.tsv"), f.angleTolerance);
        EXPECT_EQ(core::MSTEP(3), core::MSTEP(1));
    }
    // No reference for the XRDML 2.1 file: its <counts> hold 3998 values.
    ASSERT_TRUE(open(648, sharedPattern("xrdml/xylib_pr_examples_empyrean_v2.1.xrdml")));
    EXPECT_EQ(core::MSTEP(1), 3998);
    EXPECT_EQ(core::CMIN(1), 15.02343028f);
}

}  // namespace
}  // namespace filestest
