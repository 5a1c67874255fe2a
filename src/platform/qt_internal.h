// Internal to platform/: what the Qt-side pieces share. Never included
// outside src/platform/.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/win.h"

namespace platform::internal {

// The widget that shows a window's client area, or nullptr.
QWidget* ClientWidget(Handle window);
// Every window keeps a backing image of its client area: paints and XOR
// drawing go into it and the widget shows it. Resized with the window (the
// old content kept at top-left, the rest white). nullptr for no window.
QImage* BackingImage(Handle window);
// Tells the widget that part of the backing image changed (client pixels).
void BackingImageChanged(Handle window, const QRect& rect);
// The invalid region of a window as one rectangle, and whether it asked for an
// erase; cleared by ValidateWindow.
bool UpdateRegion(Handle window, QRect& rect, bool& erase);
void ValidateWindow(Handle window);
// Set while a WM_PAINT is being handled (no pump and no modal box then).
void SetInPaint(bool on);
// Runs the boxes queued by MessageBoxDeferred during a paint.
void FlushDeferredBoxes();

}  // namespace platform::internal
