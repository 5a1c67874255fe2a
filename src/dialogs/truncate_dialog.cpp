/*
 * Asks for new limits of column ICUR and lets the dialog close only when they need no correction.
 * The opening shows the column's ends and keeps its half step; OK reads the fields and checks them
 * with ClampLimitsToColumn. ICUR is read at both moments, so it must not change in between.
 */
#include "dialogs/truncate_dialog.h"

#include <cmath>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "lib/dialog_fields.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kLowerField = 222;
constexpr int kUpperField = 223;
constexpr int kLimitDecimals = 5;
constexpr float kDefaultLimit = 0.0f;

// Shared by all openings of the dialog, so WM_INITDIALOG has to set it before confirm uses it.
float halfStep = 0.0f;  // of column ICUR, from the opening to the OK

LResult confirm(Handle dialog) {
    return ConfirmColumnLimits(dialog, kLowerField, kUpperField, corrections::TRUNCLOW, corrections::TRUNCHIGH,
                               halfStep, corrections::TRUNCOK);
}

}  // namespace

void ShowLimitFields(Handle dialog, int lowerField, int upperField, float lo, float hi) {
    lib::SetDlgItemReal(dialog, lowerField, lo, kLimitDecimals);
    lib::SetDlgItemReal(dialog, upperField, hi, kLimitDecimals);
}

LResult ConfirmColumnLimits(Handle dialog, int lowerField, int upperField, float& lo, float& hi, float h,
                            int& flag) {
    lo = lib::GetDlgItemReal(dialog, lowerField, kDefaultLimit);
    hi = lib::GetDlgItemReal(dialog, upperField, kDefaultLimit);
    const int k = core::ICUR;
    // With a column 10..90, h 0.01 and both fields at the default 0, the limits become 10 and 90
    // and the dialog stays open; a second OK finds nothing to correct and closes it.
    if (ClampLimitsToColumn(lo, hi, core::CMIN(k), core::CMAX(k), h)) {
        ShowLimitFields(dialog, lowerField, upperField, lo, hi);
        return StayOpen();
    }
    return CloseDialog(dialog, flag, 1);
}

bool ClampLimitsToColumn(float& lo, float& hi, float cmin, float cmax, float h) {
    bool corrected = false;
    // The margin h lets a limit pass that is slightly outside the column, such as an end rounded
    // to 5 decimals for display.
    if (lo < cmin - h || lo >= cmax) {
        lo = cmin;
        corrected = true;
    }
    if (hi > cmax + h || hi <= cmin) {
        hi = cmax;
        corrected = true;
    }
    // Runs on the limits as already corrected. With h 0.01, limits 50 and 50.01 are too close and
    // both are replaced by the ends.
    if (std::fabs(lo - hi) <= 2.0f * h) {
        lo = cmin;
        hi = cmax;
        corrected = true;
    }
    return corrected;
}

LResult DlgProcTruncatePattern(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The current ends of the column, not the last limits.
            const int k = core::ICUR;
            ShowLimitFields(dialog, kLowerField, kUpperField, core::CMIN(k), core::CMAX(k));
            halfStep = core::CDIF(k) / 2.0f;
            CenterOverFrame(dialog);
            break;
        }
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK: return confirm(dialog);
                // TRUNCLOW and TRUNCHIGH may already hold values from an earlier corrected OK, so
                // only TRUNCOK tells whether they count.
                case IDCANCEL: return CloseDialog(dialog, corrections::TRUNCOK, 0);
                default: break;
            }
            break;
        default: break;
    }
    return FrameResult(message);
}

DialogTemplate TruncateDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kTruncateDialog;
    dialog.caption = "Truncate pattern";
    dialog.controls = {
        {101, ControlKind::Static, "New pattern limits:"},
        {102, ControlKind::Static, "Lower"},
        {kLowerField, ControlKind::Edit, ""},
        {104, ControlKind::Static, "Upper"},
        {kUpperField, ControlKind::Edit, ""},
        {IDOK, ControlKind::DefButton, "OK"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

void RegisterTruncateDialogTemplate() { RegisterDialogTemplate(TruncateDialogTemplate()); }

}  // namespace dialogs
