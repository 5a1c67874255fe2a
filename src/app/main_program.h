// The main program: called once by the window environment at start-up. With
// it live the routines of the same unit: the pattern popups' gray state and
// the Debug mode and Info commands (declared in core/commands.h).
#pragma once

namespace app {

// Ends with a stop; the window environment's exit hook then runs the
// message loop.
void MainProgram();

// The main program without its stop: ini file, start values, recent-file
// items, graphics window. Tests run the start-up through it.
void RunMainProgramSteps();

// Creates the maximized graphics window "MORVANE Graphics" once; while it
// exists (PLOTMODE above 0) only invalidates it.
void CreatePlotWindow();

// Enables (flag nonzero) or grays (0) the popups that need a pattern.
void SetPatternMenusEnabled(int flag);

}  // namespace app
