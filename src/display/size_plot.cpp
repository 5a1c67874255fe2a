#include "display/size_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/polynomial_fit.h"
#include "core/state.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "display/width_plot.h"
#include "lib/units.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "plot/axes.h"
#include "plot/plot_device.h"
#include "plot/vector_text.h"

namespace display {

namespace {

constexpr int kWorkPoints = peaks::kMaxPeaks + 3;  // one point per peak and the scale entries
constexpr float kSmallestWidth = 1.0e-31f;          // narrower corrected peaks get the size 0
// The Williamson-Hall x axis has its title centred under the labels, 1.3 cm
// below the frame, lower than the 1.215 cm the frame leaves: the frame gives
// up this much more so the title stands clear of the window's foot.
constexpr float kAxisTitleRoom = 0.4f;
// The points keep out of the band of the result text in the frame's top
// (0.27 cm in, 0.324 cm high, half a marker and a gap below it).
constexpr float kResultBand = 0.27f + kPictureResultHeight + kPictureMarkerSize / 2.0f + 0.1f;

float thetaRadians(float twoTheta) { return twoTheta / 2.0f / lib::kDegreesPerRadian; }

}  // namespace

float InstrumentalWidth(float twoTheta) {
    using peaks::INSTPOLY;
    using peaks::INSTUVW;
    if (peaks::INSTMODE <= 1) return peaks::INSTMINHW;
    if (peaks::INSTMODE == 2) {
        const float t = std::tan(thetaRadians(twoTheta));
        const float radicand = INSTUVW(1) * t * t + INSTUVW(2) * t + INSTUVW(3);
        // Caglioti parameters can describe no real width at some angles.
        return radicand > 0.0f ? std::sqrt(radicand) : 0.0f;
    }
    const float t = twoTheta;
    return INSTPOLY(1) + INSTPOLY(2) * t + INSTPOLY(3) * t * t + INSTPOLY(4) * t * t * t;
}

float ScherrerSize(float twoTheta, float beta, float k, float lambda) {
    if (!(beta > kSmallestWidth)) return 0.0f;
    return k * lambda * lib::kDegreesPerRadian / (beta * std::cos(thetaRadians(twoTheta)));
}

std::string WilliamsonHallText(float intercept, float slope, float lambda) {
    const float size = intercept > 0.0f ? lambda / intercept : 0.0f;
    return platform::fmt::Format("('Size =',f8.1,' (A)  Strain =',f8.6)", {size, slope});
}

void DrawSizePlot(platform::Handle hdc) {
    using peaks::NPEAKS;
    using peaks::PEAKS;
    if (NPEAKS <= 1) {
        ShowPlotWarningOnce("Too few points to plot");
        return;
    }
    const bool sizes = WIDTHPLOTKIND == 1;
    const float lambda = core::CWAV(1);
    const PictureFrame f = BeginPictureFrame(hdc, sizes ? 0.0f : kAxisTitleRoom);

    std::vector<float> APLOT(kWorkPoints, 0.0f);
    std::vector<float> PPLOT(kWorkPoints, 0.0f);
    const int n = NPEAKS;
    for (int i = 1; i <= n; ++i) {
        const float t = PEAKS(1, i);
        const float beta = PEAKS(3, i) - InstrumentalWidth(t);
        if (sizes) {
            APLOT[i - 1] = t;
            PPLOT[i - 1] = ScherrerSize(t, beta, peaks::SCHERRERK, lambda);
        } else {
            APLOT[i - 1] = 4.0f * std::sin(thetaRadians(t));
            PPLOT[i - 1] = beta * std::cos(thetaRadians(t)) / lib::kDegreesPerRadian;
        }
    }

    PictureScale s;
    plot::ComputeAxisScale(APLOT.data(), n, f.width);
    s.x0 = XPLOTMIN = APLOT[n];
    s.sx = APLOT[n + 1];
    s.x1 = XPLOTMAX = APLOT[n + 2];
    // The size parameters are scaled below the result text's band, and the
    // y axis runs on to the frame's top.
    const float pointsHeight = sizes ? f.height : f.height - kResultBand;
    plot::ComputeAxisScale(PPLOT.data(), n, pointsHeight);
    s.y0 = YPLOTMIN = PPLOT[n];
    s.sy = PPLOT[n + 1];
    s.y1 = YPLOTMAX = PPLOT[n + 2];
    const float pointsTop = s.y1;
    if (!sizes && s.sy > 0.0f) s.y1 = YPLOTMAX = s.y0 + f.height / s.sy;

    plot::SelectPlotPen(1, 0.03f, 0);
    plot::PlotRectangle(0.0f, 0.0f, f.width, f.height, 0.0f);
    if (sizes) {
        plot::PlotFramedAxis(f.width, s.x0, s.x1, s.sx, kPictureTick, kPictureTextHeight, "2|q");
        plot::PlotLabelledAxis(f.height, s.y0, s.y1, s.sy, kPictureTick, kPictureTextHeight, -270.0f,
                               "Particle size (A)");
    } else {
        plot::PlotLabelledAxis(f.width, s.x0, s.x1, s.sx, kPictureTick, kPictureTextHeight, 0.0f, "4*sin(|q)");
        plot::PlotLabelledAxis(f.height, s.y0, s.y1, s.sy, kPictureTick, kPictureTextHeight, -270.0f,
                               "Size parameter");
    }

    plot::SelectPlotPen(1, 0.02f, 0);
    PlotPictureMarkers(APLOT, PPLOT, n, s);

    if (sizes) {
        // The mean counts the zero sizes too; the line joins the first and
        // the last peak of the list, in list order.
        float sum = 0.0f;
        for (int i = 0; i < n; ++i) sum += PPLOT[i];
        const float mean = sum / static_cast<float>(n);
        APLOT[0] = PEAKS(1, 1);
        APLOT[1] = PEAKS(1, n);
        PPLOT[0] = mean;
        PPLOT[1] = mean;
        PlotPictureLine(APLOT, PPLOT, 2, s);
    } else {
        float c[2] = {0.0f, 0.0f};
        // Two peaks or a singular system give no line: the points stand alone.
        if (core::FitPlotPolynomial(APLOT.data(), PPLOT.data(), n, c, 2) == 0) {
            for (int i = 0; i < kPictureCurvePoints; ++i) {
                APLOT[i] = PictureCurveX(s, i);
                PPLOT[i] = std::max(std::min(c[0] + c[1] * APLOT[i], pointsTop), s.y0);
            }
            plot::PlotVectorText(0.27f, f.height - 0.27f, WilliamsonHallText(c[0], c[1], lambda),
                                 kPictureResultHeight, 0.0f, 7);
            PlotPictureLine(APLOT, PPLOT, kPictureCurvePoints, s);
        }
    }
    plot::EndPlot();
}

}  // namespace display
