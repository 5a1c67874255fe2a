/*
 * Splits text at separators and tests whether the pieces are numbers. FirstItemsAreNumbers takes
 * at most count pieces from LineItems and stops at the first that NumberItem rejects, so a text
 * without items passes.
 */
#include "lib/number_items.h"

#include "platform/fmtio.h"

namespace lib {

namespace {

bool itemSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> LineItems(const std::string& text, std::size_t most) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (items.size() < most) {
        while (at < text.size() && itemSeparator(text[at])) ++at;
        if (at == text.size()) break;
        const std::size_t start = at;
        while (at < text.size() && !itemSeparator(text[at])) ++at;
        items.push_back(text.substr(start, at - start));
    }
    return items;
}

bool NumberItem(const std::string& item, double& v) {
    namespace fmt = platform::fmt;
    // The character test comes first, so a word never reaches the reader. An item such as "1.5" is
    // then read with "(f3.0)", exactly its own length.
    return !item.empty() && item.find_first_not_of("+-.0123456789Ee") == std::string::npos &&
           fmt::ReadText(item, "(f" + std::to_string(item.size()) + ".0)", {v}) == fmt::Ok;
}

bool FirstItemsAreNumbers(const std::string& text, std::size_t count) {
    double v = 0.0;
    for (const std::string& item : LineItems(text, count))
        if (!NumberItem(item, v)) return false;
    return true;
}

}  // namespace lib
