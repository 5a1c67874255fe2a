// Placeholder: the dispatcher takes no command yet, so every id goes on to
// the frame's own commands and to the active child.
#include "core/dispatcher.h"

namespace core {

int DispatchMenuCommand(int&) { return 0; }

}  // namespace core
