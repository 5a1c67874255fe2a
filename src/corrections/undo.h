// The one-level undo of the pattern modifications and the frame every
// modification runs in.
#pragma once

#include <functional>

#include "platform/dialogs.h"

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

// The frame of a pattern modification, in this order: outside a script the
// option dialog (`options` opens it and says whether to go on: false for
// Cancel or nothing to do, which ends the command with nothing changed and
// the earlier snapshot kept) and the undo snapshot; then the work; the axis
// tables when it changed a grid or a wavelength; outside a script the redraw.
// In a script the command works on its globals as the caller left them.
void RunModification(const std::function<bool()>& options, const std::function<Changed()>& work);
// The same with the usual options: dialog `dialogId` with its procedure,
// after which the command goes on when the dialog's result flag is not 0.
void RunModification(int dialogId, platform::DialogProc proc, int& flag, const std::function<Changed()>& work);

}  // namespace corrections
