// The running program with its menu, in a fresh folder of its own holding
// the ini file and the pattern "ramp.xy": 10 to 80 degrees at 0.02, 3501
// points, counts 100 + j % 97 at point j + 1.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/ini_file.h"
#include "core/state.h"
#include "platform/win.h"
#include "support/corrections_fixture.h"
#include "support/paths.h"
#include "window/state.h"

namespace correctionstest {

class CorrectionsProgram : public Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dir_ = testsupport::scratchPath("morvane_corrections");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        core::INIFILE = (dir_ / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
        core::RECENTMENUCOUNT = 0;
        app::UpdateRecentFiles();
        pattern_ = (dir_ / "ramp.xy").string();
        std::ofstream out(pattern_, std::ios::binary);
        for (int j = 0; j < kRampPoints; ++j) out << 10 + j * 0.02 << " " << rampCounts(j + 1) << "\r\n";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        Corrections::TearDown();
    }
    static void choose(int id) {
        ASSERT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, id)) << id;
        window::HookPumpMessages();
    }
    static int rampCounts(int i) { return 100 + (i - 1) % 97; }

    static constexpr int kRampPoints = 3501;
    std::filesystem::path dir_;
    std::string pattern_;
};

}  // namespace correctionstest
