// Paths and extensions on text fields. A path splits at "\" and "/", and at
// ":" only as a drive mark (a letter and ":" at its start), so "C:run1.xy" and
// "C:\data\run1.xy" split as on Windows while a Linux name such as
// "/data/a:b.xy" keeps its ":". Paths are never cut to a field length.
#pragma once

#include <cstddef>
#include <string>

#include "lib/strings.h"

namespace lib {

// Index (from 0) of the last separator of the text, or npos.
std::size_t lastPathSeparator(const std::string& path);

// With a "." in name: ext := what follows the last "." (blank when the name
// ends with it), cut to extLength; name stays. The search does not stop at
// separators ("C:\my.dir\run1" gives "dir\run1"). When the first "." stands
// in the last two positions of name's field of nameLength characters, ext is
// blank. Without a ".": name := name + "." + ext; ext stays.
void GetOrAddExtension(std::string& name, std::string& ext, std::size_t extLength,
                       std::size_t nameLength = kPathLength);

// dir := path up to and including its last separator; blank without one.
void GetPathDirectory(const std::string& path, std::string& dir);
// stem := the file name after the last separator, before its first ".".
void GetPathFileStem(const std::string& path, std::string& stem);
// A name without separator is put into dir (its own separator kept once);
// otherwise, or with a blank dir, name stays.
void JoinDirectoryAndName(std::string& name, const std::string& dir);

}  // namespace lib
