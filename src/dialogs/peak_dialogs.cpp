/*
 * Drives the option dialogs of the peak search and the multiple peak fit, and supplies the
 * template of the manual search. Each option dialog has one table of fields, shown at
 * WM_INITDIALOG and read back by its close function unless the user cancels. The close function
 * then records which button was used in a global action flag for the caller. PlaceInGraphicsWindow
 * is independent of these tables and only computes a position from window rectangles.
 */
#include "dialogs/peak_dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "dialogs/dialog_frame.h"
#include "lib/dialog_fields.h"
#include "peaks/state.h"
#include "window/state.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kCaptionHeight = 23;  // the graphics window's caption, in pixels
// The range 373 to 395 covers background, width and shape controls. The fit type radios 371 and
// 372 and the buttons from 396 lie outside it, so they stay usable when the range is disabled.
constexpr int kFirstModelControl = 373;
constexpr int kLastModelControl = 395;
constexpr int kChebyshevOrderField = 375;
constexpr int kLowestChebyshevOrder = 1;
constexpr int kHighestChebyshevOrder = 15;

ControlTemplate label(const std::string& text, int id = -1) { return {id, ControlKind::Static, text}; }
ControlTemplate edit(int id) { return {id, ControlKind::Edit, ""}; }
ControlTemplate group(int id, const std::string& text) { return {id, ControlKind::GroupBox, text}; }
// `first` marks the radio that begins a new group; without it, neighbouring sets such as width and
// shape would not be separated.
ControlTemplate radio(int id, const std::string& text, bool first = false) {
    return {id, ControlKind::Radio, text, first};
}

// Each entry is bound to a global and to the edit id used in searchOptionsTemplate, so an id
// changed in one place must be changed in the other.
const std::array<Field, 4> kSearchFields = {
    IntegerField{261, &peaks::SRCHSMOOTH, 9.0f},
    RealField{262, &peaks::SRCHMINFWHM, 5, 0.05f},
    RealField{263, &peaks::SRCHMAXFWHM, 5, 0.3f},
    RealField{264, &peaks::SRCHSIGMA, 5, 1.0f},
};

// A radio group stores one choice for its whole id range: seven width models in 377 to 383 and
// seven shape models in 387 to 393.
const std::array<Field, 6> kMultiplePeakFields = {
    RadioGroup{kOneByOneRadio, kMultiplePeakRadio, &peaks::MPFITMODE},
    IntegerField{kChebyshevOrderField, &peaks::MPCHEBORDER, 5.0f},
    RadioGroup{377, 383, &peaks::IFWHMMODE},
    RealField{385, &peaks::STARTW, 3, 0.1f},
    RadioGroup{387, 393, &peaks::ISHAPEMODE},
    RealField{395, &peaks::STARTG1, 3, 0.5f},
};

LResult closeSearchOptions(Handle dialog, int choice) {
    // Choices 1 and 2 both store the options and differ only in the value left in ISRCHDLG. Cancel
    // passes 0 and reads nothing.
    if (choice != 0) ReadFields(dialog, kSearchFields);
    return CloseDialog(dialog, peaks::ISRCHDLG, choice);
}

// The model controls mean nothing to the one-by-one fit.
void enableModelControls(Handle dialog, bool enable) {
    lib::EnableDlgItemRange(dialog, kFirstModelControl, kLastModelControl, enable ? 1 : 0);
}

LResult closeMultiplePeakOptions(Handle dialog, int action, int next) {
    if (action != 0) {
        ReadFields(dialog, kMultiplePeakFields);
        // Clamped right after the read, so an order of 20 is stored as 15 and 0 as 1.
        peaks::MPCHEBORDER = std::clamp(peaks::MPCHEBORDER, kLowestChebyshevOrder, kHighestChebyshevOrder);
    }
    // Written on Cancel as well, where it becomes 0, so a 1 from an earlier Continue does not
    // linger.
    peaks::ICONTINUE = next;
    return CloseDialog(dialog, peaks::MPFITACTION, action);
}

DialogTemplate searchOptionsTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kPeakSearchOptionsDialog;
    dialog.caption = "Peak search options";
    dialog.controls = {
        group(207, "2nd derivative"),
        label("Smoothing factor"), edit(261),
        label("Min FWHM"), edit(262),
        label("Max FWHM"), edit(263),
        label("Sigma factor"), edit(264),
        {IDOK, ControlKind::DefButton, "OK"},
        {kPeakSearchButton, ControlKind::Button, "Search"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

DialogTemplate manualSearchTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kManualPeakSearchDialog;
    dialog.caption = "Manual Peak Search";
    dialog.controls = {
        {kManualPeakList, ControlKind::ListBox, ""},
        {kManualAddButton, ControlKind::Button, "Add"},
        {kManualDeleteButton, ControlKind::Button, "Delete"},
        {kManualFitButton, ControlKind::Button, "Fit"},
        {kManualDoneButton, ControlKind::DefButton, "Done"},
    };
    return dialog;
}

DialogTemplate multiplePeakOptionsTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kMultiplePeakFitOptionsDialog;
    dialog.caption = "Multiple Peak Fit Options";
    dialog.controls = {
        group(316, "Fit type"),
        radio(kOneByOneRadio, "One-by-one peak fit", true),
        radio(kMultiplePeakRadio, "Multiple peak fit"),
        group(373, "Chebyshev background"),
        label("Order  (1 - 15)", 374), edit(kChebyshevOrderField),
        group(376, "FWHM"),
        radio(377, "Constant W:s", true),
        radio(378, "Coupled W:s"),
        radio(379, "Separate W:s"),
        radio(380, "Separate W:s, coupled V:s"),
        radio(381, "Separate W:s, separate V:s"),
        radio(382, "Separate W:s, coupled V:s and U:s"),
        radio(383, "Separate W:s, separate V:s and U:s"),
        label("Starting W", 384), edit(385),
        group(386, "Peak shape"),
        radio(387, "Constant g1:s", true),
        radio(388, "Coupled g1:s"),
        radio(389, "Separate g1:s"),
        radio(390, "Separate g1:s, coupled g2:s"),
        radio(391, "Separate g1:s, separate g2:s"),
        radio(392, "Separate g1:s, coupled g2:s and g3:s"),
        radio(393, "Separate g1:s, separate g2:s and g3:s"),
        label("Starting g1", 394), edit(395),
        {IDOK, ControlKind::DefButton, "OK"},
        {kMultiplePeakFitButton, ControlKind::Button, "Fit"},
        {kContinueFitButton, ControlKind::Button, "Continue"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

}  // namespace

LResult DlgProcPeakSearchOptions(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, kSearchFields);
        CenterOverFrame(dialog);
    }
    // WM_INITDIALOG also leaves here, after its controls have been filled.
    if (message != WM_COMMAND) return FrameResult(message);
    switch (loWord(wParam)) {
        case IDOK: return closeSearchOptions(dialog, 1);
        case kPeakSearchButton: return closeSearchOptions(dialog, 2);
        case IDCANCEL: return closeSearchOptions(dialog, 0);
        default: return FrameResult(message);
    }
}

LResult DlgProcMultiplePeakFitOptions(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, kMultiplePeakFields);
        // The initial state has to be set by hand, since the radio cases below run only on a
        // command. Mode 1 is the one-by-one fit and starts with the model controls disabled.
        enableModelControls(dialog, peaks::MPFITMODE != 1);
        CenterOverFrame(dialog);
    }
    if (message != WM_COMMAND) return FrameResult(message);
    switch (loWord(wParam)) {
        case IDOK: return closeMultiplePeakOptions(dialog, 1, 0);
        case kMultiplePeakFitButton: return closeMultiplePeakOptions(dialog, 2, 0);
        // Continue is the same action as Fit, 2, and is told apart only by ICONTINUE being 1.
        case kContinueFitButton: return closeMultiplePeakOptions(dialog, 2, 1);
        case IDCANCEL: return closeMultiplePeakOptions(dialog, 0, 0);
        case kOneByOneRadio: enableModelControls(dialog, false); break;
        case kMultiplePeakRadio: enableModelControls(dialog, true); break;
        default: break;
    }
    return FrameResult(message);
}

void PlaceInGraphicsWindow(Handle dialog, GraphicsCorner corner) {
    const Rect g = GetWindowRect(window::HWNDGRAPH);
    const Rect c = GetWindowRect(window::HWNDCLIENT);
    const Rect own = GetWindowRect(dialog);
    // The higher of the two edges is ruled out: with g.top 40 and c.top 50 the dialog starts at
    // 63, below the caption; with g.top -10 it starts at 50, the client area's edge.
    const int top = std::max(c.top, g.top + kCaptionHeight);
    const int left = std::max(g.left, c.left);
    // This corner keeps the dialog's full width, even where it reaches past the right edge of the
    // graphics window.
    if (corner == GraphicsCorner::TopLeft) {
        MoveWindow(dialog, left, top, own.width(), own.height(), true);
        return;
    }
    const int right = std::min(g.right, c.right);
    // With nothing of the graphics window in view the dialog keeps its width.
    const int width = right > left ? std::min(own.width(), right - left) : own.width();
    // Aligned by its right edge. With left 100 and right 700, a dialog 250 wide goes to x = 450,
    // and one 800 wide is cut to 600 and goes to x = 100.
    MoveWindow(dialog, right - width, top, width, own.height(), true);
}

// The manual search dialog gets only its template here; the other two also have their procedures
// above.
void RegisterPeakDialogTemplates() {
    RegisterDialogTemplate(searchOptionsTemplate());
    RegisterDialogTemplate(manualSearchTemplate());
    RegisterDialogTemplate(multiplePeakOptionsTemplate());
}

}  // namespace dialogs
