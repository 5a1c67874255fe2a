/*
 * Turns script text into values and current settings back into script text. readListFile yields
 * trimmed lines; readFields cuts a line at fixed columns and parses each field under a format
 * built to the width of its number. In the other direction ScriptLines gathers global settings
 * from several modules and formats one fixed-width line per switched-on command. tableCount
 * readies a float for an integer column. These functions read the globals without changing them,
 * so they need no order of calls.
 */
#include "script/script_text.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "corrections/state.h"
#include "files/state.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "script/state.h"

namespace script {

namespace fmt = platform::fmt;

namespace {

constexpr int kListUnit = 61;
constexpr std::size_t kFirstField = 4;  // after the keyword
constexpr std::size_t kIntegerWidth = 5;
constexpr std::size_t kRealWidth = 10;

bool blank(char c) { return c == ' '; }

// The switches of SCRIPTSWITCH, one per optional command line.
enum Switch { kZero = 1, kTrun, kScal, kSmoo, kSago, kConv, kBkgr };

}  // namespace

bool readListFile(const std::string& path, std::vector<std::string>& lines) {
    // Clearing first means a failed open leaves the caller no stale lines; a file that opens but
    // is empty returns true with none.
    lines.clear();
    if (path.empty() || fmt::Open(kListUnit, path, fmt::Mode::Read) != fmt::Ok) return false;
    std::string line;
    while (fmt::ReadLine(kListUnit, line) == fmt::Ok) {
        lines.push_back(lib::fieldText(line));
    }
    fmt::Close(kListUnit);
    return true;
}

bool readFields(const std::string& line, const std::string& kinds, std::vector<double>& values) {
    const std::string text = lib::fixedField(line, lib::kLineLength);
    values.clear();
    std::size_t start = kFirstField;
    for (const char kind : kinds) {
        const std::size_t width = kind == 'i' ? kIntegerWidth : kRealWidth;
        const std::size_t end = start + width;
        const std::string field = text.substr(start, width);
        const std::size_t first = field.find_first_not_of(' ');
        if (first == std::string::npos) {
            values.push_back(0.0);
            start = end;
            continue;
        }
        const std::string token = field.substr(first, field.find_last_not_of(' ') - first + 1);
        if (token.find(' ') != std::string::npos) return false;
        // A filled last column followed by a filled next column means the number continues past
        // its field. For a first "i" field, which covers indexes 4 to 8, the test looks at indexes
        // 8 and 9.
        if (!blank(text[end - 1]) && end < text.size() && !blank(text[end])) return false;
        // The format fits the token, not the field: "-12" in an "i" field is read with (i3), "1.5"
        // in an "f" field with (f3.0).
        const std::string format = "(" + std::string(1, kind) + std::to_string(token.size()) + (kind == 'f' ? ".0)" : ")");
        if (kind == 'i') {
            int v = 0;
            if (fmt::ReadText(token, format, {v}) != fmt::Ok) return false;
            values.push_back(v);
        } else {
            double v = 0;
            if (fmt::ReadText(token, format, {v}) != fmt::Ok) return false;
            values.push_back(v);
        }
        start = end;
    }
    return text.find_first_not_of(' ', start) == std::string::npos;
}

long long tableCount(float value) {
    const double v = std::round(static_cast<double>(value));
    constexpr double kWide = 1.0e15;  // wider than any i9 field
    // The clamp must come before the cast, since converting an out-of-range double to long long is
    // undefined; NaN and both infinities take kWide.
    return static_cast<long long>(std::isfinite(v) ? std::clamp(v, -kWide, kWide) : kWide);
}

// The lines of the script, in the order the runner applies them: read first,
// write last. A number too wide for its field is written as asterisks, which
// the runner refuses.
std::vector<std::string> ScriptLines() {
    namespace cr = corrections;
    std::vector<std::string> lines{lib::fieldText(INLISTFILE), lib::fieldText(OUTLISTFILE),
                                   fmt::Format("(a4,i5)", {"INFM", INFM})};
    const auto on = [](int k) { return SCRIPTSWITCH(k) == 1; };
    if (on(kZero)) lines.push_back(fmt::Format("(a4,f10.4)", {"ZERO", cr::ZEROADD}));
    if (on(kTrun)) lines.push_back(fmt::Format("(a4,2f10.4)", {"TRUN", cr::TRUNCLOW, cr::TRUNCHIGH}));
    if (on(kScal))
        lines.push_back(
            fmt::Format("(a4,f10.4,3i5)", {"SCAL", cr::SCALEFACTOR, cr::SCALEMODE, cr::SCALEFROM, cr::SCALETO}));
    if (on(kSmoo)) lines.push_back(fmt::Format("(a4,i5)", {"SMOO", cr::SMOOTHFACTOR}));
    if (on(kSago)) lines.push_back(fmt::Format("(a4,i5)", {"SAGO", cr::SGWINDOW}));
    // Background goes ahead of conversion although kConv precedes kBkgr in the enum: the sequence
    // of these pushes fixes the order in the script.
    if (on(kBkgr)) lines.push_back(fmt::Format("(a4,i5)", {"BKGR", cr::BKGSMOOTH}));
    if (on(kConv))
        lines.push_back(fmt::Format("(a4,5f10.5)", {"CONV", core::CWAV(1), cr::CONVWAV, files::GRIDSTART,
                                                    files::GRIDSTOP, files::GRIDSTEP}));
    lines.push_back(fmt::Format("(a4,i5)", {"UTFM", UTFM}));
    return lines;
}

}  // namespace script
