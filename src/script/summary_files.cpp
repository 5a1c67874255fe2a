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

SummaryRefusal notSummaryFile(const std::string& path) {
    return {"File Error", std::filesystem::path(path).filename().string() + " is not a summary file"};
}

}  // namespace

std::string TableRefusal(std::span<const float> angles, int points, float start, float step) {
    if (points > 0 && angles.empty()) return "Pattern has more points than the summary table";
    const int rows = static_cast<int>(std::min(angles.size(), static_cast<std::size_t>(std::max(points, 0))));
    for (int i = 1; i <= rows; ++i) {
        const float x = start + static_cast<float>(i - 1) * step;
        if (!(std::fabs(x - angles[static_cast<std::size_t>(i - 1)]) <= kAngleTolerance))
            return "Pattern grid differs from the summary table";
    }
    return {};
}

std::string LeftOutText(int points, const std::string& table) {
    return std::to_string(points) + (points == 1 ? " point" : " points") + " beyond the last row of the summary " +
           table + " left out";
}

float TableValue(int column, int row) {
    return row <= std::min(core::MSTEP(column), core::kPoints) ? core::PATTERN(column, row) : 0.0f;
}

bool IsSummaryText(const std::vector<std::string>& lines) {
    const auto blankLine = [](const std::string& line) { return lib::fieldText(line).empty(); };
    if (std::all_of(lines.begin(), lines.end(), blankLine)) return true;
    return columnsOf(lines.size() >= 2 ? lines[1] : lines.front()) >= 1;
}

SummaryRefusal OpenSummaryFile(const std::string& path) {
    std::vector<std::string> lines;
    if (std::filesystem::exists(path) && readListFile(path, lines) && !IsSummaryText(lines))
        return notSummaryFile(path);
    SUMFILE = path;
    NSUMFILES = 0;
    SUMOPEN = 1;
    if (!std::filesystem::exists(SUMFILE) && fmt::Open(kSumFileUnit, SUMFILE, fmt::Mode::Write) == fmt::Ok)
        fmt::Close(kSumFileUnit);
    if (!lines.empty()) {
        const int c = columnsOf(lines.front());
        if (c >= 1) NSUMFILES = c;
    }
    return {};
}

SummaryRefusal AddToSummaryFile() {
    const auto fileError = [](const char* text) { return SummaryRefusal{"File error", text}; };
    const auto patternError = [](const char* text) { return SummaryRefusal{"Pattern Error", text}; };
    // Without a pattern the table would get 20,000 rows of zeros.
    if (core::MSTEP(1) < 1) return patternError("No pattern to add");
    std::vector<std::string> lines;
    int n = NSUMFILES;
    const bool read = readListFile(SUMFILE, lines);
    if (n >= 1 && !read) {
        return fileError("Error copying summary file");
    }
    // Text put in its place after Open would be replaced by a new table.
    if (!IsSummaryText(lines)) return notSummaryFile(SUMFILE);
    // The data rows tell how many columns there are: a left-justified short
    // last name in the header would count one column less.
    if (lines.size() >= 2) n = columnsOf(lines[1]);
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
        // One row per point of the first pattern.
        const int points = std::min(core::MSTEP(1), kSumRows);
        for (int i = 1; i <= points; ++i) rows.push_back({core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1), {}});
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
        std::vector<float> angles;
        for (const Row& row : rows) angles.push_back(row.x);
        const std::string refusal =
            TableRefusal(angles, std::clamp(core::MSTEP(1), 0, core::kPoints), core::CMIN(1), core::CDIF(1));
        if (!refusal.empty()) return {"Pattern Error", refusal};
    }
    const int leftOut = std::clamp(core::MSTEP(1), 0, core::kPoints) - static_cast<int>(rows.size());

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
        out.emplace_back(tableCount(TableValue(1, static_cast<int>(i))));
        fmt::Write(kSumFileUnit, format, out);
    }
    if (fmt::Close(kSumFileUnit) != fmt::Ok) {
        return fileError("Error writing summary file");
    }
    NSUMFILES = n + 1;
    // A longer pattern on the file's grid keeps the points that have rows.
    if (leftOut > 0)
        fmt::Write(fmt::Console, "(a,a,a)", {lib::fieldText(core::FILENAME), ": ", LeftOutText(leftOut, "file")});
    return {};
}

void CloseSummaryFile() {
    NSUMFILES = 0;
    SUMOPEN = 0;
}

}  // namespace script
