// The command table: each of the program's command ids names its handler in
// the subsystem that owns the feature and, where one handler serves several
// items, the selector global to write first.
#include "app/dispatcher.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "app/commands.h"
#include "app/open_save_commands.h"
#include "app/settings_commands.h"
#include "commands/corrections.h"
#include "commands/fourier.h"
#include "commands/multi.h"
#include "commands/patternfit.h"
#include "commands/peaks.h"
#include "commands/script.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/peak_list_print.h"
#include "display/redraw.h"
#include "display/state.h"
#include "files/pattern_formats.h"
#include "fourier/state.h"
#include "commands/indexing.h"
#include "multi/state.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace app {

using namespace core;

namespace {

// Turns a menu command id into a call of the function that carries it out. The handlers take no
// arguments, so a row can also hold values for global selectors, and DispatchMenuCommand writes
// these just before the call. The rows come from a fixed list and from the pattern format table;
// on first use both are copied into one array indexed by id, which then stays unchanged. Two
// pieces of state outlive a lookup: the name of the last handler reached, and a running flag that
// refuses a second command while a handler is still at work.
constexpr int kReportPlotMode = 5;
constexpr int kPatternPlotMode = 1;

using Handler = void (*)();

// One assignment to make before a handler runs. A null global means there is nothing to write,
// which is what an empty {} in a row gives.
struct Selector {
    int* global = nullptr;
    int value = 0;
};

// A default-built Command has id 0, and the table relies on this to tell its gaps from real rows.
// A row may have an id and no handler: it is still a known command, and its selectors are still
// written.
struct Command {
    int id = 0;  // 0: no command
    Handler handler = nullptr;
    // Points to a string literal, so rows can be copied freely and nothing has to be released.
    const char* name = "";
    Selector first;   // written before the handler
    Selector second;  // where one handler needs two
};

// The handler and its name from one spelling, so the two cannot disagree.
#define HANDLER(ns, fn) &ns::fn, #fn

// Set by DispatchMenuCommand before the handler starts, so a handler that chooses between several
// functions can replace it with the one it really calls, as fitAllPeaks does.
std::string lastHandler;

// Declared ahead of their bodies because the rows below take their addresses. Their rows spell the
// name by hand instead of using HANDLER, since the name to report is that of the function they go
// on to call.
void printReport();
void fitAllPeaks();

constexpr int kRefinedBackground = 5;  // BKGTYPE of the refined background

// One row per id, in menu order; the rows of the pattern formats come from
// their table (formatRows).
const std::initializer_list<Command>& commandRows() {
    // The list must stay static: an initializer_list does not own its elements, and their array
    // lives only as long as the list it initialises. As a static it lasts to the end of the
    // program, so returning a reference is valid.
    static const std::initializer_list<Command> rows = {
        // File: recent files (the open and save items follow the format table)
        {kIdRecentFile1, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 1}, {}},
        {kIdRecentFile1 + 1, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 2}, {}},
        {kIdRecentFile1 + 2, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 3}, {}},
        {kIdRecentFile4, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 4}, {}},
        {kIdSaveFittedPattern, HANDLER(app, CmdSaveFittedPattern), {}, {}},
        // File: summary files, report
        {kIdOpenSumFile, HANDLER(commands, CmdOpenSummaryFile), {}, {}},
        {kIdAddToSumFile, HANDLER(commands, CmdAddToSummaryFile), {}, {}},
        {kIdEditSumFile, HANDLER(commands, CmdEditSummaryFile), {}, {}},
        {kIdCloseSumFile, HANDLER(commands, CmdCloseSummaryFile), {}, {}},
        {kIdPrintReport, printReport, "ShowPatternPlot", {}, {}},
        // Settings
        {kIdInfo, HANDLER(app, CmdShowInformationDialog), {}, {}},
        {kIdWavelength, HANDLER(app, CmdSetWavelengths), {}, {}},
        {kIdXGrid, HANDLER(app, CmdToggleXGrid), {}, {}},
        {kIdYGrid, HANDLER(app, CmdToggleYGrid), {}, {}},
        {kIdTwotheta, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 1}, {}},
        {kIdDValues, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 2}, {}},
        {kIdQValues, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 3}, {}},
        {kIdLinear, HANDLER(app, CmdSetYAxisScale), {&YAXISMODE, 1}, {}},
        {kIdLogarithmic, HANDLER(app, CmdSetYAxisScale), {&YAXISMODE, 2}, {}},
        {kIdDebugMode, HANDLER(app, CmdToggleDebugMode), {}, {}},
        // Scripts
        {kIdCreateScript, HANDLER(commands, CmdCreateScript), {}, {}},
        {kIdOpenScript, HANDLER(commands, CmdOpenScript), {}, {}},
        {kIdEditScript, HANDLER(commands, CmdEditScript), {}, {}},
        {kIdRunScript, HANDLER(commands, CmdRunScript), {}, {}},
        // Modify
        {kIdAutoDivergence, HANDLER(commands, CmdAutoDivergenceCorrection), {}, {}},
        {kIdAlpha2Stripping, HANDLER(commands, CmdAlpha2Stripping), {}, {}},
        {kIdCylinderAbsorption, HANDLER(commands, CmdCylinderAbsorptionCorrection), {}, {}},
        {kIdFlatPlateAbsorption, HANDLER(commands, CmdFlatPlateAbsorptionCorrection), {}, {}},
        {kIdZeroShift, HANDLER(commands, CmdZeroShift), {}, {}},
        {kIdTruncate, HANDLER(commands, CmdTruncatePattern), {}, {}},
        {kIdExcludedRegions, HANDLER(commands, CmdExcludeRegions), {}, {}},
        {kIdAddPolynomial, HANDLER(commands, CmdAddPolynomial), {}, {}},
        {kIdLpCorrections, HANDLER(commands, CmdLpCorrection), {}, {}},
        {kIdScale, HANDLER(commands, CmdScalePattern), {}, {}},
        {kIdSmooth, HANDLER(commands, CmdSmoothPattern), {}, {}},
        {kIdSavitzkyGolay, HANDLER(commands, CmdSavitzkyGolayFilter), {}, {}},
        {kIdChebyshevFit, HANDLER(commands, CmdChebyshevFit), {}, {}},
        {kIdConvert, HANDLER(commands, CmdConvertPattern), {}, {}},
        {kIdEnergyToAngle, HANDLER(commands, CmdEnergyAngleConversion), {&corrections::EDDIRECTION, 1}, {}},
        {kIdAngleToEnergy, HANDLER(commands, CmdEnergyAngleConversion), {&corrections::EDDIRECTION, 2}, {}},
        {kIdFourierForward, HANDLER(commands, CmdFourierTransform), {&fourier::FOURIERDIR, 1}, {}},
        {kIdFourierBackward, HANDLER(commands, CmdFourierTransform), {&fourier::FOURIERDIR, 2}, {}},
        {kIdCalibrate, HANDLER(commands, CmdCalibratePattern), {}, {}},
        {kIdEditPattern, HANDLER(commands, CmdEditPatternFile), {}, {}},
        {kIdUndo, HANDLER(commands, CmdUndoModification), {}, {}},
        // Multiple pattern
        {kIdDisplacePattern, HANDLER(commands, CmdDisplaceMultiplePatterns), {}, {}},
        {kIdClosePattern1, HANDLER(commands, CloseMultiplePattern), {&multi::PATTSLOT, 1}, {}},
        {kIdClosePattern2, HANDLER(commands, CloseMultiplePattern), {&multi::PATTSLOT, 2}, {}},
        {kIdClosePattern3, HANDLER(commands, CloseMultiplePattern), {&multi::PATTSLOT, 3}, {}},
        {kIdClosePattern4, HANDLER(commands, CloseMultiplePattern), {&multi::PATTSLOT, 4}, {}},
        {kIdAddPattern, HANDLER(commands, AddMultiplePattern), {}, {}},
        {kIdFitPattern, HANDLER(commands, FitMultiplePatterns), {}, {}},
        {kIdSaveFittedPatterns, HANDLER(commands, SaveFittedPatterns), {}, {}},
        // Background
        {kIdRefinedBackground, HANDLER(commands, ApplyRefinedBackground), {&corrections::BKGTYPE, kRefinedBackground}, {}},
        {kIdScaleBackground, HANDLER(commands, ScaleBackground), {}, {}},
        {kIdScaleToInterval, HANDLER(commands, ScaleBackgroundToInterval), {}, {}},
        {kIdSubtractBackground, HANDLER(commands, SubtractBackground), {}, {}},
        {kIdCrystallinity, HANDLER(commands, CalcCrystallinity), {}, {}},
        {kIdSaveBackground, HANDLER(commands, SaveBackground), {}, {}},
        {kIdClearBackground, HANDLER(commands, ClearBackground), {}, {}},
        {kIdAutoSubtract, HANDLER(commands, AutoSubtractBackground), {}, {}},
        {kIdAutoSubtractOptions, HANDLER(commands, CmdAutoSubtractOptions), {}, {}},
        // Peak search
        {kIdPeakSearch, HANDLER(commands, SearchPeaks), {}, {}},
        {kIdPeakSearchOptions, HANDLER(commands, CmdPeakSearchOptions), {}, {}},
        {kIdManualSearch, HANDLER(commands, StartManualPeakSearch), {}, {}},
        {kIdPrintPeaks, HANDLER(display, CmdPrintPeakList), {&display::PRINTSELECT, 1}, {}},
        {kIdSavePeaks, HANDLER(commands, SavePeakList), {}, {}},
        {kIdLoadPeaks, HANDLER(commands, LoadPeakList), {}, {}},
        {kIdEditPeaks, HANDLER(commands, EditPeakFile), {}, {}},
        {kIdClearPeaks, HANDLER(commands, ClearPeakList), {}, {}},
        // Peak fit
        {kIdFitSinglePeak, HANDLER(commands, FitSinglePeak), {}, {}},
        {kIdSinglePeakOptions, HANDLER(commands, CmdSinglePeakFitOptions), {}, {}},
        {kIdFitAllPeaks, fitAllPeaks, "", {}, {}},
        {kIdAllPeaksOptions, HANDLER(commands, CmdMultiplePeakFitOptions), {}, {}},
        {kIdGeneralPeakFit, HANDLER(commands, RunGeneralPeakFit), {}, {}},
        {kIdSavePeakFit, HANDLER(commands, SavePatternFitFile), {}, {}},
        {kIdLoadPeakFit, HANDLER(commands, LoadPatternFitFile), {}, {}},
        {kIdEditPeakFit, HANDLER(commands, EditPatternFitFile), {}, {}},
        {kIdPrintPeakFit, HANDLER(display, CmdPrintPeakList), {&display::PRINTSELECT, 2}, {}},
        {kIdViewFitOutput, HANDLER(commands, ViewFitOutputFile), {}, {}},
        {kIdClearPeakFit, HANDLER(commands, ClearPatternFit), {}, {}},
        {kIdShowProfiles, HANDLER(commands, ToggleIndividualProfiles), {}, {}},
        {kIdSaveProfiles, HANDLER(commands, SaveIndividualProfiles), {}, {}},
        {kIdPlotFwhm, HANDLER(display, CmdShowWidthPlot), {&display::WIDTHPLOTKIND, 1}, {}},
        {kIdPlotPeakShape, HANDLER(display, CmdShowWidthPlot), {&display::WIDTHPLOTKIND, 2}, {}},
        {kIdPlotParticleSize, HANDLER(display, CmdShowSizePlot), {&display::WIDTHPLOTKIND, 1}, {}},
        {kIdWilliamsonHall, HANDLER(display, CmdShowSizePlot), {&display::WIDTHPLOTKIND, 2}, {}},
        // Index
        {kIdTreor90, HANDLER(commands, CmdRunTreor90), {}, {}},
        {kIdIto, HANDLER(commands, CmdRunIto), {}, {}},
        {kIdViewIndexOutput, HANDLER(commands, CmdViewIndexingOutput), {}, {}},
        {kIdPlotTreorSolutions, HANDLER(commands, CmdPlotTreorSolutions), {}, {}},
        {kIdPlotItoSolutions, HANDLER(commands, CmdPlotItoSolutions), {}, {}},
        {kIdUnitCellRefinement, HANDLER(commands, CmdUnitCellRefinement), {}, {}},
        // Plot
        {kIdFullPattern, HANDLER(display, ShowPatternPlot), {}, {}},
        {kIdPlotPattern, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 1}, {}},
        {kIdPlotBackground, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 2}, {}},
        {kIdPlotDifference, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 3}, {}},
        {kIdPlotCalculated, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 4}, {}},
        {kIdPlotPatternBackground, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 5}, {}},
        // Ctrl+I: no menu item, no handler
        {kIdSoftInterrupt, nullptr, "", {&INTERRUPT, 1}, {}},
    };
    return rows;
}

// Each format's open, save, extra-pattern and user-background command, with
// the FTYPE code it reads or writes.
std::vector<Command> formatRows() {
    // Built afresh on each call and returned by value; commandTable copies the rows into its
    // array, so the vector need not outlive that.
    std::vector<Command> rows;
    // A format gives between zero and four rows. One that can be read, can serve as background and
    // can be saved gives four; one that can only be saved gives one.
    for (const files::PatternFormat& format : files::PatternFormats()) {
        // kNoFtype marks a format that cannot be read, which drops its open, extra-pattern and
        // background commands together.
        if (format.openFtype != files::kNoFtype) {
            rows.push_back({format.openId, HANDLER(app, CmdOpenPatternFile), {&FTYPE, format.openFtype}, {}});
            // Same FTYPE code as the open command: the file is read in the same format, and only
            // the handler decides where the pattern goes.
            rows.push_back({format.extraId, HANDLER(commands, OpenMultiplePattern), {&FTYPE, format.openFtype}, {}});
            // A readable format may have no background item. Its backgroundId is then 0, the mark
            // of an empty table entry, so it must not become a row.
            if (format.backgroundId != 0)
                // The kind becomes "User defined" only when the file is accepted.
                rows.push_back({format.backgroundId, HANDLER(commands, LoadUserBackground),
                                {&FTYPE, format.openFtype}, {}});
        }
        // Tested apart from reading, because a format can have either ability without the other
        // and its save code is a separate field from its open code.
        if (format.saveFtype != files::kNoFtype)
            rows.push_back({format.saveId, HANDLER(app, CmdSavePatternFile), {&FTYPE, format.saveFtype}, {}});
    }
    return rows;
}

#undef HANDLER

// Indexed by id - kFirstCommandId; an entry with id 0 names no command.
using CommandTable = std::array<Command, kLastCommandId - kFirstCommandId + 1>;

// Built once, on the first dispatch. Later calls return the same array, so references into it stay
// valid while a handler runs.
const CommandTable& commandTable() {
    static const CommandTable table = [] {
        // Value-initialised, so each entry starts with id 0 and ids without a row remain
        // recognisable as unknown.
        CommandTable t{};
        // The index is not checked: a row's id must lie between kFirstCommandId and
        // kLastCommandId. The row for kFirstCommandId lands at index 0, the next id at 1.
        const auto put = [&t](const Command& row) { t[static_cast<std::size_t>(row.id - kFirstCommandId)] = row; };
        for (const Command& row : commandRows()) put(row);
        // Stored after the fixed rows, so if an id stood in both lists the format row would
        // replace the fixed one. Ids should therefore be unique across the two.
        for (const Command& row : formatRows()) put(row);
        return t;
    }();
    return table;
}

// Print Report: the report page is printed by whatever the frame hands Print
// to, then the pattern plot comes back, also after a cancelled print dialog.
void printReport() {
    // The mode has to be set before the print command goes out, because it selects the report page
    // for whatever draws during printing.
    display::PLOTMODE = kReportPlotMode;
    // The steps below rely on this call returning only when printing is over; a posted message
    // would let the mode change back too early.
    platform::SendMessage(window::HWNDFRAME, platform::WM_COMMAND, kIdPrint, 0);
    display::PLOTMODE = kPatternPlotMode;
    display::ShowPatternPlot();
}

// The row's name is "", so that is what remains recorded unless a case below replaces it.
void fitAllPeaks() {
    switch (peaks::MPFITMODE) {
        case 1:
            lastHandler = "FitPeaksOneByOne";
            commands::FitPeaksOneByOne();
            break;
        case 2:
            // Cleared first, so that a value left by an earlier run does not reach
            // FitMultiplePeaks.
            peaks::ICONTINUE = 0;
            lastHandler = "FitMultiplePeaks";
            commands::FitMultiplePeaks();
            break;
        // Another mode runs no fit and leaves the recorded name empty, yet the dispatcher still
        // answers 1 because the id is known.
        default: break;
    }
}

// Set while a command's handler runs.
int commandRunning = 0;

// Holds the running flag for one scope; the destructor clears it even when the handler leaves by
// an exception, which would otherwise block later commands. It writes plain 0 instead of restoring
// the former value, so two must not be nested: the inner one's end would reopen dispatching while
// the outer handler still runs.
struct RunningCommand {
    RunningCommand() { commandRunning = 1; }
    ~RunningCommand() { commandRunning = 0; }
    // A copy would clear the flag when it was destroyed, while the original still stood for a
    // running handler.
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;
};

}  // namespace

// The range test must come before the lookup, since an id below kFirstCommandId would turn into a
// huge unsigned index.
int DispatchMenuCommand(int& id) {
    if (id < kFirstCommandId || id > kLastCommandId) return 0;
    const Command& command = commandTable()[static_cast<std::size_t>(id - kFirstCommandId)];
    // Stands before the busy test, so an id without a row gets 0 even during a command. Print
    // Report depends on this if the frame offers kIdPrint here first: the frame must still be told
    // to handle it while printReport is running.
    if (command.id == 0) return 0;
    // A command chosen while another runs must not run inside it and
    // change its tables; the soft interrupt exists for exactly that time.
    if (commandRunning != 0 && id != kIdSoftInterrupt) return 1;

    // Written only once the command is accepted; a refused one must not alter a selector the
    // running handler may still read. For kIdClosePattern3 this sets PATTSLOT to 3, then
    // CloseMultiplePattern runs. The value stays in place afterwards.
    if (command.first.global) *command.first.global = command.first.value;
    if (command.second.global) *command.second.global = command.second.value;
    // A soft interrupt taken during a command passes here too, and replaces the running command's
    // name with "".
    lastHandler = command.name;
    // The soft interrupt has no handler and so creates no RunningCommand. Giving it one would nest
    // the guard and clear the flag under the interrupted command.
    if (command.handler) {
        RunningCommand running;
        command.handler();
    }
    // Says that the id was recognised, not that the work succeeded: handlers return nothing.
    return 1;
}

// Refers to the live string, which the next accepted command overwrites; copy it to keep a name.
// Unknown and refused ids leave it as it was.
const std::string& LastDispatchedHandler() { return lastHandler; }

}  // namespace app
