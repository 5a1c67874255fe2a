/*
 * Runs four dialogs around powder indexing: the input forms of TREOR90 and ITO, the list of
 * solutions and the unit cell form. The two input forms share one procedure and one template
 * builder, told apart by an id offset and a set of tables; their numbers are checked against the
 * card widths before anything is stored. The Run functions open a dialog modally and return the
 * flag its procedure left behind. Field tables tie control ids to globals, so an id has to agree
 * between table, template and procedure.
 */
#include "dialogs/indexing_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/laue_cell_fields.h"
#include "dialogs/state.h"
#include "dialogs/template_parts.h"
#include "indexing/state.h"
#include "lib/convert.h"
#include "lib/dialog_fields.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace dialogs {

using namespace platform;
using namespace parts;
namespace ix = indexing;

namespace {

// The most characters read from a file-name field.
constexpr int kFileLength = 80;
constexpr float kDefaultWave = 1.54056f;
constexpr int kItoOffset = 1000;  // the ITO dialog's ids are those of TREOR90's plus 1000
constexpr const char* kTreorCaption = "TREOR90 Input";
constexpr const char* kItoCaption = "ITO Input";

// Ids of the TREOR90 dialog.
constexpr int kPeakFileField = 331;
constexpr int kInputFileField = 332;
constexpr int kPeakBrowse = 333;
constexpr int kInputBrowse = 334;
constexpr int kRunButton = 335;
constexpr int kSaveButton = 336;

constexpr int kSolutionList = 351;

constexpr int kFirstCellField = 491;
constexpr int kFirstLaue = 497;
constexpr int kLastLaue = 512;
constexpr int kFirstCentering = 513;
constexpr int kLastCentering = 519;
constexpr int kIndexFileField = 520;
constexpr int kIndexBrowse = 521;
constexpr int kZeroField = 522;
constexpr int kZeroRefine = 523;
constexpr int kWavelengthField = 524;
constexpr int kRefineCellButton = 525;

// Clicks change only this copy; UCREFZERO gets it when the dialog is confirmed, so Cancel keeps
// the old setting.
int unitCellZeroRefine = 0;  // dialog-local copy of UCREFZERO

template <std::size_t N>
using Fields = std::array<Field, N>;

// The files, the input form and the numbers in the order they are read.
const Fields<10>& treorFields() {
    // Built at the first call and kept. The entries hold addresses of globals, so each showing or
    // reading uses the current values. With firstCode 0 the buttons 337 to 341 stand for the codes
    // 0 to 4.
    static const Fields<10> all = {
        TextField{kPeakFileField, &peaks::PEAKFILE, kFileLength},
        TextField{kInputFileField, &ix::TREORFILE, kFileLength},
        RadioGroup{337, 341, &ix::TREORCHOICE, 0},
        RealField{342, &ix::TREORWAVE, 5, kDefaultWave},
        RealField{343, &ix::TREORVOL, 1, 0.0f},
        RealField{344, &ix::TREOREDGE, 1, 0.0f},
        RealField{345, &ix::TREORD1, 5, 0.0f},
        RealField{346, &ix::TREORD2, 5, 0.0f},
        RealField{348, &ix::TREORMERIT, 1, 0.0f},
        IntegerField{347, &ix::TREORNIX, 1.0f},
    };
    return all;
}

const Fields<10>& itoFields() {
    // The ids are those of the TREOR90 form plus 1000, but some of the numbers mean something
    // else: 343 is a volume there, 1343 the zero shift here. The fallbacks stand in for text that
    // is no number.
    static const Fields<10> all = {
        TextField{kPeakFileField + kItoOffset, &peaks::PEAKFILE, kFileLength},
        TextField{kInputFileField + kItoOffset, &ix::ITOFILE, kFileLength},
        RadioGroup{1337, 1341, &ix::ITOFORM, 0},
        RealField{1342, &ix::ITOWAVE, 5, kDefaultWave},
        RealField{1343, &ix::ITOZERO, 2, 0.0f},
        IntegerField{1344, &ix::ITOMAXLINES, 30.0f},
        RealField{1345, &ix::ITOD1, 2, 3.0f},
        RealField{1346, &ix::ITOD2, 2, 4.5f},
        RealField{1348, &ix::ITOFOM, 1, 4.0f},
        IntegerField{1347, &ix::ITOLINES, 14.0f},
    };
    return all;
}

// The numbers of an indexing dialog with the range each may take: what its
// card field holds, or what the program's integer holds. A value too wide for
// its field would be written as asterisks, which TREOR90 rejects as an
// invalid card and ITO cannot read as a number. The bounds named are values
// the field takes as typed (read into a single-precision real, as every
// field is): 9999.99999 would read as 10000 and not fit f10.5.
struct CardField {
    int id;
    const char* label;
    // Has to equal the fallback in the field table: cardsHold reads the control with this one and
    // ReadFields with the other, and the value checked must be the value stored.
    float fallback;
    int width;     // columns of a real field; 0: an integer from lowest to highest
    int decimals;  // of a real field
    // Kept as text because the warning box quotes the bounds as written. When width is 0 they go
    // through std::stol, so they must be whole numbers.
    const char* lowest;
    const char* highest;
};
// A wavelength of 0 or below has no diffraction angle; the smallest one the
// f8.5 and f10.5 cards write above 0 is 0.00001.
constexpr const char* kLowestWave = "0.00001";
// The front end writes TREOR90's VOL, MERIT and NIX as integers of 5, 3 and 2
// columns and WAVE, D1 and D2 in f8.5.
constexpr CardField kTreorCardFields[] = {
    {342, "Wavelength", kDefaultWave, 8, 5, kLowestWave, "99.99999"},
    {343, "Max. volume", 0.0f, 0, 0, "-9999", "99999"},
    {345, "Tolerance d1", 0.0f, 8, 5, "-9.99999", "99.99999"},
    {346, "Tolerance d2", 0.0f, 8, 5, "-9.99999", "99.99999"},
    {348, "Required FOM", 0.0f, 0, 0, "-99", "999"},
    {347, "Unindexed lines", 1.0f, 0, 0, "-9", "99"},
};
// ITO's cards: d1 and d2 in f5.2 and the wavelength in f10.5 on the first,
// the zero shift in f10.4 and the figure of merit in f10.1 on the second.
// Max. lines only counts the values written, up to the largest whole number
// below 2^31 that a single-precision real holds; the indexed lines a printed
// lattice needs (i10 on the card) count from 1 to the 40 lines ITO holds.
constexpr CardField kItoCardFields[] = {
    {1342, "Wavelength", kDefaultWave, 10, 5, kLowestWave, "9999.999"},
    {1343, "Zero shift", 0.0f, 10, 4, "-9999.999", "99999.99"},
    {1344, "Max. lines", 30.0f, 0, 0, "1", "2147483520"},
    {1345, "Tolerance d1", 3.0f, 5, 2, "-9.99", "99.99"},
    {1346, "Tolerance d2", 4.5f, 5, 2, "-9.99", "99.99"},
    {1348, "Required FOM", 4.0f, 10, 1, "-9999999", "99999990"},
    {1347, "Indexed lines", 14.0f, 0, 0, "1", "40"},
};

// A bound as the field reads it when typed.
float boundValue(const char* text) {
    // The decimal point in the text overrides the 0 decimals of the format, as in Fortran, so
    // 0.00001 is read as written. Reading into a float gives the bound the precision of the value
    // it is compared with; otherwise the highest value, typed exactly, could land just above its
    // own bound.
    float v = 0.0f;
    platform::fmt::ReadText(text, "(f15.0)", {platform::fmt::In(v)});
    return v;
}

bool fitsCard(const CardField& f, float value) {
    if (f.width > 0) {
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too.
        if (!(value >= boundValue(f.lowest) && value <= boundValue(f.highest))) return false;
        // Formatted as the input file's writer formats it.
        const std::string format = "(f" + std::to_string(f.width) + "." + std::to_string(f.decimals) + ")";
        // Width 8 and 5 decimals give (f8.5). A number that needs more columns comes out as
        // asterisks, as 100 would here, since 100.00000 takes nine.
        return platform::fmt::Format(format, {value}).find('*') == std::string::npos;
    }
    // Only the answer of CheckedNint counts. n is dropped, because ReadFields reads the control
    // again when it stores.
    std::int32_t n = 0;
    return lib::CheckedNint(value, n, static_cast<std::int32_t>(std::stol(f.lowest)),
                            static_cast<std::int32_t>(std::stol(f.highest)));
}

// False, after the dialog's box naming the first field, when a number of the
// dialog cannot be written on its card; nothing is stored then.
bool cardsHold(Handle dialog, std::span<const CardField> fields, const char* caption) {
    // Stops at the first number that does not fit, in table order, so the user gets one box at a
    // time.
    for (const CardField& f : fields) {
        if (fitsCard(f, lib::GetDlgItemReal(dialog, f.id, f.fallback))) continue;
        lib::ShowWarningBox(dialog, caption,
                            std::string(f.label) + " must lie between " + f.lowest + " and " + f.highest);
        return false;
    }
    return true;
}

// What sets one input form apart from the other. The struct lives for a single message and only
// refers to the field tables, which are static, and to the flag.
struct IndexingInput {
    int offset;  // 0 TREOR90, 1000 ITO
    const Fields<10>& fields;
    std::span<const CardField> cardFields;
    const char* caption;
    // Receives 0 for Cancel, 1 for Run and 2 for Save.
    int& flag;
    const char* inputDescription;
    const char* inputExt;
    const char* inputTitle;
};

LResult indexingInput(const IndexingInput& in, Handle dialog, unsigned message, WParam wParam) {
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, in.fields);
        CenterOverFrame(dialog);
        return FrameResult(message);
    }
    if (message != WM_COMMAND) return FrameResult(message);
    // Taking off the offset lets one set of case labels serve both forms: ITO's run button, 1335,
    // becomes 335.
    switch (loWord(wParam) - in.offset) {
        case kPeakBrowse:
            BrowseIntoField(dialog, kPeakFileField + in.offset, "Peak file", "pks", "Open Peak File");
            break;
        case kInputBrowse:
            BrowseIntoField(dialog, kInputFileField + in.offset, in.inputDescription, in.inputExt, in.inputTitle);
            break;
        case kRunButton:
        case kSaveButton:
            if (!cardsHold(dialog, in.cardFields, in.caption)) break;  // the dialog stays open
            // Comes after the check of all card fields, because reading overwrites the globals one
            // by one and could not be undone for a later field that fails.
            ReadFields(dialog, in.fields);
            // Run and Save store the same values and differ only in the flag, which tells the
            // opener what to do with them.
            return CloseDialog(dialog, in.flag, loWord(wParam) - in.offset == kRunButton ? 1 : 2);
        default:
            // Cancel has the same id in both forms, without the offset. In the ITO form the switch
            // value is therefore 2 - 1000 = -998, which ends up here, and the unshifted id has to
            // be tested.
            if (loWord(wParam) == IDCANCEL) return CloseDialog(dialog, in.flag, 0);
            break;
    }
    return FrameResult(message);
}

const Fields<6>& unitCellFields() {
    // Three lengths, then three angles. Text that is no number falls back to 10 for a length and
    // 90 for an angle.
    static const Fields<6> all = {
        RealField{491, &ix::UNITCELL(1), 5, 10.0f}, RealField{492, &ix::UNITCELL(2), 5, 10.0f},
        RealField{493, &ix::UNITCELL(3), 5, 10.0f}, RealField{494, &ix::UNITCELL(4), 5, 90.0f},
        RealField{495, &ix::UNITCELL(5), 5, 90.0f}, RealField{496, &ix::UNITCELL(6), 5, 90.0f},
    };
    return all;
}

// The two radio groups must stay in front: storeUnitCell reads them itself and skips them with
// subspan(2). Another entry put before them would shift what is skipped.
const Fields<4>& unitCellSettings() {
    static const Fields<4> all = {
        RadioGroup{kFirstLaue, kLastLaue, &ix::LAUECLASS},
        RadioGroup{kFirstCentering, kLastCentering, &ix::CENTERING},
        TextField{kIndexFileField, &ix::INDEXFILE, kFileLength},
        RealField{kZeroField, &patternfit::FITZERO, 5, 0.0f},
    };
    return all;
}

void initUnitCell(Handle dialog) {
    ShowFields(dialog, unitCellFields());
    // Takes the Laue class from the global, not from the buttons, so it can run before the next
    // line checks them. It follows the showing of the cell, so the constraints meet filled fields.
    UpdateUnitCellControls(dialog, kFirstCellField);
    ShowFields(dialog, unitCellSettings());
    unitCellZeroRefine = ix::UCREFZERO;
    CheckDlgButton(dialog, kZeroRefine, unitCellZeroRefine != 0 ? BST_CHECKED : BST_UNCHECKED);
    lib::SetDlgItemReal(dialog, kWavelengthField, core::CWAV(1), 5);
    // The wavelength is for information only: the field is disabled and belongs to no field table,
    // so storing never reads it back.
    EnableDlgItem(dialog, kWavelengthField, false);
    CenterOverFrame(dialog);
}

LResult storeUnitCell(Handle dialog, int choice) {
    // The index counts from 1, so button 497 gives class 1 and button 512 class 16. It is stored
    // first because the next steps depend on it.
    ix::LAUECLASS = lib::GetCheckedButtonIndex(dialog, kFirstLaue, kLastLaue);
    ix::CENTERING = lib::GetCheckedButtonIndex(dialog, kFirstCentering, kLastCentering);
    // Has to stand between the storing of the class, which it reads from the global, and the
    // reading of the cell, so that the six fields are read with the constraints of the chosen
    // class applied.
    UpdateUnitCellControls(dialog, kFirstCellField);
    ReadFields(dialog, unitCellFields());
    // Leaves out the two radio groups read above; the index file and the zero remain.
    ReadFields(dialog, std::span<const Field>(unitCellSettings()).subspan(2));
    ix::UCREFZERO = unitCellZeroRefine;
    return CloseDialog(dialog, DLGOK, choice);
}

// Appends label, edit and button in this order. The ids must arrive with the form's offset already
// added.
void addBrowseRow(DialogTemplate& dialog, const char* label, int field, int browse) {
    dialog.controls.push_back(Label(label));
    dialog.controls.push_back(Edit(field, kFileWidth));
    dialog.controls.push_back(Beside(Button(browse, "Browse")));
}

DialogTemplate indexingInputTemplate(int offset, const char* caption, const char* program, const char* run,
                                     const char* save, const std::array<const char*, 7>& labels) {
    DialogTemplate dialog;
    // RunItoInputDialog opens its form by core::kItoInputDialog, so that id must be
    // kTreorInputDialog plus 1000.
    dialog.id = core::kTreorInputDialog + offset;
    dialog.caption = caption;
    addBrowseRow(dialog, "Peak file", kPeakFileField + offset, kPeakBrowse + offset);
    addBrowseRow(dialog, program, kInputFileField + offset, kInputBrowse + offset);
    dialog.controls.push_back(Group("Input form"));
    // The order is the code stored for the input form: sinsq(th) is 0 and d is 4. Moving a name
    // would change the meaning of the stored value.
    const char* const forms[] = {"sinsq(th)", "1/dsq", "theta", "2theta", "d"};
    for (int k = 0; k < 5; ++k) dialog.controls.push_back(Radio(337 + offset + k, forms[k], k == 0));
    dialog.controls.push_back(Column(""));
    // 342..346, then 348 before 347, as they stand in the dialog.
    const int ids[] = {342, 343, 344, 345, 346, 348, 347};
    // Each label is paired with the id at the same position, so callers pass the labels in screen
    // order: the sixth belongs to 348 and the seventh to 347.
    for (int k = 0; k < 7; ++k) {
        dialog.controls.push_back(Label(labels[k]));
        dialog.controls.push_back(Edit(ids[k] + offset));
    }
    dialog.controls.push_back(DefButton(kRunButton + offset, run));
    dialog.controls.push_back(Button(kSaveButton + offset, save));
    dialog.controls.push_back(Button(IDCANCEL, "Cancel"));
    return dialog;
}

DialogTemplate solutionsTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kIndexingSolutionsDialog;
    dialog.caption = "Indexing solutions";
    // The heading has ten columns, the same number and order as IndexingSolutionRow writes; a
    // change to one needs the same change in the other.
    dialog.controls = {
        // The headings' tabs stand at the list's tab stops.
        Group(""),
        Label("No.\ta\tb\tc\talpha\tbeta\tgamma\tvolume\tFOM\tNIX"),
        List(kSolutionList),
        DefButton(IDOK, "OK"),
        Button(IDCANCEL, "Cancel"),
    };
    return dialog;
}

DialogTemplate unitCellTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kUnitCellDialog;
    dialog.caption = "Refine/Calculate Unit Cell";
    dialog.controls.push_back(Group("Unit cell"));
    const char* const names[] = {"a", "b", "c", "alpha", "beta", "gamma"};
    // Ids 491 to 496 follow the names, in step with UNITCELL(1) to UNITCELL(6) in the field table.
    for (int k = 0; k < 6; ++k) {
        dialog.controls.push_back(Label(names[k]));
        dialog.controls.push_back(Edit(kFirstCellField + k));
    }
    dialog.controls.push_back(Group("Two-theta and index file"));
    dialog.controls.push_back(Label(""));
    dialog.controls.push_back(Edit(kIndexFileField, kFileWidth));
    dialog.controls.push_back(Beside(Button(kIndexBrowse, "Browse")));
    dialog.controls.push_back(Group(""));
    dialog.controls.push_back(Label("Zero"));
    dialog.controls.push_back(Edit(kZeroField));
    dialog.controls.push_back(Beside(Check(kZeroRefine, "Refine")));
    dialog.controls.push_back(Label("Wavelength"));
    dialog.controls.push_back(Edit(kWavelengthField));
    dialog.controls.push_back(Column("Laue class"));
    // The class number comes from the id, 497 being class 1, and DlgProcUnitCell uses the same
    // formula when a button is clicked.
    for (int id = kFirstLaue; id <= kLastLaue; ++id)
        dialog.controls.push_back(Radio(id, LaueClassName(id - kFirstLaue + 1), id == kFirstLaue));
    dialog.controls.push_back(Column("Centering"));
    // On screen "I" stands before "F".
    const std::pair<int, const char*> centerings[] = {{513, "P"}, {514, "A"}, {515, "B"}, {516, "C"},
                                                      {518, "I"}, {517, "F"}, {519, "R"}};
    for (const auto& [id, name] : centerings) dialog.controls.push_back(Radio(id, name, id == kFirstCentering));
    dialog.controls.push_back(DefButton(IDOK, "Calculate"));
    dialog.controls.push_back(Button(kRefineCellButton, "Refine"));
    dialog.controls.push_back(Button(IDCANCEL, "Cancel"));
    return dialog;
}

}  // namespace

LResult DlgProcTreorInput(Handle dialog, unsigned message, WParam wParam, LParam) {
    return indexingInput({0, treorFields(), kTreorCardFields, kTreorCaption, ix::TREORACTION, "TREOR90 file", "tre",
                          "Open TREOR90 File"},
                         dialog, message, wParam);
}

// The answer goes into DLGOK, which the unit cell dialog also uses, so it holds only until the
// next such dialog closes. TREOR90 has a flag of its own.
LResult DlgProcItoInput(Handle dialog, unsigned message, WParam wParam, LParam) {
    return indexingInput(
        {kItoOffset, itoFields(), kItoCardFields, kItoCaption, DLGOK, "ITO file", "inp", "Open ITO File"}, dialog,
        message, wParam);
}

// s counts from 1. Values 1 to 6 are the cell, 7 is the volume, and 8 and 9 are the figure of
// merit and NIX, kept as reals and rounded here, so that 19.6 is shown as 20.
std::string IndexingSolutionRow(int s) {
    std::string row = lib::FormatInteger(s, 3, 1);
    for (int v = 1; v <= 6; ++v) row += "\t" + lib::FormatReal(ix::INDEXSOL(v, s), 10, 3);
    row += "\t" + lib::FormatReal(ix::INDEXSOL(7, s), 10, 1);
    for (int v = 8; v <= 9; ++v) row += "\t" + lib::FormatInteger(lib::SaturatingNint(ix::INDEXSOL(v, s)), 5, 1);
    return lib::fieldText(row);
}

LResult DlgProcIndexingSolutions(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        ListBoxSetTabStops(dialog, kSolutionList, {15, 50, 85, 120, 155, 190, 225, 260, 280, 300, 320, 325});
        // A negative NSOL gives an empty list, and one above kMaxSolutions is cut, so the loop
        // stays within the solutions the table can hold.
        const int n = std::clamp(ix::NSOL, 0, ix::kMaxSolutions);
        for (int s = 1; s <= n; ++s) lib::AddListBoxString(dialog, kSolutionList, IndexingSolutionRow(s));
        CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            case IDOK: {
                const int row = ListBoxGetCurSel(dialog, kSolutionList);
                // Without a selection there is no number to report, so the dialog stays open and
                // SELSOL is not touched.
                if (row < 0) {
                    MessageBox(dialog, "Select a solution first", "Select solution", MB_OK | MB_ICONWARNING);
                    return StayOpen();
                }
                // List rows count from 0 and solutions from 1: the first row gives SELSOL 1, which
                // leaves 0 free to mean Cancel.
                return CloseDialog(dialog, ix::SELSOL, row + 1);
            }
            case IDCANCEL: return CloseDialog(dialog, ix::SELSOL, 0);
            default: break;
        }
    }
    return FrameResult(message);
}

// Enables all six cell fields, first to first + 5, before applying the constraints, so the outcome
// does not depend on the class applied earlier. The class is the stored LAUECLASS; a button
// clicked but not yet confirmed has no effect here.
void UpdateUnitCellControls(Handle dialog, int first) {
    lib::EnableDlgItemRange(dialog, first, first + 5, 1);
    ApplyLaueConstraints(dialog, first, 0, ix::LAUECLASS, false);
}

LResult DlgProcUnitCell(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) initUnitCell(dialog);
    if (message != WM_COMMAND) return FrameResult(message);
    const int id = loWord(wParam);
    if (id >= kFirstLaue && id <= kLastLaue) {
        // The class is worked out from the clicked button, 499 giving 3, because LAUECLASS itself
        // changes only on confirmation. Cancel can thus drop the click.
        ApplyLaueConstraints(dialog, kFirstCellField, 0, id - kFirstLaue + 1, true);
        return FrameResult(message);
    }
    switch (id) {
        case kIndexBrowse:
            BrowseIntoField(dialog, kIndexFileField, "Two-theta and index file", "ind",
                            "Load Two-theta and Index File");
            break;
        // Each click flips the copy. It stays in step with the box only because initUnitCell sets
        // both from the same value, and storing reads the copy, not the box.
        case kZeroRefine: unitCellZeroRefine = unitCellZeroRefine != 0 ? 0 : 1; break;
        case IDOK: return storeUnitCell(dialog, 1);
        // Calculate and Refine store the same fields; 1 or 2 in DLGOK tells the caller which was
        // pressed.
        case kRefineCellButton: return storeUnitCell(dialog, 2);
        case IDCANCEL: return CloseDialog(dialog, DLGOK, 0);
        default: break;
    }
    return FrameResult(message);
}

int RunTreorInputDialog() {
    // The call returns once the dialog has closed, with the flag already written. Its own result
    // does not tell the buttons apart, so it is ignored.
    OpenOptionsDialog(core::kTreorInputDialog, DlgProcTreorInput);
    return ix::TREORACTION;
}

int RunItoInputDialog() {
    OpenOptionsDialog(core::kItoInputDialog, DlgProcItoInput);
    return DLGOK;
}

int RunIndexingSolutionsDialog() {
    OpenOptionsDialog(core::kIndexingSolutionsDialog, DlgProcIndexingSolutions);
    return ix::SELSOL;
}

int RunUnitCellDialog() {
    OpenOptionsDialog(core::kUnitCellDialog, DlgProcUnitCell);
    return DLGOK;
}

// Has to run before the Run functions above, which find their dialogs by template id. The seven
// labels of each form are given in the order of its edits on screen.
void RegisterIndexingDialogTemplates() {
    RegisterDialogTemplate(indexingInputTemplate(0, kTreorCaption, "TREOR90 file", "Run TREOR90",
                                                 "Save TREOR90 file",
                                                 {"Wavelength", "Max. volume", "Max. cell edge", "Tolerance d1",
                                                  "Tolerance d2", "Required FOM", "Unindexed lines"}));
    RegisterDialogTemplate(indexingInputTemplate(kItoOffset, kItoCaption, "ITO file", "Run ITO", "Save ITO file",
                                                 {"Wavelength", "Zero shift", "Max. lines", "Tolerance d1",
                                                  "Tolerance d2", "Required FOM", "Indexed lines"}));
    RegisterDialogTemplate(solutionsTemplate());
    RegisterDialogTemplate(unitCellTemplate());
}

}  // namespace dialogs
