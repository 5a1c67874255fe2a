// Printing the graphics window's picture on one page through the paint
// callback, and exporting the window's pixels as a BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

namespace window {

inline constexpr int kBitmapFileHeaderSize = 14;
inline constexpr int kBitmapInfoHeaderSize = 40;

// The header fields and colour table that describe a device bitmap in the
// file: the depth is the device's planes times bits per pixel raised to the
// next of 1, 4, 8, 16, 24, 32; depths below 24 carry 2^depth table entries
// (blue, green, red, 0), zero for 16 bits.
struct BitmapInfo {
    int width = 0;
    int height = 0;  // positive: rows stored bottom-up
    int depth = 0;
    std::uint32_t stride = 0;     // bytes per row, a multiple of 4
    std::uint32_t imageSize = 0;  // stride x height
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> colourTable;
};

int BitmapDepth(int planes, int bitsPerPixel);
BitmapInfo CreateBitmapInfo(int width, int height, int planes, int bitsPerPixel);
// Offset of the pixel data and the size of the whole file.
std::uint32_t BitmapDataOffset(const BitmapInfo& info);
std::uint32_t BitmapFileSize(const BitmapInfo& info);
// The pixel rows (0x00rrggbb, top row first) in the file's layout: bottom row
// first, each row padded to the stride.
std::vector<unsigned char> PackBitmapRows(const BitmapInfo& info, const std::vector<std::uint32_t>& pixels);
// The 14-byte file header followed by the 40-byte info header and the table.
std::vector<unsigned char> BitmapHeaders(const BitmapInfo& info);

// Writes the memory context's bitmap to path through a temporary file that
// replaces the target only when everything was written; 1 on success, else
// 0 after the box "ZEVU".
int WriteBitmapFile(const std::string& path, const BitmapInfo& info, platform::Handle memoryDc);
// The visible client area of the window as a BMP file ("Save notes", "Save
// notes as").
void SaveGraphicsBitmap(const std::string& path, platform::Handle window);
// "Print": the current picture on one printer page.
void PrintGraphicsWindow(platform::Handle window);

}  // namespace window
