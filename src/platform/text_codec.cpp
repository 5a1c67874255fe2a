/*
 * Turns byte strings into QString and back, judging the encoding by the bytes alone. A validity
 * check picks the decoding path, and one table serves both directions, indexed by byte when
 * decoding and searched by character when encoding. No state is kept between calls and no error is
 * reported: text that fails one encoding takes the other.
 */
#include "platform/text_codec.h"

#include <cstdint>

namespace platform {

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code
// points, so that every byte decodes and encodes back to itself.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0, minCp = 0;
        // C0 and C1 could only begin overlong forms, and 80..BF only continue a sequence, so none
        // of them may lead.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2, cp = c & 0x1F, minCp = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3, cp = c & 0x0F, minCp = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, cp = c & 0x07, minCp = 0x10000;
        } else {
            return false;
        }
        // Must precede the loop below, which reads up to len - 1 bytes ahead; a sequence cut off
        // by the end is invalid.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            const std::uint8_t cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // E0 80 80 gives cp 0, below minCp 0x800, so it is rejected as overlong.
        if (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace

QString DecodeProgramText(const std::string& text) {
    if (isValidUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) {
        // Bytes from A0 up equal their code points: a lone E9 becomes U+00E9, while 80 becomes
        // U+20AC through the table.
        if (c >= 0x80 && c <= 0x9F)
            out.append(QChar(kCp1252High[c - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(c)));
    }
    return out;
}

std::string EncodeProgramText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string EncodeProgramTextAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        int byte = (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? c : -1;
        for (int i = 0; byte < 0 && i < 32; ++i)
            if (kCp1252High[i] == c) byte = 0x80 + i;
        // One character without a byte discards the output so far and encodes the whole text as
        // UTF-8, so the two encodings never mix.
        if (byte < 0) return EncodeProgramText(text);
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace platform
