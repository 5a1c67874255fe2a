// The save dialog of the commands that write a pattern file of their own.
#pragma once

#include <string>

namespace commands {

// Opens the save dialog on `proposal` (folder and file name). On a choice DIR
// becomes the chosen folder and `file` the full name, with "." + ext added
// where the name has no extension; false when the dialog was cancelled.
bool ChooseSaveFile(const std::string& proposal, const std::string& filter, const std::string& ext,
                    const std::string& title, std::string& file);

}  // namespace commands
