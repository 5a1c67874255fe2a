/*
 * Runs two dialogs for the extra patterns, one for fitting and one for plot offsets. Tables of
 * fields bind control ids to the multi globals; ShowFields uses them on opening and ReadFields on
 * OK. The two refine boxes are outside the tables: their flags are copied to local variables,
 * toggled by clicks and written back on OK. The Run functions open a dialog and then return the
 * flag set when it closed.
 */
#include "dialogs/multi_dialogs.h"

#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"
#include "multi/state.h"

namespace dialogs {

using namespace platform;
using namespace parts;

namespace {

constexpr int kFirstOrder = 1121;  // orders 0..14
constexpr int kLastOrder = 1135;
constexpr int kScaleField = 1136;
constexpr int kScaleRefine = 1137;
constexpr int kZeroField = 1138;
constexpr int kZeroRefine = 1139;
constexpr int kClearButton = 1140;

// Dialog-local copies of the refine flags.
int scaleRefine = 0;
// Both copies outlive the dialog but are loaded again from the globals at each opening, so clicks
// dropped by Cancel or "Clear" do not carry over.
int zeroRefine = 0;

// Built at the first call and then reused. The entries hold the addresses of the globals, not
// their values, so one table serves both showing and reading.
const std::array<Field, 3>& patternFitFields() {
    static const std::array<Field, 3> all = {
        RadioGroup{kFirstOrder, kLastOrder, &multi::PFCHEBORDER},
        RealField{kScaleField, &multi::PFSCALE, 5, 1.0f},
        RealField{kZeroField, &multi::PFZERO, 5, 0.0f},
    };
    return all;
}

const std::array<Field, 2>& displaceFields() {
    static const std::array<Field, 2> all = {
        RealField{947, &multi::DISPL2TH, 3, 0.0f},
        RealField{948, &multi::DISPLINT, 0, 0.0f},
    };
    return all;
}

void check(Handle dialog, int id, int state) { CheckDlgButton(dialog, id, state != 0 ? BST_CHECKED : BST_UNCHECKED); }
// Treats any nonzero flag as set, as check does, so a flag of 2 shows a tick and the first click
// turns it to 0.
void toggle(int& flag) { flag = flag != 0 ? 0 : 1; }

}  // namespace

LResult DlgProcPatternFit(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, patternFitFields());
        scaleRefine = multi::PFREFSCALE;
        check(dialog, kScaleRefine, scaleRefine);
        zeroRefine = multi::PFREFZERO;
        check(dialog, kZeroRefine, zeroRefine);
        CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            case kScaleRefine: toggle(scaleRefine); break;
            case kZeroRefine: toggle(zeroRefine); break;
            case IDOK:
                // The globals change only in this branch, fields and refine flags together, before
                // the dialog closes.
                ReadFields(dialog, patternFitFields());
                multi::PFREFSCALE = scaleRefine;
                multi::PFREFZERO = zeroRefine;
                return CloseDialog(dialog, DLGOK, 1);
            // "Clear" skips ReadFields, so edits and clicks are dropped as on Cancel; only the 2
            // tells the two apart.
            case kClearButton: return CloseDialog(dialog, DLGOK, 2);
            case IDCANCEL: return CloseDialog(dialog, DLGOK, 0);
            default: break;
        }
    }
    return FrameResult(message);
}

LResult DlgProcDisplacePatterns(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, displaceFields());
        CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            case IDOK: ReadFields(dialog, displaceFields()); return CloseDialog(dialog, multi::DISPLOK, 1);
            case IDCANCEL: return CloseDialog(dialog, multi::DISPLOK, 0);
            default: break;
        }
    }
    return FrameResult(message);
}

int RunPatternFitDialog() {
    OpenOptionsDialog(core::kPatternFitDialog, DlgProcPatternFit);
    // Other dialogs report through DLGOK too, so a caller should use this returned value and not
    // read the global later.
    return DLGOK;
}

int RunDisplacePatternsDialog() {
    OpenOptionsDialog(core::kDisplacePatternsDialog, DlgProcDisplacePatterns);
    return multi::DISPLOK;
}

void RegisterMultiDialogTemplates() {
    DialogTemplate fit;
    fit.id = core::kPatternFitDialog;
    fit.caption = "Pattern fit";
    fit.controls.push_back(Group("Chebychev order"));
    // The label is the distance from the first id: 1124 reads 3 and 1135 reads 14. The order ids
    // must therefore stay consecutive.
    for (int id = kFirstOrder; id <= kLastOrder; ++id)
        fit.controls.push_back(Radio(id, std::to_string(id - kFirstOrder), id == kFirstOrder));
    // The named list keeps its elements alive to the end of the function, so insert can copy from
    // it.
    const std::initializer_list<ControlTemplate> rest = {
        Column(""),
        Label("Scale factor"), Edit(kScaleField), Beside(Check(kScaleRefine, "Refine")),
        Label("Two-theta zero"), Edit(kZeroField), Beside(Check(kZeroRefine, "Refine")),
        DefButton(IDOK, "Fit"), Button(kClearButton, "Clear"), Button(IDCANCEL, "Cancel"),
    };
    fit.controls.insert(fit.controls.end(), rest);
    RegisterDialogTemplate(fit);

    DialogTemplate displace;
    displace.id = core::kDisplacePatternsDialog;
    displace.caption = "Displace multiple patterns";
    // The ids 947 and 948 are repeated from displaceFields; a change in one place needs the same
    // change in the other.
    displace.controls = {
        Label("2-Theta"), Edit(947), Label("Intensity"), Edit(948), DefButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"),
    };
    RegisterDialogTemplate(displace);
}

}  // namespace dialogs
