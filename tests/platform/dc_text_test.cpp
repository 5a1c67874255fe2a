/*
 * Checks text measurement, text placement and the decoding of byte strings. Metrics and extents
 * must agree with each other and scale with the map mode; placement is judged from the bounding
 * box of the pixels that TextOut leaves on a white bitmap. The codec test needs no device context
 * and compares decoded strings with the expected UTF-16.
 */
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/text_codec.h"

namespace {

using namespace platform;

TEST(DcText, ExtentsAgreeWithMetrics) {
    const Handle dc = CreateMemoryDC(300, 100);
    for (int which : {SYSTEM_FONT, ANSI_FIXED_FONT}) {
        SelectObject(dc, GetStockObject(which));
        const TextMetrics tm = GetTextMetrics(dc);
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
        EXPECT_NEAR(tm.height, which == ANSI_FIXED_FONT ? 13 : 16, 1);
        const Size ext = GetTextExtent(dc, "abcdefghij");
        EXPECT_EQ(ext.cx, 10 * tm.aveCharWidth);  // fixed pitch
        EXPECT_EQ(ext.cy, tm.height);
        EXPECT_EQ(GetTextExtent(dc, "").cx, 0);
    }
    // A created font is sized in logical units.
    LogFont lf;
    lf.height = 32;
    const Handle big = CreateFontIndirect(lf);
    SelectObject(dc, big);
    EXPECT_NEAR(GetTextMetrics(dc).height, 32, 1);
    // Three pixels per unit from here on: a 16 unit font is about 48 pixels high, but its metrics
    // must still come back as about 16.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 300, 300);
    lf.height = 16;
    const Handle page = CreateFontIndirect(lf);
    SelectObject(dc, page);
    const TextMetrics tm = GetTextMetrics(dc);
    EXPECT_NEAR(tm.height, 16, 1);
    EXPECT_EQ(GetTextExtent(dc, "x").cy, tm.height);
    DeleteObject(big);
    DeleteObject(page);
    DeleteDC(dc);
}

TEST(DcText, HimetricExtentsConvertThePixelSizes) {
    const Handle dc = CreateMemoryDC(300, 100);
    const TextMetrics px = GetTextMetrics(dc);
    const Size pxExt = GetTextExtent(dc, "12.346");
    SetMapMode(dc, MM_HIMETRIC);
    const TextMetrics tm = GetTextMetrics(dc);
    const Size ext = GetTextExtent(dc, "12.346");
    // The pixel sizes were taken before the mode changed. 16 pixels would be 16 * 2540 / 96 = 423
    // units; the tolerance of 1 absorbs rounding.
    EXPECT_NEAR(tm.height, px.height * 2540 / 96, 1);
    EXPECT_NEAR(ext.cx, pxExt.cx * 2540 / 96, 1);
    EXPECT_EQ(ext.cy, tm.height);
    DeleteDC(dc);
}

// Bounding box of the pixels that are not white.
struct Box {
    // Start values beyond any pixel, so the first one found sets all four edges. A blank bitmap
    // leaves right at -1, and right and bottom are inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box inkBox(Handle dc) {
    int w = 0, h = 0;
    const auto px = GetBitmapPixels(dc, w, h);
    Box b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[static_cast<std::size_t>(y * w + x)] != 0xFFFFFF) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST(DcText, TextCellHangsBelowTheTopLeftPoint) {
    const Handle dc = CreateMemoryDC(300, 100);
    // Blue makes the background of the cell count as ink; on white only the glyphs would be found.
    SetBkColor(dc, rgb(0, 0, 255));
    const Size ext = GetTextExtent(dc, "MM");
    TextOut(dc, 10, 20, "MM");
    Box b = inkBox(dc);  // opaque: the whole cell
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 10 + ext.cx - 1);
    EXPECT_EQ(b.bottom, 20 + ext.cy - 1);
    DeleteDC(dc);

    // In HIMETRIC the text extends toward lower y, down the page.
    const Handle hm = CreateMemoryDC(300, 100);
    SetMapMode(hm, MM_HIMETRIC);
    // Without a background the box holds glyph pixels only, hence the looser bounds below.
    SetBkMode(hm, TRANSPARENT);
    TextOut(hm, 2540, -529, "Hg");  // device 96, 20
    b = inkBox(hm);
    EXPECT_GE(b.left, 96);
    EXPECT_GE(b.top, 20);
    // The ascent is in HIMETRIC units here and is turned back into pixels, with one more for
    // rounding.
    EXPECT_LT(b.top, 20 + GetTextMetrics(hm).ascent * 96 / 2540 + 1);
    EXPECT_GT(b.bottom, 25);
    DeleteDC(hm);
}

TEST(TextCodec, Utf8WhenValidElseWindows1252) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // One invalid sequence sends the whole string to Windows-1252: E9 at the end of "caf" opens a
    // UTF-8 sequence that never continues, so it reads as U+00E9. The literal with B0 is split
    // because a hex escape would swallow the following C.
    const std::vector<Case> cases = {
        {"abc", u"abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\x80", u"\u20AC"},
        {"\xE9", u"\u00E9"},
        {"caf\xE9", u"caf\u00E9"},
        {"\xB0" "C \xC5", u"\u00B0C \u00C5"},
        {"\x81\x9C\x9F", u"\u0081\u0153\u0178"},
        {"\xC0\xAF", u"\u00C0\u00AF"},            // overlong form
        {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},  // encoded surrogate
        {"\xE2\x82", u"\u00E2\u201A"},            // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeProgramText(c.bytes), QString::fromStdU16String(c.text)) << c.bytes;
    // Encoding goes to UTF-8 in any case, even for characters that Windows-1252 could hold in one
    // byte.
    EXPECT_EQ(EncodeProgramText(QString::fromStdU16String(u"\u00E9\u20AC")), "\xC3\xA9\xE2\x82\xAC");
}

}  // namespace
