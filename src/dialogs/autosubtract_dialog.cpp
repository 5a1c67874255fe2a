/*
 * Lets the user edit the settings of the automatic background subtraction, which live as globals
 * in corrections/state.h. One table ties each control id to its global; it fills the controls when
 * the dialog opens and is walked again to read them back. Only the two storing buttons read the
 * controls, so Cancel leaves the globals as they were. DLGOK carries the choice that ended the
 * dialog.
 */
#include "dialogs/autosubtract_dialog.h"

#include <array>

#include "core/dialog_ids.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kWindowField = 1176;
constexpr int kCyclesField = 1177;
// The rule buttons have the consecutive ids 1178 to 1180; the middle one has no constant and
// stands as 1179 in the template.
constexpr int kFirstRule = 1178;
constexpr int kLastRule = 1180;
constexpr int kDeviationField = 1181;
constexpr int kLowField = 1182;
constexpr int kHighField = 1183;
constexpr int kSubtractButton = 1184;
constexpr int kFewestCycles = 1;

using corrections::ASCYCLES;
using corrections::ASMAXDEV;
using corrections::ASSCALEMODE;
using corrections::ASWINDOW;
using corrections::ASXHI;
using corrections::ASXLO;

// In the order the fields are read.
const std::array<Field, 6>& fields() {
    // Built once, on the first call; it holds the addresses of the globals, not their values, so
    // it stays valid when they change.
    static const std::array<Field, 6> all = {
        RadioGroup{kFirstRule, kLastRule, &ASSCALEMODE},
        IntegerField{kWindowField, &ASWINDOW, 201.0f},
        IntegerField{kCyclesField, &ASCYCLES, 25.0f},
        RealField{kDeviationField, &ASMAXDEV, 0, 0.0f},
        RealField{kLowField, &ASXLO, 2, 0.0f},
        RealField{kHighField, &ASXHI, 2, 0.0f},
    };
    return all;
}

LResult store(Handle dialog, int choice) {
    ReadFields(dialog, fields());
    // Must follow ReadFields, which may just have overwritten the count: an entry of 0 or -3 is
    // stored as 1.
    if (ASCYCLES < kFewestCycles) ASCYCLES = kFewestCycles;
    return CloseDialog(dialog, DLGOK, choice);
}

}  // namespace

LResult DlgProcAutosubtractOptions(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowFields(dialog, fields());
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK: return store(dialog, 1);
                case kSubtractButton: return store(dialog, 2);
                case IDCANCEL: return CloseDialog(dialog, DLGOK, 0);
                default: break;
            }
            // Commands of other controls end up here and go on to FrameResult; the three buttons
            // have already returned.
            break;
        default: break;
    }
    return FrameResult(message);
}

// The ids must agree with those in fields(), which finds its controls by id alone; labels that
// this code never addresses carry -1.
DialogTemplate AutosubtractDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kAutosubtractDialog;
    dialog.caption = "Autosubtract options";
    dialog.controls = {
        {-1, ControlKind::Static, "Smoothing window"},
        {kWindowField, ControlKind::Edit, ""},
        {-1, ControlKind::Unit, "steps"},
        {-1, ControlKind::Static, "Smoothing cycles"},
        {kCyclesField, ControlKind::Edit, ""},
        {103, ControlKind::GroupBox, "Final Scaling"},
        {kFirstRule, ControlKind::Radio, "Minimum", true},
        // Each rule's values on its button's row.
        {1179, ControlKind::Radio, "Scaled with maximum deviation"},
        parts::Beside({kDeviationField, ControlKind::Edit, ""}),
        parts::Unit("%"),
        {kLastRule, ControlKind::Radio, "Scaled in interval"},
        parts::Beside({kLowField, ControlKind::Edit, ""}),
        parts::Unit("-"),
        parts::Beside({kHighField, ControlKind::Edit, ""}),
        parts::Unit("deg."),
        // OK is a plain push button here, not the default one.
        {IDOK, ControlKind::Button, "OK"},
        {kSubtractButton, ControlKind::Button, "Subtract"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

void RegisterAutosubtractDialogTemplate() { RegisterDialogTemplate(AutosubtractDialogTemplate()); }

}  // namespace dialogs
