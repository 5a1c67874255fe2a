// Status-bar texts and the inverting outline and line of the graphics window
// (zoom box, cross-hairs): drawing either twice restores the pixels.
#pragma once

#include <string>

#include "platform/win.h"

namespace lib {

// Shows the text in part `part` (from 1): style 1 sunken, 2 without borders,
// 3 raised; any other style acts as 1.
void SetStatusBarText(platform::Handle statusbar, int part, int style, const std::string& text);

// Inverts the pixels under the outline of the rectangle (client pixels).
void DrawXorRectangle(platform::Handle window, int x1, int y1, int x2, int y2);
// Inverts the pixels of the line; its end point is not drawn.
void DrawXorLine(platform::Handle window, int x1, int y1, int x2, int y2);

}  // namespace lib
