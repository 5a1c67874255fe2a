#include "commands/peaks.h"

#include <string>
#include <vector>

#include "core/busy.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "core/wait_cursor.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "dialogs/single_peak_fit_dialogs.h"
#include "display/state.h"
#include "lib/dialog_fields.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "peaks/peak_list_runs.h"
#include "peaks/manual_peak_search.h"
#include "peaks/one_by_one_fit.h"
#include "peaks/peak_list_edit.h"
#include "peaks/peak_list_setup.h"
#include "peaks/single_peak_fit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/state.h"

namespace commands {

namespace {

using namespace platform;
using namespace dialogs;

const std::vector<int> kListTabStops = {12, 45, 75, 90};  // dialog units of the manual peak list
constexpr int kCalculatedCurve = 4;                       // PLOTSELECT of the calculated pattern
// Print Peaks, Save Peaks, Edit Peaks and the Index popup.
constexpr int kItemsWithPeaks[] = {core::kIdPrintPeaks, core::kIdSavePeaks, core::kIdEditPeaks, core::kIdIndexPopup};

constexpr const char* kPeakFileExt = "pks";

void repaintGraphics() { InvalidateRect(window::HWNDGRAPH, nullptr, true); }

void fileBox(const std::string& caption, const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

// A cancelled file dialog forgets the peak file.
void refusePeakFileSelection() {
    fileBox("File Error", "Invalid file selection");
    peaks::PEAKFILE.clear();
}

// The open dialog of Load and Edit Peaks, starting in dir.
bool browsePeakFile(std::string& dir, std::string& name) {
    if (lib::BrowseOpenFile(dir, "Peak File (*.pks)", kPeakFileExt, "Open Peak File", name) == 1) return true;
    refusePeakFileSelection();
    return false;
}

peaks::ShownRange shownRange() { return {display::XPLOTLO, display::XPLOTHI}; }

// The calculated curve in view with the current zoom: no redraw request,
// which would reset the zoom.
void showCalculatedCurve() {
    display::PLOTSELECT = kCalculatedCurve;
    repaintGraphics();
}

// The box that ended a fit, or its curve and then its warning; true when
// its results were written.
bool showFitOutcome(const peaks::PeakFitOutcome& outcome) {
    if (!outcome.error.empty()) lib::ShowWarningBox(window::HWNDFRAME, "Error", outcome.error);
    if (!outcome.written) return false;
    showCalculatedCurve();
    peaks::ShowFitWarning(outcome.warning);
    return true;
}

// Pick mode stays unless the search ends: the next paint makes the dialog
// again with the list as it is then.
LResult closeDialog(Handle dialog, bool endSearch) {
    display::MANUALDLGOPEN = 0;
    if (endSearch) display::PICKMODE = 0;
    DestroyWindow(dialog);
    repaintGraphics();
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

void SearchPeaks() {
    if (peaks::SearchPeaks() > 0) {
        for (int id : kItemsWithPeaks) EnableMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | MF_ENABLED);
        DrawMenuBar(window::HWNDFRAME);
    }
    core::requestPatternPlot();
}

// BUSY is held over the file dialog, the file and its box: the paint does
// nothing meanwhile, and the list is drawn once the command is over.
void SavePeakList() {
    if (peaks::NPEAKS <= 0) {
        fileBox("Error", "No peaks in list");
        return;
    }
    {
        const core::BusyScope busy;
        std::string path = lib::fieldText(core::FILEBASE) + "." + kPeakFileExt;
        std::string name;
        // The first filter reads "All Files (*.*)" but lists "*.pks".
        if (lib::BrowseSaveFile(path, "All Files (*.*)", kPeakFileExt, "Save Peak positions", name) == 0) {
            refusePeakFileSelection();
            return;
        }
        const std::string error = peaks::SavePeakList(path, name);
        if (!error.empty()) {
            fileBox("File Error", error);
            return;
        }
    }
    repaintGraphics();
}

void LoadPeakList() {
    {
        const core::BusyScope busy;
        std::string dir = core::DIR;
        std::string name;
        if (!browsePeakFile(dir, name)) return;
        const peaks::PeakFileLoad load = peaks::LoadPeakList(dir, name);
        if (!load.error.empty()) {
            fileBox("File error", load.error);
            return;
        }
        // The lines after the stop are lost: said in full, the line as it stands.
        if (!load.stop.empty()) MessageBox(window::HWNDFRAME, load.stop, "Warning", MB_OK | MB_ICONWARNING);
    }
    repaintGraphics();
}

// PEAKFILE in DIR, chosen in the open dialog when there is none.
void EditPeakFile() {
    if (lib::fieldText(peaks::PEAKFILE).empty()) {
        std::string name;
        if (!browsePeakFile(core::DIR, name)) return;
        peaks::PEAKFILE = name;
    }
    // The editor gets the file as its one argument, never through a shell.
    RunEditor(lib::fieldText(core::EDITOR), lib::fieldText(core::DIR) + lib::fieldText(peaks::PEAKFILE));
}

void ClearPeakList() {
    peaks::ClearPeakList();
    repaintGraphics();
}

void CmdPeakSearchOptions() {
    if (OpenOptionsDialog(core::kPeakSearchOptionsDialog, DlgProcPeakSearchOptions) < 0) return;
    if (peaks::ISRCHDLG == 2) SearchPeaks();
}

void CmdSinglePeakFitOptions() {
    if (OpenOptionsDialog(core::kSinglePeakFitOptionsDialog, DlgProcSinglePeakFitOptions) < 0) return;
    if (peaks::SPFITACTION == 2) FitSinglePeak();
}

void FitSinglePeak() {
    const peaks::SinglePeakFit fit = peaks::FitSinglePeak(shownRange());
    if (!showFitOutcome(fit.outcome)) return;
    // A dialog that could not open kept nothing.
    if (OpenOptionsDialog(core::kSinglePeakFitResultsDialog, DlgProcSinglePeakFitResults) < 0) peaks::ISPFACCEPT = 0;
    if (peaks::ISPFACCEPT == 1) return;
    peaks::UndoSinglePeakFit(fit.change);
    showCalculatedCurve();
}

void FitPeaksOneByOne() { showFitOutcome(peaks::FitPeaksOneByOne(shownRange())); }

void FitMultiplePeaks() {
    // The wait cursor stays over the boxes, as over the fit.
    const core::WaitCursor wait;
    const peaks::PeakFitOutcome outcome = peaks::FitMultiplePeaks(shownRange());
    // The fit has stored a refined background.
    if (outcome.written)
        EnableMenuItem(window::HMENUMAIN, core::kIdRefinedBackground, MF_BYCOMMAND | MF_ENABLED);
    showFitOutcome(outcome);
}

void CmdMultiplePeakFitOptions() {
    peaks::MPFITACTION = 0;  // a dialog that cannot open counts as Cancel
    if (OpenOptionsDialog(core::kMultiplePeakFitOptionsDialog, DlgProcMultiplePeakFitOptions) < 0) return;
    if (peaks::MPFITACTION != 2) return;
    // The dialog has set ICONTINUE: 0 after "Fit", 1 after "Continue".
    if (peaks::MPFITMODE == 1) {
        FitPeaksOneByOne();
    } else if (peaks::MPFITMODE == 2) {
        FitMultiplePeaks();
    }
}

void StartManualPeakSearch() {
    display::PICKMODE = 1;
    repaintGraphics();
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
            showFitOutcome(peaks::FitManualPeak(shownRange(), display::PICKXY(1)));
            return closeDialog(dialog, false);
        case IDOK:  // Enter, which presses the default button "Done"
        case kManualDoneButton:
        case IDCANCEL: return closeDialog(dialog, true);
        default: return FrameResult(message);
    }
}

}  // namespace commands
