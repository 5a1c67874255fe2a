/*
 * Checks how a device context converts between logical and device coordinates, mostly by mapping
 * points with LogicalToDevice and comparing them with hand-computed pixels. Map mode, extents and
 * origins are state of the context and carry over from one step to the next within a test, so the
 * order of the calls matters. The capability and clip box figures are held to the same scale.
 */
#include <gtest/gtest.h>

#include "platform/dc.h"

namespace {

using namespace platform;

// A logical point and the device point it must map to.
struct MapCase {
    int x, y;
    int dx, dy;
};

class MemoryDc : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateMemoryDC(200, 100, 96); }
    void TearDown() override { DeleteDC(dc); }
    Handle dc = 0;
};

TEST_F(MemoryDc, HimetricAt96DpiIs96PixelsPer2540UnitsWithYUp) {
    ASSERT_NE(dc, 0);
    EXPECT_EQ(SetMapMode(dc, MM_HIMETRIC), MM_TEXT);
    // The pixel is units * 96 / 2540, rounded, with y negated: 13 gives 0.49 and so 0, 14 gives
    // 0.53 and so 1, 1000 gives 37.8 and so 38.
    const MapCase cases[] = {
        {0, 0, 0, 0},      {2540, -2540, 96, 96}, {2540, 2540, 96, -96}, {-2540, 0, -96, 0},
        {13, -13, 0, 0},   {14, -14, 1, 1},       {-14, 14, -1, -1},     {1000, -500, 38, 19},
    };
    for (const MapCase& c : cases) {
        const Point d = LogicalToDevice(dc, {c.x, c.y});
        EXPECT_EQ(d.x, c.dx) << c.x;
        EXPECT_EQ(d.y, c.dy) << c.y;
    }
    const Point back = DeviceToLogical(dc, {96, 48});
    EXPECT_EQ(back.x, 2540);
    EXPECT_EQ(back.y, -1270);
}

TEST_F(MemoryDc, AnisotropicScaleRoundsHalvesAwayFromZero) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, 2);
    SetViewportExt(dc, 1, 1);
    // Two units make one pixel, so odd values fall on halves: 1 is 0.5 and gives 1, -3 is -1.5 and
    // gives -2.
    const MapCase cases[] = {{1, -1, 1, -1}, {3, -3, 2, -2}, {2, 4, 1, 2}, {0, 0, 0, 0}};
    for (const MapCase& c : cases) {
        const Point d = LogicalToDevice(dc, {c.x, c.y});
        EXPECT_EQ(d.x, c.dx) << c.x;
        EXPECT_EQ(d.y, c.dy) << c.y;
    }
    // The page mapping of the text printing: 100 units to the inch.
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 600, 600);
    const Point d = LogicalToDevice(dc, {100, 50});
    EXPECT_EQ(d.x, 600);
    EXPECT_EQ(d.y, 300);
    SetWindowExt(dc, 0, 5);  // refused
    EXPECT_EQ(LogicalToDevice(dc, {100, 0}).x, 600);
}

TEST_F(MemoryDc, OriginsShiftEveryMode) {
    SetMapMode(dc, MM_HIMETRIC);
    SetViewportOrg(dc, 10, 20);
    Point d = LogicalToDevice(dc, {0, 0});
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 5, 5);
    // The viewport origin set under MM_HIMETRIC still holds: x is 5 - 5 + 10 = 10, y is 6 - 5 + 20
    // = 21.
    d = LogicalToDevice(dc, {5, 6});
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 21);
}

TEST_F(MemoryDc, ModesOneToEightAreKeptOthersRefused) {
    EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
    // An unimplemented mode maps as MM_TEXT.
    EXPECT_EQ(LogicalToDevice(dc, {5, 7}).x, 5);
    EXPECT_EQ(LogicalToDevice(dc, {5, 7}).y, 7);
    // A refused mode returns 0 and leaves the current one in place.
    for (int bad : {0, 9, -1}) {
        EXPECT_EQ(SetMapMode(dc, bad), 0);
        EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
    }
    // Entering the anisotropic mode keeps the scale in force.
    SetMapMode(dc, MM_HIMETRIC);
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_EQ(LogicalToDevice(dc, {2540, -2540}).x, 96);
    // The upward y axis is carried over as well as the scale, so -2540 still maps to +96.
    EXPECT_EQ(LogicalToDevice(dc, {2540, -2540}).y, 96);
}

TEST_F(MemoryDc, DeviceCapsAgreeWithTheHimetricScale) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 200);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 100);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 53);  // 200 px / 96 dpi = 52.9 mm
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 26);  // 26.46 mm
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    const Handle dc300 = CreateMemoryDC(10, 10, 300);
    EXPECT_EQ(GetDeviceCaps(dc300, LOGPIXELSX), 300);
    SetMapMode(dc300, MM_HIMETRIC);
    EXPECT_EQ(LogicalToDevice(dc300, {2540, 0}).x, 300);
    DeleteDC(dc300);
}

TEST_F(MemoryDc, ClipBoxIsTheBitmapInLogicalUnits) {
    Rect r = GetClipBox(dc);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    SetMapMode(dc, MM_HIMETRIC);
    r = GetClipBox(dc);
    // 200 * 2540 / 96 = 5291.7, rounded to 5292. With y up, the bottom edge is negative and lies
    // below top in value.
    EXPECT_EQ(r.right, 5292);
    EXPECT_EQ(r.bottom, -2646);
}

TEST(DeviceContext, GoneHandlesAreHarmless) {
    const Handle dc = CreateMemoryDC(4, 4);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    // Calls on a deleted handle return their failure value, 0 or false; creating a bitmap without
    // width yields no handle at all.
    EXPECT_EQ(SetMapMode(dc, MM_HIMETRIC), 0);
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
    EXPECT_EQ(CreateMemoryDC(0, 5), 0);
}

}  // namespace
