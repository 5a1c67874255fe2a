// Vector text: placement by anchor, sub- and superscripts, Greek letters,
// the pen colour, and the exactly given glyphs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/vector_alphabet.h"
#include "recording_plot.h"

namespace {

using namespace plottest;
using platform::DrawOp;

// Where a glyph's first stroke starts, in units of its height: its first
// point, or the centre of its first arc (an arc starts with a move there).
struct FirstStroke {
    float x, y;
};
FirstStroke firstStroke(char ch, bool greek = false) {
    const plot::Glyph* g =
        greek ? plot::findGreekGlyph(static_cast<unsigned char>(ch)) : plot::findLatinGlyph(static_cast<unsigned char>(ch));
    return g && !g->empty() ? FirstStroke{g->front().v[0], g->front().v[1]} : FirstStroke{0, 0};
}

// A glyph expected with its origin at (x, y) cm and height h.
struct Expected {
    char ch;
    float x, y, h;
    bool greek = false;
};

// Each expected glyph starts, in order, with a move to its first stroke.
void expectGlyphs(const std::vector<DrawOp>& ops, const std::vector<Expected>& glyphs) {
    const auto moves = only(ops, DrawOp::Move);
    std::size_t from = 2;  // after the move to the point and the one to the first origin
    for (const Expected& e : glyphs) {
        const FirstStroke f = firstStroke(e.ch, e.greek);
        const Point want = cm(e.x + e.h * f.x, e.y + e.h * f.y);
        bool found = false;
        for (; from < moves.size() && !found; ++from) found = near(moves[from].points[0], want, 3);
        EXPECT_TRUE(found) << "glyph '" << e.ch << "' at " << e.x << ", " << e.y;
    }
}

class VectorText : public RecordingPlot {};

TEST_F(VectorText, NineAnchorsPlaceTheFirstGlyph) {
    // "AB" at height 1 is 1.25 long and 1 high.
    const struct {
        int anchor;
        float x, y;
    } cases[] = {{1, 0, 0},       {2, -0.625f, 0},  {3, -1.25f, 0},      {4, -1.25f, -0.5f}, {5, -1.25f, -1},
                 {6, -0.625f, -1}, {7, 0, -1},      {8, 0, -0.5f},       {9, -0.625f, -0.5f}};
    for (const auto& c : cases) {
        begin();
        SCOPED_TRACE(c.anchor);
        EXPECT_EQ(plot::PlotVectorText(3.0f, 2.0f, "AB", 1.0f, 0.0f, c.anchor), c.anchor);
        expectGlyphs(ops(), {{'A', 3 + c.x, 2 + c.y, 1}, {'B', 3.75f + c.x, 2 + c.y, 1}});
    }
    begin();
    EXPECT_EQ(plot::PlotVectorText(0.0f, 0.0f, "AB", 1.0f, 0.0f, 10), 1);
}

TEST_F(VectorText, TurnedTextShiftsAcrossItsOwnDirection) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "AB", 1.0f, 90.0f, 9);
    expectGlyphs(ops(), {{'A', 0.5f, -0.625f, 1}, {'B', 0.5f, 0.125f, 1}});
}

TEST_F(VectorText, SubscriptsAndSuperscriptsKeepTheCharacterPitch) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "A$B$C", 1.0f, 0.0f, 1);
    expectGlyphs(ops(), {{'A', 0, 0.4f, 1}, {'B', 0.8f, 0, 0.8f}, {'C', 1.5f, 0.4f, 1}});

    begin();
    const std::string text = std::string("Q") + plot::kSuperscriptMark + "-1" + plot::kSuperscriptMark + ")";
    plot::PlotVectorText(0.0f, 0.0f, text, 1.0f, 0.0f, 1);
    expectGlyphs(ops(), {{'Q', 0, 0, 1}, {'-', 0.8f, 0.6f, 0.8f}, {'1', 1.55f, 0.6f, 0.8f}, {')', 2.25f, 0, 1}});

    // Hung from its top, a text with a superscript starts 1.4 heights down.
    begin();
    plot::PlotVectorText(0.0f, 0.0f, std::string("A") + plot::kSuperscriptMark + "2", 1.0f, 0.0f, 7);
    expectGlyphs(ops(), {{'A', 0, -1.4f, 1}});
}

TEST_F(VectorText, BarSelectsAGreekLetter) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "2|q", 1.0f, 0.0f, 1);
    expectGlyphs(ops(), {{'2', 0, 0, 1}, {'q', 0.75f, 0, 1, true}});
    // "q" is theta: a bar and an arc of 37 points.
    EXPECT_EQ(count(ops(), DrawOp::Line), 16 + 1 + 37);
}

TEST_F(VectorText, LatinAndGreekCapitalsShareTheirGlyphs) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "|C", 1.0f, 0.0f, 1);  // Chi is the Latin X
    const auto greek = ops();
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "X", 1.0f, 0.0f, 1);
    EXPECT_TRUE(containsRun(greek, std::vector<DrawOp>(ops().begin() + 2, ops().end())));
    // J selects no Greek letter: the underscore.
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "|J", 1.0f, 0.0f, 1);
    const auto lines = only(ops(), DrawOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0].points[1], cm(0.5, -0.125)));
}

TEST_F(VectorText, SignsWithoutAGlyphDrawTheUnderscore) {
    for (const char* text : {"!", "~", "\x07", "\xfa"}) {
        begin();
        plot::PlotVectorText(1.0f, 1.0f, text, 1.0f, 0.0f, 1);
        const auto lines = only(ops(), DrawOp::Line);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_TRUE(near(lines[0].points[0], cm(1, 0.875)));
        EXPECT_TRUE(near(lines[0].points[1], cm(1.5, 0.875)));
    }
}

TEST_F(VectorText, AtSignDrawsTheDegreeSign) {
    begin();
    const std::string text = "a@b";
    plot::PlotVectorText(0.0f, 0.0f, text, 1.0f, 0.0f, 1);
    EXPECT_EQ(text, "a@b");
    const auto withAt = ops();
    begin();
    plot::PlotVectorText(0.75f, 0.0f, "\xf8", 1.0f, 0.0f, 1);
    // The degree sign: a circle of radius 0.125 about (0.25, 0.875), 13 points.
    const std::vector<DrawOp> degree(ops().begin() + 2, ops().end());
    EXPECT_EQ(count(degree, DrawOp::Line), 13);
    EXPECT_TRUE(near(degree[0].points[0], cm(1.0, 0.875)));
    EXPECT_TRUE(containsRun(withAt, degree));
}

TEST_F(VectorText, GivenStrokesAreExact) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "E", 1.0f, 0.0f, 1);
    const std::vector<Point> e = {cm(0, 0), cm(0, 1), cm(0.5, 1), cm(0.4, 0.55)};
    const auto lines = only(ops(), DrawOp::Line);
    ASSERT_EQ(lines.size(), e.size());
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_TRUE(near(lines[i].points[1], e[i])) << i;
    // Delta closes its triangle.
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "|D", 2.0f, 0.0f, 1);
    const auto delta = only(ops(), DrawOp::Line);
    ASSERT_EQ(delta.size(), 3u);
    EXPECT_TRUE(near(delta[0].points[1], cm(0.5, 2)));
    EXPECT_TRUE(near(delta[2].points[1], cm(0, 0)));
}

TEST_F(VectorText, HeightZeroUsesTheDefault) {
    begin();
    plot::PlotVectorText(0.0f, 0.0f, "AB", 0.0f, 0.0f, 3);
    expectGlyphs(ops(), {{'A', -0.375f, 0, 0.3f}});
}

TEST_F(VectorText, TextColourSwitchesThePenAndRestoresIt) {
    begin();
    plot::SetSymbolDefaults(0.0f, 32768, 0.0f, -1);
    plot::SelectPlotPen(1, 0.03f, 192);
    clear();
    plot::PlotVectorText(1.0f, 1.0f, "   ", 1.0f, 0.0f, 1);
    // An empty text: the pen moves to the point and is as it was.
    ASSERT_EQ(count(ops(), DrawOp::Pen), 2);
    EXPECT_EQ(only(ops(), DrawOp::Pen)[0].color, 32768u);
    EXPECT_EQ(only(ops(), DrawOp::Pen)[0].penWidth, 30);
    EXPECT_EQ(ops().back().color, 192u);
    EXPECT_EQ(plot::PLOTCOLOUR, 192);
    EXPECT_FLOAT_EQ(plot::PLOTPENWIDTH, 0.03f);
    EXPECT_EQ(plot::PLOTCURX, 1000);
    clear();
    plot::PlotVectorText(1.0f, 1.0f, "A", 1.0f, 0.0f, 1);
    for (const DrawOp& line : only(ops(), DrawOp::Line)) EXPECT_EQ(line.color, 32768u);
    // The same colour: no pen is touched.
    plot::SelectPlotPen(-1, -1.0f, 32768);
    clear();
    plot::PlotVectorText(1.0f, 1.0f, "A", 1.0f, 0.0f, 1);
    EXPECT_EQ(count(ops(), DrawOp::Pen), 0);
}

TEST_F(VectorText, GlyphsStayWithinTheirCell) {
    // Every point and whole circle of every glyph lies in x 0 .. 0.5 and y -0.25 .. 1.125.
    for (int code = 32; code < 256; ++code) {
        for (bool greek : {false, true}) {
            const plot::Glyph* g = greek ? plot::findGreekGlyph(static_cast<unsigned char>(code))
                                         : plot::findLatinGlyph(static_cast<unsigned char>(code));
            if (!g) continue;
            for (const plot::GlyphOp& op : *g) {
                float x0 = op.v[0], x1 = op.v[0], y0 = op.v[1], y1 = op.v[1];
                if (op.kind == plot::GlyphOp::Arc) {
                    if (op.v[5] - op.v[4] < 360.0f) continue;  // a partial arc's whole ellipse may leave the cell
                    x0 -= op.v[2], x1 += op.v[2], y0 -= op.v[3], y1 += op.v[3];
                }
                EXPECT_TRUE(x0 >= -0.001f && x1 <= 0.501f && y0 >= -0.251f && y1 <= 1.126f)
                    << (greek ? "greek " : "latin ") << static_cast<char>(code);
            }
        }
    }
    int latin = 0;
    for (int code = 0; code < 256; ++code) latin += plot::findLatinGlyph(static_cast<unsigned char>(code)) ? 1 : 0;
    EXPECT_EQ(latin, 83);
}

}  // namespace

// A full stop smaller than a screen pixel still marks one, wherever it falls
// across the pixel grid: "1.5" must not read "1 5".
TEST(VectorTextPixels, FullStopBelowAPixelStillShows) {
    for (int k = 0; k < 40; ++k) {
        const platform::Handle dc = platform::CreateMemoryDC(200, 100, 96);
        platform::SetMapMode(dc, platform::MM_HIMETRIC);
        plot::BeginPlot(dc, 0, 0);
        plot::ShiftPlotOrigin(0.0f, -2.0f);
        const float shift = 0.00066f * static_cast<float>(k);  // 40 steps across a pixel and a half
        plot::PlotVectorText(1.0f + shift, 1.0f + shift, ".", 0.27f, 0.0f, 1);
        plot::EndPlot();
        int w = 0, h = 0;
        const std::vector<std::uint32_t> pixels = platform::GetBitmapPixels(dc, w, h);
        platform::DeleteDC(dc);
        const auto marked = std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != pixels[0]; });
        EXPECT_GE(marked, 1) << "shift " << shift << " cm";
    }
}
