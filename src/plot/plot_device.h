// Pen-plotter drawing in centimetres on a device context in MM_HIMETRIC.
//
// A point (x, y) of the plot, in centimetres from the movable plot origin,
// lies at the logical position trunc((PLOTFACTOR * PLOTUNITS) * (PLOTORIGX + x))
// and likewise for y, in single precision, truncated toward zero (saturating).
// In a move or a draw the value 999.0 exactly keeps that coordinate of the pen,
// so a vertical stroke is drawn with x = 999 and a horizontal one with y = 999.
// A non-finite coordinate is skipped: the pen stays where it is.
//
// Angles are degrees counter-clockwise from +x; colours are 0x00bbggrr.
// Anchor codes place a text by a point of its box: 1 bottom-left, 2 bottom
// centre, 3 bottom-right, 4 right middle, 5 top-right, 6 top centre,
// 7 top-left, 8 left middle, 9 centre; any other code is taken as 1.
//
// Calling order: BeginPlot, GetPlotAreaSize, ShiftPlotOrigin, any drawing,
// EndPlot. Nothing is buffered; every call goes to the device context at once.
#pragma once

#include <cmath>

#include <string>

#include "lib/units.h"
#include "platform/win.h"

namespace plot {

// The pen in effect: style code, width in cm, colour.
struct PlotPen {
    int style = 1;
    float width = 0.0f;
    int colour = 0;
};

// The vector-text and tick defaults in effect.
struct SymbolDefaults {
    float height = 0.0f;
    int colour = 0;
    float tick = 0.0f;
    int code = 0;
};

// Starts plotting on hdc; hwnd is the window whose client area is measured,
// printing 1 for a printer page (true centimetres, origin 1 cm in from the
// top-left corner; a console line "pxcm,hres,hsize " reports the device).
// Resets pen (solid, 0.02 cm, black; created and selected), origin, factor
// and defaults (tick 0.1 cm, vector text 0.3 cm in black).
void BeginPlot(platform::Handle hdc, platform::Handle hwnd, int printing);
// Deletes the library's pen and clears PLOTACTIVE; selects nothing back.
void EndPlot();
// flag -1 clears PLOTACTIVE; any other value receives PLOTACTIVE.
void QueryPlotActive(int& flag);
// The client size in pixels and divided by PLOTPIXCM (the pixel counts
// themselves when printing).
void GetPlotAreaSize(int& wpix, int& hpix, float& wcm, float& hcm);
// Width and height of the text (trailing blanks cut) in the device font, cm.
float TextWidthCm(const std::string& text);
float TextHeightCm(const std::string& text);

// style 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot (other
// positive codes draw solid but are kept as passed); width in cm. A style of
// 0 or less, a width of 0 or less or a negative colour keeps the current one.
// A pen is created only when style, width or colour really changes; its width
// is trunc(width * PLOTUNITS) logical units, whatever PLOTFACTOR. Returns the
// pen in effect, so SelectPlotPen(-1, -1, -1) reads the pen.
PlotPen SelectPlotPen(int style, float width, int colour);
// height > 0, colour >= 0, tick != 0 and code >= 0 set their default; the
// others keep it. Returns the defaults in effect.
SymbolDefaults SetSymbolDefaults(float height, int colour, float tick, int code);

// The text (trailing blanks cut) in the device context's current font, font
// colour and background mode, placed by the anchor; the pen stays at (x, y).
// Returns the anchor used.
int PlotDeviceText(float x, float y, const std::string& text, int anchor);

// Moves the origin by (dx, dy) cm, not scaled by PLOTFACTOR.
void ShiftPlotOrigin(float dx, float dy);
// The pen position in cm: the last point snapped to the logical grid.
void GetPlotPosition(float& x, float& y);
// factor > 0 scales everything drawn after it, the origin keeping its place
// on the device. Returns PLOTFACTOR.
float SetPlotFactor(float factor);

void PlotMoveTo(float x, float y);
void PlotDrawTo(float x, float y);
// The device pixel of the pen.
platform::Point PlotPenPixel();
// A line from the pen one device pixel to the right, the pen staying where
// it is: the mark of a point that a line of zero length would not draw.
void PlotMarkPen();
// A stroke of the given length from (x, y) in the direction angle; length 0
// means PLOTTICK. Returns the length used.
float PlotTick(float x, float y, float length, float angle);
// The polyline of a scaled data array: point i of x and y (n values, indexed
// from 0) is drawn at ((x(i) - x0) sx, (y(i) - y0) sy), as a move to the
// first point and draws through every point would draw it, in one device call
// per run of finite points; a non-finite point leaves a gap. n <= 0 only
// moves to the origin.
void PlotScaledPolyline(const float* x, const float* y, int n, float x0, float sx, float y0, float sy);
// An elliptic arc of semi-axes rx, ry about (xc, yc), counter-clockwise from
// the smaller to the larger of from and to (equal: the whole ellipse), turned
// by rotation, as chords step degrees apart; a negative step draws every
// other chord, a step of 0 nothing. The pen ends at the last point.
void PlotArc(float xc, float yc, float rx, float ry, float from, float to, float rotation, float step);
// The outline of a rectangle with a corner at (x, y), one side `along` in the
// direction angle and the other `across` at angle + 90.
void PlotRectangle(float x, float y, float along, float across, float angle);

// Degrees to radians as the plots convert them.
using lib::kDegreesPerRadian;
inline float sinDeg(float angle) { return std::sin(angle / kDegreesPerRadian); }
inline float cosDeg(float angle) { return std::cos(angle / kDegreesPerRadian); }

}  // namespace plot
