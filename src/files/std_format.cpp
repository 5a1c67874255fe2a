// std pattern file (".dat"): a general text layout for an equidistant scan.
//
//   line 1   "10.0000,0.0200,80.0000": first two-theta and step in degrees, as
//            two fields of 8 columns (a comma ends a field early), or, when
//            those cannot be read, two fields of 10 columns; the last
//            two-theta and anything else on the line are not read
//   line L   intensities of points 10(L-2)+1 on: ten fields of 8 columns
//            ("   1234."), reals, a blank field reading 0
// Lines are taken as 100 columns. A line whose fields cannot all be read
// gives fewer fields: the count per line is lowered one by one (and stays
// lowered for the later lines); a line from which not even its first field
// reads ends the data; a count spelled nan or inf, or beyond 1e30, is no
// number. Both are said on the console, with the line. At most 19,990
// points; MSTEP is the last positive one; the grid is line 1's, never the
// data. Wavelength 1.5406 (Cu K-alpha1).
// A grid line whose 8-column fields give a step of 0 (a start of 100 degrees
// fills its 8 columns, so the comma after it empties the step field) is read
// with the 10-column fields. A grid whose step is not above 0, or whose last
// point lies above 180 degrees, gives "Error reading std file".
//
// The writer writes the first written two-theta, the step and the last
// two-theta with 4 decimals (more where 4 would round the value), then ten
// rounded counts per line; every line is padded to 260 columns. No public
// original was at hand: checked on files written here from the layout above.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "files/header_numbers.h"
#include "files/other_formats.h"
#include "files/output_grid.h"
#include "files/reader_frame.h"
#include "files/state.h"
#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

constexpr int kStdLineLength = 100;
constexpr int kStdPointLimit = 19990;
constexpr int kFieldsPerLine = 10;
constexpr int kRetries = 8;            // lowered counts tried before the single field
constexpr std::size_t kStdRecord = 260; // written lines are padded to this
constexpr int kGridWidth = 8, kGridDecimals = 4;
constexpr int kFieldWidth = 8;
constexpr float kHighestAngle = 180.0f;  // degrees two-theta

constexpr ReaderFormat kStdFormat{"Error opening std file", "Nothing read from std file", "File Error",
                                  kStdLineLength, kStdPointLimit, PointTest::Positive};

class StdReader : public ReaderFrame {
public:
    StdReader() : ReaderFrame(kStdFormat) {}

protected:
    bool readHeader() override {
        std::string line;
        if (readRecord(line) != fmt::Ok) {
            readError("Error reading std file");
            return false;
        }
        float start8 = 0.0f, step8 = 0.0f, start10 = 0.0f, step10 = 0.0f;
        const bool read8 = fmt::ReadText(line, "(2f8.0)", {start8, step8}) == fmt::Ok;
        const bool read10 = (!read8 || step8 == 0.0f) && fmt::ReadText(line, "(2f10.0)", {start10, step10}) == fmt::Ok;
        if (!read8 && !read10) {
            readError("Error reading std file");
            return false;
        }
        const bool use10 = read10 && (!read8 || step10 != 0.0f);
        core::CMIN(slot()) = use10 ? start10 : start8;
        core::CDIF(slot()) = use10 ? step10 : step8;
        return true;
    }

    // Line L fills the points from 10(L-1)+1, whatever the earlier lines gave.
    // Past the point limit the lines are only counted, for the warning.
    void readData() override {
        int fields = kFieldsPerLine;
        int filled = 0;
        int inFile = 0;
        bool past = false;
        std::string line;
        for (int l = 1; readRecord(line) == fmt::Ok; ++l) {
            const int p = kFieldsPerLine * (l - 1) + 1;
            const bool store = !past;
            const int before = fields;
            bool read = readFields(line, p, fields, filled, store);
            for (int t = 0; t < kRetries && !read; ++t) read = readFields(line, p, --fields, filled, store);
            if (!read) {
                --fields;
                if (!readFields(line, p, 1, filled, store)) {
                    stopAtNonNumber("in line " + std::to_string(lineNumber()), filled);
                    break;
                }
            }
            if (fields < before)
                sayCountNotANumber("in line " + std::to_string(lineNumber()),
                                   "counts " + std::to_string(std::max(fields, 0) + 1) + " to " +
                                       std::to_string(kFieldsPerLine) + " of this and every later line read as 0");
            inFile = p + std::max(fields, 1) - 1;
            if (inFile >= kStdPointLimit) past = true;
        }
        setPointCount(filled);
        countPointsInFile(inFile);
    }

    bool gridFromAngles() const override { return false; }

    // A grid line read wrongly (a start that ran into the step's columns)
    // gives a step of 0 or below, or angles past 180 degrees.
    bool gridAccepted(float /*cmin*/, float cdif, float cmax) const override {
        if (cdif > 0.0f && cmax <= kHighestAngle) return true;
        readError("Error reading std file");
        return false;
    }

    void gridStartAndStep(float& cmin, float& cdif) const override {
        cmin = core::CMIN(slot());
        cdif = core::CDIF(slot());
    }

private:
    // The first `count` fields into points p.. (when `store`); none (count
    // <= 0) reads fine.
    bool readFields(const std::string& line, int p, int count, int& filled, bool store) const {
        if (count <= 0) return true;
        std::array<float, kFieldsPerLine> values{};
        std::vector<fmt::In> places;
        for (int i = 0; i < count; ++i) places.emplace_back(values[static_cast<std::size_t>(i)]);
        const std::string format = "(" + std::to_string(count) + "f8.0)";
        if (fmt::ReadText(line, format, std::span<const fmt::In>(places)) != fmt::Ok) return false;
        for (int i = 0; i < count; ++i)
            if (!isCountNumber(values[static_cast<std::size_t>(i)])) return false;
        for (int i = 0; store && i < count && p + i <= core::kPoints; ++i) {
            core::PATTERN(slot(), p + i) = values[static_cast<std::size_t>(i)];
            filled = std::max(filled, p + i);
        }
        return true;
    }
};

// "   1234.": the rounded count with its point. A count too wide for that
// ("9999999." is the widest) goes in exponent form, "1.2346E7", which the
// reader's fields read as well.
std::string countField(float v) {
    const std::int32_t count = lib::SaturatingNint(v);
    if (count >= -999999 && count <= 9999999) return fmt::Format("(f8.0)", {static_cast<float>(count)});
    return exponentCount(count);
}

std::string gridText(float v) { return unpaddedHeaderNumber(v, kGridWidth, kGridDecimals); }

}  // namespace

int ReadStdPattern(int slot, const std::string& name) {
    StdReader reader;
    return reader.read(slot, name);
}

int WriteStdPattern() {
    const OutputPoints p = prepareOutputGrid({core::ICUR});
    const int dataLines = (p.n + kFieldsPerLine - 1) / kFieldsPerLine;
    return writeOutputFile({"Error opening std file", "Error writing std file"}, p.n, 1 + dataLines, [&](int k) {
        if (k == 1) {
            GRIDSTOP = GRIDSTART + static_cast<float>(p.n - 1) * p.step;
            // The grid of the points written.
            const float first = p.n > 0 ? p.x.front() : GRIDSTART;
            const float last = p.n > 0 ? p.x.back() : GRIDSTOP;
            return lib::padField(gridText(first) + "," + gridText(p.step) + "," + gridText(last), kStdRecord);
        }
        std::string line;
        const int from = (k - 2) * kFieldsPerLine;
        for (int i = from; i < p.n && i < from + kFieldsPerLine; ++i)
            line += countField(p.values[0][static_cast<std::size_t>(i)]);
        return lib::padField(line, kStdRecord);
    });
}

}  // namespace files
