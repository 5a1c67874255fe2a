// The graphics window of class "MDIGRAPH".
#pragma once

#include "platform/win.h"

namespace window {

// Placeholder until the graphics window is built: default MDI child
// behaviour, the window closes when asked.
platform::LResult WndProcGraphics(platform::Handle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);

}  // namespace window
