// The program's start: the callbacks and resources that the lower layers
// reach through, registered from the top, then the window environment, then
// the main program.
#pragma once

#include <string>

namespace app {

// Every function a lower layer calls upwards (lib::UPWARDCALLS: the frame's
// dispatcher and About box, the menu check marks of the start-value reset,
// the redraw request, the script's pattern open, the owner of the file
// dialogs); and the resource tables (menu, accelerators, dialog templates).
void RegisterCallbacks();

// The callbacks, then the window environment's start-up, with its results
// (0, 6, or window::kStarted when everything stands). Tests drive the
// running program from there.
int StartWindowEnvironment();

// The program's entry. Returns 0 when the window classes cannot be registered
// and 6 when the frame or the "Input/Output" window cannot be created;
// otherwise the program ends inside the main program's stop.
int WinMain(const std::string& commandLine, int showState);

}  // namespace app
