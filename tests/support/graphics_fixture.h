// A started program with the graphics window created on a test paint
// callback that records what it was given and paints a red block in the
// top-left corner of a white picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/state.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "support/program_fixture.h"
#include "window/graphics_window.h"
#include "window/state.h"

namespace windowtest {

struct PaintLog {
    int paints = 0;
    int mapMode = 0;
    int printing = 0;
    int busy = 0;
};
inline PaintLog paintLog;

inline constexpr int kBlockWidth = 40;  // the red block in pixels
inline constexpr int kBlockHeight = 30;

inline void testPaint(platform::Handle& dc) {
    ++paintLog.paints;
    paintLog.mapMode = platform::GetMapMode(dc);
    paintLog.printing = display::PRINTING;
    paintLog.busy = core::BUSY;
    platform::SetMapMode(dc, platform::MM_TEXT);
    platform::FillRect(dc, {0, 0, kBlockWidth, kBlockHeight}, platform::rgb(255, 0, 0));
}

class GraphicsWindow : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        paintLog = {};
        core::BUSY = 0;
        core::YAXISMODE = 1;
        display::PICKMODE = 0;
        display::CLICKPENDING = 0;
        display::ZOOMBOX.fill(0);
        display::PLOTAREA.fill(0);
        display::PICKXY.fill(0.0f);
        display::XPLOTMIN = display::XPLOTMAX = display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        int width = 645, height = 470;
        ASSERT_EQ(window::CreateGraphicsWindow(width, height, "MORVANE Graphics", platform::MM_HIMETRIC, &testPaint), 1);
        graph = window::HWNDGRAPH;
        platform::UpdateWindow(graph);
    }

    // Paints counted while the action runs and the window is updated after it.
    template <typename Action>
    int paintsDuring(Action action) {
        const int before = paintLog.paints;
        action();
        platform::UpdateWindow(graph);
        return paintLog.paints - before;
    }

    platform::LResult send(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
        return platform::SendMessage(graph, message, wParam, lParam);
    }
    platform::LResult mouse(unsigned message, int x, int y) { return send(message, 0, platform::makeLParam(x, y)); }

    // The client area's pixels as the screen shows them.
    std::vector<std::uint32_t> pixels() {
        const platform::Rect client = platform::GetClientRect(graph);
        const platform::Handle source = platform::GetDC(graph);
        const platform::Handle copy = platform::CreateMemoryDC(client.width(), client.height());
        platform::BitBlt(copy, 0, 0, client.width(), client.height(), source, 0, 0);
        int w = 0, h = 0;
        std::vector<std::uint32_t> all = platform::GetBitmapPixels(copy, w, h);
        platform::DeleteDC(copy);
        platform::ReleaseDC(graph, source);
        return all;
    }

    // Resizes the window so that its client area is w by h pixels.
    void setClientSize(int w, int h) {
        const platform::Rect outer = platform::GetWindowRect(graph);
        const platform::Rect client = platform::GetClientRect(graph);
        platform::MoveWindow(graph, 15, 15, w + outer.width() - client.width(), h + outer.height() - client.height());
        platform::UpdateWindow(graph);
    }

    platform::Handle graph = 0;
};

}  // namespace windowtest
