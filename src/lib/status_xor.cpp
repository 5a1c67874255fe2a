/*
 * Thin wrappers over the platform layer: one maps a style number to a status-bar look, the others
 * borrow the window's device context for one inverting figure and release it at once.
 */
#include "lib/status_xor.h"

#include "lib/strings.h"
#include "platform/dc.h"

namespace lib {

void SetStatusBarText(platform::Handle statusbar, int part, int style, const std::string& text) {
    const int look = style == 2 ? platform::SBT_NOBORDERS : style == 3 ? platform::SBT_POPOUT : platform::SBT_BORDERS;
    // Callers count parts from 1 and the control from 0, so part 1 goes out as index 0.
    platform::StatusBarSetText(statusbar, part - 1, look, fieldText(text));
}

void DrawXorRectangle(platform::Handle window, int x1, int y1, int x2, int y2) {
    const platform::Handle dc = platform::GetDC(window);
    platform::SetROP2(dc, platform::R2_NOT);
    platform::Rectangle(dc, x1, y1, x2, y2, true);
    platform::ReleaseDC(window, dc);
}

void DrawXorLine(platform::Handle window, int x1, int y1, int x2, int y2) {
    const platform::Handle dc = platform::GetDC(window);
    platform::SetROP2(dc, platform::R2_NOT);
    platform::MoveTo(dc, x1, y1);
    platform::LineTo(dc, x2, y2);
    platform::ReleaseDC(window, dc);
}

}  // namespace lib
