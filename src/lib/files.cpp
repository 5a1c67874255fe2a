/*
 * Wraps the platform's file dialogs, file operations and text units behind functions that report
 * success as a number. Both browse functions build an initial text and pass it to browse, which
 * runs ShowFileDialog on local strings and splits the chosen path into name and folder only after
 * a confirmed choice. Names go through fieldText before they reach the platform, so trailing
 * blanks do not become part of a path. AppendFileToFile streams lines between two fixed units
 * instead.
 */
#include "lib/files.h"

#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "platform/system.h"

namespace lib {

namespace fmt = platform::fmt;

namespace {
constexpr std::size_t kTitleLength = 79;        // dialog captions
constexpr std::size_t kSaveExtLength = 4;       // saved formats have extensions of at most 4 letters
constexpr int kAppendLineLength = 256;          // line field of AppendFileToFile

// The folder of a chosen path, with its separator; "c:\" when it has none.
std::string chosenDirectory(const std::string& path) {
    // Keeping the separator lets BrowseOpenFile append its pattern directly to the result:
    // "c:\data\a.txt" gives "c:\data\".
    const std::size_t sep = lastPathSeparator(path);
    return sep == std::string::npos ? std::string("c:\\") : path.substr(0, sep + 1);
}

int browse(int isopen, std::string& dir, const std::string& initial, const std::string& description,
           const std::string& ext, const std::string& title, std::string& name) {
    std::string file = initial;
    std::string fileTitle;
    if (ShowFileDialog(isopen, file, fileTitle, fileFilters(description, ext), title) == 0) {
        name.clear();
        return 0;
    }
    name = fieldText(fileTitle);
    dir = chosenDirectory(fieldText(file));
    return 1;
}
}  // namespace

std::vector<platform::FileFilter> fileFilters(const std::string& description, const std::string& ext) {
    return {{fieldText(description), "*." + fieldText(ext)}, {"All Files (*.*)", "*.*"}};
}

int ShowFileDialog(int isopen, std::string& file, std::string& filetitle,
                   const std::vector<platform::FileFilter>& filter, const std::string& title) {
    platform::FileDialogRequest request;
    // The owner callback may be unset; the request then carries owner 0.
    request.owner = UPWARDCALLS.fileDialogOwner ? UPWARDCALLS.fileDialogOwner() : 0;
    request.title = fitField(title, kTitleLength);
    request.filters = filter;
    request.initialFile = fieldText(file);
    request.overwritePrompt = isopen == 0;
    platform::FileDialogResult result;
    const bool chosen = isopen != 0 ? platform::GetOpenFileName(request, result)
                                    : platform::GetSaveFileName(request, result);
    // Returning before the assignments leaves file and filetitle as the caller gave them.
    if (!chosen) return 0;
    file = result.path;
    filetitle = result.title;
    return 1;
}

int BrowseOpenFile(std::string& dir, const std::string& description, const std::string& ext,
                   const std::string& title, std::string& name) {
    // With dir "c:\data\" and ext "txt" the dialog starts from "c:\data\*.txt"; without the
    // separator, folder and pattern would run together.
    return browse(1, dir, fieldText(dir) + "*." + fieldText(ext), description, ext, title, name);
}

int BrowseSaveFile(std::string& path, const std::string& description, const std::string& ext,
                   const std::string& title, std::string& name) {
    // path goes in as a proposed file and comes back as a folder, so a caller must put a name in
    // it again before proposing one in a second call.
    return browse(0, path, fieldText(path), description, fitField(ext, kSaveExtLength), title, name);
}

int CopyFileByName(const std::string& from, const std::string& to) {
    return platform::CopyFileTo(fieldText(from), fieldText(to)) ? 1 : 0;
}

int DeleteFileByName(const std::string& name) { return platform::DeleteFileAt(fieldText(name)) ? 1 : 0; }

int GetCurrentDirectoryName(std::string& dir) {
    dir = platform::GetCurrentDir();
    if (!dir.empty()) return 1;
    WriteTimeStampedMessage("Error getting current directory");
    return 0;
}

int SetCurrentDirectoryName(const std::string& dir) {
    if (platform::SetCurrentDir(fieldText(dir))) return 1;
    WriteTimeStampedMessage("Error setting current directory");
    return 0;
}

int AppendFileToFile(const std::string& source, const std::string& target) {
    // Both units are fixed numbers, so neither may be in use by the caller.
    if (fmt::Open(1, fieldText(source), fmt::Mode::Read) != fmt::Ok) {
        fmt::Write(fmt::Console, "(a,a)", {" error opening ", fieldText(source)});
        return 0;
    }
    if (fmt::Open(2, fieldText(target), fmt::Mode::Append) != fmt::Ok) {
        fmt::Write(fmt::Console, "(a,a)", {" error opening ", fieldText(target)});
        // The source is already open at this point and must be released, or unit 1 would stay
        // taken.
        fmt::Close(1);
        return 0;
    }
    int lines = 0;
    std::string line;
    // Any status but Ok ends the loop, a read error as well as the end of the file. An empty
    // source also returns 0, so that result alone does not show that an open failed.
    while (fmt::Read(1, "(a)", {fmt::In(line, kAppendLineLength)}) == fmt::Ok) {
        fmt::Write(2, "(a)", {fieldText(line)});
        ++lines;
    }
    fmt::Close(1);
    fmt::Close(2);
    return lines;
}

}  // namespace lib
