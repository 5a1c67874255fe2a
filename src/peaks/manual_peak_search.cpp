#include "peaks/manual_peak_search.h"

#include <vector>

#include "core/axis_units.h"
#include "core/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "display/state.h"
#include "lib/dialog_fields.h"
#include "peaks/commands.h"
#include "peaks/one_by_one_fit.h"
#include "peaks/peak_list.h"
#include "peaks/peak_list_setup.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "window/state.h"

namespace peaks {

namespace {

using namespace platform;
using namespace dialogs;

constexpr float kDefaultIntensity = 1.0f;  // of a peak added without a fit
const std::vector<int> kListTabStops = {12, 45, 75, 90};  // dialog units

void removeEntry(int k) {
    for (int i = k; i < NPEAKS; ++i)
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, i) = PEAKS(r, i + 1);
    --NPEAKS;
}

// The marked point with the last fit's area and width; a mark without a
// two-theta (off the d or Q range) adds nothing.
void addMarkedPeak() {
    if (NPEAKS >= kMaxPeaks) return;
    float twoTheta = 0.0f;
    if (!core::TwoThetaOfAxisValue(display::PICKXY(1), core::XAXISMODE, twoTheta)) return;
    const int k = ++NPEAKS;
    PEAKS(1, k) = twoTheta;
    PEAKS(2, k) = MANINT > 0.0f ? MANINT : kDefaultIntensity;
    PEAKS(3, k) = MANFWHM;
    ClearNewPeakEntry(k);
    MANFWHM = 0.0f;
    MANINT = 0.0f;
}

// Pick mode stays unless the search ends: the next paint makes the dialog
// again with the list as it is then.
LResult closeDialog(Handle dialog, bool endSearch) {
    display::MANUALDLGOPEN = 0;
    if (endSearch) display::PICKMODE = 0;
    DestroyWindow(dialog);
    InvalidateRect(window::HWNDGRAPH, nullptr, true);
    return FrameResult(WM_COMMAND);
}

LResult deleteSelected(Handle dialog) {
    const int row = ListBoxGetCurSel(dialog, kManualPeakList);
    if (row < 0) {
        MessageBox(dialog, "Select a position to delete first", "Select position", MB_OK | MB_ICONWARNING);
        return StayOpen();
    }
    if (row + 1 <= NPEAKS) removeEntry(row + 1);
    return closeDialog(dialog, false);
}

void fillList(Handle dialog) {
    if (NPEAKS <= 0) return;
    SetUpPeakListForFit();
    for (int i = 1; i <= NPEAKS; ++i) lib::AddListBoxString(dialog, kManualPeakList, ManualPeakListRow(i));
}

}  // namespace

std::string ManualPeakListRow(int i) {
    return fmt::Format("(i3,a,f10.3,a,f10.0,a,f10.3)", {i, "\t", PEAKS(1, i), "\t", PEAKS(2, i), "\t", PEAKS(3, i)});
}

void StartManualPeakSearch() {
    display::PICKMODE = 1;
    InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

LResult DlgProcManualPeakSearch(Handle dialog, unsigned message, WParam wParam, LParam) {
    // The start-value reset (a pattern opened, Undo) ends the search without
    // closing its dialog: one left over then goes without acting.
    if (message == WM_COMMAND && display::MANUALDLGOPEN != dialog) {
        DestroyWindow(dialog);
        return FrameResult(message);
    }
    if (message == WM_INITDIALOG) {
        display::MANUALDLGOPEN = dialog;
        ListBoxSetTabStops(dialog, kManualPeakList, kListTabStops);
        fillList(dialog);
        PlaceInGraphicsWindow(dialog, GraphicsCorner::TopRight);
    }
    if (message != WM_COMMAND) return FrameResult(message);
    switch (loWord(wParam)) {
        case kManualAddButton:
            addMarkedPeak();
            return closeDialog(dialog, false);
        case kManualDeleteButton: return deleteSelected(dialog);
        case kManualFitButton:
            FitManualPeak();
            return closeDialog(dialog, false);
        case IDOK:  // Enter, which presses the default button "Done"
        case kManualDoneButton:
        case IDCANCEL: return closeDialog(dialog, true);
        default: return FrameResult(message);
    }
}

}  // namespace peaks
