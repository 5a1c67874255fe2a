// File dialogs, files and directories by name. Names are the texts of their
// fields (trailing blanks never count) and are never cut to a field length.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace lib {

// The filter list of the file dialogs: the caller's description for
// "*." + ext, then "All Files (*.*)" for "*.*".
std::vector<platform::FileFilter> fileFilters(const std::string& description, const std::string& ext);

// The open (isopen nonzero) or save dialog, owned by the frame. file holds the
// initial text and receives the chosen full path, filetitle its name alone.
// The open dialog hides the read-only box, the save dialog asks before
// overwriting; no default extension. 1 when a file was chosen, else 0.
int ShowFileDialog(int isopen, std::string& file, std::string& filetitle,
                   const std::vector<platform::FileFilter>& filter, const std::string& title);

// Starts in dir (ending with its separator) listing "*." + ext. On OK: name :=
// the chosen name, dir := its folder with the separator ("c:\" when the path
// has none), 1. On cancel: name blank, dir unchanged, 0.
int BrowseOpenFile(std::string& dir, const std::string& description, const std::string& ext,
                   const std::string& title, std::string& name);
// The same with the save dialog, proposing the name in path; the filter uses
// the first 4 characters of ext. On OK path receives the chosen folder.
int BrowseSaveFile(std::string& path, const std::string& description, const std::string& ext,
                   const std::string& title, std::string& name);

// 1 on success, 0 on failure; no message. Copy replaces an existing target.
int CopyFileByName(const std::string& from, const std::string& to);
int DeleteFileByName(const std::string& name);

// dir := the current directory (no trailing separator but at a root), 1; on
// failure blank, the time-stamped line "Error getting current directory", 0.
int GetCurrentDirectoryName(std::string& dir);
// 1 on success; else the time-stamped line "Error setting current directory", 0.
int SetCurrentDirectoryName(const std::string& dir);

// Appends the lines of the text file source to the existing text file target
// (units 1 and 2); returns the number of lines copied, 0 with the console
// line " error opening " + name when a file cannot be opened.
int AppendFileToFile(const std::string& source, const std::string& target);

}  // namespace lib
