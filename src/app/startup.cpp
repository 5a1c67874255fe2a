#include "app/startup.h"

#include "app/dispatcher.h"
#include "app/main_program.h"
#include "app/open_save_commands.h"
#include "app/settings_commands.h"
#include "commands/peaks.h"
#include "dialogs/about_dialog.h"
#include "dialogs/resources.h"
#include "display/redraw.h"
#include "lib/state.h"
#include "platform/fmtio.h"
#include "window/startup.h"
#include "window/state.h"

namespace app {

void RegisterCallbacks() {
    lib::UPWARDCALLS = {
        .dispatchCommand = &DispatchMenuCommand,
        .aboutDialogProc = &dialogs::DlgProcAboutBox,
        .resetMenuChecks = &ResetMenuChecks,
        .showPatternPlot = &display::ShowPatternPlot,
        .openPatternFile = &CmdOpenPatternFile,
        .fileDialogOwner = [] { return window::HWNDFRAME; },
        .manualPeakDialogProc = &commands::DlgProcManualPeakSearch,
    };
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
