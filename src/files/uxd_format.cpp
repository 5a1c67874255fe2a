// Bruker uxd pattern file (".uxd"), the text form of DIFFRAC raw files.
//
//   ; comment lines                  (ignored, as is every unknown line)
//   _DATEMEASURED='04-Mar-2010 20:59:14'   the 20 characters from the second
//                                    column after "=": the quoted date and time
//   _WL1=1.540600  _WL2=1.544390  _WLRATIO=0.500000   wavelengths (Angstrom)
//                                    and the alpha2/alpha1 ratio
//   _STEPSIZE=0.020000               two-theta step, degrees
//   _STEPTIME=1.000000               seconds per step (the exposure text)
//   _START=10.000000                 first two-theta, degrees
//   _2THETACOUNTS or _2THETACPS      data block: one "angle value" pair per
//                                    line, blank or TAB separated
//   _COUNTS or _CPS                  data block: values only, several per line,
//                                    blank or comma separated (a count spelled
//                                    nan or inf reads 0 and is counted)
// Keys start in column 1, upper case, with or without blanks before "="; a
// key read twice keeps its last value. Each number runs from the first
// non-blank character after "=" to the next blank and is read whole, as
// written ("_START=10" is 10); a value that does not read keeps the previous
// one, one spelled nan or inf refuses the file. Header lines count 80
// columns, pair lines 40, a number at the cut kept whole; the first two
// numbers of a pair line are the angle and the value (a nan or inf angle
// skips the line, a non-finite value reads 0 and is counted); a blank line, the end of the file or a line beginning ";" or "_" (the
// header of the next range) ends the data, so only the first range is read.
// The grid is _START and _STEPSIZE; without _START, a pair block's first
// angle is the start, and without _STEPSIZE its mean step; a negative step is
// read rising from the lowest angle. The values are
// taken as they stand (counts, or counts per second for the CPS blocks). At
// most 19,991 points; MSTEP is the last value above 0.
// Read into column 1, the wavelengths and date become the main pattern's, the
// exposure is MSTEP x step time and the instrument "Bruker D8 Advance"; into
// another column only its grid, and its wavelength from _WL1.
// Checked on xylib's BT86_.UXD (_2THETACOUNTS, TAB separated) and mtex's
// ZnCuTi pole-figure file (16 ranges of _2THETACPS, CR LF).
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/other_formats.h"
#include "files/instrument_reader.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace {

namespace fmt = platform::fmt;

constexpr int kUxdPointLimit = 19991;
constexpr std::size_t kHeaderLength = 80;
constexpr std::size_t kPairLineLength = 40;
constexpr std::size_t kDateLength = 20;

// Lines are cut by the reader itself: 80 columns in the header, 40 on a pair
// line, a values-only line whole.
constexpr ReaderFormat kUxdFormat{"Error opening uxd file", "Nothing read from uxd file", "File Error", 0,
                                  kUxdPointLimit, PointTest::Positive};

// The column right after the "=" of a key written at column 1 with any blanks
// before the "=", or 0 when the line does not hold that key.
std::size_t valueColumn(const std::string& line, std::string_view name) {
    if (!hasKey(line, name)) return 0;
    std::size_t at = name.size();
    while (at < line.size() && line[at] == ' ') ++at;
    return at < line.size() && line[at] == '=' ? at + 2 : 0;
}

// A block key ends the header: the key alone on its line for the three added
// forms; "_2THETACOUNTS" in columns 1 to 13, whatever follows.
bool isBlockKey(const std::string& line, std::string_view key, bool exact) {
    if (!hasKey(line, key)) return false;
    return !exact || line.size() == key.size() || line[key.size()] == ' ';
}

class UxdReader : public InstrumentReader {
public:
    UxdReader() : InstrumentReader(kUxdFormat) {}

protected:
    bool readHeader() override {
        if (!readKeyLines(kHeaderLength, "Error reading uxd file", [this](const std::string& l) { return takeKey(l); }))
            return false;
        // The column's wavelength: the file's _WL1, else the current one.
        core::CWAV(slot()) = hasWl1_ ? wl1_ : core::LAMBDA1;
        return true;
    }

    void readData() override {
        std::string line;
        while (readRecord(line) == fmt::Ok) {
            if (!line.empty() && (line[0] == ';' || line[0] == '_')) return;
            if (pairs_) {
                float twoTheta = 0.0f, value = 0.0f, resolution = 0.0f;
                const PairLine pair = readPairLine(cutLine(line, kPairLineLength), twoTheta, value, resolution);
                if (pair == PairLine::End) return;
                if (pair != PairLine::Skip) storePoint(value, twoTheta, resolution, pair == PairLine::Text);
            } else {
                if (line.find_first_not_of(' ') == std::string::npos) return;
                if (!readCountsLine(line)) return;
            }
        }
    }

    void gridStartAndStep(float& cmin, float& cdif) const override {
        ReaderFrame::gridStartAndStep(cmin, cdif);  // from the angles of a pair block
        if (!pairs_ || hasStart_) cmin = core::CMIN(slot());
        if (!pairs_ || hasStep_) cdif = core::CDIF(slot());
    }

    bool gridFromAngles() const override { return pairs_ && !hasStart_ && !hasStep_; }

    void setMainPatternTexts() const override {
        ReaderFrame::setMainPatternTexts();
        setBrukerTexts(stepTime_);
    }

private:
    // Stores the value of a key line; true for the line that opens the data.
    bool takeKey(const std::string& line) {
        const bool main = slot() == 1;
        std::size_t at = 0;
        float value = 0.0f;
        if ((at = valueColumn(line, "_DATEMEASURED")) != 0) {
            if (main) core::COLLDATE = lib::fieldText(line.substr(std::min(line.size(), at), kDateLength));
        } else if ((at = valueColumn(line, "_WL1")) != 0) {
            if (readNumber(line, at, value)) {
                wl1_ = value;
                hasWl1_ = true;
                if (main) core::LAMBDA1 = value;
            }
        } else if ((at = valueColumn(line, "_WL2")) != 0) {
            if (main) readNumber(line, at, core::LAMBDA2);
        } else if ((at = valueColumn(line, "_WLRATIO")) != 0) {
            if (main) readNumber(line, at, core::ALPHA2RATIO);
        } else if ((at = valueColumn(line, "_STEPSIZE")) != 0) {
            if (readNumber(line, at, core::CDIF(slot()))) hasStep_ = true;
        } else if ((at = valueColumn(line, "_STEPTIME")) != 0) {
            readNumber(line, at, stepTime_);
        } else if ((at = valueColumn(line, "_START")) != 0) {
            if (readNumber(line, at, core::CMIN(slot()))) hasStart_ = true;
        } else if (isBlockKey(line, "_2THETACOUNTS", false) || isBlockKey(line, "_2THETACPS", true)) {
            pairs_ = true;
            return true;
        } else if (isBlockKey(line, "_COUNTS", true) || isBlockKey(line, "_CPS", true)) {
            pairs_ = false;
            return true;
        }
        return false;
    }

    // The counts of a values-only line, stored; false where a field is no
    // number (the data end there). The line is split into words at every
    // character the number cleaning drops but letters, so that a count
    // spelled nan or inf is found before the cleaning blanks it and stays a
    // point in its place (read 0 and counted); every other word is cleaned
    // and its fields read as numbers. Empty fields (",,", a comma at the end of
    // the line) are no points.
    bool readCountsLine(const std::string& line) {
        const auto inWord = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
                   c == '-' || c == '.' || c == '/';
        };
        std::string cleaned;
        std::size_t i = 0;
        while (i < line.size()) {
            if (!inWord(line[i])) {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < line.size() && inWord(line[i])) ++i;
            const std::string_view word = std::string_view(line).substr(begin, i - begin);
            if (isNonFiniteWord(word)) {
                storePoint(std::numeric_limits<float>::quiet_NaN());
                continue;
            }
            int empty = 0;
            lib::CleanNumberText(word, cleaned, empty);
            for (const std::string& field : splitNumberFields(cleaned)) {
                if (field.empty()) continue;
                float value = 0.0f;
                if (!readNumberField(field, value)) return false;
                storePoint(value);
            }
        }
        return true;
    }

    // The number from the first non-blank column at or after `at`, read whole.
    bool readNumber(const std::string& line, std::size_t at, float& value) {
        return took(readFieldValue(line, at, value));
    }

    bool pairs_ = true;
    bool hasStart_ = false;
    bool hasStep_ = false;
    bool hasWl1_ = false;
    float wl1_ = 0.0f;
    float stepTime_ = 0.0f;  // no _STEPTIME: the exposure is 0
};

}  // namespace

int ReadUxdPattern(int slot, const std::string& name) {
    UxdReader reader;
    return reader.read(slot, name);
}

}  // namespace files
