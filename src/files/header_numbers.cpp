/*
 * Formats numbers for file headers so that they lose as little as the field allows. headerNumber
 * adds decimals until the text reads back as the same float or the field is full, and
 * unpaddedHeaderNumber strips the blanks from its result. exponentCount stands apart and writes a
 * count as mantissa and exponent.
 */
#include "files/header_numbers.h"

#include <cmath>

#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

std::string fixed(float v, int width, int decimals) {
    return fmt::Format("(f" + std::to_string(width) + "." + std::to_string(decimals) + ")", {v});
}

bool readsBackAs(const std::string& text, float v) {
    float back = 0.0f;
    // Asterisks mark a number too wide for its field. The comparison is exact, so a NaN never
    // reads back.
    return text.find('*') == std::string::npos && fmt::ReadText(text, "(f40.0)", {back}) == fmt::Ok && back == v;
}

// The zero before the point is dropped only when the field is full.
bool keepsLeadingZero(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" -");
    return first != std::string::npos && text[first] != '.';
}

}  // namespace

std::string headerNumber(float v, int width, int decimals) {
    const std::string own = fixed(v, width, decimals);
    // The usual decimals win when they suffice: 0.02 with 3 decimals stays "0.020".
    if (readsBackAs(own, v)) return own;
    std::string best = own;
    // Two columns stay free for a digit and the point. With width 10 and 3 decimals, 10.0125 fails
    // at 3 and stops at "10.0125".
    for (int d = decimals + 1; d <= width - 2; ++d) {
        const std::string more = fixed(v, width, d);
        // More decimals only widen the text, so the search ends here with the last one that
        // fitted.
        if (more.find('*') != std::string::npos || !keepsLeadingZero(more)) break;
        best = more;
        if (readsBackAs(more, v)) break;
    }
    return best;
}

std::string exponentCount(std::int32_t count) {
    const bool negative = count < 0;
    // Converted before the sign is dropped, as the lowest 32-bit integer has no positive
    // counterpart.
    double magnitude = std::fabs(static_cast<double>(count));
    // A negative count gives up one decimal for its sign, which keeps the length: 12000 gives
    // "1.2000E4", -12000 gives "-1.200E4".
    const int mantissaDecimals = negative ? 3 : 4;
    int exponent = magnitude > 0.0 ? lib::SaturatingInt(std::floor(std::log10(magnitude))) : 0;
    double mantissa = magnitude / std::pow(10.0, exponent);
    const double scale = std::pow(10.0, mantissaDecimals);
    // Rounding can carry the mantissa to 10: 999999 has mantissa 9.99999, which would print as
    // 10.0000, so it becomes 0.999999 with exponent 6 and prints "1.0000E6".
    if (std::round(mantissa * scale) / scale >= 10.0) {
        ++exponent;
        mantissa /= 10.0;
    }
    const std::string digits = fmt::Format("(f" + std::to_string(mantissaDecimals + 2) + "." +
                                               std::to_string(mantissaDecimals) + ")",
                                           {mantissa});
    return (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
}

std::string unpaddedHeaderNumber(float v, int width, int decimals) {
    std::string text = headerNumber(v, width, decimals);
    lib::RemoveBlanks(text);
    return text;
}

}  // namespace files
