// Device contexts: the handle registry, the mapping modes, the pens, brushes
// and fonts, and the drawing calls, which hand device coordinates to the
// pixel code (windows and bitmaps), to the page painter (printers) or only
// record what was asked (recording contexts).
//
// The default objects of every context are the stock black pen, the stock
// white brush and the stock SYSTEM_FONT: "DejaVu Sans Mono" (any monospace
// face where it is missing) with a character cell 16 pixels high at 96 dpi,
// scaled with the device's resolution. A fixed-pitch sans keeps the columns
// of device text aligned on screen and paper alike.
#include "platform/dc.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "platform/dc_internal.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"

namespace platform {

using internal::DcKind;
using internal::DeviceContext;
using internal::PenState;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

// One record serves all three kinds, and selectInto copies just the fields that belong to kind.
// The defaults describe a pen and a white brush that fills, so stock entries set only what
// differs.
struct GdiObject {
    enum Kind { Pen, Brush, Font } kind = Pen;
    PenState pen;
    bool nullBrush = false;
    ColorRef brushColor = kWhite;
    LogFont font;
    bool deviceFont = false;
};

// Owns the contexts and the created pens and fonts; the stock objects live in their own table.
// Both maps leave other entries in place on insertion and removal, so a pointer from a lookup
// holds until its own entry is erased.
struct Registry {
    std::map<Handle, std::unique_ptr<DeviceContext>> dcs;
    std::map<Handle, GdiObject> objects;
};

Registry& registry() {
    static Registry r;
    return r;
}

LogFont stockLogFont(int which) {
    LogFont f;
    f.faceName = "DejaVu Sans Mono";
    f.fixedPitch = true;
    f.height = which == ANSI_FIXED_FONT ? 13 : 16;
    return f;
}

// The stock objects, by GetStockObject number, with handles of the shared
// numbering taken at first use.
struct StockObject {
    int which;
    Handle handle;
    GdiObject object;
};

// Built once and not changed afterwards, so pointers into the table stay valid while the program
// runs.
const std::vector<StockObject>& stockObjects() {
    static const std::vector<StockObject> table = [] {
        std::vector<StockObject> t;
        GdiObject black;
        black.pen = {PS_SOLID, 0, 0};
        t.push_back({BLACK_PEN, internal::NewHandle(), black});
        GdiObject white;
        white.pen = {PS_SOLID, 0, kWhite};
        t.push_back({WHITE_PEN, internal::NewHandle(), white});
        GdiObject nullBrush;
        nullBrush.kind = GdiObject::Brush;
        nullBrush.nullBrush = true;
        t.push_back({NULL_BRUSH, internal::NewHandle(), nullBrush});
        GdiObject whiteBrush;
        whiteBrush.kind = GdiObject::Brush;
        t.push_back({WHITE_BRUSH, internal::NewHandle(), whiteBrush});
        for (int which : {ANSI_FIXED_FONT, SYSTEM_FONT}) {
            GdiObject font;
            font.kind = GdiObject::Font;
            font.font = stockLogFont(which);
            font.deviceFont = true;
            t.push_back({which, internal::NewHandle(), font});
        }
        return t;
    }();
    return table;
}

const StockObject* stockByHandle(Handle h) {
    for (const StockObject& s : stockObjects())
        if (s.handle == h) return &s;
    return nullptr;
}

Handle stockHandle(int which) {
    for (const StockObject& s : stockObjects())
        if (s.which == which) return s.handle;
    // 0 marks a number that is not in the table; SelectObject refuses such a handle unless an
    // object is registered under it.
    return 0;
}

// Looks in the stock table first, then among the created objects. The result is borrowed and ends
// with DeleteObject.
const GdiObject* findObject(Handle h) {
    if (const StockObject* s = stockByHandle(h)) return &s->object;
    auto& objects = registry().objects;
    if (auto it = objects.find(h); it != objects.end()) return &it->second;
    return nullptr;
}

// Copies the object's values into the context beside the handle. Drawing then reads the pen and
// brush from the context, while the handle lets SelectObject report the previous object and
// DeleteObject find its users.
void selectInto(DeviceContext& dc, Handle h, const GdiObject& o) {
    switch (o.kind) {
        case GdiObject::Pen:
            dc.pen = h;
            dc.penState = o.pen;
            break;
        case GdiObject::Brush:
            dc.brush = h;
            dc.nullBrush = o.nullBrush;
            dc.brushColor = o.brushColor;
            break;
        case GdiObject::Font:
            dc.font = h;
            dc.logFont = o.font;
            dc.deviceFont = o.deviceFont;
            break;
    }
}

void selectStock(DeviceContext& dc, int which) {
    const Handle h = stockHandle(which);
    // The lookup result is used without a test, so which must be a number that stockObjects holds.
    selectInto(dc, h, *findObject(h));
}

// ---------------------------------------------------------------- mapping
struct Scale {
    // Window and viewport extents of both axes: device = (logical - window origin) * vex / wex +
    // viewport origin, and likewise for y.
    std::int64_t wex, wey, vex, vey;
};

Scale scaleOf(const DeviceContext& dc) {
    switch (dc.mapMode) {
        case MM_HIMETRIC:
            // 2540 hundredths of a millimetre make one inch, which is dpi pixels. The y scale is
            // negative because logical y grows upwards here while device y grows downwards.
            return {2540, 2540, dc.dpiX, -static_cast<std::int64_t>(dc.dpiY)};
        case MM_ANISOTROPIC:
            return {dc.windowExt.cx, dc.windowExt.cy, dc.viewportExt.cx, dc.viewportExt.cy};
        // Every other mode that SetMapMode admits is drawn one logical unit to one pixel.
        default:
            return {1, 1, 1, 1};
    }
}

// a * b / c rounded half away from zero (MulDiv).
std::int64_t mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    // A zero divisor yields 0 instead of a division fault.
    if (c == 0) return 0;
    const std::int64_t n = a * b;
    const bool negative = (n < 0) != (c < 0);
    // The magnitudes are taken in unsigned arithmetic, where negating the most negative value is
    // defined.
    const std::uint64_t an = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::uint64_t ac = c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    // Adding half the divisor before dividing rounds the magnitude: 5 / 2 becomes (10 + 2) / 4 =
    // 3, and with the sign put back -5 / 2 gives -3.
    const std::uint64_t q = (2 * an + ac) / (2 * ac);
    return negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
}

// Coordinates beyond the range of int stick at its ends instead of wrapping round to the opposite
// side.
int clampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// |length| * |num / den|, for sizes (pen widths, fonts, text extents).
int scaledLength(int length, std::int64_t num, std::int64_t den) {
    // The length is widened before abs, since the smallest int has no positive counterpart. In
    // HIMETRIC at 96 dpi a length of 100 gives 100 * 96 / 2540 = 3.8, so 4 pixels.
    return clampInt(mulDivRound(std::abs(std::int64_t{length}), std::abs(num), std::abs(den)));
}

// The origin is subtracted in 64 bits and the sum clamped at the end. With both origins at zero,
// HIMETRIC at 96 dpi takes (2540, 2540) to (96, -96).
Point toDevice(const DeviceContext& dc, Point p) {
    const Scale s = scaleOf(dc);
    return {clampInt(mulDivRound(std::int64_t{p.x} - dc.windowOrg.x, s.vex, s.wex) + dc.viewportOrg.x),
            clampInt(mulDivRound(std::int64_t{p.y} - dc.windowOrg.y, s.vey, s.wey) + dc.viewportOrg.y)};
}

// The inverse of toDevice with the extents exchanged. Rounding makes it inexact: in HIMETRIC at 96
// dpi, x = 10 maps to pixel 0 and comes back as 0.
Point toLogical(const DeviceContext& dc, Point p) {
    const Scale s = scaleOf(dc);
    return {clampInt(mulDivRound(std::int64_t{p.x} - dc.viewportOrg.x, s.wex, s.vex) + dc.windowOrg.x),
            clampInt(mulDivRound(std::int64_t{p.y} - dc.viewportOrg.y, s.wey, s.vey) + dc.windowOrg.y)};
}

// ---------------------------------------------------------------- drawing helpers
int penPixels(const DeviceContext& dc) { return std::max(1, internal::DeviceLengthX(dc, dc.penState.width)); }

// Wide pens draw solid: only one-pixel pens carry a dash pattern.
int penStyle(const DeviceContext& dc) {
    const int style = dc.penState.style;
    // Tested before the width, so a wide null pen still draws nothing. Style numbers outside the
    // known range fall back to solid in the next test.
    if (style == PS_NULL) return PS_NULL;
    if (style < PS_SOLID || style > PS_NULL || penPixels(dc) > 1) return PS_SOLID;
    return style;
}

void record(DeviceContext& dc, DrawOp::Kind kind, std::vector<Point> points, ColorRef color,
            std::string text = {}) {
    // Points are stored in the coordinates the caller gave, without mapping, and the pen width is
    // the logical one. The pen and the raster operation go along with fills and texts too; color
    // is separate because those use another colour than the pen's.
    DrawOp op{kind, std::move(points), std::move(text)};
    op.penStyle = dc.penState.style;
    op.penWidth = dc.penState.width;
    op.color = color;
    op.rop = dc.rop;
    dc.ops.push_back(std::move(op));
}

bool pageReady(const DeviceContext& dc) { return dc.page && dc.page->isActive(); }

void markDirty(DeviceContext& dc, const QRect& r) {
    // Only windows collect a changed area; for the other kinds this call does nothing.
    if (dc.kind == DcKind::Window && !r.isEmpty()) dc.dirty |= r;
}

QRect boundsOf(const std::vector<Point>& pts, int margin) {
    // Needs at least one point. The corners of the QRect are inclusive: (2, 3) and (10, 3) with
    // margin 2 cover x 0 to 12 and y 1 to 5.
    int x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return QRect(QPoint(x0 - margin, y0 - margin), QPoint(x1 + margin, y1 + margin));
}

QPen pagePen(const DeviceContext& dc) {
    const int width = penPixels(dc);
    QPen pen(internal::ToQColor(dc.penState.color));
    pen.setWidth(width);
    // Flat caps keep a dash at its own length; round ones would run into the gaps.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const auto& pattern = internal::DashPattern(penStyle(dc));
    if (!pattern.empty()) {
        // Keep the dashes as long on paper as on the screen.
        QList<qreal> dashes;
        // Qt measures dashes in pen widths, hence the division by width. A dash of 8 screen pixels
        // at 600 dpi and width 1 becomes 8 * 600 / 96 = 50 units.
        for (int len : pattern) dashes.append(qreal(len) * dc.dpiX / 96.0 / width);
        pen.setDashPattern(dashes);
    }
    return pen;
}

// Strokes the device polyline with the current pen; the last point is not
// drawn. Consecutive equal points are skipped (a zero-length line draws
// nothing).
void strokeDevice(DeviceContext& dc, std::vector<Point> pts) {
    pts.erase(std::unique(pts.begin(), pts.end(), [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    // A path whose points all fall on one device pixel has shrunk to a single point by now and
    // draws nothing.
    if (pts.size() < 2 || penStyle(dc) == PS_NULL) return;
    const int width = penPixels(dc);
    if (QImage* image = internal::RasterImage(dc)) {
        const QRect clip = internal::DrawableRect(dc, *image);
        if (width <= 1) {
            const auto& pattern = internal::DashPattern(penStyle(dc));
            // The segments share one dashPhase, so the pattern runs on round the corners. As a
            // segment omits its end point and the next one starts there, an inner corner is drawn
            // once, which matters for inverting raster operations.
            for (std::size_t i = 1; i < pts.size(); ++i)
                internal::RasterThinLine(*image, clip, pts[i - 1], pts[i], dc.penState.color, dc.rop, pattern,
                                         dc.dashPhase);
        } else {
            QPolygon poly;
            for (const Point& p : pts) poly << QPoint(p.x, p.y);
            // The stroke reaches half its width to either side of the path, with two pixels to
            // spare: a width of 5 gives a margin of 4.
            internal::RasterPaint(*image, clip, dc.rop, boundsOf(pts, width / 2 + 2), dc.penState.color,
                                  [&](QPainter& p, const QColor& ink) {
                                      QPen pen(ink);
                                      pen.setWidth(width);
                                      pen.setCapStyle(Qt::RoundCap);
                                      pen.setJoinStyle(Qt::RoundJoin);
                                      p.setPen(pen);
                                      p.drawPolyline(poly);
                                  });
        }
        markDirty(dc, boundsOf(pts, width / 2 + 2) & clip);
    } else if (pageReady(dc)) {
        QPolygon poly;
        for (const Point& p : pts) poly << QPoint(p.x, p.y);
        dc.page->setPen(pagePen(dc));
        dc.page->setBrush(Qt::NoBrush);
        dc.page->drawPolyline(poly);
    }
}

// Device rectangle with exclusive right and bottom edges.
QRect deviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    // The corners are sorted after mapping because a negative scale exchanges top and bottom. The
    // 1 comes off since QRect takes inclusive corners: edges 10 and 20 cover pixels 10 to 19, and
    // equal edges give an empty rectangle.
    const Point a = toDevice(dc, {left, top});
    const Point b = toDevice(dc, {right, bottom});
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

// The one-pixel outline of r, every pixel drawn once.
void thinOutline(DeviceContext& dc, QImage& image, const QRect& clip, const QRect& r) {
    const auto& pattern = internal::DashPattern(penStyle(dc));
    const ColorRef color = dc.penState.color;
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    // Walking round a single row or column would pass over its pixels twice, and an inverting pen
    // would cancel itself. One line is drawn instead, ending one pixel further because the end
    // point is left out.
    if (r.width() == 1 || r.height() == 1) {
        const Point end = r.height() == 1 ? Point{x1 + 1, y0} : Point{x0, y1 + 1};
        internal::RasterThinLine(image, clip, {x0, y0}, end, color, dc.rop, pattern, dc.dashPhase);
        return;
    }
    // Each side starts on its own corner and stops before the next one, so the four corners are
    // drawn once.
    const Point corners[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 1; i < 5; ++i)
        internal::RasterThinLine(image, clip, corners[i - 1], corners[i], color, dc.rop, pattern, dc.dashPhase);
}

}  // namespace

// ---------------------------------------------------------------- internal
namespace internal {

// Takes ownership of the context and gives it its handle and default objects before it can be
// looked up. The kind, resolution and size are set by the caller beforehand.
Handle RegisterDc(std::unique_ptr<DeviceContext> dc) {
    Registry& r = registry();
    const Handle h = NewHandle();
    dc->self = h;
    selectStock(*dc, BLACK_PEN);
    selectStock(*dc, WHITE_BRUSH);
    selectStock(*dc, SYSTEM_FONT);
    r.dcs[h] = std::move(dc);
    return h;
}

// The pointer is borrowed from the registry and must not be kept beyond DestroyDc.
DeviceContext* FindDc(Handle h) {
    auto& dcs = registry().dcs;
    auto it = dcs.find(h);
    return it == dcs.end() ? nullptr : it->second.get();
}

void DestroyDc(Handle h) {
    auto& dcs = registry().dcs;
    auto it = dcs.find(h);
    if (it == dcs.end()) return;
    // The context leaves the registry before a running print job is aborted, so a lookup of the
    // handle during the abort finds nothing. It is freed when this function returns.
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    dcs.erase(it);
    if (dc->kind == DcKind::Printer && dc->docStarted) AbortPrintJob(*dc);
}

QImage* RasterImage(DeviceContext& dc) {
    if (dc.kind == DcKind::Memory) return &dc.bitmap;
    if (dc.kind == DcKind::Window && dc.windowImage) {
        // A window's image is fetched anew at each call, so nothing here holds on to an image the
        // window may have replaced. A null result sends the drawing calls on to the page or to
        // nothing.
        QImage* image = dc.windowImage(dc.window);
        return image && !image->isNull() ? image : nullptr;
    }
    return nullptr;
}

QRect DrawableRect(DeviceContext& dc, const QImage& image) {
    // The clip is cut to the image, so drawing limited to this rectangle stays within its pixels.
    return dc.hasClip ? (dc.clip & image.rect()) : image.rect();
}

// These four give sizes without a sign, whatever the direction of the axis. The logical ones
// exchange the extents: 16 pixels in HIMETRIC at 96 dpi are 16 * 2540 / 96 = 423.3, so 423 units.
int DeviceLengthX(const DeviceContext& dc, int logical) { return scaledLength(logical, scaleOf(dc).vex, scaleOf(dc).wex); }
int DeviceLengthY(const DeviceContext& dc, int logical) { return scaledLength(logical, scaleOf(dc).vey, scaleOf(dc).wey); }
int LogicalLengthX(const DeviceContext& dc, int device) { return scaledLength(device, scaleOf(dc).wex, scaleOf(dc).vex); }
int LogicalLengthY(const DeviceContext& dc, int device) { return scaledLength(device, scaleOf(dc).wey, scaleOf(dc).vey); }

}  // namespace internal

// ---------------------------------------------------------------- contexts
Handle CreateMemoryDC(int width, int height, int dpi) {
    if (width <= 0 || height <= 0) return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Memory;
    dc->bitmap = QImage(width, height, QImage::Format_RGB32);
    // QImage is null when its memory could not be had; the caller then gets 0 and nothing is
    // registered.
    if (dc->bitmap.isNull()) return 0;
    dc->bitmap.fill(0xFFFFFFFFu);
    dc->dpiX = dc->dpiY = dpi > 0 ? dpi : 96;
    // An inch is 254 tenths of a millimetre and a metre 10000 of them: 96 dpi gives 96 * 10000 /
    // 254 = 3779.5, so 3780 dots per metre.
    const int dotsPerMeter = static_cast<int>(mulDivRound(dc->dpiX, 10000, 254));
    dc->bitmap.setDotsPerMeterX(dotsPerMeter);
    dc->bitmap.setDotsPerMeterY(dotsPerMeter);
    dc->horzRes = width;
    dc->vertRes = height;
    return internal::RegisterDc(std::move(dc));
}

Handle CreateRecordingDC(int widthPixels, int heightPixels, int dpi) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Recording;
    dc->dpiX = dc->dpiY = dpi > 0 ? dpi : 96;
    // There are no pixels behind this kind, so an empty size is allowed, unlike in CreateMemoryDC.
    // The size answers GetDeviceCaps and GetClipBox.
    dc->horzRes = std::max(0, widthPixels);
    dc->vertRes = std::max(0, heightPixels);
    return internal::RegisterDc(std::move(dc));
}

bool DeleteDC(Handle h) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return false;
    // A window context with a release hook is handed to that hook; other contexts go straight from
    // the registry.
    if (dc->kind == DcKind::Window && dc->release)
        dc->release(*dc);
    else
        internal::DestroyDc(h);
    return true;
}

int SetMapMode(Handle h, int mode) {
    DeviceContext* dc = internal::FindDc(h);
    // 0 reports a refusal and cannot be mistaken for a previous mode, as the modes start at
    // MM_TEXT, which is 1.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int previous = dc->mapMode;
    if (mode == MM_ANISOTROPIC && previous != MM_ANISOTROPIC) {
        // Entering the anisotropic mode keeps the scale of the mode before.
        const Scale s = scaleOf(*dc);
        // Coming from HIMETRIC at 96 dpi, the window extent becomes 2540 by 2540 and the viewport
        // extent 96 by -96. The extents must be set before mapMode changes, and choosing the
        // anisotropic mode again leaves them alone.
        dc->windowExt = {static_cast<int>(s.wex), static_cast<int>(s.wey)};
        dc->viewportExt = {static_cast<int>(s.vex), static_cast<int>(s.vey)};
    }
    dc->mapMode = mode;
    return previous;
}

int GetMapMode(Handle h) {
    const DeviceContext* dc = internal::FindDc(h);
    return dc ? dc->mapMode : 0;
}

// Extents count only in the anisotropic mode; a zero extent is refused.
void SetWindowExt(Handle h, int cx, int cy) {
    DeviceContext* dc = internal::FindDc(h);
    // The window extent divides in toDevice and the viewport extent in toLogical, which is why
    // neither may become zero. Negative values pass and turn the axis round.
    if (dc && dc->mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) dc->windowExt = {cx, cy};
}

void SetViewportExt(Handle h, int cx, int cy) {
    DeviceContext* dc = internal::FindDc(h);
    if (dc && dc->mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) dc->viewportExt = {cx, cy};
}

void SetWindowOrg(Handle h, int x, int y) {
    // Origins count in all mapping modes, unlike the extents.
    if (DeviceContext* dc = internal::FindDc(h)) dc->windowOrg = {x, y};
}

void SetViewportOrg(Handle h, int x, int y) {
    if (DeviceContext* dc = internal::FindDc(h)) dc->viewportOrg = {x, y};
}

Point LogicalToDevice(Handle h, Point p) {
    const DeviceContext* dc = internal::FindDc(h);
    // An unknown handle returns the point unmapped, which looks the same as a 1:1 mapping.
    return dc ? toDevice(*dc, p) : p;
}

Point DeviceToLogical(Handle h, Point p) {
    const DeviceContext* dc = internal::FindDc(h);
    return dc ? toLogical(*dc, p) : p;
}

int GetDeviceCaps(Handle h, int index) {
    const DeviceContext* dc = internal::FindDc(h);
    if (!dc) return 0;
    switch (index) {
        case LOGPIXELSX: return dc->dpiX;
        case LOGPIXELSY: return dc->dpiY;
        case HORZRES: return dc->horzRes;
        case VERTRES: return dc->vertRes;
        // Millimetres from the pixels and the resolution, so that sizes and
        // resolutions agree with the HIMETRIC scale.
        case HORZSIZE: return clampInt(mulDivRound(dc->horzRes, 254, std::int64_t{dc->dpiX} * 10));
        // 254 tenths of a millimetre make an inch: 1056 pixels at 96 dpi give 1056 * 254 / 960 =
        // 279.4, so 279.
        case VERTSIZE: return clampInt(mulDivRound(dc->vertRes, 254, std::int64_t{dc->dpiY} * 10));
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        default: return 0;
    }
}

Rect GetClipBox(Handle h) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return {};
    QRect r(0, 0, dc->horzRes, dc->vertRes);
    if (dc->kind == DcKind::Window || dc->kind == DcKind::Memory) {
        QImage* image = internal::RasterImage(*dc);
        // A window that has no image at the moment reports an empty box; printers and recording
        // contexts report their full size.
        r = image ? internal::DrawableRect(*dc, *image) : QRect();
    }
    const Point a = toLogical(*dc, {r.x(), r.y()});
    // The far corner is one past the last pixel, so right and bottom are exclusive. With a
    // negative y scale the bottom is numerically below the top: 96 rows in HIMETRIC at 96 dpi end
    // at -2540.
    const Point b = toLogical(*dc, {r.x() + r.width(), r.y() + r.height()});
    return {a.x, a.y, b.x, b.y};
}

// ---------------------------------------------------------------- objects
Handle CreatePen(int style, int width, ColorRef color) {
    Registry& r = registry();
    GdiObject o;
    // A negative width becomes 0, which penPixels draws as one pixel. The style is stored as
    // given, since penStyle sorts out unknown numbers when drawing.
    o.pen = {style, std::max(0, width), color & 0xFFFFFFu};
    const Handle h = internal::NewHandle();
    r.objects[h] = o;
    return h;
}

Handle CreateFontIndirect(const LogFont& font) {
    Registry& r = registry();
    GdiObject o;
    o.kind = GdiObject::Font;
    // deviceFont stays false, which tells a created font from the stock ones even when the LogFont
    // is the same.
    o.font = font;
    const Handle h = internal::NewHandle();
    r.objects[h] = o;
    return h;
}

LogFont GetStockFont(int which) { return stockLogFont(which == ANSI_FIXED_FONT ? ANSI_FIXED_FONT : SYSTEM_FONT); }

Handle GetStockObject(int which) { return stockHandle(which); }

Handle SelectObject(Handle h, Handle object) {
    DeviceContext* dc = internal::FindDc(h);
    const GdiObject* o = findObject(object);
    // Both handles must be known before anything changes; 0 leaves the context as it was.
    if (!dc || !o) return 0;
    Handle previous = 0;
    // The object's kind decides which slot is replaced. Its old handle is read before selectInto
    // overwrites it, so that the caller can select it again later.
    switch (o->kind) {
        case GdiObject::Pen: previous = dc->pen; break;
        case GdiObject::Brush: previous = dc->brush; break;
        case GdiObject::Font: previous = dc->font; break;
    }
    selectInto(*dc, object, *o);
    // Recorded after the selection, so the entry carries the new pen's style and width. Brushes
    // and fonts leave no entry.
    if (dc->kind == DcKind::Recording && o->kind == GdiObject::Pen) record(*dc, DrawOp::Pen, {}, o->pen.color);
    return previous;
}

bool DeleteObject(Handle object) {
    if (stockByHandle(object)) return true;  // stock objects are never deleted
    Registry& r = registry();
    auto it = r.objects.find(object);
    if (it == r.objects.end()) return false;
    // A context still using the object falls back to the stock one of that kind, so no context
    // keeps a handle to something deleted. Deleting a selected object therefore succeeds.
    for (auto& [h, dc] : r.dcs) {
        if (dc->pen == object) selectStock(*dc, BLACK_PEN);
        if (dc->brush == object) selectStock(*dc, WHITE_BRUSH);
        if (dc->font == object) selectStock(*dc, SYSTEM_FONT);
    }
    r.objects.erase(it);
    return true;
}

ColorRef SetTextColor(Handle h, ColorRef color) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return 0;
    // Only the 24 colour bits are kept. The 0 returned for an unknown handle is also the value of
    // black.
    return std::exchange(dc->textColor, color & 0xFFFFFFu);
}

ColorRef SetBkColor(Handle h, ColorRef color) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return 0;
    return std::exchange(dc->bkColor, color & 0xFFFFFFu);
}

int SetBkMode(Handle h, int mode) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}

int SetROP2(Handle h, int mode) {
    DeviceContext* dc = internal::FindDc(h);
    // There are sixteen binary raster operations, numbered from 1, so 0 is free to report a
    // refusal.
    if (!dc || mode < 1 || mode > 16) return 0;
    return std::exchange(dc->rop, mode);
}

// ---------------------------------------------------------------- drawing
Point MoveTo(Handle h, int x, int y) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return {};
    const Point previous = dc->pos;
    dc->pos = {x, y};
    // A move starts a new figure and with it the dash pattern; successive LineTo calls carry the
    // pattern on.
    dc->dashPhase = 0;
    if (dc->kind == DcKind::Recording) record(*dc, DrawOp::Move, {{x, y}}, dc->penState.color);
    return previous;
}

bool LineTo(Handle h, int x, int y) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return false;
    const Point from = dc->pos;
    // The position advances even when nothing becomes visible, for example with a null pen or
    // outside the clip. It is kept in logical units, so a later change of mapping applies to it as
    // well.
    dc->pos = {x, y};
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Line, {from, {x, y}}, dc->penState.color);
        return true;
    }
    strokeDevice(*dc, {toDevice(*dc, from), toDevice(*dc, {x, y})});
    return true;
}

bool Polyline(Handle h, const Point* points, int count) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc || !points || count < 2) return false;
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Polyline, std::vector<Point>(points, points + count), dc->penState.color);
        return true;
    }
    std::vector<Point> device;
    device.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) device.push_back(toDevice(*dc, points[i]));
    // Polyline neither starts from the current position nor moves it. Its pattern starts afresh,
    // and the saved phase lets a LineTo sequence around it continue undisturbed.
    const int phase = dc->dashPhase;
    dc->dashPhase = 0;
    strokeDevice(*dc, std::move(device));
    dc->dashPhase = phase;
    return true;
}

bool PolylineTo(Handle h, const Point* points, int count) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc || !points || count < 1) return false;
    std::vector<Point> path;
    path.reserve(static_cast<std::size_t>(count) + 1);
    // The path begins at the old position, so this copy has to come before pos is set to the last
    // point. The dash phase is left running, in contrast to Polyline.
    path.push_back(dc->pos);
    path.insert(path.end(), points, points + count);
    dc->pos = points[count - 1];
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Polyline, std::move(path), dc->penState.color);
        return true;
    }
    for (Point& p : path) p = toDevice(*dc, p);
    strokeDevice(*dc, std::move(path));
    return true;
}

bool Rectangle(Handle h, int left, int top, int right, int bottom, bool hollow) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return false;
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Rect, {{left, top}, {right, bottom}}, dc->penState.color);
        return true;
    }
    const QRect r = deviceRect(*dc, left, top, right, bottom);
    // Edges that fall together on the device leave nothing to draw, which still counts as success.
    if (r.isEmpty()) return true;
    const bool fill = !hollow && !dc->nullBrush;
    const bool outline = penStyle(*dc) != PS_NULL;
    const int width = penPixels(*dc);
    if (QImage* image = internal::RasterImage(*dc)) {
        const QRect clip = internal::DrawableRect(*dc, *image);
        // The interior inside the outline, so an inverting pen and brush
        // touch every pixel once.
        if (fill) internal::RasterFill(*image, clip, outline ? r.adjusted(1, 1, -1, -1) : r, dc->brushColor, dc->rop);
        if (outline && width <= 1) {
            // The outline starts its own pattern and then gives the phase back to the line
            // sequence it may have interrupted.
            const int phase = dc->dashPhase;
            dc->dashPhase = 0;
            thinOutline(*dc, *image, clip, r);
            dc->dashPhase = phase;
        } else if (outline) {
            internal::RasterPaint(*image, clip, dc->rop, r.adjusted(-width, -width, width, width), dc->penState.color,
                                  [&](QPainter& p, const QColor& ink) {
                                      QPen pen(ink);
                                      pen.setWidth(width);
                                      // Mitred joins give the rectangle square corners, where
                                      // polylines have round ones.
                                      pen.setJoinStyle(Qt::MiterJoin);
                                      p.setPen(pen);
                                      p.setBrush(Qt::NoBrush);
                                      // QRect counts the last pixel in, but drawRect puts the far
                                      // edges at left + width and top + height. One less in each
                                      // direction centres the stroke on the last column and row.
                                      p.drawRect(r.adjusted(0, 0, -1, -1));
                                  });
        }
        markDirty(*dc, r.adjusted(-width, -width, width, width) & clip);
    } else if (pageReady(*dc)) {
        // On paper the whole rectangle is filled and the outline painted over it; the raster
        // operation is not used there.
        if (fill) dc->page->fillRect(r, internal::ToQColor(dc->brushColor));
        if (outline) {
            dc->page->setPen(pagePen(*dc));
            dc->page->setBrush(Qt::NoBrush);
            // Half a pixel inwards centres a one-pixel line on the edge pixels: a width of 10 is
            // stroked from 0.5 to 9.5 and covers 0 to 10.
            dc->page->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    return true;
}

bool FillRect(Handle h, const Rect& rect, ColorRef color) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return false;
    // Masked before the branch, so a recorded fill and a drawn one carry the same colour. Pen and
    // brush play no part in this call.
    color &= 0xFFFFFFu;
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Fill, {{rect.left, rect.top}, {rect.right, rect.bottom}}, color);
        return true;
    }
    const QRect r = deviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty()) return true;
    if (QImage* image = internal::RasterImage(*dc)) {
        const QRect clip = internal::DrawableRect(*dc, *image);
        internal::RasterFill(*image, clip, r, color, R2_COPYPEN);  // FillRect ignores the raster operation
        markDirty(*dc, r & clip);
    } else if (pageReady(*dc)) {
        dc->page->fillRect(r, internal::ToQColor(color));
    }
    return true;
}

bool TextOut(Handle h, int x, int y, const std::string& text) {
    DeviceContext* dc = internal::FindDc(h);
    if (!dc) return false;
    if (dc->kind == DcKind::Recording) {
        record(*dc, DrawOp::Text, {{x, y}}, dc->textColor, text);
        return true;
    }
    if (text.empty()) return true;
    // The point is the upper left corner of the text cell, not the baseline. The current position
    // is neither used nor moved.
    const Point at = toDevice(*dc, {x, y});
    const internal::ResolvedFont& font = internal::ResolveFont(*dc);
    QImage* raster = internal::RasterImage(*dc);
    if (raster && dc->bkMode == OPAQUE) {
        const QRect clip = internal::DrawableRect(*dc, *raster);
        // Opaque text on an image is first tried as fixed cells, one average width per byte. When
        // that is declined, the painter path below draws the text.
        if (internal::DrawTextCells(*raster, clip, font, at, text, dc->textColor, dc->bkColor)) {
            const QRect cell(at.x, at.y, static_cast<int>(text.size()) * font.aveWidth, font.height);
            // Glyphs may lean out of their cells, so the changed area is widened by one font
            // height on the left and right.
            markDirty(*dc, cell.adjusted(-font.height, 0, font.height, 0) & clip);
            return true;
        }
    }
    const QString s = DecodeProgramText(text);
    // Measured on the decoded text, since the number of bytes need not be the number of
    // characters.
    const QRect cell(at.x, at.y, internal::TextWidthPixels(font, s), font.height);
    // Shared by image and page so that both place text alike. The background goes down before the
    // glyphs, and as drawText expects the baseline, the ascent is added: a top at 100 with ascent
    // 12 puts it at 112.
    auto draw = [&](QPainter& p) {
        if (dc->bkMode == OPAQUE) p.fillRect(cell, internal::ToQColor(dc->bkColor));
        p.setFont(font.font);
        p.setPen(internal::ToQColor(dc->textColor));
        p.drawText(QPointF(at.x, at.y + font.ascent), s);
    };
    if (QImage* image = raster) {
        const QRect clip = internal::DrawableRect(*dc, *image);
        // Text ignores the raster operation.
        internal::RasterPaint(*image, clip, R2_COPYPEN, cell, dc->textColor,
                              [&](QPainter& p, const QColor&) { draw(p); });
        markDirty(*dc, cell.adjusted(-font.height, 0, font.height, 0) & clip);
    } else if (pageReady(*dc)) {
        draw(*dc->page);
    }
    return true;
}

Size GetTextExtent(Handle h, const std::string& text) {
    const DeviceContext* dc = internal::FindDc(h);
    if (!dc) return {};
    const internal::ResolvedFont& font = internal::ResolveFont(*dc);
    // Measured in device pixels and then converted, so the result is rounded to the logical unit
    // and positive in every mapping mode.
    return {internal::LogicalLengthX(*dc, internal::TextWidthPixels(font, DecodeProgramText(text))),
            internal::LogicalLengthY(*dc, font.height)};
}

TextMetrics GetTextMetrics(Handle h) {
    const DeviceContext* dc = internal::FindDc(h);
    if (!dc) return {};
    const internal::ResolvedFont& font = internal::ResolveFont(*dc);
    TextMetrics tm;
    tm.height = internal::LogicalLengthY(*dc, font.height);
    tm.ascent = internal::LogicalLengthY(*dc, font.ascent);
    // Taken as the difference so that ascent and descent add up to the height. In HIMETRIC at 96
    // dpi, 16 pixels are 423 units and an ascent of 12 is 318, leaving 105; converting the 4
    // pixels alone would give 106 and a sum of 424.
    tm.descent = tm.height - tm.ascent;
    tm.aveCharWidth = internal::LogicalLengthX(*dc, font.aveWidth);
    tm.maxCharWidth = internal::LogicalLengthX(*dc, font.maxWidth);
    return tm;
}

bool BitBlt(Handle dst, int x, int y, int width, int height, Handle src, int sx, int sy) {
    DeviceContext* to = internal::FindDc(dst);
    DeviceContext* from = internal::FindDc(src);
    if (!to || !from) return false;
    if (to->kind == DcKind::Recording) {
        record(*to, DrawOp::Blt, {{x, y}, {width, height}, {sx, sy}}, 0);
        return true;
    }
    QImage* source = internal::RasterImage(*from);
    // Only memory contexts and windows with an image can be copied from. A recording destination
    // has already returned, whatever its source holds.
    if (!source) return false;
    if (width <= 0 || height <= 0) return true;
    // Where the source has pixels, seen at the destination; a copy first,
    // so a context may copy onto itself.
    const QRect wanted(x, y, width, height);
    // All coordinates here are device pixels, without mapping. With a source 100 wide, sx = 90, x
    // = 10 and width 20, the source spans -80 to 19 at the destination, so columns 10 to 19 are
    // copied and the rest stays untouched.
    const QRect fromSource = (source->rect().translated(x - sx, y - sy)) & wanted;
    if (QImage* image = internal::RasterImage(*to)) {
        const QRect target = fromSource & internal::DrawableRect(*to, *image);
        if (target.isEmpty()) return true;
        // The clipped target is shifted back into source coordinates. RGB32 gives four bytes per
        // pixel, which the row loop below relies on.
        const QImage part =
            source->copy(target.translated(sx - x, sy - y)).convertToFormat(QImage::Format_RGB32);
        if (internal::IsXrgb32(*image)) {
            for (int row = 0; row < part.height(); ++row) {
                const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(row));
                auto* out = reinterpret_cast<QRgb*>(image->scanLine(target.y() + row)) + target.x();
                // The top byte is set so that the copied pixels are opaque. The context's raster
                // operation has no effect on this copy.
                for (int col = 0; col < part.width(); ++col) out[col] = in[col] | 0xFF000000u;
            }
        } else {
            QPainter p(image);
            // Source mode replaces the destination pixels instead of blending with them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(target.topLeft(), part);
        }
        markDirty(*to, target);
    } else if (pageReady(*to)) {
        if (fromSource.isEmpty()) return true;
        to->page->drawImage(fromSource.topLeft(), source->copy(fromSource.translated(sx - x, sy - y)));
    } else {
        // With neither an image nor an active page the copy reports failure, whereas the line,
        // fill and text calls return true in that case.
        return false;
    }
    return true;
}

std::vector<std::uint32_t> GetBitmapPixels(Handle h, int& width, int& height) {
    // Cleared first, so a context without an image gives an empty vector together with a size of 0
    // by 0.
    width = height = 0;
    DeviceContext* dc = internal::FindDc(h);
    QImage* image = dc ? internal::RasterImage(*dc) : nullptr;
    if (!image) return {};
    const QImage rgb = image->format() == QImage::Format_RGB32 ? *image : image->convertToFormat(QImage::Format_RGB32);
    width = rgb.width();
    height = rgb.height();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        // Rows run from the top, left to right, without gaps, so pixel (col, row) is at row *
        // width + col. The top byte is cleared, leaving 0x00RRGGBB.
        for (int col = 0; col < width; ++col) pixels.push_back(line[col] & 0x00FFFFFFu);
    }
    return pixels;
}

// ---------------------------------------------------------------- recording
const std::vector<DrawOp>& RecordedOps(Handle h) {
    // A lasting empty list, so that a reference can be returned for an unknown handle or another
    // kind of context.
    static const std::vector<DrawOp> none;
    const DeviceContext* dc = internal::FindDc(h);
    return dc && dc->kind == DcKind::Recording ? dc->ops : none;
}

void ClearRecordedOps(Handle h) {
    // Drops the entries alone; the selected objects, the position and the mapping stay as they are
    // for the next recording.
    if (DeviceContext* dc = internal::FindDc(h)) dc->ops.clear();
}

}  // namespace platform
