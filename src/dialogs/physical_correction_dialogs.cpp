/*
 * Runs six small option dialogs whose values live in the corrections globals, and registers their
 * layouts. Five of them go through one shared procedure driven by a static table that ties control
 * ids to globals, so the same table fills the controls on opening and stores them on OK. The
 * alpha-2 dialog has its own procedure: its two radio choices are followed click by click in
 * working variables and reach the globals only on OK. Control ids link the tables, the click
 * ranges and the templates, so an id changed in one place must change in the others.
 */
#include "dialogs/physical_correction_dialogs.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/dialog_ids.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"

namespace dialogs {

using namespace platform;

namespace {

// The eight Lp choices use the ids 1402 to 1409 without a gap, because the group is addressed by
// its first and last id alone. The same holds for 1062 to 1067 and 1069 to 1071 below.
constexpr int kFirstLp = 1402;
constexpr int kLastLp = 1409;
constexpr int kWavelengthField = 1384;
constexpr int kAngleField = 1385;
constexpr int kMuRField = 1366;
constexpr int kInclinationField = 1361;
constexpr int kMuTField = 1362;
constexpr int kOrderField = 1081;
constexpr int kRatioField = 1061;
constexpr int kFirstHistogram = 1062;
constexpr int kLastHistogram = 1067;
constexpr int kStartField = 1068;
constexpr int kFirstInterpolation = 1069;
constexpr int kLastInterpolation = 1071;
constexpr int kWeightFileField = 1072;
constexpr int kBrowseButton = 1073;
// Passed with the weight file field both when the name is shown and when it is stored, so the two
// alpha-2 tables must use the same value.
constexpr int kWeightFileLength = 79;
using parts::kAngstrom;

using corrections::FLATPLATE;

// A dialog that shows its fields, stores them all on OK and nothing on Cancel.
LResult plainDialog(Handle dialog, unsigned message, WParam wParam, std::span<const Field> fields) {
    // The tables passed in hold addresses, not values. They can therefore be static in the
    // callers, and each opening still shows what the globals hold at that moment.
    switch (message) {
        case WM_INITDIALOG:
            ShowFields(dialog, fields);
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case IDOK:
                    // The fields must be read before the dialog closes. The opener takes DLGOK 1
                    // as the sign that the globals are already filled.
                    ReadFields(dialog, fields);
                    return CloseDialog(dialog, DLGOK, 1);
                case IDCANCEL:
                    return CloseDialog(dialog, DLGOK, 0);
                // Clicks on radio buttons and edits need no handling here, since ReadFields takes
                // the final state of the controls on OK.
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return FrameResult(message);
}

// The two radio choices of dialog 1060 while it is open.
int workingHistogram = 0;
// Counted from 1 in the order of the buttons: 1 Linear, 2 Parabolic, 3 Spline. The 0 stands for no
// button and is replaced at WM_INITDIALOG.
int workingInterpolation = 0;

// Used only to fill the dialog. It covers the histogram group but not the interpolation group,
// which the dialog procedure checks itself; storing goes through the tables in storeAlpha2.
const std::array<Field, 4>& alpha2Shown() {
    static const std::array<Field, 4> fields = {
        RealField{kRatioField, &corrections::A2RATIO, 5, 0.5f},
        IntegerField{kStartField, &corrections::A2NSTART, 5.0f},
        TextField{kWeightFileField, &corrections::A2WEIGHTFILE, kWeightFileLength},
        RadioGroup{kFirstHistogram, kLastHistogram, &corrections::A2HISTSTEP},
    };
    return fields;
}

// The working choices were set from the globals on opening, so OK without a click on a radio
// button writes the old choices back unchanged.
LResult storeAlpha2(Handle dialog) {
    // In this order: the file, the two working choices (the buttons are not
    // read again), the start count, the ratio.
    static const std::array<Field, 1> file = {
        TextField{kWeightFileField, &corrections::A2WEIGHTFILE, kWeightFileLength}};
    // The last argument is the value used when the text cannot be read: 5 starting steps and a
    // ratio of 0.5.
    static const std::array<Field, 2> numbers = {
        IntegerField{kStartField, &corrections::A2NSTART, 5.0f},
        RealField{kRatioField, &corrections::A2RATIO, 5, 0.5f},
    };
    ReadFields(dialog, file);
    corrections::A2HISTSTEP = workingHistogram;
    corrections::A2INTERP = workingInterpolation;
    ReadFields(dialog, numbers);
    return CloseDialog(dialog, DLGOK, 1);
}

// Members not set here keep the defaults of ControlTemplate. In the templates below the group flag
// is given just to the first radio button of each set.
ControlTemplate control(int id, ControlKind kind, const std::string& label, bool group = false) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.label = label;
    c.group = group;
    return c;
}

DialogTemplate dialogOf(int id, const std::string& caption, std::vector<ControlTemplate> controls) {
    DialogTemplate d;
    d.id = id;
    d.caption = caption;
    d.controls = std::move(controls);
    return d;
}

}  // namespace

LResult DlgProcLpCorrections(Handle dialog, unsigned message, WParam wParam, LParam) {
    static const std::array<Field, 1> fields = {RadioGroup{kFirstLp, kLastLp, &corrections::LPCHOICE}};
    return plainDialog(dialog, message, wParam, fields);
}

LResult DlgProcEnergyAngleConversion(Handle dialog, unsigned message, WParam wParam, LParam) {
    // An unreadable wavelength gives 1.54058, not the start value.
    static const std::array<Field, 2> fields = {
        RealField{kWavelengthField, &corrections::EDWAVE, 5, 1.54058f},
        RealField{kAngleField, &corrections::EDTWOTHETA, 5, 90.0f},
    };
    return plainDialog(dialog, message, wParam, fields);
}

// Mu times radius is kept in element 3 of FLATPLATE, beside the two flat-plate values in elements
// 1 and 2, so the two absorption dialogs share one array without overwriting each other.
LResult DlgProcCylinderData(Handle dialog, unsigned message, WParam wParam, LParam) {
    static const std::array<Field, 1> fields = {RealField{kMuRField, &FLATPLATE(3), 5, 0.0f}};
    return plainDialog(dialog, message, wParam, fields);
}

LResult DlgProcFlatPlateData(Handle dialog, unsigned message, WParam wParam, LParam) {
    static const std::array<Field, 2> fields = {
        RealField{kInclinationField, &FLATPLATE(1), 2, 45.0f},
        RealField{kMuTField, &FLATPLATE(2), 5, 0.0f},
    };
    return plainDialog(dialog, message, wParam, fields);
}

// The label names orders 0 to 14, but nothing here holds the input to that range; the limit is
// left to the command that opens the dialog.
LResult DlgProcChebyshevFit(Handle dialog, unsigned message, WParam wParam, LParam) {
    static const std::array<Field, 1> fields = {IntegerField{kOrderField, &corrections::CHEBORDER, 3.0f}};
    return plainDialog(dialog, message, wParam, fields);
}

LResult DlgProcAlpha2Stripping(Handle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_INITDIALOG: {
            ShowFields(dialog, alpha2Shown());
            // A2INTERP counts from 1, so 2 checks 1069 + 2 - 1 = 1070, Parabolic. It must lie in 1
            // to 3, or the id falls outside the group.
            CheckRadioButton(dialog, kFirstInterpolation, kLastInterpolation,
                             kFirstInterpolation + corrections::A2INTERP - 1);
            // The working copies outlive the dialog and must be set again on each opening.
            // Otherwise a choice clicked before an earlier Cancel would be stored by the next OK.
            workingHistogram = corrections::A2HISTSTEP;
            workingInterpolation = corrections::A2INTERP;
            CenterOverFrame(dialog);
            break;
        }
        case WM_COMMAND: {
            const int id = loWord(wParam);
            // The choice is the button's place in the group, not the step number on its label: id
            // 1065 gives 1065 - 1062 + 1 = 4, the button marked 9. Other ids leave the earlier
            // choice as it is.
            if (id >= kFirstHistogram && id <= kLastHistogram) workingHistogram = id - kFirstHistogram + 1;
            if (id >= kFirstInterpolation && id <= kLastInterpolation)
                workingInterpolation = id - kFirstInterpolation + 1;
            if (id == IDOK) return storeAlpha2(dialog);
            if (id == IDCANCEL) return CloseDialog(dialog, DLGOK, 0);
            // Browse (1073) has no action.
            break;
        }
        default:
            break;
    }
    return FrameResult(message);
}

// The id -1 marks texts and units that no procedure looks up, so many controls can share it. An id
// named in a field table needs its control here, or there is nothing to show or read.
void RegisterPhysicalCorrectionDialogTemplates() {
    using K = ControlKind;
    // Moving a formula to another id changes which value of LPCHOICE selects it, so the order must
    // match the code that applies the correction.
    RegisterDialogTemplate(dialogOf(core::kLpDialog, "Lp-corrections",
                                    {
                                        control(kFirstLp, K::Radio, "*(1+cos2(2th))", true),
                                        control(1403, K::Radio, "/(1+cos2(2th))"),
                                        control(1404, K::Radio, "*sin(th)"),
                                        control(1405, K::Radio, "/sin(th)"),
                                        control(1406, K::Radio, "*sin(th) * sin(2th)"),
                                        control(1407, K::Radio, "/sin(th)/sin(2th)"),
                                        control(1408, K::Radio, "*cos(2th - 45)"),
                                        control(kLastLp, K::Radio, "/cos(2th - 45)"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                        control(IDOK, K::DefButton, "OK"),
                                    }));
    RegisterDialogTemplate(dialogOf(core::kEnergyAngleDialog, "Energy / Angle convertion",
                                    {
                                        control(-1, K::Static, "Wavelength"),
                                        control(kWavelengthField, K::Edit, ""),
                                        control(-1, K::Unit, kAngstrom),
                                        control(-1, K::Static, "Measuring angle"),
                                        control(kAngleField, K::Edit, ""),
                                        control(-1, K::Unit, "deg."),
                                        control(IDOK, K::DefButton, "OK"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                    }));
    RegisterDialogTemplate(dialogOf(core::kCylinderDialog, "Cylinder Data",
                                    {
                                        control(-1, K::Static, "Mu * Radius"),
                                        control(kMuRField, K::Edit, ""),
                                        control(IDOK, K::DefButton, "OK"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                    }));
    RegisterDialogTemplate(dialogOf(core::kFlatPlateDialog, "Flat Plate Data",
                                    {
                                        control(-1, K::Static, "Inclination angle"),
                                        control(kInclinationField, K::Edit, ""),
                                        control(-1, K::Static, "Mu * thickness"),
                                        control(kMuTField, K::Edit, ""),
                                        control(IDOK, K::DefButton, "OK"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                    }));
    RegisterDialogTemplate(dialogOf(core::kChebyshevDialog, "Chebyshev fit",
                                    {
                                        control(-1, K::Static, "Chebyshev order (0-14)"),
                                        control(kOrderField, K::Edit, ""),
                                        control(IDOK, K::DefButton, "OK"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                    }));
    // The procedure turns a radio id into a number by subtraction, so both sets must stay
    // consecutive and in this order; Spline at 1070 would become choice 2. The group boxes 107,
    // 108 and 111 lie outside both ranges and cannot be taken for a choice.
    RegisterDialogTemplate(dialogOf(core::kAlpha2Dialog, "Alpha-2 stripping",
                                    {
                                        control(-1, K::Static, "alpha2 / alpha1 intensity ratio"),
                                        control(kRatioField, K::Edit, ""),
                                        control(-1, K::Static, "Number of starting steps"),
                                        control(kStartField, K::Edit, ""),
                                        control(108, K::GroupBox, "Histogram step number"),
                                        control(kFirstHistogram, K::Radio, "3", true),
                                        control(1063, K::Radio, "5"),
                                        control(1064, K::Radio, "7"),
                                        control(1065, K::Radio, "9"),
                                        control(1066, K::Radio, "15"),
                                        control(kLastHistogram, K::Radio, "25"),
                                        control(107, K::GroupBox, "Interpolation type"),
                                        control(kFirstInterpolation, K::Radio, "Linear", true),
                                        control(1070, K::Radio, "Parabolic"),
                                        control(kLastInterpolation, K::Radio, "Spline"),
                                        control(111, K::GroupBox, "Output weighting file"),
                                        control(kWeightFileField, K::Edit, ""),
                                        control(kBrowseButton, K::Button, "Browse"),
                                        control(IDOK, K::DefButton, "OK"),
                                        control(IDCANCEL, K::Button, "Cancel"),
                                    }));
}

}  // namespace dialogs
