// Internal to platform/: the window registry behind the integer handles, and
// the widget that shows a window's client area. Never included outside
// src/platform/.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/win.h"

class QMenuBar;

namespace platform::internal {

enum class WindowKind { Frame, MdiClient, MdiChild, StatusBar, Dialog, Control };

struct ScrollState {
    int minPos = 0, maxPos = 100, pos = 0;
    QPointer<QScrollBar> bar;  // nullptr: the window has no such bar
    bool stale = false;        // the bar shows older values until the next present
};

struct WindowRecord {
    Handle handle = 0;
    WindowKind kind = WindowKind::Frame;
    Handle parent = 0;
    std::string className;
    WindowProc proc = nullptr;
    unsigned classStyle = 0;
    unsigned style = 0;
    Background background = Background::White;
    QPointer<QWidget> outer;   // what MoveWindow moves: top-level, sub-window, bar, control
    QPointer<QWidget> client;  // whose size is the client rectangle
    bool hasBacking = false;   // frames and MDI children keep a backing image
    QImage backing;            // a view of rows backingTop .. of backingRows
    std::shared_ptr<QImage> backingRows;  // twice the client's height: a vertical scroll moves the view
    int backingTop = 0;
    QRect invalid;
    bool erase = false;
    unsigned invalidSerial = 0;  // counts invalidations and validations
    bool paintPosted = false;    // a paint request is on its way to the widget
    QRect presentPending;        // backing pixels the widget has yet to show
    ScrollState scroll[2];
    QSize lastSize{-1, -1};     // the size last reported by WM_SIZE
    bool created = false;       // WM_CREATE has returned
    bool destroying = false;
    LParam data = 0;
    std::string title;          // frames, MDI children, dialogs
    int controlId = -1;         // controls: the id in their dialog
    // Frames.
    Handle menu = 0;
    QPointer<QMenuBar> menuBar;
    // MDI clients.
    Handle windowMenu = 0;
    int firstChildId = 100;
    std::vector<Handle> children;         // creation order
    std::vector<Handle> activationOrder;  // most recently active last
    Handle active = 0;
};

WindowRecord* FindWindowRecord(Handle window);
WindowRecord& AddWindowRecord(WindowKind kind, Handle parent);
std::vector<Handle> WindowsOfKind(WindowKind kind);
const WindowClass* FindWindowClass(const std::string& name);
// Copies a class's procedure, styles, cursor and background into the record.
void ApplyWindowClass(WindowRecord& rec, const WindowClass& cls);

// Sends WM_SIZE when the client size differs from the one last reported, after
// bringing the backing image to the new size.
void ClientResized(Handle window);
// Sends WM_PAINT when something is invalid, then validates what the procedure
// left invalid.
void DispatchPaint(Handle window);
// Moves the keyboard focus (WM_KILLFOCUS to the old, WM_SETFOCUS to the new).
void ChangeFocus(Handle window);
// Posts an input message; consecutive mouse moves to one window collapse.
void PostInput(const Msg& msg);

// The widget of a frame's or MDI child's client area: shows the backing image
// and the caret, turns Qt input into posted messages.
class ClientArea : public QWidget {
public:
    ClientArea(Handle window, QWidget* parent);
    Handle window() const { return handle; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    Handle handle;
    void postMouse(unsigned message, QMouseEvent* e);
};

// WM_KEYDOWN's lParam here: repeat count 1 in the low word; bits 16-24 the
// character the key makes plus 1 (0: work it out from the virtual key,
// KEY_NO_CHAR: none); bit 25 Shift and bit 26 Ctrl held.
constexpr unsigned KEY_NO_CHAR = 0x1FF;
inline LParam KeyLParam(unsigned charPlusOne, bool shift, bool ctrl) {
    return static_cast<LParam>(1u | ((charPlusOne & 0x1FFu) << 16) | (shift ? 1u << 25 : 0u) |
                               (ctrl ? 1u << 26 : 0u));
}
inline unsigned KeyCharField(LParam l) { return static_cast<unsigned>((l >> 16) & 0x1FF); }
inline bool KeyShift(LParam l) { return (l >> 25) & 1; }
inline bool KeyCtrl(LParam l) { return (l >> 26) & 1; }

// Scroll-bar moves by the user (the bar's action, or the release of a dragged
// thumb) become WM_HSCROLL / WM_VSCROLL to the window.
void ScrollBarAction(Handle window, int bar, int action);
void ScrollBarReleased(Handle window, int bar);

// The queue (message_loop.cpp): forget what was posted to a window that is
// gone, and its timers.
void PurgeQueue(Handle window);
void KillWindowTimers(Handle window);

// The top-level widget a modal dialog, box or chooser belongs to: the
// owner's, else the frame's, else none.
QWidget* DialogParent(Handle owner);

// Boxes (message_box.cpp): boxes wait for the end of the current paint.
bool HasDeferredBoxes();

// Controls (dialogs.cpp): the text of a dialog or control widget.
void SetControlText(Handle control, const std::string& text);
std::string ControlText(Handle control);

// Menus (menus.cpp).
// Builds or rebuilds the frame's Qt menu bar from its menu.
void BuildMenuBar(Handle frame);
// Replaces the MDI window list at the end of `popup`: items first, first + 1 ...
// with the given titles; the one at `checked` (from 0, or -1) gets the mark.
void SetWindowList(Handle popup, int firstId, const std::vector<std::string>& titles, int checked);

// MDI (mdi.cpp).
LResult MdiClientMessage(WindowRecord& client, unsigned message, WParam wParam, LParam lParam);
void MdiChildDestroyed(Handle client, Handle child);
void ActivateMdiChild(Handle client, Handle child);
void RefreshWindowList(Handle client);

}  // namespace platform::internal
