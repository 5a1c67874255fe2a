// The plot device: scales, pens, moves and draws, arcs, rectangles, device text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "recording_plot.h"

namespace {

using namespace plottest;
using platform::DrawOp;

class PlotDevice : public RecordingPlot {};

TEST_F(PlotDevice, ScreenPlotScalesCentimetresToTheDisplaysPixels) {
    plot::BeginPlot(dc, 0, 0);
    // 800 pixels at 96 dpi report 212 mm: one cm is 96 / 2.54 pixels.
    EXPECT_FLOAT_EQ(plot::PLOTPIXCM, 96.0f / 2.54f);
    EXPECT_FLOAT_EQ(plot::PLOTTEXTSCALE, 0.1f * (96.0f / 2.54f) * 212.0f / 800.0f);
    EXPECT_FLOAT_EQ(plot::PLOTUNITS, 1000.0f * plot::PLOTTEXTSCALE);
    EXPECT_EQ(plot::PLOTORIGX, 0.0f);
    EXPECT_EQ(plot::PLOTORIGY, 0.0f);
    EXPECT_EQ(plot::PLOTACTIVE, 1);
    EXPECT_FLOAT_EQ(plot::PLOTSYMHEIGHT, 0.3f);
    EXPECT_FLOAT_EQ(plot::PLOTTICK, 0.1f);
    EXPECT_TRUE(console.empty());
    // The starting pen: solid, 0.02 cm, black.
    ASSERT_EQ(count(ops(), DrawOp::Pen), 1);
    const DrawOp& pen = ops().back();
    EXPECT_EQ(pen.penStyle, platform::PS_SOLID);
    EXPECT_EQ(pen.penWidth, static_cast<int>(0.02f * plot::PLOTUNITS));
    EXPECT_EQ(pen.color, 0u);
}

TEST_F(PlotDevice, PrintedPlotUsesTrueCentimetresAndReportsTheDevice) {
    plot::BeginPlot(dc, 0, 1);
    EXPECT_EQ(plot::PLOTUNITS, 1000.0f);
    EXPECT_EQ(plot::PLOTPIXCM, 1.0f);
    EXPECT_EQ(plot::PLOTORIGX, 1.0f);
    EXPECT_EQ(plot::PLOTORIGY, -1.0f);
    EXPECT_FLOAT_EQ(plot::PLOTTEXTSCALE, 1.045f);
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0], "pxcm,hres,hsize     1.0000     800     212\r\n");
    // A 0.02 cm pen is 20 units: the product is formed in single precision.
    EXPECT_EQ(ops().back().penWidth, 20);
}

TEST_F(PlotDevice, NineNineNineKeepsThatCoordinate) {
    begin();
    plot::PlotMoveTo(2.0f, 3.0f);
    plot::PlotDrawTo(999.0f, 5.0f);
    plot::PlotDrawTo(4.0f, 999.0f);
    plot::PlotMoveTo(999.0f, 999.0f);
    plot::PlotDrawTo(999.0f, 999.0f);
    const auto lines = only(ops(), DrawOp::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(near(lines[0].points[1], cm(2, 5), 0));
    EXPECT_TRUE(near(lines[1].points[1], cm(4, 5), 0));
    EXPECT_TRUE(near(lines[2].points[0], cm(4, 5), 0));
    EXPECT_TRUE(near(lines[2].points[1], cm(4, 5), 0));
}

TEST_F(PlotDevice, NonFiniteCoordinatesAreSkippedAndHugeOnesSaturate) {
    begin();
    plot::PlotMoveTo(1.0f, 1.0f);
    plot::PlotDrawTo(std::numeric_limits<float>::quiet_NaN(), 2.0f);
    plot::PlotDrawTo(std::numeric_limits<float>::infinity(), 2.0f);
    EXPECT_EQ(count(ops(), DrawOp::Line), 0);
    EXPECT_EQ(plot::PLOTCURX, 1000);
    plot::PlotDrawTo(1e30f, -1e30f);
    EXPECT_EQ(plot::PLOTCURX, std::numeric_limits<int>::max());
    EXPECT_EQ(plot::PLOTCURY, std::numeric_limits<int>::min());
}

TEST_F(PlotDevice, PenIsCreatedOnlyWhenItChanges) {
    begin();
    plot::PlotPen pen = plot::SelectPlotPen(1, 0.02f, 0);
    EXPECT_EQ(count(ops(), DrawOp::Pen), 0);
    pen = plot::SelectPlotPen(-1, -1.0f, -1);
    EXPECT_EQ(pen.style, 1);
    EXPECT_FLOAT_EQ(pen.width, 0.02f);
    EXPECT_EQ(pen.colour, 0);
    EXPECT_EQ(count(ops(), DrawOp::Pen), 0);

    pen = plot::SelectPlotPen(2, 0.03f, -1);
    EXPECT_EQ(pen.colour, 0);
    ASSERT_EQ(count(ops(), DrawOp::Pen), 1);
    EXPECT_EQ(ops().back().penStyle, platform::PS_DASH);
    EXPECT_EQ(ops().back().penWidth, 30);
    // An unknown style draws solid but is kept as passed; the width ignores
    // the plot factor.
    plot::SetPlotFactor(2.0f);
    pen = plot::SelectPlotPen(7, 0.05f, 192);
    EXPECT_EQ(pen.style, 7);
    EXPECT_EQ(plot::PLOTLINESTYLE, 7);
    EXPECT_EQ(ops().back().penStyle, platform::PS_SOLID);
    EXPECT_EQ(ops().back().penWidth, 50);
    EXPECT_EQ(ops().back().color, 192u);
}

TEST_F(PlotDevice, SymbolDefaultsKeepWhatIsOutOfRange) {
    begin();
    plot::SymbolDefaults d = plot::SetSymbolDefaults(0.27f, -1, 0.0f, -1);
    EXPECT_FLOAT_EQ(d.height, 0.27f);
    EXPECT_EQ(d.colour, 0);
    EXPECT_FLOAT_EQ(d.tick, 0.1f);
    d = plot::SetSymbolDefaults(0.0f, 32768, -0.15f, 4);
    EXPECT_FLOAT_EQ(d.height, 0.27f);
    EXPECT_EQ(plot::PLOTTEXTCOLOUR, 32768);
    EXPECT_FLOAT_EQ(plot::PLOTTICK, -0.15f);  // negative ticks are kept too
    EXPECT_EQ(plot::PLOTSYMSET, 4);
}

TEST_F(PlotDevice, TickOfLengthZeroUsesTheDefault) {
    begin();
    EXPECT_FLOAT_EQ(plot::PlotTick(1.0f, 1.0f, 0.0f, 90.0f), 0.1f);
    EXPECT_FLOAT_EQ(plot::PlotTick(2.0f, 0.0f, 0.5f, -90.0f), 0.5f);
    const auto lines = only(ops(), DrawOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(near(lines[0].points[0], cm(1, 1), 0));
    EXPECT_TRUE(near(lines[0].points[1], cm(1, 1.1), 1));
    EXPECT_TRUE(near(lines[1].points[1], cm(2, -0.5), 1));
}

TEST_F(PlotDevice, PrintedPositionsSnapToHundredthsOfAMillimetre) {
    plot::BeginPlot(dc, 0, 1);
    plot::PlotMoveTo(1.23456f, 0.0f);
    float x = 0.0f, y = 0.0f;
    plot::GetPlotPosition(x, y);
    EXPECT_FLOAT_EQ(x, 1.234f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(PlotDevice, ScaleFactorKeepsTheOriginInPlace) {
    plot::BeginPlot(dc, 0, 1);
    plot::ShiftPlotOrigin(2.0f, -3.0f);
    EXPECT_FLOAT_EQ(plot::SetPlotFactor(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(plot::SetPlotFactor(0.0f), 2.0f);
    plot::PlotMoveTo(0.0f, 0.0f);
    EXPECT_EQ(plot::PLOTCURX, 3000);
    EXPECT_EQ(plot::PLOTCURY, -4000);
    plot::PlotMoveTo(1.0f, 0.0f);
    EXPECT_EQ(plot::PLOTCURX, 5000);
}

struct ArcCase {
    float from, to, step;
    int moves;  // after the move to the centre
    int lines;
};

TEST_F(PlotDevice, ArcsAreDrawnAsChords) {
    const ArcCase cases[] = {
        {0, 0, 10, 1, 37},   // a whole ellipse: 37 points, the first draw of zero length
        {0, 0, 60, 1, 7},    // a hexagon
        {0, 0, -10, 19, 18}, // dashed: moves to the odd points, draws to the even ones
        {90, 0, 30, 1, 4},   // runs from the smaller angle
        {0, 90, 200, 1, 2},  // a step beyond the span: one chord
        {0, 360, 0, 0, 0},   // step 0: nothing
    };
    for (const ArcCase& c : cases) {
        begin();
        plot::PlotArc(5.0f, 5.0f, 2.0f, 1.0f, c.from, c.to, 0.0f, c.step);
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " " << c.step);
        EXPECT_EQ(count(ops(), DrawOp::Move), 1 + c.moves);
        EXPECT_EQ(count(ops(), DrawOp::Line), c.lines);
    }
    // The first point of a whole ellipse is at angle 0, and it closes there.
    begin();
    plot::PlotArc(5.0f, 5.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    const auto lines = only(ops(), DrawOp::Line);
    EXPECT_TRUE(near(lines.front().points[0], lines.front().points[1], 0));
    EXPECT_TRUE(near(lines.front().points[1], cm(7, 5)));
    EXPECT_TRUE(near(lines.back().points[1], cm(7, 5)));
    EXPECT_TRUE(near(lines[9].points[1], cm(5, 6)));  // 90 degrees: the other semi-axis
    // Turned by 90 degrees, the x semi-axis points up.
    begin();
    plot::PlotArc(5.0f, 5.0f, 2.0f, 1.0f, 0.0f, 0.0f, 90.0f, 90.0f);
    EXPECT_TRUE(near(only(ops(), DrawOp::Line).front().points[1], cm(5, 7)));
}

TEST_F(PlotDevice, RectangleRunsRoundItsFourCorners) {
    begin();
    plot::PlotRectangle(1.0f, 2.0f, 4.0f, 3.0f, 0.0f);
    const auto lines = only(ops(), DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    const Point corners[] = {cm(5, 2), cm(5, 5), cm(1, 5), cm(1, 2)};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(lines[i].points[1], corners[i], 0)) << i;
}

TEST_F(PlotDevice, ScaledPolylineDrawsOnePolylinePerRun) {
    begin();
    // Three points, start 10 and 100, scales 0.5 and 0.01 cm per unit.
    const float x[] = {10, 12, 14};
    const float y[] = {100, 300, 200};
    plot::PlotScaledPolyline(x, y, 3, 10.0f, 0.5f, 100.0f, 0.01f);
    const auto polylines = only(ops(), DrawOp::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(count(ops(), DrawOp::Line), 0);
    // From the pen's position after the move, through every point: the
    // first line has zero length and draws nothing.
    const std::vector<Point> expected = {cm(0, 0), cm(0, 0), cm(1, 2), cm(2, 1)};
    ASSERT_EQ(polylines[0].points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(near(polylines[0].points[i], expected[i])) << i;
    // The pen ends on the last point, as after a chain of draws.
    float px = 0.0f, py = 0.0f;
    plot::GetPlotPosition(px, py);
    EXPECT_NEAR(px, 2.0f, 1e-3f);
    EXPECT_NEAR(py, 1.0f, 1e-3f);

    // A missing value leaves a gap: one polyline on each side of it. No
    // points only move to the origin.
    begin();
    const float xg[] = {10, 12, 14, 16};
    const float yg[] = {0, std::numeric_limits<float>::quiet_NaN(), 1, 2};
    plot::PlotScaledPolyline(xg, yg, 4, 10.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(count(ops(), DrawOp::Move), 2);
    ASSERT_EQ(count(ops(), DrawOp::Polyline), 2);
    EXPECT_EQ(only(ops(), DrawOp::Polyline)[1].points.size(), 3u);
    begin();
    plot::PlotScaledPolyline(xg, yg, 0, 10.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(ops().size(), 1u);
    EXPECT_TRUE(near(ops()[0].points[0], cm(0, 0), 0));
}

// The polyline puts its points on the grid as a chain of draws would, the
// keep-coordinate value 999 included.
TEST_F(PlotDevice, ScaledPolylinePlacesPointsLikeDraws) {
    const float x[] = {0.0f, 1.2345f, 999.0f, -3.3f, 7.77f};
    const float y[] = {0.0f, 2.5f, 4.25f, 999.0f, -0.01f};
    begin();
    plot::PlotMoveTo(x[0], y[0]);
    for (int i = 1; i < 5; ++i) plot::PlotDrawTo(x[i], y[i]);
    std::vector<Point> drawn;
    for (const DrawOp& line : only(ops(), DrawOp::Line)) drawn.push_back(line.points[1]);
    begin();
    plot::PlotScaledPolyline(x, y, 5, 0.0f, 1.0f, 0.0f, 1.0f);
    const auto polylines = only(ops(), DrawOp::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    const std::vector<Point> points(polylines[0].points.begin() + 2, polylines[0].points.end());
    ASSERT_EQ(points.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(near(points[i], drawn[i], 0)) << i;
}

TEST_F(PlotDevice, DeviceTextIsPlacedByItsAnchor) {
    begin();
    const platform::Size e = platform::GetTextExtent(dc, "Sample");
    ASSERT_GT(e.cx, 0);
    // Offsets of the text cell's top-left corner from the point.
    const struct {
        int anchor;
        int dx, dy;
    } cases[] = {
        {1, 0, e.cy},           {2, -e.cx / 2, e.cy}, {3, -e.cx, e.cy},    {4, -e.cx, e.cy / 2},
        {5, -e.cx, 0},          {6, -e.cx / 2, 0},    {7, 0, 0},           {8, 0, e.cy / 2},
        {9, -e.cx / 2, e.cy / 2}, {0, 0, e.cy},       {10, 0, e.cy},
    };
    for (const auto& c : cases) {
        clear();
        const int used = plot::PlotDeviceText(2.0f, -3.0f, "Sample   ", c.anchor);
        EXPECT_EQ(used, c.anchor >= 1 && c.anchor <= 9 ? c.anchor : 1);
        const auto texts = only(ops(), DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Sample");
        EXPECT_TRUE(near(texts[0].points[0], {2000 + c.dx, -3000 + c.dy}, 0)) << c.anchor;
        EXPECT_EQ(plot::PLOTCURX, 2000);  // the pen stays at the point
    }
    clear();
    plot::PlotDeviceText(1.0f, 1.0f, "    ", 7);
    EXPECT_EQ(count(ops(), DrawOp::Text), 0);
}

TEST_F(PlotDevice, EndPlotDeletesThePenAndSelectsNothing) {
    begin();
    int flag = 0;
    plot::QueryPlotActive(flag);
    EXPECT_EQ(flag, 1);
    plot::EndPlot();
    EXPECT_EQ(plot::PLOTACTIVE, 0);
    EXPECT_EQ(plot::PLOTPEN, 0);
    EXPECT_EQ(count(ops(), DrawOp::Pen), 0);
    begin();
    flag = -1;
    plot::QueryPlotActive(flag);
    EXPECT_EQ(plot::PLOTACTIVE, 0);
}

}  // namespace

// On a bitmap the polyline sets exactly the pixels of the chain of draws it
// replaces, solid and dashed, with a gap, and with a pen wider than a pixel.
TEST(ScaledPolylinePixels, SameAsAChainOfDraws) {
    constexpr int kCount = 400;
    std::vector<float> x(kCount), y(kCount);
    for (int i = 0; i < kCount; ++i) {
        x[i] = 0.5f + 0.04f * static_cast<float>(i);
        y[i] = 3.0f + 2.5f * std::sin(0.13f * static_cast<float>(i)) + (i % 7 == 0 ? 0.8f : 0.0f);
    }
    y[150] = std::numeric_limits<float>::quiet_NaN();
    auto picture = [&](int style, float width, bool polyline) {
        const platform::Handle dc = platform::CreateMemoryDC(700, 300, 96);
        platform::SetMapMode(dc, platform::MM_HIMETRIC);
        plot::BeginPlot(dc, 0, 0);
        plot::ShiftPlotOrigin(0.0f, -7.5f);
        plot::SelectPlotPen(style, width, 0x0000ff);
        if (polyline) {
            plot::PlotScaledPolyline(x.data(), y.data(), kCount, 0.0f, 1.0f, 0.0f, 1.0f);
        } else {
            bool down = false;
            for (int i = 0; i < kCount; ++i) {
                if (!std::isfinite(y[i])) {
                    down = false;
                    continue;
                }
                if (!down) plot::PlotMoveTo(x[i], y[i]);
                down = true;
                plot::PlotDrawTo(x[i], y[i]);
            }
        }
        plot::EndPlot();
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels = platform::GetBitmapPixels(dc, w, h);
        platform::DeleteDC(dc);
        return pixels;
    };
    for (int style : {1, 2, 3}) {
        const std::vector<std::uint32_t> drawn = picture(style, 0.02f, false);
        EXPECT_EQ(picture(style, 0.02f, true), drawn) << "style " << style;
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), 0xff0000u), 300) << "the red curve was drawn";
    }
    EXPECT_EQ(picture(1, 0.1f, true), picture(1, 0.1f, false)) << "a pen of 4 pixels";
}
