// Fixed text fields of the window environment hold their text without
// trailing blanks.
#pragma once

#include <string>
#include <string_view>

namespace window {

inline std::string WithoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace window
