/*
 * Runs the Create Script dialog, where the user ticks pattern operations and fills in their
 * values. Opening it proposes values, many taken from the main pattern, and turns every operation
 * off. A click on a check box flips its SCRIPTSWITCH entry and enables or disables its fields. OK
 * reads the fields of the switched-on operations into globals and switches off those whose values
 * rule them out; the outcome is passed on through these globals and SCRIPTOK. One table links an
 * operation's number, check box and fields, and the procedure, the reader and the template must
 * all agree with it.
 */
#include "dialogs/script_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/template_parts.h"
#include "files/state.h"
#include "lib/dialog_fields.h"
#include "lib/convert.h"
#include "lib/files.h"
#include "lib/strings.h"
#include "script/state.h"

namespace dialogs {

using namespace platform;
using namespace parts;
namespace cr = corrections;
using script::SCRIPTSWITCH;

namespace {

constexpr int kFileLength = 80;
constexpr int kScriptFileField = 452;
constexpr int kInListField = 453;
constexpr int kOutListField = 454;
constexpr int kScriptBrowse = 455;
constexpr int kInListBrowse = 456;
constexpr int kOutListBrowse = 457;
constexpr int kFirstInput = 458;
constexpr int kLastInput = 462;
constexpr int kFirstOutput = 463;
constexpr int kLastOutput = 467;
constexpr int kDecimals = 5;
constexpr int kSmallestWindow = 5;  // Savitzky-Golay window limits
constexpr int kLargestWindow = 25;
constexpr int kSmallestSmoothing = 3;  // a factor of 2 or less changes nothing

// Operation k: its check box and its fields, in the order they are read.
struct Operation {
    int box;
    // Unused places at the end are 0, which is no control here; count keeps loops away from them.
    std::array<int, 5> fields;
    int count;
};
// Row k - 1 belongs to operation k. The same number indexes SCRIPTSWITCH and selects the case in
// readOperation, so rows cannot be reordered or inserted without changing both.
constexpr std::array<Operation, script::kScriptOperations> kOperations = {{
    {468, {475}, 1},                      // zero shift
    {469, {476, 477}, 2},                 // truncation
    {470, {478, 487, 488, 489}, 4},       // scaling: factor, type, first and last point
    {471, {479}, 1},                      // smoothing
    {472, {480}, 1},                      // Savitzky-Golay filter
    {473, {481, 482, 483, 484, 485}, 5},  // conversion: old, new wavelength, grid
    {474, {486}, 1},                      // background subtraction
    {449, {450}, 1},                      // skipped lines
}};

// The truncation limits as proposed: the main pattern's ends as their fields
// show them, 5 decimals.
constexpr int kBlankCheckLength = 81;

// Both are set on opening and compared on OK, to tell an untouched limit from one the user typed.
float shownLow = 0.0f;
float shownHigh = 0.0f;

void enableOperation(Handle dialog, const Operation& op, bool enable) {
    for (int f = 0; f < op.count; ++f) EnableDlgItem(dialog, op.fields[f], enable);
}

void show(Handle dialog, int id, float value, int decimals = kDecimals) {
    lib::SetDlgItemReal(dialog, id, value, decimals);
}

// The dialog starts afresh each time: only the three file names are carried over from the last
// use. The scale fields 487 to 489 get no proposal, and integer() reads them as 1 while they are
// empty.
void initCreateScript(Handle dialog) {
    lib::SetDlgItemString(dialog, kScriptFileField, script::SCRIPTFILE);
    lib::SetDlgItemString(dialog, kInListField, script::INLISTFILE);
    lib::SetDlgItemString(dialog, kOutListField, script::OUTLISTFILE);
    CheckRadioButton(dialog, kFirstInput, kLastInput, kFirstInput);
    CheckRadioButton(dialog, kFirstOutput, kLastOutput, kFirstOutput);
    // Fixed proposals and the main pattern's grid, not the last values.
    show(dialog, 475, 0.0f);
    show(dialog, 476, core::CMIN(1));
    show(dialog, 477, core::CMAX(1));
    show(dialog, 478, 1.0f);
    show(dialog, 479, 3.0f, 0);
    show(dialog, 480, 5.0f, 0);
    show(dialog, 481, core::CWAV(1));
    show(dialog, 482, core::CWAV(1));
    show(dialog, 483, core::CMIN(1));
    show(dialog, 484, core::CMAX(1));
    show(dialog, 485, core::CDIF(1));
    show(dialog, 486, 201.0f, 0);
    show(dialog, 450, 0.0f);
    // Must follow the lines that fill 476 and 477. Reading the text back gives the rounded number
    // exactly as OK will read it, so the comparison there can be an exact one.
    shownLow = lib::GetDlgItemReal(dialog, 476, 0.0f);
    shownHigh = lib::GetDlgItemReal(dialog, 477, 0.0f);
    // The switches are cleared in the global itself, and clicks change it there too. Cancel does
    // not bring the old switches back, so they count only when SCRIPTOK is 1.
    for (int k = 1; k <= script::kScriptOperations; ++k) {
        SCRIPTSWITCH(k) = 0;
        CheckDlgButton(dialog, kOperations[k - 1].box, BST_UNCHECKED);
        enableOperation(dialog, kOperations[k - 1], false);
    }
    CenterOverFrame(dialog);
}

float real(Handle dialog, int id, float fallback = 0.0f) { return lib::GetDlgItemReal(dialog, id, fallback); }
// An empty field counts as the fallback too (the scale fields' 1).
int integer(Handle dialog, int id, float fallback = 0.0f) {
    // The fallback is rounded to a whole number, so an empty scale type gives 1.
    if (lib::fieldText(GetDlgItemText(dialog, id, kBlankCheckLength)).empty()) return lib::SaturatingNint(fallback);
    return GetDlgItemInteger(dialog, id, fallback);
}

// Reads operation k and tells whether it stays in the script.
bool readOperation(Handle dialog, int k) {
    // The values are stored even when the answer is false; the caller then only clears the switch.
    switch (k) {
        case 1: cr::ZEROADD = real(dialog, 475); return cr::ZEROADD != 0.0f;
        case 2:
            // An untouched proposal is the pattern's end itself, not its
            // rounded text: a start of 5.0123456 shown as 5.01235 must not
            // cut the first point.
            cr::TRUNCLOW = real(dialog, 476);
            // Equal to the proposal means untouched, so the unrounded end is put back and the test
            // below sees no cut.
            if (cr::TRUNCLOW == shownLow) cr::TRUNCLOW = core::CMIN(1);
            cr::TRUNCHIGH = real(dialog, 477);
            // Without this, an upper end of 20.123454 shown as 20.12345 would lie below the
            // pattern's end and count as a cut.
            if (cr::TRUNCHIGH == shownHigh) cr::TRUNCHIGH = core::CMAX(1);
            // Limits that cut nothing from the main pattern.
            return cr::TRUNCLOW > core::CMIN(1) || cr::TRUNCHIGH < core::CMAX(1);
        case 3:
            // A factor that cannot be read becomes 1, which drops the scaling from the script.
            cr::SCALEFACTOR = real(dialog, 478, 1.0f);
            cr::SCALEMODE = integer(dialog, 487, 1.0f);
            cr::SCALEFROM = integer(dialog, 488, 1.0f);
            cr::SCALETO = integer(dialog, 489, 1.0f);
            return cr::SCALEFACTOR != 1.0f;
        case 4: cr::SMOOTHFACTOR = integer(dialog, 479); return cr::SMOOTHFACTOR >= kSmallestSmoothing;
        case 5:
            // Only the upper side is clamped: 40 becomes 25 and stays, while 3 is kept as 3 and
            // turns the filter off.
            cr::SGWINDOW = std::min(integer(dialog, 480), kLargestWindow);
            return cr::SGWINDOW >= kSmallestWindow;
        case 6:
            // This replaces the main pattern's own wavelength, not a copy, so ticking Convert
            // affects more than the script.
            core::CWAV(1) = real(dialog, 481);
            cr::CONVWAV = real(dialog, 482);
            files::GRIDSTART = real(dialog, 483);
            files::GRIDSTOP = real(dialog, 484);
            files::GRIDSTEP = real(dialog, 485);
            return true;
        case 7: cr::BKGSMOOTH = integer(dialog, 486); return cr::BKGSMOOTH >= kSmallestSmoothing;
        default:
            // A negative count such as -4 becomes 0, and 0 drops the operation, as does the
            // untouched proposal.
            script::SKIPLINES = std::max(integer(dialog, 450), 0);
            return script::SKIPLINES > 0;
    }
}

LResult storeCreateScript(Handle dialog) {
    script::INFM = lib::GetCheckedButtonIndex(dialog, kFirstInput, kLastInput);
    script::UTFM = lib::GetCheckedButtonIndex(dialog, kFirstOutput, kLastOutput);
    lib::GetDlgItemString(dialog, kScriptFileField, script::SCRIPTFILE, kFileLength);
    lib::GetDlgItemString(dialog, kInListField, script::INLISTFILE, kFileLength);
    lib::GetDlgItemString(dialog, kOutListField, script::OUTLISTFILE, kFileLength);
    // Only ticked operations are read, so the globals of the others keep their earlier values.
    for (int k = 1; k <= script::kScriptOperations; ++k)
        if (SCRIPTSWITCH(k) == 1 && !readOperation(dialog, k)) SCRIPTSWITCH(k) = 0;
    return CloseDialog(dialog, script::SCRIPTOK, 1);
}

// The script file's folder becomes DIR, whether a file was chosen or not.
void browseScriptFile(Handle dialog) {
    std::string dir = core::DIR;
    std::string name;
    if (lib::BrowseOpenFile(dir, "Script file", "scr", "Open Script File", name) == 1)
        lib::SetDlgItemString(dialog, kScriptFileField, name);
    core::DIR = dir;
}

LResult createScriptCommand(Handle dialog, int id) {
    for (int k = 1; k <= script::kScriptOperations; ++k) {
        if (id != kOperations[k - 1].box) continue;
        // The switch is flipped without asking the check box. The two stay in step because both
        // start off in initCreateScript and each click reaches this line once.
        SCRIPTSWITCH(k) = SCRIPTSWITCH(k) == 0 ? 1 : 0;
        enableOperation(dialog, kOperations[k - 1], SCRIPTSWITCH(k) == 1);
        return FrameResult(WM_COMMAND);
    }
    switch (id) {
        case kScriptBrowse: browseScriptFile(dialog); break;
        case kInListBrowse:
            BrowseIntoField(dialog, kInListField, "Input list file", "mlt", "Open Input File List File");
            break;
        case kOutListBrowse:
            BrowseIntoField(dialog, kOutListField, "Output list file", "mlt", "Open Output File List File");
            break;
        case IDOK: return storeCreateScript(dialog);
        case IDCANCEL: return CloseDialog(dialog, script::SCRIPTOK, 0);
        default: break;
    }
    return FrameResult(WM_COMMAND);
}

void addFileRow(DialogTemplate& dialog, const char* label, int field, int browse) {
    dialog.controls.push_back(Label(label));
    dialog.controls.push_back(Edit(field, kFileWidth));
    dialog.controls.push_back(Beside(Button(browse, "Browse")));
}

// The ids run on from first without a gap, as the first-to-last ranges used for checking and
// reading require. Only the first button opens a new group.
void addRadios(DialogTemplate& dialog, const char* group, int first, const std::array<const char*, 5>& labels) {
    dialog.controls.push_back(Group(group));
    for (int k = 0; k < 5; ++k) dialog.controls.push_back(Radio(first + k, labels[k], k == 0));
}

void addFields(DialogTemplate& dialog, std::initializer_list<std::pair<const char*, int>> fields) {
    for (const auto& [label, id] : fields) {
        dialog.controls.push_back(Label(label));
        dialog.controls.push_back(Edit(id));
    }
}

}  // namespace

LResult DlgProcCreateScript(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) initCreateScript(dialog);
    if (message == WM_COMMAND) return createScriptCommand(dialog, loWord(wParam));
    return FrameResult(message);
}

// SCRIPTOK is read after the dialog has run: 1 means the globals hold a new script setup, 0 means
// Cancel.
int RunCreateScriptDialog() {
    OpenOptionsDialog(core::kCreateScriptDialog, DlgProcCreateScript);
    return script::SCRIPTOK;
}

// Controls are added in the order in which they are to appear. The check box and field ids are
// written as numbers and must match kOperations.
void RegisterScriptDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kCreateScriptDialog;
    dialog.caption = "Create Script";
    dialog.controls.push_back(Group("File names"));
    addFileRow(dialog, "Script file", kScriptFileField, kScriptBrowse);
    addFileRow(dialog, "Input file list file", kInListField, kInListBrowse);
    addFileRow(dialog, "Output file list file", kOutListField, kOutListBrowse);
    // The script runner reads input format 5 as chi files.
    addRadios(dialog, "Input format", kFirstInput, {"gdf", "xy", "std", "udf", "chi"});
    addRadios(dialog, "Ouput format", kFirstOutput, {"gdf", "xy", "xyw", "std", "Add-up"});
    dialog.controls.push_back(Column("Data manipulation"));
    dialog.controls.push_back(Check(468, "Zero shift:"));
    addFields(dialog, {{"", 475}});
    dialog.controls.push_back(Check(469, "Truncate:"));
    addFields(dialog, {{"Low", 476}, {"High", 477}});
    dialog.controls.push_back(Check(470, "Scale:"));
    addFields(dialog, {{"Factor", 478}, {"Type", 487}, {"No.", 488}, {" - ", 489}});
    dialog.controls.push_back(Check(471, "Smooth:"));
    addFields(dialog, {{"Smoothing factor", 479}});
    dialog.controls.push_back(Column(""));
    dialog.controls.push_back(Check(472, "Savitsky-Golay filtering:"));
    // The range in the label repeats kSmallestWindow and kLargestWindow and has to be changed with
    // them.
    addFields(dialog, {{"Factor (5-25)", 480}});
    dialog.controls.push_back(Check(473, "Convert:"));
    dialog.controls.push_back(Label("Wavelength:"));
    addFields(dialog, {{"Old", 481}, {"New", 482}, {"Start", 483}, {"Stop", 484}, {"Step", 485}});
    dialog.controls.push_back(Check(474, "Background subtraction:"));
    addFields(dialog, {{"Smoothing factor", 486}});
    dialog.controls.push_back(Check(449, "Skip lines:"));
    addFields(dialog, {{"No. lines", 450}});
    dialog.controls.push_back(DefButton(IDOK, "OK"));
    dialog.controls.push_back(Button(IDCANCEL, "Cancel"));
    RegisterDialogTemplate(dialog);
}

}  // namespace dialogs
