// Least-squares refinement of UNITCELL (and FITZERO) against a two-theta and
// index file, and the reflections of the current cell.
#pragma once

#include <array>
#include <vector>

#include "lib/cell_geometry.h"

namespace indexing {

inline constexpr int kCellParams = 6;  // a, b, c, alpha, beta, gamma

// One record of a two-theta and index file.
struct IndexLine {
    float twoTheta;
    int h, k, l;
};

// One line in one cycle: its calculated angle, or none for this cell.
struct LineOutcome {
    IndexLine line;
    bool calculated;
    float calc, delta;
};

struct RefinementCycle {
    std::vector<LineOutcome> outcomes;
    int used = 0;  // lines with a calculated angle
    float r = 0.0f, rw = 0.0f, s = 0.0f;
    bool converged = false;  // Rw moved by no more than the convergence limit
};

struct CellRefinementResult {
    lib::Cell cell{};
    float zero = 0.0f;
    std::array<float, kCellParams + 1> esd{};  // esd[1..6] as the cell
    float zeroEsd = 0.0f;
    int parameters = 0;  // free cell parameters, and the zero when refined
    std::vector<RefinementCycle> cycles;
    bool singular = false;  // the normal matrix could not be inverted: the cell is the last one reached
};

// Least-squares refinement of `start` (and the zero when refineZero) against
// the lines, for Laue class laueClass at wavelength lambda. The model is
// observed two-theta = calculated - zero. Touches no shared state.
CellRefinementResult refineCell(const std::vector<IndexLine>& lines, const lib::Cell& start, float startZero,
                                float lambda, int laueClass, bool refineZero);

// How a refinement against INDEXFILE ended.
enum class RefinementEnd {
    Refined,
    IndexFileNotOpened,
    OutputNotOpened,
    NoLines,   // the file holds no line: an empty listing
    Singular,  // the normal matrix could not be inverted: the listing and the cell as far as they came
};

// Refines UNITCELL by LAUECLASS, and FITZERO when UCREFZERO is 1, against
// INDEXFILE; the listing goes to INDEXOUTFILE. The model is observed
// two-theta = calculated - FITZERO.
RefinementEnd RefineUnitCell();
// FITCELL := UNITCELL; the reflections of UNITCELL become the peak list.
void CalculateUnitCell();

}  // namespace indexing
