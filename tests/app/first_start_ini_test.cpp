// The data folder of a first start: the ini file the program writes names
// the user's home folder, so the first file dialog opens in a folder that
// exists; an ini file that is already there keeps its folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/state.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/main_program_fixture.h"
#include "support/paths.h"
#include "window/state.h"

namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Open > xy-file, cancelled: the folder the file dialog is asked to start in.
std::string firstDialogFolder() {
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(platform::IDOK);  // "Invalid file selection"
    EXPECT_TRUE(platform::ChooseMenuItem(window::HWNDFRAME, 645));
    window::HookPumpMessages();
    if (intercept::FileRequests().empty()) return {};
    // The dialog is given the folder and the filter as one name, "<folder>*.xy".
    const std::string initial = intercept::FileRequests().back().initialFile;
    return initial.substr(0, initial.find_last_of("/\\") + 1);
}

using FirstStart = windowtest::StartedMainProgram;

TEST_F(FirstStart, TheNewIniFileNamesTheHomeFolder) {
    if (!std::getenv("HOME")) GTEST_SKIP() << "no HOME";
    const std::string ini = readFile(folder / "morvane.ini");
    EXPECT_NE(ini.find("\r\nDIR=" + testsupport::homeFolder() + "\r\n"), std::string::npos) << ini;
    EXPECT_EQ(core::DIR, testsupport::homeFolder());
    const std::string start = firstDialogFolder();
    EXPECT_TRUE(fs::is_directory(start)) << "[" << start << "]";
    EXPECT_TRUE(fs::equivalent(start, testsupport::homeFolder()));
}

class StartWithIniFile : public windowtest::StartedMainProgram {
protected:
    void beforeMainProgram() override {
        std::ofstream(folder / "morvane.ini", std::ios::binary) << kIni;
    }
    static constexpr const char* kIni = "ini-file for MORVANE\r\nDIR=C:\\Users\\\r\nEDT=C:\\WINDOWS\\NOTEPAD.EXE\r\n";
};

TEST_F(StartWithIniFile, KeepsItsValues) {
    EXPECT_EQ(core::DIR, "C:\\Users\\");
    EXPECT_EQ(readFile(folder / "morvane.ini"), kIni);
}

}  // namespace
