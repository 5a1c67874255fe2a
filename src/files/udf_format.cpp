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
//        467,     454,     384, ...   counts in 9-column fields, each closed
//                                     by a comma; the last line ends with "/"
// Keywords start in column 1, case as shown, and the last occurrence wins; a
// line matching none is skipped. Texts run from after the keyword's comma to
// the ",/" that closes them (a date written with "/" stays whole); the step
// size and step time are read up to the next comma; a number that does not
// read keeps the previous value. Lines count 100 columns. Data line L holds
// points 8(L-1)+1 on; a field that does not read (the closing "/") lowers the
// number of fields read per line from then on, so a short last line gives the
// counts in front of its "/"; a blank line is eight points of 0. Reading stops
// once more than 19,990 points are in, or at a DOS end-of-file byte (0x1A).
// The grid is the start of DataAngleRange and ScanStepSize; MSTEP is the last
// count above 0 and the last angle follows from it.
// Read into column 1 the wavelengths, texts and exposure (points of the header
// range x step time) become the main pattern's, an empty sample name the file
// stem; into another column only its grid, at the current wavelength.
// Checked on xylib's ZEOLITE.UDF (PW3710, 2-69.96 step 0.04, CR LF, 0x1A).
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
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
constexpr int kFieldRetries = 6;     // fewer fields tried before the single one
constexpr int kUdfPointStop = 19990;  // the data end once past this point
constexpr char kDosEndOfFile = '\x1A';

constexpr ReaderFormat kUdfFormat{"Error opening udf file", "Nothing read from udf file", "File Error",
                                  kUdfLineLength, core::kPoints, PointTest::Positive};

// "(1f9.0)" to "(8f9.0)": the first c counts of a data line.
constexpr std::array<const char*, kFieldsPerLine> kCountFormats = {
    "(1f9.0)", "(2f9.0)", "(3f9.0)", "(4f9.0)", "(5f9.0)", "(6f9.0)", "(7f9.0)", "(8f9.0)"};

// The text from column `column` to the character before the ",/" that closes
// it, blank when the line has no ",/" there.
std::string closedText(const std::string& line, std::size_t column) {
    if (column > line.size()) return {};
    const std::size_t end = line.find(",/", column - 1);
    if (end == std::string::npos) return {};
    return lib::fieldText(line.substr(column - 1, end - (column - 1)));
}

// The number from column `column` up to the next comma; value changes only
// when it reads.
bool readUpToComma(const std::string& line, std::size_t column, float& value) {
    if (column > line.size()) return false;
    const std::size_t end = line.find(',', column - 1);
    const std::string field = line.substr(column - 1, end == std::string::npos ? std::string::npos : end - (column - 1));
    if (field.find_first_not_of(' ') == std::string::npos) return false;
    return readNumberField(field, value);
}

class UdfReader : public InstrumentReader {
public:
    UdfReader() : InstrumentReader(kUdfFormat) {}

protected:
    bool readHeader() override {
        std::string line;
        do {
            if (readRecord(line) != fmt::Ok) {
                readError("Error reading udf file");
                return false;
            }
        } while (!takeKeyword(line));
        if (slot() == 1) setExposure(headerPoints(), stepTime_);
        return true;
    }

    void readData() override {
        int fields = kFieldsPerLine;  // kept from line to line
        int n = 0;
        std::string line;
        for (int l = 1; readRecord(line) == fmt::Ok; ++l) {
            const std::size_t eof = line.find(kDosEndOfFile);
            if (eof != std::string::npos) {
                line = lib::fieldText(line.substr(0, eof));
                if (line.empty()) break;
            }
            const int p = kFieldsPerLine * (l - 1) + 1;
            bool read = readCounts(line, fields, p);
            for (int retry = 0; !read && retry < kFieldRetries; ++retry) read = readCounts(line, --fields, p);
            if (!read) {
                --fields;
                if (!readCounts(line, 1, p)) {
                    n = p + fields - 1;
                    break;
                }
            }
            n = p + fields - 1;
            if (n > kUdfPointStop || eof != std::string::npos) break;
        }
        setPointCount(n);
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
        float start = 0.0f, stop = 0.0f;
        if (main && hasKey(line, "LabdaAlpha1")) {
            readFieldValue(line, 13, "(f10.0)", core::LAMBDA1);
        } else if (main && hasKey(line, "LabdaAlpha2")) {
            readFieldValue(line, 13, "(f10.0)", core::LAMBDA2);
        } else if (main && hasKey(line, "RatioAlpha21")) {
            readFieldValue(line, 14, "(f10.0)", core::ALPHA2RATIO);
        } else if (hasKey(line, "DataAngleRange")) {
            if (line.size() > 15 && fmt::ReadText(std::string_view(line).substr(15), "(2f10.0)", {start, stop}) == fmt::Ok &&
                std::isfinite(start) && std::isfinite(stop)) {
                core::CMIN(slot()) = start;
                core::CMAX(slot()) = stop;
            }
        } else if (hasKey(line, "ScanStepSize")) {
            readUpToComma(line, 14, core::CDIF(slot()));
        } else if (hasKey(line, "ScanStepTime")) {
            readUpToComma(line, 14, stepTime_);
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

    // The first `count` fields of line into points p on; nothing is stored
    // when the read fails. No field at all reads as a success.
    bool readCounts(const std::string& line, int count, int p) const {
        if (count <= 0) return true;
        std::array<float, kFieldsPerLine> counts{};
        std::array<fmt::In, kFieldsPerLine> places = {counts[0], counts[1], counts[2], counts[3],
                                                      counts[4], counts[5], counts[6], counts[7]};
        const auto used = static_cast<std::size_t>(count);
        if (fmt::ReadText(line, kCountFormats[used - 1], std::span<const fmt::In>(places.data(), used)) != fmt::Ok)
            return false;
        for (std::size_t f = 0; f < used; ++f) {
            const int point = p + static_cast<int>(f);
            if (point <= core::kPoints) core::PATTERN(slot(), point) = std::isfinite(counts[f]) ? counts[f] : 0.0f;
        }
        return true;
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
