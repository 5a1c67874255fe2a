#include "lib/number_format.h"

#include <algorithm>
#include <cmath>

#include "lib/convert.h"
#include "platform/fmtio.h"
#include "lib/strings.h"

namespace lib {

namespace {

// 10 to the power n in float, by repeated multiplication as real**integer
// does, the reciprocal for negative n.
float tenPower(int n) {
    float p = 1.0f;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) p = p * 10.0f;
    return n < 0 ? 1.0f / p : p;
}

// fmod(x, p) for finite x >= 0 and p > 0, exactly as std::fmod gives it,
// without its bit-by-bit loop. x and p carry 24-bit mantissas, so while the
// quotient stays below 2^26 the product n * p and the difference x - n * p
// are exact in double; the quotient taken from the rounded division is off
// by at most one, which the two corrections take back.
float placeRemainder(float x, float p) {
    const double q = static_cast<double>(x) / static_cast<double>(p);
    if (!(q < 67108864.0)) return std::fmod(x, p);
    double n = std::floor(q);
    double r = static_cast<double>(x) - n * static_cast<double>(p);
    if (r < 0.0) {
        r += static_cast<double>(p);
    } else if (r >= static_cast<double>(p)) {
        r -= static_cast<double>(p);
    }
    return static_cast<float>(r);
}

std::string stars(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); }

// "-" before the first non-blank character; when the text fills the field
// from position 1, shifted right by one (the last character is lost).
void placeMinus(std::string& f) {
    const std::size_t j = f.find_first_not_of(' ');
    if (j == std::string::npos) return;
    if (j > 0) {
        f[j - 1] = '-';
    } else {
        f = "-" + f.substr(0, f.size() - 1);
    }
}

}  // namespace

void FormatReal(std::string& text, float value, int width, int decimals) {
    if (width <= 0) {
        text.clear();
        return;
    }
    std::string f(static_cast<std::size_t>(width), ' ');
    const int pointPos = width - decimals;
    const bool negative = value < 0.0f;
    float x = std::fabs(value);
    bool fits = std::isfinite(x);
    if (fits) {
        float p = tenPower(-decimals);
        for (int i = width; i >= 1; --i) {
            if (i == pointPos) {
                f[i - 1] = '.';
                continue;
            }
            p = 10.0f * p;
            const float r = placeRemainder(x, p);
            const int k = SaturatingNint(10.0f * r / p);
            if (k >= 10) {
                f[i - 1] = '0';  // rounded up: the carry goes to the next place
            } else {
                f[i - 1] = static_cast<char>('0' + k);
                x = x - r;
            }
        }
        // Not 0 and not 1: what is left after the first place is rounding noise
        // below 0.999 of a unit there, a real overflow at or above it.
        fits = !(x > 0.999f);
    }
    if (!fits) {
        f = stars(width);
        if (pointPos >= 1 && pointPos <= width) f[pointPos - 1] = '.';
        text = f;
        return;
    }
    for (char& c : f) {
        if (c != '0') break;
        c = ' ';
    }
    if (negative) placeMinus(f);
    text = fieldText(f);
}

std::string FormatReal(float value, int width, int decimals) {
    std::string t;
    FormatReal(t, value, width, decimals);
    return t;
}

void FormatInteger(std::string& text, std::int64_t value, int width, int mindigits) {
    if (width <= 0) {
        text.clear();
        return;
    }
    const bool negative = value < 0;
    std::uint64_t x = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(x);
    const std::size_t w = static_cast<std::size_t>(width);
    // A number cut to its last digits would be a wrong number in a file.
    if (digits.size() + (negative ? 1 : 0) > w) {
        text = stars(width);
        return;
    }
    const std::size_t minDigits = static_cast<std::size_t>(mindigits > 1 ? mindigits : 1);
    const std::size_t shown = std::min(w, std::max(minDigits, digits.size()));
    std::string f = std::string(w - shown, ' ') + std::string(shown - digits.size(), '0') + digits;
    if (negative) {
        // Padding zeros filling the field: the sign takes the first of them.
        if (f[0] != ' ') f[0] = '-';
        else placeMinus(f);
    }
    text = f;
}

std::string FormatInteger(std::int64_t value, int width, int mindigits) {
    std::string t;
    FormatInteger(t, value, width, mindigits);
    return t;
}

std::string integerText(std::int64_t value) {
    std::string t = FormatInteger(value, 10, 0);
    LeftJustify(t);
    return t;
}

void FormatAxisNumber(std::string& text, float value, int width, int decimals) {
    if (value == 0.0f) {
        text = "0.e0";
        return;
    }
    if (width - decimals - 4 < 2 || !std::isfinite(value)) {
        text = stars(width);
        return;
    }
    const bool negative = value < 0.0f;
    const float x = std::fabs(value);
    const int e = SaturatingInt(std::log(x) * 0.4342945f);
    const int mantissaWidth = width - 4;
    std::string m = FormatReal(x / tenPower(e), mantissaWidth, decimals);
    m.resize(static_cast<std::size_t>(mantissaWidth), ' ');
    for (int i = mantissaWidth; i >= 3 && m[i - 1] == '0'; --i) m[i - 1] = ' ';
    std::string exponent = FormatInteger(e, 3, 0);
    LeftJustify(exponent);
    if (exponent.empty()) exponent = "0";
    std::string f = fieldText(m) + "e" + exponent;
    f.resize(static_cast<std::size_t>(width), ' ');
    if (negative) placeMinus(f);
    text = fieldText(f);
}

std::string FormatAxisNumber(float value, int width, int decimals) {
    std::string t;
    FormatAxisNumber(t, value, width, decimals);
    return t;
}

namespace {
// "(f10.0)" of the first 10 characters; an unreadable part reads as 0.
float readF10(const std::string& text) {
    float v = 0.0f;
    if (platform::fmt::ReadText(text, "(f10.0)", {platform::fmt::In(v)}) != platform::fmt::Ok) v = 0.0f;
    return v;
}
}  // namespace

void ParseValueWithEsd(std::string& text, float& value, float& esd) {
    RemoveBlanks(text);
    const int point = FindSubstring(text, ".");
    const int open = FindSubstring(text, "(");
    const int close = FindSubstring(text, ")");
    if (open == 0) {
        value = readF10(text);
        esd = 0.0f;
        return;
    }
    const int places = (point > 0 && point < open) ? open - point - 1 : 0;
    value = readF10(text.substr(0, static_cast<std::size_t>(open - 1)));
    const std::size_t end = close > open ? static_cast<std::size_t>(close - 1) : text.size();
    esd = readF10(text.substr(static_cast<std::size_t>(open), end - static_cast<std::size_t>(open)));
    esd = esd / tenPower(places);
}

}  // namespace lib
