// The data lines shared by the xy, x_y and chi readers: plain text, one point
// per line, two-theta in degrees and the intensity as the first two numbers.
#pragma once

#include "files/reader_frame.h"

namespace files {

inline constexpr int kXyLineLength = 80;  // characters of a line, after tab expansion
inline constexpr int kXyPointLimit = 19998;

class XyFamilyReader : public ReaderFrame {
public:
    XyFamilyReader(const ReaderFormat& format, bool skipComments)
        : ReaderFrame(format), skipComments_(skipComments) {}

protected:
    // For each line: a comment line is skipped (xy and chi only); a blank line
    // ends the data; otherwise the line is cleaned to comma-separated numbers
    // and its first two numbers, read whole, are the angle and the intensity
    // (a missing one reads 0). A line whose angle is nan or inf is skipped, a
    // non-finite intensity reads 0 and is counted. An unreadable field ends the data without
    // a message.
    void readData() override;

private:
    bool skipComments_;
};

// A comment of the xy and chi files: ";" or "_" in column 1, or "#" or "!" as
// the first non-blank character (integration and refinement programs head
// their files with such lines).
bool isXyCommentLine(const std::string& line);

}  // namespace files
