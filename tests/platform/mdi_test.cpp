// The MDI frame and client: children where they are asked to be, activation,
// the window list, tiling, cascading, icon arrangement, the MDI system keys
// and the close boxes; the status bar.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "platform/qt_internal.h"
#include "window_fixture.h"

using namespace wintest;

namespace {

// Outer rectangle of a child relative to the MDI client.
Rect placeOf(Handle child) {
    // Both rectangles are in screen coordinates, so taking away the client's corner gives the
    // place within the client.
    Rect c = GetWindowRect(CLIENT), w = GetWindowRect(child);
    return {w.left - c.left, w.top - c.top, w.right - c.left, w.bottom - c.top};
}

// Climbs from the child's own widget through its parents to the sub-window that frames it. Gives
// null if there is none on the way.
QMdiSubWindow* subWindowOf(Handle child) {
    QWidget* w = internal::ClientWidget(child);
    while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    return qobject_cast<QMdiSubWindow*>(w);
}

Handle windowPopup(Handle frame) { return GetSubMenu(GetMenu(frame), kWindowPopup); }

}  // namespace

TEST_F(PlatformTest, TheFrameLaysOutStatusBarAndClientOnEverySize) {
    Handle frame = makeFrame(false);
    EXPECT_TRUE(logOf(frame, WM_SIZE).empty());  // none before the frame is shown
    ShowWindow(frame, SW_SHOW);
    Rect fc = GetClientRect(frame);
    // The log is read without a pump in between, so only messages sent during ShowWindow itself
    // can be in it.
    auto sizes = logOf(frame, WM_SIZE);  // sent while it is shown, not later
    ASSERT_FALSE(sizes.empty());
    // WM_SIZE carries the width of the client area in the low word of lParam and the height in the
    // high word.
    EXPECT_EQ(loWordSigned(sizes.back().lParam), fc.width());
    EXPECT_EQ(hiWordSigned(sizes.back().lParam), fc.height());
    Rect bar = GetWindowRect(STATUS), client = GetWindowRect(CLIENT);
    EXPECT_EQ(bar.width(), fc.width());
    // The two heights add up and the edges meet, so bar and client fill the frame with neither gap
    // nor overlap.
    EXPECT_EQ(client.height() + bar.height(), fc.height());
    EXPECT_EQ(client.bottom, bar.top);
    EXPECT_EQ(GetClientRect(CLIENT).width(), fc.width());
    EXPECT_EQ(GetParent(CLIENT), frame);
    EXPECT_EQ(GetClassName(CLIENT), "MDICLIENT");
    // Fewer pixels: the frame procedure hears of it and lays out again.
    Rect outer = GetWindowRect(frame);
    // MoveWindow takes the outer size, so the frame's borders are included in the width and height
    // given here.
    MoveWindow(frame, 0, 0, outer.width() - 100, outer.height() - 50, true);
    pump();
    EXPECT_EQ(GetWindowRect(CLIENT).width(), GetClientRect(frame).width());
    EXPECT_EQ(GetWindowRect(STATUS).bottom - GetWindowRect(CLIENT).top, GetClientRect(frame).height());
}

TEST_F(PlatformTest, AChildIsCreatedWhereAskedActivatedAndListed) {
    Handle frame = makeFrame();
    Handle io = makeChild("Input/Output", 15, 15, 600, 300, WS_HSCROLL | WS_VSCROLL);
    ASSERT_NE(io, 0);
    Rect r = placeOf(io);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.width(), 600);
    EXPECT_EQ(r.height(), 300);
    EXPECT_EQ(GetParent(io), CLIENT);
    EXPECT_EQ(GetWindowText(io), "Input/Output");
    // The log starts at creation: WM_CREATE must come before the first WM_SIZE, so that the
    // procedure can set itself up before it is told a size.
    auto seq = messagesTo(io);
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq[0], static_cast<unsigned>(WM_CREATE));
    EXPECT_EQ(seq[1], static_cast<unsigned>(WM_SIZE));
    EXPECT_EQ(logOf(io, WM_MDIACTIVATE).size(), 1u);
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), io);
    Handle popup = windowPopup(frame);
    // The two tiling items, a separator, then the list.
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    // Positions count from 0, so the first child stands at 3. The identifiers of the list start at
    // 100, and the "&" makes the digit the key that picks the entry.
    EXPECT_EQ(GetMenuItemId(popup, 3), 100);
    EXPECT_EQ(GetMenuItemText(popup, 100, MF_BYCOMMAND), "&1 Input/Output");
    EXPECT_EQ(GetMenuState(popup, 100, MF_BYCOMMAND), MF_CHECKED);
    // The list follows a change of title without being asked to.
    SetWindowText(io, "Notes");
    EXPECT_EQ(GetMenuItemText(popup, 100, MF_BYCOMMAND), "&1 Notes");
    // An unknown class makes no child.
    EXPECT_EQ(makeChild("x", 0, 0, 10, 10, 0, "NOCLASS"), 0);
}

TEST_F(PlatformTest, TheWindowListActivatesTheChosenChild) {
    Handle frame = makeFrame();
    Handle a = makeChild("A", 0, 0, 200, 100);
    Handle b = makeChild("B", 20, 20, 200, 100);
    Handle popup = windowPopup(frame);
    EXPECT_EQ(GetMenuItemText(popup, 101, MF_BYCOMMAND), "&2 B");
    EXPECT_EQ(GetMenuState(popup, 101, MF_BYCOMMAND), MF_CHECKED);
    // Creating the children activated them as well; clearing the log leaves only the messages of
    // the menu choice.
    LOG.clear();
    EXPECT_TRUE(ChooseMenuItem(frame, 100));
    pump();
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), a);
    auto deact = logOf(b, WM_MDIACTIVATE), act = logOf(a, WM_MDIACTIVATE);
    // One message goes to the child that loses activation and one to the child that gains it.
    ASSERT_EQ(deact.size(), 1u);
    ASSERT_EQ(act.size(), 1u);
    EXPECT_EQ(static_cast<Handle>(act[0].wParam), b);  // the one losing activation
    EXPECT_EQ(static_cast<Handle>(act[0].lParam), a);  // the one gaining it
    EXPECT_EQ(GetMenuState(popup, 100, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(popup, 101, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(PlatformTest, CtrlF4ClosesAndCtrlF6ActivatesTheNextChild) {
    Handle frame = makeFrame();
    Handle accel = LoadAccelerators("TestAccel");
    Handle a = makeChild("A", 0, 0, 200, 100);
    Handle b = makeChild("B", 20, 20, 200, 100);
    Handle c = makeChild("C", 40, 40, 200, 100);
    // The same bit as Qt::ControlModifier, 0x04000000, passed as the key data of the message.
    const unsigned ctrl = 1u << 26;
    // Without Ctrl, F4 is no MDI key, so the call must leave it for others to handle.
    EXPECT_FALSE(TranslateMdiSysAccel(CLIENT, {c, WM_KEYDOWN, VK_F4, 0}));
    EXPECT_TRUE(TranslateMdiSysAccel(CLIENT, {c, WM_KEYDOWN, VK_F6, ctrl}));
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), a);  // after C comes A again
    LOG.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
    // Sent as a real key event, so that it takes the whole way through the pump, which also has
    // the accelerator table. The MDI keys must be tried first there, or the frame would get a
    // WM_COMMAND and A would stay open.
    QCoreApplication::sendEvent(internal::ClientWidget(a), &press);
    pump(frame, accel);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(logOf(a, WM_CLOSE).size(), 1u);
    EXPECT_EQ(logOf(a, WM_DESTROY).size(), 1u);
    EXPECT_TRUE(logOf(frame, WM_COMMAND).empty());  // not the F4 accelerator
    // The most recently active one before A takes over.
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), c);
    Handle popup = windowPopup(frame);
    // Two tiling items, the separator and two children make five. The list is numbered afresh, so
    // B moves from 101 to 100.
    EXPECT_EQ(GetMenuItemCount(popup), 5);
    EXPECT_EQ(GetMenuItemText(popup, 100, MF_BYCOMMAND), "&1 B");
    EXPECT_EQ(GetMenuItemText(popup, 101, MF_BYCOMMAND), "&2 C");
    (void)b;
}

TEST_F(PlatformTest, CloseBoxesAskTheProcedures) {
    Handle frame = makeFrame();
    Handle a = makeChild("A", 0, 0, 200, 100);
    Handle b = makeChild("B", 20, 20, 200, 100);
    LOG.clear();
    // Stands for a click on the close box. The window may not simply vanish: its procedure gets
    // WM_CLOSE first, and WM_DESTROY follows.
    subWindowOf(a)->close();
    EXPECT_EQ(messagesTo(a), (std::vector<unsigned>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetMenuItemCount(windowPopup(frame)), 4);
    LOG.clear();
    // Closing the frame also takes down the child that is left and the MDI client.
    internal::ClientWidget(frame)->window()->close();
    EXPECT_EQ(messagesTo(frame), (std::vector<unsigned>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(IsWindow(CLIENT));
}

TEST_F(PlatformTest, TilingCascadingAndArrangingIcons) {
    makeFrame();
    Handle kids[3] = {makeChild("A", 5, 5, 200, 100), makeChild("B", 30, 30, 200, 100),
                      makeChild("C", 60, 60, 200, 100)};
    Rect area = GetClientRect(CLIENT);
    int w = area.width(), h = area.height();

    SendMessage(CLIENT, WM_MDITILE, MDITILE_VERTICAL);  // side by side
    for (int k = 0; k < 3; ++k) {
        Rect r = placeOf(kids[k]);
        // Each edge is worked out from the full width in whole numbers, so the strips meet without
        // gaps. With a width of 800 the edges are 0, 266, 533 and 800, and the odd pixels are
        // spread over the strips.
        EXPECT_EQ(r.left, k * w / 3);
        EXPECT_EQ(r.right, (k + 1) * w / 3);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, h);
    }
    SendMessage(CLIENT, WM_MDITILE, MDITILE_HORIZONTAL);  // stacked
    for (int k = 0; k < 3; ++k) {
        Rect r = placeOf(kids[k]);
        EXPECT_EQ(r.top, k * h / 3);
        EXPECT_EQ(r.bottom, (k + 1) * h / 3);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, w);
    }
    // Cascade: equal steps down and right, the active child (C) last.
    SendMessage(CLIENT, WM_MDICASCADE);
    Rect a = placeOf(kids[0]), b = placeOf(kids[1]), c = placeOf(kids[2]);
    EXPECT_EQ(a.left, 0);
    EXPECT_GT(b.left, a.left);
    EXPECT_EQ(c.left - b.left, b.left - a.left);
    // The step down equals the step right, so the third child has the same distance from the top
    // as from the left.
    EXPECT_EQ(c.top, c.left);
    EXPECT_EQ(a.width(), c.width());

    // A minimized child goes to the bottom row; tiling leaves that row free.
    ShowWindow(kids[1], SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(kids[1]));
    SendMessage(CLIENT, WM_MDIICONARRANGE);
    Rect icon = placeOf(kids[1]);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.bottom, h);
    SendMessage(CLIENT, WM_MDITILE, MDITILE_VERTICAL);
    Rect left = placeOf(kids[0]), right = placeOf(kids[2]);
    // Only the two children that are not minimized share the width, so each gets half.
    EXPECT_EQ(left.right, w / 2);
    EXPECT_EQ(right.left, w / 2);
    EXPECT_LE(left.bottom, icon.top);
    // Tiling leaves the minimized child where the arranging put it.
    EXPECT_EQ(placeOf(kids[1]).top, icon.top);
}

TEST_F(PlatformTest, StatusBarPartsTextsAndStyles) {
    Handle frame = makeFrame(false);
    EXPECT_EQ(GetParent(STATUS), frame);
    EXPECT_EQ(StatusBarPartCount(STATUS), 1);
    EXPECT_EQ(StatusBarGetText(STATUS, 0), "Hello");
    // The numbers are the right edges of the parts, counted from the left of the bar; -1 lets the
    // last part run to the bar's end.
    StatusBarSetParts(STATUS, {125, 245, 575, 630, 680, 730, 780, -1});
    EXPECT_EQ(StatusBarPartCount(STATUS), 8);
    EXPECT_EQ(StatusBarParts(STATUS)[2], 575);
    EXPECT_EQ(StatusBarGetText(STATUS, 0), "Hello");  // parts keep their texts
    StatusBarSetText(STATUS, 3, SBT_NOBORDERS, "Twotheta");
    StatusBarSetText(STATUS, 4, SBT_POPOUT, "12.346");
    EXPECT_EQ(StatusBarGetText(STATUS, 3), "Twotheta");
    EXPECT_EQ(StatusBarGetStyle(STATUS, 3), SBT_NOBORDERS);
    EXPECT_EQ(StatusBarGetStyle(STATUS, 4), SBT_POPOUT);
    StatusBarSetText(STATUS, 8, SBT_BORDERS, "beyond");  // no such part: ignored
    EXPECT_EQ(StatusBarGetText(STATUS, 8), "");
    // Taking away the last part keeps the texts of the others. Without a -1, the last part ends at
    // 780.
    StatusBarSetParts(STATUS, {125, 245, 575, 630, 680, 730, 780});
    EXPECT_EQ(StatusBarPartCount(STATUS), 7);
    EXPECT_EQ(StatusBarGetText(STATUS, 3), "Twotheta");
    EXPECT_EQ(StatusBarParts(STATUS).back(), 780);
    // Painting the bar with its parts must not fail.
    QImage shot = internal::ClientWidget(STATUS)->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}
