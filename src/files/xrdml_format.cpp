// Philips/PANalytical xrdml pattern file (".xrdml", XRDML 1.x and 2.x), an
// XML file read as lines of text, element by element, not as a tree:
//
//   <kAlpha1 unit="Angstrom">1.5405980</kAlpha1>        wavelengths, Angstrom
//   <kAlpha2 unit="Angstrom">1.5444260</kAlpha2>
//   <ratioKAlpha2KAlpha1>0.5000</ratioKAlpha2KAlpha1>    alpha2/alpha1 ratio
//   <endTimeStamp>2008-03-26T13:41:51+01:00</endTimeStamp>   collection date
//   <positions axis="2Theta" unit="deg">                 the scan's grid:
//     <startPosition>10.00</startPosition>                 first and last
//     <endPosition>80.00</endPosition>                     two-theta, degrees
//   </positions>
//   <commonCountingTime unit="seconds">0.440</commonCountingTime>
//   <intensities unit="counts">8 11 6 ...</intensities>  the values, one
//                                 line; <counts> in files from XRDML 2.0 on
// Start and end come only from the positions element of the 2Theta axis (the
// Omega, Phi, ... positions are skipped); the values are those of the first
// scan, single blanks between them, two blanks in a row a point of 0, each
// value read whole; a value that is not a number (nan, inf, text, beyond
// 1e30) ends the list, with a console line naming its place.
// The step is (end - start) / (number of values - 1), counted over the whole
// list, so that at most 20,000 values are kept and every one of them keeps its
// angle; a start above the end (a scan downwards) is read rising. A UTF-8 byte-order mark, CR LF line ends and lines of any length are
// accepted. A file without intensities, without 2Theta start and end, or with
// a single value gives "Nothing read from xrdml file".
// Read into column 1, the wavelengths and the date (the time stamp with its
// zone dropped, "2008-03-26 13:41:51") become the main pattern's, the exposure
// MSTEP x counting time, the instrument "Philips PW 3710" and the sample name
// the file stem; into another column only its grid, at the current wavelength.
// Checked on xylib's empyrean.xrdml (1.5), PeakPo's feooh.xrdml (1.7, 7822
// values) and an Empyrean XRDML 2.1 file with <counts>.
#include <cstddef>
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

constexpr std::size_t kDateCharacter = 10;  // the "T" between date and time, from 0

constexpr ReaderFormat kXrdmlFormat{"Error opening xrdml file", "Nothing read from xrdml file", "File Error", 0,
                                    core::kPoints, PointTest::Any};

// The element name at `at` (just after "<") is `name`, followed by a blank,
// ">" or "/" (ratioKAlpha2 stands for ratioKAlpha2KAlpha1: a prefix).
bool isElement(std::string_view line, std::size_t at, std::string_view name, bool prefix = false) {
    if (line.substr(at, name.size()) != name) return false;
    if (prefix) return true;
    const std::size_t next = at + name.size();
    return next >= line.size() || line[next] == ' ' || line[next] == '>' || line[next] == '/';
}

// The value of attribute `name` in the tag starting at `at`, blank when absent.
std::string attribute(std::string_view line, std::size_t at, std::string_view name) {
    const std::size_t close = line.find('>', at);
    const std::string_view tag = line.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at);
    for (std::size_t p = tag.find(name); p != std::string_view::npos; p = tag.find(name, p + 1)) {
        std::size_t q = p + name.size();
        if (p == 0 || tag[p - 1] != ' ') continue;
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (q >= tag.size() || tag[q] != '=') continue;
        ++q;
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        const std::size_t end = tag.find(tag[q], q + 1);
        if (end == std::string_view::npos) return {};
        return std::string(tag.substr(q + 1, end - q - 1));
    }
    return {};
}

// The text between the ">" that ends the tag at `at` and the next "</".
std::string_view elementText(std::string_view line, std::size_t at) {
    const std::size_t open = line.find('>', at);
    if (open == std::string_view::npos) return {};
    const std::size_t close = line.find("</", open + 1);
    return line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

// The time stamp without its zone ("Z" or "+hh:mm"), "T" replaced by a blank.
std::string collectionDate(std::string_view stamp) {
    std::string text = lib::fieldText(std::string(stamp));
    lib::LeftJustify(text);
    const std::size_t n = text.size();
    if (n > 0 && text[n - 1] == 'Z') {
        text.pop_back();
    } else if (n >= 6 && (text[n - 6] == '+' || text[n - 6] == '-') && text[n - 3] == ':') {
        text.resize(n - 6);
    }
    if (text.size() > kDateCharacter && text[kDateCharacter] == 'T') text[kDateCharacter] = ' ';
    return lib::fitField(text, core::kPathLength);
}

class XrdmlReader : public InstrumentReader {
public:
    XrdmlReader() : InstrumentReader(kXrdmlFormat) {}

protected:
    void readData() override {
        std::string line;
        while (!listRead_ && readRecord(line) == fmt::Ok) {
            for (std::size_t p = line.find('<'); p != std::string::npos && !listRead_; p = line.find('<', p + 1))
                takeElement(line, p + 1);
        }
        // No grid without the scan's two-theta range.
        setPointCount(hasStart_ && hasEnd_ ? kept_ : 0);
        // A list past the column: the warning counts what the file held.
        if (hasStart_ && hasEnd_ && kept_ >= core::kPoints) countPointsInFile(values_);
    }

    void gridStartAndStep(float& cmin, float& cdif) const override {
        cmin = core::CMIN(slot());
        cdif = (core::CMAX(slot()) - core::CMIN(slot())) / static_cast<float>(values_ - 1);
    }

    float wavelength() const override { return core::LAMBDA1; }

    void setMainPatternTexts() const override {
        ReaderFrame::setMainPatternTexts();
        core::DIFFRACTOMETER = "Philips PW 3710";
        setExposure(core::MSTEP(1), countingTime_);
    }

private:
    void takeElement(std::string_view line, std::size_t at) {
        const bool main = slot() == 1;
        if (main && isElement(line, at, "endTimeStamp")) {
            core::COLLDATE = collectionDate(elementText(line, at));
        } else if (main && isElement(line, at, "kAlpha1")) {
            took(readFreeValue(elementText(line, at), core::LAMBDA1));
        } else if (main && isElement(line, at, "kAlpha2")) {
            took(readFreeValue(elementText(line, at), core::LAMBDA2));
        } else if (main && isElement(line, at, "ratioKAlpha2", true)) {
            took(readFreeValue(elementText(line, at), core::ALPHA2RATIO));
        } else if (main && isElement(line, at, "commonCountingTime")) {
            took(readFreeValue(elementText(line, at), countingTime_));
        } else if (isElement(line, at, "positions")) {
            inTwoTheta_ = attribute(line, at, "axis") == "2Theta";
        } else if (isElement(line, at, "/positions")) {
            inTwoTheta_ = false;
        } else if (inTwoTheta_ && isElement(line, at, "startPosition")) {
            if (took(readFreeValue(elementText(line, at), core::CMIN(slot())))) hasStart_ = true;
        } else if (inTwoTheta_ && isElement(line, at, "endPosition")) {
            if (took(readFreeValue(elementText(line, at), core::CMAX(slot())))) hasEnd_ = true;
        } else if (isElement(line, at, "intensities") || isElement(line, at, "counts")) {
            readList(line, at);
            listRead_ = true;
        }
    }

    // The values after the tag's ">" up to the next "<" or the end of the
    // line. Each token starts at the blank that ended the one before (the
    // first right after ">") and runs to the next blank or "<", read whole;
    // a blank token is a point of 0. values_ counts the list up to
    // its last non-blank token, kept_ the points stored before an unreadable
    // token or the column's end.
    void readList(std::string_view line, std::size_t at) {
        const std::size_t open = line.find('>', at);
        if (open == std::string_view::npos) return;
        const std::size_t length = line.size();
        bool readable = true;
        int k = 0;
        for (std::size_t s = open + 1; s < length;) {
            std::size_t j = s + 1;
            while (j < length && line[j] != ' ' && line[j] != '<') ++j;
            const std::string_view token = line.substr(s, j - s);
            ++k;
            if (token.find_first_not_of(' ') != std::string_view::npos) {
                values_ = k;
                float value = 0.0f;
                if (readable && k <= core::kPoints) {
                    if (readNumberField(token, value) && isCountNumber(value)) {
                        core::PATTERN(slot(), k) = value;
                        kept_ = k;
                    } else {
                        readable = false;
                        stopAtNonNumber("at value " + std::to_string(k) + " of line " + std::to_string(lineNumber()),
                                        kept_);
                    }
                } else {
                    readable = false;
                }
            }
            if (j >= length || line[j] == '<') break;
            s = j;
        }
    }

    bool inTwoTheta_ = false;
    bool hasStart_ = false;
    bool hasEnd_ = false;
    bool listRead_ = false;  // the first scan's list: later scans are not read
    int values_ = 0;
    int kept_ = 0;
    float countingTime_ = 0.0f;  // no commonCountingTime: the exposure is 0
};

}  // namespace

int ReadXrdmlPattern(int slot, const std::string& name) {
    XrdmlReader reader;
    return reader.read(slot, name);
}

}  // namespace files
