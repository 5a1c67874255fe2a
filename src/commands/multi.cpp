/*
 * Opens, closes, displaces, adds, fits and saves the extra patterns, whose number is NMULTI.
 * Opening, closing and adding also set the menu items to suit the new state of the set. Where a
 * command holds a BusyScope, it does so in an inner block and requests the plot only after that
 * block has ended. A refusal, a cancelled dialog or a failure returns before the request, so the
 * plot isn't redrawn for it. With SCRIPTMODE 1 the file and factor dialogs are skipped and the
 * globals are used as they stand.
 */
#include "commands/multi.h"

#include <initializer_list>
#include <string>

#include "commands/save_choice.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/multi_dialogs.h"
#include "display/state.h"
#include "files/pattern_formats.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "multi/add_pattern.h"
#include "multi/extra_set.h"
#include "multi/fitted_file.h"
#include "multi/pattern_fit.h"
#include "multi/state.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace commands {

namespace {

using multi::NMULTI;

constexpr int kFitChoice = 1;  // what the fit dialog answers
constexpr int kClearChoice = 2;

void showBox(const std::string& caption, const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

void showPatternError(const std::string& text) { showBox("Pattern Error", text); }

// Items are addressed by command id, not by position, so the ids work wherever the items sit in
// the menu.
void setItems(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id),
                                 platform::MF_BYCOMMAND | (enabled ? platform::MF_ENABLED : platform::MF_GRAYED));
}

// Counts k from 1 and relies on consecutive ids: k = 3 gives kIdClosePattern1 + 2.
int closeItem(int k) { return core::kIdClosePattern1 + k - 1; }

// The items that need extra patterns, grayed for an empty set.
void grayExtraPatternItems() {
    setItems({core::kIdCloseExtraPopup, core::kIdAddPattern, core::kIdDisplacePattern, core::kIdFitPattern}, false);
}

// A set of one pattern may be added and fitted; with more, each may be closed.
void showItemsOfGrownSet() {
    using namespace core;
    // NMULTI already includes the pattern just opened, so 1 means the set was empty before.
    if (NMULTI == 1) {
        setItems({kIdCloseExtraPopup, kIdAddPattern, kIdDisplacePattern, kIdFitPattern}, true);
        return;
    }
    // Adding and fitting are for a set of exactly one pattern. Displacing isn't touched and stays
    // enabled from the first opening. With NMULTI = 3 the close items 2 and 3 are enabled.
    setItems({kIdAddPattern, kIdFitPattern}, false);
    for (int k = 2; k <= NMULTI; ++k) setItems({closeItem(k)}, true);
}

// Must run after the pattern is closed, as it reads the reduced NMULTI. Unlike after an opening,
// items also have to be grayed here.
void showItemsOfShrunkSet() {
    using namespace core;
    if (NMULTI == 0) {
        grayExtraPatternItems();
    } else if (NMULTI == 1) {
        // Back at one pattern, adding and fitting are possible again, and the second close item no
        // longer has a pattern.
        setItems({kIdAddPattern, kIdDisplacePattern, kIdFitPattern}, true);
        setItems({kIdClosePattern2}, false);
    } else {
        // Goes through all slots, not just the filled ones: NMULTI = 2 enables item 2 and grays
        // item 3 up to kExtraPatterns.
        for (int k = 2; k <= kExtraPatterns; ++k) setItems({closeItem(k)}, k <= NMULTI);
    }
}

// The file of the next extra pattern: DIR and FILENAME (a script has set
// them), or false after the box of a missing choice.
bool chooseExtraFile() {
    if (script::SCRIPTMODE == 1) return true;
    const files::PatternFormat& format = files::OpenFormat(core::FTYPE);
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, format.openFilter, format.openExt, "Open Multiple Pattern File", name) ==
        0) {
        showBox("File Error", "Invalid file selection");
        return false;
    }
    // DIR becomes the current directory because OpenMultiplePattern passes on FILENAME without it.
    lib::SetCurrentDirectoryName(core::DIR);
    core::FILENAME = name;
    return true;
}

// "Fit" in the dialog; false after the box of a refusal or a stop.
bool fitted() {
    switch (multi::FitExtraPattern()) {
    case multi::FitEnd::Fitted:
        // Saving becomes available only once a fit has succeeded.
        setItems({core::kIdSaveFittedPatterns}, true);
        return true;
    case multi::FitEnd::NoOverlap: showPatternError("Incompatible pattern intervals"); return false;
    case multi::FitEnd::NoZeroMinimum: showBox("Zero Shift Error", "Problems optimizing zero shift"); return false;
    case multi::FitEnd::Stopped: return false;  // the least squares has shown its box
    }
    // Reached only by a value outside the named outcomes; it counts as a failure.
    return false;
}

// false after the box of a failure.
bool saveFittedPatterns() {
    std::string file;
    // The proposed name is built from the main pattern's: a FILEBASE of quartz gives quartz_fit.xy
    // in DIR.
    if (!ChooseSaveFile(lib::fieldText(core::DIR) + lib::fieldText(core::FILEBASE) + "_fit.xy",
                        "Multi fit pattern file (*.xy)", "xy", "Save Multiple Fit Pattern File As", file)) {
        showBox("File Error", "Invalid file selection");
        return false;
    }
    // Only Written counts as saved; each other outcome has its own box and returns false.
    switch (multi::WriteFittedPatterns(file)) {
    case files::Replaced::Written: return true;
    case files::Replaced::NoPoints: showBox("File Error", files::kNoPatternToSave); return false;
    case files::Replaced::NotOpened: showBox("File error", "Error opening xy file"); return false;
    case files::Replaced::NotWritten: showBox("File Error", "Error writing xy file"); return false;
    }
    return false;
}

}  // namespace

void OpenMultiplePattern() {
    {
        const core::BusyScope busy;
        if (!chooseExtraFile()) return;
        const multi::ExtraOpen outcome = multi::OpenExtraPattern(lib::fieldText(core::FILENAME));
        if (outcome == multi::ExtraOpen::OutsideMainRange) showPatternError("Incompatible pattern intervals");
        // Outcomes other than Opened leave the plot selection and the menu as they were; only the
        // range mismatch gets its box here.
        if (outcome != multi::ExtraOpen::Opened) return;
        display::PLOTSELECT = 1;
        showItemsOfGrownSet();
    }
    core::requestPatternPlot();
}

void CloseMultiplePattern() {
    {
        const core::BusyScope busy;
        if (!multi::CloseExtraPattern()) return;  // an empty set after Undo: nothing to close
        showItemsOfShrunkSet();
    }
    core::requestPatternPlot();
}

void CmdDisplaceMultiplePatterns() {
    // Declared outside the block so that the answer outlives the busy scope and can decide on the
    // redraw.
    int ok = 0;
    {
        const core::BusyScope busy;
        ok = dialogs::RunDisplacePatternsDialog();
    }
    if (ok == 1) core::requestPatternPlot();
}

void AddMultiplePattern() {
    if (NMULTI < 1) return;  // an empty set after Undo
    // The refusal is checked before the dialog, so no factor is asked for a pattern that can't be
    // added.
    if (const std::string refusal = multi::AddRefusal(); !refusal.empty()) {
        showPatternError(refusal);
        return;
    }
    if (script::SCRIPTMODE != 1) {
        dialogs::OpenOptionsDialog(core::kScaleDialog, dialogs::DlgProcScaleFactor);
        // A cancelled factor dialog leaves both the main pattern and the menu unchanged.
        if (corrections::SCALEOK == 0) return;
    }
    multi::AddExtraPattern();
    // After the addition the items are grayed just as for an empty set, so the same pattern can't
    // be added twice from the menu.
    grayExtraPatternItems();
    core::requestPatternPlot();
}

void FitMultiplePatterns() {
    if (NMULTI < 1) return;  // an empty set after Undo
    // Checked before RenewFitCopy, so a refusal leaves the fit copy as it was.
    if (multi::ExtraStepDiffers()) {
        showPatternError("Unequal step sizes");
        return;
    }
    // The copy is renewed before the dialog opens, hence also when the dialog is then cancelled.
    multi::RenewFitCopy();
    {
        const core::BusyScope busy;
        const int choice = dialogs::RunPatternFitDialog();
        // fitted() runs only for the fit choice, because || stops at any other answer. Clearing
        // and a successful fit both fall through to the redraw.
        if (choice == kClearChoice)
            multi::ClearPatternFit();
        else if (choice != kFitChoice || !fitted())
            return;
    }
    core::requestPatternPlot();
}

void SaveFittedPatterns() {
    bool saved = false;
    {
        const core::BusyScope busy;
        saved = saveFittedPatterns();
    }
    // The redraw is requested only when the file was written, and after the busy scope has ended.
    if (saved) core::requestPatternPlot();
}

}  // namespace commands
