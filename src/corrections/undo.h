// The one-level undo of the pattern modifications.
#pragma once

namespace corrections {

// Copies the nine columns (points 1..MSTEP of each) with their grids and
// wavelengths, and ALPHA2RATIO, into the snapshot; UNDOAVAIL 1. Each snapshot
// replaces the last.
void SavePatternForUndo();

// What the work of a modification changed.
enum class Changed {
    Values,  // intensities only
    Grid,    // a grid (CMIN, CDIF, CMAX, MSTEP of any column) or a wavelength
    Nothing, // the work ended without a change: no axis tables, no redraw
};

// The snapshot put back: the nine columns with their grids and wavelengths,
// the start values (the peak list, the fit, the extra-pattern set emptied)
// and the axis tables; UNDOAVAIL 0. False when there is no snapshot.
bool RestorePatternFromUndo();

}  // namespace corrections
