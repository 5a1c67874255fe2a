// Program start: hooks, window classes, menu, frame, "Input/Output" window,
// then the main program.
#pragma once

#include <string>

namespace window {

// The program's entry. Returns 0 when the window classes cannot be registered
// and 6 when the frame or the "Input/Output" window cannot be created;
// otherwise the program ends inside the main program's stop.
int WinMain(const std::string& commandLine, int showState);

}  // namespace window
