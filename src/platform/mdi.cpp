// The MDI frame, the MDI client on QMdiArea and its children: creation,
// activation, our own tiling, cascading and icon arrangement, the window list
// in the window menu, and the MDI system keys.
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {

namespace {

// Qt reports activation by widget; this property on the subwindow leads back to the window's
// handle.
const char* const kHandleProperty = "morvaneHandle";

// Set while we change QMdiArea's activation ourselves, so that its signal
// does not report our own change back.
bool activating = false;

// The close box asks the window's procedure; DefFrameProc or DefMdiChildProc
// destroys the window when the procedure passes WM_CLOSE on.
template <class Base>
class ClosedByProcedure : public Base {
public:
    explicit ClosedByProcedure(Handle h) : handle(h) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // Qt must not close the widget by itself: the window's procedure may refuse, and then the
        // window has to stay as it is.
        e->ignore();
        SendMessage(handle, WM_CLOSE, 0, 0);
    }

private:
    Handle handle;
};

using FrameWidget = ClosedByProcedure<QMainWindow>;
using ChildFrame = ClosedByProcedure<QMdiSubWindow>;

// Null when the record's outer widget is not a QMdiArea, so callers test the result before using
// it.
QMdiArea* areaOf(const WindowRecord& client) { return qobject_cast<QMdiArea*>(client.outer.data()); }

QMdiSubWindow* subOf(Handle child) {
    WindowRecord* rec = FindWindowRecord(child);
    return rec ? qobject_cast<QMdiSubWindow*>(rec->outer.data()) : nullptr;
}

// Also null for a live window of another kind, which lets the functions below take any handle and
// simply do nothing for a wrong one.
WindowRecord* clientRecord(Handle client) {
    WindowRecord* rec = FindWindowRecord(client);
    return rec && rec->kind == WindowKind::MdiClient ? rec : nullptr;
}

// Three quarters of the free screen, but at least 800 x 600: 1366 x 728 gives 1024 x 546, raised
// to 1024 x 600. Without a screen it stays 1024 x 768.
QSize defaultFrameSize() {
    QSize s(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QSize avail = screen->availableGeometry().size();
        s = QSize(avail.width() * 3 / 4, avail.height() * 3 / 4).expandedTo(QSize(800, 600));
    }
    return s;
}

// actionTriggered comes from user actions and not from setValue, so a position set by the program
// is not reported back as scrolling. With the bar itself as context, the connections end when it
// is deleted.
void connectScrollBar(Handle child, int bar, QScrollBar* sb) {
    QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [child, bar](int action) {
        ScrollBarAction(child, bar, action);
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [child, bar] { ScrollBarReleased(child, bar); });
}

// Builds the record and widgets first, then sends WM_CREATE, and activates the child only once its
// procedure has accepted it. Returns 0 for a bad client, an unknown class, a refused creation or a
// child destroyed on the way.
Handle createChild(Handle client, const MdiCreateParams& params) {
    WindowRecord* c = clientRecord(client);
    const WindowClass* cls = FindWindowClass(params.className);
    if (!c || !cls || !areaOf(*c)) return 0;
    QMdiArea* area = areaOf(*c);

    WindowRecord& rec = AddWindowRecord(WindowKind::MdiChild, client);
    Handle h = rec.handle;
    rec.style = params.style;
    rec.title = params.title;
    rec.hasBacking = true;

    auto* sub = new ChildFrame(h);
    // The record keeps pointing to this widget, so closing it must not delete it behind the
    // record's back.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setProperty(kHandleProperty, h);
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* ca = new ClientArea(h, container);
    grid->addWidget(ca, 0, 0);
    // The vertical bar right of the client area, the horizontal one below it.
    auto addScrollBar = [&](int bar, Qt::Orientation orientation, int row, int column) {
        auto* sb = new QScrollBar(orientation, container);
        // 0 to 100 is the usual Win32 default range of a window's scroll bar.
        sb->setRange(0, 100);
        sb->setPageStep(1);
        grid->addWidget(sb, row, column);
        rec.scroll[bar].bar = sb;
        connectScrollBar(h, bar, sb);
    };
    if (params.style & WS_VSCROLL) addScrollBar(SB_VERT, Qt::Vertical, 0, 1);
    if (params.style & WS_HSCROLL) addScrollBar(SB_HORZ, Qt::Horizontal, 1, 0);
    sub->setWidget(container);
    sub->setWindowTitle(DecodeProgramText(params.title));
    rec.outer = sub;
    rec.client = ca;
    ApplyWindowClass(rec, *cls);

    {
        // Adding or showing a subwindow can make Qt activate it. The flag holds that signal back,
        // so WM_MDIACTIVATE cannot reach the child before WM_CREATE.
        activating = true;
        area->addSubWindow(sub);
        activating = false;
    }
    // CW_USEDEFAULT: cascade from the top-left, three quarters of the client.
    QSize areaSize = area->size();
    // Counted before the child joins the list, so the first one starts at 0. The offset wraps
    // after eight children: k = 7 gives 168, k = 8 gives 0 again.
    int k = static_cast<int>(c->children.size());
    int x = params.x == CW_USEDEFAULT ? (k % 8) * 24 : params.x;
    int y = params.y == CW_USEDEFAULT ? (k % 8) * 24 : params.y;
    int w = params.width == CW_USEDEFAULT ? std::max(200, areaSize.width() * 3 / 4) : params.width;
    int hgt = params.height == CW_USEDEFAULT ? std::max(150, areaSize.height() * 3 / 4) : params.height;
    sub->ensurePolished();
    sub->setGeometry(x, y, w, hgt);
    c->children.push_back(h);
    {
        activating = true;
        sub->show();
        activating = false;
    }
    // Qt would otherwise put off the layout until events run; forcing it here gives the client
    // area its real size before WM_CREATE is handled.
    if (sub->layout()) sub->layout()->activate();
    grid->activate();

    LResult created = SendMessage(h, WM_CREATE, 0, reinterpret_cast<LParam>(&params));
    // The procedure may have destroyed the child during WM_CREATE, so `rec` is not used from here
    // on and the record is looked up again by handle.
    WindowRecord* r = FindWindowRecord(h);
    if (!r) return 0;
    // As in Win32, -1 from WM_CREATE refuses the window.
    if (created == -1) {
        DestroyWindow(h);
        return 0;
    }
    r->created = true;
    ClientResized(h);
    if (params.style & WS_MAXIMIZE) ShowWindow(h, SW_SHOWMAXIMIZED);
    ActivateMdiChild(client, h);
    RefreshWindowList(client);
    // Showing and activating also run window procedures, so the child may be gone by now.
    return IsWindow(h) ? h : 0;
}

// The children that tiling and cascading arrange: shown and not minimized.
std::vector<Handle> arrangeable(const WindowRecord& c, bool minimized) {
    // `minimized` picks the group: false gives the windows to tile or cascade, true the icons.
    // Hidden children are in neither, and the order of c.children is kept.
    std::vector<Handle> out;
    for (Handle h : c.children) {
        QMdiSubWindow* sub = subOf(h);
        if (sub && !sub->isHidden() && sub->isMinimized() == minimized) out.push_back(h);
    }
    return out;
}

// Title bar height plus 8 pixels; cascade uses it as the step that leaves the title bar of each
// covered window visible.
int iconHeight(QMdiSubWindow* sub) {
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) + 8;
}

// Minimized children in a row along the bottom, wrapping upwards. Returns the
// height the row takes.
int arrangeIcons(WindowRecord& c) {
    QMdiArea* area = areaOf(c);
    std::vector<Handle> icons = arrangeable(c, true);
    if (!area || icons.empty()) return 0;
    QSize size = area->size();
    int rowHeight = 0;
    // All rows take the height of the tallest icon, so that icons of different heights cannot
    // overlap between rows.
    for (Handle h : icons) rowHeight = std::max(rowHeight, subOf(h)->height());
    int x = 0, row = 0;
    for (Handle h : icons) {
        QMdiSubWindow* sub = subOf(h);
        int w = std::max(sub->width(), 100);
        // In an area 500 wide, three icons of 200 go to x = 0 and 200, then the third wraps to x =
        // 0 one row up. The test x > 0 keeps an icon wider than the area from leaving an empty row
        // before it.
        if (x > 0 && x + w > size.width()) {
            x = 0;
            ++row;
        }
        sub->move(x, size.height() - (row + 1) * rowHeight);
        x += w;
    }
    return (row + 1) * rowHeight;
}

// Run before the windows are arranged, since a maximized child would cover the others and should
// take its place among them at normal size.
void restoreMaximized(const WindowRecord& c) {
    for (Handle h : c.children)
        if (QMdiSubWindow* sub = subOf(h); sub && sub->isMaximized()) sub->showNormal();
}

// Vertical: side by side, each the full height; horizontal: stacked, each
// the full width. QMdiArea's own tiling is a grid.
void tile(WindowRecord& c, bool horizontal) {
    QMdiArea* area = areaOf(c);
    if (!area) return;
    restoreMaximized(c);
    std::vector<Handle> list = arrangeable(c, false);
    int n = static_cast<int>(list.size());
    if (n == 0) return;
    int width = area->width();
    // The icons are placed first, because the height they take is kept free below the tiles.
    int height = std::max(0, area->height() - arrangeIcons(c));
    for (int k = 0; k < n; ++k) {
        // Each size is the difference of two rounded edges, so the tiles meet without gaps and
        // fill the area: height 100 with three windows gives tops 0, 33, 66 and heights 33, 33,
        // 34.
        QRect g = horizontal ? QRect(0, k * height / n, width, (k + 1) * height / n - k * height / n)
                             : QRect(k * width / n, 0, (k + 1) * width / n - k * width / n, height);
        subOf(list[k])->setGeometry(g);
    }
}

void cascade(WindowRecord& c) {
    QMdiArea* area = areaOf(c);
    if (!area) return;
    restoreMaximized(c);
    std::vector<Handle> list = arrangeable(c, false);
    if (list.empty()) return;
    // The active child ends on top, at the last step.
    auto active = std::find(list.begin(), list.end(), c.active);
    // Moves only the active child to the end and keeps the order of the rest: A B C D with B
    // active becomes A C D B.
    if (active != list.end()) std::rotate(active, active + 1, list.end());
    int n = static_cast<int>(list.size());
    int step = iconHeight(subOf(list[0]));
    int height = std::max(0, area->height() - arrangeIcons(c));
    // Every window gets the same size, chosen so that the last one ends at the area's edge: width
    // 1000, step 30 and four windows give 910, and the last spans 90 to 1000. With many windows
    // the minimum wins and the last ones reach past the edge.
    int w = std::max(200, area->width() - step * (n - 1));
    int h = std::max(150, height - step * (n - 1));
    for (int k = 0; k < n; ++k) {
        QMdiSubWindow* sub = subOf(list[k]);
        sub->setGeometry(k * step, k * step, w, h);
        sub->raise();
    }
}

// Walks the children in creation order and wraps at both ends; an unknown `from` gives the first
// child.
Handle nextChild(const WindowRecord& c, Handle from, bool previous) {
    const auto& kids = c.children;
    if (kids.empty()) return 0;
    auto it = std::find(kids.begin(), kids.end(), from);
    if (it == kids.end()) return kids.front();
    size_t i = static_cast<size_t>(it - kids.begin());
    size_t n = kids.size();
    // Adding n before subtracting 1 keeps the unsigned index from going below zero: i = 0 of 3
    // going back gives 2.
    return kids[previous ? (i + n - 1) % n : (i + 1) % n];
}

}  // namespace

// ---------------------------------------------------------------- internal

void ActivateMdiChild(Handle client, Handle child) {
    // The one path by which the active child changes, whether a message, the window menu or a
    // click in Qt asked for it. A handle that is not a child of this client is ignored.
    WindowRecord* c = clientRecord(client);
    WindowRecord* ch = FindWindowRecord(child);
    if (!c || !ch || ch->kind != WindowKind::MdiChild || ch->parent != client) return;
    QMdiArea* area = areaOf(*c);
    QMdiSubWindow* sub = subOf(child);
    Handle old = c->active;
    // Done even when the child is already the recorded active one, so that Qt's activation is
    // brought back in line with the record.
    if (area && sub && area->activeSubWindow() != sub) {
        activating = true;
        area->setActiveSubWindow(sub);
        activating = false;
    }
    // Nothing changed for the program, so no messages are sent; this also ends a repeated request
    // made from inside a WM_MDIACTIVATE handler.
    if (old == child) return;
    c->active = child;
    // Each child appears once, the latest at the back; MdiChildDestroyed picks the successor from
    // there.
    auto& order = c->activationOrder;
    order.erase(std::remove(order.begin(), order.end(), child), order.end());
    order.push_back(child);
    // Both windows get the same pair, the old child in wParam and the new one in lParam, and
    // compare it with their own handle. The record already names the new child, so a handler that
    // asks for the active child gets the right answer.
    if (IsWindow(old))
        SendMessage(old, WM_MDIACTIVATE, static_cast<WParam>(old), static_cast<LParam>(child));
    if (IsWindow(child))
        SendMessage(child, WM_MDIACTIVATE, static_cast<WParam>(old), static_cast<LParam>(child));
    // The handlers may have destroyed windows or activated another child. The client is therefore
    // looked up again, and focus moves only if this child is still the active one.
    if (IsWindow(child) && GetFocus() != child && (c = clientRecord(client)) && c->active == child) SetFocus(child);
    RefreshWindowList(client);
}

void MdiChildDestroyed(Handle client, Handle child) {
    WindowRecord* c = clientRecord(client);
    if (!c) return;
    auto drop = [child](std::vector<Handle>& v) { v.erase(std::remove(v.begin(), v.end(), child), v.end()); };
    drop(c->children);
    drop(c->activationOrder);
    bool wasActive = c->active == child;
    // Cleared before a successor is activated, so that ActivateMdiChild does not see the destroyed
    // child as the old one.
    if (wasActive) c->active = 0;
    if (QMdiArea* area = areaOf(*c); area && subOf(child)) {
        // Qt may activate another subwindow when this one leaves. That choice is ignored, because
        // the successor comes from activationOrder below.
        activating = true;
        area->removeSubWindow(subOf(child));
        activating = false;
    }
    RefreshWindowList(client);
    if (wasActive && !c->activationOrder.empty()) ActivateMdiChild(client, c->activationOrder.back());
}

void RefreshWindowList(Handle client) {
    WindowRecord* c = clientRecord(client);
    if (!c || !c->windowMenu) return;
    std::vector<std::string> titles;
    int checked = -1;
    // Only the first nine entries get a mnemonic, as it is a single digit: "&9 Title", then "10
    // Title". Entries follow the order of c->children, since DefFrameProc turns a command id back
    // into an index in that list.
    for (size_t k = 0; k < c->children.size(); ++k) {
        WindowRecord* ch = FindWindowRecord(c->children[k]);
        std::string number = std::to_string(k + 1);
        titles.push_back((k < 9 ? "&" + number : number) + " " + (ch ? ch->title : std::string()));
        if (c->children[k] == c->active) checked = static_cast<int>(k);
    }
    SetWindowList(c->windowMenu, c->firstChildId, titles, checked);
}

// Carries out the WM_MDI messages sent to the client; any other message returns 0.
LResult MdiClientMessage(WindowRecord& client, unsigned message, WParam wParam, LParam lParam) {
    Handle h = client.handle;
    switch (message) {
        case WM_MDICREATE:
            if (!lParam) return 0;
            return createChild(h, *reinterpret_cast<const MdiCreateParams*>(lParam));
        case WM_MDIDESTROY: {
            Handle child = static_cast<Handle>(wParam);
            // A handle that belongs to another parent is left alone.
            if (GetParent(child) == h) DestroyWindow(child);
            return 0;
        }
        case WM_MDIACTIVATE: ActivateMdiChild(h, static_cast<Handle>(wParam)); return 0;
        case WM_MDIGETACTIVE: return IsWindow(client.active) ? client.active : 0;
        case WM_MDINEXT: {
            // A zero wParam means to start from the active child; a nonzero lParam goes backwards.
            Handle from = wParam ? static_cast<Handle>(wParam) : client.active;
            Handle next = nextChild(client, from, lParam != 0);
            if (next) ActivateMdiChild(h, next);
            return 0;
        }
        case WM_MDIRESTORE: ShowWindow(static_cast<Handle>(wParam), SW_RESTORE); return 0;
        case WM_MDITILE: tile(client, (wParam & MDITILE_HORIZONTAL) != 0); return 0;
        case WM_MDICASCADE: cascade(client); return 0;
        case WM_MDIICONARRANGE: arrangeIcons(client); return 0;
        // wParam is the new frame menu and lParam the new window menu; zero leaves that one
        // unchanged. The result is the frame's menu from before the call.
        case WM_MDISETMENU: {
            Handle frame = client.parent;
            Handle previous = GetMenu(frame);
            if (wParam && static_cast<Handle>(wParam) != previous) SetMenu(frame, static_cast<Handle>(wParam));
            if (lParam && static_cast<Handle>(lParam) != client.windowMenu) {
                // The old menu gets an empty list, so it does not keep entries for the children
                // once the list moves to the new menu.
                SetWindowList(client.windowMenu, client.firstChildId, {}, -1);
                if (WindowRecord* c = clientRecord(h)) c->windowMenu = static_cast<Handle>(lParam);
            }
            RefreshWindowList(h);
            return previous;
        }
        default: return 0;
    }
}

}  // namespace internal

using namespace internal;

// Creates the frame without showing it. Returns 0 when the class is unknown, or when the procedure
// refuses WM_CREATE or destroys the frame while handling it.
Handle CreateFrameWindow(const std::string& className, const std::string& title, Handle menu) {
    const WindowClass* cls = FindWindowClass(className);
    if (!cls) return 0;
    WindowRecord& rec = AddWindowRecord(WindowKind::Frame, 0);
    Handle h = rec.handle;
    rec.title = title;
    rec.menu = menu;
    rec.hasBacking = true;
    auto* frame = new FrameWidget(h);
    frame->setWindowTitle(DecodeProgramText(title));
    auto* bar = new QMenuBar(frame);
    // Keeps the bar inside the frame on platforms that would move it to a system-wide menu bar.
    bar->setNativeMenuBar(false);
    frame->setMenuBar(bar);
    auto* ca = new ClientArea(h, frame);
    frame->setCentralWidget(ca);
    rec.outer = frame;
    rec.client = ca;
    rec.menuBar = bar;
    ApplyWindowClass(rec, *cls);
    frame->resize(defaultFrameSize());
    BuildMenuBar(h);
    if (frame->layout()) frame->layout()->activate();

    // Widgets, menu and layout must be ready by now: a procedure can create its MDI client while
    // handling WM_CREATE, and CreateMdiClient needs the frame's client area and its size.
    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    WindowRecord* r = FindWindowRecord(h);
    if (!r) return 0;
    // The first WM_SIZE comes when the frame is shown.
    r->created = true;
    return h;
}

Handle CreateMdiClient(Handle frame, Handle windowMenu, int firstChildId) {
    WindowRecord* fr = FindWindowRecord(frame);
    if (!fr || fr->kind != WindowKind::Frame || !fr->client) return 0;
    // The area is placed inside the frame's client area without a layout, so it follows later size
    // changes only through WM_SIZE in DefFrameProc.
    QWidget* parent = fr->client;
    WindowRecord& rec = AddWindowRecord(WindowKind::MdiClient, frame);
    Handle h = rec.handle;
    rec.className = "MDICLIENT";
    rec.windowMenu = windowMenu;
    rec.firstChildId = firstChildId;
    rec.background = Background::AppWorkspace;
    auto* area = new QMdiArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setBackground(QColor(171, 171, 171));
    area->setGeometry(0, 0, parent->width(), parent->height());
    rec.outer = area;
    rec.client = area;
    rec.created = true;
    // Catches activation that starts in Qt, such as a click on a subwindow. Qt passes null when no
    // subwindow is active; that is skipped, and the recorded child stays active. The lambda keeps
    // the handle and looks the record up on each call, as the record may be gone by then.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [h](QMdiSubWindow* sub) {
        if (activating || !sub) return;
        Handle child = sub->property(kHandleProperty).toInt();
        WindowRecord* c = clientRecord(h);
        if (c && IsWindow(child) && child != c->active) ActivateMdiChild(h, child);
    });
    area->show();
    return h;
}

LResult DefFrameProc(Handle frame, Handle client, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_COMMAND: {
            WindowRecord* c = clientRecord(client);
            int id = static_cast<int>(loWord(wParam));
            // Ids from firstChildId on stand for the entries of the window list: with firstChildId
            // 5000 and three children, 5001 activates the second and 5003 is ignored.
            if (c && id >= c->firstChildId && id < c->firstChildId + static_cast<int>(c->children.size()))
                ActivateMdiChild(client, c->children[static_cast<size_t>(id - c->firstChildId)]);
            return 0;
        }
        case WM_SIZE:
            // The new client size is packed in lParam, width in the low word and height in the
            // high word; the MDI client is made to fill it.
            if (IsWindow(client)) MoveWindow(client, 0, 0, static_cast<int>(loWord(static_cast<WParam>(lParam))),
                                             static_cast<int>(hiWord(static_cast<WParam>(lParam))), true);
            return 0;
        case WM_CLOSE: DestroyWindow(frame); return 0;
        default: return DefWindowProc(frame, message, wParam, lParam);
    }
}

LResult DefMdiChildProc(Handle child, unsigned message, WParam wParam, LParam lParam) {
    if (message == WM_CLOSE) {
        // Closing goes through the client, which checks that the child is its own before
        // destroying it. A procedure that wants to keep the window open must not pass WM_CLOSE on
        // to here.
        SendMessage(GetParent(child), WM_MDIDESTROY, static_cast<WParam>(child), 0);
        return 0;
    }
    return DefWindowProc(child, message, wParam, lParam);
}

// Handles Ctrl+F4 and Ctrl+F6 for the active child. True means the key is used up, so the message
// loop should not pass the message on.
bool TranslateMdiSysAccel(Handle client, const Msg& msg) {
    WindowRecord* c = clientRecord(client);
    if (!c || msg.message != WM_KEYDOWN || !KeyCtrl(msg.lParam)) return false;
    Handle active = IsWindow(c->active) ? c->active : 0;
    if (!active) return false;
    if (msg.wParam == VK_F4) {
        // Sent as WM_CLOSE rather than destroying the child directly, so its procedure can still
        // refuse.
        SendMessage(active, WM_CLOSE, 0, 0);
        return true;
    }
    if (msg.wParam == VK_F6) {
        SendMessage(client, WM_MDINEXT, static_cast<WParam>(active), 0);
        return true;
    }
    return false;
}

}  // namespace platform
