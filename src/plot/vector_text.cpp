/*
 * Lays out a label and strokes it glyph by glyph with the plot pen. PlotVectorText computes the
 * starting origin from the anchor and the text's length, then walks the characters, turning escape
 * marks into shifts, size changes or a Greek flag and passing the rest to the glyph functions.
 * Those look up a stroke table and replay it through PlotGlyphPoint and PlotArc, then advance the
 * origin they were given by reference. A plot must be active, because the pen and the default
 * height and colour come from the shared plot state.
 */
#include "plot/vector_text.h"

#include <algorithm>
#include <cmath>

#include "lib/strings.h"
#include "plot/plot_device.h"
#include "plot/state.h"
#include "plot/vector_alphabet.h"

namespace plot {

namespace {

constexpr unsigned char kDegreeSign = 248;

// Strokes one glyph at the origin (x, y), height h, angle of sine s and
// cosine c; arcs turn with the text.
//
// A stroke that never leaves the device pixel it starts on (the full stop of
// small text on the screen, a square below one pixel) would draw nothing: it
// is marked one pixel wide, so that "1.5" does not read "1 5".
void strokeGlyph(const Glyph& glyph, float x, float y, float h, float angle, float s, float c) {
    platform::Point start{};
    bool drawn = false, left = false;
    auto endStroke = [&] {
        // The mark is made at the pen, so this must run before the next move or arc takes the pen
        // elsewhere.
        if (drawn && !left) PlotMarkPen();
        drawn = left = false;
    };
    for (const GlyphOp& op : glyph) {
        if (op.kind == GlyphOp::Arc) {
            endStroke();
            const float cx = op.v[0], cy = op.v[1];
            PlotArc(x + h * (cx * c - cy * s), y + h * (cx * s + cy * c), op.v[2] * h, op.v[3] * h, op.v[4], op.v[5],
                    angle, op.v[6]);
        } else if (op.kind == GlyphOp::Move) {
            endStroke();
            PlotGlyphPoint(x, y, op.v[0] * h, op.v[1] * h, s, c, 3);
            // Taken after the move, so it is the pixel the pen really occupies after truncation.
            start = PlotPenPixel();
        } else {
            PlotGlyphPoint(x, y, op.v[0] * h, op.v[1] * h, s, c, 2);
            drawn = true;
            // Once set, left stays set for the stroke, so a closed outline that returns to its
            // first pixel is not marked.
            if (!left) {
                const platform::Point now = PlotPenPixel();
                left = now.x != start.x || now.y != start.y;
            }
        }
    }
    // The last stroke has no following move or arc to end it.
    endStroke();
}

// The origin advances in unrounded centimetres, so truncation to logical units does not add up
// along the text.
void advance(float& x, float& y, float height, float s, float c) {
    x = x + 0.75f * height * c;
    y = y + 0.75f * height * s;
}

// Dereferenced without a test: the Latin table must keep a glyph for the underscore.
const Glyph& underscoreGlyph() { return *findLatinGlyph('_'); }

}  // namespace

void PlotGlyphPoint(float x0, float y0, float gx, float gy, float s, float c, int pen) {
    // Rotates the offset about the origin: at 90 degrees an offset of (0.5, 1) lands at (x0 - 1,
    // y0 + 0.5).
    const float px = x0 + gx * c - gy * s;
    const float py = y0 + gx * s + gy * c;
    if (pen > 2) {
        PlotMoveTo(px, py);
    } else {
        PlotDrawTo(px, py);
    }
}

void DrawVectorGlyph(float& x, float& y, float height, float angle, char ch) {
    const float s = std::sin(angle / kDegreesPerRadian);
    const float c = std::cos(angle / kDegreesPerRadian);
    // Where char is signed, codes above 127 would be negative and fail the range test below.
    unsigned char code = static_cast<unsigned char>(ch);
    if (code == '@') code = kDegreeSign;
    const Glyph* glyph = code < 32 || code > kDegreeSign ? nullptr : findLatinGlyph(code);
    strokeGlyph(glyph ? *glyph : underscoreGlyph(), x, y, height, angle, s, c);
    advance(x, y, height, s, c);
}

void DrawVectorGreekGlyph(float& x, float& y, float height, float angle, char ch) {
    const float s = std::sin(angle / kDegreesPerRadian);
    const float c = std::cos(angle / kDegreesPerRadian);
    const unsigned char key = static_cast<unsigned char>(ch);
    // Shared capitals are tried first, then the Greek strokes; a key found in neither draws the
    // underscore.
    if (const unsigned char latin = greekLatinCapital(key); latin != 0) {
        float gx = x, gy = y;  // a copy: the origin advances once, below
        DrawVectorGlyph(gx, gy, height, angle, static_cast<char>(latin));
    } else {
        const Glyph* glyph = findGreekGlyph(key);
        strokeGlyph(glyph ? *glyph : underscoreGlyph(), x, y, height, angle, s, c);
    }
    advance(x, y, height, s, c);
}

int PlotVectorText(float x, float y, const std::string& text, float height, float angle, int anchor) {
    const float b = height > 0.0f ? height : PLOTSYMHEIGHT;
    const bool switchPen = PLOTCOLOUR != PLOTTEXTCOLOUR;
    PlotPen saved;
    if (switchPen) {
        // Read before the switch, which overwrites the current style, width and colour. The text
        // pen is solid at the same width; when the colours already agree, the current style stays
        // in use.
        saved = SelectPlotPen(-1, -1.0f, -1);
        SelectPlotPen(1, saved.width, PLOTTEXTCOLOUR);
    }
    const float s = std::sin(angle / kDegreesPerRadian);
    const float c = std::cos(angle / kDegreesPerRadian);
    if (anchor < 1 || anchor > 9) anchor = 1;
    PlotMoveTo(x, y);
    float ox = 0.0f, oy = 0.0f;
    // Reading the position back turns 999 into a real coordinate; the layout below needs numbers
    // it can add to.
    GetPlotPosition(ox, oy);
    const std::string shown = lib::fieldText(text);
    if (!shown.empty()) {
        const auto escapes = std::count_if(shown.begin(), shown.end(), [](char ch) {
            return ch == kSubscriptMark || ch == kSuperscriptMark || ch == kGreekMark;
        });
        const bool hasSuperscript = shown.find(kSuperscriptMark) != std::string::npos;
        const bool hasSubscript = shown.find(kSubscriptMark) != std::string::npos;
        const float m = static_cast<float>(static_cast<long>(shown.size()) - escapes);
        // Marks take no room, and the gap after the last character is not counted: "2|q" has m = 2
        // and a length of 1.25 b.
        const float length = (0.75f * m - 0.25f) * b;
        // Shifts along the text (c, s) and down across it (s, -c).
        float along = 0.0f, down = 0.0f;
        if (anchor == 2 || anchor == 6 || anchor == 9) along = -length / 2.0f;
        if (anchor == 3 || anchor == 4 || anchor == 5) along = -length;
        if (anchor == 4 || anchor == 8 || anchor == 9) down = b / 2.0f;
        // A superscript is raised 0.6 b and 0.8 b tall, so its top is at 1.4 b and that height is
        // hung below the anchor.
        if (anchor == 5 || anchor == 6 || anchor == 7) down = hasSuperscript ? 1.4f * b : b;
        // Negative down raises the text by 0.4 b, putting the baseline of the subscripts, not of
        // the main text, on the anchor.
        if ((anchor == 1 || anchor == 2 || anchor == 3) && hasSubscript) down = -0.4f * b;
        ox = ox + along * c + down * s;
        oy = oy + along * s - down * c;
        PlotMoveTo(ox, oy);

        float z = b;
        int subscripts = 0, superscripts = 0;
        bool greek = false;
        for (const char ch : shown) {
            if (ch == kSubscriptMark) {
                // On: 0.4 b down and 0.05 b along; off: back again.
                const float sign = subscripts % 2 == 0 ? 1.0f : -1.0f;
                // An even count means this mark switches on. With b = 0.3 at angle 0, z becomes
                // 0.24 and the origin moves by (0.015, -0.12); the next mark subtracts the same
                // amounts.
                z = subscripts % 2 == 0 ? 0.8f * b : b;
                ox = ox + sign * (0.05f * b * c + 0.4f * b * s);
                oy = oy + sign * (0.05f * b * s - 0.4f * b * c);
                ++subscripts;
            } else if (ch == kSuperscriptMark) {
                // On: 0.6 b up and 0.05 b along; off: back again.
                const float sign = superscripts % 2 == 0 ? 1.0f : -1.0f;
                z = superscripts % 2 == 0 ? 0.8f * b : b;
                ox = ox + sign * (0.05f * b * c - 0.6f * b * s);
                oy = oy + sign * (0.05f * b * s + 0.6f * b * c);
                ++superscripts;
            } else if (ch == kGreekMark && !greek) {
                // The flag waits for the next drawn character, even past a subscript or
                // superscript mark. A second "|" while it is set is itself drawn as a Greek key.
                greek = true;
            } else {
                if (greek) {
                    DrawVectorGreekGlyph(ox, oy, z, angle, ch);
                    greek = false;
                } else {
                    DrawVectorGlyph(ox, oy, z, angle, ch);
                }
                // Every character takes 0.75 b, whatever its size.
                if (z != b) {
                    // At z = 0.8 b the glyph advanced 0.6 b, so 0.15 b is added; the length used
                    // for anchoring depends on this equal spacing.
                    ox = ox + 0.75f * (b - z) * c;
                    oy = oy + 0.75f * (b - z) * s;
                }
            }
        }
    }
    // Empty text reaches this too; saved is filled only when the pen was switched.
    if (switchPen) SelectPlotPen(saved.style, saved.width, saved.colour);
    return anchor;
}

}  // namespace plot
