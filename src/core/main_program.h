// The main program: called once by the window environment at start-up.
#pragma once

namespace core {

// Ends with a stop; the window environment's exit hook then runs the
// message loop.
void MainProgram();

}  // namespace core
