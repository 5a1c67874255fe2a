// The one fixture of the picture tests: a picture painted into a recording
// device context at 96 dpi, with a plain window of 800 by 600 client pixels
// standing in for the graphics window (its size is what the pictures
// measure). Every test starts from the program's start values; the few
// values the reset keeps on purpose are blanked so that no test sees
// another's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "multi/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "plot/plot_device.h"
#include "support/recorded_ops.h"
#include "window/state.h"

namespace displaytest {

inline constexpr int kClientWidth = 800;
inline constexpr int kClientHeight = 600;
inline constexpr int kDpi = 96;

inline int PAINTS = 0;  // WM_PAINT messages the stand-in window received

inline platform::LResult standInWindowProc(platform::Handle w, unsigned m, platform::WParam wp, platform::LParam lp) {
    if (m == platform::WM_PAINT) ++PAINTS;
    return platform::DefWindowProc(w, m, wp, lp);
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::intercept::Off();
        platform::intercept::On();
        platform::intercept::SetFailureHandler(
            [](const std::string& what) { ADD_FAILURE() << "unanswered interaction: " << what; });
        core::InitProgramDefaults();
        display::ArmPlotWarning();
        // What the reset keeps: the ini file's report header, the file names,
        // the stored background's kind, the last results, rows beyond the
        // peak list and the printing flag.
        for (std::string* text : {&core::DEPARTMENT, &core::COMPANY, &core::ADDRESS, &core::DIR, &core::FILENAME})
            text->clear();
        corrections::BKGTYPE = 0;
        corrections::CRYSTALLINITY = 0.0f;
        multi::PFRFACTOR = 0.0f;
        peaks::PEAKS.fill(0.0f);
        display::PRINTING = 0;
        platform::fmt::SetHooks({.writeConsoleText = [this](int, std::string_view t) { console.emplace_back(t); }});
        platform::RegisterWindowClass({"GRAPHICSTEST", standInWindowProc, 0});
        graph = platform::CreateFrameWindow("GRAPHICSTEST", "pictures", 0);
        platform::ShowWindow(graph, platform::SW_SHOW);
        platform::MoveWindow(graph, 0, 0, kClientWidth, kClientHeight, true);
        window::HWNDGRAPH = graph;
        const platform::Rect client = platform::GetClientRect(graph);
        ASSERT_EQ(client.width(), kClientWidth);
        ASSERT_EQ(client.height(), kClientHeight);
        dc = platform::CreateRecordingDC(kClientWidth, kClientHeight, kDpi);
    }
    void TearDown() override {
        plot::EndPlot();
        platform::DeleteDC(dc);
        platform::DestroyWindow(graph);
        window::HWNDGRAPH = 0;
        display::PRINTING = 0;
        platform::fmt::SetHooks({});
        EXPECT_EQ(platform::intercept::PendingAnswers(), 0);
    }

    // Polylines as the lines they draw.
    std::vector<platform::DrawOp> ops() const { return testsupport::asLines(platform::RecordedOps(dc)); }

    platform::Handle graph = 0;
    platform::Handle dc = 0;
    std::vector<std::string> console;
};

}  // namespace displaytest
