// The output of the last indexing run: reading its cells into INDEXSOL and
// marking the reflections of the chosen one.
#include <string>

#include "core/state.h"
#include "indexing/reflections.h"
#include "indexing/solutions.h"
#include "indexing/state.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

// Both readers go forward from wherever this unit stands, so the output has to be opened again
// before a second reading.
constexpr int kOutputUnit = 43;

bool nextLine(std::string& line) {
    return fmt::ReadLine(kOutputUnit, line) == fmt::Ok;
}

bool startsWith(const std::string& line, const char* head) {
    return line.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// A field that holds no number reads as 0.
void readFields(const std::string& line, const char* format, std::initializer_list<fmt::In> places) {
    // One bad field makes the whole call fail, and then every float of that call is set to 0, not
    // just the bad one.
    if (fmt::ReadText(line, format, places) != fmt::Ok)
        for (const fmt::In& p : places)
            if (p.kind() == fmt::In::Kind::Float) *static_cast<float*>(p.place()) = 0.0f;
}

}  // namespace

// Each block is gathered in v and copied to INDEXSOL only after its M-TEST line, so an output that
// breaks off inside the third block returns 2. The formats skip exactly the label matched before
// them: 6 columns for "   A =", 8 for " M-TEST=".
int ReadTreorSolutions() {
    int n = 0;
    std::string line;
    float v[9] = {};
    while (n < kMaxSolutions) {
        bool found = false;
        while (!found && nextLine(line)) found = startsWith(line, "   A =");
        if (!found) break;
        readFields(line, "(6x,f10.0,21x,f10.0)", {v[0], v[3]});
        if (!nextLine(line)) break;
        readFields(line, "(6x,f10.0,21x,f10.0)", {v[1], v[4]});
        if (!nextLine(line)) break;
        readFields(line, "(6x,f10.0,21x,f10.0)", {v[2], v[5]});
        if (!nextLine(line)) break;
        readFields(line, "(21x,f10.0)", {v[6]});
        // The block is a solution once the figures of merit that follow it are read.
        found = false;
        while (!found && nextLine(line)) found = startsWith(line, " M-TEST=");
        if (!found) break;
        readFields(line, "(8x,f5.0,23x,f5.0)", {v[7], v[8]});
        ++n;
        for (int r = 1; r <= kSolutionValues; ++r) INDEXSOL(r, n) = v[r - 1];
    }
    return n;
}

// Joins two tables by row order: the first gives merit and unindexed lines, the second the cell
// and volume. The second is read for at most as many rows as the first had, so 20 rows followed by
// 18 return 18. On -1 from the second search, rows 8 and 9 of INDEXSOL have already been
// overwritten.
int ReadItoSolutions() {
    std::string line;
    auto seek = [&](const char* header) {
        while (nextLine(line))
            if (lib::FindSubstring(line, header) > 1) return true;
        return false;
    };
    auto tableLine = [&]() {
        while (nextLine(line)) {
            if (startsWith(line, "+")) continue;  // the density lines between the rows
            // A line starting with "0" closes the table and is used up by this test.
            return !startsWith(line, "0");
        }
        return false;
    };
    if (!seek("q(a)")) return -1;
    int rows = 0;
    while (rows < kMaxSolutions && tableLine()) {
        ++rows;
        readFields(line, "(59x,f5.0,f9.0)", {INDEXSOL(9, rows), INDEXSOL(8, rows)});
    }
    if (!seek("a        b")) return -1;
    int n = 0;
    while (n < rows && tableLine()) {
        ++n;
        readFields(line, "(1x,6f9.0,f12.0)",
                   {INDEXSOL(1, n), INDEXSOL(2, n), INDEXSOL(3, n), INDEXSOL(4, n), INDEXSOL(5, n), INDEXSOL(6, n),
                    INDEXSOL(7, n)});
    }
    return n;
}

bool OpenIndexingOutput() {
    return fmt::Open(kOutputUnit, lib::fieldText(INDEXOUTFILE), fmt::Mode::Read) == fmt::Ok;
}

void CloseIndexingOutput() { fmt::Close(kOutputUnit); }

// SELSOL is used as an index unchecked, and `ito` must name the program whose output filled
// INDEXSOL. A cell with an edge read as 0 has no volume, so the peak count becomes 0.
void MarkReflectionsOfSolution(bool ito) {
    lib::Cell cell{};
    for (int i = 1; i <= 6; ++i) cell[i - 1] = INDEXSOL(i, SELSOL);
    if (ito)
        for (int i = 1; i <= 6; ++i) patternfit::FITCELL(i) = cell[i - 1];
    // Local copies, because GenerateReflections may replace both; the stored wavelengths stay as
    // entered. Centering 1 is P, so no reflection is left out for centring.
    float wavelength = ito ? ITOWAVE : TREORWAVE;
    int centering = 1;
    peaks::SetPeakCount(GenerateReflections(cell, wavelength, centering, 1));
}

}  // namespace indexing
