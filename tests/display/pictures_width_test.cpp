#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/polynomial_fit.h"
#include "display/width_plot.h"
#include "pictures_fixture.h"

namespace {

using namespace picturetest;

constexpr platform::ColorRef kBlack = 0;
constexpr platform::ColorRef kRed = platform::rgb(192, 0, 0);
constexpr platform::ColorRef kBlue = platform::rgb(0, 0, 128);
constexpr int kMarkerHalf = 90;  // half of 0.1809 cm in printed units

// Printed: the frame is 16 by 12 cm with its lower left corner at
// (1 + 1.62, -1 - (12 + 1.485)) cm on the page.
constexpr double kFrameX = 2.62;
constexpr double kFrameY = -14.485;
constexpr float kW = 16.0f;
constexpr float kH = 12.0f;

class WidthPlot : public PictureTest {
protected:
    // Five peaks whose FWHM follows u tan^2 + v tan + w exactly.
    void cagliotiPeaks() {
        const float twoTheta[] = {21.3f, 45.0f, 67.5f, 90.0f, 118.7f};
        for (int i = 0; i < 5; ++i) {
            const float t = std::tan(twoTheta[i] / 2.0f / 57.29578f);
            setPeak(i + 1, twoTheta[i], 1000.0f, std::sqrt(u * t * t + v * t + w));
        }
    }
    void paint(int kind) {
        display::WIDTHPLOTKIND = kind;
        display::PRINTING = 1;
        platform::ClearRecordedOps(dc);
        display::DrawWidthPlot(dc);
    }
    Point framePoint(float x, float y) const {
        const float sx = kW / (display::XPLOTMAX - display::XPLOTMIN);
        const float sy = kH / (display::YPLOTMAX - display::YPLOTMIN);
        return paper(kFrameX + (x - display::XPLOTMIN) * sx, kFrameY + (y - display::YPLOTMIN) * sy);
    }
    // The fit the plot should make through the mean values.
    std::vector<float> fitMeans(int kind) const {
        std::vector<float> x, y;
        for (int i = 1; i <= peaks::NPEAKS; ++i) {
            const float t = peaks::PEAKS(1, i);
            x.push_back(kind == 1 ? std::tan(t / 2.0f / 57.29578f) : t);
            const float m = peaks::PEAKS(kind + 2, i);
            y.push_back(kind == 1 ? m * m : m);
        }
        std::vector<float> c(3, 0.0f);
        EXPECT_EQ(core::FitPlotPolynomial(x.data(), y.data(), peaks::NPEAKS, c.data(), 3), 0);
        return c;
    }
    bool drewText(const std::string& text) const {
        return containsRun(ops(), vectorTextAlone(graph, 1.62f, -(kH + 1.485f), 0.27f, kH - 0.27f, text, 0.324f,
                                                  0.0f, 7));
    }
    float u = 0.01f, v = -0.005f, w = 0.003f;
};

TEST_F(WidthPlot, TooFewPeaksOnlyWarn) {
    for (int n : {0, 1}) {
        peaks::NPEAKS = 0;
        if (n == 1) setPeak(1, 30.0f, 100.0f, 0.1f);
        platform::intercept::AnswerBox(platform::IDOK);
        plot::PLOTACTIVE = 0;
        paint(1);
        EXPECT_TRUE(ops().empty()) << n;
        EXPECT_EQ(plot::PLOTACTIVE, 0) << "plotting was started with " << n << " peaks";
        ASSERT_FALSE(platform::intercept::Boxes().empty());
        EXPECT_EQ(platform::intercept::Boxes().back().caption, "Warning");
        EXPECT_EQ(platform::intercept::Boxes().back().text, "Too few points to plot");
    }
}

TEST_F(WidthPlot, ScreenFrameAndTitle) {
    core::FILEBASE = "quartz";
    cagliotiPeaks();
    display::WIDTHPLOTKIND = 1;
    display::DrawWidthPlot(dc);
    EXPECT_EQ(display::PLOTAREA(1), 61);
    EXPECT_EQ(display::PLOTAREA(2), 759);
    EXPECT_EQ(display::PLOTAREA(3), -554);
    EXPECT_EQ(display::PLOTAREA(4), -56);
    const std::vector<std::string> t = texts(ops());
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0].substr(0, 11), "quartz     ");
    EXPECT_EQ(t[0].size(), 11u + 18u);  // YYYY-MM-DD   hh:mm
    EXPECT_EQ(t[0][11 + 4], '-');
}

TEST_F(WidthPlot, XAxisRunsOverWholeDegrees) {
    struct Case {
        float lo, hi, xmin, xmax;
    };
    for (const Case& c : {Case{21.3f, 118.7f, 20.0f, 120.0f}, Case{2.35f, 8.72f, 2.0f, 9.0f}}) {
        peaks::NPEAKS = 0;
        setPeak(1, c.lo, 100.0f, 0.1f);
        setPeak(2, (c.lo + c.hi) / 2.0f, 100.0f, 0.12f);
        setPeak(3, c.hi, 100.0f, 0.2f);
        paint(1);
        EXPECT_FLOAT_EQ(display::XPLOTMIN, c.xmin) << c.lo;
        EXPECT_FLOAT_EQ(display::XPLOTMAX, c.xmax) << c.hi;
    }
}

TEST_F(WidthPlot, FwhmPointsHalvesCurveAndCoefficients) {
    cagliotiPeaks();
    // Peak 1 has no split value: no red point, a blue one at twice its mean.
    // Peak 2's low-angle half is so wide that nothing is left for the other.
    // Peaks 3 to 5 are split: both halves.
    const float mean2 = peaks::PEAKS(3, 2);
    peaks::PEAKS(5, 2) = 2.0f * mean2 + 0.01f;
    for (int i = 3; i <= 5; ++i) peaks::PEAKS(5, i) = 0.8f * peaks::PEAKS(3, i);
    paint(1);

    EXPECT_FLOAT_EQ(display::XPLOTMIN, 20.0f);
    EXPECT_FLOAT_EQ(display::XPLOTMAX, 120.0f);
    // Black means of every peak, in list order.
    const std::vector<Point> means = markerCentres(penRun(ops(), kBlack, 2), kMarkerHalf);
    ASSERT_EQ(means.size(), 5u);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(near(means[i - 1], framePoint(peaks::PEAKS(1, i), peaks::PEAKS(3, i))));
    const std::vector<Point> red = markerCentres(penRun(ops(), kRed), kMarkerHalf);
    ASSERT_EQ(red.size(), 4u);
    EXPECT_TRUE(near(red[0], framePoint(peaks::PEAKS(1, 2), peaks::PEAKS(5, 2))));
    EXPECT_TRUE(near(red[1], framePoint(peaks::PEAKS(1, 3), peaks::PEAKS(5, 3))));
    const std::vector<Point> blue = markerCentres(penRun(ops(), kBlue), kMarkerHalf);
    ASSERT_EQ(blue.size(), 4u);
    EXPECT_TRUE(near(blue[0], framePoint(peaks::PEAKS(1, 1), 2.0f * peaks::PEAKS(3, 1))));
    EXPECT_TRUE(near(blue[1], framePoint(peaks::PEAKS(1, 3), 1.2f * peaks::PEAKS(3, 3))));
    // Every point enters the y range.
    EXPECT_GE(display::YPLOTMAX, 2.0f * mean2 + 0.01f);

    // The Caglioti fit through the means, its line in the frame's corner.
    const std::vector<float> c = fitMeans(1);
    EXPECT_NEAR(c[2], u, 1e-5);
    EXPECT_NEAR(c[1], v, 1e-5);
    EXPECT_NEAR(c[0], w, 1e-5);
    EXPECT_EQ(display::WidthCoefficientText(1, c.data()), "u = 0.01000 v =-0.00500 w = 0.00300");
    EXPECT_TRUE(drewText(display::WidthCoefficientText(1, c.data())));
    EXPECT_FALSE(drewText("u = 0.01000 v =-0.00500 w = 0.00301"));

    // The curve: 200 points across the frame, the FWHM of the fit, clamped.
    const std::vector<DrawOp> last = penRun(ops(), kBlack, 3);
    const std::vector<DrawOp> lines = only(last, DrawOp::Line);
    ASSERT_GE(lines.size(), 200u);
    const std::vector<DrawOp> curve(lines.end() - 200, lines.end());
    EXPECT_TRUE(near(curve.front().points[1], framePoint(20.0f, std::sqrt(w + v * std::tan(10.0f / 57.29578f) +
                                                                           u * std::pow(std::tan(10.0f / 57.29578f), 2))), 3));
    EXPECT_NEAR(curve.back().points[1].x, paper(kFrameX + kW, 0).x, 2);
    for (const DrawOp& op : curve) {
        EXPECT_GE(op.points[1].y, paper(0, kFrameY).y - 1);
        EXPECT_LE(op.points[1].y, paper(0, kFrameY + kH).y + 1);
    }
}

TEST_F(WidthPlot, ShapeQuadraticAndGammaText) {
    const float twoTheta[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f};
    for (int i = 0; i < 6; ++i) {
        const float x = twoTheta[i];
        setPeak(i + 1, x, 500.0f, 0.1f, 0.3f + 0.004f * x - 0.00002f * x * x, 0.0f, 0.5f);
    }
    paint(2);
    const std::vector<float> c = fitMeans(2);
    EXPECT_NEAR(c[0], 0.3f, 1e-3);
    EXPECT_NEAR(c[1], 0.004f, 1e-4);
    EXPECT_NEAR(c[2], -0.00002f, 1e-6);
    EXPECT_EQ(display::WidthCoefficientText(2, c.data()).substr(0, 6), "|g1 = ");
    EXPECT_TRUE(drewText(display::WidthCoefficientText(2, c.data())));
    // Shape row 6 is the low-angle half: red at 0.5, blue at 2 eta - 0.5 where positive.
    const std::vector<Point> red = markerCentres(penRun(ops(), kRed), kMarkerHalf);
    ASSERT_EQ(red.size(), 6u);
    EXPECT_TRUE(near(red[0], framePoint(20.0f, 0.5f)));
    const std::vector<Point> blue = markerCentres(penRun(ops(), kBlue), kMarkerHalf);
    EXPECT_EQ(blue.size(), 6u);
}

TEST_F(WidthPlot, FailedFitDrawsThePointsAlone) {
    // No fit, so no curve and no coefficients: three peaks for three terms,
    // or four peaks at one angle, whose normal system is singular.
    struct Case {
        std::vector<float> twoTheta;
    };
    for (const Case& c : {Case{{20.0f, 50.0f, 80.0f}}, Case{{40.0f, 40.0f, 40.0f, 40.0f}}}) {
        peaks::NPEAKS = 0;
        for (std::size_t i = 0; i < c.twoTheta.size(); ++i)
            setPeak(static_cast<int>(i) + 1, c.twoTheta[i], 100.0f, 0.1f + 0.01f * static_cast<float>(i));
        for (int kind : {1, 2}) {
            paint(kind);
            EXPECT_EQ(markerCentres(penRun(ops(), kBlack, 2), kMarkerHalf).size(), c.twoTheta.size()) << kind;
            EXPECT_TRUE(penRun(ops(), kBlack, 3).empty()) << c.twoTheta.size() << " peaks, kind " << kind;
            EXPECT_EQ(plot::PLOTACTIVE, 0);
        }
    }
}

TEST_F(WidthPlot, PrintedFrameIsAtMost16By12) {
    cagliotiPeaks();
    paint(1);
    // The frame pen's first run starts with the rectangle.
    const std::vector<DrawOp> frame = penRun(ops(), kBlack, 1);
    ASSERT_GE(frame.size(), 5u);
    EXPECT_TRUE(near(frame[0].points[0], paper(kFrameX, kFrameY)));
    EXPECT_TRUE(near(frame[2].points[1], paper(kFrameX + kW, kFrameY + kH)));
    EXPECT_EQ(console.size(), 1u);  // the plotting library's device line
}

}  // namespace
