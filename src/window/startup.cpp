// The start-up of the window environment, in its fixed order.
#include "window/startup.h"

#include <algorithm>
#include <string>

#include "platform/fmtio.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/frame.h"
#include "window/state.h"

namespace window {

using namespace platform;

namespace {

// Brings the window environment up in one pass: it installs the I/O hooks, resets shared globals,
// registers the window classes, loads the menu and accelerators, then creates the frame and the
// text window. Later steps read what earlier ones stored, such as the menu name and handle, so the
// order matters. The first failure returns at once with its own code, leaving the globals set so
// far as they are.
constexpr int kFailedClasses = 0;
constexpr int kFailedWindows = 6;

void registerHooks() {
    fmt::Hooks hooks;
    hooks.readConsoleLine = [](int unit) { return HookReadConsoleLine(kConsoleReadSize, unit); };
    hooks.writeConsoleText = [](int unit, std::string_view text) { HookWriteConsoleText(text, unit); };
    hooks.runMessageLoop = [] { HookRunMessageLoop(); };
    hooks.pump = [] { PumpMessagesPaced(); };
    hooks.openConsoleWindow = [](int unit, const std::string& name, const std::string& access) {
        return HookOpenConsoleWindow(unit, name, access);
    };
    hooks.closeConsole = [](int) { return HookNoop(); };
    fmt::SetHooks(hooks);
}

}  // namespace

std::string FrameTitle(const std::string& programFile) {
    // Cuts after the last slash or backslash: "bin\run.exe" gives "run.exe", and a path that ends
    // in a separator gives an empty title.
    const std::size_t separator = programFile.find_last_of("\\/");
    return separator == std::string::npos ? programFile : programFile.substr(separator + 1);
}

int StartWindowEnvironment() {
    registerHooks();

    CLASSFRAME = "MDIFRAME";
    CLASSCLIENT = "MDICLIENT";
    UNITCOUNT = 0;
    const std::string title = FrameTitle(ProgramFileName());

    CLASSCHILD(1) = "MDICHILD";
    CLASSCHILD(2) = "MDIGRAPH";
    IOTITLE = "Input/Output";
    MENUNAME = "MorvMenu";
    ACCELNAME = "MorvAccel";
    NEXTMENUID = kFirstUserMenuId;
    CHILDCOUNT = 0;
    HWNDGRAPH = 0;
    MSGLOOPON = 0;
    CLOSINGALL = 0;

    Handle instance = 1;
    Handle previousInstance = 0;
    if (RegisterWindowClasses(instance, previousInstance) == 0) return kFailedClasses;

    HMENUMAIN = LoadMenu(MENUNAME);
    HWINDOWMENU = GetSubMenu(HMENUMAIN, 11);
    HACCELMAIN = LoadAccelerators(ACCELNAME);

    // Has to precede CreateInputOutputWindow: WM_CREATE of a text window stores its handle in the
    // newest unit entry, and skips that while UNITCOUNT is 0.
    HookOpenConsoleWindow(-1, "", "");

    HWNDFRAME = CreateFrameWindow(CLASSFRAME, title, HMENUMAIN);
    if (HWNDFRAME == 0) return kFailedWindows;
    ShowWindow(HWNDFRAME, SW_SHOW);
    UpdateWindow(HWNDFRAME);

    HWNDIO = CreateInputOutputWindow();
    if (HWNDIO == 0) return kFailedWindows;

    for (int k = 1; k <= kTimerSlots; ++k) TIMERTABLE(k) = TimerSlot{};
    return kStarted;
}

}  // namespace window
