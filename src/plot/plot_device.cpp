/*
 * Converts plot coordinates in centimetres to logical units, sends the resulting moves, lines,
 * polylines and text to the device context, and mirrors the pen's position in PLOTCURX and
 * PLOTCURY. BeginPlot has to run first, since it fills the globals that the other functions scale
 * by and draw with. Ticks, arcs and rectangles go through PlotMoveTo and the same line helper as
 * PlotDrawTo, so 999, truncation and non-finite values are handled in one place. Polylines repeat
 * that conversion point by point but hand a whole run to the device.
 */
#include "plot/plot_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "plot/state.h"

namespace plot {

namespace {

constexpr float kKeep = 999.0f;  // a move or draw coordinate that keeps the pen's own

// Our style codes to the device's pen styles; unknown codes draw solid.
int deviceStyle(int style) {
    switch (style) {
        case 2: return platform::PS_DASH;
        case 3: return platform::PS_DOT;
        case 4: return platform::PS_DASHDOT;
        case 5: return platform::PS_DASHDOTDOT;
        default: return platform::PS_SOLID;
    }
}

// Creates and selects the pen of the current style, width and colour, then
// deletes the one it replaces (ours; never the caller's).
void createCurrentPen() {
    const float units = PLOTPENWIDTH * PLOTUNITS;  // single precision: 0.02 cm is 20 units
    const platform::Handle pen = platform::CreatePen(deviceStyle(PLOTLINESTYLE), lib::SaturatingInt(units),
                                                     static_cast<platform::ColorRef>(PLOTCOLOUR));
    // The new pen is selected before the old one is deleted, because GDI does not delete a pen
    // that is still selected in a device context.
    platform::SelectObject(PLOTHDC, pen);
    if (PLOTPEN != 0) platform::DeleteObject(PLOTPEN);
    PLOTPEN = pen;
}

// The logical position of a plot point; 999 keeps the pen's coordinate.
// False for a non-finite coordinate.
bool logicalPoint(float x, float y, int& lx, int& ly) {
    // The test comes before any conversion, and on false lx and ly are left unwritten, so callers
    // must return without using them.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // With 1000 units, factor 1 and an origin of 1 cm, x = 2.5 gives 1000 * (1 + 2.5) = 3500.
    // PlotScaledPolyline forms the product in the same order, so both truncate to the same unit.
    const float scale = PLOTFACTOR * PLOTUNITS;
    lx = x == kKeep ? PLOTCURX : lib::SaturatingInt(scale * (PLOTORIGX + x));
    ly = y == kKeep ? PLOTCURY : lib::SaturatingInt(scale * (PLOTORIGY + y));
    return true;
}

// Device position and PLOTCURX, PLOTCURY must change together: the next 999, tick or pen mark
// starts from the globals, while the next LineTo starts from the device's own position.
void lineToLogical(int lx, int ly) {
    platform::LineTo(PLOTHDC, lx, ly);
    PLOTCURX = lx;
    PLOTCURY = ly;
}


}  // namespace

void BeginPlot(platform::Handle hdc, platform::Handle hwnd, int printing) {
    PLOTACTIVE = 1;
    int dpi = platform::GetDeviceCaps(hdc, platform::LOGPIXELSX);
    if (dpi <= 0) dpi = 96;  // a context that reports no resolution: the usual screen's
    PLOTPIXCM = static_cast<float>(dpi) / 2.54f;
    if (printing != 0) PLOTPIXCM = 1.0f;
    const int hres = platform::GetDeviceCaps(hdc, platform::HORZRES);
    const int hsize = platform::GetDeviceCaps(hdc, platform::HORZSIZE);
    if (printing != 0) {
        platform::fmt::Write(platform::fmt::Console, "(a,f10.4,2i8)", {"pxcm,hres,hsize ", PLOTPIXCM, hres, hsize});
    }
    const platform::Rect client = platform::GetClientRect(hwnd);
    PLOTCLIENTW = client.right - client.left;
    PLOTCLIENTH = client.bottom - client.top;
    PLOTCURX = 0;
    PLOTCURY = 0;
    PLOTHDC = hdc;
    // On the screen one plot centimetre spans LOGPIXELSX / 2.54 pixels under
    // MM_HIMETRIC, whatever physical size the device reports. Without a size
    // the nominal one (25.4 / dpi mm per pixel) gives the factor 1.
    if (hres > 0 && hsize > 0) {
        // At 96 dpi, 1920 pixels over 480 mm give 0.1 * 37.795 * 480 / 1920 = 0.945. A plot
        // centimetre is then 945 units, or 9.45 mm by the device's own measure, which is 37.8
        // pixels again.
        PLOTTEXTSCALE = 0.1f * PLOTPIXCM * static_cast<float>(hsize) / static_cast<float>(hres);
    } else {
        PLOTTEXTSCALE = 1.0f;
    }
    // Uses the screen value of PLOTTEXTSCALE just computed; the printing branch below then
    // replaces both.
    PLOTUNITS = 1000.0f * PLOTTEXTSCALE;
    if (printing != 0) {
        PLOTUNITS = 1000.0f;  // true centimetres of MM_HIMETRIC
        PLOTORIGX = 1.0f;     // 1 cm right of and below the printable area's corner
        PLOTORIGY = -1.0f;
        PLOTTEXTSCALE = 1.045f;
    } else {
        PLOTORIGX = 0.0f;
        PLOTORIGY = 0.0f;
    }
    PLOTCOLOUR = 0;
    PLOTSYMSET = 0;
    PLOTFACTOR = 1.0f;
    PLOTTICK = 0.1f;
    PLOTTEXTCOLOUR = 0;
    PLOTPENWIDTH = 0.02f;
    PLOTSYMHEIGHT = 0.3f;
    PLOTLINESTYLE = 1;
    // Must come last, as it reads the device context, units, style, width and colour set above.
    createCurrentPen();
}

void EndPlot() {
    if (PLOTPEN != 0) platform::DeleteObject(PLOTPEN);
    // Cleared so that the first pen of the next plot does not delete this handle a second time.
    PLOTPEN = 0;
    PLOTACTIVE = 0;
}

void QueryPlotActive(int& flag) {
    if (flag == -1) {
        PLOTACTIVE = 0;
    } else {
        flag = PLOTACTIVE;
    }
}

void GetPlotAreaSize(int& wpix, int& hpix, float& wcm, float& hcm) {
    wpix = PLOTCLIENTW;
    hpix = PLOTCLIENTH;
    // PLOTPIXCM is 0 until BeginPlot has run. On a 96 dpi screen 800 pixels give 800 / 37.795 =
    // 21.17 cm.
    wcm = static_cast<float>(PLOTCLIENTW) / PLOTPIXCM;
    hcm = static_cast<float>(PLOTCLIENTH) / PLOTPIXCM;
}

float TextWidthCm(const std::string& text) {
    const platform::Size e = platform::GetTextExtent(PLOTHDC, lib::fieldText(text));
    // On the screen PLOTTEXTSCALE cancels against the same factor inside PLOTUNITS, so 500 units
    // at factor 1 are 0.5 cm; when printing they count as 1.045 * 500 / 1000 = 0.5225 cm. Dividing
    // by PLOTFACTOR expresses the width in the coordinates the caller draws with, since the font
    // itself does not scale.
    return PLOTTEXTSCALE * static_cast<float>(e.cx) / (PLOTFACTOR * PLOTUNITS);
}

float TextHeightCm(const std::string& text) {
    const platform::Size e = platform::GetTextExtent(PLOTHDC, lib::fieldText(text));
    return PLOTTEXTSCALE * static_cast<float>(e.cy) / (PLOTFACTOR * PLOTUNITS);
}

PlotPen SelectPlotPen(int style, float width, int colour) {
    if (style <= 0) style = PLOTLINESTYLE;
    // Written as a negation so that a NaN width also keeps the current one.
    if (!(width > 0.0f)) width = PLOTPENWIDTH;
    if (colour < 0) colour = PLOTCOLOUR;
    // Codes are compared as passed, so going from style 1 to an unknown code creates a new pen
    // although both draw solid.
    if (style != PLOTLINESTYLE || width != PLOTPENWIDTH || colour != PLOTCOLOUR) {
        PLOTLINESTYLE = style;
        PLOTPENWIDTH = width;
        PLOTCOLOUR = colour;
        createCurrentPen();
    }
    return {style, width, colour};
}

SymbolDefaults SetSymbolDefaults(float height, int colour, float tick, int code) {
    if (height > 0.0f) PLOTSYMHEIGHT = height;
    if (colour >= 0) PLOTTEXTCOLOUR = colour;
    // A negative tick is accepted and makes PlotTick draw against its angle.
    if (tick != 0.0f && !std::isnan(tick)) PLOTTICK = tick;
    if (code >= 0) PLOTSYMSET = code;
    return {PLOTSYMHEIGHT, PLOTTEXTCOLOUR, PLOTTICK, PLOTSYMSET};
}

int PlotDeviceText(float x, float y, const std::string& text, int anchor) {
    PlotMoveTo(x, y);
    // The anchor shifts act on copies, so the pen stays at the anchor point. For a cell of 100 by
    // 40 units, anchor 9 moves the corner 50 left and 20 up, while anchor 7 leaves it in place.
    int px = PLOTCURX;
    int py = PLOTCURY;
    const std::string shown = lib::fieldText(text);
    const platform::Size e = platform::GetTextExtent(PLOTHDC, shown);
    if (anchor < 1 || anchor > 9) anchor = 1;
    // y grows upwards and the text cell hangs below its top-left corner.
    if (anchor == 4 || anchor == 8 || anchor == 9) py += e.cy / 2;
    if (anchor == 1 || anchor == 2 || anchor == 3) py += e.cy;
    if (anchor == 2 || anchor == 6 || anchor == 9) px -= e.cx / 2;
    if (anchor == 3 || anchor == 4 || anchor == 5) px -= e.cx;
    if (!shown.empty()) platform::TextOut(PLOTHDC, px, py, shown);
    return anchor;
}

void ShiftPlotOrigin(float dx, float dy) {
    // The pen keeps its logical position, so GetPlotPosition reports x smaller by dx and y smaller
    // by dy afterwards.
    PLOTORIGX += dx;
    PLOTORIGY += dy;
}

void GetPlotPosition(float& x, float& y) {
    // Inverts logicalPoint from the truncated units: with 1000 units and an origin of 1 cm, x =
    // 2.5006 is stored as 3500 and read back as 2.5.
    x = static_cast<float>(PLOTCURX) / PLOTFACTOR / PLOTUNITS - PLOTORIGX;
    y = static_cast<float>(PLOTCURY) / PLOTFACTOR / PLOTUNITS - PLOTORIGY;
}

float SetPlotFactor(float factor) {
    if (factor > 0.0f && std::isfinite(factor)) {
        // Factors accumulate: 2 followed by 0.5 is back at 1. The origin is divided because it is
        // multiplied by PLOTFACTOR in each conversion; 4 cm under a factor of 2 becomes 2 cm and
        // lands on the same unit.
        PLOTFACTOR *= factor;
        PLOTORIGX /= factor;
        PLOTORIGY /= factor;
    }
    return PLOTFACTOR;
}

void PlotMoveTo(float x, float y) {
    int lx = 0, ly = 0;
    if (!logicalPoint(x, y, lx, ly)) return;
    platform::MoveTo(PLOTHDC, lx, ly);
    PLOTCURX = lx;
    PLOTCURY = ly;
}

void PlotDrawTo(float x, float y) {
    int lx = 0, ly = 0;
    if (!logicalPoint(x, y, lx, ly)) return;
    lineToLogical(lx, ly);
}

platform::Point PlotPenPixel() { return platform::LogicalToDevice(PLOTHDC, {PLOTCURX, PLOTCURY}); }

void PlotMarkPen() {
    const platform::Point pixel = PlotPenPixel();
    // GDI's LineTo leaves out its end point, so aiming one pixel to the right paints the pen's own
    // pixel. The move afterwards puts the device back in step with PLOTCURX and PLOTCURY, which
    // are not changed here.
    const platform::Point next = platform::DeviceToLogical(PLOTHDC, {pixel.x + 1, pixel.y});
    platform::LineTo(PLOTHDC, next.x, next.y);
    platform::MoveTo(PLOTHDC, PLOTCURX, PLOTCURY);
}

float PlotTick(float x, float y, float length, float angle) {
    if (length == 0.0f) length = PLOTTICK;
    PlotMoveTo(x, y);
    const float s = sinDeg(angle);
    const float c = cosDeg(angle);
    const float l = PLOTFACTOR * PLOTUNITS * length;
    // Starts from the pen's truncated position rather than from x and y, so 999 works here too.
    // With 1000 units, a length of 0.1 at 90 degrees ends 100 units higher.
    const float ex = static_cast<float>(PLOTCURX) + c * l;
    const float ey = static_cast<float>(PLOTCURY) + s * l;
    if (std::isfinite(ex) && std::isfinite(ey)) lineToLogical(lib::SaturatingInt(ex), lib::SaturatingInt(ey));
    return length;
}

void PlotScaledPolyline(const float* x, const float* y, int n, float x0, float sx, float y0, float sy) {
    if (n <= 0) {
        PlotMoveTo(0.0f, 0.0f);
        return;
    }
    // One device call per run of finite points: a move to its first point,
    // then lines through every point from there (the first of zero length),
    // each placed as PlotDrawTo places it.
    std::vector<platform::Point> run;
    run.reserve(static_cast<std::size_t>(n));
    auto endRun = [&run] {
        if (run.empty()) return;
        // PolylineTo leaves the device position at the last point, and the globals follow it.
        platform::PolylineTo(PLOTHDC, run.data(), static_cast<int>(run.size()));
        PLOTCURX = run.back().x;
        PLOTCURY = run.back().y;
        run.clear();
    };
    const float scale = PLOTFACTOR * PLOTUNITS;
    for (int i = 0; i < n; ++i) {
        const float px = (x[i] - x0) * sx;
        const float py = (y[i] - y0) * sy;
        if (!std::isfinite(px) || !std::isfinite(py)) {
            endRun();  // a missing value breaks the line
            continue;
        }
        if (run.empty()) PlotMoveTo(px, py);
        // Inside a run PLOTCURX and PLOTCURY still hold its first point, so 999 has to take the
        // coordinate from the previous point of the run.
        const platform::Point last = run.empty() ? platform::Point{PLOTCURX, PLOTCURY} : run.back();
        run.push_back({px == kKeep ? last.x : lib::SaturatingInt(scale * (PLOTORIGX + px)),
                       py == kKeep ? last.y : lib::SaturatingInt(scale * (PLOTORIGY + py))});
    }
    endRun();
}

void PlotArc(float xc, float yc, float rx, float ry, float from, float to, float rotation, float step) {
    PlotMoveTo(xc, yc);
    float cx = 0.0f, cy = 0.0f;
    // Reading the centre back resolves 999 and puts it on the logical grid; after a non-finite
    // centre the arc is drawn about the old pen position.
    GetPlotPosition(cx, cy);
    const float sr = sinDeg(rotation);
    const float cr = cosDeg(rotation);
    float lo = std::min(from, to);
    float hi = std::max(from, to);
    if (from == to) {
        lo = 0.0f;
        hi = 360.0f;
    }
    const bool dashed = step < 0.0f;
    step = std::fabs(step);
    const float span = hi - lo;
    // Keeps at least two points: a step of 90 over a span of 30 becomes just under 30, k is 2, and
    // one chord joins the ends.
    if (step > span) step = 0.999999f * span;
    if (!(step > 0.0f) || !std::isfinite(span)) return;  // a step of 0 draws nothing
    const int k = lib::SaturatingInt(1.0f + span / step);
    if (k < 1) return;
    // The step is stretched to end exactly on hi: 360 degrees at step 7 give k = 52 points, hence
    // 51 chords of 7.06 degrees.
    const float d = k > 1 ? span / static_cast<float>(k - 1) : 0.0f;
    for (int j = 1; j <= k; ++j) {
        const float t = (lo + static_cast<float>(j - 1) * d) / kDegreesPerRadian;
        const float u = rx * std::cos(t);
        const float v = ry * std::sin(t);
        const float px = cx + u * cr - v * sr;
        const float py = cy + u * sr + v * cr;
        if (dashed) {
            // Odd points move and even ones draw, leaving chords 1-2, 3-4 and so on; with an odd k
            // the last point is only a move.
            if (j % 2 == 1) {
                PlotMoveTo(px, py);
            } else {
                PlotDrawTo(px, py);
            }
        } else {
            if (j == 1) PlotMoveTo(px, py);
            PlotDrawTo(px, py);
        }
    }
}

void PlotRectangle(float x, float y, float along, float across, float angle) {
    const float s = sinDeg(angle);
    const float c = cosDeg(angle);
    // A positive across lies to the left of the direction: at angle 0 with along 4 and across 2
    // the outline runs through (x + 4, y), (x + 4, y + 2) and (x, y + 2).
    const float x1 = x + along * c, y1 = y + along * s;
    const float x2 = x1 - across * s, y2 = y1 + across * c;
    const float x3 = x - across * s, y3 = y + across * c;
    PlotMoveTo(x, y);
    PlotDrawTo(x1, y1);
    PlotDrawTo(x2, y2);
    PlotDrawTo(x3, y3);
    PlotDrawTo(x, y);
}

}  // namespace plot
