#include "commands/patternfit.h"

#include <string>

#include "core/busy.h"
#include "core/command_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "dialogs/pattern_fit_dialogs.h"
#include "display/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "patternfit/pattern_fit_runs.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/state.h"

namespace commands {

namespace {

constexpr int kShowPattern = 1;
constexpr int kShowCalculated = 4;

// The box an outcome ends with, owned by the frame; true when it went through.
bool report(const patternfit::PatternFitOutcome& outcome) {
    if (!outcome.caption.empty()) lib::ShowWarningBox(window::HWNDFRAME, outcome.caption, outcome.text);
    return outcome.done;
}

void box(const char* caption, const char* text) { lib::ShowWarningBox(window::HWNDFRAME, caption, text); }

// The check mark of "Show Individual Profiles" (when the menu exists).
void markProfilesShown(bool shown) {
    if (window::HMENUMAIN)
        platform::CheckMenuItem(
            window::HMENUMAIN, core::kIdShowProfiles,
            platform::MF_BYCOMMAND | (shown ? platform::MF_CHECKED : platform::MF_UNCHECKED));
}

// Repaints the graphics window in its current plot mode and zoom, without
// the redraw request.
void repaintGraphicsWindow() {
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

// The two-theta range of the last pattern plot: its x limits on the
// two-theta axis; on the d and Q axes the two-theta range of its points.
void plottedTwoThetaRange(float& lo, float& hi) {
    lo = display::XPLOTMIN;
    hi = display::XPLOTMAX;
    if (core::XAXISMODE != 1) {
        lo = display::XPLOTLO;
        hi = display::XPLOTHI;
    }
}

constexpr const char* kInvalidSelection = "Invalid file selection";

// A cancelled file dialog of Save or Load peak fit forgets the fit file.
void refuseFitFileSelection() {
    patternfit::FITFILE.clear();
    box("File Error", kInvalidSelection);
}

// Edit peak fit and View Output: the remembered file, else one chosen now,
// in the external editor, waited for. The file is the editor's one
// argument, never passed through a shell.
void showInEditor(std::string& file, std::string& path, const char* description, const char* ext,
                  const char* title) {
    if (lib::fieldText(file).empty()) {
        std::string name;
        if (lib::BrowseOpenFile(core::DIR, description, ext, title, name) != 1) {
            box("File Error", kInvalidSelection);
            return;
        }
        file = name;
        path = lib::fieldText(core::DIR) + lib::fieldText(name);
    }
    platform::RunEditor(lib::fieldText(core::EDITOR), patternfit::FileToShow(file, path));
}

}  // namespace

void RunGeneralPeakFit() {
    {
        const core::BusyScope busy;
        patternfit::PrepareFitSettings();
        dialogs::RunWholePatternFitDialog();
        const patternfit::PatternFitOutcome outcome = patternfit::RunFitAction();
        if (outcome.automaticBackground && window::HMENUMAIN)
            platform::EnableMenuItem(window::HMENUMAIN, core::kIdPlotBackground,
                                     platform::MF_BYCOMMAND | platform::MF_ENABLED);
        // Cancel and a refusal at the start leave the plot as it is.
        if (!report(outcome)) return;
    }
    display::PLOTSELECT = kShowCalculated;
    core::requestPatternPlot();
}

void LoadPatternFitFile() {
    bool loaded = false;
    {
        const core::BusyScope busy;
        std::string dir = core::DIR;
        std::string name;
        if (lib::BrowseOpenFile(dir, "Peak File (*.fit)", "fit", "Open Peak File", name) != 1) {
            refuseFitFileSelection();
            return;
        }
        const patternfit::PatternFitOutcome outcome = patternfit::LoadPatternFitFile(dir, name);
        loaded = report(outcome);
        // What was lost is said before the fit dialog shows the rest, each
        // record in full.
        if (loaded && !outcome.notice.empty())
            platform::MessageBox(window::HWNDFRAME, outcome.notice, "Warning",
                                 platform::MB_OK | platform::MB_ICONWARNING);
    }
    if (loaded) RunGeneralPeakFit();
}

void SavePatternFitFile() {
    if (peaks::NPEAKS <= 0) {
        box("Error", "No peaks in list");
        return;
    }
    const core::BusyScope busy;
    std::string path = lib::fieldText(core::FILEBASE) + ".fit";
    std::string name;
    if (lib::BrowseSaveFile(path, "All Files (*.*)", "fit", "Save Pattern Fit", name) == 0) {
        refuseFitFileSelection();
        return;
    }
    report(patternfit::SavePatternFitFile(path, name));
}

void EditPatternFitFile() {
    showInEditor(patternfit::FITFILE, patternfit::FITFILEPATH, "Pattern Fit File (*.fit)", "fit",
                 "Open Pattern Fit File");
}

void ViewFitOutputFile() {
    showInEditor(patternfit::FITOUTFILE, patternfit::FITOUTPATH, "Pattern Fit File (*.out)", "out",
                 "Open Fit Output File");
}

void ClearPatternFit() {
    patternfit::ResetStartValues();
    display::PLOTSELECT = kShowPattern;
    markProfilesShown(false);
    repaintGraphicsWindow();
}

void ToggleIndividualProfiles() {
    patternfit::SHOWPROF = patternfit::SHOWPROF > 0 ? 0 : 1;
    markProfilesShown(patternfit::SHOWPROF == 1);
    repaintGraphicsWindow();
}

void SaveIndividualProfiles() {
    if (patternfit::SHOWPROF != 1) {
        box("Profile Error", "Show Individual Profiles First");
        return;
    }
    if (peaks::NPEAKS <= 0) {
        box("Profile Error", "No peaks");
        return;
    }
    bool saved = false;
    {
        const core::BusyScope busy;
        float lo = 0.0f, hi = 0.0f;
        plottedTwoThetaRange(lo, hi);
        std::string path = lib::fieldText(core::DIR) + lib::fieldText(core::FILEBASE) + ".pro";
        std::string name;
        if (lib::BrowseSaveFile(path, "Profile file (*.pro)", "pro", "Save Profile File As", name) == 0) {
            box("File Error", kInvalidSelection);
            return;
        }
        saved = report(patternfit::SaveIndividualProfiles(path, name, lo, hi));
    }
    if (saved) repaintGraphicsWindow();
}

}  // namespace commands
