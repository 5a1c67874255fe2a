// Internal to the device-context files of platform/: the context record and
// the pixel and page drawing behind dc.h. Never included outside src/platform/.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace platform::internal {

enum class DcKind { Window, Memory, Recording, Printer };

struct PenState {
    int style = PS_SOLID;
    int width = 0;  // logical units; 0 is one device pixel
    ColorRef color = 0;
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    Handle self = 0;

    // Window contexts draw into the window's backing image, fetched anew for
    // every call because the window may have been resized (or destroyed).
    Handle window = 0;
    QImage* (*windowImage)(Handle) = nullptr;
    // Called by DeleteDC on a window context (it is released instead).
    void (*release)(DeviceContext&) = nullptr;
    QImage bitmap;  // memory contexts
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> page;  // active from StartDoc to EndDoc

    int dpiX = 96, dpiY = 96;
    int horzRes = 0, vertRes = 0;  // device size in pixels, for GetDeviceCaps
    bool hasClip = false;          // drawing limited to clip (device pixels)
    QRect clip;
    QRect dirty;                   // window contexts: device pixels drawn so far

    int mapMode = MM_TEXT;
    Point windowOrg, viewportOrg;
    Size windowExt{1, 1}, viewportExt{1, 1};  // MM_ANISOTROPIC

    Handle pen = 0;
    PenState penState;
    Handle brush = 0;
    bool nullBrush = false;
    ColorRef brushColor = 0xFFFFFF;
    Handle font = 0;
    LogFont logFont;
    bool deviceFont = true;  // stock fonts are sized in device pixels at 96 dpi
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop = R2_COPYPEN;
    Point pos;
    int dashPhase = 0;  // position in the pen's dash pattern, reset by MoveTo

    std::vector<DrawOp> ops;  // recording contexts

    // Printer contexts.
    std::string pdfPath;
    AbortProc abortProc = nullptr;
    bool docStarted = false;
    bool pageOpen = false;
    int pagesStarted = 0;
};

Handle RegisterDc(std::unique_ptr<DeviceContext> dc);
DeviceContext* FindDc(Handle dc);
void DestroyDc(Handle dc);

// The pixels a context draws on: the backing image or the bitmap, else nullptr.
QImage* RasterImage(DeviceContext& dc);
// Device rectangle drawing may touch: the clip within the surface.
QRect DrawableRect(DeviceContext& dc, const QImage& image);

// Lengths through the mapping's scale (no origins), rounded half away from 0.
int DeviceLengthX(const DeviceContext& dc, int logical);
int DeviceLengthY(const DeviceContext& dc, int logical);
int LogicalLengthX(const DeviceContext& dc, int device);
int LogicalLengthY(const DeviceContext& dc, int device);

// ---------------------------------------------------------------- text
struct TextCells;  // dc_text.cpp
struct ResolvedFont {
    QFont font;
    QFontMetricsF metrics{QFont()};
    int ascent = 0, descent = 0, height = 0;  // device pixels
    int aveWidth = 0, maxWidth = 0;
    std::shared_ptr<TextCells> cells;  // fixed-pitch fonts: character cells drawn once, reused
};
// The context's selected font at the device size its mapping gives.
const ResolvedFont& ResolveFont(const DeviceContext& dc);
// Width of a decoded text in device pixels.
int TextWidthPixels(const ResolvedFont& font, const QString& text);
// Opaque text of a fixed-pitch font drawn from cells, each character drawn
// through QPainter once per colour pair and then copied: the same pixels as
// drawing the text whole, at a fraction of the cost. Within clip; the text
// cell's top-left corner at `at` (device pixels). False, and nothing drawn,
// for a text the cells cannot show exactly (a character outside printable
// ASCII, one whose ink reaches into its neighbours): draw it whole then.
bool DrawTextCells(QImage& image, const QRect& clip, const ResolvedFont& font, Point at, const std::string& text,
                   ColorRef ink, ColorRef background);

// ---------------------------------------------------------------- pixels
// A one-pixel line from a to b in device pixels, without the pixel at b,
// clipped; pattern is the dash pattern (empty for solid), phase advances
// along it. rop R2_NOT inverts, anything else sets colour.
void RasterThinLine(QImage& image, const QRect& clip, Point a, Point b, ColorRef color, int rop,
                    const std::vector<int>& pattern, int& phase);
// Sets or inverts every pixel of rect (device, clipped).
void RasterFill(QImage& image, const QRect& clip, const QRect& rect, ColorRef color, int rop);
// Draws through QPainter (no antialiasing) into image within clip. With
// R2_NOT the drawing is rendered into a mask and the pixels under it are
// inverted once each; bounds is a device rectangle holding the drawing.
void RasterPaint(QImage& image, const QRect& clip, int rop, const QRect& bounds, ColorRef color,
                 const std::function<void(QPainter&, const QColor& ink)>& draw);

// Formats whose pixels are 32-bit 0xAARRGGBB words, drawn into directly.
bool IsXrgb32(const QImage& image);
QColor ToQColor(ColorRef color);
QRgb ToQRgb(ColorRef color);

// ---------------------------------------------------------------- pens
// Dash pattern of a cosmetic pen in device pixels at 96 dpi (empty: solid).
const std::vector<int>& DashPattern(int style);

// ---------------------------------------------------------------- printing
// Ends a job that was started and not ended: the pages are dropped.
void AbortPrintJob(DeviceContext& dc);

}  // namespace platform::internal
