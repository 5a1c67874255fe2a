// The summary file (SUMFILE, SUMOPEN, NSUMFILES): a table of two-theta and
// one column of whole-number counts per pattern added.
#pragma once

#include <string>

namespace script {

// The box a refused Add shows; an empty caption when the pattern was added.
struct SummaryRefusal {
    std::string caption;
    std::string text;
};

// The summary file at `path` (created empty when it does not exist) becomes
// the open one; its columns are counted from its header.
void OpenSummaryFile(const std::string& path);
// Column FILESTEM with the counts of the main pattern added to the open
// summary file, which is rewritten whole; a file that cannot be read, is
// full or lies on another grid is left as it is.
SummaryRefusal AddToSummaryFile();
void CloseSummaryFile();

}  // namespace script
