/*
 * Reads records one by one into stored points until they run out or a line ends the data.
 */
#include "files/xy_family.h"

#include "files/header_fields.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

bool isXyCommentLine(const std::string& line) {
    // Not a comment, so readData still hands an empty line to readPairLine.
    if (line.empty()) return false;
    if (line[0] == ';' || line[0] == '_') return true;
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && (line[first] == '#' || line[first] == '!');
}

void XyFamilyReader::readData() {
    std::string line;
    while (readRecord(line) == fmt::Ok) {
        // Comes before the parsing, which would make a point of "# 10 5" from its numbers.
        if (skipComments_ && isXyCommentLine(line)) continue;
        float twoTheta = 0.0f, intensity = 0.0f, resolution = 0.0f;
        const PairLine pair = readPairLine(line, twoTheta, intensity, resolution);
        if (pair == PairLine::End) return;
        // The intensity goes before the angle here, the reverse of readPairLine.
        if (pair != PairLine::Skip) storePoint(intensity, twoTheta, resolution, pair == PairLine::Text);
    }
}

}  // namespace files
