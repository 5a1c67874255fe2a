#include "app/startup.h"

#include "app/dispatcher.h"
#include "app/main_program.h"
#include "app/settings_commands.h"
#include "core/state.h"
#include "dialogs/about_dialog.h"
#include "dialogs/resources.h"
#include "display/redraw.h"
#include "display/state.h"
#include "lib/state.h"
#include "patternfit/fit_steps.h"
#include "peaks/manual_peak_search.h"
#include "platform/fmtio.h"
#include "window/startup.h"
#include "window/state.h"

namespace app {

void RegisterCallbacks() {
    window::COMMANDDISPATCHER = &DispatchMenuCommand;
    window::ABOUTDIALOGPROC = &dialogs::DlgProcAboutBox;
    core::RESETMENUCHECKS = &ResetMenuChecks;
    core::SHOWPATTERNPLOT = &display::ShowPatternPlot;
    display::PROFILECURVE = &patternfit::CalcPeakProfileCurve;
    display::MANUALPEAKDLGPROC = &peaks::DlgProcManualPeakSearch;
    lib::FILEDIALOGOWNER = &window::HWNDFRAME;
    dialogs::InstallResources();
}

int StartWindowEnvironment() {
    RegisterCallbacks();
    return window::StartWindowEnvironment();
}

int WinMain(const std::string&, int) {
    const int status = StartWindowEnvironment();
    if (status != window::kStarted) return status;
    platform::fmt::StartProgram(&MainProgram);
}

}  // namespace app
