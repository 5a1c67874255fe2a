// The pattern plot: frame, ranges, zoom, axes, grids, curves, marks, labels
// and the information block, on a recording device context.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "display/plot_warning.h"
#include "display/redraw.h"
#include "files/state.h"
#include "fourier/state.h"
#include "pattern_plot_fixture.h"

namespace {

using namespace displaytest;
using platform::rgb;

// Pen colour and width together pick out a curve in the recorded strokes. Width matters for black:
// the main curve is black at 20 and the frame and axes are black at 30. Dark red serves both the
// background and the calculated curve, and teal both the difference curve and the individual
// profiles, so tests on those also rely on drawing order or on which curves are set up.
constexpr platform::ColorRef kBlack = rgb(0, 0, 0);
constexpr platform::ColorRef kGreen = rgb(0, 128, 0);
constexpr platform::ColorRef kOrange = rgb(255, 128, 0);
constexpr platform::ColorRef kNavy = rgb(0, 0, 128);
constexpr platform::ColorRef kDarkRed = rgb(192, 0, 0);
constexpr platform::ColorRef kTeal = rgb(0, 128, 128);
constexpr int kCurveWidth = 20;  // 0.02 cm in logical units
constexpr int kFrameWidth = 30;

// 5 to 80 degrees in steps of 0.02 with a peak on a sloping background.
void setWidePattern() {
    // Points count from 1, hence i - 1: point 1 lies at 5 degrees and point 3751 at 5 + 0.02 *
    // 3750 = 80. The peak top is point 1251 at 30 degrees, with 200 + 60 + 800 = 1060 counts.
    PatternPlotTest::setPattern(3751, 5.0f, 0.02f, [](int i) {
        const float x = 5.0f + 0.02f * static_cast<float>(i - 1);
        return 200.0f + 2.0f * x + 800.0f * std::exp(-(x - 30.0f) * (x - 30.0f) / 0.5f);
    });
}

// 10 to 20 degrees in steps of 0.1: 101 points of value 100 + i.
void setShortPattern() {
    // A value gives away its angle: 12 degrees is point 21 with 121 counts, 15.5 degrees is point
    // 56 with 156. Later tests use these numbers for the height at which a mark must end.
    PatternPlotTest::setPattern(101, 10.0f, 0.1f, [](int i) { return 100.0f + static_cast<float>(i); });
}

TEST_F(PatternPlotTest, FrameOfAn800By600Client) {
    // At 96 pixels per inch, 800 by 600 pixels is 21.1667 by 15.875 cm. The frame takes what is
    // left after 2 cm across and 1.9 cm down, giving 19.1667 by 13.975.
    EXPECT_NEAR(96.0f / 2.54f, 37.795f, 1e-3f);
    EXPECT_NEAR(kFrameW, 19.1667f, 1e-4f);
    EXPECT_NEAR(kFrameH, 13.975f, 1e-4f);
    setWidePattern();
    paint();
    // Frame edges in client pixels, with y negative downwards. The left edge is 1.35 cm * 37.795 =
    // 51.02, so 51; the bottom is -(0.54 + 13.975) * 37.795 = -548.6, so -549.
    EXPECT_EQ(display::PLOTAREA(1), 51);
    EXPECT_EQ(display::PLOTAREA(2), 775);
    EXPECT_EQ(display::PLOTAREA(3), -549);
    EXPECT_EQ(display::PLOTAREA(4), -20);
    EXPECT_FLOAT_EQ(display::XPLOTMIN, 5.0f);
    EXPECT_FLOAT_EQ(display::XPLOTMAX, 80.0f);
    EXPECT_FLOAT_EQ(display::XPLOTLO, 5.0f);
    EXPECT_FLOAT_EQ(display::XPLOTHI, 80.0f);
    // Degrees per pixel: 75 degrees over 19.1667 * 37.795 = 724.4 pixels.
    EXPECT_NEAR(display::PLOTXSTEP, 0.10353f, 1e-5f);

    // Frame and strip in a 0.03 cm black pen, the origin at the frame's corner.
    const std::vector<std::pair<platform::ColorRef, int>> p = pens(ops());
    // Entry 0 is the pen that starts the plot, so the frame's pen is entry 1.
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[1], std::make_pair(kBlack, kFrameWidth));
    // The expected figure is drawn by the same plot routines on its own and then looked for among
    // the painted strokes, so the test fixes position and size without listing each line.
    EXPECT_TRUE(drawsFigure(ops(), alone([] {
        plot::PlotRectangle(0.0f, 0.0f, kFrameW, kFrameH, 0.0f);
        plot::PlotRectangle(0.0f, -0.3f, kFrameW, kFrameH + 0.3f, 0.0f);
    })));
    // Pins down at(), on which the other position checks rest: it takes cm from the frame's lower
    // left corner. The upper right corner must lie 1.35 cm plus the frame width from the left, and
    // 0.54 cm below the top.
    EXPECT_TRUE(near(at(kFrameW, kFrameH), {lib::SaturatingInt(plot::PLOTUNITS * (1.35f + 19.1667f)),
                                            lib::SaturatingInt(plot::PLOTUNITS * -0.54f)}));
}

TEST_F(PatternPlotTest, PrintedFrameIs16By10) {
    setWidePattern();
    display::PRINTING = 1;
    paint();
    EXPECT_TRUE(drawsFigure(ops(), alone([] {
        plot::PlotRectangle(0.0f, 0.0f, 16.0f, 10.0f, 0.0f);
        plot::PlotRectangle(0.0f, -0.3f, 16.0f, 10.3f, 0.0f);
    })));
    // One pixel per cm while printing.
    EXPECT_EQ(display::PLOTAREA(1), 1);
    // With one pixel per cm the edges are the rounded cm values: 1.35 + 16 = 17.35 gives 17,
    // -(0.54 + 10) = -10.54 gives -11, and -0.54 gives -1.
    EXPECT_EQ(display::PLOTAREA(2), 17);
    EXPECT_EQ(display::PLOTAREA(3), -11);
    EXPECT_EQ(display::PLOTAREA(4), -1);
    EXPECT_NEAR(display::PLOTXSTEP, 75.0f / 16.0f, 1e-5f);
    ASSERT_FALSE(console.empty());
    // rfind with position 0 can match only at the start of the line, so this tests the prefix and
    // leaves the numbers after it unchecked.
    EXPECT_EQ(console[0].rfind("pxcm,hres,hsize ", 0), 0u);
}

// One request and the two ranges that come out of it. The drawn axis is rounded outwards while the
// fit range keeps the unrounded limits: 5.2 to 5.8 is drawn as 5 to 6 but fitted as 5.2 to 5.8.
struct RangeCase {
    const char* name;
    int axis;
    int n;
    float first, step;
    float requestLo, requestHi;
    float axisLo, axisHi;    // as drawn, in the axis unit
    float fitLo, fitHi;      // XPLOTLO, XPLOTHI in two-theta
};

TEST_F(PatternPlotTest, AxisRangesAndRounding) {
    // The d and Q limits follow from wavelength 1.5406. For d = 0.7703 / sin(theta), 110 and 140
    // degrees give 0.940 and 0.820, widened to 0.95 and 0.81; the low angle is the high d. For Q,
    // 20 and 80 degrees give 1.416 and 5.243, widened to 1.4 and 5.3. A request of 0..0 asks for
    // the range of the data.
    const RangeCase cases[] = {
        {"zoomed two-theta ends on whole degrees", 1, 3751, 5.0f, 0.02f, 5.2f, 5.8f, 5.0f, 6.0f, 5.2f, 5.8f},
        {"request 0..0 on -5..40 starts at 0", 1, 901, -5.0f, 0.05f, 0.0f, 0.0f, 0.0f, 40.0f, 0.0f, 40.0f},
        {"d ends on hundredths", 2, 601, 110.0f, 0.05f, 0.0f, 0.0f, 0.81f, 0.95f, 110.0f, 140.0f},
        {"d over 20..80", 2, 3001, 20.0f, 0.02f, 0.0f, 0.0f, 1.1f, 4.5f, 20.0f, 80.0f},
        {"Q over 20..80", 3, 3001, 20.0f, 0.02f, 0.0f, 0.0f, 1.4f, 5.3f, 20.0f, 80.0f},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::XAXISMODE = c.axis;
        setPattern(c.n, c.first, c.step, [](int i) { return 100.0f + static_cast<float>(i % 7); });
        // These limits are both input and output: paint() reads the request from them and writes
        // the rounded axis limits back. Each case therefore has to set all four again, or it would
        // start from the previous case's axis.
        display::XPLOTMIN = c.requestLo;
        display::XPLOTMAX = c.requestHi;
        display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        paint();
        EXPECT_NEAR(display::XPLOTMIN, c.axisLo, 1e-6f);
        EXPECT_NEAR(display::XPLOTMAX, c.axisHi, 1e-6f);
        EXPECT_NEAR(display::XPLOTLO, c.fitLo, 2e-3f);
        EXPECT_NEAR(display::XPLOTHI, c.fitHi, 2e-3f);
        // The x axis runs along the bottom of the strip, with its title.
        const float lo = display::XPLOTMIN, hi = display::XPLOTMAX, xs = kFrameW / (hi - lo);
        const int axis = c.axis;
        EXPECT_TRUE(drawsFigure(ops(), alone([=] {
            // The axis belongs to the strip's lower edge, 0.3 cm below the frame, so the expected
            // figure needs its origin moved there first.
            plot::ShiftPlotOrigin(0.0f, -0.3f);
            if (axis == 1) plot::PlotFramedAxis(kFrameW, lo, hi, xs, 0.15f, 0.27f, "2|q");
            if (axis == 2) plot::PlotLabelledAxis(kFrameW, lo, hi, xs, 0.15f, 0.27f, 0.0f, "d (A)");
            if (axis == 3) plot::PlotLabelledAxis(kFrameW, lo, hi, xs, 0.15f, 0.27f, 0.0f, "Q (A\x9c-1\x9c)");
        })));
    }
}

// Two opposite corners of a dragged box in client pixels, y counted down from the top, in either
// order.
struct ZoomCase {
    const char* name;
    int x1, y1, x2, y2;
    bool zooms;
};

TEST_F(PatternPlotTest, ZoomBoxes) {
    const float u = 96.0f / 2.54f;
    const ZoomCase cases[] = {
        {"inside", 200, 100, 400, 300, true},
        {"corners the other way round", 400, 300, 200, 100, true},
        {"wholly right of the frame", 780, 10, 790, 15, false},
        {"wholly above the frame", 100, 2, 300, 10, false},
        {"equal x corners", 300, 100, 300, 300, false},
        {"equal y corners", 200, 150, 400, 150, false},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWidePattern();
        // The previous case may have left zoomed limits behind; zeros bring back the full 5 to 80
        // degrees.
        display::XPLOTMIN = display::XPLOTMAX = display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        // The first paint has to come before the box is set, because the box is converted with the
        // frame and the ranges that this paint leaves behind.
        paint();
        const float ymin = display::YPLOTMIN, ymax = display::YPLOTMAX;
        display::ZOOMBOX(1) = c.x1;
        display::ZOOMBOX(2) = c.y1;
        display::ZOOMBOX(3) = c.x2;
        display::ZOOMBOX(4) = c.y2;
        paint();
        // The box is used up by one paint, whether it zoomed or was refused; otherwise the next
        // repaint would zoom again.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(display::ZOOMBOX(k), 0);
        if (c.zooms) {
            // Pixel 200 is 149 pixels right of the frame edge at 51, or 3.942 cm. At 75 / 19.1667
            // = 3.913 degrees per cm that is 15.43 degrees, so the range starts at 20.43; pixel
            // 400 gives 41.13 in the same way. Swapped corners must lead to the same two limits.
            EXPECT_NEAR(display::XPLOTLO, 5.0f + (200 - 51) / u * 75.0f / kFrameW, 1e-3f);
            EXPECT_NEAR(display::XPLOTHI, 5.0f + (400 - 51) / u * 75.0f / kFrameW, 1e-3f);
            // The y range is clamped to the box: rows 100..300 from the top.
            const float yhi = ymin + (-100 + 549) / u * (ymax - ymin) / kFrameH;
            // Row 100 lies 449 pixels above the frame's bottom edge at 549, which is 11.88 cm. The
            // new maximum may be rounded up from the value there, so it is only bounded: not below
            // the box, yet below the old maximum.
            EXPECT_GE(display::YPLOTMAX, yhi);
            EXPECT_LT(display::YPLOTMAX, ymax);
        } else {
            // A refused box leaves the view as it was. The frame spans 51 to 775 across and 20 to
            // 549 down, so x from 780 and y up to 10 miss it, and equal corners enclose no area.
            EXPECT_FLOAT_EQ(display::XPLOTLO, 5.0f);
            EXPECT_FLOAT_EQ(display::XPLOTHI, 80.0f);
            EXPECT_FLOAT_EQ(display::YPLOTMAX, ymax);
        }
    }
}

TEST_F(PatternPlotTest, ZoomPastTheDataKeepsItsEnd) {
    setWidePattern();
    paint();
    display::ZOOMBOX(1) = 20;  // left of the frame
    display::ZOOMBOX(2) = 100;
    display::ZOOMBOX(3) = 400;
    display::ZOOMBOX(4) = 300;
    paint();
    // Pixel 20 would stand for about 1.8 degrees, before the first point. The lower end stays at
    // the data's 5 degrees while the upper end still follows the box.
    EXPECT_FLOAT_EQ(display::XPLOTLO, 5.0f);
    EXPECT_LT(display::XPLOTHI, 80.0f);
}

TEST_F(PatternPlotTest, GridLines) {
    setWidePattern();
    display::PRINTING = 1;  // a 16 cm axis
    core::XGRID = 1;
    core::YGRID = 1;
    paint();
    const std::vector<DrawOp> drawn = ops();
    auto upright = [&](float xcm) {
        // A grid line must run the full height of the printed frame, 0 to 10 cm, as a single line;
        // a short axis tick at the same place does not match.
        const Point from = at(xcm, 0.0f), to = at(xcm, 10.0f);
        return std::any_of(drawn.begin(), drawn.end(), [&](const DrawOp& op) {
            return op.kind == DrawOp::Line && near(op.points[0], from) && near(op.points[1], to);
        });
    };
    // One degree is 16 / 75 = 0.2133 cm, so the line for 6 degrees stands 0.2133 cm from the left
    // edge.
    for (int v = 6; v <= 80; v += 2) EXPECT_TRUE(upright((v - 5.0f) * 16.0f / 75.0f)) << v;
    // No line at an odd degree, which shows that the spacing is 2 and not 1.
    EXPECT_FALSE(upright((7.0f - 5.0f) * 16.0f / 75.0f));

    int n = 0;
    float first = 0.0f, step = 0.0f;
    // Fills n, first and step, the same division a y axis of this length and range gets. The
    // limits must be read after paint(), which has rounded them by then.
    plot::ChooseAxisTicks(10.0f, display::YPLOTMIN, display::YPLOTMAX, n, first, step);
    ASSERT_GE(n, 1);
    const float ys = 10.0f / (display::YPLOTMAX - display::YPLOTMIN);
    for (int i = 0; i <= n; ++i) {
        // first is an offset from YPLOTMIN, not a count value, so it is scaled without subtracting
        // the minimum. There are n steps and hence n + 1 lines.
        const float y = (static_cast<float>(i) * step + first) * ys;
        const Point from = at(0.0f, y), to = at(16.0f, y);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const DrawOp& op) {
            return op.kind == DrawOp::Line && near(op.points[0], from) && near(op.points[1], to);
        })) << i;
    }
}

TEST_F(PatternPlotTest, LogarithmicScale) {
    core::YAXISMODE = 2;
    // 1000, 10, 0 and -5 in turn: log10 3, 1, and 0 for the last two.
    setPattern(400, 10.0f, 0.05f, [](int i) {
        const float v[] = {1000.0f, 10.0f, 0.0f, -5.0f};
        return v[i % 4];
    });
    paint();
    EXPECT_FLOAT_EQ(display::YPLOTMIN, 0.0f);
    EXPECT_FLOAT_EQ(display::YPLOTMAX, 3.0f);
    const std::vector<Point> ends = lineEnds(strokesInPen(ops(), kBlack, kCurveWidth));
    // One line end for each point, the first included, which lets the ends be matched to the
    // points by index.
    ASSERT_EQ(ends.size(), 400u);
    const int y0 = at(0.0f, 0.0f).y, y1 = at(0.0f, yCm(1.0f)).y, y3 = at(0.0f, kFrameH).y;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const int want[] = {y3, y1, y0, y0};
        // Ends count from 0 and points from 1, hence k + 1: k = 0 is point 1, whose value v[1] =
        // 10 belongs at log10 = 1. The slack of 3 logical units takes up rounding.
        EXPECT_NEAR(ends[k].y, want[(k + 1) % 4], 3) << k;
    }
    const float ys = kFrameH / 3.0f;
    EXPECT_TRUE(drawsFigure(
        ops(), alone([=] { plot::PlotLabelledAxis(kFrameH, 0.0f, 3.0f, ys, 0.15f, 0.27f, -270.0f, "10log(Counts)"); })));
    // The linear title must be gone, so the check above cannot pass with both titles drawn over
    // each other.
    EXPECT_FALSE(drawsFigure(
        ops(), alone([=] { plot::PlotLabelledAxis(kFrameH, 0.0f, 3.0f, ys, 0.15f, 0.27f, -270.0f, "Counts"); })));
}

TEST_F(PatternPlotTest, TransformedPatternDrawsMagnitudes) {
    fourier::FOURIERSTATE = 1;
    // Odd points are 500 and even points -500. With the signs dropped all 200 ends lie at one
    // height; with the signs kept they would alternate.
    setPattern(200, 10.0f, 0.05f, [](int i) { return i % 2 ? 500.0f : -500.0f; });
    paint();
    const std::vector<Point> ends = lineEnds(strokesInPen(ops(), kBlack, kCurveWidth));
    ASSERT_EQ(ends.size(), 200u);
    for (const Point& p : ends) EXPECT_NEAR(p.y, at(0.0f, yCm(500.0f)).y, 3);
}

TEST_F(PatternPlotTest, LinearScaleDrawsCounts) {
    setShortPattern();
    paint();
    const float ys = kFrameH / (display::YPLOTMAX - display::YPLOTMIN);
    const float y0 = display::YPLOTMIN, y1 = display::YPLOTMAX;
    EXPECT_TRUE(drawsFigure(
        ops(), alone([=] { plot::PlotLabelledAxis(kFrameH, y0, y1, ys, 0.15f, 0.27f, -270.0f, "Counts"); })));
}

// Main curve, background (shown for a one-pattern fit with a Chebyshev
// background), one extra pattern, calculated and difference curves, marks.
class CurveTest : public PatternPlotTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the shared setup has to be called by hand,
        // and first, before the curves are added.
        PatternPlotTest::SetUp();
        setShortPattern();
        setColumn(2, 101, 10.0f, 0.1f, [](int) { return 50.0f; });
        // Ten counts below the observed curve, except for point 50, which rises far beyond the
        // scale to show how a value above the axis is handled.
        setColumn(4, 101, 10.0f, 0.1f, [](int i) { return i == 50 ? 5000.0f : 90.0f + static_cast<float>(i); });
        addExtraPattern(1, "/data/run1.xy", 101, 10.0f, 0.1f, [](int) { return 300.0f; });
        multi::PFCHEBORDER = 2;
        display::PLOTSELECT = 4;
        peaks::NPEAKS = 1;
        peaks::PEAKS(1, 1) = 12.0f;
    }
};

TEST_F(CurveTest, OrderAndColoursOfTheCurves) {
    paint();
    const std::vector<std::pair<platform::ColorRef, int>> want = {
        {kBlack, kCurveWidth}, {kBlack, kFrameWidth},   // start, frame and axes
        {kBlack, kCurveWidth},                         // main curve
        {kDarkRed, kCurveWidth},                       // background
        {kGreen, kCurveWidth},                         // extra pattern 1 and its label
        {kDarkRed, kCurveWidth},                       // calculated
        {kTeal, kCurveWidth},                          // difference
        {kGreen, kCurveWidth},                         // peak marks
        {kBlack, kFrameWidth},                         // curve label
    };
    // Comparing the whole list fixes order and number as well as colour. Order is what tells the
    // background from the calculated curve, as both are dark red.
    EXPECT_EQ(pens(ops()), want);
    EXPECT_EQ(core::ICUR, 3);  // pattern minus background after the background curve
}

TEST_F(CurveTest, CurveValues) {
    paint();
    // The scale takes in the extra pattern (300) and the background (50).
    EXPECT_FLOAT_EQ(display::YPLOTMIN, 50.0f);
    // The 5000 counts of the calculated curve do not widen the scale, so that point has to be
    // clamped when drawn.
    EXPECT_FLOAT_EQ(display::YPLOTMAX, 300.0f);
    const int bottom = at(0.0f, 0.0f).y, top = at(0.0f, kFrameH).y;

    std::vector<Point> bkg = lineEnds(strokesInPen(ops(), kDarkRed, kCurveWidth));
    ASSERT_EQ(bkg.size(), 202u);  // background, then the calculated curve
    // The background of 50 equals the axis minimum, so it runs along the frame's lower edge.
    for (int i = 0; i < 101; ++i) EXPECT_NEAR(bkg[i].y, bottom, 3);
    for (int i = 1; i <= 101; ++i) {
        const float calc = i == 50 ? 300.0f : 90.0f + static_cast<float>(i);  // clamped to ymax
        // The background fills entries 0 to 100, so calculated point 1, with 91 counts, is entry
        // 101.
        EXPECT_NEAR(bkg[100 + i].y, at(0.0f, yCm(calc)).y, 3) << i;
    }
    const std::vector<DrawOp> extra = strokesInPen(ops(), kGreen, kCurveWidth);
    const std::vector<Point> extraEnds = lineEnds(extra);
    // More than 101 ends may come back, since the curve's label is stroked in the same pen after
    // it. The first 101 are the curve, at 300 counts and so on the upper edge.
    ASSERT_GE(extraEnds.size(), 101u);
    for (int i = 0; i < 101; ++i) EXPECT_NEAR(extraEnds[i].y, top, 3);

    // Observed - calculated + ymin, not clamped: 60, and -100 where the
    // calculated value was clamped.
    const std::vector<Point> diff = lineEnds(strokesInPen(ops(), kTeal, kCurveWidth));
    ASSERT_EQ(diff.size(), 101u);
    // For an ordinary point (100 + i) - (90 + i) + 50 = 60. For point 50 it is 150 - 300 + 50 =
    // -100, below the frame; with the unclamped 5000 it would be -4800.
    for (int i = 1; i <= 101; ++i)
        EXPECT_NEAR(diff[i - 1].y, at(0.0f, yCm(i == 50 ? -100.0f : 60.0f)).y, 3) << i;
}

TEST_F(CurveTest, NoDifferenceCurveOnTheLogScale) {
    core::YAXISMODE = 2;
    paint();
    // Shows that the other curves were painted, so the missing teal strokes are not just the
    // result of an empty plot.
    EXPECT_FALSE(strokesInPen(ops(), kDarkRed, kCurveWidth).empty());
    EXPECT_TRUE(strokesInPen(ops(), kTeal, kCurveWidth).empty());
}

TEST_F(PatternPlotTest, PeakMarks) {
    setShortPattern();
    // Only 12 and 15.5 lie on the 10 to 20 degree axis. The negative, zero and too large positions
    // between them must be skipped without ending the loop over the peaks.
    const float marked[] = {12.0f, -1.0f, 25.0f, 0.0f, 15.5f};
    peaks::NPEAKS = 5;
    for (int i = 1; i <= 5; ++i) peaks::PEAKS(1, i) = marked[i - 1];
    paint();
    // From the bottom of the strip up to the curve: 121 at 12 degrees, 156 at 15.5.
    const std::vector<DrawOp> marks = strokesInPen(ops(), kGreen, kCurveWidth);
    const std::vector<Point> ends = lineEnds(marks);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(near(marks[0].points[0], at(xCm(12.0f), -0.3f)));
    EXPECT_TRUE(near(ends[0], at(xCm(12.0f), yCm(121.0f))));
    // Each mark takes two entries, its start and its line, so the second mark starts at index 2.
    EXPECT_TRUE(near(marks[2].points[0], at(xCm(15.5f), -0.3f)));
    EXPECT_TRUE(near(ends[1], at(xCm(15.5f), yCm(156.0f))));

    // None on the background curve.
    setColumn(2, 101, 10.0f, 0.1f, [](int i) { return static_cast<float>(i); });
    display::PLOTSELECT = 2;
    paint();
    EXPECT_TRUE(strokesInPen(ops(), kGreen, kCurveWidth).empty());
}

TEST_F(PatternPlotTest, PeakMarksOnTheDAxis) {
    core::XAXISMODE = 2;
    setShortPattern();
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 12.0f;
    paint();
    // Peak positions are stored in two-theta and must be converted for this axis: d = 0.7703 /
    // sin(6 degrees) = 7.369. The divisor 57.29578 turns degrees into radians.
    const float d = 0.5f * 1.5406f / std::sin(12.0f / 2.0f / 57.29578f);
    const std::vector<DrawOp> marks = strokesInPen(ops(), kGreen, kCurveWidth);
    ASSERT_EQ(lineEnds(marks).size(), 1u);
    EXPECT_TRUE(near(marks[0].points[0], at(xCm(d), -0.3f)));
}

// The background column lies on the main grid: alone on the d and Q axes it
// takes column 1's range, not its own empty one.
TEST_F(PatternPlotTest, BackgroundAloneOnTheDAndQAxesTakesTheMainRange) {
    setShortPattern();
    setColumn(2, 101, 10.0f, 0.1f, [](int i) { return 50.0f + static_cast<float>(i); });
    for (int axis : {2, 3}) {
        SCOPED_TRACE(axis);
        core::XAXISMODE = axis;
        display::PLOTSELECT = 2;
        display::XPLOTMIN = display::XPLOTMAX = display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        paint();
        const float lo = axis == 2 ? core::DMIN(1) : core::QMIN(1), hi = axis == 2 ? core::DMAX(1) : core::QMAX(1);
        EXPECT_LE(display::XPLOTMIN, lo);
        EXPECT_GE(display::XPLOTMAX, hi);
        // The fit range stays in two-theta with the low angle first, although d falls as the angle
        // rises.
        EXPECT_NEAR(display::XPLOTLO, 10.0f, 2e-3f);  // in two-theta
        EXPECT_NEAR(display::XPLOTHI, 20.0f, 2e-3f);
        // As the selected curve the background is drawn in the main curve's black pen, not in dark
        // red.
        EXPECT_EQ(lineEnds(strokesInPen(ops(), kBlack, kCurveWidth)).size(), 101u);
    }
}

TEST_F(PatternPlotTest, NonFiniteValuesAreLeftOut) {
    setShortPattern();
    core::PATTERN(1, 30) = std::numeric_limits<float>::quiet_NaN();
    core::PATTERN(1, 60) = std::numeric_limits<float>::infinity();
    core::PATTERN(1, 70) = -std::numeric_limits<float>::infinity();
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        core::YAXISMODE = mode;
        display::XPLOTMIN = display::XPLOTMAX = display::YPLOTMIN = display::YPLOTMAX = 0.0f;
        paint();
        EXPECT_TRUE(std::isfinite(display::YPLOTMIN));
        EXPECT_TRUE(std::isfinite(display::YPLOTMAX));
        // The largest finite value is 201, or 2.30 as a logarithm, so rounding must not go past
        // 300 or 3. An infinite value taken into the scale would break this.
        EXPECT_LE(display::YPLOTMAX, mode == 1 ? 300.0f : 3.0f);
        const std::vector<Point> curve = lineEnds(strokesInPen(ops(), kBlack, kCurveWidth));
        // 101 points less the three that are not finite.
        EXPECT_EQ(curve.size(), 98u);
        for (const Point& q : curve) {
            EXPECT_GE(q.y, at(0.0f, 0.0f).y - 3);
            EXPECT_LE(q.y, at(0.0f, kFrameH).y + 3);
        }
    }
}

// Peak i (2 to 13) at 10.5 + 0.5 i degrees is a Gaussian of FWHM 0.1 and
// height 110 + 8 i, so the top of a drawn profile tells whose it is; peak 1
// lies outside the plotted range. Profiles are drawn over the fit range only.
TEST_F(PatternPlotTest, AtMostTenIndividualProfiles) {
    setShortPattern();
    patternfit::SHOWPROF = 1;
    patternfit::LSMIN2TH = 11.0f;
    patternfit::LSMAX2TH = 18.0f;
    patternfit::NBKGPAR = 0;  // no background under the profiles
    constexpr float kFwhm = 0.1f;
    // Peak height of a Gaussian of unit area: 2 sqrt(ln 2 / pi) / FWHM.
    const float unitAreaHeight = 2.0f * std::sqrt(std::log(2.0f) / std::numbers::pi_v<float>) / kFwhm;
    // Peaks 2 to 13 lie at 11.5 to 17 degrees, all inside the fit range. Peaks 12 and 13 can
    // therefore be missing only because of the limit of ten, and peak 1 at 25 degrees must not use
    // up one of the ten.
    auto position = [](int i) { return i == 1 ? 25.0f : 10.5f + 0.5f * static_cast<float>(i); };
    auto height = [](int i) { return 110.0f + 8.0f * static_cast<float>(i); };
    peaks::NPEAKS = 13;
    for (int i = 1; i <= 13; ++i) {
        peaks::PEAKS(1, i) = position(i);
        // Row 2 holds an area, so the wanted height is divided by that of a unit-area Gaussian,
        // about 9.39 here. Peak 2 of height 126 gets 126 / 9.39 = 13.4.
        peaks::PEAKS(2, i) = height(i) / unitAreaHeight;
        peaks::PEAKS(3, i) = peaks::PEAKS(5, i) = kFwhm;
        peaks::PEAKS(4, i) = peaks::PEAKS(6, i) = 0.0f;
    }
    paint();
    const std::vector<Point> ends = lineEnds(strokesInPen(ops(), kTeal, kCurveWidth));
    ASSERT_FALSE(ends.empty());
    for (const Point& p : ends) {
        EXPECT_GE(p.x, at(xCm(11.0f), 0.0f).x - 3);  // nothing where the profile has no value
        EXPECT_LE(p.x, at(xCm(18.0f), 0.0f).x + 3);
    }
    // Highest profile point within 5 logical units of an angle. Pattern points are about 190 units
    // apart on this axis, so neighbours do not count. Where nothing is drawn it returns the
    // smallest int, which fails the check for a drawn peak and passes the one for a missing peak.
    auto highestAt = [&](float x) {
        int top = std::numeric_limits<int>::min();
        for (const Point& p : ends)
            if (std::abs(p.x - at(xCm(x), 0.0f).x) <= 5) top = std::max(top, p.y);
        return top;
    };
    // The first ten peaks within the plotted range, and no more.
    for (int i = 2; i <= 11; ++i) EXPECT_NEAR(highestAt(position(i)), at(0.0f, yCm(height(i))).y, 3) << i;
    // If drawn, these two would reach 206 and 214 counts; the neighbouring profiles have died away
    // at this distance.
    for (int i : {12, 13}) EXPECT_LT(highestAt(position(i)), at(0.0f, yCm(100.0f)).y) << i;
}

TEST_F(PatternPlotTest, CurveLabels) {
    setShortPattern();
    addExtraPattern(1, "/data/run1.xy", 101, 10.0f, 0.1f, [](int) { return 110.0f; });
    addExtraPattern(2, "C:\\x\\run2.dat", 101, 10.0f, 0.1f, [](int) { return 120.0f; });
    // 26 letters, to be cut to the first 20 in the label. The names before it cover both kinds of
    // path separator and the dropped extension.
    addExtraPattern(3, "/d/abcdefghijklmnopqrstuvwxyz.xy", 101, 10.0f, 0.1f, [](int) { return 130.0f; });
    paint();
    const float w = kFrameW, h = kFrameH;
    EXPECT_TRUE(drawsFigure(ops(), alone([=] { plot::PlotVectorText(w - 0.4f, h - 0.4f, "quartz", 0.378f, 0.0f, 5); })));
    const struct {
        platform::ColorRef colour;
        const char* name;
        float y;
    } labels[] = {{kGreen, "run1", h - 0.94f}, {kOrange, "run2", h - 1.48f}, {kNavy, "abcdefghijklmnopqrst", h - 2.02f}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        const std::string name = l.name;
        const float y = l.y;
        // Searching only the strokes in the curve's own pen proves the label's colour too. Labels
        // step down by 0.54 cm: 0.4, 0.94, 1.48 and 2.02 below the top.
        EXPECT_TRUE(drawsFigure(strokesInPen(ops(), l.colour, kCurveWidth),
                                alone([=] { plot::PlotVectorText(w - 0.4f, y, name, 0.324f, 0.0f, 5); })));
    }

    // The background curve is labelled with its kind.
    setColumn(2, 101, 10.0f, 0.1f, [](int i) { return static_cast<float>(i); });
    display::PLOTSELECT = 2;
    corrections::BKGTYPE = 3;
    paint();
    EXPECT_TRUE(
        drawsFigure(ops(), alone([=] { plot::PlotVectorText(w - 0.4f, h - 0.4f, "Capillary", 0.378f, 0.0f, 5); })));
}

TEST(ExposureTimeText, HoursMinutesSeconds) {
    // Zero parts are left out, and seconds appear only below one hour: 3661 is 1 h, 1 min and 1 s,
    // shown as "1 h 1 min". The space after "min" or "h" stays when nothing follows. An empty line
    // gives "0", but a zero, negative or unreadable one gives no text.
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"", "0"},          {"0", ""},           {"-5", ""},          {"45", "45 s"},
        {"125", "2 min 5 s"}, {"120", "2 min "}, {"5400", "1 h 30 min"}, {"7200", "2 h "},
        {"3661", "1 h 1 min"}, {"  59", "59 s"}, {"abc", ""}, {"60", "1 min "}, {"3600", "1 h "},
    };
    for (const auto& c : cases) EXPECT_EQ(display::ExposureTimeText(c.line), c.text) << c.line;
}

// Fills s with blanks up to n characters. s must not be longer than n, because the unsigned
// difference would wrap round to a huge count.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

TEST_F(PatternPlotTest, InformationBlock) {
    setShortPattern();
    setColumn(2, 101, 10.0f, 0.1f, [](int) { return 10.0f; });
    core::DEPARTMENT = "Dept of Physics";
    core::COMPANY = "Univ";
    core::ADDRESS = "Street 1";
    core::SAMPLE = "quartz sample";
    core::DIFFRACTOMETER = "D8";
    files::GDFINFO(3) = "1-4";
    files::GDFINFO(5) = "AB";
    files::GDFINFO(8) = "125";
    multi::PFRFACTOR = 0.12345f;
    core::COLLDATE = "2024-01-02";
    core::REMARKS = "fine powder";
    // Set together with REMARKS but absent from the expected lines: the remarks take the place of
    // the comment.
    core::COMMENT(1) = "other comment";
    display::PLOTSELECT = 5;
    corrections::CRYSTALLINITY = 45.23f;
    corrections::CRYSTLO = 10.0f;
    corrections::CRYSTHI = 80.0f;
    display::PRINTING = 1;
    paint();
    const std::vector<std::string> want = {
        pad("MORVANE", 24) + "Dept of Physics",
        pad("", 24) + "Univ",
        pad("", 24) + "Street 1",
        pad("Sample:", 25) + "quartz sample",
        pad("Diffractometer:", 25) + "D8",
        pad("Scan numbers:", 25) + "1-4",
        pad("Operator:", 26) + "AB",
        pad("Exposure time:", 25) + "2 min 5 s",
        pad("Profile R-value:", 25) + " 0.12345",
        pad("Pattern file:", 25) + "/data/quartz.xy",
        pad("Data collection date:", 25) + "2024-01-02",
        pad("Remarks:", 25) + "fine powder",
        pad("Crystallinity:", 25) + " 45.23 ( 10.00- 80.00)",
    };
    const std::vector<DrawOp> t = textOps(ops());
    ASSERT_EQ(t.size(), want.size());
    // Lines are 0.6 cm apart, with another 1 cm after the three header lines: -2.6, -3.2, -3.8,
    // then -5.4.
    float y = -2.6f;
    for (std::size_t k = 0; k < t.size(); ++k) {
        EXPECT_EQ(t[k].text, want[k]);
        EXPECT_TRUE(near(t[k].points[0], at(0.0f, y))) << k;  // top left at x = 0
        y -= 0.6f;
        if (k == 2) y -= 1.0f;
    }
    EXPECT_EQ(core::ICUR, 3);
}

TEST_F(PatternPlotTest, InformationBlockOfABarePattern) {
    const struct {
        const char* dir;
        const char* file;
        const char* shown;
    } cases[] = {
        {"/a/very/long/directory/name/here/", "file12.xy", "/a/very/long/directory/name/here/file12.xy"},  // 42
        {"/a/very/long/directory/name/here/", "file123.xy", "file123.xy"},                                  // 43
    };
    setShortPattern();
    for (const auto& c : cases) {
        // The directory has 33 characters. With a name of 9 the path is 42 long and shown whole;
        // with a name of 10 it is 43 and only the file name remains.
        core::DIR = c.dir;
        core::FILENAME = c.file;
        paint();
        std::vector<std::string> texts;
        for (const DrawOp& op : textOps(ops())) texts.push_back(op.text);
        // The blank header lines draw no text.
        EXPECT_EQ(texts, (std::vector<std::string>{"MORVANE", pad("Exposure time:", 25) + "0",
                                                   pad("Pattern file:", 25) + c.shown}));
    }
}

TEST_F(PatternPlotTest, TooFewPointsWarnsOncePerRequest) {
    setWidePattern();
    paint();
    const int drawnOps = static_cast<int>(ops().size());
    ASSERT_GT(drawnOps, 100);
    display::ShowPatternPlot();
    // Points are 0.02 apart, so 9.98 and 10.02 fall just outside and a single point is left, too
    // few for a curve.
    display::XPLOTMIN = 9.99f;  // holds the point at 10 alone
    display::XPLOTMAX = 10.01f;
    const float xlo = display::XPLOTLO;
    // The reply has to be set up before paint(), which opens the message box while it runs.
    platform::intercept::AnswerBox(platform::IDOK);
    paint();
    ASSERT_EQ(platform::intercept::Boxes().size(), 1u);
    EXPECT_EQ(platform::intercept::Boxes()[0].caption, "Warning");
    EXPECT_EQ(platform::intercept::Boxes()[0].text, "Too few points to plot");
    EXPECT_EQ(pens(ops()).size(), 1u);  // only BeginPlot's pen: nothing drawn
    EXPECT_EQ(strokes(ops()).size(), 0u);
    EXPECT_FLOAT_EQ(display::XPLOTMIN, 9.99f);  // the old limits stay
    EXPECT_FLOAT_EQ(display::XPLOTLO, xlo);

    // No reply is set up this time, since no box may open. A window repainted again and again
    // would otherwise repeat the warning each time.
    paint();  // the same state again: silent
    EXPECT_EQ(platform::intercept::Boxes().size(), 1u);

    display::XPLOTMIN = 10.01f;  // panned: a new request, 10.02 alone
    display::XPLOTMAX = 10.03f;
    platform::intercept::AnswerBox(platform::IDOK);
    paint();
    EXPECT_EQ(platform::intercept::Boxes().size(), 2u);

    display::PRINTING = 1;  // every printed page warns
    platform::intercept::AnswerBox(platform::IDOK);
    paint();
    EXPECT_EQ(platform::intercept::Boxes().size(), 3u);
}

TEST_F(PatternPlotTest, EmptyColumnDrawsNothing) {
    // Marker values: an empty column must end the paint before the frame is computed or the zoom
    // box is used up, so both have to survive.
    display::PLOTAREA(1) = 7;
    display::ZOOMBOX(1) = 5;
    paint();
    EXPECT_TRUE(ops().empty());
    EXPECT_EQ(display::PLOTAREA(1), 7);
    EXPECT_EQ(display::ZOOMBOX(1), 5);
    // The curve selection is made all the same.
    display::PLOTSELECT = 3;
    paint();
    EXPECT_EQ(core::ICUR, 3);
}

TEST_F(PatternPlotTest, EmptyRoundedRangeWritesItsLimits) {
    setPattern(3, 0.0f, 0.0f, [](int i) { return static_cast<float>(i); });  // every point at 0 degrees
    // With all points at one angle the rounded limits coincide and give no width to scale by. The
    // non-zero request makes it visible that the limits are not overwritten.
    display::XPLOTMIN = 1.0f;
    paint();
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "    0.0000    0.0000\r\n");
    EXPECT_EQ(strokes(ops()).size(), 0u);
    EXPECT_FLOAT_EQ(display::XPLOTMIN, 1.0f);  // limits kept
}

}  // namespace

// The d and Q titles sit below their labels, and the frame leaves room for
// them: nothing is drawn below the bottom of the client area.
TEST_F(PatternPlotTest, DAndQTitlesStayInsideTheWindow) {
    const float clientHeight = static_cast<float>(kHeight) / (96.0f / 2.54f);  // cm
    for (int axis : {1, 2, 3}) {
        SCOPED_TRACE(axis);
        core::XAXISMODE = axis;
        setShortPattern();
        paint();
        // The client's lower edge in cm below the frame: the full height less the 0.54 cm top
        // margin and the frame. A 13.975 cm frame leaves 15.875 - 0.54 - 13.975 = 1.36 cm for
        // labels and title.
        const int bottom = at(0.0f, -(clientHeight - 0.54f - frameH())).y;
        // Logical y is 0 at the top and negative below, so the lowest stroke is the minimum.
        int lowest = 0;
        for (const DrawOp& op : ops()) {
            if (op.kind != DrawOp::Line && op.kind != DrawOp::Polyline) continue;  // strokes, not the erased client
            for (const Point& q : op.points) lowest = std::min(lowest, q.y);
        }
        EXPECT_GE(lowest, bottom);
    }
}
