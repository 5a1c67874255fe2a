// Pixel drawing of the window and memory contexts. One-pixel lines are drawn
// here pixel by pixel, so that the drawing rules hold exactly: the end point
// of a line is not drawn, a polyline touches each pixel once, and inverting
// twice gives the pixels back. Wider pens and text go through QPainter.
#include <QColor>

#include <algorithm>
#include <cstdint>

#include "platform/dc_internal.h"

namespace platform::internal {

namespace {

// q = num / den rounded half away from zero; den > 0. Wide, because a
// step count times a coordinate difference exceeds 64 bits at the extremes.
std::int64_t divRound(__int128 num, std::int64_t den) {
    const __int128 q = num >= 0 ? (2 * num + den) / (2 * __int128{den}) : -((-2 * num + den) / (2 * __int128{den}));
    return static_cast<std::int64_t>(q);
}

struct PixelWriter {
    QImage& image;
    bool direct;
    uchar* bits;
    qsizetype stride;
    QRgb rgb;
    bool invert;

    PixelWriter(QImage& img, ColorRef color, int rop)
        : image(img), direct(IsXrgb32(img)), bits(nullptr), stride(img.bytesPerLine()), rgb(ToQRgb(color)),
          invert(rop == R2_NOT) {
        if (direct) bits = img.bits();
    }

    void put(int x, int y) {
        if (direct) {
            auto* p = reinterpret_cast<QRgb*>(bits + y * stride) + x;
            *p = invert ? (*p ^ 0x00FFFFFFu) : rgb;
        } else {
            image.setPixel(x, y, invert ? (image.pixel(x, y) ^ 0x00FFFFFFu) : rgb);
        }
    }
};

bool dashOn(const std::vector<int>& pattern, int period, std::int64_t position) {
    if (pattern.empty()) return true;
    int at = static_cast<int>(position % period);
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (at < pattern[k]) return k % 2 == 0;
        at -= pattern[k];
    }
    return true;
}

}  // namespace

bool IsXrgb32(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

QColor ToQColor(ColorRef color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QRgb ToQRgb(ColorRef color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

const std::vector<int>& DashPattern(int style) {
    static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH: return dash;
        case PS_DOT: return dot;
        case PS_DASHDOT: return dashDot;
        case PS_DASHDOTDOT: return dashDotDot;
        default: return solid;
    }
}

// Pixel i of the n pixels from a lies i steps along the major axis and
// round(i * dminor / n) along the minor one. The visible steps are found by
// solving for the clip's edges on the major axis and by bisection on the
// (monotone) minor one, so a line far outside the surface costs nothing.
void RasterThinLine(QImage& image, const QRect& clip, Point a, Point b, ColorRef color, int rop,
                    const std::vector<int>& pattern, int& phase) {
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const std::int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (n == 0) return;
    int period = 0;
    for (int len : pattern) period += len;
    const std::int64_t startPhase = phase;
    phase = period > 0 ? static_cast<int>((startPhase + n) % period) : 0;

    const QRect c = clip & image.rect();
    if (c.isEmpty()) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t aMajor = xMajor ? a.x : a.y, aMinor = xMajor ? a.y : a.x;
    const std::int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const std::int64_t majorLo = xMajor ? c.left() : c.top(), majorHi = xMajor ? c.right() : c.bottom();
    const std::int64_t minorLo = xMajor ? c.top() : c.left(), minorHi = xMajor ? c.bottom() : c.right();

    std::int64_t lo = 0, hi = n - 1;
    if (dMajor > 0) {
        lo = std::max(lo, majorLo - aMajor);
        hi = std::min(hi, majorHi - aMajor);
    } else {
        lo = std::max(lo, aMajor - majorHi);
        hi = std::min(hi, aMajor - majorLo);
    }
    if (lo > hi) return;
    auto minorAt = [&](std::int64_t i) { return aMinor + divRound(static_cast<__int128>(i) * dMinor, n); };
    // First step in [lo, hi] for which pred holds (pred false..true), or hi + 1.
    auto firstTrue = [](std::int64_t l, std::int64_t h, auto pred) {
        std::int64_t end = h + 1;
        while (l < end) {
            const std::int64_t mid = l + (end - l) / 2;
            if (pred(mid)) end = mid; else l = mid + 1;
        }
        return l;
    };
    if (dMinor >= 0) {
        lo = firstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) >= minorLo; });
        hi = firstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) > minorHi; }) - 1;
    } else {
        lo = firstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) <= minorHi; });
        hi = firstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) < minorLo; }) - 1;
    }
    const std::int64_t step = dMajor > 0 ? 1 : -1;
    PixelWriter out(image, color, rop);
    for (std::int64_t i = lo; i <= hi; ++i) {
        if (!dashOn(pattern, period, startPhase + i)) continue;
        const auto major = static_cast<int>(aMajor + i * step);
        const auto minor = static_cast<int>(minorAt(i));
        if (xMajor)
            out.put(major, minor);
        else
            out.put(minor, major);
    }
}

void RasterFill(QImage& image, const QRect& clip, const QRect& rect, ColorRef color, int rop) {
    const QRect r = rect & clip & image.rect();
    if (r.isEmpty()) return;
    PixelWriter out(image, color, rop);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) out.put(x, y);
}

void RasterPaint(QImage& image, const QRect& clip, int rop, const QRect& bounds, ColorRef color,
                 const std::function<void(QPainter&, const QColor& ink)>& draw) {
    const QRect area = bounds & clip & image.rect();
    if (area.isEmpty()) return;
    if (rop != R2_NOT) {
        QPainter p(&image);
        p.setClipRect(area);
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p, ToQColor(color));
        return;
    }
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.topLeft());
        draw(p, Qt::white);
    }
    PixelWriter out(image, 0, R2_NOT);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (m[x] >= 128) out.put(area.x() + x, area.y() + y);
    }
}

}  // namespace platform::internal
