// The graphics window: creation rules, arrow-key pan and zoom, the zoom box,
// pick mode, the pointer read-out and closing.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "support/graphics_fixture.h"
#include "window/graphics_window.h"
#include "window/state.h"

namespace windowtest {
namespace {

using namespace platform;

using GraphicsCreateTest = StartedProgram;

// Has its own address, distinct from testPaint, so a refused creation that still replaced
// PAINTCALLBACK would show. It is passed only to calls expected to return 0, so its empty body
// draws nothing that matters.
void otherPaint(Handle&) {}

// Forgets the window so that the next creation is a first one.
void dropGraphicsWindow() {
    // Destroying the window does not clear HWNDGRAPH, and a kept handle makes CreateGraphicsWindow
    // return 0 even when its window is gone. Both steps are needed, in this order, before a loop
    // can create the next window.
    DestroyWindow(window::HWNDGRAPH);
    window::HWNDGRAPH = 0;
}

// Width and height are in-out arguments. A zero width replaces both of them, so the usable height
// 470 is dropped as well and 600 by 300 comes back, the size the real window must also have.
TEST_F(GraphicsCreateTest, ZeroWidthGivesTheDefaultSizeHandedBack) {
    int width = 0, height = 470;
    ASSERT_EQ(window::CreateGraphicsWindow(width, height, "MORVANE Graphics", MM_HIMETRIC, &testPaint), 1);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(GetWindowRect(window::HWNDGRAPH).width(), 600);
    EXPECT_EQ(GetWindowRect(window::HWNDGRAPH).height(), 300);
    EXPECT_EQ(GetClassName(window::HWNDGRAPH), "MDIGRAPH");
    EXPECT_EQ(GetWindowText(window::HWNDGRAPH), "MORVANE Graphics");
}

// The mode is fixed at creation, so each case needs a fresh window. The stored global and the mode
// seen by the paint callback are checked separately: 9, 0 and -1 must end as MM_TEXT in both
// places, while the bounds 2 and 8 pass through.
TEST_F(GraphicsCreateTest, MappingModesOutsideTwoToEightBecomeText) {
    const struct {
        int given, used;
    } cases[] = {{9, MM_TEXT}, {0, MM_TEXT}, {-1, MM_TEXT}, {MM_HIMETRIC, MM_HIMETRIC}, {8, 8}, {2, 2}};
    for (const auto& c : cases) {
        int width = 300, height = 200;
        ASSERT_EQ(window::CreateGraphicsWindow(width, height, "g", c.given, &testPaint), 1);
        EXPECT_EQ(window::GRAPHMAPMODE, c.used) << c.given;
        // Clearing the log stops a paint made during creation from satisfying the check.
        // InvalidateRect only marks the area; UpdateWindow then paints at once, so the log is
        // filled before it is read.
        paintLog = {};
        InvalidateRect(window::HWNDGRAPH, nullptr, true);
        UpdateWindow(window::HWNDGRAPH);
        EXPECT_EQ(paintLog.mapMode, c.used) << "selected before the callback, mode " << c.given;
        dropGraphicsWindow();
    }
}

// A title counts as blank when it is empty, all spaces or starts with a NUL. That case passes the
// length 5 explicitly, because a string built from the literal alone would already be empty.
// Trailing spaces are cut, and 100 characters shrink to 79.
TEST_F(GraphicsCreateTest, BlankTitlesBecomeGraphics) {
    const struct {
        std::string given, shown;
    } cases[] = {
        {"", "Graphics"},
        {"    ", "Graphics"},
        {std::string("\0plot", 5), "Graphics"},
        {"plot   ", "plot"},
        {std::string(100, 'x'), std::string(79, 'x')},
    };
    for (const auto& c : cases) {
        int width = 300, height = 200;
        ASSERT_EQ(window::CreateGraphicsWindow(width, height, c.given, MM_TEXT, &testPaint), 1);
        EXPECT_EQ(GetWindowText(window::HWNDGRAPH), c.shown);
        dropGraphicsWindow();
    }
}

TEST_F(GraphicsCreateTest, SecondCallChangesNothing) {
    int width = 645, height = 470;
    ASSERT_EQ(window::CreateGraphicsWindow(width, height, "MORVANE Graphics", MM_HIMETRIC, &testPaint), 1);
    const Handle first = window::HWNDGRAPH;
    // Zeros are given on purpose: a call that filled in the default size before refusing would
    // turn w2 into 600.
    int w2 = 0, h2 = 0;
    EXPECT_EQ(window::CreateGraphicsWindow(w2, h2, "other", MM_TEXT, &otherPaint), 0);
    EXPECT_EQ(window::HWNDGRAPH, first);
    EXPECT_EQ(window::PAINTCALLBACK, &testPaint);
    EXPECT_EQ(window::GRAPHMAPMODE, MM_HIMETRIC);
    EXPECT_EQ(w2, 0);
    EXPECT_EQ(GetWindowText(first), "MORVANE Graphics");
    // A window that is gone still blocks a second one.
    DestroyWindow(first);
    EXPECT_EQ(window::CreateGraphicsWindow(w2, h2, "other", MM_TEXT, &otherPaint), 0);
}

// Left and right shift by one full width, so 10..30 becomes 30..50. Down moves each end inward by
// a quarter of the width, giving 15..25; up doubles the width, giving 0..40. In the rounded-centre
// case the width is 20.4 and the centre 20.4 becomes 20, so the ends are 20 - 20.4 and 20 + 20.4.
// Whole-unit widening applies only on zooming in.
TEST(ArrowKeyLimitsTest, PanAndZoomTheXRange) {
    const struct {
        float min, max;
        unsigned key;
        float newMin, newMax;
    } cases[] = {
        {10, 30, VK_RIGHT, 30, 50},
        {10, 30, VK_LEFT, -10, 10},
        {10, 30, VK_DOWN, 15, 25},
        {10, 30, VK_UP, 0, 40},
        {10, 31, VK_DOWN, 15, 26},           // 15.25 .. 25.75 widened to whole units
        {10.2f, 30.6f, VK_UP, -0.4f, 40.4f},  // about the rounded centre 20
        {-30, -10, VK_DOWN, -25, -15},        // negative limits are not widened
        {10.3f, 11.3f, VK_DOWN, 10.55f, 11.05f},  // widening to 10..12 would zoom out
        {15.01f, 34.99f, VK_DOWN, 20.005f, 30},    // within 0.01 above a whole unit: kept
        {0, 0, VK_RIGHT, 0, 0},
        {0, 0, VK_DOWN, 0, 0},
        {0, 0, VK_UP, 0, 0},
    };
    for (const auto& c : cases) {
        // The limits are changed in place, so each case works on copies and the message can still
        // print the starting values.
        float lo = c.min, hi = c.max;
        // True means the key is an arrow key, not that the limits moved: the 0..0 cases return
        // true and stay at 0..0.
        ASSERT_TRUE(window::ArrowKeyLimits(c.key, lo, hi));
        EXPECT_NEAR(lo, c.newMin, 1e-4) << c.min << ".." << c.max << " key " << c.key;
        EXPECT_NEAR(hi, c.newMax, 1e-4) << c.min << ".." << c.max << " key " << c.key;
    }
    // Another key returns false and must leave both limits untouched, which lets a caller pass any
    // key without saving them first.
    float lo = 10, hi = 30;
    EXPECT_FALSE(window::ArrowKeyLimits(VK_HOME, lo, hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 30);
}

TEST_F(GraphicsWindow, ArrowKeysSetAutomaticYAndRepaint) {
    display::XPLOTMIN = 10;
    display::XPLOTMAX = 30;
    display::YPLOTMIN = 5;
    display::YPLOTMAX = 500;
    // One key press must cause exactly one paint. The pan also replaces the y limits 5..500 with 0
    // and 0, so a y range chosen for the old x section is not carried over.
    EXPECT_EQ(paintsDuring([&] { send(WM_KEYDOWN, VK_RIGHT); }), 1);
    EXPECT_EQ(display::XPLOTMIN, 30);
    EXPECT_EQ(display::XPLOTMAX, 50);
    EXPECT_EQ(display::YPLOTMIN, 0);
    EXPECT_EQ(display::YPLOTMAX, 0);

    EXPECT_EQ(paintsDuring([&] { send(WM_KEYDOWN, VK_HOME); }), 0);
    // A left pan from 30..50 would give 10..30, so a lower limit still at 30 shows that the busy
    // flag stopped the change as well as the repaint.
    core::BUSY = 1;
    EXPECT_EQ(paintsDuring([&] { send(WM_KEYDOWN, VK_LEFT); }), 0);
    EXPECT_EQ(display::XPLOTMIN, 30);
}

// ZOOMBOX holds press x, press y, release x and release y in that order. The release point differs
// from the last move point, so 210 and 160 can only come from the button-up message itself.
TEST_F(GraphicsWindow, ZoomDragStoresPressAndReleaseAndLeavesThePictureClean) {
    const std::vector<std::uint32_t> before = pixels();
    mouse(WM_LBUTTONDOWN, 100, 80);
    EXPECT_EQ(window::DRAGACTIVE, 1);
    mouse(WM_MOUSEMOVE, 200, 150);
    EXPECT_NE(pixels(), before) << "the band shows while dragging";
    const int paints = paintsDuring([&] { mouse(WM_LBUTTONUP, 210, 160); });
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(window::DRAGACTIVE, 0);
    EXPECT_EQ(display::ZOOMBOX(1), 100);
    EXPECT_EQ(display::ZOOMBOX(2), 80);
    EXPECT_EQ(display::ZOOMBOX(3), 210);
    EXPECT_EQ(display::ZOOMBOX(4), 160);
    EXPECT_EQ(pixels(), before) << "the band is erased before the repaint";
}

// There is no minimum drag size: press and release at the same point store two equal corners and
// still cause one paint.
TEST_F(GraphicsWindow, ZoomClickGivesAZeroBoxAndStillRepaints) {
    mouse(WM_LBUTTONDOWN, 50, 60);
    EXPECT_EQ(paintsDuring([&] { mouse(WM_LBUTTONUP, 50, 60); }), 1);
    EXPECT_EQ(display::ZOOMBOX(1), 50);
    EXPECT_EQ(display::ZOOMBOX(3), 50);
    EXPECT_EQ(display::ZOOMBOX(4), 60);
}

// Client coordinates turn negative once the pointer is left of or above the window. The release at
// -20, -5 is stored as 0, 0 instead.
TEST_F(GraphicsWindow, DragPastTheTopLeftCornerStaysAtTheEdge) {
    mouse(WM_LBUTTONDOWN, 100, 80);
    mouse(WM_MOUSEMOVE, -20, -5);
    mouse(WM_LBUTTONUP, -20, -5);
    EXPECT_EQ(display::ZOOMBOX(3), 0);
    EXPECT_EQ(display::ZOOMBOX(4), 0);
}

TEST_F(GraphicsWindow, DragEndingWhileBusyStoresNothing) {
    mouse(WM_LBUTTONDOWN, 100, 80);
    // The busy flag is raised between press and release. The release must still end the drag, or
    // DRAGACTIVE would stay set, but the release corner keeps its starting zero.
    core::BUSY = 1;
    mouse(WM_LBUTTONUP, 200, 150);
    EXPECT_EQ(window::DRAGACTIVE, 0);
    EXPECT_EQ(display::ZOOMBOX(3), 0);
    mouse(WM_LBUTTONDOWN, 100, 80);
    EXPECT_EQ(window::DRAGACTIVE, 0) << "a press while busy starts nothing";
}

// The numbers make picks easy to work out: 50 data units over 500 pixels give 0.1 per pixel in x,
// and 1900 over 380 pixels give 5 per pixel in y.
class PickMode : public GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        display::PICKMODE = 1;
        // Frame from x 50 to 550 and from client y 400 (bottom) to 20 (top).
        display::PLOTAREA(1) = 50;
        display::PLOTAREA(2) = 550;
        // Vertical frame entries are client y with the sign reversed, so the bottom edge at client
        // y 400 is stored as -400 and is the smaller number.
        display::PLOTAREA(3) = -400;
        display::PLOTAREA(4) = -20;
        display::XPLOTMIN = 10;
        display::XPLOTMAX = 60;
        display::YPLOTMIN = 0;
        display::YPLOTMAX = 1900;
        // Carries out any waiting paint now, so it is neither counted by paintsDuring nor mixed
        // into the first pixel snapshot.
        UpdateWindow(graph);
    }
};

TEST_F(PickMode, ReleaseStoresTheCrossHairPositionWithoutRepaint) {
    const std::vector<std::uint32_t> before = pixels();
    mouse(WM_LBUTTONDOWN, 300, 210);
    EXPECT_EQ(window::DRAGACTIVE, 1);
    mouse(WM_MOUSEMOVE, 350, 210);
    mouse(WM_MOUSEMOVE, 600, 100);  // beyond the frame: the cross-hair stays
    EXPECT_NE(pixels(), before);
    // The button goes up outside the frame, so the pick has to come from the last accepted
    // cross-hair point, 350, 210. Unlike the zoom box, a pick causes no paint.
    EXPECT_EQ(paintsDuring([&] { mouse(WM_LBUTTONUP, 600, 100); }), 0);
    EXPECT_EQ(window::DRAGACTIVE, 0);
    EXPECT_FLOAT_EQ(display::PICKXY(1), 40.0f);   // 10 + 50 * 300 / 500
    EXPECT_FLOAT_EQ(display::PICKXY(2), 950.0f);  // 1900 * (400 - 210) / 380
    EXPECT_NE(pixels(), before) << "the cross-hair stays on the screen";
}

TEST_F(PickMode, PressBesideTheFrameDoesNothing) {
    // These are the first pixels outside the frame edges 50 and 550. The y of 200 lies within the
    // frame, so x alone decides.
    for (int x : {49, 551}) {
        mouse(WM_LBUTTONDOWN, x, 200);
        EXPECT_EQ(window::DRAGACTIVE, 0) << x;
    }
}

TEST_F(PickMode, RightClickConfirmsOnlyOutsideADragAndWhenNotBusy) {
    mouse(WM_LBUTTONDOWN, 300, 210);
    EXPECT_EQ(paintsDuring([&] { mouse(WM_RBUTTONDOWN, 300, 210); }), 0);
    EXPECT_EQ(display::CLICKPENDING, 0);
    // Ending the drag here isolates the next refusal: from now on only BUSY can be the reason a
    // right click is ignored.
    mouse(WM_LBUTTONUP, 300, 210);

    core::BUSY = 1;
    mouse(WM_RBUTTONDOWN, 300, 210);
    EXPECT_EQ(display::CLICKPENDING, 0);
    core::BUSY = 0;

    EXPECT_EQ(paintsDuring([&] { mouse(WM_RBUTTONDOWN, 300, 210); }), 1);
    EXPECT_EQ(display::CLICKPENDING, 1);
}

TEST_F(PickMode, EmptyFramePicksNothing) {
    display::PLOTAREA.fill(0);
    // Starting from 7 makes a written zero visible. An empty frame has no width to divide by, and
    // the result is 0 rather than the lower x limit 10.
    display::PICKXY(1) = 7.0f;
    mouse(WM_LBUTTONDOWN, 0, 0);
    mouse(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(display::PICKXY(1), 0.0f);
    EXPECT_EQ(display::PICKXY(2), 0.0f);
}

class Readout : public GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        display::PLOTAREA(1) = 100;
        display::PLOTAREA(2) = 600;
        display::PLOTAREA(3) = -400;
        display::PLOTAREA(4) = -100;
        // The bottom-left corner (100, 400) maps to the lower limits.
        display::XPLOTMIN = 12.3456f;
        display::XPLOTMAX = 20.0f;
        display::YPLOTMIN = 1234.5f;
        display::YPLOTMAX = 5000.0f;
    }
    // Takes part numbers counted from 1, while the status bar calls count from 0: part(5) reads
    // index 4, the one whose style is checked below.
    static std::string part(int k) { return StatusBarGetText(window::HWNDSTATUS, k - 1); }
};

// Both texts are seven characters wide, with three decimals for x and none for y. The y limit
// 1234.5 is an exact tie and must round up to 1235. Client x 99 is one pixel left of the frame,
// enough to empty both parts.
TEST_F(Readout, ShowsThePointerInDataUnitsAndBlanksOutsideTheFrame) {
    mouse(WM_MOUSEMOVE, 100, 400);
    EXPECT_EQ(part(5), " 12.346");
    EXPECT_EQ(part(7), "   1235");
    EXPECT_EQ(StatusBarGetStyle(window::HWNDSTATUS, 4), SBT_BORDERS);
    mouse(WM_MOUSEMOVE, 99, 400);
    EXPECT_EQ(part(5), "");
    EXPECT_EQ(part(7), "");
}

// With YAXISMODE 2 the y limits are logarithms, and the power of ten is taken after the position
// is interpolated. Half way between 2 and 4 is 3, so 1000 is shown; averaging the intensities 100
// and 10000 would give 5050.
TEST_F(Readout, LogarithmicScaleShowsTheIntensity) {
    core::YAXISMODE = 2;
    display::YPLOTMIN = 2.0f;  // log10 of 100
    display::YPLOTMAX = 4.0f;
    mouse(WM_MOUSEMOVE, 100, 400);
    EXPECT_EQ(part(7), "    100");
    mouse(WM_MOUSEMOVE, 100, 250);  // half way: 10^3
    EXPECT_EQ(part(7), "   1000");
}

// A zoom click makes the window skip exactly one pointer move. The same move is sent twice: the
// first must leave the text as it was, the second must show the value.
TEST_F(Readout, FirstMoveAfterAZoomClickShowsNothing) {
    const std::string before = part(5);
    mouse(WM_LBUTTONDOWN, 300, 300);
    mouse(WM_LBUTTONUP, 300, 300);
    mouse(WM_MOUSEMOVE, 100, 400);
    EXPECT_EQ(part(5), before);
    mouse(WM_MOUSEMOVE, 100, 400);
    EXPECT_EQ(part(5), " 12.346");
}

TEST_F(Readout, PickModeShowsTheCrossHairPosition) {
    display::PICKMODE = 1;
    mouse(WM_MOUSEMOVE, 100, 400);
    // The y of 100 is the top edge of the frame and would read 5000 on its own. Seeing 1235 proves
    // that both values come from the remembered point, not just the x that was out of range.
    mouse(WM_MOUSEMOVE, 700, 100);  // beyond the frame's x range: the remembered point
    EXPECT_EQ(part(5), " 12.346");
    EXPECT_EQ(part(7), "   1235");
}

TEST_F(GraphicsWindow, ClosingOutsideExitOnlyMinimizes) {
    send(WM_CLOSE);
    ASSERT_TRUE(IsWindow(graph));
    EXPECT_TRUE(IsIconic(graph));

    // Set by hand because no loop runs in this test. With the flag set, closing the frame takes
    // down the graphics window that a plain WM_CLOSE only minimized.
    window::MSGLOOPON = 1;  // Exit from inside the main loop
    SendMessage(window::HWNDFRAME, WM_CLOSE);
    EXPECT_FALSE(IsWindow(graph));
    EXPECT_FALSE(IsWindow(window::HWNDFRAME));
    // HWNDGRAPH stays nonzero after its window is gone, so code that needs a live window must ask
    // IsWindow rather than compare with 0.
    EXPECT_EQ(window::HWNDGRAPH, graph) << "the handle is kept";
}

TEST_F(GraphicsWindow, ActivationTakesTheFocus) {
    // Another child is activated first, so that activating the graphics window is a real change
    // and the focus has somewhere to move from.
    SendMessage(window::HWNDCLIENT, WM_MDIACTIVATE, static_cast<WParam>(window::HWNDIO));
    SendMessage(window::HWNDCLIENT, WM_MDIACTIVATE, static_cast<WParam>(graph));
    EXPECT_EQ(GetFocus(), graph);
    EXPECT_EQ(GetMenu(window::HWNDFRAME), window::HMENUMAIN);
}

}  // namespace
}  // namespace windowtest
