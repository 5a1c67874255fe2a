// Plot printing and bitmap export of the graphics window.
//
// The BMP file is a 14-byte file header ("BM", file size, two reserved
// words, offset of the pixels), the 40-byte BITMAPINFOHEADER (size, width,
// positive height, planes, bits per pixel, no compression, image size, no
// resolution, colours used, important colours 0), the colour table and the
// pixel rows bottom row first, each padded to a multiple of 4 bytes. All
// numbers little-endian.
#include "window/plot_printing.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "window/state.h"
#include "window/text_window_edit.h"

namespace window {

using namespace platform;

namespace {

constexpr std::size_t kWritePiece = 65535;  // largest piece of one write call
const char* const kDocumentName = "SARDELO_Graphics";
const char* const kBoxCaption = "ZEVU";

void exportFailed(const char* text) { MessageBox(0, text, kBoxCaption, MB_OK | MB_ICONWARNING); }

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Palette index of a pixel on the grey ramp of the palette depths.
std::uint32_t greyIndex(std::uint32_t pixel, int depth) {
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const std::uint32_t level = (r * 299 + g * 587 + b * 114 + 500) / 1000;
    const std::uint32_t top = (1u << depth) - 1;
    return (level * top + 127) / 255;
}

}  // namespace

int BitmapDepth(int planes, int bitsPerPixel) {
    const int bits = planes * bitsPerPixel;
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    if (bits <= 16) return 16;
    if (bits <= 24) return 24;
    return 32;
}

BitmapInfo CreateBitmapInfo(int width, int height, int planes, int bitsPerPixel) {
    BitmapInfo info;
    info.width = std::max(0, width);
    info.height = std::max(0, height);
    info.depth = BitmapDepth(planes, bitsPerPixel);
    info.stride = ((static_cast<std::uint32_t>(info.width) * static_cast<std::uint32_t>(info.depth) + 31) / 32) * 4;
    info.imageSize = info.stride * static_cast<std::uint32_t>(info.height);
    if (info.depth < 24) {
        info.coloursUsed = 1u << info.depth;
        info.colourTable.assign(info.coloursUsed, 0);
        // A 16-bit bitmap keeps a table of zeros; the palette depths get a
        // grey ramp from black to white.
        if (info.depth <= 8) {
            const std::uint32_t top = info.coloursUsed - 1;
            for (std::uint32_t k = 0; k <= top; ++k) {
                const std::uint32_t grey = (k * 255 + top / 2) / top;
                info.colourTable[k] = (grey << 16) | (grey << 8) | grey;
            }
        }
    }
    return info;
}

std::uint32_t BitmapDataOffset(const BitmapInfo& info) {
    return kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4 * info.coloursUsed;
}

std::uint32_t BitmapFileSize(const BitmapInfo& info) { return BitmapDataOffset(info) + info.imageSize; }

std::vector<unsigned char> PackBitmapRows(const BitmapInfo& info, const std::vector<std::uint32_t>& pixels) {
    std::vector<unsigned char> rows(info.imageSize, 0);
    const std::size_t w = static_cast<std::size_t>(info.width);
    if (pixels.size() < w * static_cast<std::size_t>(info.height)) return rows;
    for (int y = 0; y < info.height; ++y) {
        const std::uint32_t* source = pixels.data() + static_cast<std::size_t>(info.height - 1 - y) * w;
        unsigned char* row = rows.data() + static_cast<std::size_t>(y) * info.stride;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t p = source[x] & 0x00FFFFFFu;
            switch (info.depth) {
                case 32:
                case 24: {
                    unsigned char* at = row + x * static_cast<std::size_t>(info.depth / 8);
                    at[0] = static_cast<unsigned char>(p & 0xFF);
                    at[1] = static_cast<unsigned char>((p >> 8) & 0xFF);
                    at[2] = static_cast<unsigned char>((p >> 16) & 0xFF);
                    break;
                }
                case 16: {
                    // 5 bits each of red, green and blue.
                    const std::uint32_t v = (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
                    row[2 * x] = static_cast<unsigned char>(v & 0xFF);
                    row[2 * x + 1] = static_cast<unsigned char>(v >> 8);
                    break;
                }
                default: {
                    // Leftmost pixel in the highest bits of its byte.
                    const std::size_t bit = x * static_cast<std::size_t>(info.depth);
                    const int shift = 8 - info.depth - static_cast<int>(bit % 8);
                    row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | (greyIndex(p, info.depth) << shift));
                    break;
                }
            }
        }
    }
    return rows;
}

std::vector<unsigned char> BitmapHeaders(const BitmapInfo& info) {
    std::vector<unsigned char> out;
    out.reserve(BitmapDataOffset(info));
    out.push_back('B');
    out.push_back('M');
    put32(out, BitmapFileSize(info));
    put16(out, 0);
    put16(out, 0);
    put32(out, BitmapDataOffset(info));
    put32(out, kBitmapInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(info.width));
    put32(out, static_cast<std::uint32_t>(info.height));
    // One plane of the depth the rows are packed in, so the header always
    // describes the data that follows.
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(info.depth));
    put32(out, 0);
    put32(out, info.imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, info.coloursUsed);
    put32(out, 0);
    for (std::uint32_t entry : info.colourTable) put32(out, entry);
    return out;
}

int WriteBitmapFile(const std::string& path, const BitmapInfo& info, Handle memoryDc) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = GetBitmapPixels(memoryDc, w, h);
    if (w != info.width || h != info.height) {
        exportFailed("I/O error while writing file");
        return 0;
    }
    const std::vector<unsigned char> headers = BitmapHeaders(info);
    const std::vector<unsigned char> rows = PackBitmapRows(info, pixels);

    // A failed export leaves an earlier file of that name as it was.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly)) {
        exportFailed("Cannot create file");
        return 0;
    }
    bool written = file.write(reinterpret_cast<const char*>(headers.data()), static_cast<qint64>(headers.size())) ==
                   static_cast<qint64>(headers.size());
    for (std::size_t at = 0; written && at < rows.size(); at += kWritePiece) {
        const qint64 piece = static_cast<qint64>(std::min(kWritePiece, rows.size() - at));
        written = file.write(reinterpret_cast<const char*>(rows.data() + at), piece) == piece;
    }
    if (!written) {
        file.cancelWriting();
        exportFailed("I/O error while writing file");
        return 0;
    }
    if (!file.commit()) {
        exportFailed("I/O error while writing file");
        return 0;
    }
    return 1;
}

void SaveGraphicsBitmap(const std::string& path, Handle window) {
    UpdateWindow(window);
    const Handle windowDc = GetDC(window);
    const Rect box = GetClipBox(windowDc);
    const Handle memoryDc = CreateMemoryDC(box.width(), box.height());
    if (windowDc == 0 || memoryDc == 0) {
        exportFailed("Cannot create file");
    } else {
        SetMapMode(memoryDc, MM_TEXT);
        if (!BitBlt(memoryDc, 0, 0, box.width(), box.height(), windowDc, box.left, box.top)) {
            exportFailed("Cannot create file");
        } else {
            const BitmapInfo info = CreateBitmapInfo(box.width(), box.height(), GetDeviceCaps(memoryDc, PLANES),
                                                     GetDeviceCaps(memoryDc, BITSPIXEL));
            WriteBitmapFile(path, info, memoryDc);
        }
    }
    if (memoryDc != 0) DeleteDC(memoryDc);
    if (windowDc != 0) ReleaseDC(window, windowDc);
}

void PrintGraphicsWindow(Handle window) {
    // The page range and copies asked for are not used: one page is printed.
    PrintDialogResult chosen;
    if (!ChoosePrinter(window, chosen)) return;
    const Handle dc = chosen.dc;

    SetAbortProc(dc, StockPrintAbortProc);
    HWNDPRINTDLG = CreateDialog(core::kPrintCancelDialog, window, StockDlgProcPrintCancel);
    if (StartDoc(dc, kDocumentName) > 0) {
        bool done = false;
        if (StartPage(dc) >= 0) {
            display::PRINTING = 1;
            SetMapMode(dc, GRAPHMAPMODE);
            Handle pageDc = dc;
            if (PAINTCALLBACK) PAINTCALLBACK(pageDc);
            display::PRINTING = 0;
            done = EndPage(dc) >= 0 && EndDoc(dc) >= 0;
        }
        // Cancelled or failed: the job is dropped, nothing half-printed stays.
        if (!done) AbortDoc(dc);
    }
    DestroyWindow(HWNDPRINTDLG);
    HWNDPRINTDLG = 0;
    DeleteDC(dc);
    core::BUSY = 0;
}

}  // namespace window
