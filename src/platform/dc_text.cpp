// Fonts of the device contexts: a logical font realised as a Qt font at the
// device size the mapping gives, with integer metrics in device pixels.
//
// Font heights: a positive height is the character cell
// (ascent + descent), a negative one the character (em) height, 0 the
// default cell of 16 pixels at 96 dpi. Stock fonts are device fonts: their
// heights are pixels at 96 dpi, scaled with the device resolution, whatever
// the mapping. A fixed-pitch font is given letter spacing that rounds its
// advance to whole pixels, so a text of n characters is exactly n average
// widths wide and columns line up with the caret.
//
// Text shaping costs tens of microseconds for a line, and the text windows
// draw thousands of lines of console output. So a fixed-pitch font keeps
// cells: each printable ASCII character drawn once per colour pair into a
// cell one advance wide and the font's height high, then copied wherever
// that character is drawn opaque. With whole-pixel advances a character's
// pixels do not depend on its place, so the copies are exactly what drawing
// the text whole gives, for every character whose ink stays inside its
// cell; the others (checked once, black on white) are drawn whole.
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "platform/dc_internal.h"
#include "platform/text_codec.h"

namespace platform::internal {

struct TextCells {
    enum : std::uint8_t { Unknown, Usable, Unusable };
    static constexpr int kFirst = 32, kLast = 126;  // printable ASCII: one byte, one character, whatever the decoding
    static constexpr std::size_t kPairLimit = 8;
    struct Pair {
        ColorRef ink = 0, background = 0;
        int dotsPerMeterX = 0, dotsPerMeterY = 0;
        std::array<bool, 128> drawn{};
        std::vector<QRgb> pixels;  // cell of character c at (c - kFirst) * width * height, rows top first
    };
    std::array<std::uint8_t, 128> state{};
    std::vector<Pair> pairs;  // most recently used first
};

namespace {

constexpr int kDefaultCell = 16;
constexpr std::size_t kCacheLimit = 256;
constexpr int kBlockPixels = 8;

QString characterText(unsigned char c) { return QString(QLatin1Char(static_cast<char>(c))); }

// Whether character c is one advance wide and keeps its ink (black on white,
// beside a margin of the font's height) inside its cell.
bool cellHolds(const ResolvedFont& font, unsigned char c) {
    const int w = font.aveWidth, h = font.height, margin = font.height;
    if (TextWidthPixels(font, characterText(c)) != w) return false;
    QImage canvas(w + 2 * margin, h, QImage::Format_RGB32);
    canvas.fill(0xFFFFFFFFu);
    {
        QPainter p(&canvas);
        p.setFont(font.font);
        p.setPen(Qt::black);
        p.drawText(QPointF(margin, font.ascent), characterText(c));
    }
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if ((x < margin || x >= margin + w) && line[x] != 0xFFFFFFFFu) return false;
    }
    return true;
}

TextCells::Pair& pairFor(TextCells& cells, const ResolvedFont& font, ColorRef ink, ColorRef background,
                         const QImage& target) {
    const int dpmX = target.dotsPerMeterX(), dpmY = target.dotsPerMeterY();
    auto& pairs = cells.pairs;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TextCells::Pair& p = pairs[k];
        if (p.ink == ink && p.background == background && p.dotsPerMeterX == dpmX && p.dotsPerMeterY == dpmY) {
            if (k > 0) std::rotate(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(k),
                                   pairs.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return pairs.front();
        }
    }
    if (pairs.size() >= TextCells::kPairLimit) pairs.pop_back();
    TextCells::Pair p;
    p.ink = ink;
    p.background = background;
    p.dotsPerMeterX = dpmX;
    p.dotsPerMeterY = dpmY;
    // Room for a block read from the last cell's last row.
    p.pixels.resize(static_cast<std::size_t>(TextCells::kLast - TextCells::kFirst + 1) *
                        static_cast<std::size_t>(font.aveWidth) * static_cast<std::size_t>(font.height) +
                    kBlockPixels);
    pairs.insert(pairs.begin(), std::move(p));
    return pairs.front();
}

// Draws character c as TextOut draws it: the cell filled with the
// background, the character in the ink colour on the baseline.
void drawCell(TextCells::Pair& pair, const ResolvedFont& font, unsigned char c) {
    const int w = font.aveWidth, h = font.height;
    QImage cell(w, h, QImage::Format_RGB32);
    cell.setDotsPerMeterX(pair.dotsPerMeterX);
    cell.setDotsPerMeterY(pair.dotsPerMeterY);
    {
        QPainter p(&cell);
        p.fillRect(cell.rect(), ToQColor(pair.background));
        p.setFont(font.font);
        p.setPen(ToQColor(pair.ink));
        p.drawText(QPointF(0, font.ascent), characterText(c));
    }
    QRgb* out = pair.pixels.data() + static_cast<std::size_t>(c - TextCells::kFirst) * w * h;
    for (int y = 0; y < h; ++y)
        std::memcpy(out + static_cast<std::size_t>(y) * w, cell.constScanLine(y), static_cast<std::size_t>(w) * sizeof(QRgb));
    pair.drawn[c] = true;
}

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
    if (fixed) r.cells = std::make_shared<TextCells>();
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

bool DrawTextCells(QImage& image, const QRect& clip, const ResolvedFont& font, Point at, const std::string& text,
                   ColorRef ink, ColorRef background) {
    if (!font.cells || !IsXrgb32(image) || font.aveWidth <= 0 || font.height <= 0) return false;
    TextCells& cells = *font.cells;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < TextCells::kFirst || c > TextCells::kLast) return false;
        if (cells.state[c] == TextCells::Unknown) cells.state[c] = cellHolds(font, c) ? TextCells::Usable : TextCells::Unusable;
        if (cells.state[c] != TextCells::Usable) return false;
    }
    const int w = font.aveWidth, h = font.height;
    const QRect area = QRect(at.x, at.y, static_cast<int>(text.size()) * w, h) & clip & image.rect();
    if (area.isEmpty()) return true;
    TextCells::Pair& pair = pairFor(cells, font, ink, background, image);
    const int first = (area.left() - at.x) / w, last = (area.right() - at.x) / w;
    for (int k = first; k <= last; ++k) {
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
        if (!pair.drawn[c]) drawCell(pair, font, c);
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int cellRow = y - at.y;
        for (int k = first; k <= last; ++k) {
            const int cellLeft = at.x + k * w;
            const int from = std::max(cellLeft, area.left()), to = std::min(cellLeft + w, area.right() + 1);
            const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
            const QRgb* src = pair.pixels.data() + static_cast<std::size_t>(c - TextCells::kFirst) * w * h +
                              static_cast<std::size_t>(cellRow) * w + (from - cellLeft);
            const int n = to - from;
            // A whole row of a narrow cell goes as one fixed-size block
            // (one vector move) where the block stays inside the text: the
            // pixels it writes past the cell belong to the cells after it,
            // written next.
            if (n == w && w <= kBlockPixels && from + kBlockPixels <= area.right() + 1)
                std::memcpy(line + from, src, kBlockPixels * sizeof(QRgb));
            else
                std::memcpy(line + from, src, static_cast<std::size_t>(n) * sizeof(QRgb));
        }
    }
    return true;
}

}  // namespace platform::internal
