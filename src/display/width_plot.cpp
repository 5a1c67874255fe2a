/*
 * Draws peak widths or shape parameters against two-theta, and supplies the frame, marker and
 * curve helpers that the size plot shares. DrawWidthPlot first loads the means and both profile
 * halves together to find common axis ranges, then reloads them group by group to draw the
 * markers. The same two work arrays serve for scaling, markers and the fitted curve, so the order
 * of the steps matters: the fit has to read the means before the halves overwrite them.
 */
#include "display/width_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/polynomial_fit.h"
#include "core/state.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "lib/convert.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "plot/axes.h"
#include "plot/plot_device.h"
#include "plot/vector_text.h"
#include "window/state.h"

namespace display {

namespace {

constexpr int kMeanRow = 2;             // r = WIDTHPLOTKIND + 2: row 3 FWHM, row 4 shape
constexpr int kLowAngleHalfOffset = 2;  // row r + 2: the low-angle half of a split profile
constexpr int kFitTerms = 3;
constexpr int kLowAngleColour = static_cast<int>(platform::rgb(192, 0, 0));
constexpr int kHighAngleColour = static_cast<int>(platform::rgb(0, 0, 128));
constexpr float kCagliotiFloor = 1.0e-20f;  // smaller FWHM^2 values draw the curve at 0

// Up to three points per peak, and the three scale entries behind them.
constexpr int kWorkPoints = 3 * peaks::kMaxPeaks + 3;

// The groups are told apart so that they can be scaled together but drawn in separate colours.
enum class Group { Mean, LowAngleHalf, HighAngleHalf };

// Fills x and y from the front with one group of points; returns their number.
int fillGroup(Group group, int row, std::vector<float>& x, std::vector<float>& y, int n) {
    using peaks::PEAKS;
    // Points are appended from index n on, so calls can be chained by passing the returned count
    // back in; passing 0 starts the arrays afresh.
    for (int i = 1; i <= peaks::NPEAKS; ++i) {
        const float mean = PEAKS(row, i);
        const float low = PEAKS(row + kLowAngleHalfOffset, i);
        float value = mean;
        if (group == Group::LowAngleHalf) {
            if (!(low > 0.0f)) continue;
            value = low;
        } else if (group == Group::HighAngleHalf) {
            // The high-angle half is stored only through the mean of both.
            if (!(mean - 0.5f * low > 0.0f)) continue;
            // Solves mean = (low + high) / 2 for the high half: a mean of 0.10 with a low half of
            // 0.08 gives 0.12. The test above lets through just those peaks for which this is
            // positive.
            value = 2.0f * mean - low;
        }
        x[n] = PEAKS(1, i);
        y[n] = value;
        ++n;
    }
    return n;
}

}  // namespace

// Converts data units to cm from the frame's lower left corner, so the origin must already be
// there.
void PlotPictureMarkers(const std::vector<float>& x, const std::vector<float>& y, int n, const PictureScale& s) {
    for (int i = 0; i < n; ++i) plot::PlotMarker(1, (x[i] - s.x0) * s.sx, (y[i] - s.y0) * s.sy, kPictureMarkerSize);
}

float PictureCurveX(const PictureScale& s, int i) {
    // Dividing by one less than the number of points puts the last one exactly on x1: from 10 to
    // 60, point 0 lies at 10, point 1 near 10.25 and point 199 at 60.
    return s.x0 + static_cast<float>(i) * (s.x1 - s.x0) / static_cast<float>(kPictureCurvePoints - 1);
}

void PlotPictureLine(const std::vector<float>& x, const std::vector<float>& y, int m, const PictureScale& s) {
    plot::PlotScaledPolyline(x.data(), y.data(), m, s.x0, s.sx, s.y0, s.sy);
}

// Leaves the plot open: the caller draws into the frame and must finish with EndPlot.
PictureFrame BeginPictureFrame(platform::Handle hdc, float bottomRoom) {
    plot::BeginPlot(hdc, window::HWNDGRAPH, PRINTING);
    int wpix = 0, hpix = 0;
    float wcm = 0.0f, hcm = 0.0f;
    plot::GetPlotAreaSize(wpix, hpix, wcm, hcm);
    // The 2.7 cm cover the margins: 1.62 on the left leaves 1.08 on the right, and 1.485 at the
    // top leaves 1.215 below for the axis labels. A 20 by 15 cm area gives 17.3 by 12.3, cut to 16
    // by 12 when printing.
    PictureFrame f{wcm - 2.7f, hcm - 2.7f - bottomRoom};
    if (PRINTING != 0) {
        f.width = std::min(16.0f, f.width);
        f.height = std::min(12.0f, f.height);
    }

    plot::ShiftPlotOrigin(kPictureLeftMargin, 0.0f);
    std::string stamp;
    lib::GetDateTimeString(stamp, 18);
    const std::string title =
        lib::fitField(lib::fieldText(core::FILEBASE) + "     " + stamp, core::kPathLength);
    // Drawn before the vertical shift, because its -0.54 cm is measured from the top of the
    // drawing area.
    plot::PlotDeviceText(f.width / 2.0f, -0.54f, title, 6);

    plot::ShiftPlotOrigin(0.0f, -(f.height + kPictureTopMargin));
    // The horizontal pixels per cm serve both directions. With 800 pixels on 20 cm, p is 40, and a
    // 17.3 by 12.3 frame gives 64.8, 756.8, -551.4 and -59.4 before rounding; the vertical entries
    // are negative because y counts upward from the top edge.
    const float p = static_cast<float>(wpix) / wcm;
    PLOTAREA(1) = lib::SaturatingNint(kPictureLeftMargin * p);
    PLOTAREA(2) = lib::SaturatingNint((kPictureLeftMargin + f.width) * p);
    PLOTAREA(3) = lib::SaturatingNint(-(f.height + kPictureTopMargin) * p);
    PLOTAREA(4) = lib::SaturatingNint(-kPictureTopMargin * p);
    return f;
}

std::string WidthCoefficientText(int kind, const float* c) {
    if (kind == 1) return platform::fmt::Format("('u =',f8.5,' v =',f8.5,' w =',f8.5)", {c[2], c[1], c[0]});
    return platform::fmt::Format("('|g1 =',f8.5,' |g2 =',f8.5,' |g3 =',f8.5)", {c[0], c[1], c[2]});
}

void DrawWidthPlot(platform::Handle hdc) {
    using peaks::NPEAKS;
    using peaks::PEAKS;
    // Tested before the frame is begun, so this return needs no EndPlot.
    if (NPEAKS <= 1) {
        ShowPlotWarningOnce("Too few points to plot");
        return;
    }
    const int kind = WIDTHPLOTKIND == 1 ? 1 : 2;
    const int row = kind + kMeanRow;
    const PictureFrame f = BeginPictureFrame(hdc);

    std::vector<float> APLOT(kWorkPoints, 0.0f);
    std::vector<float> HWPLOT(kWorkPoints, 0.0f);
    // All three groups go in one behind the other, so that the axis ranges also enclose the halves
    // and not just the means.
    int n = fillGroup(Group::Mean, row, APLOT, HWPLOT, 0);
    n = fillGroup(Group::LowAngleHalf, row, APLOT, HWPLOT, n);
    n = fillGroup(Group::HighAngleHalf, row, APLOT, HWPLOT, n);

    // Whole degrees that enclose the rounded range, so the framed axis's
    // ticks and labels meet the points.
    PictureScale s;
    plot::ComputeAxisScale(APLOT.data(), n, f.width);
    // A scaled range of 20.4 to 79.3 becomes 20 to 80. The cm per degree must then be worked out
    // anew from the wider range.
    s.x0 = XPLOTMIN = std::trunc(APLOT[n] + 0.001f);
    s.x1 = XPLOTMAX = std::trunc(APLOT[n + 2] + 0.999f);
    s.sx = f.width / (s.x1 - s.x0);
    plot::ComputeAxisScale(HWPLOT.data(), n, f.height);
    s.y0 = YPLOTMIN = HWPLOT[n];
    s.sy = HWPLOT[n + 1];
    s.y1 = YPLOTMAX = HWPLOT[n + 2];

    plot::SelectPlotPen(1, 0.03f, 0);
    plot::PlotRectangle(0.0f, 0.0f, f.width, f.height, 0.0f);
    plot::PlotFramedAxis(f.width, s.x0, s.x1, s.sx, kPictureTick, kPictureTextHeight, "2|q");
    plot::PlotLabelledAxis(f.height, s.y0, s.y1, s.sy, kPictureTick, kPictureTextHeight, -270.0f,
                           kind == 1 ? "FWHM" : "|g");

    // Starts again at index 0, which leaves one mean per peak in list order. The fit below relies
    // on that when it reads NPEAKS entries.
    n = fillGroup(Group::Mean, row, APLOT, HWPLOT, 0);
    plot::SelectPlotPen(1, 0.02f, 0);
    PlotPictureMarkers(APLOT, HWPLOT, n, s);

    // The fit runs on the means only. FWHM: FWHM^2 against tan(theta), so
    // w = c(1), v = c(2), u = c(3); shape: against two-theta itself.
    std::vector<float> fitX(static_cast<std::size_t>(NPEAKS)), fitY(static_cast<std::size_t>(NPEAKS));
    for (int i = 0; i < NPEAKS; ++i) {
        if (kind == 1) {
            // Theta is half of two-theta, in radians: a peak at 90 degrees gives tan(45) = 1,
            // where the fitted FWHM^2 is u + v + w.
            fitX[i] = std::tan(APLOT[i] / 2.0f / lib::kDegreesPerRadian);
            fitY[i] = HWPLOT[i] * HWPLOT[i];
        } else {
            fitX[i] = APLOT[i];
            fitY[i] = HWPLOT[i];
        }
    }
    float c[kFitTerms] = {0.0f, 0.0f, 0.0f};  // GAMMA(1..3) of the shape fit
    // Too few peaks or a singular system: no valid coefficients, so the
    // points stand alone, with no curve and no coefficient line.
    const bool fitted = core::FitPlotPolynomial(fitX.data(), fitY.data(), NPEAKS, c, kFitTerms) == 0;

    // From here on the work arrays no longer hold the means; the fit already has its own copies.
    n = fillGroup(Group::LowAngleHalf, row, APLOT, HWPLOT, 0);
    plot::SelectPlotPen(1, 0.02f, kLowAngleColour);
    PlotPictureMarkers(APLOT, HWPLOT, n, s);
    n = fillGroup(Group::HighAngleHalf, row, APLOT, HWPLOT, 0);
    plot::SelectPlotPen(1, 0.02f, kHighAngleColour);
    PlotPictureMarkers(APLOT, HWPLOT, n, s);

    plot::SelectPlotPen(1, 0.02f, 0);
    if (fitted) {
        for (int i = 0; i < kPictureCurvePoints; ++i) {
            const float x = PictureCurveX(s, i);
            float y = 0.0f;
            if (kind == 1) {
                const float t = std::tan(x / 2.0f / lib::kDegreesPerRadian);
                const float fw = c[2] * t * t + c[1] * t + c[0];
                // The fitted parabola can fall below zero between or beyond the peaks, where there
                // is no square root to draw.
                y = fw > kCagliotiFloor ? std::sqrt(fw) : 0.0f;
            } else {
                y = c[0] + c[1] * x + c[2] * x * x;
            }
            APLOT[i] = x;
            // Held inside the y range so that the curve follows the frame's edge instead of
            // leaving it: with a range of 0 to 0.4, a value of 0.55 is drawn at 0.4.
            HWPLOT[i] = std::max(std::min(y, s.y1), s.y0);
        }
        plot::PlotVectorText(0.27f, f.height - 0.27f, WidthCoefficientText(kind, c), kPictureResultHeight, 0.0f,
                             7);
        PlotPictureLine(APLOT, HWPLOT, kPictureCurvePoints, s);
    }
    plot::EndPlot();
}

}  // namespace display
