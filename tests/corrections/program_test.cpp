// Undo, truncation and the automatic background chosen from the menu of the
// running program, on a pattern opened through the open command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/ini_file.h"
#include "core/state.h"
#include "corrections/corrections_fixture.h"
#include "corrections/state.h"
#include "display/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "window/state.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Drives menu commands of the running program against an ini file and a ramp pattern, both written
// to disk in a temporary folder. SetUp builds the folder, points the program at the ini file and
// then writes the pattern; the test queues each dialog or box answer before choosing the command
// that asks for it. State carries over from step to step, so the order of the commands is part of
// the test: open, undo, truncate, subtract, undo.
class CorrectionsProgram : public correctionstest::Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        // The process id and the test name keep parallel or repeated runs out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("morvane_corrections_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::INIFILE = (dir_ / "morvane.ini").string();
        // The unnamed stream closes at the end of this statement, so the ini text is on disk
        // before the recent files are updated.
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
        core::RECENTMENUCOUNT = 0;
        app::UpdateRecentFiles();
        // 10 to 80 degrees at 0.02: 3501 points.
        pattern_ = (dir_ / "ramp.xy").string();
        // This stream closes when SetUp returns, before the test body opens the pattern.
        std::ofstream out(pattern_, std::ios::binary);
        for (int j = 0; j < 3501; ++j) out << 10 + j * 0.02 << " " << 100 + j % 97 << "\r\n";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Corrections::TearDown();
    }
    static void choose(int id) {
        ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, id)) << id;
        window::HookPumpMessages();
    }

    fs::path dir_;
    std::string pattern_;
};

TEST_F(CorrectionsProgram, UndoAfterOpenTruncateAndSubtract) {
    intercept::AnswerOpenFile(pattern_);
    choose(645);  // Open > xy-file
    ASSERT_EQ(core::MSTEP(1), 3501);
    // Point 3501 lies at 80 degrees, outside the 20 to 30 kept below, so finding it again after
    // the undo shows that the cut-off data came back.
    const float last = core::PATTERN(1, 3501);

    choose(635);  // Undo right after the open: nothing to undo
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);

    intercept::AnswerDialog(221, [](Handle d) {
        SetDlgItemText(d, 222, "20");
        SetDlgItemText(d, 223, "30");
        PressDlgButton(d, IDOK);
    });
    choose(617);
    EXPECT_EQ(lastConsoleLine(), "     20.00     30.00");
    // (30 - 20) / 0.02 + 1 = 501 points, both limits included.
    EXPECT_EQ(core::MSTEP(1), 501);
    EXPECT_EQ(core::CMIN(1), 20.0f);
    EXPECT_EQ(core::CMAX(1), 30.0f);

    corrections::ASWINDOW = 31;
    intercept::AnswerBox(IDOK);
    choose(598);  // Auto subtract: no snapshot of its own
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);
    EXPECT_EQ(core::MSTEP(2), 501);
    EXPECT_FALSE(grayed(589));

    // Since the subtraction took no snapshot, this single undo goes back past it to the state
    // before the truncation.
    choose(635);  // back to the opened pattern, background discarded with it
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::PATTERN(1, 3501), last);
    EXPECT_EQ(core::MSTEP(2), 0);
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

}  // namespace
