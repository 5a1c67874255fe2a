/*
 * Turns the folder and name picked in the save dialog into one full path, assigning DIR and the
 * caller's string only after a choice.
 */
#include "commands/save_choice.h"

#include <cstddef>

#include "core/state.h"
#include "lib/files.h"
#include "lib/paths.h"

namespace commands {

namespace {
constexpr std::size_t kExtensionLength = 5;  // an extension of up to four characters after the point
}  // namespace

bool ChooseSaveFile(const std::string& proposal, const std::string& filter, const std::string& ext,
                    const std::string& title, std::string& file) {
    std::string path = proposal;
    std::string name;
    if (lib::BrowseSaveFile(path, filter, ext, title, name) == 0) return false;
    core::DIR = path;
    std::string extension = ext;
    // Works on the bare name before the folder is joined, so a point in a folder name cannot pass
    // for an extension.
    lib::GetOrAddExtension(name, extension, kExtensionLength);
    file = name;
    lib::JoinDirectoryAndName(file, core::DIR);
    return true;
}

}  // namespace commands
