// Huber gdf pattern file (".gdf"), as the Huber G670 Guinier camera writes it.
//
// Text, sixteen header lines, then one count per line:
//   line  1, 2   free text
//   line  3      number of scans, integer in columns 1-5 (blank: 0)
//   line  4      sample description (blank: the file stem is the sample)
//   line  5      operator                 line 6   free text
//   line  7      collection date          line 8   exposure time, columns 1-10
//   line  9      name of the measured file
//   line 10      comment: the text between the first ">" and the next "<"
//   line 11      first two-theta, degrees, real in columns 1-10 ("10.000")
//   line 12      last two-theta (read, but the last angle is computed)
//   line 13      two-theta step, degrees, real in columns 1-10 ("0.020")
//   line 14-16   free text
//   then         "1234": one count per line, a whole number however wide; a
//                blank line is a count of 0, anything else ("123.0", text)
//                ends the data, with a console line naming the line
// Header lines are taken as 80 columns. At most 19,991 counts are read; MSTEP
// is the last positive one; the grid is line 11 and line 13, never the data
// (a negative step, a scan written downwards, is read rising from its lowest
// angle).
// Wavelength 1.5406 (Cu K-alpha1). Read into column 1, the sixteen lines are
// kept in GDFINFO, which the plots and the writer use; line 9 and the comment
// go to the slot's file name and comment for columns 1 to 3.
//
// The writer writes GDFINFO (all 80 columns, blank after a pattern of another
// format) with lines 11 to 13 replaced by the grid of the points it writes,
// then the rounded counts, digits only. No instrument original was at hand:
// checked on files written here from the layout above.
#include <algorithm>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/header_numbers.h"
#include "files/other_formats.h"
#include "files/output_grid.h"
#include "files/reader_frame.h"
#include "files/state.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

constexpr int kGdfLineLength = 80;    // header lines
constexpr int kGdfPointLimit = 19991;
constexpr int kScansLine = 3, kFileLine = 9, kCommentLine = 10;
constexpr int kStartLine = 11, kStopLine = 12, kStepLine = 13;
constexpr int kGridWidth = 10, kGridDecimals = 3;
// The count field is nine characters wide.
constexpr std::int64_t kLowestCount = -99999999, kHighestCount = 999999999;

constexpr ReaderFormat kGdfFormat{"Error opening gdf file", "Nothing read from gdf file", "File Error",
                                  kGdfLineLength, kGdfPointLimit, PointTest::Positive};

// The text between the first ">" and the next "<"; without a ">" the line
// up to its "<"; without a "<" nothing.
std::string gdfComment(const std::string& line) {
    const int k = lib::FindSubstring(line, ">");
    const std::string rest = line.substr(static_cast<std::size_t>(k));
    const int j = lib::FindSubstring(rest, "<");
    return j <= 1 ? std::string() : lib::fieldText(rest.substr(0, static_cast<std::size_t>(j - 1)));
}

class GdfReader : public ReaderFrame {
public:
    GdfReader() : ReaderFrame(kGdfFormat) {}

protected:
    bool readHeader() override {
        const int s = slot();
        const bool namedSlot = s <= core::kSlots;  // slots with a file name and comment
        std::string line;
        for (int i = 1; i <= kGdfHeaderLines; ++i) {
            if (readRecord(line) != fmt::Ok) {
                readError("Error reading gdf file");
                return false;
            }
            if (s == 1) GDFINFO(i) = line;
            if (i == kScansLine) {
                int scans = 0;
                if (fmt::ReadText(line, "(i5)", {scans}) != fmt::Ok) {
                    readError(printableText(line));
                    return false;
                }
                core::SCANS(s) = scans;
            } else if (i == kFileLine && namedSlot) {
                core::ORIFILE(s) = line;
                core::OUTFILE(s) = line;
            } else if (i == kCommentLine && namedSlot) {
                core::COMMENT(s) = gdfComment(line);
            } else if (i >= kStartLine && i <= kStepLine) {
                float value = 0.0f;
                if (fmt::ReadText(line, "(f10.0)", {value}) != fmt::Ok) {
                    readError("Error reading gdf file" + std::to_string(i - kStartLine + 2));
                    return false;
                }
                (i == kStartLine ? core::CMIN : i == kStopLine ? core::CMAX : core::CDIF)(s) = value;
            }
        }
        core::CWAV(s) = lib::kCuKAlpha1;
        return true;
    }

    void readData() override {
        std::string line;
        while (readRecord(line) == fmt::Ok) {
            // A whole number however wide: our writer writes 9 digits.
            int count = 0;
            if (line.find_first_not_of(' ') != std::string::npos &&
                readFieldValue(line, 1, count) != NumberRead::Number) {
                stopAtNonNumber("in line " + std::to_string(lineNumber()), pointCount());
                return;
            }
            storePoint(static_cast<float>(count));
        }
    }

    bool gridFromAngles() const override { return false; }

    void gridStartAndStep(float& cmin, float& cdif) const override {
        cmin = core::CMIN(slot());
        cdif = core::CDIF(slot());
    }

    // File name and comment come from lines 9 and 10; the sample, date and
    // remarks from the header too.
    void setMainPatternTexts() const override {
        core::ORIFILE(3) = core::ORIFILE(1);
        core::COMMENT(3) = core::COMMENT(1);
        core::COLLDATE = GDFINFO(7);
        core::DIFFRACTOMETER = "Huber G670";
        core::SAMPLE = GDFINFO(4).empty() ? lib::fitField(core::FILESTEM, core::kPathLength) : GDFINFO(4);
        core::REMARKS = core::COMMENT(1);
    }
};

// Digits only, "-" before a negative count; clamped to the nine-character field.
std::string countText(float v) {
    const std::int64_t count = std::clamp<std::int64_t>(lib::SaturatingNint(v), kLowestCount, kHighestCount);
    std::string text = lib::FormatInteger(count, 9, 0);
    lib::RemoveBlanks(text);
    return text;
}

std::string gridLine(float v) { return unpaddedHeaderNumber(v, kGridWidth, kGridDecimals); }

}  // namespace

int ReadGdfPattern(int slot, const std::string& name) {
    GdfReader reader;
    return reader.read(slot, name);
}

int WriteGdfPattern() {
    const OutputPoints p = prepareOutputGrid({core::ICUR});
    const std::size_t n = static_cast<std::size_t>(p.n);
    return writeOutputFile({"Error opening gdf file", "Error writing gdf file"}, p.n, kGdfHeaderLines + p.n, [&](int k) {
        if (k == 1) {
            // The grid of the points written; kept once the file is open.
            GDFINFO(kStartLine) = gridLine(n > 0 ? p.x.front() : GRIDSTART);
            GDFINFO(kStopLine) = gridLine(n > 0 ? p.x.back() : GRIDSTOP);
            GDFINFO(kStepLine) = gridLine(p.step);
        }
        if (k <= kGdfHeaderLines) return lib::fixedField(GDFINFO(k), kGdfLineLength);
        return countText(p.values[0][static_cast<std::size_t>(k - kGdfHeaderLines - 1)]);
    });
}

}  // namespace files
