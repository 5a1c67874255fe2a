// Axes, scales, numbers and point markers, drawn with the plot primitives in
// plot centimetres from the current origin.
//
// Scaled data array: n values followed by the start (element n+1), the scale
// in cm per data unit (n+2) and the end (n+3), so such an array holds n + 3
// values; here indexed from 0 (element i at i-1).
//
// Ticks of the axis routines: minor ticks half the tick length, major ticks
// the full length, both outwards; labels stand two tick lengths from the axis.
#pragma once

#include <string>

namespace plot {

// Rounds the range of x(1..n) outwards to multiples of g = 10^(trunc(log10|d|) - 1)
// (a tenth less below 1), d the extreme of larger magnitude, and writes start,
// length / (end - start) and end into x(n+1..n+3). A constant range is widened
// by g on each side; all-zero data give 0, 0, 0. Non-finite values are skipped.
void ComputeAxisScale(float* x, int n, float length);

// A general axis of the given length from the origin in the direction angle,
// for vstart .. vend at scale cm per unit: about four minor ticks per cm,
// labelled majors, the title along it 1.2 textheight high. A negative angle
// puts ticks, labels and title on the left of the axis direction. Labels have
// max(0, trunc(3 - log10|v|)) decimals without trailing zeros and a zero before
// a leading point ("0.", "0.5", "20."), or the exponent form when the last tick
// value is above 1e6 or below 0.001 in magnitude. A zero range draws the line
// and the title only.
void PlotLabelledAxis(float length, float vstart, float vend, float scale, float ticklen, float textheight,
                      float angle, const std::string& title);

// A horizontal axis from the origin labelled in whole numbers, with full ticks
// down at both ends and the title left of its start, on the labels' row.
void PlotIntegerAxis(float length, float vstart, float vend, float scale, float ticklen, float textheight,
                     const std::string& title);
// The frame axis of the pattern plot is the integer axis.
inline void PlotFramedAxis(float length, float vstart, float vend, float scale, float ticklen, float textheight,
                           const std::string& title) {
    PlotIntegerAxis(length, vstart, vend, scale, ticklen, textheight, title);
}

// Grid positions for an axis of the given length over vmin .. vmax: lines at
// vmin + first + i step for i = 0 .. n, on the minor steps of PlotLabelledAxis.
// A zero range gives n = -1 (no line).
void ChooseAxisTicks(float length, float vmin, float vmax, int& n, float& first, float& step);

// Marker 1 square, 2 triangle, 3 circle, 4 hexagon, 5 diamond, 6 diagonal
// cross, 7 upright cross, 8 horizontal bar, 9 vertical bar, centred at (x, y),
// size cm; other types draw nothing. The closed shapes start with a stroke
// from the centre down to their outline. The pen ends at (x, y).
void PlotMarker(int type, float x, float y, float size);

// value with ndec decimals, left-justified, in a field of `length` characters
// (at most 12): no zero before the point (".25", "-.50"); ndec 0 rounds to a
// whole number. ndec is clamped to length - 2 and -length (written back); a
// negative ndec writes the whole number too.
void FormatPlotNumber(float value, int& ndec, std::string& text, int length = 12);
std::string FormatPlotNumber(float value, int ndec, int length = 12);

// A complete framed plot of a scaled array pair: frame, end values of both
// axes, titles and the polyline.
void PlotAxis(float width, float height, const float* x, const float* y, int n, const std::string& xtitle,
              const std::string& ytitle);

}  // namespace plot
