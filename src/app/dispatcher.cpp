// The command table: each of the program's command ids names its handler in
// the subsystem that owns the feature and, where one handler serves several
// items, the selector global to write first.
#include "app/dispatcher.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "app/commands.h"
#include "app/open_save_commands.h"
#include "app/settings_commands.h"
#include "core/state.h"
#include "corrections/commands.h"
#include "corrections/state.h"
#include "display/peak_list_print.h"
#include "display/redraw.h"
#include "display/state.h"
#include "fourier/commands.h"
#include "fourier/state.h"
#include "indexing/commands.h"
#include "multi/commands.h"
#include "multi/state.h"
#include "patternfit/clear_pattern_fit.h"
#include "patternfit/commands.h"
#include "peaks/commands.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "script/commands.h"
#include "window/state.h"

namespace app {

using namespace core;

namespace {

constexpr int kPrintId = 585;
constexpr int kReportPlotMode = 5;
constexpr int kPatternPlotMode = 1;

using Handler = void (*)();

struct Selector {
    int* global = nullptr;
    int value = 0;
};

struct Command {
    int id = 0;  // 0: no command
    Handler handler = nullptr;
    const char* name = "";
    Selector first;   // written before the handler
    Selector second;  // the user backgrounds write two
};

// The handler and its name from one spelling, so the two cannot disagree.
#define HANDLER(ns, fn) &ns::fn, #fn

std::string lastHandler;

void printReport();
void fitAllPeaks();

// One row per id, in menu order.
const std::initializer_list<Command>& commandRows() {
    static const std::initializer_list<Command> rows = {
        // File: recent files, open, save
        {211, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 1}, {}},
        {212, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 2}, {}},
        {213, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 3}, {}},
        {214, HANDLER(app, CmdOpenRecentFile), {&RECENTINDEX, 4}, {}},
        {643, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 0}, {}},
        {656, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 7}, {}},
        {1373, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 9}, {}},
        {644, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 3}, {}},
        {648, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 5}, {}},
        {645, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 1}, {}},
        {646, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 2}, {}},
        {647, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 4}, {}},
        {1370, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 6}, {}},
        {1371, HANDLER(app, CmdOpenPatternFile), {&FTYPE, 8}, {}},
        {649, HANDLER(app, CmdSavePatternFile), {&FTYPE, 0}, {}},
        {650, HANDLER(app, CmdSavePatternFile), {&FTYPE, 1}, {}},
        {651, HANDLER(app, CmdSavePatternFile), {&FTYPE, 3}, {}},
        {652, HANDLER(app, CmdSavePatternFile), {&FTYPE, 2}, {}},
        {1372, HANDLER(app, CmdSavePatternFile), {&FTYPE, 4}, {}},
        {578, HANDLER(app, CmdSaveFittedPattern), {}, {}},
        // File: summary files, report
        {1160, HANDLER(script, CmdOpenSummaryFile), {}, {}},
        {1161, HANDLER(script, CmdAddToSummaryFile), {}, {}},
        {1162, HANDLER(script, CmdEditSummaryFile), {}, {}},
        {1163, HANDLER(script, CmdCloseSummaryFile), {}, {}},
        {579, printReport, "ShowPatternPlot", {}, {}},
        // Settings
        {1201, HANDLER(app, CmdShowInformationDialog), {}, {}},
        {623, HANDLER(app, CmdSetWavelengths), {}, {}},
        {1355, HANDLER(app, CmdToggleXGrid), {}, {}},
        {1356, HANDLER(app, CmdToggleYGrid), {}, {}},
        {1052, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 1}, {}},
        {1053, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 2}, {}},
        {1054, HANDLER(app, CmdSetXAxisUnit), {&XAXISMODE, 3}, {}},
        {1056, HANDLER(app, CmdSetYAxisScale), {&YAXISMODE, 1}, {}},
        {1057, HANDLER(app, CmdSetYAxisScale), {&YAXISMODE, 2}, {}},
        {1206, HANDLER(app, CmdToggleDebugMode), {}, {}},
        // Scripts
        {661, HANDLER(script, CmdCreateScript), {}, {}},
        {662, HANDLER(script, CmdOpenScript), {}, {}},
        {663, HANDLER(script, CmdEditScript), {}, {}},
        {664, HANDLER(script, CmdRunScript), {}, {}},
        // Modify
        {697, HANDLER(corrections, CmdAutoDivergenceCorrection), {}, {}},
        {696, HANDLER(corrections, CmdAlpha2Stripping), {}, {}},
        {1351, HANDLER(corrections, CmdCylinderAbsorptionCorrection), {}, {}},
        {1352, HANDLER(corrections, CmdFlatPlateAbsorptionCorrection), {}, {}},
        {615, HANDLER(corrections, CmdZeroShift), {}, {}},
        {617, HANDLER(corrections, CmdTruncatePattern), {}, {}},
        {692, HANDLER(corrections, CmdExcludeRegions), {}, {}},
        {618, HANDLER(corrections, CmdAddPolynomial), {}, {}},
        {1410, HANDLER(corrections, CmdLpCorrection), {}, {}},
        {619, HANDLER(corrections, CmdScalePattern), {}, {}},
        {620, HANDLER(corrections, CmdSmoothPattern), {}, {}},
        {621, HANDLER(corrections, CmdSavitzkyGolayFilter), {}, {}},
        {695, HANDLER(corrections, CmdChebyshevFit), {}, {}},
        {622, HANDLER(corrections, CmdConvertPattern), {}, {}},
        {1381, HANDLER(corrections, CmdEnergyAngleConversion), {&corrections::EDDIRECTION, 1}, {}},
        {1382, HANDLER(corrections, CmdEnergyAngleConversion), {&corrections::EDDIRECTION, 2}, {}},
        {654, HANDLER(fourier, CmdFourierTransform), {&fourier::FOURIERDIR, 1}, {}},
        {655, HANDLER(fourier, CmdFourierTransform), {&fourier::FOURIERDIR, 2}, {}},
        {698, HANDLER(corrections, CmdCalibratePattern), {}, {}},
        {624, HANDLER(corrections, CmdEditPatternFile), {}, {}},
        {635, HANDLER(corrections, CmdUndoModification), {}, {}},
        // Multiple pattern
        {926, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 0}, {}},
        {657, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 7}, {}},
        {1374, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 9}, {}},
        {927, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 3}, {}},
        {928, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 5}, {}},
        {929, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 1}, {}},
        {942, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 4}, {}},
        {930, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 2}, {}},
        {941, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 6}, {}},
        {931, HANDLER(multi, OpenMultiplePattern), {&FTYPE, 8}, {}},
        {939, HANDLER(multi, CmdDisplaceMultiplePatterns), {}, {}},
        {933, HANDLER(multi, CloseMultiplePattern), {&multi::PATTSLOT, 1}, {}},
        {934, HANDLER(multi, CloseMultiplePattern), {&multi::PATTSLOT, 2}, {}},
        {935, HANDLER(multi, CloseMultiplePattern), {&multi::PATTSLOT, 3}, {}},
        {936, HANDLER(multi, CloseMultiplePattern), {&multi::PATTSLOT, 4}, {}},
        {937, HANDLER(multi, AddMultiplePattern), {}, {}},
        {938, HANDLER(multi, FitMultiplePatterns), {}, {}},
        {940, HANDLER(multi, SaveFittedPatterns), {}, {}},
        // Background
        {1190, HANDLER(corrections, LoadUserBackground), {&corrections::BKGTYPE, 4}, {&FTYPE, 0}},
        {1191, HANDLER(corrections, LoadUserBackground), {&corrections::BKGTYPE, 4}, {&FTYPE, 3}},
        {1192, HANDLER(corrections, LoadUserBackground), {&corrections::BKGTYPE, 4}, {&FTYPE, 5}},
        {1193, HANDLER(corrections, LoadUserBackground), {&corrections::BKGTYPE, 4}, {&FTYPE, 1}},
        {1194, HANDLER(corrections, LoadUserBackground), {&corrections::BKGTYPE, 4}, {&FTYPE, 2}},
        {690, HANDLER(corrections, ApplyRefinedBackground), {&corrections::BKGTYPE, 5}, {}},
        {595, HANDLER(corrections, ScaleBackground), {}, {}},
        {596, HANDLER(corrections, ScaleBackgroundToInterval), {}, {}},
        {691, HANDLER(corrections, SubtractBackground), {}, {}},
        {589, HANDLER(corrections, CalcCrystallinity), {}, {}},
        {1196, HANDLER(corrections, SaveBackground), {}, {}},
        {591, HANDLER(corrections, ClearBackground), {}, {}},
        {598, HANDLER(corrections, AutoSubtractBackground), {}, {}},
        {597, HANDLER(corrections, CmdAutoSubtractOptions), {}, {}},
        // Peak search
        {626, HANDLER(peaks, SearchPeaks), {}, {}},
        {629, HANDLER(peaks, CmdPeakSearchOptions), {}, {}},
        {627, HANDLER(peaks, StartManualPeakSearch), {}, {}},
        {630, HANDLER(display, CmdPrintPeakList), {&display::PRINTSELECT, 1}, {}},
        {631, HANDLER(peaks, SavePeakList), {}, {}},
        {632, HANDLER(peaks, LoadPeakList), {}, {}},
        {633, HANDLER(peaks, EditPeakFile), {}, {}},
        {634, HANDLER(peaks, ClearPeakList), {}, {}},
        // Peak fit
        {681, HANDLER(peaks, FitSinglePeak), {}, {}},
        {682, HANDLER(peaks, CmdSinglePeakFitOptions), {}, {}},
        {683, fitAllPeaks, "", {}, {}},
        {684, HANDLER(peaks, CmdMultiplePeakFitOptions), {}, {}},
        {710, HANDLER(patternfit, RunGeneralPeakFit), {}, {}},
        {711, HANDLER(patternfit, SavePatternFitFile), {}, {}},
        {712, HANDLER(patternfit, LoadPatternFitFile), {}, {}},
        {713, HANDLER(patternfit, EditPatternFitFile), {}, {}},
        {709, HANDLER(display, CmdPrintPeakList), {&display::PRINTSELECT, 2}, {}},
        {717, HANDLER(patternfit, ViewFitOutputFile), {}, {}},
        {714, HANDLER(patternfit, ClearPatternFit), {}, {}},
        {715, HANDLER(patternfit, ToggleIndividualProfiles), {}, {}},
        {716, HANDLER(patternfit, SaveIndividualProfiles), {}, {}},
        {685, HANDLER(display, CmdShowWidthPlot), {&display::WIDTHPLOTKIND, 1}, {}},
        {686, HANDLER(display, CmdShowWidthPlot), {&display::WIDTHPLOTKIND, 2}, {}},
        {687, HANDLER(display, CmdShowSizePlot), {&display::WIDTHPLOTKIND, 1}, {}},
        {688, HANDLER(display, CmdShowSizePlot), {&display::WIDTHPLOTKIND, 2}, {}},
        // Index
        {671, HANDLER(indexing, CmdRunTreor90), {}, {}},
        {672, HANDLER(indexing, CmdRunIto), {}, {}},
        {675, HANDLER(indexing, CmdViewIndexingOutput), {}, {}},
        {676, HANDLER(indexing, CmdPlotTreorSolutions), {}, {}},
        {678, HANDLER(indexing, CmdPlotItoSolutions), {}, {}},
        {677, HANDLER(indexing, CmdUnitCellRefinement), {}, {}},
        // Plot
        {638, HANDLER(display, ShowPatternPlot), {}, {}},
        {639, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 1}, {}},
        {640, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 2}, {}},
        {641, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 3}, {}},
        {642, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 4}, {}},
        {1195, HANDLER(display, ShowPatternPlot), {&display::PLOTSELECT, 5}, {}},
        // Ctrl+I: no menu item, no handler
        {kSoftInterruptId, nullptr, "", {&INTERRUPT, 1}, {}},
    };
    return rows;
}

#undef HANDLER

// Indexed by id - 211; an entry with id 0 names no command.
using CommandTable = std::array<Command, kLastCommandId - kFirstCommandId + 1>;

const CommandTable& commandTable() {
    static const CommandTable table = [] {
        CommandTable t{};
        for (const Command& row : commandRows()) t[static_cast<std::size_t>(row.id - kFirstCommandId)] = row;
        return t;
    }();
    return table;
}

// Print Report: the report page is printed by whatever the frame hands Print
// to, then the pattern plot comes back, also after a cancelled print dialog.
void printReport() {
    display::PLOTMODE = kReportPlotMode;
    platform::SendMessage(window::HWNDFRAME, platform::WM_COMMAND, kPrintId, 0);
    display::PLOTMODE = kPatternPlotMode;
    display::ShowPatternPlot();
}

void fitAllPeaks() {
    switch (peaks::MPFITMODE) {
        case 1:
            lastHandler = "FitPeaksOneByOne";
            peaks::FitPeaksOneByOne();
            break;
        case 2:
            peaks::ICONTINUE = 0;
            lastHandler = "FitMultiplePeaks";
            peaks::FitMultiplePeaks();
            break;
        default: break;
    }
}

// Set while a command's handler runs.
int commandRunning = 0;

struct RunningCommand {
    RunningCommand() { commandRunning = 1; }
    ~RunningCommand() { commandRunning = 0; }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;
};

}  // namespace

int DispatchMenuCommand(int& id) {
    if (id < kFirstCommandId || id > kLastCommandId) return 0;
    const Command& command = commandTable()[static_cast<std::size_t>(id - kFirstCommandId)];
    if (command.id == 0) return 0;
    // A command chosen while another runs must not run inside it and
    // change its tables; the soft interrupt exists for exactly that time.
    if (commandRunning != 0 && id != kSoftInterruptId) return 1;

    if (command.first.global) *command.first.global = command.first.value;
    if (command.second.global) *command.second.global = command.second.value;
    lastHandler = command.name;
    if (command.handler) {
        RunningCommand running;
        command.handler();
    }
    return 1;
}

const std::string& LastDispatchedHandler() { return lastHandler; }

}  // namespace app
