// Fonts of the device contexts: a logical font realised as a Qt font at the
// device size the mapping gives, with integer metrics in device pixels.
//
// Heights follow the system's rule: a positive height is the character cell
// (ascent + descent), a negative one the character (em) height, 0 the
// default cell of 16 pixels at 96 dpi. Stock fonts are device fonts: their
// heights are pixels at 96 dpi, scaled with the device resolution, whatever
// the mapping. A fixed-pitch font is given letter spacing that rounds its
// advance to whole pixels, so a text of n characters is exactly n average
// widths wide and columns line up with the caret.
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/dc_internal.h"
#include "platform/text_codec.h"

namespace platform::internal {

namespace {

constexpr int kDefaultCell = 16;
constexpr std::size_t kCacheLimit = 256;

int scaleByDpi(int pixelsAt96, int dpi) { return std::max(1, static_cast<int>(std::lround(pixelsAt96 * dpi / 96.0))); }

ResolvedFont realise(const LogFont& wanted, int pixels, bool emHeight, int averageWidth) {
    ResolvedFont r;
    QFont font(DecodeProgramText(wanted.faceName));
    font.setStyleHint(wanted.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(wanted.fixedPitch);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(wanted.weight <= 0 ? 400 : wanted.weight, 1, 1000)));
    font.setItalic(wanted.italic);
    int em = pixels;
    if (!emHeight) {
        QFont probe = font;
        probe.setPixelSize(100);
        const double cellAt100 = QFontMetricsF(probe).height();
        if (cellAt100 > 0) em = std::max(1, static_cast<int>(std::lround(pixels * 100.0 / cellAt100)));
    }
    font.setPixelSize(em);
    if (averageWidth > 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * averageWidth / natural)), 1, 4000));
    }
    const bool fixed = QFontInfo(font).fixedPitch();
    double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('x'));
    if (fixed) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::round(advance) - advance);
        advance = std::round(advance);
    }
    const QFontMetrics fm(font);
    r.font = font;
    r.metrics = QFontMetricsF(font);
    r.ascent = fm.ascent();
    r.descent = fm.descent();
    r.height = r.ascent + r.descent;
    r.aveWidth = std::max(1, static_cast<int>(std::lround(fixed ? advance : r.metrics.averageCharWidth())));
    r.maxWidth = std::max(r.aveWidth, fm.maxWidth());
    return r;
}

}  // namespace

const ResolvedFont& ResolveFont(const DeviceContext& dc) {
    static std::map<std::string, ResolvedFont> cache;
    const LogFont& wanted = dc.logFont;
    int pixels = 0;
    int width = 0;
    const bool emHeight = !dc.deviceFont && wanted.height < 0;
    if (dc.deviceFont) {
        pixels = scaleByDpi(wanted.height > 0 ? wanted.height : kDefaultCell, dc.dpiY);
        width = wanted.width > 0 ? scaleByDpi(wanted.width, dc.dpiX) : 0;
    } else {
        pixels = wanted.height == 0 ? scaleByDpi(kDefaultCell, dc.dpiY) : std::max(1, DeviceLengthY(dc, wanted.height));
        width = wanted.width != 0 ? std::max(1, DeviceLengthX(dc, wanted.width)) : 0;
    }
    const std::string key = wanted.faceName + '\n' + std::to_string(pixels) + (emHeight ? "e" : "c") + ' ' +
                            std::to_string(width) + ' ' + std::to_string(wanted.weight) + ' ' +
                            (wanted.italic ? 'i' : '-') + (wanted.fixedPitch ? 'f' : '-');
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kCacheLimit) cache.clear();
    return cache.emplace(key, realise(wanted, pixels, emHeight, width)).first->second;
}

int TextWidthPixels(const ResolvedFont& font, const QString& text) {
    return static_cast<int>(std::lround(font.metrics.horizontalAdvance(text)));
}

}  // namespace platform::internal
