/*
 * Draws through the device context calls on an in-memory bitmap and checks the result pixel by
 * pixel. The fixture gives each test a fresh white 64 by 48 context and deletes it afterwards;
 * GetBitmapPixels reads it back. Many checks count the pixels that are not white, so a test with
 * several figures fills the bitmap white between them or allows for what is already there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dc.h"

namespace {

using namespace platform;

constexpr std::uint32_t kWhite = 0xFFFFFF;

class Bitmap : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateMemoryDC(kW, kH); }
    void TearDown() override { DeleteDC(dc); }
    std::vector<std::uint32_t> pixels() {
        int w = 0, h = 0;
        return GetBitmapPixels(dc, w, h);
    }
    // Copies the whole bitmap for one pixel and checks no range: x must lie in 0..63 and y in
    // 0..47. (5, 1) reads index 1 * 64 + 5 = 69.
    std::uint32_t at(int x, int y) { return pixels()[static_cast<std::size_t>(y * kW + x)]; }
    int countNotWhite() {
        int n = 0;
        for (auto p : pixels()) n += p != kWhite;
        return n;
    }
    static constexpr int kW = 64, kH = 48;
    Handle dc = 0;
};

TEST_F(Bitmap, StartsWhiteTopRowFirst) {
    int w = 0, h = 0;
    auto px = GetBitmapPixels(dc, w, h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH));
    EXPECT_EQ(countNotWhite(), 0);
    FillRect(dc, {0, 0, kW, 1}, rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(at(5, 0), 0x123456u);  // 0x00rrggbb
    EXPECT_EQ(at(5, 1), kWhite);
}

TEST_F(Bitmap, LineDoesNotDrawItsEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{2, 5, 20, 5}, {20, 5, 2, 5}, {7, 2, 7, 30}, {3, 3, 13, 13},
                          {30, 40, 10, 35}, {5, 40, 9, 2}, {10, 10, 10, 10}};
    for (const Case& c : cases) {
        FillRect(dc, {0, 0, kW, kH}, kWhite);
        MoveTo(dc, c.x0, c.y0);
        ASSERT_TRUE(LineTo(dc, c.x1, c.y1));
        // One pixel per step along the longer axis: (30,40) to (10,35) gives max(20, 5) = 20. The
        // last case has no length and must draw nothing.
        const int n = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(countNotWhite(), n) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(at(c.x1, c.y1), kWhite);
        if (n > 0) {
            EXPECT_EQ(at(c.x0, c.y0), 0u);
        }
    }
}

TEST_F(Bitmap, InvertingTwiceRestoresLinesAndRectangles) {
    FillRect(dc, {0, 0, 32, kH}, rgb(10, 200, 30));
    MoveTo(dc, 0, 20);
    LineTo(dc, kW, 25);
    // The ground is part coloured, part white, with a line across, so the inversion has to be
    // undone over several colours.
    const auto before = pixels();
    SetROP2(dc, R2_NOT);
    const Handle wide = CreatePen(PS_SOLID, 3, 0);
    auto draw = [&] {
        Rectangle(dc, 4, 4, 40, 30);
        MoveTo(dc, 1, 1);
        LineTo(dc, 60, 45);
        const Point poly[] = {{5, 40}, {30, 10}, {50, 40}, {5, 40}};
        Polyline(dc, poly, 4);
        SelectObject(dc, wide);
        MoveTo(dc, 10, 44);
        LineTo(dc, 50, 2);
        // Back to black, so that the second call starts with the same pen as the first; otherwise
        // its first shapes would be 3 wide and would not cancel.
        SelectObject(dc, GetStockObject(BLACK_PEN));
    };
    draw();
    EXPECT_NE(pixels(), before);
    EXPECT_EQ(at(4, 4), 0xFFFFFFu ^ 0x0AC81Eu);  // the destination inverted
    draw();
    EXPECT_EQ(pixels(), before);
    DeleteObject(wide);
}

TEST_F(Bitmap, InvertedOutlineTouchesEachPixelOnce) {
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 2, 2, 10, 8);  // 8 by 6 pixels, right and bottom edges excluded
    // Top and bottom rows of 8 plus 4 more pixels down each side, 24 in all. A corner inverted
    // twice would be white again and missing from the count.
    EXPECT_EQ(countNotWhite(), 2 * 8 + 2 * 4);
    EXPECT_EQ(at(2, 2), 0u);
    EXPECT_EQ(at(9, 7), 0u);
    EXPECT_EQ(at(10, 7), kWhite);
    EXPECT_EQ(at(5, 5), kWhite);  // hollow
    FillRect(dc, {0, 0, kW, kH}, kWhite);
    const Point square[] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}};
    Polyline(dc, square, 5);
    // Four sides of 10: each segment leaves its end point to the next, so no corner is inverted
    // twice.
    EXPECT_EQ(countNotWhite(), 40);
    Rectangle(dc, 40, 40, 40, 45);  // empty: nothing
    EXPECT_EQ(countNotWhite(), 40);
    // A wide pen inverts its whole stroke, once.
    FillRect(dc, {0, 0, kW, kH}, kWhite);
    const Handle wide = CreatePen(PS_SOLID, 3, 0);
    SelectObject(dc, wide);
    MoveTo(dc, 10, 40);
    LineTo(dc, 50, 40);
    for (int y : {39, 40, 41}) EXPECT_EQ(at(30, y), 0u) << y;
    EXPECT_EQ(at(30, 42), kWhite);
    DeleteObject(wide);
}

TEST_F(Bitmap, FillRectExcludesRightAndBottomEdges) {
    FillRect(dc, {1, 1, 4, 3}, rgb(255, 0, 0));
    EXPECT_EQ(countNotWhite(), 6);
    EXPECT_EQ(at(3, 2), 0xFF0000u);
    EXPECT_EQ(at(4, 1), kWhite);
    EXPECT_EQ(at(1, 3), kWhite);
}

TEST_F(Bitmap, PenStylesColoursAndWidths) {
    struct Case {
        int style;
        std::vector<int> drawnAt, blankAt;
    };
    // The probes sit at the edges of the strokes: PS_DASH is drawn at 17, blank at 18 and 23, and
    // drawn again at 24.
    const Case cases[] = {
        {PS_SOLID, {0, 17, 18, 40}, {}},
        {PS_DASH, {0, 17, 24}, {18, 23}},
        {PS_DOT, {0, 2, 6}, {3, 5}},
        {PS_DASHDOT, {0, 8, 15}, {9, 14, 18}},
        {PS_DASHDOTDOT, {0, 8, 12, 18}, {9, 11, 15, 21}},
        {PS_NULL, {}, {0, 10}},
    };
    for (const Case& c : cases) {
        FillRect(dc, {0, 0, kW, kH}, kWhite);
        const Handle pen = CreatePen(c.style, 0, rgb(0, 0, 255));
        SelectObject(dc, pen);
        MoveTo(dc, 0, 10);
        LineTo(dc, kW, 10);
        for (int x : c.drawnAt) EXPECT_EQ(at(x, 10), 0x0000FFu) << "style " << c.style << " x " << x;
        for (int x : c.blankAt) EXPECT_EQ(at(x, 10), kWhite) << "style " << c.style << " x " << x;
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // Width in logical units: 3 pixels in MM_TEXT; 20 HIMETRIC units are one pixel at 96 dpi.
    FillRect(dc, {0, 0, kW, kH}, kWhite);
    const Handle wide = CreatePen(PS_SOLID, 3, 0);
    SelectObject(dc, wide);
    MoveTo(dc, 10, 20);
    LineTo(dc, 50, 20);
    EXPECT_EQ(at(30, 19), 0u);
    EXPECT_EQ(at(30, 21), 0u);
    EXPECT_EQ(at(30, 23), kWhite);
    DeleteObject(wide);
    FillRect(dc, {0, 0, kW, kH}, kWhite);
    SetMapMode(dc, MM_HIMETRIC);
    const Handle thin = CreatePen(PS_SOLID, 20, 0);
    SelectObject(dc, thin);
    MoveTo(dc, 0, -529);  // device row 20
    LineTo(dc, 1270, -529);
    // 1270 units are 48 pixels, columns 0 to 47 of a single row; a stroke two pixels thick would
    // count 96.
    EXPECT_EQ(countNotWhite(), 48);
    DeleteObject(thin);
}

TEST_F(Bitmap, DeletingTheSelectedPenKeepsDrawingBlack) {
    const Handle red = CreatePen(PS_SOLID, 0, rgb(255, 0, 0));
    EXPECT_NE(SelectObject(dc, red), 0);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock: harmless
    // The deleted red pen was never deselected, yet the line must come out black, not 0xFF0000.
    MoveTo(dc, 0, 0);
    LineTo(dc, 10, 0);
    EXPECT_EQ(at(5, 0), 0u);
}

TEST_F(Bitmap, LinesFarOutsideAreClipped) {
    // Both ends fit in an int, but the distance between them, 4000000000, does not fit in 32
    // signed bits.
    MoveTo(dc, -2000000000, 5);
    LineTo(dc, 2000000000, 5);
    EXPECT_EQ(countNotWhite(), kW);
    FillRect(dc, {0, 0, kW, kH}, kWhite);
    MoveTo(dc, -1000, -1000);
    LineTo(dc, 1000, 1000);  // the diagonal through the bitmap
    EXPECT_EQ(countNotWhite(), kH);
    EXPECT_EQ(at(47, 47), 0u);
}

TEST_F(Bitmap, BitBltCopiesInDeviceCoordinates) {
    const Handle src = CreateMemoryDC(8, 8);
    FillRect(src, {0, 0, 4, 4}, rgb(255, 0, 0));
    FillRect(src, {4, 4, 8, 8}, rgb(0, 255, 0));
    SetMapMode(dc, MM_HIMETRIC);  // coordinates stay device pixels
    ASSERT_TRUE(BitBlt(dc, 10, 20, 8, 8, src, 0, 0));
    EXPECT_EQ(at(10, 20), 0xFF0000u);
    EXPECT_EQ(at(13, 23), 0xFF0000u);
    EXPECT_EQ(at(14, 24), 0x00FF00u);
    EXPECT_EQ(at(17, 27), 0x00FF00u);
    EXPECT_EQ(at(18, 28), kWhite);
    // A part beyond the source leaves the destination alone.
    ASSERT_TRUE(BitBlt(dc, 40, 0, 8, 8, src, 4, 4));
    // Source (4, 4) lands on (40, 0), so (43, 3) shows the source's last pixel (7, 7), while (44,
    // 3) would need column 8.
    EXPECT_EQ(at(43, 3), 0x00FF00u);
    EXPECT_EQ(at(44, 3), kWhite);
    EXPECT_EQ(countNotWhite(), 16 + 16 + 16);
    // Overlapping copy within one context.
    ASSERT_TRUE(BitBlt(dc, 12, 20, 8, 8, dc, 10, 20));
    // The block moves right by 2 over itself. (16, 24) takes its green from (14, 24), which a
    // plain left-to-right copy in place would already have turned white.
    EXPECT_EQ(at(12, 20), 0xFF0000u);
    EXPECT_EQ(at(16, 24), 0x00FF00u);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 4, CreateRecordingDC(4, 4), 0, 0));
    DeleteDC(src);
}

}  // namespace
