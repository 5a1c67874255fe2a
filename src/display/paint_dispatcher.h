// The paint callback of the graphics window: by PLOTMODE it hands the device
// context to one of the five painters, and in plot mode 1 it first turns a
// confirmed pick of the manual peak search into a new or a deleted peak and
// afterwards opens the manual peak search dialog while pick mode lasts.
#pragma once

#include "platform/win.h"

namespace display {

// BUSY guards it: a paint while BUSY is set (a nested loop of a painter, a
// long command) draws nothing; BUSY is 1 inside the painter and 0 after.
void PaintGraphicsWindow(platform::Handle& hdc);

// The painter of each plot mode: 1 pattern plot, 2 printed peak-list page,
// 3 FWHM or shape plot, 4 size or Williamson-Hall plot, 5 printed report page.
using Painter = void (*)(platform::Handle hdc);
struct Painters {
    Painter patternPlot;
    Painter peakListPage;
    Painter widthPlot;
    Painter sizePlot;
    Painter reportPage;
};
Painters& PlotPainters();  // tests may replace entries

// The confirmed pick at PICKXY(1), in the unit of the x axis: every peak
// within 1.5 PLOTXSTEP of it is deleted; with none, a peak is appended there
// (two-theta, intensity 1, the other rows 0) while the list has room. Clears
// CLICKPENDING. Runs only in pick mode with a click pending.
void MarkPickedPeak();

// The modeless dialog 355 owned by HWNDGRAPH, in pick mode while none is open;
// asked for during a paint, it is made at the next pass of the loop.
void OpenManualPeakSearchDialog();

}  // namespace display
