/*
 * Runs the TREOR90 and ITO indexing and the unit cell refinement, and brings their results back
 * onto the pattern plot. An indexing run replaces unset options by defaults, shows its dialog,
 * reads the peak values, writes the input, runs and opens INDEXOUTFILE in the editor. The plot
 * commands read the solutions from INDEXOUTFILE, let the user select a cell and mark its
 * reflections. That name is kept between commands, so a file is asked for only while it is blank;
 * a failed choice or opening, or a file without solutions, clears it again.
 */
#include "commands/indexing.h"

#include <string>
#include <vector>

#include "core/redraw_request.h"
#include "core/state.h"
#include "dialogs/indexing_dialogs.h"
#include "dialogs/state.h"
#include "indexing/cell_refinement.h"
#include "indexing/index_runs.h"
#include "indexing/solutions.h"
#include "indexing/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/state.h"

namespace commands {

namespace fmt = platform::fmt;
using namespace indexing;

namespace {

void fileBox(const std::string& text) { lib::ShowWarningBox(window::HWNDFRAME, "File Error", text); }

// The frame's handle narrowed to the int that RunTreor90 and RunIto are called with.
int frame() { return static_cast<int>(window::HWNDFRAME); }

// Shows a file in the external editor and waits for it.
void runEditorOn(const std::string& file) {
    // The file is the editor's one argument, never passed through a shell.
    platform::RunEditor(lib::fieldText(core::EDITOR), lib::fieldText(file));
}

void showIoMaximized() { platform::ShowWindow(window::HWNDIO, platform::SW_SHOWMAXIMIZED); }

// The peak values for an input file; false after the box of a missing file.
bool readPeakValues(std::vector<float>& values) {
    // ReadPeakValues answers 0 for success, the reverse of the bool returned here.
    if (ReadPeakValues(values) == 0) return true;
    fileBox("Error opening peak file");
    return false;
}

// INDEXOUTFILE, or the file chosen in the open dialog; false when none.
bool chooseOutputFile(bool showIo) {
    // A remembered name is taken without a dialog, and showIo then has no effect.
    if (!lib::fieldText(INDEXOUTFILE).empty()) return true;
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, "Indexing Output File (*.out)", "out", "Open Indexing Output File", name) !=
        1) {
        fileBox("Invalid file selection");
        INDEXOUTFILE.clear();
        return false;
    }
    // The chosen name is stored first and then joined with DIR in place, since the later steps use
    // INDEXOUTFILE alone.
    INDEXOUTFILE = name;
    lib::JoinDirectoryAndName(INDEXOUTFILE, lib::fieldText(core::DIR));
    if (showIo) showIoMaximized();
    return true;
}

// On true the caller has to call CloseIndexingOutput after reading. On failure the name is
// forgotten; otherwise chooseOutputFile would return the same file at the next command without
// asking.
bool openOutput() {
    if (OpenIndexingOutput()) return true;
    fileBox("Error opening index output file");
    INDEXOUTFILE.clear();
    return false;
}

// NSOL must already hold the count of the file just read; `ito` tells the marking which program's
// solutions they are.
void chooseCell(bool ito) {
    if (NSOL == 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "Read Error", "No indexing solutions found");
        INDEXOUTFILE.clear();
        return;
    }
    dialogs::RunIndexingSolutionsDialog();
    // Solutions count from 1: with NSOL = 5, a SELSOL of 0 or 6 leaves the marks and the plot as
    // they are.
    if (SELSOL < 1 || SELSOL > NSOL) return;
    MarkReflectionsOfSolution(ito);
    core::requestPatternPlot();
}

// The box of a refinement that ended early; the listing and the marks follow
// all the same.
void showRefinementEnd(RefinementEnd end) {
    switch (end) {
    case RefinementEnd::Refined: break;
    case RefinementEnd::IndexFileNotOpened: fileBox("Error opening index file"); break;
    case RefinementEnd::OutputNotOpened: fileBox("Error opening output file"); break;
    case RefinementEnd::NoLines: fileBox("No lines read from index file"); break;
    case RefinementEnd::Singular: lib::ShowWarningBox(window::HWNDFRAME, "Error", "Matrix inversion error"); break;
    }
}

}  // namespace

// The defaults replace only values outside an option's range, so earlier answers reappear in the
// dialog. TREORCHOICE and TREORNIX are tested for below 0 because 0 is a setting of its own.
void CmdRunTreor90() {
    if (TREORCHOICE < 0) TREORCHOICE = 3;
    if (TREORWAVE <= 0.0f) TREORWAVE = 1.54056f;
    // Only exactly 0 counts as unset here, since a negative value, like the default itself, has to
    // survive.
    if (TREORVOL == 0.0f) TREORVOL = -2000.0f;
    if (TREOREDGE <= 0.0f) TREOREDGE = 100.0f;
    if (TREORD1 <= 0.0f) TREORD1 = 0.0002f;
    if (TREORD2 <= 0.0f) TREORD2 = 0.0004f;
    if (TREORNIX < 0) TREORNIX = 1;
    if (TREORMERIT <= 0.0f) TREORMERIT = 10.0f;
    showIoMaximized();
    dialogs::RunTreorInputDialog();
    if (TREORACTION == 0) return;

    std::vector<float> values;
    if (!readPeakValues(values)) return;
    const int count = static_cast<int>(values.size());
    // Debug mode ends the command after reporting the number of peak values: no input is written
    // and nothing is run.
    if (core::DEBUGMODE != 0) {
        fmt::Write(fmt::Console, "(a,2i10)", {"qpeaks", count, kMaxPeakValues});
        lib::ShowWarningBox(window::HWNDFRAME, "Progress", fmt::Format("(a,i5)", {"qpeaks = ", count}));
        return;
    }
    if (const std::string error = WriteTreorInput(values); !error.empty()) {
        fileBox(error);
        return;
    }
    // Any action but 0 writes the input file; only action 1 goes on to run the program and show
    // its output.
    if (TREORACTION != 1) return;
    if (const std::string error = RunTreor90(frame()); !error.empty()) {
        fileBox(error);
        return;
    }
    runEditorOn(INDEXOUTFILE);
}

void CmdRunIto() {
    if (ITOFORM < 0) ITOFORM = 3;
    // The default follows the pattern's own first wavelength, where the TREOR90 command falls back
    // to a fixed number.
    if (ITOWAVE <= 0.0f) ITOWAVE = core::CWAV(1);
    if (ITOMAXLINES <= 0) ITOMAXLINES = 30;
    if (ITOD1 <= 0.0f) ITOD1 = 3.0f;
    if (ITOD2 <= 0.0f) ITOD2 = 4.5f;
    if (ITOLINES <= 0) ITOLINES = 14;
    if (ITOFOM <= 0.0f) ITOFOM = 4.0f;
    showIoMaximized();
    dialogs::RunItoInputDialog();
    if (dialogs::DLGOK == 0) return;

    std::vector<float> values;
    if (!readPeakValues(values)) return;
    if (const std::string error = WriteItoInput(values); !error.empty()) {
        fileBox(error);
        return;
    }
    // As with TREOR90, a nonzero answer other than 1 stops once the input is written.
    if (dialogs::DLGOK != 1) return;
    std::string reason;
    if (RunIto(frame(), reason) != 0) {
        // rfind with position 0 matches only at the start of the text, so a reason beginning with
        // "Error opening" gets the file error caption and others the ITO caption.
        if (reason.rfind("Error opening", 0) == 0)
            fileBox(reason);
        else
            lib::ShowWarningBox(window::HWNDFRAME, "ITO", reason);
        return;
    }
    runEditorOn(INDEXOUTFILE);
}

void CmdViewIndexingOutput() {
    if (!chooseOutputFile(false)) return;
    runEditorOn(INDEXOUTFILE);
}

void CmdPlotTreorSolutions() {
    if (!chooseOutputFile(true) || !openOutput()) return;
    NSOL = ReadTreorSolutions();
    // The file is closed before chooseCell, so it isn't held open while the solutions dialog
    // waits.
    CloseIndexingOutput();
    chooseCell(false);
}

void CmdPlotItoSolutions() {
    if (!chooseOutputFile(true) || !openOutput()) return;
    const int n = ReadItoSolutions();
    CloseIndexingOutput();
    // A negative count leaves NSOL unchanged and shows no box here; a count of 0 goes on to
    // chooseCell, which reports it.
    if (n < 0) return;  // no ITO table in this file
    NSOL = n;
    chooseCell(true);
}

void CmdUnitCellRefinement() {
    dialogs::RunUnitCellDialog();
    if (dialogs::DLGOK == 0) return;
    // Answer 2 refines first and then calculates the cell; other nonzero answers go straight to
    // the calculation.
    if (dialogs::DLGOK == 2) {
        const std::string file = lib::fieldText(INDEXFILE);
        if (file.empty()) {
            fileBox("You need a two-theta and index file");
            return;
        }
        const std::size_t sep = lib::lastPathSeparator(file);
        // The directory is dropped but the extension stays: quartz.hkl in some directory gives
        // quartz.hkl.out, a name relative to the current directory.
        INDEXOUTFILE = (sep == std::string::npos ? file : file.substr(sep + 1)) + ".out";
        showRefinementEnd(RefineUnitCell());
        runEditorOn(INDEXOUTFILE);
    }
    CalculateUnitCell();
    core::requestPatternPlot();
}

}  // namespace commands
