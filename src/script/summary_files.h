// The summary file (SUMFILE, SUMOPEN, NSUMFILES): a table of two-theta and
// one column of whole-number counts per pattern added.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace script {

// Why a pattern of `points` points from `start` at `step` cannot be a column
// of a table whose rows stand at `angles`: a point that has a row but does not
// lie on its two-theta ("Pattern grid differs from the summary table"), or a
// table without rows for any point ("Pattern has more points than the summary
// table"); empty when it fits. A shorter pattern fits (the rows it does not
// reach take 0), and so does a longer one on the grid: it is cut to the rows.
std::string TableRefusal(std::span<const float> angles, int points, float start, float step);

// The console note of a pattern cut to a table: how many points had no row.
// `table` is "table" for a script's summary table, "file" for a summary file.
std::string LeftOutText(int points, const std::string& table);

// Row `row` of a table column taken from PATTERN column `column`: the point
// itself, 0 beyond the column's points (what is left there belongs to no
// pattern).
float TableValue(int column, int row);

// Whether the lines of a file can be a summary file: empty, or rows of at
// least one column. Any other text would be replaced by a new table.
bool IsSummaryText(const std::vector<std::string>& lines);

// The box a refused Add shows; an empty caption when the pattern was added.
struct SummaryRefusal {
    std::string caption;
    std::string text;
};

// The summary file at `path` (created empty when it does not exist) becomes
// the open one; its columns are counted from its header. A file that is no
// summary file is refused (its box returned) and nothing changes.
SummaryRefusal OpenSummaryFile(const std::string& path);
// Column FILESTEM with the counts of the main pattern added to the open
// summary file, which is rewritten whole; a pattern longer than the file is
// cut to its rows, with a console line naming FILENAME. Without a pattern, or
// when the file cannot be read, is full or lies on another grid, it is left
// as it is.
SummaryRefusal AddToSummaryFile();
void CloseSummaryFile();

}  // namespace script
