// The fast paths of console output: ScrollWindow sliding the backing image,
// device text drawn from character cells, paint requests and presents of the
// widgets, the status bar's font. Each is checked against what the plain way
// gives: the image moved by drawing it shifted, the text drawn whole by Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_internal.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "window_fixture.h"

namespace wintest {
namespace {

// The move as the plain way makes it: a new image of the background with
// the old one drawn shifted.
QImage movedReference(const QImage& from, int dx, int dy, QRgb background) {
    QImage out(from.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(dx, dy, from);
    return out;
}

// A picture whose every row and column differs, so any wrong move shows.
void fillPattern(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF));
}

TEST_F(PlatformTest, ScrollWindowMovesThePixelsAsDrawingThemShiftedWould) {
    makeFrame();
    Handle w = makeChild("s", 0, 0, 300, 200);
    pump();
    UpdateWindow(w);
    fillPattern(*internal::BackingImage(w));
    QImage expected = internal::BackingImage(w)->copy();
    const QRgb white = qRgb(255, 255, 255);
    const int h = expected.height(), wd = expected.width();
    // Runs of one-line moves up and down pass both ends of the view's
    // buffer; the others move the pixels within the image.
    struct Move {
        int dx, dy, times;
    };
    const Move moves[] = {{0, -13, 40}, {0, 9, 50}, {0, -1, 3}, {-5, 0, 2}, {4, -3, 2},
                          {-7, 11, 1},  {0, -h, 1}, {0, -13, 5}, {wd, 0, 1}, {0, h + 5, 1}};
    for (const Move& m : moves) {
        for (int k = 0; k < m.times; ++k) {
            internal::ValidateWindow(w);
            ScrollWindow(w, m.dx, m.dy);
            expected = movedReference(expected, m.dx, m.dy, white);
            ASSERT_EQ(*internal::BackingImage(w), expected) << m.dx << "," << m.dy << " #" << k;
            QRect strip;
            bool erase = false;
            ASSERT_TRUE(internal::UpdateRegion(w, strip, erase));
            EXPECT_TRUE(erase);
            const QRect uncovered = m.dy < 0   ? QRect(0, h + m.dy, wd, -m.dy)
                                    : m.dy > 0 ? QRect(0, 0, wd, m.dy)
                                    : m.dx < 0 ? QRect(wd + m.dx, 0, -m.dx, h)
                                               : QRect(0, 0, m.dx, h);
            EXPECT_TRUE(strip.contains(uncovered & QRect(0, 0, wd, h))) << m.dx << "," << m.dy;
        }
        // Redraw the uncovered parts so the next run has pixels to move.
        fillPattern(*internal::BackingImage(w));
        expected = internal::BackingImage(w)->copy();
    }
}

TEST_F(PlatformTest, ScrollWindowKeepsWhatWasDrawnWhileACopyOfTheImageWasHeld) {
    makeFrame();
    Handle w = makeChild("c", 0, 0, 300, 200);
    pump();
    const QImage held = *internal::BackingImage(w);  // shares the pixels until someone draws
    Handle dc = GetDC(w);
    FillRect(dc, {10, 40, 20, 50}, rgb(255, 0, 0));
    ReleaseDC(w, dc);
    ScrollWindow(w, 0, -30);
    EXPECT_EQ(internal::BackingImage(w)->pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(internal::BackingImage(w)->pixel(15, 45), qRgb(255, 255, 255));
    EXPECT_EQ(held.pixel(15, 45), qRgb(255, 255, 255));  // the copy kept its picture
    // A copy taken now outlives the buffer the window leaves when it grows.
    const QImage after = *internal::BackingImage(w);
    ScrollWindow(w, 0, -5);
    MoveWindow(w, 0, 0, 340, 260, true);
    EXPECT_EQ(after.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(internal::BackingImage(w)->pixel(15, 10), qRgb(255, 0, 0));
}

TEST_F(PlatformTest, InvalidationBringsItsPaintAtTheNextPassOfTheLoopOnlyForAShownWindow) {
    makeFrame();
    Handle shown = makeChild("shown", 0, 0, 200, 150);
    Handle hidden = makeChild("hidden", 220, 0, 200, 150);
    pump();
    ShowWindow(hidden, SW_HIDE);
    pump();
    LOG.clear();
    Rect r{5, 6, 30, 40};
    InvalidateRect(shown, &r, false);
    InvalidateRect(hidden, &r, false);
    pump();
    EXPECT_EQ(logOf(shown, WM_PAINT).size(), 1u);
    EXPECT_TRUE(logOf(hidden, WM_PAINT).empty());
    QRect left;
    bool erase = false;
    EXPECT_FALSE(internal::UpdateRegion(shown, left, erase));
    EXPECT_TRUE(internal::UpdateRegion(hidden, left, erase));
    ShowWindow(hidden, SW_SHOW);
    pump();
    EXPECT_EQ(logOf(hidden, WM_PAINT).size(), 1u);
}

TEST_F(PlatformTest, ScrollBarsShowTheLatestValuesOnceTheWindowIsPresented) {
    makeFrame();
    Handle w = makeChild("bars", 0, 0, 300, 200, WS_VSCROLL);
    pump();
    auto* vbar = qobject_cast<QScrollBar*>(internal::ScrollBarWidget(w, SB_VERT));
    ASSERT_NE(vbar, nullptr);
    for (int k = 1; k <= 50; ++k) {
        SetScrollRange(w, SB_VERT, 0, 10 + k, false);
        SetScrollPos(w, SB_VERT, k, true);
        EXPECT_EQ(GetScrollPos(w, SB_VERT), k);
    }
    QElapsedTimer waited;
    waited.start();
    while ((vbar->maximum() != 60 || vbar->value() != 50) && waited.elapsed() < 5000) pump();
    EXPECT_EQ(vbar->maximum(), 60);
    EXPECT_EQ(vbar->value(), 50);
    // Hiding is not put off: it changes the client size.
    SetScrollRange(w, SB_VERT, 0, 0, false);
    EXPECT_FALSE(vbar->isVisibleTo(vbar->parentWidget()));
}

// ---------------------------------------------------------------- text cells

// TextOut's text as Qt draws it whole: the cell filled, the text on the
// baseline, clipped to the cell.
QImage wholeText(QSize size, int dpi, const LogFont& logFont, int x, int y, const std::string& text, ColorRef ink,
                 ColorRef background) {
    internal::DeviceContext probe;
    probe.logFont = logFont;
    probe.deviceFont = true;
    probe.dpiX = probe.dpiY = dpi;
    const internal::ResolvedFont& font = internal::ResolveFont(probe);
    QImage out(size, QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const int dotsPerMeter = qRound(dpi * 10000 / 254.0);
    out.setDotsPerMeterX(dotsPerMeter);
    out.setDotsPerMeterY(dotsPerMeter);
    const QString s = DecodeProgramText(text);
    const QRect cell(x, y, internal::TextWidthPixels(font, s), font.height);
    QPainter p(&out);
    p.setClipRect(cell & out.rect());
    p.fillRect(cell, internal::ToQColor(background));
    p.setFont(font.font);
    p.setPen(internal::ToQColor(ink));
    p.drawText(QPointF(x, y + font.ascent), s);
    return out;
}

QImage textOutImage(QSize size, int dpi, int stockFont, int x, int y, const std::string& text, ColorRef ink,
                    ColorRef background) {
    Handle dc = CreateMemoryDC(size.width(), size.height(), dpi);
    SelectObject(dc, GetStockObject(stockFont));
    SetTextColor(dc, ink);
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, x, y, text);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> px = GetBitmapPixels(dc, w, h);
    DeleteDC(dc);
    QImage out(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.setPixel(col, row, px[static_cast<std::size_t>(row * w + col)] | 0xFF000000u);
    return out;
}

std::string printableAscii() {
    std::string s;
    for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
    return s;
}

TEST(TextCells, TextOutGivesThePixelsOfTheTextDrawnWhole) {
    struct Case {
        int font;
        int dpi;
        int x, y;
        std::string text;
        ColorRef ink, background;
    };
    const std::string all = printableAscii();
    const Case cases[] = {
        {ANSI_FIXED_FONT, 96, 3, 2, all, rgb(0, 0, 0), rgb(255, 255, 255)},
        {ANSI_FIXED_FONT, 96, 0, 20, all + all, rgb(255, 255, 255), rgb(0, 0, 255)},   // past the right edge
        {ANSI_FIXED_FONT, 96, -17, -5, all, rgb(200, 30, 90), rgb(250, 240, 20)},     // cut at left and top
        {ANSI_FIXED_FONT, 96, 5, 5, "  cycle 12  Rwp 12.3456", rgb(0, 0, 0), rgb(255, 255, 255)},
        {SYSTEM_FONT, 96, 1, 1, all, rgb(0, 0, 0), rgb(255, 255, 255)},   // some characters reach past their cell
        {SYSTEM_FONT, 96, 2, 30, "ijl|.:;", rgb(10, 80, 200), rgb(255, 255, 255)},
        {ANSI_FIXED_FONT, 300, 4, 4, all, rgb(0, 0, 0), rgb(255, 255, 255)},
        {ANSI_FIXED_FONT, 96, 2, 2, "caf\xE9 \xB0" "C 12\t3", rgb(0, 0, 0), rgb(255, 255, 255)},  // not ASCII
    };
    const QSize size(700, 60);
    for (const Case& c : cases) {
        const QImage got = textOutImage(size, c.dpi, c.font, c.x, c.y, c.text, c.ink, c.background);
        const QImage want = wholeText(size, c.dpi, GetStockFont(c.font), c.x, c.y, c.text, c.ink, c.background);
        EXPECT_EQ(got, want) << "font " << c.font << " at " << c.x << "," << c.y << ": " << c.text;
    }
}

TEST(TextCells, TextOutIsClippedToThePaintRectangle) {
    static QRect paintRect;
    ASSERT_TRUE(RegisterWindowClass({"TCELLS", [](Handle w, unsigned m, WParam wp, LParam lp) -> LResult {
                                         if (m != WM_PAINT) return DefWindowProc(w, m, wp, lp);
                                         PaintInfo info;
                                         Handle dc = BeginPaint(w, info);
                                         SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
                                         TextOut(dc, 0, 0, printableAscii());
                                         EndPaint(w, info);
                                         return 0;
                                     }}));
    Handle frame = CreateFrameWindow("TCELLS", "cells", 0);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    Handle dc = GetDC(frame);
    FillRect(dc, {0, 0, 400, 40}, rgb(128, 128, 128));
    ReleaseDC(frame, dc);
    const Rect part{10, 3, 31, 9};  // through the middle of characters
    InvalidateRect(frame, &part, false);
    UpdateWindow(frame);
    const QImage* image = internal::BackingImage(frame);
    ASSERT_NE(image, nullptr);
    const QImage whole = wholeText(image->size(), 96, GetStockFont(ANSI_FIXED_FONT), 0, 0, printableAscii(), 0,
                                   rgb(255, 255, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            ASSERT_EQ(image->pixel(x, y), inside ? whole.pixel(x, y) : qRgb(128, 128, 128)) << x << "," << y;
        }
    DestroyWindow(frame);
    UnregisterAllWindowClasses();
}

// ---------------------------------------------------------------- status bar

TEST_F(PlatformTest, StatusBarFontFitsTheAxisCaptionsInTheirParts) {
    makeFrame();
    // The frame's parts: "Twotheta" in 55 pixels, "Intensity" in 50, without borders.
    StatusBarSetParts(STATUS, {125, 245, 575, 630, 680, 730, 780});
    StatusBarSetText(STATUS, 3, SBT_NOBORDERS, "Twotheta");
    StatusBarSetText(STATUS, 5, SBT_NOBORDERS, "Intensity");
    QWidget* bar = internal::ClientWidget(STATUS);
    ASSERT_NE(bar, nullptr);
    const QFontMetrics fm(bar->font());
    // A part's text area: 2 pixels off the part's edge, 3 in on the left, 2 on the right.
    EXPECT_LE(fm.horizontalAdvance("Twotheta"), 55 - 2 - 5);
    EXPECT_LE(fm.horizontalAdvance("Intensity"), 50 - 2 - 5);
}

}  // namespace
}  // namespace wintest
