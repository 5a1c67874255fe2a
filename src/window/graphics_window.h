// The graphics window of class "MDIGRAPH": every plot is painted into it by
// the paint callback. The window itself handles the interaction with the
// plot (zoom box, pick mode with its cross-hair, arrow-key pan and zoom, the
// pointer read-out in the status bar) and hands the bitmap export and the
// printing of the plot to plot_printing.
#pragma once

#include <string>

#include "platform/win.h"
#include "window/state.h"

namespace window {

// 1 when the window was created, 0 when one exists already or the MDI client
// refused it. A width or height of 0 gives 600 by 300, handed back; mapping
// modes outside 2..8 become 1 (MM_TEXT); a blank title gives "Graphics".
int CreateGraphicsWindow(int& width, int& height, const std::string& title, int mapmode, PaintCallback callback);

platform::LResult WndProcGraphics(platform::Handle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);

// Asked before the window closes: always 1.
int QuerySaveGraphics(platform::Handle window);

// The x limits after an arrow key (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN); false
// for any other key, which leaves them unchanged.
bool ArrowKeyLimits(unsigned key, float& xmin, float& xmax);

}  // namespace window
