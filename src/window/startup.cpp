#include "window/startup.h"

namespace window {

// Replaced by the full start-up sequence.
int WinMain(const std::string&, int) { return 0; }

}  // namespace window
