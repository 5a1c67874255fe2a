/*
 * Paints the main pattern a quarter turn round, with an information strip to its left. The points
 * inside the current axis limits are copied into work arrays, scaled to the frame and drawn from
 * an origin at the frame's bottom-right corner, with intensity as the horizontal coordinate. The
 * origin then moves to the strip's left edge, and the strip is drawn in its own coordinates. Once
 * BeginPlot has run, each way out passes through EndPlot.
 */
#include "display/report_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "display/axis_units.h"
#include "display/peak_list_print.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "plot/axes.h"
#include "plot/plot_device.h"
#include "plot/vector_text.h"
#include "window/state.h"

namespace display {

namespace {

constexpr float kTick = 0.15f;
constexpr float kAxisText = 0.27f;
constexpr float kStripText = 0.22f;   // information strip
constexpr float kStripWidth = 3.0f;   // across the strip, cm
constexpr float kLogFactor = 0.4342945f;  // log10(e): the log scale plots 10log of the counts
constexpr std::size_t kSampleChars = 48;
constexpr std::size_t kBottomChars = 73;

// A strip text: built in the 100-character line buffer, drawn along the strip.
void stripText(float a, float b, const std::string& text) {
    plot::PlotVectorText(a, b, lib::fitField(text, kPrintLineLength), kStripText, 90.0f, 1);
}

void stripRule(float a0, float b0, float a1, float b1) {
    plot::PlotMoveTo(a0, b0);
    plot::PlotDrawTo(a1, b1);
}

std::string first(const std::string& text, std::size_t n) { return lib::fitField(text, n); }

// Expects the origin at the strip's lower left corner: the first coordinate runs across the 3 cm
// strip, the second up the sheet. The rules at 6.5 and 13.5 split the first three rows into three
// sections.
void drawInformationStrip() {
    using core::REMARKS;
    stripText(0.55f, 0.33f, core::DEPARTMENT);
    stripText(1.10f, 0.33f, core::COMPANY);
    stripText(1.65f, 0.33f, core::ADDRESS);
    stripRule(0.0f, 6.5f, 2.0f, 6.5f);
    stripText(0.55f, 7.05f, "Diffractometer:  " + lib::fieldText(core::DIFFRACTOMETER));
    stripText(1.10f, 7.05f, "Wavelength(s) (A): " + WavelengthText());
    stripText(1.65f, 7.05f, "Exposure time:     " + ExposureText(true));
    stripRule(0.0f, 13.5f, 2.0f, 13.5f);
    stripText(0.55f, 14.05f, "Sample:    " + first(core::SAMPLE, kSampleChars));
    stripText(1.10f, 14.05f, "Collected: " + lib::fieldText(core::COLLDATE));
    // A long path takes the full-length bottom row and the remarks move up.
    const std::string file = lib::fieldText(core::DIR) + lib::fieldText(core::FILENAME);
    // A path of 48 characters still fits the short row. With 60, the remarks take that row, cut to
    // 48, and the path gets the bottom row, which holds 73.
    if (file.size() > kSampleChars) {
        stripText(1.65f, 14.05f, "Remarks:   " + first(REMARKS, kSampleChars));
    } else {
        stripText(1.65f, 14.05f, "File:      " + file);
    }
    stripRule(2.0f, 0.0f, 2.0f, 24.0f);
    if (file.size() > kSampleChars) {
        stripText(2.66f, 0.33f, "File: " + first(file, kBottomChars));
    } else {
        stripText(2.66f, 0.33f, "Remarks: " + first(REMARKS, kBottomChars));
    }
    stripRule(2.0f, 13.5f, 3.0f, 13.5f);
    stripText(2.66f, 13.83f, "Date:                Name:");
}

}  // namespace

// The offsets 0.001 and 0.999 round the start down and the end up, while an end already on a step
// stays there. For two-theta, 10.3 to 45.2 becomes 10 to 46; 20.13 to 24.51 spans less than 8 and
// becomes 20.1 to 24.6.
void RoundReportRange(int xaxisMode, float xs, float xe, float& x0, float& x1) {
    float f = 100.0f;
    if (xaxisMode == 1) f = xe - xs > 8.0f ? 1.0f : 10.0f;
    x0 = std::trunc(f * xs + 0.001f) / f;
    x1 = std::trunc(f * xe + 0.999f) / f;
}

void DrawReportPage(platform::Handle hdc) {
    using core::MSTEP;
    core::ICUR = 1;
    // Leaves before BeginPlot, so there is no plot to end here, but ICUR has already changed.
    if (MSTEP(1) <= 0) return;
    plot::BeginPlot(hdc, window::HWNDGRAPH, PRINTING);
    int wpix = 0, hpix = 0;
    float w = 0.0f, h = 0.0f;
    plot::GetPlotAreaSize(wpix, hpix, w, h);
    float W = w - 2.0f;
    float H = h - 1.9f;
    if (PRINTING != 0) {
        W = std::min(13.5f, W);
        H = std::min(24.0f, H);
    }
    // To the frame's bottom-right corner: the x axis runs up from here and
    // the intensities grow to the left.
    plot::ShiftPlotOrigin(W + 3.54f, -(H + 1.54f));

    const int mode = core::XAXISMODE >= 1 && core::XAXISMODE <= 3 ? core::XAXISMODE : 1;
    float lo = core::CMIN(1), hi = core::CMAX(1);
    if (mode == 2) {
        lo = core::DMIN(1);
        hi = core::DMAX(1);
    } else if (mode == 3) {
        lo = core::QMIN(1);
        hi = core::QMAX(1);
    }
    const int points = std::min(MSTEP(1), core::kPoints);
    // ComputeAxisScale writes start, cm per unit and end behind the last point, hence three extra
    // elements even when all points are kept.
    std::vector<float> UPLOT(static_cast<std::size_t>(points) + 3, 0.0f);
    std::vector<float> APLOT(static_cast<std::size_t>(points) + 3, 0.0f);
    int m = 0;
    for (int k = 1; k <= points; ++k) {
        const float x = core::PXAXIS(mode, k);
        if (!(lo <= x && x <= hi)) continue;
        const float counts = core::PATTERN(1, k);
        APLOT[m] = x;
        UPLOT[m] = counts;
        // Counts of 1000 plot as 3. Zero and negative counts have no logarithm and are drawn at 0,
        // the same height as a single count.
        if (core::YAXISMODE == 2) UPLOT[m] = counts > 0.0f ? kLogFactor * std::log(counts) : 0.0f;
        ++m;
    }
    if (m <= 1) {
        ShowPlotWarningOnce("Too few points to plot");
        plot::EndPlot();
        return;
    }

    plot::ComputeAxisScale(UPLOT.data(), m, W);
    const float is = UPLOT[m];
    const float ic = UPLOT[m + 1];
    const float ie = UPLOT[m + 2];
    plot::ComputeAxisScale(APLOT.data(), m, H);
    float x0 = 0.0f, x1 = 0.0f;
    RoundReportRange(mode, APLOT[m], APLOT[m + 2], x0, x1);
    // An empty range would make the division for sx below fail.
    if (x1 == x0) {
        platform::fmt::Write(platform::fmt::Console, "(2f10.4)", {x0, x1});
        plot::EndPlot();
        return;
    }
    // Rounding has changed the range, so the scale from ComputeAxisScale no longer fits it: 10 to
    // 50 on 24 cm gives 0.6 cm per unit.
    const float sx = H / (x1 - x0);

    plot::SelectPlotPen(1, 0.03f, 0);
    plot::PlotRectangle(0.0f, 0.0f, H, W, 90.0f);              // corners (0, 0) and (-W, H)
    plot::PlotRectangle(-W, 0.0f, H, kStripWidth, 90.0f);      // corners (-W, 0) and (-W - 3, H)
    plot::PlotLabelledAxis(H, x0, x1, sx, kTick, kAxisText, 90.0f, xAxisTitle(mode));
    plot::PlotLabelledAxis(W, is, ie, ic, kTick, kAxisText, -180.0f,
                           core::YAXISMODE == 2 ? "10log(Counts)" : "Counts");

    plot::SelectPlotPen(1, 0.02f, 0);
    // The negative intensity scale makes the counts grow to the left of the origin.
    plot::PlotScaledPolyline(UPLOT.data(), APLOT.data(), m, is, -ic, x0, sx);

    plot::SelectPlotPen(1, 0.03f, 0);
    plot::ShiftPlotOrigin(-(W + kStripWidth), 0.0f);
    drawInformationStrip();
    plot::EndPlot();
}

}  // namespace display
