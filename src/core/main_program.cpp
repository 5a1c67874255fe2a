// Placeholder of the main program: nothing to set up yet, so it stops at
// once and the message loop takes over.
#include "core/main_program.h"

#include "platform/fmtio.h"

namespace core {

void MainProgram() { platform::fmt::Stop(); }

}  // namespace core
