// Opening the main pattern (by format or from the recent-file list) and
// saving the current pattern or the fitted pattern.
#pragma once

namespace app {

// File > Open Pattern File, format in FTYPE; in script mode without its
// dialog, on FILENAME as the script runner set it.
void CmdOpenPatternFile();
// One of the recent-file items: entry RECENTINDEX of OLDFILE, the reader
// chosen by its extension.
void CmdOpenRecentFile();
// File > Save Pattern File, format in FTYPE: column ICUR on the grid of the
// Pattern Format dialog.
void CmdSavePatternFile();
// File > Save fitted pattern: the fitted-pattern listing as an xy file.
void CmdSaveFittedPattern();

}  // namespace app
