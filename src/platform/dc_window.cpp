// Window device contexts: drawing into the window's backing image, which the
// window's widget shows. A context from GetDC covers the whole client area;
// one from BeginPaint is clipped to the invalid rectangle, erased first when
// the invalidation asked for it. What was drawn is reported to the widget
// when the context is given back.
#include <QGuiApplication>
#include <QScreen>

#include <memory>

#include "platform/dc_internal.h"
#include "platform/qt_internal.h"

namespace platform {

using internal::DcKind;
using internal::DeviceContext;

namespace {

void releaseWindowDc(DeviceContext& dc) {
    if (!dc.dirty.isEmpty()) internal::BackingImageChanged(dc.window, dc.dirty);
    internal::DestroyDc(dc.self);
}

Handle makeWindowDc(Handle window, bool clipped, const QRect& clip) {
    QImage* image = internal::BackingImage(window);
    if (!image || image->isNull()) return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Window;
    dc->window = window;
    dc->windowImage = &internal::BackingImage;
    dc->release = &releaseWindowDc;
    dc->hasClip = clipped;
    dc->clip = clip;
    QWidget* widget = internal::ClientWidget(window);
    dc->dpiX = widget ? widget->logicalDpiX() : 96;
    dc->dpiY = widget ? widget->logicalDpiY() : 96;
    // The device of a window is the screen: its size does
    // not change with the window, and neither does the scale derived from it.
    QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    dc->horzRes = screen ? screen->geometry().width() : image->width();
    dc->vertRes = screen ? screen->geometry().height() : image->height();
    return internal::RegisterDc(std::move(dc));
}

DeviceContext* windowDc(Handle window, Handle h) {
    DeviceContext* dc = internal::FindDc(h);
    return dc && dc->kind == DcKind::Window && dc->window == window ? dc : nullptr;
}

}  // namespace

Handle GetDC(Handle window) { return makeWindowDc(window, false, QRect()); }

int ReleaseDC(Handle window, Handle h) {
    DeviceContext* dc = windowDc(window, h);
    if (!dc) return 0;
    releaseWindowDc(*dc);
    return 1;
}

Handle BeginPaint(Handle window, PaintInfo& info) {
    info = PaintInfo{};
    QRect update;
    bool erase = false;
    if (!internal::UpdateRegion(window, update, erase)) {
        update = QRect();
        erase = false;
    }
    QImage* image = internal::BackingImage(window);
    if (!image || image->isNull()) return 0;
    update &= image->rect();
    const Handle h = makeWindowDc(window, true, update);
    if (!h) return 0;
    if (erase && !update.isEmpty()) {
        const QColor bg = internal::BackgroundColor(window);
        const ColorRef color = rgb(bg.red(), bg.green(), bg.blue());
        internal::RasterFill(*image, update, update, color, R2_COPYPEN);
    }
    info.dc = h;
    info.erase = erase;
    if (!update.isEmpty())
        info.update = {update.left(), update.top(), update.left() + update.width(), update.top() + update.height()};
    return h;
}

void EndPaint(Handle window, const PaintInfo& info) {
    internal::ValidateWindow(window);
    if (DeviceContext* dc = windowDc(window, info.dc)) {
        dc->dirty |= dc->clip;
        releaseWindowDc(*dc);
    }
}

}  // namespace platform
