// Device contexts: drawing with pens and text in a mapping mode, onto a
// window (its backing image), a memory bitmap, a printer page (PDF when no
// printer is set up) or a recording context for tests.
//
// Logical coordinates map to device pixels by the mapping mode:
//   MM_TEXT       1 unit = 1 pixel, y down
//   MM_HIMETRIC   1 unit = 0.01 mm = dpi / 2540 pixels, y up (visible y <= 0)
//   MM_ANISOTROPIC  window and viewport extents and origins as set
// Other modes keep their number and act as MM_TEXT.
//
// Colours are 0x00bbggrr. A line does not draw its end point. Deleting the
// selected pen is harmless (the context keeps drawing with a black pen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

namespace platform {

using ColorRef = std::uint32_t;
constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

enum : int {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
    MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8,
};
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum : int { R2_NOT = 6, R2_COPYPEN = 13 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
    LOGPIXELSX = 88, LOGPIXELSY = 90,
};
enum : int { BLACK_PEN = 7, WHITE_PEN = 6, NULL_BRUSH = 5, WHITE_BRUSH = 0, ANSI_FIXED_FONT = 11, SYSTEM_FONT = 13 };

// A logical font; heights in logical units (pixels on a window).
struct LogFont {
    int height = 13;            // character cell height
    int width = 0;              // 0: the face's own average width
    int weight = 400;
    bool italic = false;
    bool fixedPitch = true;
    std::string faceName = "monospace";
};

struct TextMetrics {
    int height = 0;        // line height
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;  // column width of a fixed-pitch font
    int maxCharWidth = 0;
};

struct Size {
    int cx = 0, cy = 0;
};

struct PaintInfo {
    Handle dc = 0;
    Rect update;           // the update rectangle in client pixels
    bool erase = false;
};

// ---------------------------------------------------------------- contexts
Handle GetDC(Handle window);
int ReleaseDC(Handle window, Handle dc);
// Inside WM_PAINT only: the window's context, clipped to the invalid region,
// which was erased to the class background first when asked to.
Handle BeginPaint(Handle window, PaintInfo& info);
void EndPaint(Handle window, const PaintInfo& info);

// A memory context with a 32-bit bitmap of width by height pixels, white.
Handle CreateMemoryDC(int width, int height, int dpi = 96);
// A context that only records what is drawn (tests): see RecordedOps().
Handle CreateRecordingDC(int widthPixels, int heightPixels, int dpi = 96);
bool DeleteDC(Handle dc);

int SetMapMode(Handle dc, int mode);  // returns the previous mode
int GetMapMode(Handle dc);
void SetWindowExt(Handle dc, int cx, int cy);
void SetViewportExt(Handle dc, int cx, int cy);
void SetWindowOrg(Handle dc, int x, int y);
void SetViewportOrg(Handle dc, int x, int y);
Point LogicalToDevice(Handle dc, Point p);
Point DeviceToLogical(Handle dc, Point p);
int GetDeviceCaps(Handle dc, int index);
Rect GetClipBox(Handle dc);  // in logical units

// ---------------------------------------------------------------- objects
Handle CreatePen(int style, int width, ColorRef color);
Handle CreateFontIndirect(const LogFont& font);
LogFont GetStockFont(int which);  // ANSI_FIXED_FONT or SYSTEM_FONT
Handle GetStockObject(int which);
Handle SelectObject(Handle dc, Handle object);  // returns the previous object of that kind
bool DeleteObject(Handle object);

ColorRef SetTextColor(Handle dc, ColorRef color);
ColorRef SetBkColor(Handle dc, ColorRef color);
int SetBkMode(Handle dc, int mode);
int SetROP2(Handle dc, int mode);

// ---------------------------------------------------------------- drawing
Point MoveTo(Handle dc, int x, int y);  // returns the previous position
bool LineTo(Handle dc, int x, int y);
bool Polyline(Handle dc, const Point* points, int count);
// Lines from the current position through the points, as that many LineTo
// calls draw them (the dash pattern runs on); the position ends on the last
// point. Recorded as one Polyline op that starts at the old position.
bool PolylineTo(Handle dc, const Point* points, int count);
// Outline in the current pen; filled with the fill colour unless hollow.
bool Rectangle(Handle dc, int left, int top, int right, int bottom, bool hollow = true);
bool FillRect(Handle dc, const Rect& rect, ColorRef color);
// The text cell's top-left corner at (x, y).
bool TextOut(Handle dc, int x, int y, const std::string& text);
Size GetTextExtent(Handle dc, const std::string& text);
TextMetrics GetTextMetrics(Handle dc);

// Copies pixels between contexts, device coordinates of both.
bool BitBlt(Handle dst, int x, int y, int width, int height, Handle src, int sx, int sy);
// The bitmap of a memory context as 32-bit 0x00rrggbb pixels, top row first.
std::vector<std::uint32_t> GetBitmapPixels(Handle dc, int& width, int& height);

// ---------------------------------------------------------------- printing
using AbortProc = bool (*)(Handle dc, int error);  // false aborts the job
bool SetAbortProc(Handle dc, AbortProc proc);
int StartDoc(Handle dc, const std::string& docName);  // > 0 on success
int StartPage(Handle dc);
int EndPage(Handle dc);
int EndDoc(Handle dc);
int AbortDoc(Handle dc);
// Calls the abort procedure of a printer context; the line and page loops of
// the printing code call it too. True to go on.
bool CallAbortProc(Handle dc);

// ---------------------------------------------------------------- recording
struct DrawOp {
    enum Kind { Move, Line, Polyline, Rect, Fill, Text, Pen, Blt } kind;
    std::vector<Point> points;  // logical coordinates as drawn
    std::string text;
    int penStyle = 0, penWidth = 0;
    ColorRef color = 0;
    int rop = R2_COPYPEN;
};
const std::vector<DrawOp>& RecordedOps(Handle dc);
void ClearRecordedOps(Handle dc);

}  // namespace platform
