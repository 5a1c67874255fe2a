// The Pattern Format dialog, asked before every pattern save.
#include "dialogs/pattern_format_dialog.h"

#include "core/dialog_ids.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "files/state.h"
#include "lib/dialog_fields.h"
#include "platform/dialogs.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kStartField = 294;
constexpr int kStopField = 295;
constexpr int kStepField = 296;
constexpr int kDecimals = 4;

// A grid value as stored: negative entries become 0.
float gridValue(Handle dialog, int field) {
    // The 0 passed here is the fallback for a field that gives no number.
    const float value = lib::GetDlgItemReal(dialog, field, 0.0f);
    // An entry of -5 is stored as 0, while 0 and positive values pass unchanged. The order of
    // start and stop is not compared here.
    return value < 0.0f ? 0.0f : value;
}

}  // namespace

LResult DlgProcPatternFormat(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The fields are filled before the dialog is centred; four decimals means that 0.02
            // appears as 0.0200, and finer digits are lost when OK reads the text back.
            lib::SetDlgItemReal(dialog, kStartField, files::GRIDSTART, kDecimals);
            lib::SetDlgItemReal(dialog, kStopField, files::GRIDSTOP, kDecimals);
            lib::SetDlgItemReal(dialog, kStepField, files::GRIDSTEP, kDecimals);
            CenterOverFrame(dialog);
            // By Win32 convention, a nonzero result here lets the system set the initial keyboard
            // focus.
            return 1;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK:
                    // All three values are read before CloseDialog, while the edit fields still
                    // exist. Cancel skips this and leaves the stored grid alone.
                    files::GRIDSTART = gridValue(dialog, kStartField);
                    files::GRIDSTOP = gridValue(dialog, kStopField);
                    files::GRIDSTEP = gridValue(dialog, kStepField);
                    return CloseDialog(dialog, FORMATOK, 1);
                case IDCANCEL: return CloseDialog(dialog, FORMATOK, 0);
                default: return 1;
            }
        // Zero reports the message as not handled, leaving it to the default dialog processing.
        default: return 0;
    }
}

void RegisterPatternFormatDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kPatternFormatDialog;
    dialog.caption = "Pattern Format";
    // Labels and units carry id -1 because nothing addresses them later.
    dialog.controls = {
        {-1, ControlKind::Static, "Start"},   {kStartField, ControlKind::Edit, ""}, {-1, ControlKind::Unit, "Degrees"},
        {-1, ControlKind::Static, "Stop"},    {kStopField, ControlKind::Edit, ""},  {-1, ControlKind::Unit, "Degrees"},
        {-1, ControlKind::Static, "Step"},    {kStepField, ControlKind::Edit, ""},  {-1, ControlKind::Unit, "Degrees"},
        {IDOK, ControlKind::DefButton, "OK"}, {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    RegisterDialogTemplate(dialog);
}

}  // namespace dialogs
