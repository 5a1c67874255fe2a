// Global state of the general libraries.
#pragma once

#include <string>

#include "lib/keyword_records.h"
#include "lib/notices.h"
#include "lib/table.h"
#include "platform/dialogs.h"
#include "platform/win.h"

namespace lib {

// The keyword-record store: the records of the last loaded file (80-column
// records held without trailing blanks), then the end mark "END".
inline Table<std::string, kDataStoreRecords> DATDAT;

// ---------------------------------------------------------------- calls upward
// Every way a lower layer reaches a higher one, in one place. Each function
// lives above the layer that calls it, so the program's start-up registers
// it here; until then a call does nothing (or takes nothing). The one other
// way up is the graphics window's paint callback, which the main program
// hands to window::CreateGraphicsWindow with the window.
struct UpwardCalls {
    // window: the frame hands every menu command to the dispatcher first;
    // nonzero when the dispatcher took it.
    int (*dispatchCommand)(int& id) = nullptr;
    // window: the procedure of the About box, which the frame opens.
    platform::DialogProc aboutDialogProc = nullptr;
    // core: puts the menu check marks back to the start values (the axis
    // units, the axis scale, the grids, the individual profiles) at the end
    // of the start-value reset.
    void (*resetMenuChecks)() = nullptr;
    // core: the redraw request of the pattern plot, for the subsystems below
    // the display.
    void (*showPatternPlot)() = nullptr;
    // script: File > Open Pattern File, with which the early end of a run
    // opens the file of its pass.
    void (*openPatternFile)() = nullptr;
    // lib: the window that owns the file dialogs (the frame).
    platform::Handle (*fileDialogOwner)() = nullptr;
    // display: the procedure of the modeless manual peak search dialog, which
    // the paint of the pattern plot makes while pick mode lasts.
    platform::DialogProc manualPeakDialogProc = nullptr;
    // the engines: what a computation shows or asks mid-run (lib/notices.h),
    // the frame's boxes and status bar.
    NoticeSink notices;
};
inline UpwardCalls UPWARDCALLS;

}  // namespace lib
