// Global state of the plotting library: the device context being drawn on,
// the pen, the scale from plot centimetres to logical units, the origin, the
// pen position and the defaults of ticks and vector text. Zero before the
// first plot; BeginPlot sets it up for each new device context and the state
// keeps its last values between plots.
#pragma once

#include <cstdint>

#include "platform/win.h"

namespace plot {

inline platform::Handle PLOTHDC = 0;     // the device context being drawn on
inline platform::Handle PLOTPEN = 0;     // the pen the library created last and selected
inline float PLOTUNITS = 0.0f;           // logical units per plot centimetre
inline float PLOTFACTOR = 0.0f;          // overall scale of every coordinate, 1 after BeginPlot
inline float PLOTPIXCM = 0.0f;           // screen pixels per centimetre (1 when printing)
inline std::int32_t PLOTCLIENTW = 0;     // client width of the plot window, pixels
inline std::int32_t PLOTCLIENTH = 0;     // client height of the plot window, pixels
inline std::int32_t PLOTLINESTYLE = 0;   // style code of the current pen: 1 solid .. 5 dash-dot-dot
inline std::int32_t PLOTCOLOUR = 0;      // colour of the current pen, 0x00bbggrr
inline float PLOTPENWIDTH = 0.0f;        // width of the current pen, cm
inline float PLOTTICK = 0.0f;            // default tick length, cm
inline std::int32_t PLOTSYMSET = 0;      // a code kept for the callers (SetSymbolDefaults)
inline float PLOTORIGX = 0.0f;           // plot origin, cm from the device's logical origin
inline float PLOTORIGY = 0.0f;
inline std::int32_t PLOTCURX = 0;        // pen position, logical units
inline std::int32_t PLOTCURY = 0;
inline float PLOTSYMHEIGHT = 0.0f;       // default height of vector text, cm
inline std::int32_t PLOTTEXTCOLOUR = 0;  // colour of vector text, 0x00bbggrr
inline std::int32_t PLOTACTIVE = 0;      // 1 from BeginPlot until EndPlot
inline float PLOTTEXTSCALE = 0.0f;       // factor of device text extents converted to cm

}  // namespace plot
