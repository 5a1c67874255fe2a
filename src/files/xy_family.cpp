#include "files/xy_family.h"

#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

bool isXyCommentLine(const std::string& line) {
    if (line.empty()) return false;
    if (line[0] == ';' || line[0] == '_') return true;
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && (line[first] == '#' || line[first] == '!');
}

void XyFamilyReader::readData() {
    std::string line;
    while (readRecord(line) == fmt::Ok) {
        if (skipComments_ && isXyCommentLine(line)) continue;
        int empty = 0;
        lib::CleanNumberLine(line, empty);
        if (empty != 0) return;
        float twoTheta = 0.0f, intensity = 0.0f;
        if (fmt::ReadText(line, "(2f15.0)", {twoTheta, intensity}) != fmt::Ok) return;
        if (!storePoint(intensity, twoTheta)) return;
    }
}

}  // namespace files
