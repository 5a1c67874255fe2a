/*
 * Checks drawing into a live window by reading its pixels back. The fixture opens a frame for each
 * test, and paintProc answers WM_PAINT with one wide line and leaves the update rectangle and
 * erase flag in file-level variables. The tests fill, invalidate or draw over the client area,
 * then compare pixels from a snapshot copied through a memory context.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dc.h"
#include "platform/qt_internal.h"
#include "platform/win.h"

namespace {

using namespace platform;

constexpr std::uint32_t kGrey = 0x808080;

// Both are overwritten at every WM_PAINT, so a test has to read them right after the UpdateWindow
// it is interested in.
Rect lastUpdate;
bool lastErase = false;

// Paints a black line along client row 10 from far left to far right: only
// the invalid part of it may reach the window.
LResult paintProc(Handle window, unsigned message, WParam wParam, LParam lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PaintInfo info;
    const Handle dc = BeginPaint(window, info);
    lastUpdate = info.update;
    lastErase = info.erase;
    // In this mode a unit is 0.01 mm and y grows upwards, so rows below the top are negative: 265
    // * 96 / 2540 is about 10.02, hence row 10.
    SetMapMode(dc, MM_HIMETRIC);
    MoveTo(dc, -100000, -265);  // device row 10 at 96 dpi
    LineTo(dc, 100000, -265);
    EndPaint(window, info);
    return 0;
}

class WindowDc : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWindowClass({"DcTestWindow", &paintProc});
        frame = CreateFrameWindow("DcTestWindow", "dc test", 0);
        ASSERT_NE(frame, 0);
        ShowWindow(frame, SW_SHOW);
        // Gets the first paint over with, so that it cannot land on top of what a test draws.
        UpdateWindow(frame);
        client = GetClientRect(frame);
        // The tests draw as far as x 49 and y 28, so a smaller client area would cut their shapes.
        ASSERT_GE(client.width(), 60);
        ASSERT_GE(client.height(), 30);
    }
    void TearDown() override { DestroyWindow(frame); }
    std::vector<std::uint32_t> snapshot() {
        const Handle dc = GetDC(frame);
        const Handle mem = CreateMemoryDC(client.width(), client.height());
        EXPECT_TRUE(BitBlt(mem, 0, 0, client.width(), client.height(), dc, 0, 0));
        ReleaseDC(frame, dc);
        int w = 0, h = 0;
        auto px = GetBitmapPixels(mem, w, h);
        DeleteDC(mem);
        return px;
    }
    std::uint32_t at(const std::vector<std::uint32_t>& px, int x, int y) {
        // Pixels lie row by row: in a client 400 wide, (20, 10) is element 4020.
        return px[static_cast<std::size_t>(y * client.width() + x)];
    }
    Handle frame = 0;
    Rect client;
};

TEST_F(WindowDc, PaintIsClippedToTheUpdateRectErasedAndValidated) {
    const Handle dc = GetDC(frame);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    FillRect(dc, {0, 0, client.width(), client.height()}, kGrey);
    EXPECT_EQ(ReleaseDC(frame, dc), 1);
    EXPECT_EQ(ReleaseDC(frame, dc), 0);

    const Rect part{10, 0, 30, client.height()};
    InvalidateRect(frame, &part, true);
    UpdateWindow(frame);
    EXPECT_EQ(lastUpdate.left, 10);
    EXPECT_EQ(lastUpdate.right, 30);
    EXPECT_TRUE(lastErase);
    // After BeginPaint and EndPaint nothing may be left to repaint.
    QRect invalid;
    bool erase = false;
    EXPECT_FALSE(internal::UpdateRegion(frame, invalid, erase));

    const auto px = snapshot();
    // The right edge is exclusive: columns 10 to 29 are painted, 9 and 30 keep the grey.
    EXPECT_EQ(at(px, 9, 10), kGrey);
    EXPECT_EQ(at(px, 10, 10), 0u);
    EXPECT_EQ(at(px, 29, 10), 0u);
    EXPECT_EQ(at(px, 30, 10), kGrey);
    EXPECT_EQ(at(px, 20, 20), 0xFFFFFFu);  // erased to the class background
    EXPECT_EQ(at(px, 5, 20), kGrey);
}

TEST_F(WindowDc, InvertedRectangleAndLineTwiceRestoreTheWindow) {
    const auto before = snapshot();
    auto xorDraw = [&] {
        const Handle dc = GetDC(frame);
        // R2_NOT inverts what is already there, so drawing the same shapes again undoes them.
        SetROP2(dc, R2_NOT);
        Rectangle(dc, 5, 5, 50, 25);
        MoveTo(dc, 20, 2);
        LineTo(dc, 20, 28);
        ReleaseDC(frame, dc);
    };
    xorDraw();
    const auto drawn = snapshot();
    EXPECT_NE(drawn, before);
    EXPECT_EQ(at(drawn, 5, 5), before[5 * client.width() + 5] ^ 0xFFFFFFu);
    xorDraw();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowDc, NoContextForAWindowThatIsGone) {
    DestroyWindow(frame);
    EXPECT_EQ(GetDC(frame), 0);
    PaintInfo info;
    EXPECT_EQ(BeginPaint(frame, info), 0);
    EXPECT_EQ(info.dc, 0);
}

}  // namespace
