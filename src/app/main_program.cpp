#include "app/main_program.h"

#include <array>

#include "app/commands.h"
#include "app/ini_file.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/settings_dialogs.h"
#include "display/paint_dispatcher.h"
#include "display/state.h"
#include "lib/message_boxes.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/graphics_window.h"
#include "window/state.h"

namespace app {

using namespace core;

namespace {

constexpr int kGraphWidth = 645;
constexpr int kGraphHeight = 470;
// The popups that need a pattern.
constexpr std::array<int, 7> kPatternPopups = {kIdPlotPopup,       kIdModifyPopup,  kIdMultiplePatternPopup,
                                             kIdBackgroundPopup, kIdPeakSearchPopup, kIdPeakFitPopup,
                                             kIdIndexPopup};

}  // namespace

void RunMainProgramSteps() {
    ReadIniFile();
    FILENAME.clear();
    script::SUMFILE.clear();
    // The Debug mode item starts unchecked in the menu, so flag and item agree.
    DEBUGMODE = 0;
    script::NSUMFILES = 0;
    script::SUMOPEN = 0;
    RECENTMENUCOUNT = 0;  // the first UpdateRecentFiles appends the items
    InitProgramDefaults();
    UpdateRecentFiles();
    CreatePlotWindow();
}

void MainProgram() {
    RunMainProgramSteps();
    platform::fmt::Stop();
}

void CreatePlotWindow() {
    if (display::PLOTMODE > 0) {
        platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
        return;
    }
    display::PLOTMODE = 1;
    display::XPLOTMIN = 0.0f;
    display::XPLOTMAX = 0.0f;
    int width = kGraphWidth;
    int height = kGraphHeight;
    if (window::CreateGraphicsWindow(width, height, "MORVANE Graphics", platform::MM_HIMETRIC,
                                     &display::PaintGraphicsWindow) == 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "Initialization Error", "Error initializing graphics window");
        return;
    }
    // Neither the dispatcher nor the frame acts on INITCMD: the frame hands
    // it to the active child.
    platform::SendMessage(window::HWNDFRAME, platform::WM_COMMAND, static_cast<platform::WParam>(INITCMD), 0);
    platform::ShowWindow(window::HWNDGRAPH, platform::SW_SHOWMAXIMIZED);
}

void SetPatternMenusEnabled(int flag) {
    const unsigned state = flag != 0 ? platform::MF_ENABLED : platform::MF_GRAYED;
    for (int id : kPatternPopups)
        platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | state);
    platform::DrawMenuBar(window::HWNDFRAME);
}

void CmdToggleDebugMode() {
    DEBUGMODE = DEBUGMODE != 0 ? 0 : 1;
    platform::CheckMenuItem(
        window::HMENUMAIN, kIdDebugMode,
        platform::MF_BYCOMMAND | (DEBUGMODE != 0 ? platform::MF_CHECKED : platform::MF_UNCHECKED));
    platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

// The dialog's end code is not needed: the texts appear at the next painting.
void CmdShowInformationDialog() {
    platform::DialogBox(core::kInformationDialog, window::HWNDFRAME, &dialogs::DlgProcSampleInformation);
}

}  // namespace app
