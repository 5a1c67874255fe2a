/*
 * Runs three modal dialogs that collect the limits and the factor of the background commands. Each
 * procedure fills its controls at WM_INITDIALOG, stores the answers in globals at OK and leaves
 * through a result flag, while Cancel writes nothing but that flag. Two file-level variables carry
 * state from the opening to OK, so one instance of each dialog can be open at a time. The template
 * functions list the controls under the same ids the procedures use, and they have to be
 * registered before a dialog is opened.
 */
#include "dialogs/background_dialogs.h"

#include "core/dialog_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "dialogs/truncate_dialog.h"
#include "lib/dialog_fields.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kCrystLowField = 1171;
constexpr int kCrystHighField = 1172;

constexpr int kScaleField = 311;
constexpr float kProposedScale = 1.0f;
constexpr int kScaleDecimals = 5;

constexpr int kIntervalLowField = 314;
constexpr int kIntervalHighField = 315;
constexpr int kWeightedButton = 316;
constexpr int kSimpleButton = 317;
// These codes are stored in IAVERAGE as they stand. The button ids run the other way round (316
// weighted, 317 simple), so a code cannot be had by subtracting the first id.
constexpr int kSimpleAverage = 1;
constexpr int kWeightedAverage = 2;
constexpr int kIntervalDecimals = 5;
constexpr float kDefaultLimit = 0.0f;

float crystHalfStep = 0.0f;  // of column ICUR, from the opening to the OK
// Follows the radio clicks while the dialog is open and reaches IAVERAGE only at OK, so Cancel
// leaves the stored method alone.
int averageMethod = kSimpleAverage;

}  // namespace

LResult DlgProcCrystallinityLimits(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowLimitFields(dialog, kCrystLowField, kCrystHighField, corrections::CRYSTLO, corrections::CRYSTHI);
            // Taken once at the opening, so OK works with the column that was current then. A step
            // of 0.02 gives a tolerance of 0.01.
            crystHalfStep = core::CDIF(core::ICUR) / 2.0f;
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK:
                    // The result goes back directly, not through FrameResult, because
                    // ConfirmColumnLimits decides whether the dialog closes or stays open.
                    return ConfirmColumnLimits(dialog, kCrystLowField, kCrystHighField, corrections::CRYSTLO,
                                               corrections::CRYSTHI, crystHalfStep, DLGOK);
                case IDCANCEL: return CloseDialog(dialog, DLGOK, 0);
                default: break;
            }
            break;
        default: break;
    }
    return FrameResult(message);
}

LResult DlgProcScaleBackground(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The factor applies to the background as it is now: never the last one.
            lib::SetDlgItemReal(dialog, kScaleField, kProposedScale, kScaleDecimals);
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK:
                    // The proposed 1 is also the fallback: text that is no number leaves a factor
                    // of 1, whereas an empty field reads as 0.
                    corrections::BKGSCALE = lib::GetDlgItemReal(dialog, kScaleField, kProposedScale);
                    return CloseDialog(dialog, corrections::BKGSCALEOK, 1);
                case IDCANCEL: return CloseDialog(dialog, corrections::BKGSCALEOK, 0);
                default: break;
            }
            break;
        default: break;
    }
    return FrameResult(message);
}

LResult DlgProcScaleBackgroundInterval(Handle dialog, unsigned message, WParam wParam, LParam) {
    using corrections::SCALEXHI;
    using corrections::SCALEXLO;
    switch (message) {
        case WM_INITDIALOG:
            // Here the limits stored last come back, unlike the scale factor above.
            lib::SetDlgItemReal(dialog, kIntervalLowField, SCALEXLO, kIntervalDecimals);
            lib::SetDlgItemReal(dialog, kIntervalHighField, SCALEXHI, kIntervalDecimals);
            // Variable and checked button have to be set together, since OK takes the method from
            // averageMethod and does not look at the buttons.
            averageMethod = kSimpleAverage;
            CheckRadioButton(dialog, kWeightedButton, kSimpleButton, kSimpleButton);
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case kSimpleButton: averageMethod = kSimpleAverage; break;
                case kWeightedButton: averageMethod = kWeightedAverage; break;
                case IDOK:
                    // Limits and method are stored before CloseDialog sets the flag, so an opener
                    // that finds 1 also finds the new values.
                    SCALEXLO = lib::GetDlgItemReal(dialog, kIntervalLowField, kDefaultLimit);
                    SCALEXHI = lib::GetDlgItemReal(dialog, kIntervalHighField, kDefaultLimit);
                    corrections::IAVERAGE = averageMethod;
                    return CloseDialog(dialog, corrections::ISCALEDLG, 1);
                case IDCANCEL: return CloseDialog(dialog, corrections::ISCALEDLG, 0);
                default: break;
            }
            break;
        default: break;
    }
    return FrameResult(message);
}

DialogTemplate CrystallinityDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kCrystallinityDialog;
    dialog.caption = "Crystallinity Calculation Limits";
    // The static texts share the id -1 because the procedure never addresses them. The edits are
    // empty here and get their text at WM_INITDIALOG.
    dialog.controls = {
        {-1, ControlKind::Static, "Calculation limits:"},
        {-1, ControlKind::Static, "Lower"},
        {kCrystLowField, ControlKind::Edit, ""},
        {-1, ControlKind::Static, "Upper"},
        {kCrystHighField, ControlKind::Edit, ""},
        {IDOK, ControlKind::DefButton, "OK"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

DialogTemplate ScaleBackgroundDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kBackgroundScaleDialog;
    dialog.caption = "Scale background";
    dialog.controls = {
        {-1, ControlKind::Static, "Scale factor on background"},
        {kScaleField, ControlKind::Edit, ""},
        {IDOK, ControlKind::DefButton, "OK"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

DialogTemplate ScaleIntervalDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kBackgroundIntervalDialog;
    dialog.caption = "Scale background to interval";
    // The simple average is listed first although its id, 317, is the higher one; CheckRadioButton
    // goes by the id range, not by this order.
    dialog.controls = {
        {-1, ControlKind::Static, "Scale interval"},
        {kIntervalLowField, ControlKind::Edit, ""},
        {-1, ControlKind::Static, "  -"},
        {kIntervalHighField, ControlKind::Edit, ""},
        {kSimpleButton, ControlKind::Radio, "Simple Average", true},
        {kWeightedButton, ControlKind::Radio, "Weighted Average"},
        {IDOK, ControlKind::DefButton, "OK"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

void RegisterBackgroundDialogTemplates() {
    RegisterDialogTemplate(CrystallinityDialogTemplate());
    RegisterDialogTemplate(ScaleBackgroundDialogTemplate());
    RegisterDialogTemplate(ScaleIntervalDialogTemplate());
}

}  // namespace dialogs
