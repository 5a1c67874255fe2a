// The ini file is a text file of lines, each a key at column 1 in all lower
// or all upper case, "=" and the value:
//
//   DIR=C:\Users\             data directory (a final backslash is added);
//                             a new file names the user's home folder
//   EDT=C:\WINDOWS\NOTEPAD.EXE external editor
//   MINU=0.  MINV=0.  MINW=0.02   minimum Caglioti parameters, "(f10.0)"
//   DEPARTMENT=  COMPANY=  ADDRESS=   report header lines
//   OLD MORVANE FILES         recent-file block: up to four paths,
//   ...                       most recent first,
//   END MORVANE FILES         up to this line
//
// Keys are tested in that order on their leading characters alone ("DEPART"
// sets DEPARTMENT); everything else is a comment. Only the recent-file block
// is ever written back, in a new file that replaces the old one whole.
#include "app/ini_file.h"

#include <array>
#include <string>
#include <string_view>

#include "core/command_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/state.h"

namespace app {

using namespace core;

namespace fmt = platform::fmt;

namespace {

constexpr int kIniUnit = 11;   // the ini file
constexpr int kNewIniUnit = 12;  // its replacement
constexpr int kOpenAttempts = 5;
constexpr int kBlockMarkLength = 11;  // "OLD MORVANE", "END MORVANE"
constexpr int kMinValueLength = 10;  // "(f10.0)" after the "="

constexpr std::size_t kDirLine = 4;  // index in kDefaultIni of the DIR line
constexpr std::array<std::string_view, 21> kDefaultIni = {
    "ini-file for MORVANE",
    "",
    "! Starting directory",
    "",
    "",  // the DIR line: defaultDirLine()
    "",
    "! Editor",
    "",
    "EDT=C:\\WINDOWS\\NOTEPAD.EXE",
    "",
    "! Minimum Cagliotti parameters",
    "",
    "MINU=0.",
    "MINV=0.",
    "MINW=0.02",
    "! Your coordinates",
    "",
    "OPERATOR=",
    "DEPARTMENT=",
    "COMPANY=",
    "ADDRESS=",
};

// The key in either case, exactly, at the start of the line.
bool startsWithKey(const std::string& line, std::string_view lower, std::string_view upper) {
    return line.compare(0, lower.size(), lower) == 0 || line.compare(0, upper.size(), upper) == 0;
}

bool isBlockStart(const std::string& line) { return startsWithKey(line, "old morvane", "OLD MORVANE"); }
bool isBlockEnd(const std::string& line) { return startsWithKey(line, "end morvane", "END MORVANE"); }

// A directory from the ini file always ends in its separator: a backslash,
// or "/" for a path written with "/" alone.
std::string withFinalSeparator(const std::string& dir) {
    const bool slashOnly = dir.find('/') != std::string::npos && dir.find('\\') == std::string::npos;
    const char separator = slashOnly ? '/' : '\\';
    if (!dir.empty() && dir.back() == separator) return dir;
    return dir + separator;
}

// The first ten characters of the value as one number. A field that is not
// a number keeps the value that stood before.
void readMinimumParameter(const std::string& value, float& target) {
    float v = 0.0f;
    if (fmt::ReadText(value.substr(0, kMinValueLength), "(f10.0)", {fmt::In(v)}) == fmt::Ok) target = v;
}

// A key of the ini file in its two spellings and what its value sets. The
// keys are tested in this order and the first match decides, so "DIR" takes
// any line beginning "DIR" and "DEPART" sets DEPARTMENT.
struct IniKey {
    std::string_view lower;
    std::string_view upper;
    void (*set)(const std::string& value);
};

constexpr std::array<IniKey, 8> kIniKeys = {{
    {"dir", "DIR", [](const std::string& v) { DIR = withFinalSeparator(v); }},
    {"edt", "EDT", [](const std::string& v) { EDITOR = v; }},
    {"minu", "MINU", [](const std::string& v) { readMinimumParameter(v, MINU); }},
    {"minv", "MINV", [](const std::string& v) { readMinimumParameter(v, MINV); }},
    {"minw", "MINW", [](const std::string& v) { readMinimumParameter(v, MINW); }},
    {"depart", "DEPART", [](const std::string& v) { DEPARTMENT = v; }},
    {"company", "COMPANY", [](const std::string& v) { COMPANY = v; }},
    {"address", "ADDRESS", [](const std::string& v) { ADDRESS = v; }},
}};

// The first start's data directory is the user's home folder, which exists
// on every system (a fixed Windows folder does not exist elsewhere).
std::string defaultDirLine() {
    const std::string home = platform::HomeDir();
    return home.empty() ? std::string("DIR=C:\\Users\\") : "DIR=" + withFinalSeparator(home);
}

// Line i (from 0) of the default file.
std::string defaultIniLine(std::size_t i) { return i == kDirLine ? defaultDirLine() : std::string(kDefaultIni[i]); }

bool writeDefaultIniFile() {
    if (fmt::Open(kIniUnit, INIFILE, fmt::Mode::Write) != fmt::Ok) return false;
    for (std::size_t i = 0; i < kDefaultIni.size(); ++i) fmt::WriteLine(kIniUnit, defaultIniLine(i));
    fmt::Close(kIniUnit);
    return true;
}

// Makes sure the ini file exists and can be read. A file that exists but
// cannot be read is reported once and left alone: it holds the user's
// settings.
bool ensureReadableIniFile() {
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (fmt::Open(kIniUnit, INIFILE, fmt::Mode::Read) == fmt::Ok) {
            fmt::Close(kIniUnit);
            return true;
        }
        if (platform::FileExists(INIFILE) || platform::DirExists(INIFILE)) break;
        if (!writeDefaultIniFile()) return false;  // neither readable nor creatable: no message
    }
    lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Error opening ini-file");
    return false;
}

// The lines after "OLD MORVANE" until four paths are stored (this and any
// earlier block together), an end line, a "!" or "[" line or the end of the
// file.
void readRecentFileBlock(int& nRecent) {
    std::string line;
    while (nRecent < kRecentFiles) {
        if (fmt::ReadLine(kIniUnit, line) != fmt::Ok) return;
        if (isBlockEnd(line) || line.starts_with('!') || line.starts_with('[')) return;
        if (line.empty() || static_cast<unsigned char>(line[0]) <= ' ') continue;
        OLDFILE(++nRecent) = line;
    }
}

void handleIniLine(const std::string& line, int& nRecent) {
    if (isBlockStart(line)) {
        readRecentFileBlock(nRecent);
        return;
    }
    const int eq = lib::FindSubstring(line, "=");
    if (eq == 0) return;
    const std::string value = lib::fieldText(line.substr(static_cast<std::size_t>(eq)));
    for (const IniKey& key : kIniKeys) {
        if (!startsWithKey(line, key.lower, key.upper)) continue;
        key.set(value);
        return;
    }
}

void setStartValues() {
    DIR = "c:\\";
    EDITOR = "c:\\windows\\notepad.exe";
    for (int i = 1; i <= corrections::kBackgroundKinds; ++i) corrections::BKGFILE(i).clear();
    MINU = 0.0f;
    MINV = 0.0f;
    MINW = 0.02f;
    DEFSHAPE(1) = 0.5f;
    DEFSHAPE(2) = 0.0f;
    DEFSHAPE(3) = 0.0f;
    INITCMD = 1;
    for (int i = 1; i <= kRecentFiles; ++i) OLDFILE(i).clear();
    DEPARTMENT.clear();
    COMPANY.clear();
    ADDRESS.clear();
}

// The fit's starting profile and the instrumental width follow the ini values.
void copyProfileStartValues() {
    patternfit::setStartProfile();
    peaks::INSTUVW(1) = MINU;
    peaks::INSTUVW(2) = MINV;
    peaks::INSTUVW(3) = MINW;
}

void writeRecentFileBlock(int unit, bool& ok) {
    ok = fmt::WriteLine(unit, "OLD MORVANE FILES") == fmt::Ok && ok;
    for (int i = 1; i <= kRecentFiles; ++i) ok = fmt::WriteLine(unit, lib::fieldText(OLDFILE(i))) == fmt::Ok && ok;
    ok = fmt::WriteLine(unit, "END MORVANE FILES") == fmt::Ok && ok;
}

// Writes the ini file anew with every recent-file block replaced by the
// current list (appended when there is none). The new file takes the old
// one's place only once wholly written, so any failure keeps the old ini.
void rewriteIniFile() {
    if (fmt::Open(kIniUnit, INIFILE, fmt::Mode::Read) != fmt::Ok) {
        lib::WriteTimeStampedMessage("Error opening ini-file");
        lib::WriteTimeStampedMessage(INIFILE);
        return;
    }
    if (fmt::Open(kNewIniUnit, INIFILE, fmt::Mode::Replace) != fmt::Ok) {
        fmt::Close(kIniUnit);
        lib::WriteTimeStampedMessage("Error updating ini-file");
        return;
    }

    bool ok = true;
    bool blockSeen = false;
    std::string line;
    int status;
    // Lines are copied whole: cutting here would lose the end of a user's
    // long line.
    while ((status = fmt::ReadLine(kIniUnit, line)) == fmt::Ok) {
        if (!isBlockStart(line)) {
            ok = fmt::WriteLine(kNewIniUnit, line) == fmt::Ok && ok;
            continue;
        }
        blockSeen = true;
        while ((status = fmt::ReadLine(kIniUnit, line)) == fmt::Ok && !isBlockEnd(line)) {
        }
        writeRecentFileBlock(kNewIniUnit, ok);
        if (status != fmt::Ok) break;
    }
    if (status == fmt::Error) ok = false;
    if (!blockSeen) {
        ok = fmt::WriteLine(kNewIniUnit, " ") == fmt::Ok && ok;
        writeRecentFileBlock(kNewIniUnit, ok);
        ok = fmt::WriteLine(kNewIniUnit, " ") == fmt::Ok && ok;
    }
    fmt::Close(kIniUnit);
    if (!ok) fmt::Abandon(kNewIniUnit);
    if (!ok || fmt::Close(kNewIniUnit) != fmt::Ok) lib::WriteTimeStampedMessage("Error updating ini-file");
}

platform::Handle fileMenu() { return window::HMENUMAIN ? platform::GetSubMenu(window::HMENUMAIN, 0) : 0; }

}  // namespace

std::string DefaultIniFileText() {
    std::string text;
    for (std::size_t i = 0; i < kDefaultIni.size(); ++i) {
        text += defaultIniLine(i);
        text += "\r\n";
    }
    return text;
}

void ReadIniFile() {
    std::string dir;
    lib::GetCurrentDirectoryName(dir);  // reports its own failure
    dir = lib::fieldText(dir);
    lib::LeftJustify(dir);
    INIFILE = "morvane.ini";
    if (dir.size() >= 2) lib::JoinDirectoryAndName(INIFILE, dir);
    fmt::WriteLine(fmt::Console, INIFILE);

    setStartValues();

    if (ensureReadableIniFile() && fmt::Open(kIniUnit, INIFILE, fmt::Mode::Read) == fmt::Ok) {
        int nRecent = 0;
        std::string line;
        while (fmt::ReadLine(kIniUnit, line) == fmt::Ok) handleIniLine(line, nRecent);
        fmt::Close(kIniUnit);
    }

    copyProfileStartValues();
}

void UpdateRecentFiles() {
    if (RECENTMENUCOUNT <= 0) {
        const platform::Handle menu = fileMenu();
        for (int i = 1; i <= kRecentFiles; ++i)
            if (menu) platform::AppendMenuItem(menu, platform::MF_STRING, kIdRecentFile1 - 1 + i,
                                               lib::fieldText(OLDFILE(i)));
        RECENTMENUCOUNT = kRecentFiles;
        platform::DrawMenuBar(window::HWNDFRAME);
        return;
    }

    if (lib::fieldText(FILENAME).empty()) return;
    const std::string path = lib::fieldText(DIR) + lib::fieldText(FILENAME);

    int k = 0;
    for (int i = 1; i <= kRecentFiles; ++i)
        if (lib::fieldText(OLDFILE(i)) == path) k = i;
    if (k == 1) return;
    for (int i = (k == 0 ? kRecentFiles : k); i >= 2; --i) OLDFILE(i) = OLDFILE(i - 1);
    OLDFILE(1) = path;

    if (window::HMENUMAIN)
        for (int i = 1; i <= kRecentFiles; ++i)
            platform::ModifyMenuItem(window::HMENUMAIN, kIdRecentFile1 - 1 + i,
                                     platform::MF_BYCOMMAND | platform::MF_STRING, kIdRecentFile1 - 1 + i,
                                     lib::fieldText(OLDFILE(i)));
    RECENTMENUCOUNT = kRecentFiles;
    platform::DrawMenuBar(window::HWNDFRAME);

    rewriteIniFile();
}

}  // namespace app
