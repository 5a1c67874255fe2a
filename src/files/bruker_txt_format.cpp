// Bruker txt export (".txt", DIFFRAC's "Save as text": ";RAW4.00" and the
// like), an INI-style header of Key=value lines, then "[Data]", a heading
// line ("Angle, PSD,") and one "angle, count" line per point.
//
//   Date=05/21/2024          mm/dd/yyyy in columns 6-15
//   Time=09:06:51            the first Time= line: time of day (columns 6-13)
//   Time=103.95              the second Time= line: seconds per step, free
//                            form (the exposure text); later ones ignored
//   Alpha1=  Alpha2=         wavelengths, Angstrom, 10-column fields
//   AlphaRatio=              alpha2/alpha1 ratio
//   AlphaAverage=            the column's wavelength
//   Increment=0.020459       two-theta step, degrees
//   NumberOfCompleteData=    a 6-column point count, replaced by the data's
//   Start=15                 first two-theta, free form
// Keys start in column 1, case as shown; the last occurrence wins. Every
// value is read whole, as written ("Increment=2" is 2); a value that does not
// read keeps the previous one, one spelled nan or inf refuses the file.
// Header lines count 80 columns, data lines 40, a number at the cut kept whole. Angle and count may be separated by a comma,
// blanks or a TAB; the count may have decimals or an exponent ("1.3418e+006");
// the angle is not used, the grid is Start and Increment (a negative one
// read rising from the lowest angle). A blank data line is
// a point of count 0; a line that does not read ends the data. At most 20,000
// points; MSTEP is the last count above 0.
// Read into column 1, the wavelengths become the main pattern's, the date
// "yyyy-mm-dd   hh:mm:ss", the exposure MSTEP x step time and the instrument
// "Bruker D8 Advance"; into another column only its grid and AlphaAverage.
// Checked on the GaAs export of RSOS-262506 (3178 points, comma separated,
// counts above 10^6 in exponent form).
#include <cstddef>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/other_formats.h"
#include "files/instrument_reader.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace {

namespace fmt = platform::fmt;

constexpr std::size_t kHeaderLength = 80;
constexpr std::size_t kDataLength = 40;

constexpr ReaderFormat kTxtFormat{"Error opening txt file", "Nothing read from txt file", "File Error", 0,
                                  core::kPoints, PointTest::Positive};

// Columns first..last of line (counted from 1), without trailing blanks.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
    if (first > line.size()) return {};
    return lib::fieldText(line.substr(first - 1, last - first + 1));
}

class BrukerTxtReader : public InstrumentReader {
public:
    BrukerTxtReader() : InstrumentReader(kTxtFormat) {}

protected:
    bool readHeader() override {
        if (!readKeyLines(kHeaderLength, "Error reading txt file", [this](const std::string& l) { return takeKey(l); }))
            return false;
        std::string line;
        // The heading line after "[Data]" is no point.
        if (readRecord(line) != fmt::Ok) {
            readError("Error reading txt file");
            return false;
        }
        return true;
    }

    void readData() override {
        std::string line;
        while (readRecord(line) == fmt::Ok) {
            line = cutLine(line, kDataLength);
            const std::vector<std::string> fields = splitNumberFields(line);
            float twoTheta = 0.0f, count = 0.0f;
            if (!fields.empty() && !readNumberField(fields[0], twoTheta)) return;
            if (fields.size() > 1 && !readCountField(fields[1], count)) return;
            storePoint(count, twoTheta);
        }
    }

    void setMainPatternTexts() const override {
        ReaderFrame::setMainPatternTexts();
        if (hasDate_) core::COLLDATE = lib::fieldText(year_ + "-" + month_ + "-" + day_ + "   " + time_);
        setBrukerTexts(stepTime_);
    }

private:
    // Stores the value of a key line; true for "[Data]".
    bool takeKey(const std::string& line) {
        const bool main = slot() == 1;
        if (hasKey(line, "Date=")) {
            month_ = columns(line, 6, 7);
            day_ = columns(line, 9, 10);
            year_ = columns(line, 12, 15);
            hasDate_ = true;
        } else if (hasKey(line, "Time=") && timeLines_ == 0) {
            time_ = columns(line, 6, 13);
            timeLines_ = 1;
        } else if (hasKey(line, "Time=") && timeLines_ == 1) {
            took(readFreeValue(columns(line, 6, line.size()), stepTime_));
            timeLines_ = 2;
        } else if (hasKey(line, "Alpha1=")) {
            if (main) took(readFieldValue(line, 8, core::LAMBDA1));
        } else if (hasKey(line, "Alpha2=")) {
            if (main) took(readFieldValue(line, 8, core::LAMBDA2));
        } else if (hasKey(line, "AlphaRatio=")) {
            if (main) took(readFieldValue(line, 12, core::ALPHA2RATIO));
        } else if (hasKey(line, "AlphaAverage=")) {
            took(readFieldValue(line, 14, core::CWAV(slot())));
        } else if (hasKey(line, "Increment=")) {
            took(readFieldValue(line, 11, core::CDIF(slot())));
        } else if (hasKey(line, "NumberOfCompleteData=")) {
            took(readFieldValue(line, 22, core::MSTEP(slot())));
        } else if (hasKey(line, "Start=")) {
            took(readFreeValue(columns(line, 7, line.size()), core::CMIN(slot())));
        } else if (hasKey(line, "[Data]")) {
            return true;
        }
        return false;
    }

    std::string month_, day_, year_, time_;
    bool hasDate_ = false;  // without a Date= line COLLDATE stays
    int timeLines_ = 0;
    float stepTime_ = 0.0f;  // no second Time= line: the exposure is 0
};

}  // namespace

int ReadBrukerTxtPattern(int slot, const std::string& name) {
    BrukerTxtReader reader;
    return reader.read(slot, name);
}

}  // namespace files
