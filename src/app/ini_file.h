// The ini file "morvane.ini" in the start-up directory and the recent-file
// list of the File menu (its four recent-file items).
#pragma once

#include <string>

namespace app {

// Once at start-up: finds or creates the ini file and sets DIR, EDITOR, MINU,
// MINV, MINW, DEFSHAPE, the report header lines and the recent files, and the
// fit's start profile from them.
void ReadIniFile();

// First call: appends the recent-file items to the File menu. Later calls,
// after a pattern has been read: DIR + FILENAME to the top of the list, the
// items renamed and the ini file's recent-file block rewritten.
void UpdateRecentFiles();

// The 21 lines of the default ini file, each ending in CR LF.
std::string DefaultIniFileText();

}  // namespace app
