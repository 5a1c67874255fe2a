/*
 * Brings field texts to one form, ending at the last non-blank character, and builds searching,
 * justifying and word extraction on it. Most routines rewrite the caller's string in place, so its
 * length can change. The number cleaning makes one pass over a line and writes the kept characters
 * and separating commas to a second string.
 */
#include "lib/strings.h"

#include <algorithm>

namespace lib {

std::string fieldText(const std::string& field) {
    const std::size_t last = field.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : field.substr(0, last + 1);
}

std::string fitField(const std::string& field, std::size_t length) {
    return fieldText(field.substr(0, std::min(length, field.size())));
}

std::string padField(const std::string& text, std::size_t length) {
    // The length test comes first because the unsigned subtraction would wrap for a longer text.
    return text.size() >= length ? text : text + std::string(length - text.size(), ' ');
}

std::string fixedField(const std::string& text, std::size_t length) {
    std::string s = text.substr(0, std::min(length, text.size()));
    s.resize(length, ' ');
    return s;
}

void CleanNumberText(std::string_view line, std::string& out, int& empty) {
    empty = 1;
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        out.clear();
        return;
    }
    // Codes 43..57 are + , - . / and the digits; E and e stay for exponents;
    // every other character counts as a blank. A run of blanks between two
    // items becomes one comma, a comma absorbs the blanks around it, a comma
    // at the start is dropped. The result is never longer than the text.
    out.resize(last + 1);
    // Example: " 12 ab 3 , 4" becomes "12,3,4".
    char* const first = out.data();
    char* put = first;
    bool blanks = false;
    bool lastComma = false;
    for (std::size_t i = 0; i <= last; ++i) {
        const char c = line[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (!((u >= 43 && u <= 57) || c == 'E' || c == 'e')) {
            blanks = true;
        } else if (c == ',') {
            if (put != first) *put++ = ',';
            lastComma = true;
            blanks = false;
        } else {
            // Blanks are only remembered until an item follows, so those at the start or end of
            // the line leave no comma.
            if (blanks && !lastComma && put != first) *put++ = ',';
            *put++ = c;
            lastComma = false;
            blanks = false;
        }
    }
    out.resize(static_cast<std::size_t>(put - first));
    empty = 0;
}

void CleanNumberLine(std::string& line, int& empty) {
    // The view passed on looks into line itself, so the result needs its own string; resizing line
    // would disturb the text still being read.
    std::string out;
    CleanNumberText(line, out, empty);
    line = std::move(out);
}

int FindSubstring(const std::string& text, const std::string& pattern) {
    const std::string p = fieldText(pattern);
    // Both texts lose trailing blanks before the search, so "c " is found in "abc" at 3.
    if (p.empty()) return 1;
    const std::size_t at = fieldText(text).find(p);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void RemoveBlanks(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

void LeftJustify(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : fieldText(text.substr(first));
}

void RightJustify(std::string& text, std::size_t length) {
    // Fitting first keeps the text within length, so the blank count below cannot wrap; "ab" in 5
    // becomes three blanks and "ab".
    std::string t = fitField(text, length);
    text = t.empty() ? t : std::string(length - t.size(), ' ') + t;
}

void ExtractWord(int n, std::string& text) {
    LeftJustify(text);
    // Each pass drops the leading word and the blanks after it; once the text is empty, further
    // passes leave it so. With n = 2, "ab c(1)d e" becomes "c(1)d e", then "c(1)d" and finally
    // "c(1)".
    for (int i = 1; i < n; ++i) {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank);
        LeftJustify(text);
    }
    text = text.substr(0, text.find(' '));
    const std::size_t close = text.find(')');
    if (close != std::string::npos) text.resize(close + 1);
}

char UpcaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowcaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

namespace {
void mapChars(std::string& text, std::size_t count, char (*f)(char)) {
    // The smaller of the two counts lets a key shorter than 4 characters pass.
    for (std::size_t i = 0; i < std::min(count, text.size()); ++i) text[i] = f(text[i]);
}
}  // namespace

void UpcaseKey4(std::string& key) { mapChars(key, kKeyLength, UpcaseChar); }
void LowcaseKey4(std::string& key) { mapChars(key, kKeyLength, LowcaseChar); }
void UpcaseString(std::string& text) { mapChars(text, text.size(), UpcaseChar); }
void LowcaseString(std::string& text) { mapChars(text, text.size(), LowcaseChar); }

}  // namespace lib
