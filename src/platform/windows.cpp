// Window handles, classes and records; sending messages; the default window
// procedures; window geometry, painting, focus, scroll bars, caret and
// clipboard; the client-area widget that turns Qt input into messages.
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/dialogs.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {

namespace {

struct Caret {
    Handle window = 0;
    int width = 1, height = 1, x = 0, y = 0;
    int hideCount = 1;  // a new caret is hidden until ShowCaret
    bool exists = false;
};

struct Registry {
    std::map<Handle, std::unique_ptr<WindowRecord>> windows;
    std::map<std::string, WindowClass> classes;
    Handle focus = 0;
    Handle capture = 0;
    Caret caret;
    int paintDepth = 0;
    // The record found last: the procedures ask for the same window many
    // times over while handling one message. Handles are never reused.
    Handle lastFound = 0;
    WindowRecord* lastRecord = nullptr;
};

Registry& reg() {
    static Registry r;
    return r;
}

Handle nextHandle = 1;

QColor backgroundOf(const WindowRecord& rec) {
    return rec.background == Background::AppWorkspace ? QColor(171, 171, 171) : QColor(Qt::white);
}

QSize clientSizeOf(const WindowRecord& rec) {
    if (rec.client) return rec.client->size();
    return QSize(0, 0);
}

// The backing image always has the client's size (at least one pixel, so a
// painter can always be opened on it). It is a view of a buffer twice as
// high: a vertical scroll moves the view down or up the buffer, and the
// pixels move only when the view reaches an end of it.
//
// Every view holds a reference to its buffer, so a copy of the image taken
// by anyone stays valid. Such a copy shares the pixels: drawing through the
// view then leaves them to the copy (Qt copies on write), and before the
// platform writes into the buffer itself, a buffer another image still uses
// is left to that image and the window moves to a fresh one.
constexpr int kBackingPages = 2;
constexpr int kDotsPerMeter = 3780;  // 96 dpi, the logical resolution of a screen device context

void releaseBackingRows(void* rows) { delete static_cast<std::shared_ptr<QImage>*>(rows); }

void setBackingView(WindowRecord& rec, int width, int height) {
    QImage& rows = *rec.backingRows;
    const qsizetype stride = rows.bytesPerLine();
    rec.backing = QImage(rows.bits() + rec.backingTop * stride, width, height, stride, QImage::Format_RGB32,
                         &releaseBackingRows, new std::shared_ptr<QImage>(rec.backingRows));
    rec.backing.setDotsPerMeterX(kDotsPerMeter);
    rec.backing.setDotsPerMeterY(kDotsPerMeter);
}

bool backingViewIntact(const WindowRecord& rec) {
    return rec.backingRows && !rec.backing.isNull() &&
           rec.backing.constBits() == rec.backingRows->constBits() + rec.backingTop * rec.backingRows->bytesPerLine();
}

// A new buffer for a client of `size`, holding the top-left of `from` (which
// may be the record's own view: it is read before it is replaced).
void newBackingRows(WindowRecord& rec, QSize size, const QImage& from) {
    auto rows = std::make_shared<QImage>(size.width(), size.height() * kBackingPages, QImage::Format_RGB32);
    rows->fill(backgroundOf(rec));
    if (!from.isNull()) {
        const int height = std::min(size.height(), from.height());
        const auto bytes = static_cast<std::size_t>(std::min(size.width(), from.width())) * sizeof(QRgb);
        for (int y = 0; y < height; ++y) std::memcpy(rows->scanLine(y), from.constScanLine(y), bytes);
    }
    rec.backing = QImage();
    rec.backingRows = std::move(rows);
    rec.backingTop = 0;
    setBackingView(rec, size.width(), size.height());
}

void ensureBacking(WindowRecord& rec) {
    if (!rec.hasBacking) return;
    QSize size = clientSizeOf(rec).expandedTo(QSize(1, 1));
    // A view that was drawn on while copied holds the pixels of its own.
    if (rec.backing.size() == size && backingViewIntact(rec)) return;
    newBackingRows(rec, size, rec.backing);
}

// Before the platform writes into the buffer: the record's view alone uses it.
void ownBackingRows(WindowRecord& rec) {
    ensureBacking(rec);
    // The record and its view hold the buffer; any other holder is an image.
    if (rec.backing.isDetached() && rec.backingRows.use_count() <= 2) return;
    newBackingRows(rec, rec.backing.size(), rec.backing);
}

// Moves the pixels of the view by dx, dy within the view.
void movePixels(QImage& image, int dx, int dy, QRgb background) {
    const int w = image.width(), h = image.height();
    const int cols = std::max(0, w - std::abs(dx));
    const int rows = std::max(0, h - std::abs(dy));
    auto row = [&](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); };
    const int fromX = std::max(0, -dx), toX = std::max(0, dx);
    if (cols > 0) {
        const auto bytes = static_cast<std::size_t>(cols) * sizeof(QRgb);
        if (dy <= 0)
            for (int y = 0; y < rows; ++y) std::memmove(row(y) + toX, row(y - dy) + fromX, bytes);
        else
            for (int y = h - 1; y >= dy; --y) std::memmove(row(y) + toX, row(y - dy) + fromX, bytes);
    }
    const int keptTop = std::max(0, dy), keptBottom = keptTop + rows;  // rows holding moved pixels
    for (int y = 0; y < h; ++y) {
        QRgb* line = row(y);
        if (y < keptTop || y >= keptBottom || cols == 0) {
            std::fill(line, line + w, background);
        } else {
            std::fill(line, line + toX, background);
            std::fill(line + toX + cols, line + w, background);
        }
    }
}

// A vertical move by less than the height: the view slides along the buffer
// and only the uncovered rows are filled. At an end of the buffer the view's
// rows go to the other end first, which leaves room for the moves to come.
void slideView(WindowRecord& rec, int dy, QRgb background) {
    const int w = rec.backing.width(), h = rec.backing.height();
    QImage& rows = *rec.backingRows;
    const int total = rows.height();
    int top = rec.backingTop - dy;
    if (top < 0 || top + h > total) {
        const int relocated = dy < 0 ? 0 : total - h;
        const qsizetype stride = rows.bytesPerLine();
        uchar* bits = rows.bits();
        std::memmove(bits + relocated * stride, bits + rec.backingTop * stride, static_cast<std::size_t>(h) * stride);
        top = relocated - dy;
    }
    rec.backingTop = top;
    setBackingView(rec, w, h);
    const int from = dy < 0 ? h + dy : 0, to = dy < 0 ? h : dy;
    for (int y = from; y < to; ++y) {
        auto* line = reinterpret_cast<QRgb*>(rec.backing.scanLine(y));
        std::fill(line, line + w, background);
    }
}

// ---------------------------------------------------------------- presenting
// Drawing goes into the backing image at once; what the widgets show of it
// (the client pixels, the caret, the scroll bars) is brought up to date at
// most once a frame. A long run of console output would otherwise repaint
// the window, its scroll bars and its frame for every record, which costs
// many times the output itself. Paint messages do not wait for this: an
// invalidation asks for its WM_PAINT at the next pass of the event loop.
constexpr int kPresentIntervalMs = 16;  // one frame of a 60 Hz screen

// Custom event type: the paint request an invalidation posts to the widget.
QEvent::Type paintRequestType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void syncScrollBar(ScrollState& s) {
    s.stale = false;
    if (!s.bar) return;
    QSignalBlocker block(s.bar);
    s.bar->setRange(s.minPos, s.maxPos);
    s.bar->setValue(s.pos);
    // An empty range hides the bar, as the program expects of its text
    // windows while everything fits.
    s.bar->setVisible(s.minPos != s.maxPos);
}

struct Presenter {
    QElapsedTimer sinceLast;  // invalid until the first present
    QPointer<QTimer> timer;
};

Presenter& presenter() {
    static Presenter p;
    return p;
}

void presentAll() {
    presenter().sinceLast.start();
    for (auto& [h, rec] : reg().windows) {
        for (ScrollState& s : rec->scroll)
            if (s.stale) syncScrollBar(s);
        if (rec->presentPending.isEmpty()) continue;
        const QRect r = rec->presentPending;
        rec->presentPending = QRect();
        if (rec->client) rec->client->update(r);
    }
}

// Presents at once when the last present is a frame old, else when it is.
void schedulePresent() {
    Presenter& p = presenter();
    if (p.timer && p.timer->isActive()) return;
    const qint64 elapsed = p.sinceLast.isValid() ? p.sinceLast.elapsed() : kPresentIntervalMs;
    if (elapsed >= kPresentIntervalMs || !QCoreApplication::instance()) {
        presentAll();
        return;
    }
    if (!p.timer) {
        p.timer = new QTimer(QCoreApplication::instance());
        p.timer->setSingleShot(true);
        QObject::connect(p.timer, &QTimer::timeout, [] { presentAll(); });
    }
    p.timer->start(static_cast<int>(kPresentIntervalMs - elapsed));
}

void requestPresent(WindowRecord& rec, const QRect& rect) {
    if (rect.isEmpty() || !rec.client) return;
    rec.presentPending |= rect;
    schedulePresent();
}

void requestPaint(WindowRecord& rec) {
    if (rec.paintPosted || !rec.client) return;
    rec.paintPosted = true;
    // Low priority, as Qt's own update requests: input posted before is
    // handled first.
    QCoreApplication::postEvent(rec.client, new QEvent(paintRequestType()), Qt::LowEventPriority);
}

QRect caretRect() {
    const Caret& c = reg().caret;
    return QRect(c.x, c.y, std::max(1, c.width), std::max(1, c.height));
}

void updateCaretArea() {
    const Caret& c = reg().caret;
    if (!c.exists) return;
    if (WindowRecord* rec = FindWindowRecord(c.window)) requestPresent(*rec, caretRect());
}

Qt::CursorShape qtCursor(Cursor c) {
    switch (c) {
        case Cursor::IBeam: return Qt::IBeamCursor;
        case Cursor::Cross: return Qt::CrossCursor;
        case Cursor::Wait: return Qt::WaitCursor;
        case Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

unsigned virtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>(key);  // 'A'..'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned>(key);  // '0'..'9'
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

// The character a key press makes, as TranslateMessage will deliver it, or -1.
int keyCharOf(const QKeyEvent* e, bool ctrl) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Escape: return 27;
        default: break;
    }
    if (ctrl) {
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return e->key() - Qt::Key_A + 1;
        return -1;
    }
    if (e->text().size() != 1) return -1;
    std::string byte = EncodeProgramTextAnsi(e->text());
    if (byte.size() != 1) return -1;
    int ch = static_cast<unsigned char>(byte[0]);
    return (ch >= 32 && ch != 127) ? ch : -1;
}

}  // namespace

// ---------------------------------------------------------------- registry

Handle NewHandle() { return nextHandle++; }

WindowRecord* FindWindowRecord(Handle window) {
    if (window == 0) return nullptr;
    Registry& r = reg();
    if (window == r.lastFound) return r.lastRecord;
    auto it = r.windows.find(window);
    if (it == r.windows.end()) return nullptr;
    r.lastFound = window;
    r.lastRecord = it->second.get();
    return r.lastRecord;
}

WindowRecord& AddWindowRecord(WindowKind kind, Handle parent) {
    auto rec = std::make_unique<WindowRecord>();
    rec->handle = NewHandle();
    rec->kind = kind;
    rec->parent = parent;
    WindowRecord& ref = *rec;
    reg().windows[ref.handle] = std::move(rec);
    return ref;
}

std::vector<Handle> WindowsOfKind(WindowKind kind) {
    std::vector<Handle> out;
    for (auto& [h, rec] : reg().windows)
        if (rec->kind == kind) out.push_back(h);
    return out;
}

const WindowClass* FindWindowClass(const std::string& name) {
    auto it = reg().classes.find(name);
    return it == reg().classes.end() ? nullptr : &it->second;
}

void ApplyWindowClass(WindowRecord& rec, const WindowClass& cls) {
    rec.className = cls.name;
    rec.proc = cls.proc;
    rec.classStyle = cls.style;
    rec.background = cls.background;
    if (rec.client) rec.client->setCursor(qtCursor(cls.cursor));
}

QWidget* ClientWidget(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec ? rec->client.data() : nullptr;
}

QWidget* ScrollBarWidget(Handle window, int bar) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    return rec->scroll[bar].bar.data();
}

QWidget* DialogParent(Handle owner) {
    if (QWidget* w = ClientWidget(owner)) return w->window();
    for (Handle frame : WindowsOfKind(WindowKind::Frame))
        if (QWidget* w = ClientWidget(frame)) return w->window();
    return nullptr;
}

QColor BackgroundColor(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec ? backgroundOf(*rec) : QColor(Qt::white);
}

// ---------------------------------------------------------------- painting

QImage* BackingImage(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->hasBacking) return nullptr;
    ensureBacking(*rec);
    return &rec->backing;
}

void BackingImageChanged(Handle window, const QRect& rect) {
    if (WindowRecord* rec = FindWindowRecord(window)) requestPresent(*rec, rect);
}

bool UpdateRegion(Handle window, QRect& rect, bool& erase) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) {
        rect = QRect();
        erase = false;
        return false;
    }
    rect = rec->invalid;
    erase = rec->erase;
    return !rect.isEmpty();
}

void ValidateWindow(Handle window) {
    if (WindowRecord* rec = FindWindowRecord(window)) {
        rec->invalid = QRect();
        rec->erase = false;
        ++rec->invalidSerial;
    }
}

void SetInPaint(bool on) {
    int& depth = reg().paintDepth;
    depth = on ? depth + 1 : std::max(0, depth - 1);
}

void DispatchPaint(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->hasBacking || !rec->created) return;
    ensureBacking(*rec);
    if (rec->invalid.isEmpty()) return;
    unsigned serial = rec->invalidSerial;
    SetInPaint(true);
    SendMessage(window, WM_PAINT, 0, 0);
    SetInPaint(false);
    // A procedure that neither began a paint nor passed WM_PAINT on would be
    // asked again and again: what it left invalid counts as painted.
    rec = FindWindowRecord(window);
    if (rec && rec->invalidSerial == serial) ValidateWindow(window);
}

void ClientResized(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return;
    QSize size = clientSizeOf(*rec);
    if (size == rec->lastSize) return;
    ensureBacking(*rec);
    if (rec->hasBacking) InvalidateRect(window, nullptr, true);
    if (!rec->created) return;
    rec->lastSize = size;
    SendMessage(window, WM_SIZE, 0, makeLParam(size.width(), size.height()));
}

void ChangeFocus(Handle window) {
    Registry& r = reg();
    if (window == r.focus) return;
    Handle old = r.focus;
    r.focus = window;
    if (FindWindowRecord(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WParam>(window), 0);
    if (FindWindowRecord(window) && r.focus == window) SendMessage(window, WM_SETFOCUS, static_cast<WParam>(old), 0);
}

// ---------------------------------------------------------------- scroll bars

void ScrollBarAction(Handle window, int bar, int action) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->scroll[bar].bar) return;
    QScrollBar* sb = rec->scroll[bar].bar;
    unsigned code = SB_ENDSCROLL;
    int pos = 0;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            pos = sb->sliderPosition();
            break;
        default: return;
    }
    unsigned message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(window, message, static_cast<WParam>(code | (static_cast<unsigned>(pos & 0xFFFF) << 16)), 0);
    // The bar shows what the procedure set, not where Qt's step put it; a
    // dragged thumb stays under the pointer until it is released.
    rec = FindWindowRecord(window);
    if (rec && rec->scroll[bar].bar && code != SB_THUMBTRACK) {
        if (rec->scroll[bar].stale) syncScrollBar(rec->scroll[bar]);
        rec->scroll[bar].bar->setSliderPosition(rec->scroll[bar].pos);
    }
}

void ScrollBarReleased(Handle window, int bar) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->scroll[bar].bar) return;
    int pos = rec->scroll[bar].bar->sliderPosition();
    unsigned message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(window, message, static_cast<WParam>(SB_THUMBPOSITION | (static_cast<unsigned>(pos & 0xFFFF) << 16)), 0);
    SendMessage(window, message, SB_ENDSCROLL, 0);
    rec = FindWindowRecord(window);
    if (rec && rec->scroll[bar].bar) syncScrollBar(rec->scroll[bar]);
}

// ---------------------------------------------------------------- ClientArea

ClientArea::ClientArea(Handle window, QWidget* parent) : QWidget(parent), handle(window) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool ClientArea::event(QEvent* e) {
    if (e->type() == paintRequestType()) {
        WindowRecord* rec = FindWindowRecord(handle);
        if (!rec) return true;
        rec->paintPosted = false;
        // A hidden widget is painted when it is shown, as Qt paints it.
        if (!isVisible()) return true;
        const QRect was = rec->invalid;
        DispatchPaint(handle);
        if ((rec = FindWindowRecord(handle))) requestPresent(*rec, was);
        if (HasDeferredBoxes()) QTimer::singleShot(0, [] { FlushDeferredBoxes(); });
        return true;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys are ours: no Qt shortcut (sub-window menus, menu actions) may
        // take them. Alt combinations stay with the menu bar's mnemonics.
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::AltModifier)) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        // Before QWidget::event, which would spend Tab on moving the focus.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return e->isAccepted();
    }
    return QWidget::event(e);
}

void ClientArea::paintEvent(QPaintEvent* e) {
    DispatchPaint(handle);
    WindowRecord* rec = FindWindowRecord(handle);
    if (!rec) return;
    ensureBacking(*rec);
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), rec->backing, e->rect());
    const Caret& c = reg().caret;
    if (c.exists && c.window == handle && c.hideCount <= 0) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(caretRect(), Qt::white);
    }
    p.end();
    // A box asked for during the paint runs once the paint event is over.
    if (HasDeferredBoxes()) QTimer::singleShot(0, [] { FlushDeferredBoxes(); });
}

void ClientArea::resizeEvent(QResizeEvent*) { ClientResized(handle); }

void ClientArea::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & Qt::AltModifier) {
        e->ignore();
        return;
    }
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    bool shift = e->modifiers() & Qt::ShiftModifier;
    unsigned vk = virtualKeyOf(e->key());
    int ch = keyCharOf(e, ctrl);
    if (vk == 0 && ch < 0) {
        e->ignore();
        return;
    }
    unsigned field = ch < 0 ? KEY_NO_CHAR : static_cast<unsigned>(ch + 1);
    PostInput({handle, WM_KEYDOWN, vk, KeyLParam(field, shift, ctrl)});
    e->accept();
}

void ClientArea::postMouse(unsigned message, QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    unsigned flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    PostInput({handle, message, flags, makeLParam(pt.x(), pt.y())});
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) postMouse(WM_LBUTTONDOWN, e);
    else if (e->button() == Qt::RightButton) postMouse(WM_RBUTTONDOWN, e);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) postMouse(WM_LBUTTONUP, e);
    else if (e->button() == Qt::RightButton) postMouse(WM_RBUTTONUP, e);
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    WindowRecord* rec = FindWindowRecord(handle);
    bool dbl = rec && (rec->classStyle & CS_DBLCLKS);
    // Without CS_DBLCLKS the second click is a plain press.
    if (e->button() == Qt::LeftButton) postMouse(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, e);
    else if (e->button() == Qt::RightButton) postMouse(WM_RBUTTONDOWN, e);
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) { postMouse(WM_MOUSEMOVE, e); }

void ClientArea::focusInEvent(QFocusEvent*) {
    // Qt may hand the focus to a sub-window's widget while it is being made,
    // before its procedure has had WM_CREATE.
    WindowRecord* rec = FindWindowRecord(handle);
    if (rec && rec->created && reg().focus != handle) ChangeFocus(handle);
}

}  // namespace internal

using namespace internal;

// ---------------------------------------------------------------- classes

bool RegisterWindowClass(const WindowClass& cls) {
    if (cls.name.empty() || !cls.proc || reg().classes.count(cls.name)) return false;
    reg().classes[cls.name] = cls;
    return true;
}

void UnregisterAllWindowClasses() { reg().classes.clear(); }

// ---------------------------------------------------------------- messages

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return 0;
    if (rec->kind == WindowKind::MdiClient) return MdiClientMessage(*rec, message, wParam, lParam);
    if (!rec->proc) return 0;
    return rec->proc(window, message, wParam, lParam);
}

LResult DefWindowProc(Handle window, unsigned message, WParam, LParam) {
    switch (message) {
        case WM_PAINT: ValidateWindow(window); return 0;
        case WM_CLOSE: DestroyWindow(window); return 0;
        default: return 0;
    }
}

// ---------------------------------------------------------------- windows

bool IsWindow(Handle window) { return FindWindowRecord(window) != nullptr; }

bool DestroyWindow(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || rec->destroying) return false;
    rec->destroying = true;
    WindowKind kind = rec->kind;
    if (kind == WindowKind::MdiChild) MdiChildDestroyed(rec->parent, window);
    SendMessage(window, WM_DESTROY, 0, 0);
    // Children go after their parent has had its WM_DESTROY.
    std::vector<Handle> children;
    for (auto& [h, r] : reg().windows)
        if (r->parent == window) children.push_back(h);
    for (Handle child : children) DestroyWindow(child);

    Registry& r = reg();
    if (r.focus == window) r.focus = 0;
    if (r.capture == window) ReleaseCapture();
    if (r.caret.window == window) r.caret.exists = false;
    KillWindowTimers(window);
    PurgeQueue(window);
    rec = FindWindowRecord(window);
    if (!rec) return true;
    QPointer<QWidget> widget = rec->outer;
    if (r.lastFound == window) r.lastFound = 0;
    r.windows.erase(window);
    // Controls go with their dialog's widget. Others are deleted later: this
    // may run inside one of the widget's own event handlers.
    if (widget && kind != WindowKind::Control) {
        widget->hide();
        widget->deleteLater();
    }
    return true;
}

std::string GetClassName(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec ? rec->className : std::string();
}

Handle GetParent(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec ? rec->parent : 0;
}

Rect GetClientRect(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return {};
    QSize s = clientSizeOf(*rec);
    return {0, 0, s.width(), s.height()};
}

Rect GetWindowRect(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->outer) return {};
    QWidget* w = rec->outer;
    if (w->isWindow()) {
        QRect g = w->frameGeometry();
        return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
    QPoint tl = w->mapToGlobal(QPoint(0, 0));
    return {tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
}

bool MoveWindow(Handle window, int x, int y, int width, int height, bool) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->outer) return false;
    QWidget* w = rec->outer;
    if (w->isWindow()) {
        w->move(x, y);
        w->resize(std::max(0, width), std::max(0, height));
    } else {
        w->setGeometry(x, y, std::max(0, width), std::max(0, height));
    }
    // Hidden widgets hear of their new size only when shown; the sizes of the
    // inner widgets are wanted at once.
    if (QLayout* l = w->layout()) l->activate();
    if (rec->kind == WindowKind::MdiChild)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget() && sub->widget()->layout())
            sub->widget()->layout()->activate();
    if (rec->hasBacking) ClientResized(window);
    return true;
}

bool ShowWindow(Handle window, int how) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->outer) return false;
    QWidget* w = rec->outer;
    bool wasVisible = !w->isHidden();
    switch (how) {
        case SW_HIDE: w->hide(); break;
        case SW_SHOWMINIMIZED: w->showMinimized(); break;
        case SW_SHOWMAXIMIZED: w->showMaximized(); break;
        case SW_SHOWNORMAL:
        case SW_RESTORE: w->showNormal(); break;
        default: w->show(); break;
    }
    return wasVisible;
}

bool IsIconic(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec && rec->outer && rec->outer->isMinimized();
}

bool IsZoomed(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec && rec->outer && rec->outer->isMaximized();
}

void SetWindowText(Handle window, const std::string& text) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return;
    switch (rec->kind) {
        case WindowKind::Frame:
        case WindowKind::MdiChild:
        case WindowKind::Dialog:
            rec->title = text;
            if (rec->outer) rec->outer->setWindowTitle(DecodeProgramText(text));
            if (rec->kind == WindowKind::MdiChild) RefreshWindowList(rec->parent);
            break;
        case WindowKind::StatusBar: StatusBarSetText(window, 0, SBT_BORDERS, text); break;
        case WindowKind::Control: SetControlText(window, text); break;
        case WindowKind::MdiClient: break;
    }
}

std::string GetWindowText(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return {};
    switch (rec->kind) {
        case WindowKind::StatusBar: return StatusBarGetText(window, 0);
        case WindowKind::Control: return ControlText(window);
        default: return rec->title;
    }
}

void InvalidateRect(Handle window, const Rect* rect, bool erase) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->hasBacking) return;
    QSize s = clientSizeOf(*rec);
    QRect full(0, 0, s.width(), s.height());
    QRect add = rect ? QRect(rect->left, rect->top, rect->width(), rect->height()) & full : full;
    if (add.isEmpty()) return;
    rec->invalid |= add;
    rec->erase = rec->erase || erase;
    ++rec->invalidSerial;
    requestPaint(*rec);
}

void UpdateWindow(Handle window) {
    DispatchPaint(window);
    if (WindowRecord* rec = FindWindowRecord(window); rec && rec->client) requestPresent(*rec, rec->client->rect());
    FlushDeferredBoxes();
}

void ScrollWindow(Handle window, int dx, int dy) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->hasBacking || (dx == 0 && dy == 0)) return;
    ownBackingRows(*rec);
    const int w = rec->backing.width(), h = rec->backing.height();
    // What the move uncovers gets the class background.
    const QRgb background = backgroundOf(*rec).rgb();
    if (dx == 0 && std::abs(dy) < h)
        slideView(*rec, dy, background);
    else
        movePixels(rec->backing, dx, dy, background);
    QRect full(0, 0, w, h);
    if (!rec->invalid.isEmpty()) rec->invalid = rec->invalid.translated(dx, dy) & full;
    requestPresent(*rec, full);
    // The strips the move uncovered.
    if (dx > 0) { Rect r{0, 0, dx, h}; InvalidateRect(window, &r, true); }
    if (dx < 0) { Rect r{w + dx, 0, w, h}; InvalidateRect(window, &r, true); }
    if (dy > 0) { Rect r{0, 0, w, dy}; InvalidateRect(window, &r, true); }
    if (dy < 0) { Rect r{0, h + dy, w, h}; InvalidateRect(window, &r, true); }
}

bool EnableWindow(Handle window, bool enable) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->outer) return false;
    bool wasDisabled = !rec->outer->isEnabled();
    rec->outer->setEnabled(enable);
    return wasDisabled;
}

Handle SetFocus(Handle window) {
    Handle previous = GetFocus();
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) {
        if (window == 0) ChangeFocus(0);
        return previous;
    }
    ChangeFocus(window);
    rec = FindWindowRecord(window);
    if (rec && rec->client) rec->client->setFocus(Qt::OtherFocusReason);
    return previous;
}

Handle GetFocus() {
    Handle f = reg().focus;
    return FindWindowRecord(f) ? f : 0;
}

void BringWindowToTop(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || !rec->outer) return;
    if (rec->kind == WindowKind::MdiChild) {
        ActivateMdiChild(rec->parent, window);
        if ((rec = FindWindowRecord(window)) && rec->outer) rec->outer->raise();
        return;
    }
    rec->outer->raise();
    if (rec->outer->isWindow() && rec->outer->isVisible()) rec->outer->activateWindow();
}

void SetCapture(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec) return;
    if (reg().capture && reg().capture != window) ReleaseCapture();
    reg().capture = window;
    if (rec->client && rec->client->isVisible()) rec->client->grabMouse();
}

void ReleaseCapture() {
    Handle h = reg().capture;
    reg().capture = 0;
    if (WindowRecord* rec = FindWindowRecord(h); rec && rec->client && QWidget::mouseGrabber() == rec->client)
        rec->client->releaseMouse();
}

void SetWindowCursor(Handle window, Cursor cursor) {
    if (WindowRecord* rec = FindWindowRecord(window); rec && rec->client) rec->client->setCursor(qtCursor(cursor));
}

Cursor SetCursor(Cursor cursor) {
    static Cursor current = Cursor::Arrow;
    const Cursor previous = current;
    current = cursor;
    // Without a started platform (an engine run alone) there is no cursor to
    // change; the shape is still kept for the next call to give back.
    if (!qGuiApp) return previous;
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (cursor != Cursor::Arrow) QGuiApplication::setOverrideCursor(QCursor(qtCursor(cursor)));
    return previous;
}

void SetWindowData(Handle window, LParam value) {
    if (WindowRecord* rec = FindWindowRecord(window)) rec->data = value;
}

LParam GetWindowData(Handle window) {
    WindowRecord* rec = FindWindowRecord(window);
    return rec ? rec->data : 0;
}

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    QRect g = screen->geometry();
    if (index == SM_CXSCREEN) return g.width();
    if (index == SM_CYSCREEN) return g.height();
    return 0;
}

// ---------------------------------------------------------------- scroll bars

void SetScrollRange(Handle window, int bar, int minPos, int maxPos, bool) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || (bar != SB_HORZ && bar != SB_VERT)) return;
    ScrollState& s = rec->scroll[bar];
    s.minPos = minPos;
    s.maxPos = std::max(minPos, maxPos);
    s.pos = std::clamp(s.pos, s.minPos, s.maxPos);
    if (!s.bar) return;
    // Showing or hiding the bar changes the client size (and WM_SIZE
    // follows): that happens now; new values alone wait for the present.
    if (s.bar->isHidden() == (s.minPos != s.maxPos)) {
        syncScrollBar(s);
    } else {
        s.stale = true;
        schedulePresent();
    }
}

int SetScrollPos(Handle window, int bar, int pos, bool) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    ScrollState& s = rec->scroll[bar];
    int previous = s.pos;
    s.pos = std::clamp(pos, s.minPos, s.maxPos);
    if (s.bar) {
        s.stale = true;
        schedulePresent();
    }
    return previous;
}

int GetScrollPos(Handle window, int bar) {
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return rec->scroll[bar].pos;
}

void GetScrollRange(Handle window, int bar, int& minPos, int& maxPos) {
    minPos = maxPos = 0;
    WindowRecord* rec = FindWindowRecord(window);
    if (!rec || (bar != SB_HORZ && bar != SB_VERT)) return;
    minPos = rec->scroll[bar].minPos;
    maxPos = rec->scroll[bar].maxPos;
}

// ---------------------------------------------------------------- caret

bool CreateCaret(Handle window, int width, int height) {
    if (!FindWindowRecord(window)) return false;
    DestroyCaret();
    reg().caret = Caret{window, std::max(1, width), std::max(1, height), 0, 0, 1, true};
    return true;
}

bool DestroyCaret() {
    Caret& c = reg().caret;
    if (!c.exists) return false;
    updateCaretArea();
    c.exists = false;
    return true;
}

bool ShowCaret(Handle window) {
    Caret& c = reg().caret;
    if (!c.exists || (window != 0 && window != c.window)) return false;
    if (c.hideCount > 0) --c.hideCount;
    updateCaretArea();
    return true;
}

bool HideCaret(Handle window) {
    Caret& c = reg().caret;
    if (!c.exists || (window != 0 && window != c.window)) return false;
    ++c.hideCount;
    updateCaretArea();
    return true;
}

bool SetCaretPos(int x, int y) {
    Caret& c = reg().caret;
    if (!c.exists) return false;
    updateCaretArea();
    c.x = x;
    c.y = y;
    updateCaretArea();
    return true;
}

Point GetCaretPos() { return {reg().caret.x, reg().caret.y}; }

// ---------------------------------------------------------------- clipboard

bool SetClipboardText(const std::string& text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    cb->setText(DecodeProgramText(text));
    return true;
}

bool ClipboardHasText() {
    QClipboard* cb = QGuiApplication::clipboard();
    return cb && !cb->text().isEmpty();
}

std::string GetClipboardText() {
    QClipboard* cb = QGuiApplication::clipboard();
    return cb ? EncodeProgramTextAnsi(cb->text()) : std::string();
}

bool InPaint() { return reg().paintDepth > 0; }

}  // namespace platform
