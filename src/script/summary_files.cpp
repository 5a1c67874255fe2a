// The summary file: a table of two-theta and one column of whole-number
// counts per pattern added, rewritten by every Add.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/busy.h"
#include "core/state.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "script/summary_files.h"
#include "script/script_text.h"
#include "script/state.h"

namespace script {

namespace fmt = platform::fmt;

namespace {

constexpr int kSumFileUnit = 64;
constexpr int kSumColumns = 100;
constexpr int kSumRows = 20000;
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kAngleWidth = 8;
constexpr std::size_t kColumnWidth = 9;
// One unit of the table's f8.4 two-theta: a pattern's angle that far from its
// row lies on another grid.
constexpr float kAngleTolerance = 1.0e-4f;

// The pattern columns of a line of the table: (length - 8) div 9, 0 when short.
int columnsOf(const std::string& line) {
    const std::size_t length = lib::fieldText(line).size();
    return length > kAngleWidth ? static_cast<int>((length - kAngleWidth) / kColumnWidth) : 0;
}

std::string rowFormat(int n) { return fmt::Format("('(f8.4,',i3,'i9)')", {n}); }

}  // namespace

void OpenSummaryFile(const std::string& path) {
    // The file's folder becomes current, as File > Open makes a pattern's; the
    // full path is kept, so a later change of the current directory cannot
    // move the file.
    SUMFILE = path;
    NSUMFILES = 0;
    SUMOPEN = 1;
    if (!std::filesystem::exists(SUMFILE) && fmt::Open(kSumFileUnit, SUMFILE, fmt::Mode::Write) == fmt::Ok)
        fmt::Close(kSumFileUnit);
    std::vector<std::string> lines;
    if (readListFile(SUMFILE, lines) && !lines.empty()) {
        const int c = columnsOf(lines.front());
        if (c >= 1) NSUMFILES = c;
    }
}

SummaryRefusal AddToSummaryFile() {
    const auto fileError = [](const char* text) { return SummaryRefusal{"File error", text}; };
    const auto patternError = [](const char* text) { return SummaryRefusal{"Pattern Error", text}; };
    std::vector<std::string> lines;
    int n = NSUMFILES;
    if (n >= 1) {
        if (!readListFile(SUMFILE, lines)) {
            return fileError("Error copying summary file");
        }
        // The data rows tell how many columns there are: a left-justified short
        // last name in the header would count one column less.
        if (lines.size() >= 2) n = columnsOf(lines[1]);
    }
    if (n >= kSumColumns) {
        return fileError("Too many files in summary file");
    }
    const core::BusyScope busy;

    std::vector<std::string> names(static_cast<std::size_t>(n) + 1);
    if (n >= 1 && !lines.empty()) {
        std::vector<fmt::In> places;
        for (int k = 0; k < n; ++k) places.emplace_back(names[k], static_cast<int>(kNameLength));
        fmt::ReadText(lines.front(), fmt::Format("('(8x,',i3,'(1x,a8))')", {n}), places);
    }
    std::string stem = lib::fitField(core::FILESTEM, kNameLength);
    lib::RightJustify(stem, kNameLength);
    names[n] = stem;

    // Every row first: a row that cannot be read leaves the file as it is.
    struct Row {
        float x = 0;
        std::vector<int> values;
    };
    std::vector<Row> rows;
    if (n == 0) {
        for (int i = 1; i <= kSumRows; ++i) {
            const float x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
            if (x > core::CMAX(1)) break;
            rows.push_back({x, {}});
        }
    } else {
        // Rows beyond the table, points beyond its rows and points at other
        // angles would be lost or paired with the wrong two-theta.
        if (lines.size() > static_cast<std::size_t>(kSumRows) + 1) {  // the header and the rows
            return fileError("Summary file has more rows than the table holds");
        }
        const std::string format = rowFormat(n);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            Row row;
            row.values.assign(static_cast<std::size_t>(n), 0);
            std::vector<fmt::In> places{row.x};
            for (int& v : row.values) places.emplace_back(v);
            if (fmt::ReadText(lines[k], format, places) != fmt::Ok) {
                return fileError("Error reading summary file");
            }
            rows.push_back(std::move(row));
        }
        const int points = std::clamp(core::MSTEP(1), 0, core::kPoints);
        if (static_cast<std::size_t>(points) > rows.size()) {
            return patternError("Pattern has more points than the summary table");
        }
        for (int i = 1; i <= points; ++i) {
            const float x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
            if (std::fabs(x - rows[static_cast<std::size_t>(i - 1)].x) > kAngleTolerance) {
                return patternError("Pattern grid differs from the summary table");
            }
        }
    }

    if (fmt::Open(kSumFileUnit, SUMFILE, fmt::Mode::Replace) != fmt::Ok) {
        return fileError("Error opening summary file");
    }
    std::vector<fmt::Out> header{fmt::Padded("     tth", static_cast<int>(kAngleWidth))};
    for (const std::string& name : names) header.emplace_back(fmt::Padded(name, static_cast<int>(kNameLength)));
    // A failed write makes the close fail and keeps the old file.
    fmt::Write(kSumFileUnit, fmt::Format("('(a8,',i3,'(1x,a8))')", {n + 1}), header);
    const std::string format = rowFormat(n + 1);
    std::vector<fmt::Out> out;
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        out.clear();
        out.emplace_back(rows[i - 1].x);
        for (const int v : rows[i - 1].values) out.emplace_back(v);
        out.emplace_back(tableCount(i <= static_cast<std::size_t>(core::kPoints) ? core::PATTERN(1, static_cast<int>(i))
                                                                               : 0.0f));
        fmt::Write(kSumFileUnit, format, out);
    }
    if (fmt::Close(kSumFileUnit) != fmt::Ok) {
        return fileError("Error writing summary file");
    }
    NSUMFILES = n + 1;
    return {};
}

void CloseSummaryFile() {
    NSUMFILES = 0;
    SUMOPEN = 0;
}

}  // namespace script
