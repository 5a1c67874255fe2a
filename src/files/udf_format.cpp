// Philips udf pattern file (".udf", PC-APD): "Keyword,value,/" header lines,
// "RawScan", then the counts of an equidistant scan, eight per line.
//
//   SampleIdent,zeolite 15.3.95,/     sample name
//   DiffrType,PW3710,/                diffractometer ("Philips PW3710")
//   LabdaAlpha1, 1.54060,/            wavelengths (Angstrom) from column 13
//   LabdaAlpha2, 1.54439,/
//   RatioAlpha21, 0.50000,/           alpha2/alpha1 ratio from column 14
//   FileDateTime,15-Mar-1995  9:38,/  collection date
//   DataAngleRange,   2.0000,  69.9600,/   first and last two-theta, degrees,
//                                     two 10-column fields from column 16
//   ScanStepSize,   0.040,/           two-theta step, degrees
//   ScanStepTime,    1.00,/           seconds per step (the exposure text)
//   RawScan
//        467,     454,     384, ...   comma-separated counts, eight a line;
//                                     the last line ends with "/"
// Keywords start in column 1, case as shown, and the last occurrence wins; a
// line matching none is skipped. Texts run from after the keyword's comma to
// the ",/" that closes them (a date written with "/" stays whole); the step
// size and step time are read up to the next comma; a number that does not
// read whole keeps the previous value, one spelled nan or inf refuses the
// file. Lines count 100 columns. Data line L holds points 8(L-1)+1 on: its
// comma-separated counts, each read whole (nan, inf or one beyond 1e30 reads
// 0 and is counted on the console); the "/" closing the data ends
// them after the count in front of it ("9/" is a count); a field that does
// not read ends its line and lowers the counts read per line from then on;
// a blank line is that many points of 0. Reading stops once more than 19,990
// points are in (the rest is counted for the warning), or at a DOS
// end-of-file byte (0x1A).
// The grid is the start of DataAngleRange and ScanStepSize (a negative step
// is read rising from the lowest angle); MSTEP is the last count above 0 and
// the last angle follows from it.
// Read into column 1 the wavelengths, texts and exposure (points of the header
// range x step time) become the main pattern's, an empty sample name the file
// stem; into another column only its grid, at the current wavelength.
// Checked on xylib's ZEOLITE.UDF (PW3710, 2-69.96 step 0.04, CR LF, 0x1A).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/other_formats.h"
#include "files/instrument_reader.h"
#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace {

namespace fmt = platform::fmt;

constexpr int kUdfLineLength = 100;
constexpr int kFieldsPerLine = 8;
constexpr int kUdfPointStop = 19990;  // the data end once past this point
constexpr char kDosEndOfFile = '\x1A';

constexpr ReaderFormat kUdfFormat{"Error opening udf file", "Nothing read from udf file", "File Error",
                                  kUdfLineLength, core::kPoints, PointTest::Positive};


// The text from column `column` to the character before the ",/" that closes
// it, blank when the line has no ",/" there.
std::string closedText(const std::string& line, std::size_t column) {
    if (column > line.size()) return {};
    const std::size_t end = line.find(",/", column - 1);
    if (end == std::string::npos) return {};
    return lib::fieldText(line.substr(column - 1, end - (column - 1)));
}

// The number from column `column` up to the next comma, read whole.
NumberRead readUpToComma(const std::string& line, std::size_t column, float& value) {
    if (column > line.size()) return NumberRead::NotNumber;
    const std::size_t end = line.find(',', column - 1);
    return readWholeNumber(line.substr(column - 1, end == std::string::npos ? std::string::npos : end - (column - 1)), value);
}

class UdfReader : public InstrumentReader {
public:
    UdfReader() : InstrumentReader(kUdfFormat) {}

protected:
    bool readHeader() override {
        if (!readKeyLines(kUdfLineLength, "Error reading udf file",
                          [this](const std::string& l) { return takeKeyword(l); }))
            return false;
        if (slot() == 1) setExposure(headerPoints(), stepTime_);
        return true;
    }

    // Line L holds points 8(L-1)+1 on. The "/" closing the data ends them
    // after the count in front of it; a field that does not read ends the
    // line and lowers the fields per line from then on; a blank line is
    // that many points of 0. Past the stop point only the counts are counted.
    void readData() override {
        int fields = kFieldsPerLine;  // kept from line to line
        int n = 0;
        int inFile = 0;
        std::string line;
        for (int l = 1; readRecord(line) == fmt::Ok; ++l) {
            const std::size_t eof = line.find(kDosEndOfFile);
            if (eof != std::string::npos) {
                line = lib::fieldText(line.substr(0, eof));
                if (line.empty()) break;
            }
            const int p = kFieldsPerLine * (l - 1) + 1;
            const bool past = n > kUdfPointStop;
            bool closed = false;
            const int read = line.empty() ? fields : readCounts(line, fields, past ? 0 : p, closed);
            inFile += read;
            if (!past && read > 0) n = p + read - 1;
            if (closed || read == 0 || eof != std::string::npos) break;
            fields = std::min(fields, read);
        }
        setPointCount(n);
        countPointsInFile(inFile);
    }

    float wavelength() const override { return core::LAMBDA1; }

    void setMainPatternTexts() const override {
        ReaderFrame::setMainPatternTexts();
        if (!sample_.empty()) core::SAMPLE = sample_;
        core::DIFFRACTOMETER = lib::fitField("Philips " + core::DIFFRACTOMETER, core::kPathLength);
    }

private:
    // Stores the value of a keyword line; true for "RawScan".
    bool takeKeyword(const std::string& line) {
        const bool main = slot() == 1;
        if (main && hasKey(line, "LabdaAlpha1")) {
            took(readFieldValue(line, 13, core::LAMBDA1));
        } else if (main && hasKey(line, "LabdaAlpha2")) {
            took(readFieldValue(line, 13, core::LAMBDA2));
        } else if (main && hasKey(line, "RatioAlpha21")) {
            took(readFieldValue(line, 14, core::ALPHA2RATIO));
        } else if (hasKey(line, "DataAngleRange")) {
            float start = core::CMIN(slot()), stop = core::CMAX(slot());
            if (took(readFieldValue(line, 16, start)) && took(readFieldValue(line, line.find(',', 15) + 2, stop))) {
                core::CMIN(slot()) = start;
                core::CMAX(slot()) = stop;
            }
        } else if (hasKey(line, "ScanStepSize")) {
            took(readUpToComma(line, 14, core::CDIF(slot())));
        } else if (hasKey(line, "ScanStepTime")) {
            took(readUpToComma(line, 14, stepTime_));
        } else if (hasKey(line, "FileDateTime")) {
            if (main) core::COLLDATE = closedText(line, 14);
        } else if (hasKey(line, "SampleIdent")) {
            if (main) {
                sample_ = closedText(line, 13);
                core::SAMPLE = sample_;
            }
        } else if (hasKey(line, "DiffrType")) {
            if (main) core::DIFFRACTOMETER = closedText(line, 11);
        } else if (hasKey(line, "RawScan")) {
            return true;
        }
        return false;
    }

    // The points of the header's range, 1 + (CMAX - CMIN) / CDIF truncated;
    // 0 for a range without a usable step.
    int headerPoints() const {
        const int s = slot();
        const float points = 1.0f + (core::CMAX(s) - core::CMIN(s)) / core::CDIF(s);
        return std::isfinite(points) ? lib::SaturatingInt(points) : 0;
    }

    // The comma-separated counts of line, at most `count`, into points p on
    // (none stored for p 0); returns how many read. closed: the line ends the
    // data with its "/".
    int readCounts(const std::string& line, int count, int p, bool& closed) {
        int read = 0;
        std::size_t from = 0;
        while (read < count && !closed && from <= line.size()) {
            const std::size_t comma = line.find(',', from);
            std::string field = line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            from = comma == std::string::npos ? line.size() + 1 : comma + 1;
            const std::size_t slash = field.find('/');
            if (slash != std::string::npos) {
                field.resize(slash);
                closed = true;
                if (field.find_first_not_of(' ') == std::string::npos) break;
            }
            float v = 0.0f;
            const NumberRead r = readWholeNumber(field, v);
            if (r == NumberRead::NotNumber) break;
            const int point = p + read;
            if (p > 0 && point <= core::kPoints)
                core::PATTERN(slot(), point) = finiteCount(r == NumberRead::Number ? v : std::numeric_limits<float>::quiet_NaN());
            ++read;
        }
        return read;
    }

    std::string sample_;
    float stepTime_ = 0.0f;  // no ScanStepTime: the exposure is 0
};

}  // namespace

int ReadUdfPattern(int slot, const std::string& name) {
    UdfReader reader;
    return reader.read(slot, name);
}

}  // namespace files
