// Pictures of the graphics window for a person to look at: a PNG writer and
// the pixel checks of a pattern plot that a person would accept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "display/state.h"

namespace displaytest {

// ---------------------------------------------------------------- PNG
// RGB, 8 bits, filter 0 on every row, the zlib stream in stored blocks: no
// compression library needed for a picture that only has to be readable.
inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t k = 0; k < 256; ++k) {
            std::uint32_t c = k;
            for (int b = 0; b < 8; ++b) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[k] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

inline bool writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];  // 0x00rrggbb
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + len == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(len));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        z.push_back(static_cast<std::uint8_t>(~len));
        z.push_back(static_cast<std::uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
        if (len == 0) break;
    }
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", z);
    putChunk(png, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

// ---------------------------------------------------------------- the checks

inline bool dark(std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r + g + b < 3 * 160;
}

// What a person expects to see: the frame, the curve inside it (in at least
// `percent` of its columns above the lower edge, and up to its top), labelled
// axes below and left of it, nothing right of it.
inline void expectPatternInItsFrame(const std::vector<std::uint32_t>& pixels, int w, int h, int percent) {
    auto pixel = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; };
    const int left = display::PLOTAREA(1), right = display::PLOTAREA(2);
    const int top = -display::PLOTAREA(4), bottom = -display::PLOTAREA(3);
    // Within a few pixels: the plot's centimetre is the device's reported
    // one, a little off the nominal 96 dpi one that PLOTAREA uses.
    auto darkNear = [&](int x, int y) {
        for (int dx = -3; dx <= 3; ++dx)
            if (dark(pixel(x + dx, y))) return true;
        return false;
    };
    int edge = 0;
    for (int y = top + 4; y < bottom - 4; ++y) edge += darkNear(left, y) && darkNear(right, y);
    EXPECT_GT(edge, (bottom - top - 8) * 9 / 10);
    int columns = 0;
    for (int x = left + 5; x < right - 5; ++x) {
        bool found = false;
        for (int y = top + 5; y < bottom - 5 && !found; ++y) found = dark(pixel(x, y));
        columns += found;
    }
    EXPECT_GT(columns, (right - left - 10) * percent / 100);
    bool high = false;  // the highest point reaches the top
    for (int x = left + 5; x < right - 5; ++x)
        for (int y = top + 2; y < top + 40; ++y) high = high || dark(pixel(x, y));
    EXPECT_TRUE(high);
    int below = 0, beside = 0;
    for (int y = bottom + 16; y < std::min(h, bottom + 40); ++y)
        for (int x = left; x < right; ++x) below += dark(pixel(x, y));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < left - 4; ++x) beside += dark(pixel(x, y));
    EXPECT_GT(below, 50);
    EXPECT_GT(beside, 50);
    int outside = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = right + 5; x < w; ++x) outside += dark(pixel(x, y));
    EXPECT_EQ(outside, 0);
}

}  // namespace displaytest
