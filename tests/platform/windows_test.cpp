// Handles, sending and posting, the loops and the quit, key and mouse input,
// painting and scroll bars.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/qt_internal.h"
#include "window_fixture.h"

using namespace wintest;

namespace {

// Delivers one key press straight to the client widget of a window. sendEvent returns after the
// widget has handled the event and does not take ownership of it, so the event can live on the
// stack; postEvent would need one on the heap. No release follows, so a test sees just the
// key-down side.
void sendKey(Handle w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(internal::ClientWidget(w), &press);
}

// The position is in client coordinates, and the global one is derived from it so that the two
// agree. As Qt defines it, buttons is the state after the event: a release of the left button
// passes LeftButton with NoButton held, and a move passes NoButton with the buttons still held.
void sendMouse(Handle w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* target = internal::ClientWidget(w);
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

}  // namespace

TEST_F(PlatformTest, CallsOnADestroyedWindowDoNothing) {
    Handle frame = makeFrame();
    Handle child = makeChild("c", 0, 0, 200, 100, WS_VSCROLL);
    ASSERT_TRUE(IsWindow(child));
    // The value is stored and read back first, so the 0 read in the loop below shows that it went
    // with the window and not that it was never set.
    SetWindowData(child, 42);
    EXPECT_EQ(GetWindowData(child), 42);
    EXPECT_TRUE(DestroyWindow(frame));
    // The children went with the frame, each told with WM_DESTROY.
    EXPECT_EQ(logOf(frame, WM_DESTROY).size(), 1u);
    EXPECT_EQ(logOf(child, WM_DESTROY).size(), 1u);
    // CLIENT and STATUS are in the list because they die with the frame as well. Each call has to
    // return its neutral result (0, false, empty text or a null image) for a handle that was once
    // valid; the calls without a result just have to come back.
    for (Handle h : {frame, child, CLIENT, STATUS}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
        EXPECT_FALSE(PostMessage(h, WM_USER));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(MoveWindow(h, 1, 2, 3, 4));
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_EQ(GetClientRect(h).width(), 0);
        EXPECT_EQ(GetWindowText(h), "");
        EXPECT_EQ(GetWindowData(h), 0);
        EXPECT_EQ(GetParent(h), 0);
        EXPECT_EQ(SetScrollPos(h, SB_VERT, 3, true), 0);
        EXPECT_EQ(internal::BackingImage(h), nullptr);
        SetWindowText(h, "x");
        InvalidateRect(h, nullptr, true);
        UpdateWindow(h);
        ScrollWindow(h, 0, 10);
        EXPECT_EQ(SetFocus(h), 0);
    }
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), 0);
    EXPECT_EQ(StatusBarPartCount(STATUS), 0);
    // Handles are never handed out again.
    Handle again = makeFrame(false);
    // Handles grow, so comparing with the child's is enough to show that its number was not
    // reused. A stale handle kept by a caller therefore cannot come to mean a new window.
    EXPECT_GT(again, child);
}

// The procedure logs each message on entry, so the log shows the order of entry. WM_USER posts
// WM_USER + 1 first and then sends WM_USER + 2, yet the sent one is logged second, because it runs
// inside the first call. The posted one shows up only after pump().
TEST_F(PlatformTest, SendRunsAtOncePostWaitsForTheLoop) {
    static Handle self = 0;
    ASSERT_TRUE(RegisterWindowClass({"TNEST", [](Handle w, unsigned m, WParam wp, LParam lp) -> LResult {
                                         LOG.push_back({w, m, wp, lp});
                                         if (m == WM_USER) {
                                             PostMessage(w, WM_USER + 1);
                                             // The answer 7 has to come back through the nested
                                             // send, so the inner procedure has finished before
                                             // this line goes on.
                                             EXPECT_EQ(SendMessage(w, WM_USER + 2), 7);
                                         }
                                         return m == WM_USER + 2 ? 7 : DefWindowProc(w, m, wp, lp);
                                     }}));
    self = CreateFrameWindow("TNEST", "nest", 0);
    owned.push_back(self);
    // Drops the messages that creating the window logged; the exact comparisons below would fail
    // with them.
    LOG.clear();
    SendMessage(self, WM_USER);
    EXPECT_EQ(messagesTo(self), (std::vector<unsigned>{WM_USER, WM_USER + 2}));
    pump();
    EXPECT_EQ(messagesTo(self), (std::vector<unsigned>{WM_USER, WM_USER + 2, WM_USER + 1}));
}

TEST_F(PlatformTest, DeferredCallRunsAtTheNextPassOfTheLoop) {
    static int calls = 0;
    // The lambda captures nothing and can reach the counter only because it is static. The reset
    // lets the test run again in the same process.
    calls = 0;
    PostDeferredCall([] { ++calls; });
    // An empty call is accepted and must do no harm when the loop reaches it.
    PostDeferredCall(nullptr);
    EXPECT_EQ(calls, 0);
    pump();
    EXPECT_EQ(calls, 1);
    // The second pump shows that a deferred call is used up by its first run.
    pump();
    EXPECT_EQ(calls, 1);
}

// On Windows a nested PeekMessage that removes WM_QUIT takes it away from the outer loop. Here the
// quit has to outlast the inner pump and stay in force. Two messages are queued, the outer loop
// takes WM_USER, and its handler asks to quit, posts a third and drains the queue: the frame's
// WM_USER + 5 and its own WM_USER + 1, which makes nestedSeen 2.
TEST_F(PlatformTest, AQuitSurvivesNestedPumpsAndEndsEveryLaterGetMessage) {
    Handle frame = makeFrame(false);
    static int nestedSeen = 0;
    nestedSeen = 0;
    ASSERT_TRUE(RegisterWindowClass({"TQUIT", [](Handle w, unsigned m, WParam wp, LParam lp) -> LResult {
                                         if (m == WM_USER) {
                                             PostQuitMessage(3);
                                             PostMessage(w, WM_USER + 1);
                                             // A nested pump, as the console write hook runs one.
                                             Msg inner;
                                             while (PeekMessage(inner)) {
                                                 EXPECT_NE(inner.message, static_cast<unsigned>(WM_QUIT));
                                                 ++nestedSeen;
                                                 DispatchMessage(inner);
                                             }
                                         }
                                         return DefWindowProc(w, m, wp, lp);
                                     }}));
    Handle w = CreateFrameWindow("TQUIT", "q", 0);
    owned.push_back(w);
    PostMessage(w, WM_USER);
    PostMessage(frame, WM_USER + 5);
    Msg m;
    // Messages come out in the order they were posted, so this takes WM_USER and leaves the
    // frame's message for the nested pump to find.
    ASSERT_TRUE(GetMessage(m));
    DispatchMessage(m);
    EXPECT_EQ(nestedSeen, 2);  // the frame's message and the one posted after the quit
    EXPECT_TRUE(QuitPosted());
    // The queue is empty by now, so a GetMessage that ignored the pending quit would wait here and
    // hang the test.
    EXPECT_FALSE(GetMessage(m));
    EXPECT_EQ(m.message, static_cast<unsigned>(WM_QUIT));
    EXPECT_EQ(QuitCode(), 3);
    // PeekMessage reports nothing for a pending quit, while GetMessage goes on returning false. A
    // loop built on either one therefore comes to an end.
    EXPECT_FALSE(PeekMessage(m));
    EXPECT_FALSE(GetMessage(m));
    PostQuitMessage(9);  // the first code stays
    EXPECT_EQ(QuitCode(), 3);
}

// Follows a key through the whole chain: the Qt event queues WM_KEYDOWN, PeekMessage takes it out,
// TranslateMessage queues WM_CHAR, and pump() delivers that after the key itself has been
// dispatched.
TEST_F(PlatformTest, KeysArePostedAndTranslateMessageMakesTheirCharacters) {
    Handle frame = makeFrame();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        // 0 stands for a key without a virtual key code. The accented letter is such a case: its
        // WM_KEYDOWN carries 0, but its character 0xE9 still arrives.
        unsigned vkey;
        int ch;  // -1: no WM_CHAR
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A', 'A'},
        {Qt::Key_5, Qt::NoModifier, "5", '5', '5'},
        {Qt::Key_Tab, Qt::NoModifier, "\t", VK_TAB, 9},
        {Qt::Key_I, Qt::ControlModifier, "", 'I', 9},
        {Qt::Key_Z, Qt::ControlModifier, "", 'Z', 26},
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, 13},
        {Qt::Key_Backspace, Qt::NoModifier, "", VK_BACK, 8},
        {Qt::Key_Escape, Qt::NoModifier, "", VK_ESCAPE, 27},
        {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0, 0xE9},
        {Qt::Key_F1, Qt::NoModifier, "", VK_F1, -1},
        {Qt::Key_Delete, Qt::NoModifier, "", VK_DELETE, -1},
        {Qt::Key_PageDown, Qt::NoModifier, "", VK_NEXT, -1},
    };
    for (const Case& c : cases) {
        LOG.clear();
        sendKey(frame, c.key, c.mods, c.text);
        EXPECT_TRUE(LOG.empty()) << "input is posted, not sent";
        Msg m;
        ASSERT_TRUE(PeekMessage(m));
        EXPECT_EQ(m.message, static_cast<unsigned>(WM_KEYDOWN));
        EXPECT_EQ(m.wParam, c.vkey);
        // The return value tells whether a character was queued, so it must agree with the WM_CHAR
        // count checked below.
        EXPECT_EQ(TranslateMessage(m), c.ch >= 0);
        // WM_CHAR is already queued at this point but not yet delivered. Dispatching the key
        // before pumping is what puts WM_KEYDOWN at the front of the log.
        DispatchMessage(m);
        pump();
        auto chars = logOf(frame, WM_CHAR);
        ASSERT_EQ(chars.size(), c.ch >= 0 ? 1u : 0u) << c.key;
        if (c.ch >= 0) {
            EXPECT_EQ(chars[0].wParam, static_cast<WParam>(c.ch));
        }
        EXPECT_EQ(messagesTo(frame).front(), static_cast<unsigned>(WM_KEYDOWN));
    }
    // A key message made by hand gets the plain key's character.
    LOG.clear();
    // These messages never came from a Qt event, so there is no text to draw on: Tab yields 9 from
    // its code alone, F5 has no character, and a WM_CHAR is not translated a second time. Hence
    // the single WM_CHAR below.
    EXPECT_TRUE(TranslateMessage({frame, WM_KEYDOWN, VK_TAB, 0}));
    EXPECT_FALSE(TranslateMessage({frame, WM_KEYDOWN, VK_F5, 0}));
    EXPECT_FALSE(TranslateMessage({frame, WM_CHAR, 'a', 0}));
    pump();
    ASSERT_EQ(logOf(frame, WM_CHAR).size(), 1u);
    EXPECT_EQ(logOf(frame, WM_CHAR)[0].wParam, 9u);
}

// Both children get the same events. They differ only in their class, which decides whether the
// second press arrives as a double click or as another plain button-down.
TEST_F(PlatformTest, MouseInputIsPostedAndDoubleClicksNeedTheClassStyle) {
    makeFrame();
    Handle dbl = makeChild("dbl", 0, 0, 300, 200, 0, "TCHILD");
    Handle plain = makeChild("plain", 310, 0, 300, 200, 0, "TPLAIN");
    for (Handle w : {dbl, plain}) {
        LOG.clear();
        sendMouse(w, QEvent::MouseButtonPress, {12, 34}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, {15, 36}, Qt::NoButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, {16, 37}, Qt::NoButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, {16, 37}, Qt::LeftButton, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonDblClick, {16, 37}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
        EXPECT_TRUE(LOG.empty());
        pump();
        std::vector<unsigned> input;
        // Activation, focus and painting may put other messages in the log, so only those in the
        // mouse range are compared.
        for (unsigned m : messagesTo(w))
            if (m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP) input.push_back(m);
        unsigned second = w == dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        // Consecutive moves collapse into the last one.
        EXPECT_EQ(input, (std::vector<unsigned>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, second, WM_RBUTTONDOWN}));
        // The plain child logs two button-downs; the first is the press at (12, 34). lParam packs
        // x in the low word and y in the high word, both read as signed.
        auto downs = logOf(w, WM_LBUTTONDOWN);
        ASSERT_FALSE(downs.empty());
        EXPECT_EQ(loWordSigned(downs[0].lParam), 12);
        EXPECT_EQ(hiWordSigned(downs[0].lParam), 34);
        EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
        // Of the moves to (15, 36) and (16, 37) the later one is left, so x is 16. The release
        // after them has to keep its place behind the move.
        auto moves = logOf(w, WM_MOUSEMOVE);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(loWordSigned(moves[0].lParam), 16);
    }
}

TEST_F(PlatformTest, PaintIsSentForWhatIsInvalidAndValidatedAfterwards) {
    // The procedure captures nothing, so what it reports goes through statics. pumpInPaint starts
    // as true, so the false expected later must have been set by the paint.
    static QRect seen;
    static bool seenErase = false, seenInPaint = false, pumpInPaint = true;
    static int paints = 0;
    static bool armed = false;
    paints = 0;
    armed = false;
    ASSERT_TRUE(RegisterWindowClass({"TPAINT", [](Handle w, unsigned m, WParam wp, LParam lp) -> LResult {
                                         // Until the test arms it, painting takes the default
                                         // path, and the paints caused by creating the window are
                                         // not counted.
                                         if (m != WM_PAINT || !armed) return DefMdiChildProc(w, m, wp, lp);
                                         ++paints;
                                         internal::UpdateRegion(w, seen, seenErase);
                                         seenInPaint = InPaint();
                                         PostMessage(w, WM_USER);
                                         Msg msg;
                                         // A message was posted just above, yet the pump must come
                                         // back empty: nothing may be dispatched from inside a
                                         // paint, or the procedure could be entered again halfway
                                         // through drawing.
                                         pumpInPaint = PeekMessage(msg);
                                         MessageBoxDeferred(w, "later", "Deferred", MB_OK);
                                         EXPECT_TRUE(intercept::Boxes().empty());
                                         return 0;  // neither BeginPaint nor DefWindowProc
                                     }}));
    makeFrame();
    Handle w = makeChild("p", 0, 0, 300, 200, 0, "TPAINT");
    pump();
    // Flushes what creation left invalid before arming. Otherwise the region seen later would
    // cover more than the two rectangles.
    UpdateWindow(w);
    armed = true;
    // The answer has to be in place before the paint, because the deferred box opens as soon as
    // the paint returns.
    intercept::AnswerBox(IDOK);
    Rect r1{10, 10, 20, 20}, r2{30, 5, 40, 12};
    InvalidateRect(w, &r1, false);
    InvalidateRect(w, &r2, true);
    UpdateWindow(w);
    EXPECT_EQ(paints, 1);
    // The region is the bounding box of both rectangles: left 10, top 5, right 40, bottom 20. Rect
    // excludes its right and bottom edges and QRect's corner points include them, hence 39 and 19.
    // One request to erase is enough to set the flag for the whole region.
    EXPECT_EQ(seen, QRect(QPoint(10, 5), QPoint(39, 19)));
    EXPECT_TRUE(seenErase);
    EXPECT_TRUE(seenInPaint);
    EXPECT_FALSE(pumpInPaint);
    EXPECT_FALSE(InPaint());
    // The box ran once the paint had returned.
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "Deferred");
    // Left invalid by the procedure, but counted as painted: no second paint.
    UpdateWindow(w);
    EXPECT_EQ(paints, 1);
    QRect rest;
    bool erase = false;
    EXPECT_FALSE(internal::UpdateRegion(w, rest, erase));
    armed = false;
    pump();
}

TEST_F(PlatformTest, BackingImageFollowsTheClientSizeAndScrollWindowMovesIt) {
    makeFrame();
    Handle w = makeChild("b", 0, 0, 300, 200);
    pump();
    QImage* img = internal::BackingImage(w);
    ASSERT_NE(img, nullptr);
    Rect cr = GetClientRect(w);
    EXPECT_EQ(img->width(), cr.width());
    EXPECT_EQ(img->height(), cr.height());
    // A marked pixel makes the shift measurable: scrolling by -20 moves it from row 30 to row 10.
    // The image is fetched again after each step, so the checks do not rely on the earlier pointer
    // staying valid.
    img->setPixel(5, 30, qRgb(255, 0, 0));
    ScrollWindow(w, 0, -20);
    EXPECT_EQ(internal::BackingImage(w)->pixel(5, 10), qRgb(255, 0, 0));
    QRect strip;
    bool erase = false;
    // Scrolling up by 20 uncovers the last 20 rows, so those from height - 20 to height - 1 become
    // invalid and the rest keeps its pixels.
    ASSERT_TRUE(internal::UpdateRegion(w, strip, erase));
    EXPECT_EQ(strip.bottom(), cr.height() - 1);
    EXPECT_EQ(strip.top(), cr.height() - 20);
    // Growing the window must carry the old picture over, so the red pixel is still at (5, 10).
    // Sizes are compared with the client rectangle and not with 400 x 260, which is the outer
    // size.
    MoveWindow(w, 0, 0, 400, 260, true);
    EXPECT_EQ(internal::BackingImage(w)->width(), GetClientRect(w).width());
    EXPECT_EQ(internal::BackingImage(w)->pixel(5, 10), qRgb(255, 0, 0));
    auto sizes = logOf(w, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(loWordSigned(sizes.back().lParam), GetClientRect(w).width());
    EXPECT_EQ(hiWordSigned(sizes.back().lParam), GetClientRect(w).height());
}

TEST_F(PlatformTest, ScrollBarMovesBecomeScrollMessages) {
    makeFrame();
    Handle w = makeChild("s", 0, 0, 300, 200, WS_VSCROLL | WS_HSCROLL);
    auto* vbar = qobject_cast<QScrollBar*>(internal::ScrollBarWidget(w, SB_VERT));
    auto* hbar = qobject_cast<QScrollBar*>(internal::ScrollBarWidget(w, SB_HORZ));
    ASSERT_TRUE(vbar && hbar);
    SetScrollRange(w, SB_VERT, 0, 10, false);
    SetScrollPos(w, SB_VERT, 3, true);
    SetScrollRange(w, SB_HORZ, 0, 0, false);
    // isVisibleTo asks whether the bar itself is hidden, whatever the state of the windows above
    // it.
    EXPECT_TRUE(vbar->isVisibleTo(vbar->parentWidget()));
    EXPECT_FALSE(hbar->isVisibleTo(hbar->parentWidget()));  // an empty range hides the bar
    SetScrollRange(w, SB_HORZ, 0, 20, false);
    EXPECT_TRUE(hbar->isVisibleTo(hbar->parentWidget()));
    // Starting from -1 makes an output that was never written fail the checks.
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);

    struct Case {
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
        unsigned message, code;
    };
    const Case cases[] = {
        {vbar, QAbstractSlider::SliderSingleStepAdd, WM_VSCROLL, SB_LINEDOWN},
        {vbar, QAbstractSlider::SliderSingleStepSub, WM_VSCROLL, SB_LINEUP},
        {vbar, QAbstractSlider::SliderPageStepAdd, WM_VSCROLL, SB_PAGEDOWN},
        {vbar, QAbstractSlider::SliderPageStepSub, WM_VSCROLL, SB_PAGEUP},
        {vbar, QAbstractSlider::SliderToMinimum, WM_VSCROLL, SB_TOP},
        {vbar, QAbstractSlider::SliderToMaximum, WM_VSCROLL, SB_BOTTOM},
        {hbar, QAbstractSlider::SliderSingleStepAdd, WM_HSCROLL, SB_LINERIGHT},
    };
    for (const Case& c : cases) {
        LOG.clear();
        // Acts as a click on the bar would. The message is in the log without a pump, so scroll
        // messages are sent and not posted.
        c.bar->triggerAction(c.action);
        auto got = logOf(w, c.message);
        ASSERT_EQ(got.size(), 1u) << c.code;
        EXPECT_EQ(loWord(got[0].wParam), c.code);
    }
    // The procedure did not move the position: the bar shows it unchanged.
    EXPECT_EQ(vbar->value(), 3);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 3);

    LOG.clear();
    // A drag to 7 gives three messages in a fixed order: tracking, final position, end of scroll.
    // The first two carry the 7 in the high word. Since the procedure again ignores them, the bar
    // returns to 3.
    vbar->setSliderDown(true);
    vbar->setSliderPosition(7);
    vbar->setSliderDown(false);
    auto got = logOf(w, WM_VSCROLL);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(loWord(got[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(hiWord(got[0].wParam), 7u);
    EXPECT_EQ(loWord(got[1].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(hiWord(got[1].wParam), 7u);
    EXPECT_EQ(loWord(got[2].wParam), SB_ENDSCROLL);
    EXPECT_EQ(vbar->value(), 3);
    // SetScrollPos returns the previous position, 3, and not the new one.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 99, true), 3);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);  // kept within the range
}

TEST_F(PlatformTest, FocusMovesWithKillAndSetFocus) {
    makeFrame();
    Handle a = makeChild("a", 0, 0, 200, 100);
    Handle b = makeChild("b", 0, 120, 200, 100);
    EXPECT_EQ(GetFocus(), b);  // the new child was activated and took the focus
    LOG.clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(a), b);
    // The focus going into another MDI child activates it, too.
    EXPECT_EQ(messagesTo(b), (std::vector<unsigned>{WM_KILLFOCUS, WM_MDIACTIVATE}));
    EXPECT_EQ(messagesTo(a), (std::vector<unsigned>{WM_SETFOCUS, WM_MDIACTIVATE}));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(SendMessage(CLIENT, WM_MDIGETACTIVE), a);
    LOG.clear();
    // Setting the focus where it already is sends nothing, so a procedure may do so without
    // setting off another round of messages.
    SetFocus(a);
    EXPECT_TRUE(LOG.empty());
    // There is one caret and it belongs to the window that created it. That is why b cannot show
    // it and why destroying it a second time fails.
    EXPECT_TRUE(CreateCaret(a, 1, 13));
    EXPECT_TRUE(SetCaretPos(8, 26));
    EXPECT_EQ(GetCaretPos().x, 8);
    EXPECT_TRUE(ShowCaret(a));
    EXPECT_FALSE(ShowCaret(b));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(PlatformTest, GetMessageWaitsForATimerAndTimersNeverPileUp) {
    Handle frame = makeFrame(false);
    // A timer needs a window here; 0 is refused.
    EXPECT_FALSE(SetTimer(0, 1, 5));
    ASSERT_TRUE(SetTimer(frame, 7, 5));
    Msg m;
    ASSERT_TRUE(GetMessage(m));  // waits in Qt's event loop until the timer posts
    EXPECT_EQ(m.message, static_cast<unsigned>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(KillTimer(frame, 7));
    EXPECT_FALSE(KillTimer(frame, 7));
    ASSERT_TRUE(SetTimer(frame, 8, 1));
    // The loop has no wait of its own, so it would spin forever if PeekMessage did not let due
    // timers through.
    while (!PeekMessage(m)) {
    }
    EXPECT_EQ(m.message, static_cast<unsigned>(WM_TIMER));
    DestroyWindow(frame);  // takes its timers along
    EXPECT_FALSE(KillTimer(frame, 8));
}
