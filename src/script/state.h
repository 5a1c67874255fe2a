// Global state of the scripts and the summary files.
#pragma once

#include <string>

#include "lib/table.h"

namespace script {

inline constexpr int kScriptOperations = 8;

inline int SCRIPTMODE = 0;      // a script runs: commands skip dialogs, questions, undo and redraw
inline std::string SCRIPTFILE;  // script file
inline std::string INLISTFILE;  // input file list of the script
inline std::string OUTLISTFILE; // output file list of the script
inline int INFM = 0;            // input format of the script
inline int UTFM = 0;            // output format of the script
inline int SCRIPTOK = 0;        // the script dialog was confirmed
// Operations the script gets: zero shift, truncation, scaling, smoothing,
// Savitzky-Golay filter, conversion, background subtraction, skipped lines.
inline lib::Table<int, kScriptOperations> SCRIPTSWITCH;
inline int SKIPLINES = 0;       // header lines to skip
inline std::string SUMFILE;     // summary file
inline int NSUMFILES = 0;       // pattern columns of the summary file
inline int SUMOPEN = 0;         // a summary file is open

// The start value of the scripts: no script runs.
inline void ResetStartValues() {
    SCRIPTMODE = 0;
}

}  // namespace script
