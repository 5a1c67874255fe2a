// Placeholder of the graphics window procedure; the graphics window replaces it.
#include "window/graphics_window.h"

namespace window {

platform::LResult WndProcGraphics(platform::Handle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) {
    return platform::DefMdiChildProc(window, message, wParam, lParam);
}

}  // namespace window
