/*
 * Moves wavelengths and descriptive texts between global state and the edit fields of two dialogs.
 * WM_INITDIALOG copies the globals into the fields, OK copies the fields back and ends the dialog
 * with DLGOK 1, and Cancel ends it with DLGOK 0 without reading a field. The templates take their
 * control ids from the same constants and table as the dialog procedures, so a field is created,
 * filled and read under one id.
 */
#include "dialogs/settings_dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"
#include "lib/dialog_fields.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "multi/state.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kAlpha1Field = 441;
constexpr int kAlpha2Field = 442;
// The fields of the extra patterns follow this id directly: extra pattern k is field 443 + k, so
// pattern 2 is field 445 and PATTERN column 6.
constexpr int kRatioField = 443;
constexpr int kLastMultiField = 447;  // 444..447: extra patterns 1..4
constexpr int kExtraColumnBase = 4;   // extra pattern k is PATTERN column 4 + k
constexpr int kWavelengthDecimals = 6;
constexpr float kDefaultRatio = 0.0f;
constexpr int kInformationReadLength = 79;  // the 80-character text fields
using parts::kAngstrom;
using parts::Unit;

// The text fields of the "Information" dialog in their reading order.
struct InformationField {
    int id;
    std::string* text;
};
// Pairs each field id with the global string it edits. The entries hold pointers, so a write
// through text changes the global itself.
std::array<InformationField, 6> informationFields() {
    return {{{1221, &core::SAMPLE},
             {1223, &core::DEPARTMENT},
             {1224, &core::COMPANY},
             {1225, &core::ADDRESS},
             {1226, &core::DIFFRACTOMETER},
             {1227, &core::REMARKS}}};
}

// Limits NMULTI to 0..kExtraPatterns, so the field ids and columns computed from it stay within
// those of the extra patterns.
int extraPatterns() { return std::clamp(multi::NMULTI, 0, core::kExtraPatterns); }

// Fields have to be read before this call, because their controls go away with the dialog.
LResult finish(Handle dialog, int choice) { return CloseDialog(dialog, DLGOK, choice); }

void initWavelengths(Handle dialog) {
    lib::SetDlgItemReal(dialog, kAlpha1Field, core::CWAV(1), kWavelengthDecimals);
    lib::SetDlgItemReal(dialog, kAlpha2Field, core::LAMBDA2, kWavelengthDecimals);
    lib::SetDlgItemReal(dialog, kRatioField, core::ALPHA2RATIO, kWavelengthDecimals);
    for (int k = 1; k <= core::kExtraPatterns; ++k)
        lib::SetDlgItemReal(dialog, kRatioField + k, core::CWAV(kExtraColumnBase + k), kWavelengthDecimals);
    const int loaded = extraPatterns();
    // With two patterns loaded, fields 446 and 447 are disabled. With all four loaded the range
    // would start at 448, behind its end, so the call is skipped.
    if (loaded < core::kExtraPatterns) lib::EnableDlgItemRange(dialog, kRatioField + 1 + loaded, kLastMultiField, 0);
    CenterOverFrame(dialog);
}

// The fields of extra patterns that are not loaded are not read.
void readWavelengths(Handle dialog) {
    // The last argument of each read is the field's default: a copper K alpha wavelength for the
    // wavelengths, 0 for the ratio.
    core::LAMBDA1 = lib::GetDlgItemReal(dialog, kAlpha1Field, lib::kCuKAlpha1);
    // The next opening shows CWAV(1), not LAMBDA1, so both have to receive the value.
    core::CWAV(1) = core::LAMBDA1;
    core::LAMBDA2 = lib::GetDlgItemReal(dialog, kAlpha2Field, lib::kCuKAlpha2);
    core::ALPHA2RATIO = lib::GetDlgItemReal(dialog, kRatioField, kDefaultRatio);
    for (int k = 1; k <= extraPatterns(); ++k)
        core::CWAV(kExtraColumnBase + k) = lib::GetDlgItemReal(dialog, kRatioField + k, lib::kCuKAlpha1);
}

ControlTemplate label(const std::string& text) { return {-1, ControlKind::Static, text}; }
ControlTemplate edit(int id) { return {id, ControlKind::Edit, ""}; }

}  // namespace

LResult DlgProcWavelengths(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG: initWavelengths(dialog); return 1;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK: readWavelengths(dialog); return finish(dialog, 1);
                case IDCANCEL: return finish(dialog, 0);
                default: return 1;
            }
        default: return 0;
    }
}

LResult DlgProcSampleInformation(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG:
            for (const InformationField& f : informationFields())
                lib::SetDlgItemString(dialog, f.id, lib::fieldText(*f.text));
            CenterOverFrame(dialog);
            return 1;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK:
                    // Read back cut to 40 characters, edited or not.
                    for (const InformationField& f : informationFields())
                        lib::GetDlgItemString(dialog, f.id, *f.text, kInformationReadLength);
                    return finish(dialog, 1);
                case IDCANCEL: return finish(dialog, 0);
                default: return 1;
            }
        default: return 0;
    }
}

DialogTemplate WavelengthDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kWavelengthDialog;
    dialog.caption = "Wavelength(s)";
    dialog.controls = {
        label("Pattern, alpha1"), edit(kAlpha1Field), Unit(kAngstrom),
        label("Pattern, alpha2"), edit(kAlpha2Field), Unit(kAngstrom),
        label("Alpha 1/2 ratio"), edit(kRatioField),
    };
    // Every possible extra pattern gets a field, loaded or not, because the template is not tied
    // to one opening; initWavelengths disables the surplus each time.
    for (int k = 1; k <= core::kExtraPatterns; ++k) {
        dialog.controls.push_back(label("Multi-Pattern " + std::to_string(k)));
        dialog.controls.push_back(edit(kRatioField + k));
        dialog.controls.push_back(Unit(kAngstrom));
    }
    dialog.controls.push_back({IDOK, ControlKind::DefButton, "OK"});
    dialog.controls.push_back({IDCANCEL, ControlKind::Button, "Cancel"});
    return dialog;
}

DialogTemplate InformationDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kInformationDialog;
    dialog.caption = "Information";
    const char* const labels[] = {"Sample", "Department", "Company", "Address", "Diffractometer", "Remarks"};
    const auto fields = informationFields();
    // Labels and fields are matched by position only. A new or moved entry in informationFields
    // needs the same change in labels, which must not be the shorter of the two.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        dialog.controls.push_back(label(labels[k]));
        dialog.controls.push_back(edit(fields[k].id));
    }
    dialog.controls.push_back({IDOK, ControlKind::DefButton, "OK"});
    dialog.controls.push_back({IDCANCEL, ControlKind::Button, "CANCEL"});
    return dialog;
}

void RegisterSettingsDialogTemplates() {
    RegisterDialogTemplate(WavelengthDialogTemplate());
    RegisterDialogTemplate(InformationDialogTemplate());
}

}  // namespace dialogs
