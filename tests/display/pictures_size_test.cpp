/*
 * Checks the crystallite size plot and the Williamson-Hall plot by painting them into a recording
 * context and comparing the recorded strokes with positions worked out here. Each painting test
 * enters peaks, and where needed the instrument settings, then calls paint and looks at markers,
 * lines or text. The axis limits are shared state which the paint leaves in display, so expected
 * positions can only be computed after it. Two tests call the width and size formulas directly,
 * without painting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/polynomial_fit.h"
#include "display/size_plot.h"
#include "display/width_plot.h"
#include "pictures_fixture.h"

namespace {

using namespace picturetest;

constexpr platform::ColorRef kBlack = 0;
constexpr int kMarkerHalf = 90;
// 1 + 1.62 cm across and -(1 + 12 + 1.485) cm down, the lower left corner of the frame.
constexpr double kFrameX = 2.62;  // printed frame corner, as in the width plot
constexpr double kFrameY = -14.485;
constexpr float kW = 16.0f;
constexpr float kH = 12.0f;
constexpr float kLambda = 1.5406f;

class SizePlot : public PictureTest {
protected:
    // Kind 1 plots sizes, kind 2 Williamson-Hall. Printing fixes the frame at 16 by 12 cm, which
    // the constants above rely on, and clearing the record keeps an earlier paint out of the
    // checks.
    void paint(int kind) {
        display::WIDTHPLOTKIND = kind;
        display::PRINTING = 1;
        platform::ClearRecordedOps(dc);
        display::DrawSizePlot(dc);
    }
    // Maps plot values to the page with the limits of the latest paint, so call it after paint.
    Point framePoint(float x, float y) const {
        const float sx = kW / (display::XPLOTMAX - display::XPLOTMIN);
        const float yr = display::YPLOTMAX - display::YPLOTMIN;
        // With all sizes 0 the y range is empty. A scale of 0 then puts the points on the lower
        // edge instead of dividing by zero.
        const float sy = yr != 0.0f ? kH / yr : 0.0f;
        return paper(kFrameX + (x - display::XPLOTMIN) * sx, kFrameY + (y - display::YPLOTMIN) * sy);
    }
    // The markers and the line through them share one pen run, so lastLines also returns the
    // marker outlines; the mean or fitted line is at its end.
    std::vector<Point> markers() const { return markerCentres(penRun(ops(), kBlack, 2), kMarkerHalf); }
    // The last line drawn: the mean line or the fitted line.
    std::vector<DrawOp> lastLines() const { return only(penRun(ops(), kBlack, 2), DrawOp::Line); }
    // Vector text is recorded as strokes, not characters. The same text is therefore drawn alone,
    // 0.27 cm inside the frame's top left corner, and its strokes are looked for in the paint.
    bool drewText(const std::string& text) const {
        return containsRun(ops(), vectorTextAlone(graph, 1.62f, -(kH + 1.485f), 0.27f, kH - 0.27f, text, 0.324f,
                                                  0.0f, 7));
    }
};

TEST_F(SizePlot, InstrumentalWidthModels) {
    struct Case {
        int mode;
        float twoTheta, expected;
    };
    peaks::INSTMINHW = 0.1f;
    peaks::INSTUVW(1) = 0.02f;
    peaks::INSTUVW(2) = -0.01f;
    peaks::INSTUVW(3) = 0.005f;
    // Coefficients rise in power of two-theta: at 40 degrees they give 0.05 + 0.04 + 0.016 +
    // 0.0064 = 0.1124.
    peaks::INSTPOLY(1) = 0.05f;
    peaks::INSTPOLY(2) = 0.001f;
    peaks::INSTPOLY(3) = 1e-5f;
    peaks::INSTPOLY(4) = 1e-7f;
    // Caglioti's formula takes the tangent of theta, half of two-theta; 57.29578 turns degrees
    // into radians.
    const float t = std::tan(30.0f / 2.0f / 57.29578f);
    for (const Case& c : {Case{1, 30.0f, 0.1f}, Case{0, 80.0f, 0.1f},
                          Case{2, 30.0f, std::sqrt(0.02f * t * t - 0.01f * t + 0.005f)},
                          Case{3, 40.0f, 0.05f + 0.04f + 0.016f + 0.0064f}, Case{4, 40.0f, 0.1124f}}) {
        peaks::INSTMODE = c.mode;
        EXPECT_NEAR(display::InstrumentalWidth(c.twoTheta), c.expected, 1e-6) << c.mode;
    }
    // A Caglioti radicand below zero gives no real width: 0, never NaN.
    peaks::INSTMODE = 2;
    peaks::INSTUVW(3) = -0.5f;
    EXPECT_EQ(display::InstrumentalWidth(30.0f), 0.0f);
}

TEST_F(SizePlot, ScherrerSizes) {
    // K lambda / (beta cos(theta)) with beta in radians: 1.5406 / (0.0017453 * 0.96593) = 913.84.
    // The width passed in is already less the instrument's.
    EXPECT_NEAR(display::ScherrerSize(30.0f, 0.2f - 0.1f, 1.0f, kLambda), 913.84f, 0.02f);
    EXPECT_NEAR(display::ScherrerSize(30.0f, 0.1f, 0.9f, kLambda), 0.9f * 913.84f, 0.02f);
    // A width of zero or less has no finite positive size and yields 0.
    EXPECT_EQ(display::ScherrerSize(30.0f, 0.0f, 1.0f, kLambda), 0.0f);
    EXPECT_EQ(display::ScherrerSize(30.0f, -0.05f, 1.0f, kLambda), 0.0f);
}

TEST_F(SizePlot, SizesMeanLineAndNarrowPeak) {
    peaks::INSTMODE = 1;
    peaks::INSTMINHW = 0.1f;
    // List order is not two-theta order: the mean line joins the first and
    // the last peak of the list. Peak 3 is narrower than the instrument.
    setPeak(1, 60.0f, 100.0f, 0.2f);
    setPeak(2, 30.0f, 100.0f, 0.2f);
    setPeak(3, 45.0f, 100.0f, 0.05f);
    paint(1);
    const float s1 = display::ScherrerSize(60.0f, 0.1f, 1.0f, kLambda);
    const float s2 = display::ScherrerSize(30.0f, 0.1f, 1.0f, kLambda);
    const std::vector<Point> m = markers();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(near(m[0], framePoint(60.0f, s1)));
    EXPECT_TRUE(near(m[1], framePoint(30.0f, s2)));
    EXPECT_TRUE(near(m[2], framePoint(45.0f, 0.0f)));
    // The narrow peak counts in the mean with its size 0: (1019.3 + 913.8 + 0) / 3 = 644.4.
    const float mean = (s1 + s2 + 0.0f) / 3.0f;
    const std::vector<DrawOp> line = lastLines();
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(near(line.back().points[0], framePoint(60.0f, mean)));
    EXPECT_TRUE(near(line.back().points[1], framePoint(45.0f, mean)));
    // The x axis is the rounded range itself, not whole degrees.
    EXPECT_FLOAT_EQ(display::XPLOTMIN, 30.0f);
    EXPECT_FLOAT_EQ(display::XPLOTMAX, 60.0f);
}

TEST_F(SizePlot, SizeAxisIsNotRoundedToWholeDegrees) {
    setPeak(1, 2.35f, 100.0f, 0.3f);
    setPeak(2, 5.0f, 100.0f, 0.3f);
    setPeak(3, 8.72f, 100.0f, 0.3f);
    paint(1);
    // Limits go outward to tenths here, 2.35 to 2.3 and 8.72 to 8.8, where the width plot would
    // take 2 and 9.
    EXPECT_FLOAT_EQ(display::XPLOTMIN, 2.3f);
    EXPECT_FLOAT_EQ(display::XPLOTMAX, 8.8f);
}

TEST_F(SizePlot, AllSizesZeroLieOnTheLowerEdge) {
    setPeak(1, 20.0f, 100.0f, 0.05f);
    setPeak(2, 40.0f, 100.0f, 0.08f);
    paint(1);
    EXPECT_EQ(display::YPLOTMIN, 0.0f);
    EXPECT_EQ(display::YPLOTMAX, 0.0f);
    // Only y is compared, so the x given to paper does not matter.
    for (const Point& p : markers()) EXPECT_EQ(p.y, paper(0, kFrameY).y);
    const DrawOp meanLine = lastLines().back();
    EXPECT_EQ(meanLine.points[0].y, paper(0, kFrameY).y);
    EXPECT_EQ(meanLine.points[1].y, paper(0, kFrameY).y);
}

TEST_F(SizePlot, WilliamsonHallSizeAndStrain) {
    // beta cos(theta) = lambda / D + 4 strain sin(theta), D = 500 A, strain 0.002.
    peaks::INSTMODE = 1;
    peaks::INSTMINHW = 0.05f;
    peaks::SCHERRERK = 0.9f;  // not applied to the Williamson-Hall size
    const float twoTheta[] = {20.0f, 35.0f, 50.0f, 70.0f, 95.0f, 120.0f};
    std::vector<float> x, y;
    for (int i = 0; i < 6; ++i) {
        const float th = twoTheta[i] / 2.0f / 57.29578f;
        const float bc = kLambda / 500.0f + 0.002f * 4.0f * std::sin(th);
        // Inverts the plot's correction: beta in degrees plus the instrument width. At 20 degrees
        // bc is 0.00447, beta 0.260 and the stored width 0.310.
        setPeak(i + 1, twoTheta[i], 100.0f, 0.05f + bc / std::cos(th) * 57.29578f);
        x.push_back(4.0f * std::sin(th));
        y.push_back((peaks::PEAKS(3, i + 1) - 0.05f) * std::cos(th) / 57.29578f);
    }
    paint(2);
    const std::vector<Point> m = markers();
    ASSERT_EQ(m.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(m[i], framePoint(x[i], y[i]))) << i;

    // The intercept c[0] is lambda / D and the slope c[1] the strain, since x is already 4
    // sin(theta).
    float c[2] = {0.0f, 0.0f};
    ASSERT_EQ(core::FitPlotPolynomial(x.data(), y.data(), 6, c, 2), 0);
    EXPECT_NEAR(kLambda / c[0], 500.0f, 0.5f);
    EXPECT_NEAR(c[1], 0.002f, 1e-6f);
    const std::string text = display::WilliamsonHallText(c[0], c[1], kLambda);
    EXPECT_EQ(text.substr(0, 6), "Size =");
    // Characters 6 to 13 hold the size and are skipped, as the fitted value may differ from 500.0
    // in its last digit.
    EXPECT_EQ(text.substr(14), " (A)  Strain =0.002000");
    EXPECT_TRUE(drewText(text));
    EXPECT_EQ(display::WilliamsonHallText(kLambda / 500.0f, 0.002f, kLambda), "Size =   500.0 (A)  Strain =0.002000");
    // The fitted line: 200 points over the x axis, after the markers.
    const std::vector<DrawOp> line = lastLines();
    ASSERT_GE(line.size(), 200u);
    EXPECT_TRUE(near(line.back().points[1], framePoint(display::XPLOTMAX, c[0] + c[1] * display::XPLOTMAX), 3));
}

TEST_F(SizePlot, WilliamsonHallEdgeCases) {
    // A non-positive intercept gives the size 0.
    EXPECT_EQ(display::WilliamsonHallText(-0.001f, 0.0015f, kLambda), "Size =     0.0 (A)  Strain =0.001500");
    EXPECT_EQ(display::WilliamsonHallText(0.0f, 0.0f, kLambda), "Size =     0.0 (A)  Strain =0.000000");
    // Two peaks: no fit, so the points stand alone without line or text.
    peaks::INSTMINHW = 0.1f;
    setPeak(1, 30.0f, 100.0f, 0.05f);  // a negative corrected width is kept
    setPeak(2, 60.0f, 100.0f, 0.3f);
    // The fit needs more points than its two coefficients, so two peaks are not enough.
    paint(2);
    const std::vector<Point> m = markers();
    ASSERT_EQ(m.size(), 2u);
    // Unlike the Scherrer size, a negative width is not set to 0, so the y axis must reach below
    // zero.
    EXPECT_LT(display::YPLOTMIN, 0.0f);
    EXPECT_TRUE(near(m[0], framePoint(4.0f * std::sin(15.0f / 57.29578f),
                                      -0.05f * std::cos(15.0f / 57.29578f) / 57.29578f)));
    EXPECT_TRUE(lastLines().size() == 12u);  // the two markers' outlines only
}

TEST_F(SizePlot, TooFewPeaksOnlyWarn) {
    setPeak(1, 30.0f, 100.0f, 0.2f);
    // The answer has to be waiting before the paint, which raises the warning box.
    platform::intercept::AnswerBox(platform::IDOK);
    paint(1);
    EXPECT_TRUE(ops().empty());
    ASSERT_EQ(platform::intercept::Boxes().size(), 1u);
    EXPECT_EQ(platform::intercept::Boxes()[0].caption, "Warning");
    EXPECT_EQ(platform::intercept::Boxes()[0].text, "Too few points to plot");
}

}  // namespace
