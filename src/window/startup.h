// Program start: hooks, window classes, menu, frame, "Input/Output" window,
// then the main program.
#pragma once

#include <string>

namespace window {

// The program's entry. Returns 0 when the window classes cannot be registered
// and 6 when the frame or the "Input/Output" window cannot be created;
// otherwise the program ends inside the main program's stop.
int WinMain(const std::string& commandLine, int showState);

// Start-up up to the main program: the steps WinMain takes before it hands
// over, with the same results (0, 6), or kStarted when everything stands.
// Tests drive the running program from there.
inline constexpr int kStarted = -1;
int StartWindowEnvironment();
inline int StartForTest() { return StartWindowEnvironment(); }

// The frame's title: the program file's name without its directory.
std::string FrameTitle(const std::string& programFile);

}  // namespace window
