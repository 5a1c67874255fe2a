// The program as a person finds it after start-up: the window environment
// and the main program's steps (without the final stop), run offscreen in a
// fresh empty folder made current, so that the ini file is written there.
// The pattern plot is replaced by a painter that only counts its calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_program.h"
#include "display/paint_dispatcher.h"
#include "platform/system.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "window/console.h"

namespace windowtest {

inline int patternPlotPaints = 0;
inline void countPatternPlot(platform::Handle) {
    ++patternPlotPaints;
}

class StartedMainProgram : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        folder = testsupport::scratchPath("morvane_start");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        savedDir = platform::GetCurrentDir();
        ASSERT_TRUE(platform::SetCurrentDir(folder.string()));
        savedPatternPlot = display::PlotPainters().patternPlot;
        display::PlotPainters().patternPlot = &countPatternPlot;
        patternPlotPaints = 0;
        StartedProgram::SetUp();
        beforeMainProgram();
        app::RunMainProgramSteps();
        window::HookPumpMessages();
    }
    void TearDown() override {
        StartedProgram::TearDown();
        display::PlotPainters().patternPlot = savedPatternPlot;
        platform::SetCurrentDir(savedDir);
        std::filesystem::remove_all(folder);
    }
    // Runs after the window environment stands, before the main program.
    virtual void beforeMainProgram() {}

    // Pattern-plot paints while the action runs and the graphics window is
    // updated after it.
    template <typename Action>
    static int paintsDuring(Action action) {
        const int before = patternPlotPaints;
        action();
        platform::UpdateWindow(window::HWNDGRAPH);
        return patternPlotPaints - before;
    }

    std::filesystem::path folder;
    std::string savedDir;
    display::Painter savedPatternPlot = nullptr;
};

}  // namespace windowtest
