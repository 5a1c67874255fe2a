// The output grid of the writers and the output-file frame they share.
//
// Grid: the points of column ICUR (x = CMIN + (i - 1) CDIF) from GRIDSTART to
// GRIDSTOP, both ends taken, the selection ending at the first x beyond
// GRIDSTOP. A step of m = NINT(GRIDSTEP / CDIF) >= 2 data steps averages
// groups of m points (the trailing rest, at least one point, dropped); a
// GRIDSTEP that is not close to a whole number of data steps (remainder r with
// 0.1 GRIDSTEP < r < 0.9 GRIDSTEP) is then resampled by natural cubic spline
// onto N = NINT((GRIDSTOP - GRIDSTART) / GRIDSTEP) + 1 points (at most
// 19,995) from GRIDSTART, and GRIDSTEP becomes (GRIDSTOP - GRIDSTART) / (N - 1)
// for good. Resampling needs at least two points, N >= 2 and a data step
// above 0; without them the points are written as they are.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace files {

inline constexpr int kMaxResampledPoints = 19995;

struct OutputPoints {
    int n = 0;
    float step = 0.0f;                       // of the points: CDIF, m CDIF, or the resampled GRIDSTEP
    std::vector<float> x;                    // x(k), k = 0..n-1
    std::vector<std::vector<float>> values;  // values[c][k], one table per carried column
};

// The column the xy and powder CIF writers save: the calculated pattern
// (column 4) while it is shown (SHOWNCURVE), else column ICUR.
int shownPatternColumn();

// Runs the grid on column ICUR's x values, carrying the given PATTERN columns.
// Changes GRIDSTEP when it resamples.
OutputPoints prepareOutputGrid(const std::vector<int>& columns);

// The box text of a save that has no point to write (caption "File Error").
inline constexpr const char* kNoPatternToSave = "No pattern to save";

enum class Replaced { Written, NoPoints, NotOpened, NotWritten };

// Writes lines 1..count, each as line(k) gives it, to target, which is
// replaced only when every line was written and flushed to disk; on a failure
// it is left as it was. A target that is no regular file (a folder, a device,
// a pipe) or has no write bit is NotOpened. Output of no points (points < 1)
// is refused before the file is touched, so a file without points never
// replaces one.
Replaced replaceWithLines(const std::string& target, int points, int count,
                          const std::function<std::string(int k)>& line);

struct WriterMessages {
    const char* openError;   // caption "File error"
    const char* writeError;  // caption "File Error"
};

// replaceWithLines on OUTFILE(ICUR) (trailing blanks of the name removed),
// with the boxes: "No pattern to save" for output of no points (no pattern,
// an interval beside the data, a falling grid), the open error for a target
// that cannot be replaced, the write error. 1 written, 0 not (its box shown).
int writeOutputFile(const WriterMessages& messages, int points, int count,
                    const std::function<std::string(int k)>& line);

}  // namespace files
