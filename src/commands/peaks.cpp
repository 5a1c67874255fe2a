#include "commands/peaks.h"

#include <vector>

#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "dialogs/single_peak_fit_dialogs.h"
#include "display/state.h"
#include "lib/dialog_fields.h"
#include "peaks/commands.h"
#include "peaks/manual_peak_search.h"
#include "peaks/one_by_one_fit.h"
#include "peaks/peak_list_edit.h"
#include "peaks/peak_list_setup.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "window/state.h"

namespace commands {

namespace {

using namespace platform;
using namespace dialogs;

const std::vector<int> kListTabStops = {12, 45, 75, 90};  // dialog units of the manual peak list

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
    peaks::RemovePeak(row + 1);
    return closeDialog(dialog, false);
}

void fillList(Handle dialog) {
    if (peaks::NPEAKS <= 0) return;
    peaks::SetUpPeakListForFit();
    for (int i = 1; i <= peaks::NPEAKS; ++i) lib::AddListBoxString(dialog, kManualPeakList, peaks::ManualPeakListRow(i));
}

}  // namespace

void CmdPeakSearchOptions() {
    if (OpenOptionsDialog(kPeakSearchOptionsDialog, DlgProcPeakSearchOptions) < 0) return;
    if (peaks::ISRCHDLG == 2) peaks::SearchPeaks();
}

void CmdSinglePeakFitOptions() {
    if (OpenOptionsDialog(kSinglePeakFitOptionsDialog, DlgProcSinglePeakFitOptions) < 0) return;
    if (peaks::SPFITACTION == 2) FitSinglePeak();
}

void FitSinglePeak() {
    peaks::FitSinglePeak([] {
        // A dialog that could not open kept nothing.
        if (OpenOptionsDialog(kSinglePeakFitResultsDialog, DlgProcSinglePeakFitResults) < 0) peaks::ISPFACCEPT = 0;
    });
}

void CmdMultiplePeakFitOptions() {
    peaks::MPFITACTION = 0;  // a dialog that cannot open counts as Cancel
    if (OpenOptionsDialog(kMultiplePeakFitOptionsDialog, DlgProcMultiplePeakFitOptions) < 0) return;
    if (peaks::MPFITACTION != 2) return;
    // The dialog has set ICONTINUE: 0 after "Fit", 1 after "Continue".
    if (peaks::MPFITMODE == 1) {
        peaks::FitPeaksOneByOne();
    } else if (peaks::MPFITMODE == 2) {
        peaks::FitMultiplePeaks();
    }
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
            peaks::AddMarkedPeak(display::PICKXY(1));
            return closeDialog(dialog, false);
        case kManualDeleteButton: return deleteSelected(dialog);
        case kManualFitButton:
            peaks::FitManualPeak();
            return closeDialog(dialog, false);
        case IDOK:  // Enter, which presses the default button "Done"
        case kManualDoneButton:
        case IDCANCEL: return closeDialog(dialog, true);
        default: return FrameResult(message);
    }
}

}  // namespace commands
