/*
 * Checks the status bar text helper and the two XOR drawing helpers of lib against a real frame
 * window. The fixture builds a new frame for each test and destroys it afterwards, and results are
 * read back through platform calls: a part's text and style, or the client pixels. The XOR tests
 * take a snapshot, draw once and look at single pixels, then draw the same shape again and compare
 * the whole image with the snapshot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lib/status_xor.h"
#include "platform/dc.h"
#include "platform/win.h"

namespace {

using platform::Handle;

platform::LResult frameProc(Handle w, unsigned m, platform::WParam wp, platform::LParam lp) {
    return platform::DefWindowProc(w, m, wp, lp);
}

// A frame with a status bar of three parts, and its client pixels.
class StatusAndXor : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterWindowClass({"LibTestFrame", frameProc, 0, platform::Cursor::Arrow,
                                       platform::Background::White});
        frame = platform::CreateFrameWindow("LibTestFrame", "lib test", 0);
        ASSERT_NE(frame, 0);
        platform::MoveWindow(frame, 0, 0, 400, 300, true);
        platform::ShowWindow(frame, platform::SW_SHOW);
    }
    void TearDown() override { platform::DestroyWindow(frame); }

    // Blits the client area into a memory DC of the same size and reads that back. The values come
    // row by row, one client width per row, which the index in pixel() depends on.
    std::vector<std::uint32_t> pixels() {
        const platform::Rect r = platform::GetClientRect(frame);
        const Handle mem = platform::CreateMemoryDC(r.width(), r.height());
        const Handle dc = platform::GetDC(frame);
        platform::BitBlt(mem, 0, 0, r.width(), r.height(), dc, 0, 0);
        platform::ReleaseDC(frame, dc);
        int w = 0, h = 0;
        std::vector<std::uint32_t> out = platform::GetBitmapPixels(mem, w, h);
        platform::DeleteDC(mem);
        return out;
    }
    // Copies the whole client area for one value. The mask drops the top byte, so only the colour
    // is compared; (35, 45) is read at index 45 * width + 35.
    std::uint32_t pixel(int x, int y) {
        const platform::Rect r = platform::GetClientRect(frame);
        return pixels()[static_cast<std::size_t>(y * r.width() + x)] & 0xFFFFFF;
    }

    Handle frame = 0;
};

TEST_F(StatusAndXor, StatusBarStylesAndText) {
    const Handle bar = platform::CreateStatusBar(frame, "");
    ASSERT_NE(bar, 0);
    platform::StatusBarSetParts(bar, {100, 200, -1});
    // The helper counts parts from 1, the getters below from 0: part 1 is read back as 0. Trailing
    // blanks are cut from the text.
    lib::SetStatusBarText(bar, 1, 1, "run1.xy   ");
    lib::SetStatusBarText(bar, 2, 2, "Cycle 3");
    lib::SetStatusBarText(bar, 3, 3, "x");
    EXPECT_EQ(platform::StatusBarGetText(bar, 0), "run1.xy");
    EXPECT_EQ(platform::StatusBarGetStyle(bar, 0), platform::SBT_BORDERS);
    EXPECT_EQ(platform::StatusBarGetStyle(bar, 1), platform::SBT_NOBORDERS);
    EXPECT_EQ(platform::StatusBarGetStyle(bar, 2), platform::SBT_POPOUT);
    lib::SetStatusBarText(bar, 3, 4, "   ");  // style 4 acts as 1; blanks empty the part
    EXPECT_EQ(platform::StatusBarGetStyle(bar, 2), platform::SBT_BORDERS);
    EXPECT_EQ(platform::StatusBarGetText(bar, 2), "");
}

TEST_F(StatusAndXor, XorRectangleTwiceRestoresThePixels) {
    const std::vector<std::uint32_t> before = pixels();
    lib::DrawXorRectangle(frame, 10, 20, 60, 70);
    EXPECT_NE(pixel(10, 20), pixel(35, 45));  // the outline is inverted, the interior untouched
    EXPECT_EQ(pixel(35, 45), before[static_cast<std::size_t>(45 * platform::GetClientRect(frame).width() + 35)] & 0xFFFFFF);
    EXPECT_NE(pixels(), before);
    lib::DrawXorRectangle(frame, 10, 20, 60, 70);
    EXPECT_EQ(pixels(), before);
}

TEST_F(StatusAndXor, XorLineTwiceRestoresAndSkipsItsEndPoint) {
    const std::vector<std::uint32_t> before = pixels();
    lib::DrawXorLine(frame, 5, 30, 50, 30);
    EXPECT_NE(pixel(5, 30), pixel(50, 30));  // the end point is not drawn
    // Pins the last pixel drawn: the line covers x = 5 to 49.
    EXPECT_NE(pixel(49, 30), pixel(50, 30));
    lib::DrawXorLine(frame, 5, 30, 50, 30);
    EXPECT_EQ(pixels(), before);
}

}  // namespace
