// The graphics window procedure. All interaction ends in the shared plot
// state (ZOOMBOX, the plot limits, PICKXY, CLICKPENDING) that the paint
// callback reads on its next paint; the window never draws a plot itself,
// only the inverted zoom band and cross-hair over it.
#include "window/graphics_window.h"

#include <algorithm>
#include <cmath>

#include "core/command_ids.h"
#include "core/state.h"
#include "display/state.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/status_xor.h"
#include "lib/strings.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "window/plot_printing.h"
#include "window/state.h"
#include "window/text_window_edit.h"

namespace window {

using namespace platform;
using display::PLOTAREA;

namespace {

constexpr int kDefaultWidth = 600;
constexpr int kDefaultHeight = 300;
constexpr int kChildX = 15;
constexpr int kChildY = 15;
constexpr std::size_t kTitleLength = 79;   // an 80-character field with its NUL
constexpr std::size_t kBmpTitleLength = 259;
constexpr int kReadoutXPart = 5;
constexpr int kReadoutYPart = 7;
constexpr float kWholeUnitSlack = 0.01f;   // limits this close above a whole unit stay
constexpr float kExactFloatLimit = 8388608.0f;  // 2^23: every float from here on is whole

int& dragX1() { return DRAGPOS(1); }
int& dragY1() { return DRAGPOS(2); }
int& dragX2() { return DRAGPOS(3); }
int& dragY2() { return DRAGPOS(4); }

// The pointer position in client pixels: signed, and kept inside the client
// area, so a drag past the left or top edge cannot wrap to a huge positive.
Point mousePosition(Handle window, LParam lParam) {
    const Rect client = GetClientRect(window);
    const int x = loWordSigned(lParam);
    const int y = hiWordSigned(lParam);
    return {std::max(0, std::min(x, client.width() - 1)), std::max(0, std::min(y, client.height() - 1))};
}

bool insideFrameX(int x) { return PLOTAREA(1) <= x && x <= PLOTAREA(2); }
bool insideFrame(int x, int y) { return insideFrameX(x) && PLOTAREA(3) <= -y && -y <= PLOTAREA(4); }

// Client pixels to data units of the last plot, in extended precision.
// False while the frame is empty (no plot drawn yet): there is no mapping.
bool pixelToData(int x, int y, long double& xv, long double& yv) {
    const long double width = static_cast<long double>(PLOTAREA(2)) - PLOTAREA(1);
    const long double height = static_cast<long double>(PLOTAREA(4)) - PLOTAREA(3);
    if (width == 0 || height == 0) return false;
    xv = display::XPLOTMIN + (static_cast<long double>(display::XPLOTMAX) - display::XPLOTMIN) *
                                 (static_cast<long double>(x) - PLOTAREA(1)) / width;
    yv = display::YPLOTMIN + (static_cast<long double>(display::YPLOTMAX) - display::YPLOTMIN) *
                                 (static_cast<long double>(-y) - PLOTAREA(3)) / height;
    return true;
}

void showReadout(int x, int y) {
    long double xv = 0, yv = 0;
    if (!insideFrame(x, y) || !pixelToData(x, y, xv, yv)) {
        lib::SetStatusBarText(HWNDSTATUS, kReadoutXPart, 1, " ");
        lib::SetStatusBarText(HWNDSTATUS, kReadoutYPart, 1, " ");
        return;
    }
    // On the logarithmic scale the plot's y is log10 of the intensity; the
    // read-out shows the intensity itself.
    const double intensity = core::YAXISMODE == 2 ? std::pow(10.0, static_cast<double>(yv)) : static_cast<double>(yv);
    lib::SetStatusBarText(HWNDSTATUS, kReadoutXPart, 1, lib::FormatReal(static_cast<float>(xv), 7, 3));
    lib::SetStatusBarText(HWNDSTATUS, kReadoutYPart, 1, lib::FormatInteger(lib::SaturatingNint(intensity), 7, 0));
}

void drawCrossHair(Handle window, int x, int y) {
    lib::DrawXorLine(window, x, -PLOTAREA(3), x, -PLOTAREA(4));
    lib::DrawXorLine(window, PLOTAREA(1), y, PLOTAREA(2), y);
}

void drawBand(Handle window) { lib::DrawXorRectangle(window, dragX1(), dragY1(), dragX2(), dragY2()); }

void startDrag(Handle window, Point p) {
    dragX1() = dragX2() = p.x;
    dragY1() = dragY2() = p.y;
    if (display::PICKMODE == 0) drawBand(window);
    else drawCrossHair(window, p.x, p.y);
    SetCapture(window);
    SetWindowCursor(window, Cursor::Cross);
    DRAGACTIVE = 1;
    DRAGFIRSTMOVE = 1;
}

void endDrag(Handle window) {
    ReleaseCapture();
    SetWindowCursor(window, Cursor::Arrow);
    DRAGACTIVE = 0;
}

LResult onLeftButtonDown(Handle window, WParam wParam, LParam lParam) {
    if (core::BUSY != 0) return DefMdiChildProc(window, WM_LBUTTONDOWN, wParam, lParam);
    const Point p = mousePosition(window, lParam);
    if (display::PICKMODE != 0 && !insideFrameX(p.x)) return 0;
    startDrag(window, p);
    return 0;
}

LResult onMouseMove(Handle window, WParam wParam, LParam lParam) {
    if (core::BUSY != 0) return DefMdiChildProc(window, WM_MOUSEMOVE, wParam, lParam);
    const Point p = mousePosition(window, lParam);
    if (display::PICKMODE == 0) {
        if (DRAGACTIVE != 0) {
            SetWindowCursor(window, Cursor::Cross);
            drawBand(window);
            dragX2() = p.x;
            dragY2() = p.y;
            drawBand(window);
        } else if (DRAGFIRSTMOVE != 0) {
            DRAGFIRSTMOVE = 0;
        } else {
            showReadout(p.x, p.y);
        }
        return 0;
    }
    if (insideFrameX(p.x)) {
        if (DRAGACTIVE != 0) {
            SetWindowCursor(window, Cursor::Cross);
            drawCrossHair(window, dragX2(), dragY2());
            dragX2() = p.x;
            dragY2() = p.y;
            drawCrossHair(window, dragX2(), dragY2());
        } else {
            dragX1() = dragX2() = p.x;
            dragY1() = dragY2() = p.y;
        }
    }
    showReadout(dragX2(), dragY2());
    return 0;
}

LResult onLeftButtonUp(Handle window, WParam wParam, LParam lParam) {
    if (core::BUSY != 0) {
        // The drag is dropped: what it drew stays, nothing is stored.
        if (DRAGACTIVE != 0) endDrag(window);
        return DefMdiChildProc(window, WM_LBUTTONUP, wParam, lParam);
    }
    if (DRAGACTIVE == 0) return 0;
    if (display::PICKMODE == 0) {
        const Point p = mousePosition(window, lParam);
        drawBand(window);
        display::ZOOMBOX(1) = dragX1();
        display::ZOOMBOX(2) = dragY1();
        display::ZOOMBOX(3) = p.x;
        display::ZOOMBOX(4) = p.y;
        endDrag(window);
        InvalidateRect(window, nullptr, true);
        return 0;
    }
    long double xv = 0, yv = 0;
    if (insideFrameX(dragX2()) && pixelToData(dragX2(), dragY2(), xv, yv)) {
        display::PICKXY(1) = static_cast<float>(xv);
        display::PICKXY(2) = static_cast<float>(yv);
    } else {
        display::PICKXY(1) = 0.0f;
        display::PICKXY(2) = 0.0f;
    }
    endDrag(window);
    return 0;
}

LResult onRightButtonDown(Handle window, WParam wParam, LParam lParam) {
    if (display::PICKMODE == 0 || core::BUSY != 0 || DRAGACTIVE != 0)
        return DefMdiChildProc(window, WM_RBUTTONDOWN, wParam, lParam);
    display::CLICKPENDING = 1;
    InvalidateRect(window, nullptr, true);
    return 0;
}

LResult onKeyDown(Handle window, WParam wParam, LParam lParam) {
    if (core::BUSY != 0 || !ArrowKeyLimits(static_cast<unsigned>(wParam), display::XPLOTMIN, display::XPLOTMAX))
        return DefMdiChildProc(window, WM_KEYDOWN, wParam, lParam);
    display::YPLOTMIN = 0.0f;
    display::YPLOTMAX = 0.0f;
    InvalidateRect(window, nullptr, true);
    return 0;
}

LResult onPaint(Handle window, WParam wParam, LParam lParam) {
    if (!PAINTCALLBACK) return DefMdiChildProc(window, WM_PAINT, wParam, lParam);
    PaintInfo info;
    Handle dc = BeginPaint(window, info);
    if (dc != 0) {
        SetMapMode(dc, GRAPHMAPMODE);
        PAINTCALLBACK(dc);
    }
    EndPaint(window, info);
    return 0;
}

// The bitmap proposal: the folder of the last bitmap and the window title.
void buildBitmapProposal(Handle window) {
    BMPTITLE = lib::fitField(GetWindowText(window), kBmpTitleLength);
    BMPPATH = lib::fieldText(GetDirectoryPart(BMPPATH) + BMPTITLE);
}

// A file chosen in the save dialog becomes the window's title and the
// target of later Save notes.
bool chooseBitmapFile(Handle window) {
    if (ChooseBitmapSaveFile(BMPPATH, BMPTITLE) != 1) return false;
    BMPSAVED = 1;
    SetWindowText(window, BMPTITLE);
    return true;
}

LResult onCommand(Handle window, WParam wParam, LParam lParam) {
    const int id = static_cast<int>(loWord(wParam));
    if (id == core::kIdSaveNotes || id == core::kIdSaveNotesAs) buildBitmapProposal(window);
    switch (id) {
        case core::kIdSaveNotes:
            if (BMPSAVED == 0 && !chooseBitmapFile(window)) return 0;
            SaveGraphicsBitmap(BMPPATH, window);
            EnableMenuItem(HMENUMAIN, core::kIdSaveNotes, MF_GRAYED);
            return 0;
        case core::kIdSaveNotesAs:
            if (chooseBitmapFile(window)) SaveGraphicsBitmap(BMPPATH, window);
            EnableMenuItem(HMENUMAIN, core::kIdSaveNotes, MF_GRAYED);
            return 0;
        case core::kIdPrint: {
            // Printing clears BUSY so that the paint callback draws the page;
            // a command running underneath gets its flag back afterwards.
            const int busy = core::BUSY;
            core::BUSY = 0;
            PrintGraphicsWindow(window);
            core::BUSY = busy;
            return 0;
        }
        default: return DefMdiChildProc(window, WM_COMMAND, wParam, lParam);
    }
}

LResult onClose(Handle window, WParam wParam, LParam lParam) {
    // Outside Exit the window only goes to an icon: the program has no way
    // to make a second graphics window, so closing it would lose every plot.
    if (CLOSINGALL != 1) {
        ShowWindow(window, SW_SHOWMINIMIZED);
        return 0;
    }
    if (QuerySaveGraphics(window) != 1) return 0;
    return DefMdiChildProc(window, WM_CLOSE, wParam, lParam);
}

}  // namespace

int CreateGraphicsWindow(int& width, int& height, const std::string& title, int mapmode, PaintCallback callback) {
    if (HWNDGRAPH != 0) return 0;
    PAINTCALLBACK = callback;
    GRAPHMAPMODE = mapmode >= MM_LOMETRIC && mapmode <= MM_ANISOTROPIC ? mapmode : MM_TEXT;
    std::string text = lib::fitField(title.substr(0, std::min(title.find('\0'), title.size())), kTitleLength);
    if (text.empty()) text = "Graphics";
    if (width == 0 || height == 0) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    MdiCreateParams params;
    params.className = CLASSCHILD(2);
    params.title = text;
    params.x = kChildX;
    params.y = kChildY;
    params.width = width;
    params.height = height;
    params.style = 0;
    HWNDGRAPH = static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDICREATE, 0, reinterpret_cast<LParam>(&params)));
    return HWNDGRAPH != 0 ? 1 : 0;
}

bool ArrowKeyLimits(unsigned key, float& xmin, float& xmax) {
    const float r = xmax - xmin;
    float c = (xmax + xmin) * 0.5f;
    switch (key) {
        case VK_RIGHT:
            xmin = xmax;
            xmax = xmax + r;
            return true;
        case VK_LEFT:
            xmax = xmin;
            xmin = xmin - r;
            return true;
        case VK_DOWN: {
            // Half the range about the centre, widened outwards to whole
            // units; the widening is kept only while it still zooms in.
            float lo = c - r / 4.0f;
            float hi = c + r / 4.0f;
            float wideLo = lo, wideHi = hi;
            float f = std::fmod(lo, 1.0f);
            if (f > kWholeUnitSlack) wideLo = lo - f;
            f = std::fmod(hi, 1.0f);
            if (f > kWholeUnitSlack) wideHi = hi - f + 1.0f;
            if (wideHi - wideLo < r) {
                lo = wideLo;
                hi = wideHi;
            }
            xmin = lo;
            xmax = hi;
            return true;
        }
        case VK_UP:
            if (std::fabs(c) < kExactFloatLimit) c = std::round(c);
            xmin = c - r;
            xmax = c + r;
            return true;
        default: return false;
    }
}

int QuerySaveGraphics(Handle) { return 1; }

LResult WndProcGraphics(Handle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            BMPSAVED = 0;
            DRAGACTIVE = 0;
            DRAGFIRSTMOVE = 0;
            return 0;
        case WM_DESTROY: return 0;
        case WM_PAINT: return onPaint(window, wParam, lParam);
        case WM_MDIACTIVATE:
            SendMessage(HWNDCLIENT, WM_MDISETMENU, static_cast<WParam>(HMENUMAIN), HWINDOWMENU);
            DrawMenuBar(HWNDFRAME);
            // Only the active child takes the focus: the one being deactivated
            // would activate itself again.
            if (static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE)) == window) SetFocus(window);
            return 0;
        case WM_CLOSE: return onClose(window, wParam, lParam);
        case WM_KEYDOWN: return onKeyDown(window, wParam, lParam);
        case WM_LBUTTONDOWN: return onLeftButtonDown(window, wParam, lParam);
        case WM_MOUSEMOVE: return onMouseMove(window, wParam, lParam);
        case WM_LBUTTONUP: return onLeftButtonUp(window, wParam, lParam);
        case WM_RBUTTONDOWN: return onRightButtonDown(window, wParam, lParam);
        case WM_COMMAND: return onCommand(window, wParam, lParam);
        default: return DefMdiChildProc(window, message, wParam, lParam);
    }
}

}  // namespace window
