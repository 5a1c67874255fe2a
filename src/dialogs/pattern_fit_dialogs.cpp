/*
 * Carries the settings of a whole-pattern fit between global state and a dialog with two
 * sub-dialogs. Field tables tie control ids to the addresses of globals: ShowFields fills the
 * controls on WM_INITDIALOG, and ReadFields writes them back when a button accepts the dialog. The
 * position mode, profile mode and zero flag live in file-level variables instead, which
 * peakFitCommand changes and storePeakFit commits. The templates at the end repeat the same ids,
 * so template, table and command switch must agree on them. The closing button leaves its action
 * in FITACTION, which RunWholePatternFitDialog returns.
 */
#include "dialogs/pattern_fit_dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/laue_cell_fields.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"
#include "indexing/state.h"
#include "lib/dialog_fields.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace dialogs {

using namespace platform;
using namespace parts;
namespace pf = patternfit;

namespace {

// Controls of the fit dialog.
constexpr int kIndividualPositions = 1004;
// The two position radios must stay consecutive and in mode order, because initPeakFit computes
// the checked one as 1004 + FITPOSMODE - 1: mode 1 gives 1004, mode 2 gives 1005.
constexpr int kCellPositions = 1005;
constexpr int kLaueButton = 1006;
constexpr int kLaueField = 1007;
constexpr int kFirstCellField = 1008;  // a, b, c, alpha, beta, gamma
// The refine boxes run in the order of the cell fields, six ids higher, so parameter k (from 1)
// has its field at 1007 + k and its box at 1013 + k. Range enabling from 1008 to 1019 relies on
// the two blocks being adjacent.
constexpr int kFirstCellRefine = 1014;
constexpr int kLastCellRefine = 1019;
constexpr int kIndividualProfiles = 971;
constexpr int kCagliotti = 972;
constexpr int kDefaultButton = 973;
constexpr int kFirstWidthField = 974;  // U, V, W of the left half, then of the right half
constexpr int kLastWidthRefine = 985;  // 980..985 per parameter
constexpr int kFirstWidthRefine = 980;
constexpr int kFirstShapeField = 989;  // g1, g2, g3 of both halves
constexpr int kFirstShapeRefine = 995;
constexpr int kLastShapeRefine = 1000;  // 1001..1003 shared by both halves
constexpr int kLastProfileControl = 1003;
constexpr int kBackgroundField = 1020;
constexpr int kBackgroundCyclesField = 1026;
constexpr int kZeroField = 1021;
constexpr int kZeroRefine = 1022;
constexpr int kRefineButton = 1034;
constexpr int kCalculateButton = 1035;
constexpr int kWavelengthButton = 1036;
constexpr int kCellDecimals = 5;
constexpr int kProfileDecimals = 5;
constexpr int kHalves = 2;
constexpr int kPerHalf = 3;

// Controls of the Laue-class and wavelength dialogs.
constexpr int kFirstLaue = 497;
constexpr int kLastLaue = 512;
constexpr int kFirstCentering = 513;
constexpr int kLastCentering = 519;
constexpr int kAlpha1Field = 1142;
constexpr int kAlpha2Field = 1143;
constexpr int kRatioField = 1144;

// Dialog-local state, set at every opening.
int positionMode = 0;
// 1 for individual profiles, 2 for Cagliotti, the order of radios 971 and 972. The global
// FITPROFMODE stays untouched until storePeakFit, so Cancel drops the change.
int profileMode = 0;
// Follows the zero box by toggling at each click instead of reading it, so it has to start equal
// to the state the box is given in initPeakFit.
int zeroRefine = 0;

template <std::size_t N>
using Fields = std::array<Field, N>;

// Built on the first call, not at program start. The entries keep the addresses of the FITCELL
// elements, so that table must not move afterwards. The last number is the fallback, 10 for the
// lengths and 90 for the angles.
const Fields<6>& cellFields() {
    static const Fields<6> all = {
        RealField{1008, &pf::FITCELL(1), kCellDecimals, 10.0f}, RealField{1009, &pf::FITCELL(2), kCellDecimals, 10.0f},
        RealField{1010, &pf::FITCELL(3), kCellDecimals, 10.0f}, RealField{1011, &pf::FITCELL(4), kCellDecimals, 90.0f},
        RealField{1012, &pf::FITCELL(5), kCellDecimals, 90.0f}, RealField{1013, &pf::FITCELL(6), kCellDecimals, 90.0f},
    };
    return all;
}

// The six values of a profile table and its nine refine boxes.
template <typename Values, typename Flags>
Fields<15> profileFields(int firstField, int firstRefine, Values& values, Flags& flags, float first) {
    // Slots 0 to 5 take the values and slots 6 to 14 the flags. This fits the fixed size of 15
    // only while kProfileFlags is 9.
    Fields<15> all;
    for (int k = 1; k <= 6; ++k) {
        // Only the first parameter of each half gets the non-zero fallback: k = 1 and k = 4 give
        // (k - 1) % 3 == 0, the other four fall back to 0.
        const float fallback = (k - 1) % kPerHalf == 0 ? first : 0.0f;
        all[k - 1] = RealField{firstField + k - 1, &values(k), kProfileDecimals, fallback};
    }
    // The ninth flag has id firstRefine + 8. For the width table that is 988, so boxes 986 to 988
    // are the ones shared by both halves; for the shape table they are 1001 to 1003.
    for (int k = 1; k <= pf::kProfileFlags; ++k) all[5 + k] = CheckField{firstRefine + k - 1, &flags(k)};
    return all;
}

const Fields<15>& widthFields() {
    static const Fields<15> all = profileFields(kFirstWidthField, kFirstWidthRefine, pf::FITFWHM, pf::FITFWHMC, 0.01f);
    return all;
}

const Fields<15>& shapeFields() {
    static const Fields<15> all = profileFields(kFirstShapeField, kFirstShapeRefine, pf::FITPS, pf::FITPSC, 0.5f);
    return all;
}

// The background count, then the least-squares controls, in the order they are shown.
const Fields<10>& leastSquaresFields() {
    // The background count must stay first: initPeakFit splits the table after one entry to show
    // the zero field in between. storePeakFit reads the whole table in one go.
    static const Fields<10> all = {
        IntegerField{kBackgroundField, &pf::NBKGPAR, 5.0f},
        IntegerField{1025, &pf::LSCYCLES, 5.0f},
        IntegerField{kBackgroundCyclesField, &pf::LSBKGCYCLES, 0.0f},
        IntegerField{1030, &pf::LSNTHPOINT, 1.0f},
        RealField{1027, &pf::LSMAXSHIFT, 3, 0.1f},
        RealField{1028, &pf::LSNFWHM, 2, 3.0f},
        RealField{1029, &pf::LSDAMPING, 3, 1.0f},
        RealField{1031, &pf::LSMINSEP, 3, 0.1f},
        RealField{1032, &pf::LSMIN2TH, 2, 0.0f},
        RealField{1033, &pf::LSMAX2TH, 2, 0.0f},
    };
    return all;
}

// Kept out of the least-squares table because the zero is read back only in the unit cell mode,
// while those fields are read in both modes.
const RealField kZero{kZeroField, &pf::FITZERO, kCellDecimals, 0.0f};

// Used when the user switches to individual positions, where neither the cell, the zero nor the
// Laue class is read from the dialog. The texts stay in the disabled fields and are usable again
// after switching back.
void disableCellControls(Handle dialog) {
    lib::EnableDlgItemRange(dialog, kFirstCellField, kLastCellRefine, 0);
    lib::EnableDlgItemRange(dialog, kZeroField, kZeroRefine, 0);
    EnableDlgItem(dialog, kLaueButton, false);
}

void initPeakFit(Handle dialog) {
    CheckRadioButton(dialog, kIndividualPositions, kCellPositions, kIndividualPositions + pf::FITPOSMODE - 1);
    SetDlgItemInteger(dialog, kLaueField, indexing::LAUECLASS);
    ShowFields(dialog, cellFields());
    // The cell's refine flags are not part of cellFields, so they are shown here by hand and read
    // by hand in storePeakFit.
    for (int k = 1; k <= pf::kCellParams; ++k)
        CheckDlgButton(dialog, kFirstCellRefine + k - 1, pf::FITCELLC(k) != 0 ? BST_CHECKED : BST_UNCHECKED);

    positionMode = pf::FITPOSMODE;
    // Comes after the cell values are shown and before the disabling below, so that in mode 1 the
    // whole range ends up disabled whatever the constraints did to single controls.
    UpdateFitCellControls(dialog);
    if (positionMode == 1) {
        lib::EnableDlgItemRange(dialog, kFirstCellField, kLastCellRefine, 0);
        EnableDlgItem(dialog, kLaueButton, false);
    }
    // The class number is display only; it changes through the Laue class dialog, and
    // UpdateFitCellControls refreshes it.
    EnableDlgItem(dialog, kLaueField, false);

    profileMode = pf::FITPROFMODE;
    CheckRadioButton(dialog, kIndividualProfiles, kCagliotti, kIndividualProfiles + profileMode - 1);
    // The individual profile radio can show as checked when FITPROFMODE is 1, but it is disabled,
    // so the user can only move from it to Cagliotti.
    EnableDlgItem(dialog, kIndividualProfiles, false);
    ShowFields(dialog, widthFields());
    if (pf::FITPROFMODE == 1) lib::EnableDlgItemRange(dialog, kDefaultButton, kLastWidthRefine, 0);
    ShowFields(dialog, shapeFields());
    if (pf::FITPROFMODE == 1) lib::EnableDlgItemRange(dialog, kFirstShapeField, kLastShapeRefine, 0);

    // ShowFields takes a span of Field, so the single zero entry is wrapped in an array of one.
    const std::array<Field, 1> zero = {kZero};
    ShowFields(dialog, std::span<const Field>(leastSquaresFields()).first(1));
    ShowFields(dialog, zero);
    zeroRefine = pf::FITZEROC;
    CheckDlgButton(dialog, kZeroRefine, zeroRefine != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Repeats for the zero controls what was done above for the cell, now that they have been
    // filled.
    if (positionMode == 1) lib::EnableDlgItemRange(dialog, kZeroField, kZeroRefine, 0);
    ShowFields(dialog, std::span<const Field>(leastSquaresFields()).subspan(1));
    // Every Refine leaves 0 here (the next one starts from its results): the
    // field shows it as "0", where another zero would leave a field blank.
    lib::SetDlgItemString(dialog, kBackgroundCyclesField, std::to_string(pf::LSBKGCYCLES));
    CenterOverFrame(dialog);
}

// A parameter refined for both halves is not refined per half.
template <typename Flags>
void clearSharedFlags(Flags& flags) {
    // Flags 1 to 3 belong to the first half, 4 to 6 to the second and 7 to 9 to both. With flag 8
    // set, k = 2 clears flags 2 and 5; a parameter whose shared flag is off keeps its two separate
    // flags.
    for (int k = 1; k <= kPerHalf; ++k) {
        if (flags(2 * kPerHalf + k) != 1) continue;
        flags(k) = 0;
        flags(kPerHalf + k) = 0;
    }
}

// Shared by Refine (action 1) and Calculate (action 2), which store the same settings and differ
// only in the action left in FITACTION. Everything must be read before CloseDialog, while the
// controls still exist.
LResult storePeakFit(Handle dialog, int action) {
    pf::FITPOSMODE = positionMode;
    pf::FITZEROC = zeroRefine;
    // With individual positions the cell, its flags and the zero keep their earlier global values,
    // since their controls are disabled. The zero's refine flag is stored in both modes.
    if (positionMode == 2) {
        ReadFields(dialog, cellFields());
        for (int k = 1; k <= pf::kCellParams; ++k)
            pf::FITCELLC(k) = IsDlgButtonChecked(dialog, kFirstCellRefine + k - 1) != 0 ? 1 : 0;
        const std::array<Field, 1> zero = {kZero};
        ReadFields(dialog, zero);
    }
    pf::FITPROFMODE = profileMode;
    if (profileMode == 2) {
        ReadFields(dialog, widthFields());
        // Has to follow ReadFields, which sets the flags from the boxes again; cleared earlier,
        // the separate flags would come back.
        clearSharedFlags(pf::FITFWHMC);
        ReadFields(dialog, shapeFields());
        clearSharedFlags(pf::FITPSC);
    }
    ReadFields(dialog, leastSquaresFields());
    // The coefficient table holds 15 terms; a point step below 1 is none.
    pf::NBKGPAR = std::min(pf::NBKGPAR, peaks::kBackgroundTerms);
    // A step of 0 or a negative one becomes 1, which takes every point.
    pf::LSNTHPOINT = std::max(pf::LSNTHPOINT, 1);
    return CloseDialog(dialog, pf::FITACTION, action);
}

// Writes to the fields only. The defaults reach the globals when storePeakFit reads the dialog, so
// Cancel still discards them.
void showDefaultProfile(Handle dialog) {
    const float widths[kPerHalf] = {core::MINU, core::MINV, core::MINW};
    for (int half = 0; half < kHalves; ++half) {
        for (int k = 0; k < kPerHalf; ++k) {
            // Both halves get the same three values: U goes to fields 974 and 977, V to 975 and
            // 978, W to 976 and 979.
            lib::SetDlgItemReal(dialog, kFirstWidthField + kPerHalf * half + k, widths[k], kProfileDecimals);
            lib::SetDlgItemReal(dialog, kFirstShapeField + kPerHalf * half + k, core::DEFSHAPE(k + 1),
                                kProfileDecimals);
        }
    }
}

LResult peakFitCommand(Handle dialog, int id) {
    switch (id) {
        case kIndividualPositions:
            positionMode = 1;
            disableCellControls(dialog);
            break;
        case kCellPositions:
            positionMode = 2;
            // Reapplies the constraints of the current Laue class instead of enabling the entire
            // cell range, as the zero controls are below.
            UpdateFitCellControls(dialog);
            lib::EnableDlgItemRange(dialog, kZeroField, kZeroRefine, 1);
            EnableDlgItem(dialog, kLaueButton, true);
            break;
        case kLaueButton:
            OpenOptionsDialog(core::kLaueClassDialog, DlgProcLaueClass);
            // Refreshed only after OK in the sub-dialog. The class is stored there at once, so it
            // stays changed even if the fit dialog is cancelled later.
            if (indexing::LAUEOK == 1) UpdateFitCellControls(dialog);
            break;
        case kIndividualProfiles:
            profileMode = 1;
            lib::EnableDlgItemRange(dialog, kDefaultButton, kLastShapeRefine, 0);
            break;
        case kCagliotti:
            profileMode = 2;
            lib::EnableDlgItemRange(dialog, kDefaultButton, kLastShapeRefine, 1);
            break;
        case kDefaultButton: showDefaultProfile(dialog); break;
        case kZeroRefine: zeroRefine = zeroRefine != 0 ? 0 : 1; break;
        case kWavelengthButton: OpenOptionsDialog(core::kFitWavelengthDialog, DlgProcFitWavelengths); break;
        case kRefineButton: return storePeakFit(dialog, 1);
        case kCalculateButton: return storePeakFit(dialog, 2);
        // Closes without reading a control, so the settings of this dialog keep their values from
        // before it was opened.
        case IDCANCEL: return CloseDialog(dialog, pf::FITACTION, 0);
        default: break;
    }
    return FrameResult(WM_COMMAND);
}

// Sixteen class radios and seven centering radios, each group reduced to one integer. The ids
// inside a group must be consecutive for the range to describe it.
const Fields<2>& laueFields() {
    static const Fields<2> all = {RadioGroup{kFirstLaue, kLastLaue, &indexing::LAUECLASS},
                                  RadioGroup{kFirstCentering, kLastCentering, &indexing::CENTERING}};
    return all;
}

const Fields<3>& fitWavelengthFields() {
    static const Fields<3> all = {RealField{kAlpha1Field, &core::LAMBDA1, 5, 1.54059f},
                                  RealField{kAlpha2Field, &core::LAMBDA2, 5, 1.54433f},
                                  RealField{kRatioField, &core::ALPHA2RATIO, 5, 0.0f}};
    return all;
}

// The cell with its refine box in one row.
void addCellRow(DialogTemplate& dialog, const char* name, int k) {
    // k counts from 0 here: k = 3 gives the label "al", field 1011 and box 1017.
    dialog.controls.push_back(Label(name));
    dialog.controls.push_back(Edit(kFirstCellField + k));
    dialog.controls.push_back(Beside(Check(kFirstCellRefine + k, "Refine")));
}

// Both halves' fields with their refine boxes, and between them the boxes
// of the parameters shared by both halves.
void addProfileRows(DialogTemplate& dialog, const char* const (&labels)[6], const char* const (&names)[3],
                    int firstField, int firstRefine, int firstShared) {
    for (int half = 0; half < kHalves; ++half) {
        for (int k = 0; k < kPerHalf; ++k) {
            // For the second half's third parameter the offset is 3 * 1 + 2 = 5, so the width rows
            // end with field 979 and box 985.
            const int offset = kPerHalf * half + k;
            dialog.controls.push_back(Label(labels[offset]));
            dialog.controls.push_back(Edit(firstField + offset));
            dialog.controls.push_back(Beside(Check(firstRefine + offset, "Refine")));
        }
        if (half == 0)
            for (int k = 0; k < kPerHalf; ++k)
                dialog.controls.push_back(Check(firstShared + k, std::string("Both halves ") + names[k]));
    }
}

DialogTemplate peakFitTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kPeakFitDialog;
    dialog.caption = "Peak fit";
    dialog.controls = {
        Group("Peak positions"),
        Radio(kIndividualPositions, "Individual fit", true),
        Radio(kCellPositions, "Unit cell fit"),
        Label("Laue class"),
        Edit(kLaueField),
        Beside(Button(kLaueButton, "Laue class")),
    };
    const char* const cellNames[] = {"a", "b", "c", "al", "be", "ga"};
    for (int k = 0; k < pf::kCellParams; ++k) addCellRow(dialog, cellNames[k], k);
    dialog.controls.push_back(Column("Profile width"));
    dialog.controls.push_back(Radio(kIndividualProfiles, "Individual fit", true));
    dialog.controls.push_back(Radio(kCagliotti, "Cagliotti"));
    dialog.controls.push_back(Button(kDefaultButton, "Default"));
    const char* const widthNames[] = {"Left   U", "V", "W", "Right U", "V", "W"};
    // The shared boxes start at 986, directly after the last separate box 985, matching the flags
    // 7 to 9 that profileFields numbers from 980.
    addProfileRows(dialog, widthNames, {"U", "V", "W"}, kFirstWidthField, kFirstWidthRefine, 986);
    dialog.controls.push_back(Column("Profile shape"));
    const char* const shapeNames[] = {"Left  g1", "g2", "g3", "Right g1", "g2", "g3"};
    addProfileRows(dialog, shapeNames, {"g1", "g2", "g3"}, kFirstShapeField, kFirstShapeRefine,
                   kLastShapeRefine + 1);
    const std::initializer_list<ControlTemplate> rest = {
        Column("Background and zero"),
        Label("Background (max 15)"), Edit(kBackgroundField),
        Label("Zero"), Edit(kZeroField),
        Beside(Check(kZeroRefine, "Two-theta zero")),
        Group("Least squares"),
        Label("No. of cycles"), Edit(1025),
        Label("No. of bkgr cycles"), Edit(1026),
        Label("Refine every n:th point"), Edit(1030),
        Label("Max shift/e.s.d."), Edit(1027),
        Label("No. of FWHM in peak"), Edit(1028),
        Label("Diagonal damping"), Edit(1029),
        Label("Min FWHM separation"), Edit(1031),
        Label("Min two-theta"), Edit(1032),
        Label("Max two-theta"), Edit(1033),
        Button(kWavelengthButton, "Wavelength(s)"),
        Button(kRefineButton, "Refine"),
        DefButton(kCalculateButton, "Calculate"),
        Button(IDCANCEL, "Cancel"),
    };
    // Appended after the computed rows, so the controls keep their order on the dialog; the
    // temporary list is copied into the vector.
    dialog.controls.insert(dialog.controls.end(), rest);
    return dialog;
}

DialogTemplate laueClassTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kLaueClassDialog;
    dialog.caption = "Enter Laue class and centering";
    dialog.controls.push_back(Group("Laue class"));
    // Class numbers start at 1, so radio 497 asks LaueClassName for 1 and radio 512 for 16. Only
    // the first radio gets the flag that opens a group.
    for (int id = kFirstLaue; id <= kLastLaue; ++id)
        dialog.controls.push_back(Radio(id, LaueClassName(id - kFirstLaue + 1), id == kFirstLaue));
    dialog.controls.push_back(Column("Centering"));
    // One letter per radio from 513 to 519, so id 517 is 'F'. The string's length and order must
    // follow the id range, as it is indexed without a check.
    const char* const centerings = "PABCFIR";
    for (int id = kFirstCentering; id <= kLastCentering; ++id)
        dialog.controls.push_back(
            Radio(id, std::string(1, centerings[id - kFirstCentering]), id == kFirstCentering));
    dialog.controls.push_back(DefButton(IDOK, "OK"));
    dialog.controls.push_back(Button(IDCANCEL, "Cancel"));
    return dialog;
}

DialogTemplate fitWavelengthTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kFitWavelengthDialog;
    dialog.caption = "Wavelength(s)";
    dialog.controls = {
        Label("Alpha 1"), Edit(kAlpha1Field), Label("Alpha 2"), Edit(kAlpha2Field),
        Label("Ratio"),   Edit(kRatioField),  DefButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"),
    };
    return dialog;
}

}  // namespace

void UpdateFitCellControls(Handle dialog) {
    ApplyLaueConstraints(dialog, kFirstCellField, kFirstCellRefine, indexing::LAUECLASS, true);
    SetDlgItemInteger(dialog, kLaueField, indexing::LAUECLASS);
}

// After filling the controls, WM_INITDIALOG goes on to FrameResult for its return value. For
// WM_COMMAND the low word of wParam is the control id.
LResult DlgProcPeakFit(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) initPeakFit(dialog);
    if (message == WM_COMMAND) return peakFitCommand(dialog, loWord(wParam));
    return FrameResult(message);
}

LResult DlgProcLaueClass(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, laueFields());
        CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            // LAUEOK tells peakFitCommand whether the cell controls need refreshing.
            case IDOK: ReadFields(dialog, laueFields()); return CloseDialog(dialog, indexing::LAUEOK, 1);
            case IDCANCEL: return CloseDialog(dialog, indexing::LAUEOK, 0);
            default: break;
        }
    }
    return FrameResult(message);
}

LResult DlgProcFitWavelengths(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, fitWavelengthFields());
        CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            case IDOK:
                ReadFields(dialog, fitWavelengthFields());
                // Copied after the read so that the wavelength table's first entry agrees with the
                // new LAMBDA1; Cancel touches neither.
                core::CWAV(1) = core::LAMBDA1;
                return CloseDialog(dialog, DLGOK, 1);
            case IDCANCEL: return CloseDialog(dialog, DLGOK, 0);
            default: break;
        }
    }
    return FrameResult(message);
}

// Reads FITACTION once the dialog has been closed by one of its three closing buttons.
int RunWholePatternFitDialog() {
    OpenOptionsDialog(core::kPeakFitDialog, DlgProcPeakFit);
    return pf::FITACTION;
}

void RegisterPatternFitDialogTemplates() {
    RegisterDialogTemplate(peakFitTemplate());
    RegisterDialogTemplate(laueClassTemplate());
    RegisterDialogTemplate(fitWavelengthTemplate());
}

}  // namespace dialogs
