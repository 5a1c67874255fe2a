// Start-up of the window environment: hooks, window classes, menu, frame and
// the "Input/Output" window. The program's commands register their callbacks
// and resources first and run the main program after it (app/startup.h).
#pragma once

#include <string>

namespace window {

// Returns 0 when the window classes cannot be registered and 6 when the
// frame or the "Input/Output" window cannot be created, kStarted when
// everything stands.
inline constexpr int kStarted = -1;
int StartWindowEnvironment();

// The frame's title: the program file's name without its directory.
std::string FrameTitle(const std::string& programFile);

}  // namespace window
