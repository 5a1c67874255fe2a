/*
 * Splits and joins path text. The directory and stem routines cut at the index lastPathSeparator
 * returns, and the join uses the same search to leave a name that already has a directory alone.
 */
#include "lib/paths.h"

namespace lib {

namespace {
bool isDriveMark(const std::string& path, std::size_t i) {
    if (i != 1 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

std::size_t lastPathSeparator(const std::string& path) {
    // The index drops inside the condition, so the body sees size - 1 down to 0 and an empty path
    // skips the loop.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == '\\' || path[i] == '/' || isDriveMark(path, i)) return i;
    }
    return std::string::npos;
}

void GetOrAddExtension(std::string& name, std::string& ext, std::size_t extLength,
                       std::size_t nameLength) {
    const std::string text = fieldText(name);
    const std::size_t first = text.find('.');
    if (first == std::string::npos) {
        name = text + "." + fieldText(ext);
        return;
    }
    // With nameLength 10, a first "." at index 8 blanks ext, while one at index 7 goes on to the
    // cut below.
    if (first + 2 >= nameLength) {  // position first + 1 is the field's last or second-to-last
        ext.clear();
        return;
    }
    ext = fitField(text.substr(text.rfind('.') + 1), extLength);
}

void GetPathDirectory(const std::string& path, std::string& dir) {
    const std::string text = fieldText(path);
    const std::size_t sep = lastPathSeparator(text);
    dir = sep == std::string::npos ? std::string() : text.substr(0, sep + 1);
}

void GetPathFileStem(const std::string& path, std::string& stem) {
    const std::string text = fieldText(path);
    const std::size_t sep = lastPathSeparator(text);
    const std::string rest = sep == std::string::npos ? text : text.substr(sep + 1);
    // Without a "." find gives npos and substr keeps the whole name; "run.1.xy" gives "run".
    stem = rest.substr(0, rest.find('.'));
}

void JoinDirectoryAndName(std::string& name, const std::string& dir) {
    std::string d = fieldText(dir);
    std::string n = fieldText(name);
    if (d.empty() || lastPathSeparator(n) != std::string::npos) return;
    // Join with the directory's own kind of separator: "\" unless it uses "/" only.
    const char sep = (d.find('/') != std::string::npos && d.find('\\') == std::string::npos) ? '/' : '\\';
    // The root "/" becomes empty here and regains its separator in the join, giving "/run1", not
    // "//run1".
    if (d.back() == sep) d.pop_back();
    LeftJustify(n);
    name = d + sep + n;
}

}  // namespace lib
