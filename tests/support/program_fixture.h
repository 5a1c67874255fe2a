// A started window environment for the whole-program tests: WinMain's
// start-up up to the main program, offscreen, torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/startup.h"
#include "window/state.h"
#include "window/text_window.h"

namespace windowtest {

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Commands make the folder of a chosen file current, and tests remove
        // their scratch folders: every test starts and ends in a folder that exists.
        std::error_code ec;
        startDir_ = std::filesystem::current_path(ec);
        if (ec || !std::filesystem::is_directory(startDir_)) {
            startDir_ = std::filesystem::temp_directory_path();
            std::filesystem::current_path(startDir_);
        }
        // The interaction logs (boxes, file requests) start empty for each test.
        platform::intercept::Off();
        platform::intercept::On();
        platform::ResetQuit();
        platform::UnregisterAllWindowClasses();
        ASSERT_EQ(app::StartWindowEnvironment(), window::kStarted);
        window::HookPumpMessages();
    }
    void TearDown() override {
        if (platform::IsWindow(window::HWNDFRAME)) platform::DestroyWindow(window::HWNDFRAME);
        window::HookPumpMessages();
        platform::ResetQuit();
        EXPECT_EQ(platform::intercept::PendingAnswers(), 0);
        std::error_code ec;
        std::filesystem::current_path(startDir_, ec);
    }

    // Console output as the write hook passes it: one record and its CR LF.
    static void output(const std::string& text) { window::HookWriteConsoleText(text, platform::fmt::Console); }
    // Sends the characters to the window as typed characters.
    static void type(platform::Handle window, const std::string& text) {
        for (char ch : text) platform::SendMessage(window, platform::WM_CHAR, static_cast<unsigned char>(ch), 0);
    }
    static void key(platform::Handle window, unsigned vk) { platform::SendMessage(window, platform::WM_KEYDOWN, vk, 0); }
    static std::vector<std::string> lines(platform::Handle window) {
        std::vector<std::string> all;
        const window::TextWindowBlock* b = window::GetTextWindowBlock(window);
        for (int k = 1; b && k <= b->lineCount; ++k) all.push_back(window::GetTextLineString(window, k));
        return all;
    }
    static window::TextWindowBlock& block(platform::Handle window) { return *window::GetTextWindowBlock(window); }
    // A text window of its own, as a unit opened with "WINDOW,w,h".
    static platform::Handle openTextWindow(int unit, const std::string& title, int width = 400, int height = 200) {
        window::HookOpenConsoleWindow(unit, title, "WINDOW," + std::to_string(width) + "," + std::to_string(height));
        return window::UNITTABLE(window::UNITCOUNT, 2);
    }
    // Qt keeps worker threads for image drawing, which a forked child cannot
    // use: death tests start the test program again instead.
    static void deathTestsInFreshProcess() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    static bool grayed(unsigned id) {
        return (platform::GetMenuState(window::HMENUMAIN, id, platform::MF_BYCOMMAND) & platform::MF_GRAYED) != 0;
    }

private:
    std::filesystem::path startDir_;
};

}  // namespace windowtest
