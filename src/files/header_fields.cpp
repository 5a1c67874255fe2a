#include "files/header_fields.h"

#include <cmath>

#include "files/state.h"
#include "lib/convert.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

constexpr std::size_t kWidestField = 50;  // "(f50.0)" below

std::string_view fromColumn(std::string_view line, std::size_t column) {
    const std::size_t at = column > 0 ? column - 1 : 0;
    return at < line.size() ? line.substr(at) : std::string_view{};
}

// A field of blanks reads as 0 in a fixed format; a header value left empty
// is no value.
bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool hasKey(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

bool readFieldValue(std::string_view line, std::size_t column, std::string_view format, float& value) {
    const std::string_view field = fromColumn(line, column);
    if (isBlank(field)) return false;
    float read = 0.0f;
    if (fmt::ReadText(field, format, {read}) != fmt::Ok || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool readFieldValue(std::string_view line, std::size_t column, std::string_view format, int& value) {
    const std::string_view field = fromColumn(line, column);
    if (isBlank(field)) return false;
    int read = 0;
    if (fmt::ReadText(field, format, {read}) != fmt::Ok) return false;
    value = read;
    return true;
}

bool readFreeValue(std::string_view text, float& value) {
    float read = value;
    if (fmt::ReadTextFree(text, {read}) != fmt::Ok || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool readNumberField(std::string_view field, float& value) {
    if (field.size() > kWidestField) return false;
    float read = 0.0f;
    if (fmt::ReadText(field, "(f50.0)", {read}) != fmt::Ok || !std::isfinite(read)) return false;
    value = read;
    return true;
}

std::vector<std::string> splitNumberFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i] == ' ') ++i;
    };
    skipBlanks();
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
    const float total = static_cast<float>(points) * seconds;
    GDFINFO(kExposureLine) = fmt::Format("(i10)", {lib::SaturatingNint(total)});
}

}  // namespace files
