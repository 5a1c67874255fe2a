/*
 * Draws into a recording context and checks the list of operations it keeps instead of pixels.
 * Selecting a pen and each drawing call append an entry with coordinates as the caller gave them;
 * the drawing mode and text colour add no entry and show up in the later ones that use them.
 */
#include <gtest/gtest.h>

#include "platform/dc.h"

namespace {

using namespace platform;

TEST(RecordingDc, RecordsEveryPrimitiveInLogicalUnits) {
    const Handle dc = CreateRecordingDC(645, 470);
    SetMapMode(dc, MM_HIMETRIC);
    const Handle pen = CreatePen(PS_DASH, 20, rgb(0, 0, 128));
    SelectObject(dc, pen);
    MoveTo(dc, 100, -200);
    LineTo(dc, 300, -400);
    const Point poly[] = {{0, 0}, {10, -10}, {20, 0}};
    Polyline(dc, poly, 3);
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 1, -2, 3, -4);
    SetROP2(dc, R2_COPYPEN);
    FillRect(dc, {5, 6, 7, 8}, rgb(1, 2, 3));
    SetTextColor(dc, rgb(192, 0, 0));
    TextOut(dc, 1000, -1000, "2Theta");
    BitBlt(dc, 1, 2, 3, 4, dc, 5, 6);

    const auto& ops = RecordedOps(dc);
    // Eight entries: the pen and seven drawing calls. It is an ASSERT because the lines below
    // index up to ops[7].
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[0].kind, DrawOp::Pen);
    EXPECT_EQ(ops[0].penStyle, PS_DASH);
    EXPECT_EQ(ops[0].penWidth, 20);
    EXPECT_EQ(ops[0].color, rgb(0, 0, 128));
    EXPECT_EQ(ops[1].kind, DrawOp::Move);
    ASSERT_EQ(ops[1].points.size(), 1u);
    EXPECT_EQ(ops[1].points[0].y, -200);
    EXPECT_EQ(ops[2].kind, DrawOp::Line);
    ASSERT_EQ(ops[2].points.size(), 2u);
    // A line carries both ends; the first is the position left by MoveTo.
    EXPECT_EQ(ops[2].points[0].x, 100);
    EXPECT_EQ(ops[2].points[1].x, 300);
    EXPECT_EQ(ops[2].points[1].y, -400);
    EXPECT_EQ(ops[2].penStyle, PS_DASH);
    EXPECT_EQ(ops[3].kind, DrawOp::Polyline);
    EXPECT_EQ(ops[3].points.size(), 3u);
    EXPECT_EQ(ops[4].kind, DrawOp::Rect);
    EXPECT_EQ(ops[4].rop, R2_NOT);
    EXPECT_EQ(ops[4].points[1].y, -4);
    EXPECT_EQ(ops[5].kind, DrawOp::Fill);
    EXPECT_EQ(ops[5].color, rgb(1, 2, 3));
    EXPECT_EQ(ops[5].rop, R2_COPYPEN);
    EXPECT_EQ(ops[6].kind, DrawOp::Text);
    EXPECT_EQ(ops[6].text, "2Theta");
    EXPECT_EQ(ops[6].points[0].x, 1000);
    EXPECT_EQ(ops[6].color, rgb(192, 0, 0));
    EXPECT_EQ(ops[7].kind, DrawOp::Blt);
    // The third point is the source corner (5, 6) of the copy.
    EXPECT_EQ(ops[7].points[2].y, 6);

    // The current position follows the drawing; Polyline leaves it alone.
    EXPECT_EQ(MoveTo(dc, 0, 0).x, 300);
    // Clearing empties the list only; the context keeps its size.
    ClearRecordedOps(dc);
    EXPECT_TRUE(RecordedOps(dc).empty());
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 645);
    DeleteObject(pen);
    DeleteDC(dc);
}

TEST(RecordingDc, PenStylesAreRecordedAsGiven) {
    const Handle dc = CreateRecordingDC(10, 10);
    for (int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL}) {
        const Handle pen = CreatePen(style, 30, 0);
        SelectObject(dc, pen);
        // The style doubles as the end point's x, so each recorded line tells which penStyle it
        // must have.
        LineTo(dc, style, 0);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    const auto& ops = RecordedOps(dc);
    int lines = 0;
    for (const DrawOp& op : ops) {
        // Selecting a pen adds entries of its own, which are passed over here.
        if (op.kind != DrawOp::Line) continue;
        EXPECT_EQ(op.penStyle, op.points[1].x);
        EXPECT_EQ(op.penWidth, 30);
        ++lines;
    }
    // The PS_NULL line counts too, although such a pen leaves no mark on a bitmap.
    EXPECT_EQ(lines, 6);
    const Handle mem = CreateMemoryDC(4, 4);
    LineTo(mem, 3, 3);
    EXPECT_TRUE(RecordedOps(mem).empty());
    DeleteDC(mem);
    DeleteDC(dc);
}

}  // namespace
