// The running program with an ini file of its own in a temporary folder and
// a pattern from 10 to 80 degrees at 0.02 (3501 points) to open; commands
// are chosen from the menu.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/ini_file.h"
#include "core/state.h"
#include "corrections/corrections_fixture.h"
#include "window/state.h"

namespace correctionstest {

class CorrectionsProgram : public Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("morvane_corrections_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        core::INIFILE = (dir_ / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
        core::RECENTMENUCOUNT = 0;
        app::UpdateRecentFiles();
        pattern_ = (dir_ / "ramp.xy").string();
        std::ofstream out(pattern_, std::ios::binary);
        for (int j = 0; j < 3501; ++j) out << 10 + j * 0.02 << " " << 100 + j % 97 << "\r\n";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        Corrections::TearDown();
    }
    static void choose(int id) {
        ASSERT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, id)) << id;
        window::HookPumpMessages();
    }

    std::filesystem::path dir_;
    std::string pattern_;
};

}  // namespace correctionstest
