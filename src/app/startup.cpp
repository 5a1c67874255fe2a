/*
 * Wires the layers together and starts the program. Function pointers and small lambdas go into
 * lib::UPWARDCALLS, through which lower layers call code above them. The window environment starts
 * next, and WinMain hands MainProgram to the runtime only if that succeeded.
 */
#include "app/startup.h"

#include "app/dispatcher.h"
#include "app/main_program.h"
#include "app/open_save_commands.h"
#include "app/settings_commands.h"
#include "commands/peaks.h"
#include "dialogs/about_dialog.h"
#include "dialogs/resources.h"
#include "display/redraw.h"
#include "lib/message_boxes.h"
#include "lib/state.h"
#include "lib/status_xor.h"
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
        .notices = {
            .warn = [](const std::string& caption, const std::string& text) {
                // The handle is read at each call, because registration comes before the window
                // environment has started.
                lib::ShowWarningBox(window::HWNDFRAME, caption, text);
            },
            .ask = [](const std::string& caption, const std::string& text) {
                // AskOkCancel answers 1 for OK, and only that becomes true.
                return lib::AskOkCancel(window::HWNDFRAME, caption, text) == 1;
            },
            .status = [](int part, int style, const std::string& text) {
                lib::SetStatusBarText(window::HWNDSTATUS, part, style, text);
            },
        },
    };
    dialogs::InstallResources();
}

int StartWindowEnvironment() {
    // Comes first so that the callbacks and resources are in place for whatever the window
    // start-up calls.
    RegisterCallbacks();
    return window::StartWindowEnvironment();
}

int WinMain(const std::string&, int) {
    const int status = StartWindowEnvironment();
    if (status != window::kStarted) return status;
    platform::fmt::StartProgram(&MainProgram);
}

}  // namespace app
