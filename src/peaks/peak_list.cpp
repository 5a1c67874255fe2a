#include "peaks/peak_list.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/state.h"
#include "lib/convert.h"
#include "lib/laue.h"
#include "lib/number_items.h"
#include "lib/separated_field.h"
#include "lib/strings.h"
#include "peaks/peak_list_runs.h"
#include "peaks/peak_list_edit.h"
#include "platform/fmtio.h"

namespace peaks {

namespace fmt = platform::fmt;

namespace {

constexpr int kPeakFileUnit = 31;
// A line is (f9.3,f10.1,4f9.4,4i5); the reader separates its numbers at
// blanks, so a real that would fill its field goes in exponent form.
struct RealFieldShape {
    int width, decimals;
};
constexpr int kLineReals = 6;
constexpr RealFieldShape kRealFields[kLineReals] = {{9, 3}, {10, 1}, {9, 4}, {9, 4}, {9, 4}, {9, 4}};
constexpr const char* kIndexFormat = "(4i5)";
// Fields as wide as a whole line: a comma ends each one, so no number is ever
// cut, and without a point a number is whole (no implied decimals).
constexpr const char* kReadFormat = "(6f260.0,4i260)";
constexpr float kLowestTwoTheta = 0.0f;  // a peak line's first value lies above
constexpr float kHighestTwoTheta = 180.0f;  // and at most here
constexpr int kLowestIndex = -100;
constexpr int kHighestIndex = 99;

bool indexInRange(int v) {
    return v >= kLowestIndex && v <= kHighestIndex;
}

// Whether each of the first ten items of a line is a number; text after the
// tenth number (a label) is no value and is left to the cleaning.
bool valuesAreNumbers(const std::string& line) {
    constexpr std::size_t kLineValues = 10;
    return lib::FirstItemsAreNumbers(line.substr(0, kPeakFileLineLength), kLineValues);
}

}  // namespace

std::string PeakFileLine(int i) {
    int h = 0, k = 0, l = 0;
    lib::UnpackHklIndex(h, k, l, lib::SaturatingNint(PEAKS(7, i)));
    std::string line;
    for (int r = 1; r <= kLineReals; ++r)
        line += lib::SeparatedRealField(PEAKS(r, i), kRealFields[r - 1].width, kRealFields[r - 1].decimals);
    return line + fmt::Format(kIndexFormat, {h, k, l, lib::SaturatingNint(PEAKS(8, i))});
}

bool ReadPeakFileLine(const std::string& line, PeakEntry& entry) {
    std::string text = line.substr(0, kPeakFileLineLength);
    int empty = 0;
    lib::CleanNumberLine(text, empty);
    if (empty != 0) return false;
    PeakEntry e{};
    int h = 0, k = 0, l = 0, multiplicity = 0;
    if (fmt::ReadText(text, kReadFormat, {e[0], e[1], e[2], e[3], e[4], e[5], h, k, l, multiplicity}) !=
        fmt::Ok)
        return false;
    for (int r = 0; r < 6; ++r)
        if (!std::isfinite(e[r])) return false;
    if (!indexInRange(h) || !indexInRange(k) || !indexInRange(l)) return false;
    int code = 0;
    lib::PackHklIndex(h, k, l, code);
    e[6] = static_cast<float>(code);
    e[7] = static_cast<float>(multiplicity);
    entry = e;
    return true;
}

PeakLineStart ReadPeakLineStart(const std::string& line, float& twoTheta) {
    const std::string text = line.substr(0, kPeakFileLineLength);
    if (lib::fieldText(text).empty()) return PeakLineStart::Blank;
    const std::vector<std::string> first = lib::LineItems(text, 1);
    double v = 0.0;
    // A number beyond the float range is no two-theta (and has no float value).
    if (first.empty() || !lib::NumberItem(first.front(), v) || !(std::fabs(v) <= std::numeric_limits<float>::max()))
        return PeakLineStart::Skipped;
    const auto value = static_cast<float>(v);
    if (!std::isfinite(value) || !(value > kLowestTwoTheta && value <= kHighestTwoTheta))
        return PeakLineStart::Skipped;
    twoTheta = value;
    return PeakLineStart::TwoTheta;
}

void ReportSkippedPeakLines(int count) {
    if (count > 0)
        fmt::Write(fmt::Console, "(i5,a)", {count, " peak-file lines without a two-theta value were skipped"});
}

void ClearNewPeakEntry(int m) {
    for (int r = 4; r <= kPeakRows; ++r) PEAKS(r, m) = 0.0f;
}

std::string SavePeakList(const std::string& dir, const std::string& name) {
    core::DIR = dir;
    PEAKFILE = name;
    // The old file is replaced only once the new one is wholly written; a
    // read-only target is refused.
    if (fmt::Open(kPeakFileUnit, lib::fieldText(core::DIR) + lib::fieldText(PEAKFILE), fmt::Mode::Replace) !=
        fmt::Ok)
        return "Error opening output file";
    const int n = std::min(NPEAKS, kMaxPeaks);
    for (int i = 1; i <= n; ++i) fmt::WriteLine(kPeakFileUnit, PeakFileLine(i));
    if (fmt::Close(kPeakFileUnit) != fmt::Ok) return "Error writing output file";
    return "";
}

// A file that cannot be opened or yields no entry changes nothing: the list,
// PEAKFILE and DIR stay as they were. A line that is no peak (a header, a
// word among the values) is skipped and counted; a blank or unreadable line
// ends the list, as the format has it, and the console says where when
// anything but blank lines follows it.
PeakFileLoad LoadPeakList(const std::string& dir, const std::string& name) {
    if (fmt::Open(kPeakFileUnit, lib::fieldText(dir) + name, fmt::Mode::Read) != fmt::Ok)
        return {"Error opening peak info file", ""};
    PeakFileLoad load;
    std::vector<PeakEntry> entries;
    std::string line;
    PeakEntry entry{};
    int skipped = 0;
    int number = 0;
    while (fmt::ReadLine(kPeakFileUnit, line, kPeakFileLineLength) == fmt::Ok) {
        ++number;
        float twoTheta = 0.0f;
        const PeakLineStart start = ReadPeakLineStart(line, twoTheta);
        if (start == PeakLineStart::Skipped || (start == PeakLineStart::TwoTheta && !valuesAreNumbers(line))) {
            ++skipped;
            continue;
        }
        if (start == PeakLineStart::Blank || !ReadPeakFileLine(line, entry)) {
            bool more = start != PeakLineStart::Blank;
            std::string rest;
            while (!more && fmt::ReadLine(kPeakFileUnit, rest, kPeakFileLineLength) == fmt::Ok)
                more = !lib::fieldText(rest).empty();
            if (more) load.stop = "Peak file: reading stopped at line " + std::to_string(number) + ": " +
                                  lib::fieldText(line);
            break;
        }
        if (entries.size() == static_cast<std::size_t>(kMaxPeaks)) {
            fmt::WriteLine(fmt::Console, " Peak file holds more than 1000 peaks: the first 1000 are read");
            break;
        }
        entries.push_back(entry);
    }
    fmt::Close(kPeakFileUnit);
    ReportSkippedPeakLines(skipped);
    if (!load.stop.empty()) fmt::WriteLine(fmt::Console, load.stop);
    if (entries.empty()) {
        load.error = "No peaks read from peak file";
        return load;
    }
    core::DIR = dir;
    PEAKFILE = name;
    SetPeakCount(static_cast<int>(entries.size()));
    for (int i = 1; i <= NPEAKS; ++i)
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, i) = entries[i - 1][r - 1];
    return load;
}

void ClearPeakList() {
    PEAKS.fill(0.0f);
    SetPeakCount(0);
}

}  // namespace peaks
