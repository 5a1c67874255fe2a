// Global state of the pattern display: the picture, the plotted curve, the
// plot limits and the graphics window's zoom and pick state.
#pragma once

#include <string>

#include "lib/table.h"
#include "lib/table_init.h"
#include "platform/dialogs.h"
#include "platform/win.h"

namespace display {

inline int PLOTMODE = 0;       // picture: 0 none, 1 pattern, 2 peak-list page, 3 FWHM/shape, 4 size/W-H, 5 report
inline int PLOTSELECT = 1;     // curve: 1 pattern, 2 background, 3 difference, 4 calculated, 5 pattern+background
inline int PRINTSELECT = 0;    // printed peak list: 1 search list, 2 fit list
inline int WIDTHPLOTKIND = 0;  // width plots: 1 FWHM / particle size, 2 shape / Williamson-Hall
inline lib::Table<int, 4> ZOOMBOX;  // rubber band in client pixels: press x, y, release x, y
inline float XPLOTMIN = 0.0f;  // plot limits in data units; both x 0: full range
inline float XPLOTMAX = 0.0f;
inline float YPLOTMIN = 0.0f;  // both y 0: automatic scaling
inline float YPLOTMAX = 0.0f;
inline float XPLOTLO = 0.0f;   // x range of the plotted points before rounding
inline float XPLOTHI = 0.0f;
inline float PLOTXSTEP = 0.0f;      // x data units per plotted step of the last pattern plot
inline lib::Table<int, 4> PLOTAREA;  // last plot frame: left x, right x, -bottom y, -top y (pixels)
inline int PICKMODE = 0;            // clicks pick data points (manual peak search)
inline lib::Table<float, 2> PICKXY;  // picked data position
inline int CLICKPENDING = 0;        // a confirmed pick waits for the paint callback
inline int PRINTING = 0;            // a page is being painted for the printer
inline int MANUALDLGOPEN = 0;       // the modeless manual peak search dialog exists

// ---------------------------------------------------------------- printed peak list
inline int PRINTNEXTPEAK = 1;  // first peak of the next printed page; 1 marks the first page
inline int PRINTLASTPEAK = 0;  // last peak of the page just drawn
inline const lib::Table<std::string, 2> FITSEARCH =  // title word by PRINTSELECT
    lib::TableOf<std::string, 2>({"SEARCH", "FIT"});

// ---------------------------------------------------------------- pattern plot
inline constexpr int kPlotColours = 16;
inline constexpr int kBackgroundLabels = 5;
inline lib::Table<int, kPlotColours> COLOUR;  // colour table 0x00bbggrr, set by every pattern plot
inline const lib::Table<std::string, kBackgroundLabels> BKGTEXT =  // curve label by BKGTYPE
    lib::TableOf<std::string, kBackgroundLabels>({"Foil", "Tape", "Capillary", "User defined", "Calculated"});
// A plot's warning box is shown once per plot request: the redraw request and
// the width and size plot commands arm it, as do a zoom box, new requested
// limits (pan) and printing.
inline int PLOTWARNARMED = 1;
inline lib::Table<float, 4> PLOTWARNREQUEST;  // requested x and y limits of the last warned pattern plot

// The start values of the display: the pattern picture, none painted until a
// command selects one, no zoom, full ranges, no pick pending.
inline void ResetStartValues() {
    PLOTSELECT = 1;
    PLOTMODE = 0;
    PICKMODE = 0;
    PICKXY(1) = 0.0f;
    CLICKPENDING = 0;
    MANUALDLGOPEN = 0;
    ZOOMBOX.fill(0);
    XPLOTMIN = 0.0f;
    XPLOTMAX = 0.0f;
    YPLOTMIN = 0.0f;
    YPLOTMAX = 0.0f;
}

}  // namespace display
