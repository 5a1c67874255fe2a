/*
 * Turns text from pattern file headers and data lines into numbers, keeping apart what reads, what
 * is not finite and what is no number. Real values end in readWholeNumber: the field readers cut
 * their piece out of the line and pass it on. A pair line goes through collectLineNumbers, which
 * splits it at nan and inf words, and appendCleaned, which cleans each piece and reads its fields.
 * The buffers of that path are thread-local and reused from line to line. setExposure goes the
 * other way and writes a text into the shared GDFINFO.
 */
#include "files/header_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <cmath>
#include <limits>

#include "files/state.h"
#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

// Only blanks are trimmed, so a tab stays part of the text. The result is a view into the caller's
// characters and lives no longer than they do.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// From the first non-blank column at or after `column` up to a blank or comma.
std::string_view valueAt(std::string_view line, std::size_t column) {
    // Columns count from 1; column 0 is taken as column 1.
    const std::size_t at = column > 0 ? column - 1 : 0;
    if (at >= line.size()) return {};
    const std::string_view rest = line.substr(at);
    const std::size_t first = rest.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // Without a blank or comma behind the value the count runs past the end and substr stops at
    // the end of the line. A comma as the first non-blank gives an empty view, which the callers
    // report as NotNumber.
    return rest.substr(first, rest.find_first_of(" ,", first) - first);
}

// Digits with an optional "-", one "." and an exponent "e" or "E" with an
// optional sign and digits.
bool plainNumber(std::string_view t) {
    // t must not be empty, as its first character is read unchecked; readWholeNumber returns on
    // empty text before it gets here.
    std::size_t i = t[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    if (i == t.size()) return true;
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    // An exponent letter needs at least one digit after it: "1e" and "1e-" are refused here.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!(t[i] >= '0' && t[i] <= '9')) return false;
    return true;
}

// Where the exponent letter stands; a plain loop, as find_first_of asks
// memchr once a character.
std::size_t exponentAt(std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == 'e' || t[i] == 'E') return i;
    return std::string_view::npos;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// lowerCase must already be in lower case; only word is folded.
bool equalsLower(std::string_view word, std::string_view lowerCase) {
    if (word.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(word[i]) != lowerCase[i]) return false;
    return true;
}

// A syntactically sound number whose magnitude no float holds.
bool beyondFloatRange(std::string_view text) {
    double v = 0.0;
    // The width is the whole text and the format has no implied decimals. "1e39" reads as a double
    // and lies above the largest float, about 3.4e38, so it counts as beyond range.
    if (fmt::ReadText(text, "(f" + std::to_string(text.size()) + ".0)", {v}) == fmt::Ok)
        return std::fabs(v) > std::numeric_limits<float>::max();
    // Beyond the double range too: digits with an exponent, nothing else.
    const std::size_t e = exponentAt(text);
    if (e == std::string_view::npos || e == 0) return false;
    const std::string_view mantissa = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0, e);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
    const auto digitsOnly = [](std::string_view t, bool point) {
        if (t.empty()) return false;
        for (char c : t)
            if (!(c >= '0' && c <= '9') && !(point && c == '.')) return false;
        return true;
    };
    // A "-" is not stripped from the exponent, so a number too small for a double fails here and
    // is not taken for one too large.
    return digitsOnly(mantissa, true) && digitsOnly(exponent, false);
}

// The cleaned fields of one piece of a line, appended as numbers. The
// cleaning goes into one buffer kept between calls: a pattern file has
// thousands of lines.
bool appendCleaned(std::string_view piece, std::vector<float>& values, float& firstResolution) {
    static thread_local std::string cleaned;
    int empty = 0;
    lib::CleanNumberText(piece, cleaned, empty);
    // A piece with nothing left after cleaning adds no value and is no failure, as happens between
    // two neighbouring nan words.
    if (empty != 0 || cleaned.empty()) return true;
    const std::string_view text = cleaned;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string_view field = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        float v = 0.0f;
        // An empty field between two commas reads 0, as a blank fixed field does.
        const NumberRead r = field.empty() ? NumberRead::Number : readWholeNumber(field, v);
        // Values appended before the bad field stay in the vector, so the caller has to go by the
        // result and not by what the vector holds.
        if (r == NumberRead::NotNumber) return false;
        // Only the first value of the whole line sets the resolution; values carries over from
        // earlier pieces, so a number behind a leading nan does not set it.
        if (values.empty() && r == NumberRead::Number) firstResolution = printedResolution(field);
        values.push_back(r == NumberRead::NotFinite ? std::numeric_limits<float>::quiet_NaN() : v);
        if (comma == std::string_view::npos) return true;
        from = comma + 1;
    }
}

}  // namespace

// The order matters: the words nan and inf are sorted out first, then the quick path, then the
// formatted layer, and only text that both refuse is tested for being too large. value is assigned
// only just before Number is returned.
NumberRead readWholeNumber(std::string_view text, float& value) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return NumberRead::NotNumber;
    if (isNonFiniteWord(t)) return NumberRead::NotFinite;
    float read = 0.0f;
    // The common plain forms ("-12.5", "1.0E-02") straight away, rounded
    // correctly as the formatted layer rounds them; every other form (a
    // plus sign, a "d" exponent, blanks inside, out of range) goes through it.
    if (plainNumber(t)) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), read);
        // The whole text has to be used up; a value out of the float range gives an error code
        // here and goes on to the slower path below.
        if (ec == std::errc() && end == t.data() + t.size()) {
            value = read;
            return NumberRead::Number;
        }
    }
    if (fmt::ReadText(t, "(f" + std::to_string(t.size()) + ".0)", {read}) == fmt::Ok) {
        value = read;
        return NumberRead::Number;
    }
    return beyondFloatRange(t) ? NumberRead::NotFinite : NumberRead::NotNumber;
}

bool isNonFiniteWord(std::string_view word) {
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
    return equalsLower(word, "nan") || equalsLower(word, "inf") || equalsLower(word, "infinity");
}

namespace {

// The numbers of a line into `result`, whose storage is reused: a pattern
// file has thousands of lines.
void collectLineNumbers(const std::string& line, LineNumbers& result) {
    // The vector is cleared but keeps its storage. Every field is reset, since the same object
    // serves line after line.
    result.empty = true;
    result.readable = true;
    result.values.clear();
    result.firstResolution = 0.0f;
    // Most lines hold no letter but exponents: nothing to look for.
    if (std::none_of(line.begin(), line.end(), [](char c) { return isLetter(c) && c != 'e' && c != 'E'; })) {
        if (!appendCleaned(line, result.values, result.firstResolution)) result.readable = false;
        result.empty = result.values.empty();
        return;
    }
    // Split the raw line at its nan and inf words, so the cleaning, which
    // blanks letters, cannot drop them and move the next number up.
    std::string piece;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!isLetter(line[i])) {
            piece += line[i++];
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && isLetter(line[end])) ++end;
        const std::size_t begin = i;
        // The sign in front of the word has already been copied into piece, so it is noted here
        // and taken off again below if the word counts.
        const bool signedWord = begin >= 1 && (line[begin - 1] == '+' || line[begin - 1] == '-');
        const std::size_t wordStart = signedWord ? begin - 1 : begin;
        // The cast is needed because isalnum is undefined for negative char values.
        const auto alnum = [&](std::size_t at) { return std::isalnum(static_cast<unsigned char>(line[at])) != 0; };
        // The word must not touch a letter or digit, also not across its sign: in "3-inf" the 3
        // stands before the sign, so the word is left to the cleaning as ordinary text.
        const bool alone = (wordStart == 0 || !alnum(wordStart - 1)) && (end == line.size() || !alnum(end));
        if (alone && isNonFiniteWord(std::string_view(line).substr(begin, end - begin))) {
            if (signedWord) piece.pop_back();
            // The numbers before the word go in first, which keeps the order: "12 nan 5" gives 12,
            // NaN, 5.
            if (!appendCleaned(piece, result.values, result.firstResolution)) {
                // empty is still true on this early return, so callers must look at readable
                // first.
                result.readable = false;
                return;
            }
            piece.clear();
            result.values.push_back(std::numeric_limits<float>::quiet_NaN());
        } else {
            // Other words stay in the piece, as their "e" may be the exponent of a number such as
            // "1.5e3".
            piece.append(line, begin, end - begin);
        }
        i = end;
    }
    if (!appendCleaned(piece, result.values, result.firstResolution)) result.readable = false;
    result.empty = result.values.empty();
}

}  // namespace

LineNumbers lineNumbers(const std::string& line) {
    LineNumbers result;
    collectLineNumbers(line, result);
    return result;
}

float printedResolution(std::string_view number) {
    const std::string_view t = trimmed(number);
    if (t.empty()) return 0.0f;
    const std::size_t e = exponentAt(t);
    const std::string_view mantissa = t.substr(0, e);
    const std::size_t point = mantissa.find('.');
    // The power of ten is the exponent less the decimals: "1.25e1" has 2 decimals and exponent 1,
    // so the power is -1 and the result 0.1.
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    int exponent = 0;
    if (e != std::string_view::npos && fmt::ReadText(t.substr(e + 1), "(i" + std::to_string(t.size() - e - 1) + ")",
                                                     {exponent}) != fmt::Ok)
        exponent = 0;
    const int power = exponent - decimals;
    static constexpr float kPowers[] = {1e-9f, 1e-8f, 1e-7f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 1e-2f, 1e-1f, 1.0f};
    if (power >= -9 && power <= 0) return kPowers[power + 9];
    return static_cast<float>(std::pow(10.0, power));
}

PairLine readPairLine(const std::string& line, float& angle, float& intensity, float& resolution) {
    static thread_local LineNumbers numbers;
    collectLineNumbers(line, numbers);
    // Tested before empty, which an unreadable line can leave true.
    if (!numbers.readable) return PairLine::End;
    if (numbers.empty) {
        // A line of text only: the point (0, 0) when it holds anything at all.
        if (line.find_first_not_of(' ') == std::string::npos) return PairLine::End;
        angle = 0.0f;
        intensity = 0.0f;
        return PairLine::Text;
    }
    // Skip leaves all three outputs as they were; Text sets the point but leaves resolution alone.
    if (!std::isfinite(numbers.values[0])) return PairLine::Skip;
    angle = numbers.values[0];
    resolution = numbers.firstResolution;
    // A NaN intensity is passed on as it is; only a non-finite angle drops the line.
    intensity = numbers.values.size() > 1 ? numbers.values[1] : 0.0f;
    return PairLine::Point;
}

std::string printableText(std::string_view text, std::size_t limit) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && shown.size() < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Each byte counts by itself, so a character of several bytes shows as several "?".
        shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    return shown;
}

// A line shorter than the key gives a shorter piece and compares unequal; an empty key matches any
// line.
bool hasKey(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

NumberRead readFieldValue(std::string_view line, std::size_t column, float& value) {
    return readWholeNumber(valueAt(line, column), value);
}

NumberRead readFieldValue(std::string_view line, std::size_t column, int& value) {
    const std::string_view text = valueAt(line, column);
    if (text.empty()) return NumberRead::NotNumber;
    if (isNonFiniteWord(text)) return NumberRead::NotFinite;
    int read = 0;
    // The integer format takes the full width of the text, so "1234" is read with "(i4)" and no
    // digit is cut off.
    if (fmt::ReadText(text, "(i" + std::to_string(text.size()) + ")", {read}) != fmt::Ok) return NumberRead::NotNumber;
    value = read;
    return NumberRead::Number;
}

NumberRead readFreeValue(std::string_view text, float& value) {
    const std::string_view t = trimmed(text);
    return readWholeNumber(t.substr(0, t.find_first_of(" ,")), value);
}

bool readNumberField(std::string_view field, float& value) {
    if (trimmed(field).empty()) {
        value = 0.0f;
        return true;
    }
    return readWholeNumber(field, value) == NumberRead::Number;
}

bool readCountField(std::string_view field, float& value) {
    if (trimmed(field).empty()) {
        value = 0.0f;
        return true;
    }
    // Unlike readNumberField, a non-finite count is accepted and becomes NaN; only NotNumber is a
    // failure, and it leaves value alone.
    const NumberRead read = readWholeNumber(field, value);
    if (read == NumberRead::NotFinite) value = std::numeric_limits<float>::quiet_NaN();
    return read != NumberRead::NotNumber;
}

std::vector<std::string> splitNumberFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i] == ' ') ++i;
    };
    skipBlanks();
    // Each round uses up a value, a comma or both, so the loop ends. In "10 , 5" the comma belongs
    // to the field before it. A comma at the end of the line closes its field and adds no empty
    // one: "10," gives just "10".
    while (i < n) {
        std::string field;
        while (i < n && line[i] != ' ' && line[i] != ',') field += line[i++];
        skipBlanks();
        if (i < n && line[i] == ',') {
            ++i;
            skipBlanks();
        }
        fields.push_back(field);
    }
    return fields;
}

void setExposure(int points, float seconds) {
    // The product is a 32-bit float, exact for whole numbers only up to 16,777,216. 100 points of
    // 1.5 seconds give 150.
    const float total = static_cast<float>(points) * seconds;
    GDFINFO(kExposureLine) = fmt::Format("(i10)", {lib::SaturatingNint(total)});
}

}  // namespace files
