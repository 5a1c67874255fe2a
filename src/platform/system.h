// Files, folders, local time and the external editor. Paths are byte strings
// in the file system's encoding.
#pragma once

#include <string>

namespace platform {

std::string GetCurrentDir();  // without a trailing separator
std::string HomeDir();        // the user's home folder, native separators, without a trailing one
bool SetCurrentDir(const std::string& dir);
bool FileExists(const std::string& path);
bool DirExists(const std::string& dir);
// Replaces an existing target. False on failure.
bool CopyFileTo(const std::string& from, const std::string& to);
bool DeleteFileAt(const std::string& path);
// The errno of the last failed file operation here.
int LastFileError();

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime GetLocalTime();

// Starts `program` with the file as its one argument, never through a shell,
// and waits until it ends. Where the program does not exist (a Windows path,
// an empty setting), a built-in modal plain-text editor shows the file and
// blocks until closed. Interceptable. Returns false when nothing could run.
bool RunEditor(const std::string& program, const std::string& file);

}  // namespace platform
