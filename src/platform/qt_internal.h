// Internal to platform/: what the Qt-side pieces share. Never included
// outside src/platform/.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/win.h"

class QMessageBox;
class QPrinter;

namespace platform::internal {

// The hidden parent of every menu popup: the popups live for the run and go
// with it at EndPlatform.
QWidget* MenuOwner();

// The widget that shows a window's client area, or nullptr.
QWidget* ClientWidget(Handle window);
// Each widget of a dialog carries, under this property, the index of its
// control in the dialog's template.
inline constexpr const char* kTemplateIndexProperty = "templateIndex";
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

// A fresh handle, never handed out before (windows, menus, accelerators and
// device-context objects share one numbering, so no handle means two things).
Handle NewHandle();
// The class background a paint erases to (white, or the workspace grey).
QColor BackgroundColor(Handle window);

// A printer device context (implemented with the device contexts): pages go to
// the PDF at pdfPath, or to the real printer when pdfPath is empty; 0 when
// there is no printer. Each page is printed once: the printing code repeats
// its pages itself for more copies, so `copies` is not handed to the printer.
Handle CreatePrinterDC(const std::string& pdfPath, int copies);
// The same for a printer the print dialog has set up.
Handle CreatePrinterDC(std::unique_ptr<QPrinter> printer);

// The width a window needs for its caption in the title bar.
int CaptionBarWidth(const QWidget* window, const QString& caption);

// The message box that MessageBox shows, not yet shown (tests look at it).
std::unique_ptr<QMessageBox> BuildMessageBox(Handle owner, const std::string& text, const std::string& caption,
                                             unsigned type);

// Tests: the Qt scroll bar of a window (SB_HORZ or SB_VERT), or nullptr.
QWidget* ScrollBarWidget(Handle window, int bar);

}  // namespace platform::internal
