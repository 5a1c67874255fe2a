// Small window procedures that record what they receive, a test frame laid
// out like the program's (status bar at the bottom, MDI client above), and a
// fixture that starts every test from an empty queue and class registry.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"

namespace wintest {

using namespace platform;

struct Logged {
    Handle window;
    unsigned message;
    WParam wParam;
    LParam lParam;
};

// Shared by the window procedures below, which append before they handle a message. A message sent
// during handling therefore stands after the one that caused it.
inline std::vector<Logged> LOG;
inline Handle CLIENT = 0;
inline Handle STATUS = 0;
// Zero-based position of "&Window" in testMenu(); it must follow any change to the order of the
// popups there.
constexpr int kWindowPopup = 2;

inline LResult RecordingProc(Handle w, unsigned m, WParam wp, LParam lp) {
    LOG.push_back({w, m, wp, lp});
    return DefWindowProc(w, m, wp, lp);
}

inline LResult ChildProc(Handle w, unsigned m, WParam wp, LParam lp) {
    LOG.push_back({w, m, wp, lp});
    return DefMdiChildProc(w, m, wp, lp);
}

// WM_CREATE fills STATUS and CLIENT, which WM_SIZE and the default branch then use. Both are
// single globals, so a second frame would take them over from the first.
inline LResult FrameProc(Handle w, unsigned m, WParam wp, LParam lp) {
    LOG.push_back({w, m, wp, lp});
    switch (m) {
        case WM_CREATE:
            STATUS = CreateStatusBar(w, "Hello");
            CLIENT = CreateMdiClient(w, GetSubMenu(GetMenu(w), kWindowPopup), 100);
            return 0;
        case WM_SIZE: {
            int width = loWordSigned(lp), height = hiWordSigned(lp);
            // The bar keeps its own height and the client gets the rest: with a height of 300 and
            // a bar of 20, the client is 280 high and the bar starts at y = 280.
            int b = GetWindowRect(STATUS).height();
            MoveWindow(CLIENT, 0, 0, width, height - b, true);
            MoveWindow(STATUS, 0, height - b, width, b, true);
            return 0;
        }
        case WM_DESTROY: return 0;
        default: return DefFrameProc(w, CLIENT, m, wp, lp);
    }
}

inline std::vector<unsigned> messagesTo(Handle w) {
    std::vector<unsigned> out;
    for (const Logged& l : LOG)
        if (l.window == w) out.push_back(l.message);
    return out;
}

inline std::vector<Logged> logOf(Handle w, unsigned message) {
    std::vector<Logged> out;
    for (const Logged& l : LOG)
        if (l.window == w && l.message == message) out.push_back(l);
    return out;
}

// One pass of the program's own loop over everything waiting.
inline void pump(Handle frame = 0, Handle accel = 0) {
    Msg m;
    // Runs until the queue is empty, so messages posted by the handlers are dispatched too. A
    // message taken by either accelerator step is neither translated nor dispatched, which keeps
    // its key or character from the focused window. Without both frame and accel, only the MDI
    // keys are tried.
    while (PeekMessage(m)) {
        if (CLIENT && TranslateMdiSysAccel(CLIENT, m)) continue;
        if (frame && accel && TranslateAccelerator(frame, accel, m)) continue;
        TranslateMessage(m);
        DispatchMessage(m);
    }
}

inline MenuItemTemplate item(int id, const std::string& text, bool grayed = false, bool checked = false) {
    MenuItemTemplate t;
    t.id = id;
    t.text = text;
    t.grayed = grayed;
    t.checked = checked;
    // Id 0 alone does not make a separator: the "&File" popup has id 0 too, but its text keeps it
    // an ordinary entry.
    t.separator = id == 0 && text.empty();
    return t;
}

inline MenuItemTemplate popup(int id, const std::string& text, bool grayed, std::vector<MenuItemTemplate> items) {
    MenuItemTemplate t = item(id, text, grayed);
    t.popup = true;
    t.items = std::move(items);
    return t;
}

// Tests rely on these positions, ids and states. "&Grid" (639) is itself enabled but sits in the
// grayed "&Plot", so it covers the case of an item blocked by its popup.
inline MenuTemplate testMenu() {
    MenuTemplate t;
    t.name = "TestMenu";
    t.popups = {
        popup(0, "&File", false, {item(645, "&Open\tCtrl+O"), item(0, ""), item(587, "E&xit")}),
        popup(637, "&Plot", true, {item(638, "&Help\tF1", true), item(639, "&Grid", false, true)}),
        popup(0, "&Window", false, {item(701, "Tile &horizontal\tF3"), item(700, "Tile &vertical\tF4")}),
    };
    return t;
}

inline AcceleratorTemplate testAccel() {
    return {"TestAccel", {{false, 9, 614}, {false, 16, 585}, {true, VK_F1, 638}, {true, VK_F4, 700}}};
}

// The test main's: an unanswered interaction fails the test.
inline void installFailureHandler() {
    intercept::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "unanswered interaction: " << what; });
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Interception on, with the failure handler of the test main, whatever
        // an earlier test left behind.
        intercept::Off();
        intercept::On();
        installFailureHandler();
        UnregisterAllWindowClasses();
        ResetQuit();
        // Drain first, clear after: dispatching leftovers can still add to LOG.
        pump();
        LOG.clear();
        CLIENT = STATUS = 0;
        ASSERT_TRUE(RegisterWindowClass({"TFRAME", FrameProc, CS_HREDRAW | CS_VREDRAW}));
        ASSERT_TRUE(RegisterWindowClass({"TCHILD", ChildProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS}));
        // Same procedure as TCHILD, but without the redraw on resizing and the double clicks.
        ASSERT_TRUE(RegisterWindowClass({"TPLAIN", ChildProc, 0}));
        RegisterMenuTemplate(testMenu());
        RegisterAcceleratorTemplate(testAccel());
    }
    // The pending answers are counted before interception is switched off and on, so an answer
    // prepared but never used fails the test.
    void TearDown() override {
        for (Handle h : owned) DestroyWindow(h);
        pump();
        ResetQuit();
        EXPECT_EQ(intercept::PendingAnswers(), 0);
        intercept::Off();
        intercept::On();
        LOG.clear();
    }
    // LOG is not cleared here, so it holds the messages of creation and showing; a test interested
    // in later ones clears it first.
    Handle makeFrame(bool show = true) {
        Handle frame = CreateFrameWindow("TFRAME", "morvane", LoadMenu("TestMenu"));
        owned.push_back(frame);
        if (show) {
            ShowWindow(frame, SW_SHOW);
            pump();
        }
        return frame;
    }
    Handle makeChild(const std::string& title, int x, int y, int w, int h, unsigned style = 0,
                     const std::string& cls = "TCHILD") {
        MdiCreateParams p;
        p.className = cls;
        p.title = title;
        p.x = x;
        p.y = y;
        p.width = w;
        p.height = h;
        p.style = style;
        // Needs makeFrame() first, which sets CLIENT. Passing the address of a local works because
        // SendMessage returns only after the message is handled.
        return static_cast<Handle>(SendMessage(CLIENT, WM_MDICREATE, 0, reinterpret_cast<LParam>(&p)));
    }
    std::vector<Handle> owned;
};

}  // namespace wintest
