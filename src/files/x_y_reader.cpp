// x_y pattern file (".x_y").
//
// The xy layout without comment lines: every line until a blank one or the
// end of the file goes through the cleaning, so a line starting with ";" or
// "_" is a point too (of the numbers it holds, or (0, 0)). Two-theta in
// degrees and the intensity as the first two numbers of a line, 80 columns
// after tab expansion, at most 19,998 points; MSTEP is the last point with a
// positive intensity, the step the mean from the first angle to that point's.
// Wavelength 1.5406. Read into column 1 it copies points 1..MSTEP into column
// 3 and leaves the other columns alone. Its boxes are the xy reader's.
#include "files/pattern_files.h"
#include "files/xy_family.h"

namespace files {

namespace {

constexpr ReaderFormat kXUnderscoreYFormat{
    "Error opening xy file", "Nothing read from xy file", "File error", kXyLineLength,
    kXyPointLimit,           PointTest::Positive};

}  // namespace

int ReadXUnderscoreYPattern(int slot, const std::string& fileName) {
    XyFamilyReader reader(kXUnderscoreYFormat, false);
    return reader.read(slot, fileName);
}

}  // namespace files
