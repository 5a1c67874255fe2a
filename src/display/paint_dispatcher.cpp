#include "display/paint_dispatcher.h"

#include <algorithm>
#include <cmath>

#include "core/busy.h"
#include "core/dialog_ids.h"
#include "core/state.h"
#include "display/axis_units.h"
#include "display/pattern_plot.h"
#include "display/peak_list_print.h"
#include "display/report_page.h"
#include "display/size_plot.h"
#include "display/width_plot.h"
#include "display/state.h"
#include "lib/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "window/state.h"

namespace display {

namespace {

constexpr float kPickTolerance = 1.5f;  // in plotted steps

// A peak at two-theta 0 or below has no place on the d and Q axes.
bool nearPick(float twoTheta, int axis, float pick, float t) {
    if ((axis == 2 || axis == 3) && !(twoTheta > 0.0f)) return false;
    return std::fabs(AxisValueOfTwoTheta(twoTheta, axis) - pick) <= t;
}

}  // namespace

Painters& PlotPainters() {
    static Painters painters{DrawPatternPlot, PrintPeakListPage, DrawWidthPlot, DrawSizePlot, DrawReportPage};
    return painters;
}

void MarkPickedPeak() {
    using peaks::PEAKS;
    if (PICKMODE == 0 || CLICKPENDING == 0) return;
    CLICKPENDING = 0;
    peaks::SetPeakCount(peaks::NPEAKS);
    const int axis = core::XAXISMODE;
    const float pick = PICKXY(1);
    const float t = kPickTolerance * PLOTXSTEP;

    // Compared where the peaks are drawn, in the axis unit; a removal moves
    // the next entry into place i, which is tested in turn.
    bool removed = false;
    int i = 1;
    while (i <= peaks::NPEAKS) {
        if (nearPick(PEAKS(1, i), axis, pick, t)) {
            peaks::RemovePeak(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed || peaks::NPEAKS >= peaks::kMaxPeaks) return;
    float twoTheta = 0.0f;
    if (!TwoThetaOfAxisValue(pick, axis, twoTheta)) return;  // no two-theta: nothing to add
    peaks::AppendPeak(twoTheta, 1.0f, 0.0f);
}

namespace {

bool dialogRequested = false;  // a creation waits for the end of the paint

// Checked again when it runs: a command between the paint and now may have
// ended the search or shown another picture.
void createManualPeakSearchDialog() {
    dialogRequested = false;
    if (PICKMODE == 0 || PLOTMODE != 1 || MANUALDLGOPEN != 0) return;
    const platform::DialogProc proc = lib::UPWARDCALLS.manualPeakDialogProc;
    if (proc == nullptr) return;  // nothing registered: no program started
    platform::CreateDialog(core::kManualPeakSearchDialog, window::HWNDGRAPH, proc, 0);
}

}  // namespace

void OpenManualPeakSearchDialog() {
    if (PICKMODE == 0 || MANUALDLGOPEN != 0 || dialogRequested) return;
    // A window made inside a paint would run its own messages there.
    if (platform::InPaint()) {
        dialogRequested = true;
        platform::PostDeferredCall(createManualPeakSearchDialog);
        return;
    }
    createManualPeakSearchDialog();
}

void PaintGraphicsWindow(platform::Handle& hdc) {
    if (core::BUSY != 0) return;
    const core::BusyScope busy;
    const Painters& painters = PlotPainters();
    switch (PLOTMODE) {
        case 1:
            MarkPickedPeak();
            painters.patternPlot(hdc);
            OpenManualPeakSearchDialog();
            break;
        case 2: painters.peakListPage(hdc); break;
        case 3: painters.widthPlot(hdc); break;
        case 4: painters.sizePlot(hdc); break;
        case 5: painters.reportPage(hdc); break;
        default: break;
    }
}

}  // namespace display
