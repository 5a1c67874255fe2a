#include "display/pattern_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "display/axis_units.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "files/state.h"
#include "fourier/state.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/paths.h"
#include "lib/sorting.h"
#include "lib/strings.h"
#include "multi/state.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "plot/axes.h"
#include "plot/plot_device.h"
#include "plot/vector_text.h"
#include "window/state.h"

namespace display {

namespace {

// Layout, cm.
constexpr float kLeftMargin = 1.35f;
constexpr float kTopMargin = 0.54f;
constexpr float kFrameWidthMargin = 2.0f;
constexpr float kFrameHeightMargin = 1.9f;  // 1.6 + the 0.3 strip
// The d and Q axes centre their title below the labels (the two-theta axis
// puts it beside them): the frame keeps a row of this height for it.
constexpr float kTitleRow = 0.6f;
constexpr float kPrintedWidth = 16.0f;
constexpr float kPrintedHeight = 10.0f;
constexpr float kStrip = 0.3f;
constexpr float kTick = 0.15f;
constexpr float kTextHeight = 0.27f;
constexpr float kFramePen = 0.03f;
constexpr float kCurvePen = 0.02f;
constexpr float kLabelInset = 0.4f;
constexpr float kMainLabelHeight = 1.4f * kTextHeight;   // 0.378
constexpr float kExtraLabelHeight = 1.2f * kTextHeight;  // 0.324
constexpr float kExtraLabelStep = 0.54f;
constexpr float kInfoTop = -2.6f;
constexpr float kInfoLineStep = 0.6f;
constexpr float kInfoHeaderGap = 1.0f;

constexpr int kTitleLength = 20;       // axis titles
constexpr int kInfoLineLength = 100;   // information block lines
constexpr int kExtraNameLength = 20;   // extra-pattern labels
constexpr std::size_t kShortPathLength = 42;  // a longer DIR + FILENAME shows FILENAME alone
constexpr int kMaxProfiles = 10;
constexpr int kScaleSlots = 5;         // start, scale, end and two scratch places behind the points
constexpr float kNoClamp = 1.0e30f;

constexpr int kAxisTwoTheta = 1;
constexpr int kAxisD = 2;
constexpr int kAxisQ = 3;
constexpr int kSelectBackground = 2;
constexpr int kSelectCalculated = 4;
constexpr int kSelectPatternAndBackground = 5;
constexpr int kBackgroundColumn = 2;
constexpr int kDifferenceColumn = 3;
constexpr int kCalculatedColumn = 4;
constexpr int kFirstExtraColumn = 5;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Windows colour values, red in the low byte.
void setColourTable() {
    static const int rgbs[kPlotColours][3] = {
        {0, 0, 0},     {0, 128, 0},     {255, 128, 0},   {0, 0, 128},  // black, green, orange, navy
        {192, 0, 0},   {0, 128, 128},   {128, 0, 0},     {192, 192, 192},  // dark red, teal, maroon, silver
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},     {0, 255, 255},  // grey, blue, lime, cyan
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},  // red, magenta, yellow, white
    };
    for (int k = 1; k <= kPlotColours; ++k) {
        const int* c = rgbs[k - 1];
        COLOUR(k) = static_cast<int>(platform::rgb(c[0], c[1], c[2]));
    }
}

int pointCount(int column) { return std::clamp(core::MSTEP(column), 0, core::kPoints); }
int extraCount() { return std::clamp(multi::NMULTI, 0, core::kExtraPatterns); }
int peakCount() { return std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks); }

// The transform of the further curves: log10 on the log scale, 0 for 0 or
// less; a non-finite value stays so and leaves a gap in its curve.
float scaleValue(float v, bool logScale) {
    if (!logScale || !std::isfinite(v)) return v;
    return v > 0.0f ? std::log10(v) : 0.0f;
}

float clampValue(float v, float low, float high) {
    if (v < low) v = low;
    if (v > high) v = high;
    return v;
}

bool inside(float x, float lo, float hi) { return x >= lo && x <= hi; }

// Everything the two halves of the plot share.
struct Plot {
    int axis = kAxisTwoTheta;
    bool logScale = false;
    int mainColumn = 1;
    float W = 0.0f, H = 0.0f, u = 0.0f;
    float dataLo = 0.0f, dataHi = 0.0f;  // x range of the points, axis unit
    float lo = 0.0f, hi = 0.0f, xscale = 0.0f;  // the x axis as drawn
    float ymin = 0.0f, ymax = 0.0f, yscale = 0.0f;
    float clampLo = -kNoClamp, clampHi = kNoClamp;
    int n = 0;
    std::vector<float> APLOT, UPLOT;  // the main curve
    std::vector<float> BPLOT, CPLOT;  // one further curve at a time: x, y
};

// The main curve's value of a point, or NaN for a non-finite one (skipped).
float mainValue(const Plot& p, float v) {
    if (!std::isfinite(v)) return kNaN;
    if (fourier::FOURIERSTATE == 1) v = std::fabs(v);
    if (p.logScale) v = v > 0.0f ? std::log10(v) : 0.0f;
    return clampValue(v, p.clampLo, p.clampHi);
}

// Points 1..count of a grid whose x lies within the data range, with their
// values, from the front of x and y; returns their number.
template <typename XOf, typename ValueOf>
int collectPoints(const Plot& p, int count, XOf xOf, ValueOf valueOf, std::vector<float>& x, std::vector<float>& y) {
    int m = 0;
    for (int i = 1; i <= count; ++i) {
        const float xi = xOf(i);
        if (!inside(xi, p.dataLo, p.dataHi)) continue;
        x[m] = xi;
        y[m] = valueOf(i);
        ++m;
    }
    return m;
}

int collectExtraPattern(const Plot& p, int m, std::vector<float>& x, std::vector<float>& y) {
    const int k = m + kFirstExtraColumn - 1;
    const float lift = static_cast<float>(m) * multi::DISPLINT;
    return collectPoints(
        p, pointCount(k), [&](int i) { return core::MXAXIS(m, p.axis, i); },
        [&](int i) { return scaleValue(core::PATTERN(k, i) + lift, p.logScale); }, x, y);
}

// Points of the main grid with the values of another column.
int collectMainGridColumn(const Plot& p, int column, std::vector<float>& x, std::vector<float>& y) {
    return collectPoints(
        p, pointCount(1), [&](int i) { return core::PXAXIS(p.axis, i); },
        [&](int i) { return scaleValue(core::PATTERN(column, i), p.logScale); }, x, y);
}

// Widens ymin .. ymax to values drawn unclamped, rounding the result with a
// second scaling pass over the old limits and the new extremes.
void widenYRange(Plot& p, const std::vector<float>& y, int m) {
    for (int i = 0; i < m; ++i) {
        if (!std::isfinite(y[i])) continue;
        p.ymin = std::min(p.ymin, y[i]);
        p.ymax = std::max(p.ymax, y[i]);
    }
    float* u = p.UPLOT.data();
    const int n = p.n;
    u[n] = p.ymin;
    u[n + 1] = p.ymax;
    plot::ComputeAxisScale(u, n + 2, p.H);
    u[n] = u[n + 2];
    u[n + 1] = u[n + 3];
    u[n + 2] = u[n + 4];
    p.ymin = u[n];
    p.yscale = u[n + 1];
    p.ymax = u[n + 2];
}

// A further curve through x, y (m points) on the main curve's scales.
void drawFurtherCurve(const Plot& p, std::vector<float>& x, std::vector<float>& y, int m) {
    if (m < 1) return;
    plot::PlotScaledPolyline(x.data(), y.data(), m, p.lo, p.xscale, p.ymin, p.yscale);
}

// ---------------------------------------------------------------- frame and ranges

bool backgroundShown() {
    return PLOTSELECT == kSelectPatternAndBackground || (multi::PFCHEBORDER > 1 && multi::NMULTI == 1);
}

void selectCurve() {
    switch (PLOTSELECT) {
        case 1: core::ICUR = 1; break;
        case 2: core::ICUR = 2; break;
        case 3: core::ICUR = 3; break;
        case 4: core::ICUR = 1; break;
        case 5: core::ICUR = 1; break;
        default: break;
    }
}

void beginFrame(platform::Handle hdc, Plot& p) {
    plot::BeginPlot(hdc, window::HWNDGRAPH, PRINTING);
    int wpix = 0, hpix = 0;
    float wcm = 0.0f, hcm = 0.0f;
    plot::GetPlotAreaSize(wpix, hpix, wcm, hcm);
    p.W = wcm - kFrameWidthMargin;
    p.H = hcm - kFrameHeightMargin - (p.axis == kAxisTwoTheta ? 0.0f : kTitleRow);
    if (PRINTING != 0) {
        p.W = std::min(kPrintedWidth, p.W);
        p.H = std::min(kPrintedHeight, p.H);
    }
    plot::ShiftPlotOrigin(kLeftMargin, -kTopMargin - p.H);
    p.u = static_cast<float>(wpix) / wcm;
    PLOTAREA(1) = lib::SaturatingNint(kLeftMargin * p.u);
    PLOTAREA(2) = lib::SaturatingNint((kLeftMargin + p.W) * p.u);
    PLOTAREA(3) = lib::SaturatingNint(-(kTopMargin + p.H) * p.u);
    PLOTAREA(4) = lib::SaturatingNint(-kTopMargin * p.u);
}

// The requested limits x low, x high, y low, y high: the zoom box mapped
// through the previous plot's limits when it hits the frame, else the limits
// as they stand. Clears the zoom box; true when a box was drawn.
bool requestedLimits(const Plot& p, float req[4]) {
    req[0] = XPLOTMIN;
    req[1] = XPLOTMAX;
    req[2] = YPLOTMIN;
    req[3] = YPLOTMAX;
    const bool boxDrawn = ZOOMBOX(1) != ZOOMBOX(3) && ZOOMBOX(2) != ZOOMBOX(4);
    if (boxDrawn) {
        // y in pixel rows downward, turned to the sign of PLOTAREA.
        const int xa = std::max(std::min(ZOOMBOX(1), ZOOMBOX(3)), PLOTAREA(1));
        const int xb = std::min(std::max(ZOOMBOX(1), ZOOMBOX(3)), PLOTAREA(2));
        const int ya = std::max(-std::max(ZOOMBOX(2), ZOOMBOX(4)), PLOTAREA(3));
        const int yb = std::min(-std::min(ZOOMBOX(2), ZOOMBOX(4)), PLOTAREA(4));
        const bool misses = PLOTAREA(2) <= xa || PLOTAREA(1) >= xb || PLOTAREA(4) <= ya || PLOTAREA(3) >= yb;
        if (!misses) {
            const float xPerCm = (XPLOTMAX - XPLOTMIN) / p.W;
            const float yPerCm = (YPLOTMAX - YPLOTMIN) / p.H;
            req[0] = XPLOTMIN + static_cast<float>(xa - PLOTAREA(1)) / p.u * xPerCm;
            req[1] = XPLOTMIN + static_cast<float>(xb - PLOTAREA(1)) / p.u * xPerCm;
            req[2] = YPLOTMIN + static_cast<float>(ya - PLOTAREA(3)) / p.u * yPerCm;
            req[3] = YPLOTMIN + static_cast<float>(yb - PLOTAREA(3)) / p.u * yPerCm;
        }
    }
    ZOOMBOX.fill(0);
    return boxDrawn;
}

void xDataRange(Plot& p, const float req[4]) {
    // The background and calculated columns lie on the main grid, whose d and
    // Q range is that of column 1.
    const int c = (core::ICUR == kBackgroundColumn || core::ICUR == kCalculatedColumn) ? 1 : core::ICUR;
    float lo = core::CMIN(core::ICUR), hi = core::CMAX(core::ICUR);
    if (p.axis == kAxisD) {
        lo = core::DMIN(c);
        hi = core::DMAX(c);
    } else if (p.axis == kAxisQ) {
        lo = core::QMIN(c);
        hi = core::QMAX(c);
    }
    const float dataLo = lo, dataHi = hi;
    if (req[0] > dataLo && req[0] < dataHi) lo = req[0];
    if (req[1] > lo && req[1] < dataHi) hi = req[1];
    p.dataLo = lo;
    p.dataHi = hi;
}

void selectMainPoints(Plot& p) {
    p.n = 0;
    const int count = pointCount(core::ICUR);
    for (int i = 1; i <= count; ++i) {
        const float x = core::PXAXIS(p.axis, i);
        if (!inside(x, p.dataLo, p.dataHi)) continue;
        const float v = mainValue(p, core::PATTERN(core::ICUR, i));
        if (!std::isfinite(v)) continue;
        p.APLOT[p.n] = x;
        p.UPLOT[p.n] = v;
        ++p.n;
    }
}

// A two-theta for the fits' range from an axis position; beyond the ends of
// the d and Q scales the nearest end of two-theta.
float publishedTwoTheta(float value, int axis) {
    float t = 0.0f;
    if (TwoThetaOfAxisValue(value, axis, t)) return t;
    return value > 0.0f ? 180.0f : 0.0f;
}

void publishFittedRange(const Plot& p) {
    const float a = publishedTwoTheta(p.dataLo, p.axis);
    const float b = publishedTwoTheta(p.dataHi, p.axis);
    XPLOTLO = std::min(a, b);  // d falls as two-theta rises
    XPLOTHI = std::max(a, b);
}

void yScale(Plot& p, bool withBackground) {
    float* u = p.UPLOT.data();
    plot::ComputeAxisScale(u, p.n, p.H);
    p.ymin = u[p.n];
    p.yscale = u[p.n + 1];
    p.ymax = u[p.n + 2];
    if (extraCount() > 0) {
        float low = p.ymin, high = p.ymax;
        for (int m = 1; m <= extraCount(); ++m) {
            const int count = collectExtraPattern(p, m, p.BPLOT, p.CPLOT);
            for (int i = 0; i < count; ++i) {
                if (!std::isfinite(p.CPLOT[i])) continue;
                low = std::min(low, p.CPLOT[i]);
                high = std::max(high, p.CPLOT[i]);
            }
        }
        p.CPLOT[0] = low;
        p.CPLOT[1] = high;
        widenYRange(p, p.CPLOT, 2);
    }
    if (withBackground) {
        const int count = collectMainGridColumn(p, kBackgroundColumn, p.BPLOT, p.CPLOT);
        widenYRange(p, p.CPLOT, count);
    }
}

// Whole degrees on the two-theta axis, hundredths on the d and Q axes.
bool xScale(Plot& p) {
    plot::ComputeAxisScale(p.APLOT.data(), p.n, p.W);
    const float a = p.APLOT[p.n];
    const float b = p.APLOT[p.n + 2];
    if (p.axis == kAxisTwoTheta) {
        p.lo = std::trunc(a + 0.001f);
        p.hi = std::trunc(b + 0.999f);
    } else {
        p.lo = std::trunc(100.0f * a + 0.001f) / 100.0f;
        p.hi = std::trunc(100.0f * b + 0.999f) / 100.0f;
    }
    if (p.hi == p.lo) {
        platform::fmt::Write(platform::fmt::Console, "(2f10.4)", {p.lo, p.hi});
        return false;
    }
    p.xscale = p.W / (p.hi - p.lo);
    p.APLOT[p.n] = p.lo;
    p.APLOT[p.n + 1] = p.xscale;
    p.APLOT[p.n + 2] = p.hi;
    return true;
}

void drawFrameAndAxes(const Plot& p) {
    plot::SelectPlotPen(1, kFramePen, 0);
    plot::PlotRectangle(0.0f, 0.0f, p.W, p.H, 0.0f);
    plot::PlotRectangle(0.0f, -kStrip, p.W, p.H + kStrip, 0.0f);
    plot::ShiftPlotOrigin(0.0f, -kStrip);
    if (p.axis == kAxisTwoTheta) {
        plot::PlotFramedAxis(p.W, p.lo, p.hi, p.xscale, kTick, kTextHeight, "2|q");
    } else {
        plot::PlotLabelledAxis(p.W, p.lo, p.hi, p.xscale, kTick, kTextHeight, 0.0f,
                               lib::fitField(xAxisTitle(p.axis), kTitleLength));
    }
    plot::ShiftPlotOrigin(0.0f, kStrip);
    plot::PlotLabelledAxis(p.H, p.ymin, p.ymax, p.yscale, kTick, kTextHeight, -270.0f,
                           p.logScale ? "10log(Counts)" : "Counts");

    // Grid lines in the pen the axes leave.
    int count = 0;
    float first = 0.0f, step = 0.0f;
    if (core::XGRID != 0) {
        plot::ChooseAxisTicks(p.W, p.lo, p.hi, count, first, step);
        for (int i = 0; i <= count; ++i)
            plot::PlotTick((static_cast<float>(i) * step + first) * p.xscale, 0.0f, p.H, 90.0f);
    }
    if (core::YGRID != 0) {
        plot::ChooseAxisTicks(p.H, p.ymin, p.ymax, count, first, step);
        for (int i = 0; i <= count; ++i)
            plot::PlotTick(0.0f, (static_cast<float>(i) * step + first) * p.yscale, p.W, 0.0f);
    }
}

// ---------------------------------------------------------------- curves and marks

void drawBackgroundCurve(Plot& p) {
    plot::SelectPlotPen(1, kCurvePen, COLOUR(5));
    const int m = collectMainGridColumn(p, kBackgroundColumn, p.BPLOT, p.CPLOT);
    drawFurtherCurve(p, p.BPLOT, p.CPLOT, m);
    core::ICUR = kDifferenceColumn;
}

void drawExtraPatterns(Plot& p) {
    const int extras = extraCount();
    for (int m = 1; m <= extras; ++m) {
        const int colour = COLOUR(m + 1);
        plot::SelectPlotPen(1, kCurvePen, colour);
        const int count = collectExtraPattern(p, m, p.BPLOT, p.CPLOT);
        for (int i = 0; i < count; ++i) p.CPLOT[i] = clampValue(p.CPLOT[i], p.ymin, p.ymax);
        drawFurtherCurve(p, p.BPLOT, p.CPLOT, count);
        plot::SetSymbolDefaults(kTextHeight, colour, kTick, 1);
        std::string name;
        lib::GetPathFileStem(lib::fieldText(multi::MULTIFILE(m)), name);
        plot::PlotVectorText(p.W - kLabelInset, p.H - kLabelInset - kExtraLabelStep * static_cast<float>(m),
                             lib::fitField(name, kExtraNameLength), kExtraLabelHeight, 0.0f, 5);
    }
    if (extras > 0) plot::SetSymbolDefaults(kTextHeight, 0, kTick, 1);
}

// The calculated pattern and, on the linear scale, observed - calculated +
// ymin, so that a perfect fit lies on the frame's lower edge.
void drawCalculatedCurves(Plot& p) {
    plot::SelectPlotPen(1, kCurvePen, COLOUR(5));
    const int m = collectMainGridColumn(p, kCalculatedColumn, p.BPLOT, p.CPLOT);
    for (int i = 0; i < m; ++i) p.CPLOT[i] = clampValue(p.CPLOT[i], p.ymin, p.ymax);
    drawFurtherCurve(p, p.BPLOT, p.CPLOT, m);
    if (p.logScale) return;
    // The observed values of the same points as the main curve has them.
    std::vector<float> observed(static_cast<std::size_t>(m) + kScaleSlots);
    std::vector<float> x(static_cast<std::size_t>(m) + kScaleSlots);
    const int again = collectPoints(
        p, pointCount(1), [&](int i) { return core::PXAXIS(p.axis, i); },
        [&](int i) { return mainValue(p, core::PATTERN(p.mainColumn, i)); }, x, observed);
    for (int j = 0; j < again; ++j) p.CPLOT[j] = observed[j] - p.CPLOT[j] + p.ymin;
    plot::SelectPlotPen(1, kCurvePen, COLOUR(6));
    drawFurtherCurve(p, p.BPLOT, p.CPLOT, again);
}

void drawPeakMarks(const Plot& p) {
    plot::SelectPlotPen(1, kCurvePen, COLOUR(2));
    for (int i = 1; i <= peakCount(); ++i) {
        const float t = peaks::PEAKS(1, i);
        if (!(t > 0.0f)) continue;
        const float x = AxisValueOfTwoTheta(t, p.axis);
        if (!inside(x, p.lo, p.hi)) continue;
        const int j = lib::FindNearestIndex(x, p.APLOT.data(), p.n);
        plot::PlotTick((x - p.lo) * p.xscale, -kStrip, (p.UPLOT[j - 1] - p.ymin) * p.yscale + kStrip, 90.0f);
    }
}

// At most ten profiles of the peaks within the plotted two-theta range; the
// main curve's values are no longer needed, so UPLOT takes the two-theta list.
void drawProfiles(Plot& p) {
    std::vector<float>& twoTheta = p.UPLOT;
    const int m = collectPoints(
        p, pointCount(1), [&](int i) { return core::PXAXIS(p.axis, i); },
        [&](int i) { return core::PXAXIS(kAxisTwoTheta, i); }, p.BPLOT, twoTheta);
    if (m < 1) return;
    plot::SelectPlotPen(1, kCurvePen, COLOUR(6));
    int drawn = 0;
    for (int i = 1; i <= peakCount(); ++i) {
        const float t = peaks::PEAKS(1, i);
        if (!(t >= twoTheta[0] && t <= twoTheta[m - 1])) continue;
        if (++drawn > kMaxProfiles) break;
        // Points the profile routine leaves unwritten (outside the fitted
        // range) draw no line.
        std::fill(p.CPLOT.begin(), p.CPLOT.begin() + m, kNaN);
        patternfit::CalcPeakProfileCurve(i, twoTheta.data(), p.CPLOT.data(), m);
        for (int j = 0; j < m; ++j) p.CPLOT[j] = scaleValue(p.CPLOT[j], p.logScale);
        drawFurtherCurve(p, p.BPLOT, p.CPLOT, m);
    }
}

void drawCurveLabel(const Plot& p) {
    plot::SelectPlotPen(1, kFramePen, 0);
    std::string label = lib::fieldText(core::FILEBASE);
    if (PLOTSELECT == kSelectBackground) {
        const int kind = corrections::BKGTYPE;
        label = kind >= 1 && kind <= kBackgroundLabels ? BKGTEXT(kind) : std::string();
    }
    plot::PlotVectorText(p.W - kLabelInset, p.H - kLabelInset, label, kMainLabelHeight, 0.0f, 5);
}

// ---------------------------------------------------------------- information block

std::vector<std::string> informationLines() {
    using lib::fieldText;
    std::vector<std::string> lines;
    auto add = [&](const std::string& label, std::size_t width, const std::string& value) {
        lines.push_back(lib::fitField(lib::padField(label, width) + fieldText(value), kInfoLineLength));
    };
    auto addIf = [&](const std::string& label, std::size_t width, const std::string& value) {
        if (!fieldText(value).empty()) add(label, width, value);
    };
    add("MORVANE", 24, core::DEPARTMENT);
    add("", 24, core::COMPANY);
    add("", 24, core::ADDRESS);
    addIf("Sample:", 25, core::SAMPLE);
    addIf("Diffractometer:", 25, core::DIFFRACTOMETER);
    addIf("Scan numbers:", 25, files::GDFINFO(3));
    addIf("Operator:", 26, files::GDFINFO(5));
    add("Exposure time:", 25, ExposureTimeText(files::GDFINFO(files::kExposureLine)));
    if (multi::PFRFACTOR > 0.0f)
        lines.push_back(lib::fitField(
            platform::fmt::Format("(a,f8.5)", {platform::fmt::Padded("Profile R-value:", 25), multi::PFRFACTOR}),
            kInfoLineLength));
    std::string file = lib::fitField(fieldText(core::DIR) + fieldText(core::FILENAME), kInfoLineLength);
    if (file.size() > kShortPathLength) file = fieldText(core::FILENAME);
    add("Pattern file:", 25, file);
    addIf("Data collection date:", 25, core::COLLDATE);
    addIf("Remarks:", 25, core::REMARKS);
    if (PLOTSELECT == kSelectPatternAndBackground && corrections::CRYSTALLINITY > 0.0f)
        add("Crystallinity:", 25,
            platform::fmt::Format("(f6.2,' (',f6.2,'-',f6.2,')')",
                                  {corrections::CRYSTALLINITY, corrections::CRYSTLO, corrections::CRYSTHI}));
    return lines;
}

void drawInformationBlock() {
    float y = kInfoTop;
    const std::vector<std::string> lines = informationLines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        plot::PlotDeviceText(0.0f, y, lines[k], 7);
        y -= kInfoLineStep;
        if (k == 2) y -= kInfoHeaderGap;  // after the three header lines
    }
}

bool sameRequest(const float req[4]) {
    for (int k = 0; k < 4; ++k)
        if (!(req[k] == PLOTWARNREQUEST(k + 1))) return false;
    return true;
}

}  // namespace

std::string ExposureTimeText(const std::string& exposureLine) {
    if (lib::fieldText(exposureLine).empty()) return "0";
    int s = 0;
    if (platform::fmt::ReadText(exposureLine, "(i10)", {s}) != platform::fmt::Ok) return {};
    if (s <= 0) return {};
    if (s < 60) return lib::integerText(s) + " s";
    if (s < 3600) {
        const int m = s / 60, r = s % 60;
        return r == 0 ? lib::integerText(m) + " min " : lib::integerText(m) + " min " + lib::integerText(r) + " s";
    }
    const int h = s / 3600, m = (s % 3600) / 60;
    return m == 0 ? lib::integerText(h) + " h " : lib::integerText(h) + " h " + lib::integerText(m) + " min";
}

void DrawPatternPlot(platform::Handle hdc) {
    setColourTable();
    selectCurve();
    if (core::ICUR < 1 || core::ICUR > core::kColumns) return;
    if (core::MSTEP(core::ICUR) <= 0) return;
    const bool withBackground = backgroundShown();

    Plot p;
    p.axis = (core::XAXISMODE == kAxisD || core::XAXISMODE == kAxisQ) ? core::XAXISMODE : kAxisTwoTheta;
    p.logScale = core::YAXISMODE == 2;
    p.mainColumn = core::ICUR;
    const std::size_t size = static_cast<std::size_t>(core::kPoints) + kScaleSlots;
    p.APLOT.assign(size, 0.0f);
    p.UPLOT.assign(size, 0.0f);
    p.BPLOT.assign(size, 0.0f);
    p.CPLOT.assign(size, 0.0f);

    beginFrame(hdc, p);
    float req[4];
    const bool boxDrawn = requestedLimits(p, req);
    xDataRange(p, req);
    if (req[3] > 0.0f) {
        p.clampLo = req[2];
        p.clampHi = req[3];
    }
    selectMainPoints(p);
    if (p.n <= 1) {
        // A new box, new limits or a new request shows the box once more.
        if (boxDrawn || !sameRequest(req)) ArmPlotWarning();
        for (int k = 0; k < 4; ++k) PLOTWARNREQUEST(k + 1) = req[k];
        ShowPlotWarningOnce("Too few points to plot");
        plot::EndPlot();
        return;
    }
    PLOTWARNREQUEST(1) = kNaN;  // matches no request
    publishFittedRange(p);
    yScale(p, withBackground);
    if (!xScale(p)) {
        plot::EndPlot();
        return;
    }
    XPLOTMIN = p.lo;
    XPLOTMAX = p.hi;
    YPLOTMIN = p.ymin;
    YPLOTMAX = p.ymax;
    PLOTXSTEP = (p.hi - p.lo) / (p.u * p.W);

    drawFrameAndAxes(p);

    plot::SelectPlotPen(1, kCurvePen, COLOUR(1));
    plot::PlotScaledPolyline(p.APLOT.data(), p.UPLOT.data(), p.n, p.lo, p.xscale, p.ymin, p.yscale);
    if (withBackground) drawBackgroundCurve(p);
    drawExtraPatterns(p);
    if (PLOTSELECT == kSelectCalculated) drawCalculatedCurves(p);
    if (peakCount() > 0 && PLOTSELECT != kSelectBackground) {
        drawPeakMarks(p);
        if (patternfit::SHOWPROF == 1) drawProfiles(p);
    }
    drawCurveLabel(p);
    drawInformationBlock();
    plot::EndPlot();
}

}  // namespace display
