// Powder CIF pattern file (".cif"): one scan in a data block of the
// crystallographic information file format.
//
//   _diffrn_radiation_wavelength  1.54060     wavelength, Angstrom
//   _pd_meas_2theta_range_min     10.00000    two-theta of the first intensity
//   _pd_meas_2theta_range_max     80.00000    of the last (the reader computes it)
//   _pd_meas_2theta_range_inc     0.02000     step, degrees
//   loop_
//     _pd_meas_intensity_total                intensity column of the scan loop
//        1234.0                               one loop packet per point
// The reader takes these keys and the processed range
// (`_pd_proc_2theta_range_min`, `_max`, `_inc`) at any indentation, when a
// value follows the tag on its line (a tag inside a loop, as a looped
// wavelength, has none and is passed over); a key given twice takes its last
// value. Values are read whole, as written ("5" is 5); esds are dropped
// ("0.05(1)" is 0.05); a value spelled nan or inf refuses the file.
// The intensities are the column `_pd_meas_counts_total`,
// `_pd_meas_intensity_total` or `_pd_proc_intensity_total` (in that order of
// preference) of the first loop holding one of them, from the first line
// after the loop's tags: "119(17)" reads 119, "." or "?" reads 0 (as does
// nan or inf, counted in a console line), and in a
// loop of that one column a blank line is an intensity of 0. The data end at
// the end of the file, at a line beginning with "_", "#", ";" or a CIF
// keyword (loop_, data_, save_, global_, stop_), or at an intensity that is
// not a number. When the loop holds the angles (`_pd_meas_2theta_scan`,
// `_pd_meas_angle_2theta` or `_pd_proc_2theta_corrected`), they give the
// grid: the first angle and the mean step to MSTEP (angles off that grid put
// the intensities on an even one). Without them the measured range gives the
// grid of measured intensities, the processed range that of
// `_pd_proc_intensity_total` (a negative increment is read rising from the
// lowest angle); a missing key leaves the slot's value as it was.
// Text fields between ";" lines are skipped. At most 19,991 intensities;
// MSTEP is the last positive one. Read into column 1, the wavelength becomes
// LAMBDA1 and LAMBDA2 (no alpha2 component); into another column only CWAV.
// Checked on a GSAS2CIF file (ALUMINA, four-column loop, values far right of
// their tags, "119(17)" counts) and a COD entry (1517474, range tags in
// alphabetical order, "5540(160)" counts).
//
// The writer names its data block after the file (base name, no extension)
// and states the grid of the intensities it writes (first and last
// two-theta, the output step) with 5 decimals, more where 5 would round them,
// and ends with the point count and an end line; every line is padded to 260
// columns.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/header_numbers.h"
#include "files/other_formats.h"
#include "files/output_grid.h"
#include "files/reader_frame.h"
#include "files/state.h"
#include "lib/number_format.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

constexpr int kCifPointLimit = 19991;
constexpr std::size_t kCifRecord = 260;  // written lines are padded to this
constexpr std::size_t kCifBlockName = 75;  // characters of a data block name after "data_"
constexpr int kHeaderWidth = 10, kHeaderDecimals = 5;

constexpr ReaderFormat kCifFormat{"Error opening cif", "Nothing read from cif", "File Error",
                                  0 /* whole lines: loops run wide */, kCifPointLimit, PointTest::Positive};

constexpr const char* kWavelengthTag = "_diffrn_radiation_wavelength";
constexpr const char* kMinTag = "_pd_meas_2theta_range_min";
constexpr const char* kMaxTag = "_pd_meas_2theta_range_max";
constexpr const char* kIncTag = "_pd_meas_2theta_range_inc";
constexpr const char* kProcMinTag = "_pd_proc_2theta_range_min";
constexpr const char* kProcMaxTag = "_pd_proc_2theta_range_max";
constexpr const char* kProcIncTag = "_pd_proc_2theta_range_inc";
constexpr const char* kProcIntensityTag = "_pd_proc_intensity_total";
constexpr std::array<const char*, 3> kIntensityTags = {"_pd_meas_counts_total", "_pd_meas_intensity_total",
                                                       kProcIntensityTag};
constexpr std::array<const char*, 3> kAngleTags = {"_pd_meas_2theta_scan", "_pd_meas_angle_2theta",
                                                   "_pd_proc_2theta_corrected"};

struct Token {
    std::string text;
    std::size_t column;  // 1-based column of its first character
};

// The words of a CIF line: blank-separated, quoted texts whole, nothing after
// a "#" that starts a word.
std::vector<Token> tokens(const std::string& line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        const std::size_t start = i;
        if (line[i] == '\'' || line[i] == '"') {
            const char quote = line[i++];
            while (i < line.size() && !(line[i] == quote && (i + 1 == line.size() || line[i + 1] == ' ' ||
                                                              line[i + 1] == '\t')))
                ++i;
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
        out.push_back({line.substr(start, i - start), start + 1});
    }
    return out;
}

std::string lowered(const std::string& word) {
    std::string w = word;
    lib::LowcaseString(w);
    return w;
}

bool isLoop(const std::string& word) { return lowered(word) == "loop_"; }

bool isKeyword(const std::string& word) {
    const std::string w = lowered(word);
    return w == "loop_" || w == "stop_" || w == "global_" || w.rfind("data_", 0) == 0 || w.rfind("save_", 0) == 0;
}

// "119(17)" without its esd.
std::string withoutEsd(const std::string& word) {
    const std::size_t open = word.find('(');
    if (open == std::string::npos || word.back() != ')') return word;
    return word.substr(0, open);
}

// A number as written, at face value.
std::optional<float> faceValue(const std::string& text) {
    float v = 0.0f;
    if (readWholeNumber(text, v) != NumberRead::Number) return std::nullopt;
    return v;
}

// One range of the scan, as its three tags give it.
struct ScanRange {
    std::optional<float> min, max, inc;
};

// An intensity of the loop: "." and "?" (no value) read 0; one spelled nan
// or inf is NaN, which the reader frame stores as 0 and counts.
std::optional<float> intensityValue(const std::string& word) {
    if (word == "." || word == "?") return 0.0f;
    float v = 0.0f;
    const NumberRead read = readWholeNumber(withoutEsd(word), v);
    if (read == NumberRead::NotFinite) return std::numeric_limits<float>::quiet_NaN();
    if (read != NumberRead::Number) return std::nullopt;
    return v;
}

template <std::size_t N>
int tagIndex(const std::vector<std::string>& tags, const std::array<const char*, N>& wanted) {
    for (const char* w : wanted) {
        const auto it = std::find(tags.begin(), tags.end(), w);
        if (it != tags.end()) return static_cast<int>(it - tags.begin());
    }
    return -1;
}

class CifReader : public ReaderFrame {
public:
    CifReader() : ReaderFrame(kCifFormat) {}

protected:
    bool readHeader() override {
        std::string line;
        bool inText = false;
        bool pending = false;  // `line` already read, not yet looked at
        for (;;) {
            if (!pending && readRecord(line) != fmt::Ok) {
                readError("Error reading cif");
                return false;
            }
            pending = false;
            if (!line.empty() && line[0] == ';') {
                inText = !inText;
                continue;
            }
            if (inText) continue;
            const std::vector<Token> words = tokens(line);
            if (words.empty()) continue;
            const bool loop = isLoop(words[0].text);
            if (loop || (words.size() == 1 && isIntensityTag(words[0].text))) {
                // The loop's tags, then its first data line.
                std::vector<std::string> tags;
                for (std::size_t w = loop ? 1 : 0; w < words.size(); ++w) tags.push_back(words[w].text);
                for (;;) {
                    if (readRecord(line) != fmt::Ok) {
                        readError("Error reading cif");
                        return false;
                    }
                    const std::vector<Token> more = tokens(line);
                    if (more.empty()) continue;
                    // A line of tags only goes on with the list; a tag with a value ends it.
                    const bool tagsOnly = std::all_of(more.begin(), more.end(),
                                                      [](const Token& t) { return t.text[0] == '_'; });
                    if (!tagsOnly) break;
                    for (const Token& t : more) tags.push_back(t.text);
                }
                if (tagIndex(tags, kIntensityTags) >= 0) {
                    columns_ = static_cast<int>(tags.size());
                    intensityColumn_ = tagIndex(tags, kIntensityTags);
                    processed_ = tags[static_cast<std::size_t>(intensityColumn_)] == kProcIntensityTag;
                    angleColumn_ = tagIndex(tags, kAngleTags);
                    firstLine_ = line;
                    return true;
                }
                pending = true;  // the line after a loop's tags may be anything
                continue;
            }
            if (words.size() >= 2 && !readKey(words)) {
                readError("Error reading cif");
                return false;
            }
        }
    }

    void readData() override {
        std::string line = firstLine_;
        std::vector<std::string> packet;
        bool more = true;
        while (more) {
            more = readLine(line, packet);
            if (more) more = readRecord(line) == fmt::Ok;
        }
    }

    // The loop's own angles where it has them; else the range of the
    // intensities' kind (measured or processed), or the slot's grid as it was.
    void gridStartAndStep(float& cmin, float& cdif) const override {
        if (angleColumn_ >= 0) {
            ReaderFrame::gridStartAndStep(cmin, cdif);
            return;
        }
        const ScanRange& range = processed_ ? procRange_ : measRange_;
        cmin = range.min.value_or(core::CMIN(slot()));
        cdif = range.inc.value_or(core::CDIF(slot()));
    }

    bool gridFromAngles() const override { return angleColumn_ >= 0; }

    float wavelength() const override { return core::CWAV(slot()); }

    void setMainWavelengths() const override {
        core::LAMBDA1 = core::CWAV(1);
        core::LAMBDA2 = core::CWAV(1);
        core::ALPHA2RATIO = 0.0f;
    }

private:
    static bool isIntensityTag(const std::string& word) {
        return std::find_if(kIntensityTags.begin(), kIntensityTags.end(),
                            [&](const char* t) { return word == t; }) != kIntensityTags.end();
    }

    // A key's value, read as written; false for one spelled nan or inf.
    bool readKey(const std::vector<Token>& words) {
        const std::string& tag = words[0].text;
        const int s = slot();
        float v = 0.0f;
        const bool wavelength = tag == kWavelengthTag;
        ScanRange* range = nullptr;
        std::optional<float> ScanRange::*field = nullptr;
        for (const auto& [name, r, f] : {std::tuple{kMinTag, &measRange_, &ScanRange::min},
                                         std::tuple{kMaxTag, &measRange_, &ScanRange::max},
                                         std::tuple{kIncTag, &measRange_, &ScanRange::inc},
                                         std::tuple{kProcMinTag, &procRange_, &ScanRange::min},
                                         std::tuple{kProcMaxTag, &procRange_, &ScanRange::max},
                                         std::tuple{kProcIncTag, &procRange_, &ScanRange::inc}}) {
            if (tag == name) {
                range = r;
                field = f;
            }
        }
        if (!wavelength && range == nullptr) return true;
        const NumberRead read = readWholeNumber(withoutEsd(words[1].text), v);
        if (read == NumberRead::NotFinite) return false;
        if (read != NumberRead::Number) return true;
        if (range != nullptr) {
            (*range).*field = v;
            return true;
        }
        core::CWAV(s) = v;
        if (s == 1) {
            core::LAMBDA1 = v;
            core::LAMBDA2 = v;
            core::ALPHA2RATIO = 0.0f;
        }
        return true;
    }

    // One data line; false when the data end here.
    bool readLine(const std::string& line, std::vector<std::string>& packet) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            // A blank line in a loop of one column is an intensity of 0.
            if (columns_ == 1) storePoint(0.0f);
            return true;
        }
        const char c = line[first];
        if (c == '_' || c == '#' || c == ';') return false;
        for (const Token& t : tokens(line)) {
            if (packet.empty() && isKeyword(t.text)) return false;
            packet.push_back(t.text);
            if (static_cast<int>(packet.size()) < columns_) continue;
            const auto intensity = intensityValue(packet[static_cast<std::size_t>(intensityColumn_)]);
            if (!intensity) return false;
            float angle = 0.0f, resolution = 0.0f;
            if (angleColumn_ >= 0) {
                const std::string text = withoutEsd(packet[static_cast<std::size_t>(angleColumn_)]);
                angle = faceValue(text).value_or(0.0f);
                resolution = printedResolution(text);
            }
            packet.clear();
            storePoint(*intensity, angle, resolution);
        }
        return true;
    }

    int columns_ = 1;
    int intensityColumn_ = 0;
    int angleColumn_ = -1;
    bool processed_ = false;  // the intensities are _pd_proc_intensity_total
    ScanRange measRange_, procRange_;
    std::string firstLine_;
};

std::string headerValue(float v) { return headerNumber(v, kHeaderWidth, kHeaderDecimals); }

// The data block's name: the output file's base name without its extension,
// a blank (or any byte outside printable ASCII) as "_", cut to the 75
// characters a CIF 1.1 block name may have, so that every CIF reader takes it.
std::string dataBlockName(const std::string& path) {
    std::string name = lib::fieldText(path);
    const std::size_t sep = lib::lastPathSeparator(name);
    if (sep != std::string::npos) name.erase(0, sep + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u >= 127) c = '_';
    }
    if (name.size() > kCifBlockName) name.resize(kCifBlockName);
    return name;
}

}  // namespace

int ReadCifPattern(int slot, const std::string& name) {
    CifReader reader;
    return reader.read(slot, name);
}

int WritePowderCif() {
    const int icur = core::ICUR;
    const int column = shownPatternColumn();
    GRIDSTART -= 0.5f * core::CDIF(icur);
    const OutputPoints p = prepareOutputGrid({column});
    const int n = p.n;
    // The grid of the intensities written.
    const float first = n > 0 ? p.x.front() : GRIDSTART + 0.5f * core::CDIF(icur);
    const float last = n > 0 ? p.x.back() : GRIDSTOP;
    const std::array<std::string, 10> head = {
        "# Powder CIF created by SARDELO",
        "data_" + dataBlockName(core::OUTFILE(icur)),
        std::string(kWavelengthTag) + " " + headerValue(core::CWAV(1)),
        "# Scan information data",
        std::string(kMinTag) + " " + headerValue(first),
        std::string(kMaxTag) + " " + headerValue(last),
        std::string(kIncTag) + " " + headerValue(p.step),
        "# 2-Theta scan data",
        "loop_",
        "  _pd_meas_intensity_total"};
    const int headLines = static_cast<int>(head.size());
    return writeOutputFile({"Error opening cif", "Error writing cif"}, n, headLines + n + 2, [&](int k) {
        std::string line;
        if (k <= headLines)
            line = head[static_cast<std::size_t>(k - 1)];
        else if (k <= headLines + n)
            line = fmt::Format("(f15.1)", {p.values[0][static_cast<std::size_t>(k - headLines - 1)]});
        else if (k == headLines + n + 1)
            line = "_pd_meas_number_of_points " + lib::FormatInteger(n, 10, 0);
        else
            line = "#--eof--eof--eof--eof--eof--eof--#";
        return lib::padField(line, kCifRecord);
    });
}

}  // namespace files
