#include "lib/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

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
// are exact in double; the quotient taken from x times the rounded
// reciprocal of p is off by at most one, which the two corrections take back.
float placeRemainder(float x, float p, double reciprocal) {
    const double q = static_cast<double>(x) * reciprocal;
    if (!(q < 67108864.0)) return std::fmod(x, p);
    const double n = static_cast<double>(static_cast<std::int64_t>(q));  // floor: q >= 0
    double r = static_cast<double>(x) - n * static_cast<double>(p);
    if (r < 0.0) {
        r += static_cast<double>(p);
    } else if (r >= static_cast<double>(p)) {
        r -= static_cast<double>(p);
    }
    return static_cast<float>(r);
}

// The place values of a field as the editing forms them, each 10 times the
// one before in float from 10^-decimals, with their reciprocals: formed once
// for the decimals and places of every field the program writes.
constexpr int kTableDecimals = 12;
constexpr int kTablePlaces = 40;

struct PlaceValues {
    float value[kTablePlaces + 1];
    double reciprocal[kTablePlaces + 1];
};

const PlaceValues* placeValues(int decimals) {
    static const auto table = [] {
        std::array<PlaceValues, kTableDecimals + 1> t{};
        for (int d = 0; d <= kTableDecimals; ++d) {
            float p = tenPower(-d);
            for (int j = 1; j <= kTablePlaces; ++j) {
                p = 10.0f * p;
                t[static_cast<std::size_t>(d)].value[j] = p;
                t[static_cast<std::size_t>(d)].reciprocal[j] = 1.0 / static_cast<double>(p);
            }
        }
        return t;
    }();
    return decimals >= 0 && decimals <= kTableDecimals ? &table[static_cast<std::size_t>(decimals)] : nullptr;
}

std::string stars(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); }

// "-" before the first non-blank character; when the text fills the field
// from position 1, shifted right by one (the last character is lost).
void placeMinus(char* f, std::size_t width) {
    std::size_t j = 0;
    while (j < width && f[j] == ' ') ++j;
    if (j == width) return;
    if (j > 0) {
        f[j - 1] = '-';
    } else {
        std::memmove(f + 1, f, width - 1);
        f[0] = '-';
    }
}
void placeMinus(std::string& f) { placeMinus(f.data(), f.size()); }

// The field without its trailing blanks.
void assignField(std::string& text, const char* f, std::size_t width) {
    while (width > 0 && f[width - 1] == ' ') --width;
    text.assign(f, width);
}

// Fields up to this width are built on the stack: every one the program
// writes. Wider ones take a heap buffer.
constexpr std::size_t kStackField = 64;

class FieldBuffer {
public:
    explicit FieldBuffer(std::size_t width) : width_(width) {
        if (width > kStackField) wide_.resize(width);
    }
    char* data() { return width_ > kStackField ? wide_.data() : local_; }

private:
    std::size_t width_;
    char local_[kStackField];
    std::string wide_;
};

// SaturatingNint of a place's quotient without the call to roundf: below
// 2^23 a float's integer part and fraction are exact, so comparing the
// fraction with one half rounds halves away from zero as round does.
int nearestPlaceDigit(float t) {
    if (!(t >= 0.0f && t < 8388608.0f)) return SaturatingNint(t);
    const int whole = static_cast<int>(t);
    return whole + (t - static_cast<float>(whole) >= 0.5f ? 1 : 0);
}

}  // namespace

void FormatReal(std::string& text, float value, int width, int decimals) {
    if (width <= 0) {
        text.clear();
        return;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    FieldBuffer buffer(w);
    char* f = buffer.data();
    const int pointPos = width - decimals;
    const bool negative = value < 0.0f;
    float x = std::fabs(value);
    bool fits = std::isfinite(x);
    if (fits) {
        const PlaceValues* table = placeValues(decimals);
        float p = tenPower(-decimals);
        int place = 0;
        int i = width;
        for (; i >= 1 && x != 0.0f; --i) {
            if (i == pointPos) {
                f[i - 1] = '.';
                continue;
            }
            ++place;
            double reciprocal = 0.0;
            if (table && place <= kTablePlaces) {
                p = table->value[place];
                reciprocal = table->reciprocal[place];
            } else {
                p = 10.0f * p;
                reciprocal = 1.0 / static_cast<double>(p);
            }
            const float r = placeRemainder(x, p, reciprocal);
            const int k = nearestPlaceDigit(10.0f * r / p);
            if (k >= 10) {
                f[i - 1] = '0';  // rounded up: the carry goes to the next place
            } else {
                f[i - 1] = static_cast<char>('0' + k);
                x = x - r;
            }
        }
        // Nothing left: every higher place is a zero.
        for (; i >= 1; --i) f[i - 1] = i == pointPos ? '.' : '0';
        // Not 0 and not 1: what is left after the first place is rounding noise
        // below 0.999 of a unit there, a real overflow at or above it.
        fits = !(x > 0.999f);
    }
    if (!fits) {
        std::memset(f, '*', w);
        if (pointPos >= 1 && pointPos <= width) f[pointPos - 1] = '.';
        text.assign(f, w);
        return;
    }
    for (std::size_t j = 0; j < w && f[j] == '0'; ++j) f[j] = ' ';
    if (negative) placeMinus(f, w);
    assignField(text, f, w);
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
    const std::uint64_t x = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, x).ptr - digits);
    const std::size_t w = static_cast<std::size_t>(width);
    // A number cut to its last digits would be a wrong number in a file.
    if (count + (negative ? 1 : 0) > w) {
        text = stars(width);
        return;
    }
    const std::size_t minDigits = static_cast<std::size_t>(mindigits > 1 ? mindigits : 1);
    const std::size_t shown = std::min(w, std::max(minDigits, count));
    FieldBuffer buffer(w);
    char* f = buffer.data();
    std::memset(f, ' ', w - shown);
    std::memset(f + (w - shown), '0', shown - count);
    std::memcpy(f + (w - count), digits, count);
    if (negative) {
        // Padding zeros filling the field: the sign takes the first of them.
        if (f[0] != ' ') f[0] = '-';
        else placeMinus(f, w);
    }
    text.assign(f, w);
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
    if (exponent.empty()) exponent.push_back('0');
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
