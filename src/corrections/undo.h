// The one-level undo of the pattern modifications and the frame every
// modification runs in.
#pragma once

#include <functional>

namespace corrections {

// Copies the nine columns (points 1..MSTEP of each) with their grids and
// wavelengths into the snapshot; UNDOAVAIL 1. Each snapshot replaces the last.
void SavePatternForUndo();

// What the work of a modification changed.
enum class Changed {
    Values,  // intensities only
    Grid,    // a grid (CMIN, CDIF, CMAX, MSTEP of any column) or a wavelength
};

// The frame of a pattern modification, in this order: outside a script the
// option dialog (`options` opens it and says whether to go on: false for
// Cancel or nothing to do, which ends the command with nothing changed and
// the earlier snapshot kept) and the undo snapshot; then the work; the axis
// tables when it changed a grid or a wavelength; outside a script the redraw.
// In a script the command works on its globals as the caller left them.
void RunModification(const std::function<bool()>& options, const std::function<Changed()>& work);

}  // namespace corrections
