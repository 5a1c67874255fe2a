/*
 * Checks reading the settings file into shared globals and keeping the recent-file list current in
 * it, against real files in a scratch folder. ReadIniFile looks in the current directory, writes
 * the default text when no file is there, and sets core::INIFILE along with the settings.
 * UpdateRecentFiles puts DIR + FILENAME first in OLDFILE and writes the list back to the path in
 * INIFILE, so a read or an explicit INIFILE has to come before it. The globals outlive a test, so
 * the fixture resets some of them, and several cases rely on a read clearing what an earlier one
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "core/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "support/paths.h"
#include "support/small_filesystem.h"
#include "support/test_menu.h"
#include "window/state.h"

namespace {

using testsupport::homeFolder;

namespace fs = std::filesystem;
namespace fmt = platform::fmt;

// Binary mode keeps each CR LF as it is on disk, so the comparisons are byte for byte. A file that
// cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content; the stream closes on return, so the code under test sees the
// complete text.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The last line gets its CR LF too, so a final "" in the list stands for an extra empty line at
// the end of the file.
std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Runs in a fresh temporary directory made current, with the console lines
// collected.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::scratchPath("morvane_ini");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        savedCwd_ = platform::GetCurrentDir();
        // The ini file is looked up in the current directory; without this change a test would
        // read or create morvane.ini wherever the test program was started.
        ASSERT_TRUE(platform::SetCurrentDir(dir_.string()));
        savedHooks_ = fmt::GetHooks();
        fmt::Hooks hooks = savedHooks_;
        // The hook captures this fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        hooks.writeConsoleText = [this](int, std::string_view text) { console_ += std::string(text); };
        fmt::SetHooks(hooks);
        savedMenu_ = window::HMENUMAIN;
        window::HMENUMAIN = 0;
        core::RECENTMENUCOUNT = 0;
        core::FILENAME.clear();
    }
    void TearDown() override {
        // Hooks go first because the installed one points into this object; the current directory
        // is left before it is deleted.
        fmt::SetHooks(savedHooks_);
        platform::SetCurrentDir(savedCwd_);
        fs::remove_all(dir_);
        window::HMENUMAIN = savedMenu_;
        core::RECENTMENUCOUNT = 0;
        core::FILENAME.clear();
        // CagliottiValuesReadTenCharacters ends with 0.001, -0.002 and 0.003 in these; later tests
        // in the same process must not start from them.
        core::MINU = core::MINV = 0.0f;
        core::MINW = 0.02f;
    }
    fs::path ini() const { return dir_ / "morvane.ini"; }
    void readIni(const std::vector<std::string>& lines) {
        writeFile(ini(), crlf(lines));
        app::ReadIniFile();
    }
    // Opens DIR + name as the open commands do after a successful read.
    void open(const std::string& full) {
        // For "D:\data\a.xy" cut is 7, giving DIR "D:\data\" and FILENAME "a.xy". Without a
        // backslash cut is npos and cut + 1 wraps to 0, so DIR becomes empty and the whole text is
        // the file name.
        const auto cut = full.find_last_of('\\');
        core::DIR = full.substr(0, cut + 1);
        core::FILENAME = full.substr(cut + 1);
        // A count of 4 says the menu items already exist, so the update renames them instead of
        // appending four more.
        core::RECENTMENUCOUNT = 4;
        app::UpdateRecentFiles();
    }
    // OLDFILE counts from 1 and the vector from 0; slots past the end of the list are blanked so
    // nothing stays from an earlier call.
    void setRecent(const std::vector<std::string>& entries) {
        for (int i = 1; i <= core::kRecentFiles; ++i)
            core::OLDFILE(i) = i <= static_cast<int>(entries.size()) ? entries[i - 1] : "";
    }
    std::vector<std::string> recent() const {
        std::vector<std::string> r;
        for (int i = 1; i <= core::kRecentFiles; ++i) r.push_back(core::OLDFILE(i));
        return r;
    }

    fs::path dir_;
    std::string savedCwd_;
    fmt::Hooks savedHooks_;
    platform::Handle savedMenu_ = 0;
    std::string console_;
};

TEST_F(IniFileTest, FirstStartWritesDefaultAndReadsItBack) {
    // Leftovers from before the read: the empty DEPARTMENT and OLDFILE(2) expected below show that
    // reading clears old values.
    core::DEPARTMENT = "old";
    core::OLDFILE(2) = "x";
    app::ReadIniFile();

    // The default text has no recent-file block, which is why all four OLDFILE entries are
    // expected empty after it is read back.
    const std::string expected =
        "ini-file for MORVANE\r\n\r\n! Starting directory\r\n\r\nDIR=" + homeFolder() + "\r\n\r\n! Editor\r\n\r\n"
        "EDT=C:\\WINDOWS\\NOTEPAD.EXE\r\n\r\n! Minimum Cagliotti parameters\r\n\r\nMINU=0.\r\nMINV=0.\r\n"
        "MINW=0.02\r\n! Your coordinates\r\n\r\nOPERATOR=\r\nDEPARTMENT=\r\nCOMPANY=\r\nADDRESS=\r\n";
    EXPECT_EQ(readFile(ini()), expected);
    EXPECT_EQ(app::DefaultIniFileText(), expected);
    EXPECT_EQ(core::INIFILE, (dir_ / "morvane.ini").string());
    EXPECT_NE(console_.find(core::INIFILE + "\r\n"), std::string::npos);

    EXPECT_EQ(core::DIR, homeFolder());
    EXPECT_EQ(core::EDITOR, "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(core::MINU, 0.0f);
    EXPECT_EQ(core::MINV, 0.0f);
    EXPECT_EQ(core::MINW, 0.02f);
    EXPECT_EQ(core::DEPARTMENT, "");
    EXPECT_EQ(core::COMPANY, "");
    EXPECT_EQ(core::ADDRESS, "");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(core::OLDFILE(i), "");
    EXPECT_EQ(core::INITCMD, 1);
    // MINW is copied on to the fit and peak start values, here slots 3 and 6 of FITFWHM and slot 3
    // of INSTUVW; MINU and MINV go to FITFWHM 4 and 5, as the Cagliotti test checks.
    EXPECT_EQ(patternfit::FITFWHM(3), 0.02f);
    EXPECT_EQ(patternfit::FITFWHM(6), 0.02f);
    EXPECT_EQ(patternfit::FITPS(4), 0.5f);
    EXPECT_EQ(peaks::INSTUVW(3), 0.02f);
}

TEST_F(IniFileTest, TextKeyRules) {
    struct Case {
        std::vector<std::string> lines;
        std::string* target;
        std::string expected;
    };
    // A key must start in the first column, be all upper or all lower case and be followed by "=";
    // a matching beginning is enough, so DIRECTORY and DEPARTX count. Leading blanks of a value
    // stay, trailing ones go, and a later line wins. DIR gets a closing separator, "/" for a path
    // written with slashes, so an empty value becomes "\". Lines that do not match leave the
    // built-in "c:\", not the home folder of the default file.
    const std::vector<Case> cases = {
        {{"DIR=D:\\data"}, &core::DIR, "D:\\data\\"},
        {{"dir=D:\\data\\"}, &core::DIR, "D:\\data\\"},
        {{"DIR="}, &core::DIR, "\\"},
        {{"DIR= D:\\x"}, &core::DIR, " D:\\x\\"},
        {{"DIR=/home/u/data"}, &core::DIR, "/home/u/data/"},
        {{"Dir=D:\\x"}, &core::DIR, "c:\\"},
        {{" DIR=D:\\x"}, &core::DIR, "c:\\"},
        {{"DIR D:\\x"}, &core::DIR, "c:\\"},
        {{"DIR=a\\", "DIR=b\\"}, &core::DIR, "b\\"},
        {{"DIRECTORY=e:\\"}, &core::DIR, "e:\\"},
        {{"EDT=vi"}, &core::EDITOR, "vi"},
        {{"[edt]", "Edt=vi"}, &core::EDITOR, "c:\\windows\\notepad.exe"},
        {{"DEPARTMENT=Chemistry  "}, &core::DEPARTMENT, "Chemistry"},
        {{"DEPARTX=Physics"}, &core::DEPARTMENT, "Physics"},
        {{"COMPANY=  Acme=Corp"}, &core::COMPANY, "  Acme=Corp"},
        {{"address=Main St 1"}, &core::ADDRESS, "Main St 1"},
        {{"OPERATOR=me"}, &core::DEPARTMENT, ""},
    };
    // The cases share the globals: "Dir=D:\x" must give "c:\" although the cases before it set
    // another folder, so each read has to begin from the defaults.
    for (const Case& c : cases) {
        readIni(c.lines);
        EXPECT_EQ(*c.target, c.expected) << c.lines.front();
    }
}

TEST_F(IniFileTest, CagliottiValuesReadTenCharacters) {
    struct Case {
        std::string line;
        float* target;
        float expected;
    };
    // The first ten characters of "0.0200000099" are "0.02000000", hence 0.02; the two digits cut
    // off would move the result further than the 4 units in the last place EXPECT_FLOAT_EQ allows.
    // An empty value reads as 0.
    const std::vector<Case> cases = {
        {"MINW=0.0200000099", &core::MINW, 0.02f},
        {"MINU=", &core::MINU, 0.0f},
        {"MINV=5", &core::MINV, 5.0f},
        {"minu= 1.5E-2", &core::MINU, 0.015f},
        {"MINW=abc", &core::MINW, 0.02f},  // not a number: the value before stays
    };
    for (const Case& c : cases) {
        readIni({c.line});
        EXPECT_FLOAT_EQ(*c.target, c.expected) << c.line;
    }
    readIni({"MINU=0.001", "MINV=-0.002", "MINW=0.003"});
    EXPECT_FLOAT_EQ(patternfit::FITFWHM(4), 0.001f);
    EXPECT_FLOAT_EQ(patternfit::FITFWHM(5), -0.002f);
    EXPECT_FLOAT_EQ(peaks::INSTUVW(3), 0.003f);
}

TEST_F(IniFileTest, RecentFileBlockRules) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    };
    // Empty lines and lines starting with a blank or tab take no slot, so p4 lands in slot 2. A
    // "[" or "!" line ends the block just as the end line does. A second block goes on at the next
    // free slot, a fifth path is dropped, and paths differing only in case are both kept.
    const std::vector<Case> cases = {
        {{"OLD MORVANE FILES", "p1", "p2", "p3", "p4", "p5", "END MORVANE FILES"}, {"p1", "p2", "p3", "p4"}},
        {{"OLD MORVANE FILES", "p1", "", "   ", " p2", "\tp3", "p4", "END MORVANE FILES"}, {"p1", "p4", "", ""}},
        {{"old morvane files", "p1", "[section]", "p2"}, {"p1", "", "", ""}},
        {{"OLD MORVANE FILES", "p1", "! note", "p2"}, {"p1", "", "", ""}},
        {{"OLD MORVANE FILES", "p1", "end morvane files", "p2"}, {"p1", "", "", ""}},
        {{"Old Morvane files", "p1"}, {"", "", "", ""}},
        {{"OLD MORVANE FILES", "a", "END MORVANE FILES", "OLD MORVANE FILES", "b", "c", "d", "e"},
         {"a", "b", "c", "d"}},
        {{"OLD MORVANE FILES", "C:\\Data\\a.xy", "c:\\data\\a.xy"}, {"C:\\Data\\a.xy", "c:\\data\\a.xy", "", ""}},
    };
    for (const Case& c : cases) {
        readIni(c.lines);
        EXPECT_EQ(recent(), c.expected) << c.lines[1];
    }
    // After the fourth path the following lines are ordinary lines again.
    readIni({"OLD MORVANE FILES", "p1", "p2", "p3", "p4", "DIR=q:\\", "END MORVANE FILES"});
    EXPECT_EQ(core::DIR, "q:\\");
}

TEST_F(IniFileTest, RecentOrderAndBlockRewrittenInPlace) {
    readIni({"ini-file for MORVANE", "OLD MORVANE FILES", "A\\a.xy", "B\\b.xy", "C\\c.xy", "D\\d.xy",
             "END MORVANE FILES", "COMPANY=Acme   ", "   "});
    // C stands third: it moves to the front, A and B each go down one, and D keeps its place.
    open("C\\c.xy");
    EXPECT_EQ(recent(), (std::vector<std::string>{"C\\c.xy", "A\\a.xy", "B\\b.xy", "D\\d.xy"}));
    // E is new, so all entries move down one and the fourth, D, drops out.
    open("E\\e.xy");
    EXPECT_EQ(recent(), (std::vector<std::string>{"E\\e.xy", "C\\c.xy", "A\\a.xy", "B\\b.xy"}));
    // The block keeps its position between the other lines. Each copied line loses its trailing
    // blanks, so "COMPANY=Acme   " is shortened and the line of three blanks becomes empty.
    EXPECT_EQ(readFile(ini()), crlf({"ini-file for MORVANE", "OLD MORVANE FILES", "E\\e.xy", "C\\c.xy", "A\\a.xy",
                                     "B\\b.xy", "END MORVANE FILES", "COMPANY=Acme", ""}));
    EXPECT_FALSE(fs::exists(dir_ / "temp.ini"));
}

TEST_F(IniFileTest, RecentOrderExamples) {
    writeFile(ini(), crlf({"x"}));
    // No read happens in this test, so the path the update writes to has to be set by hand.
    core::INIFILE = ini().string();
    setRecent({"A", "B", "C", "D"});
    open("C");
    EXPECT_EQ(recent(), (std::vector<std::string>{"C", "A", "B", "D"}));
    setRecent({"A", "B", "C", "D"});
    open("E");
    EXPECT_EQ(recent(), (std::vector<std::string>{"E", "A", "B", "C"}));
}

TEST_F(IniFileTest, BlockAppendedWhenMissingAndLongLinesKept) {
    const std::string longLine = "! " + std::string(300, 'x');
    readIni({"ini-file for MORVANE", "DIR=C:\\Users\\  ", longLine});
    open("D:\\data\\a.xy");
    // With no block to replace, one is added at the end between two lines holding a single blank;
    // it has four path lines even when three are empty. The 302-character line must come through
    // uncut.
    EXPECT_EQ(readFile(ini()), crlf({"ini-file for MORVANE", "DIR=C:\\Users\\", longLine, " ", "OLD MORVANE FILES",
                                     "D:\\data\\a.xy", "", "", "", "END MORVANE FILES", " "}));
    EXPECT_FALSE(fs::exists(dir_ / "temp.ini"));
    // Read back on the next start.
    app::ReadIniFile();
    EXPECT_EQ(core::OLDFILE(1), "D:\\data\\a.xy");
    EXPECT_EQ(core::OLDFILE(2), "");
}

// Counts the occurrences of text in the console lines.
std::size_t occurrences(const std::string& console, const std::string& text) {
    std::size_t n = 0;
    // Searching on from at + 1 also counts overlapping matches.
    for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++n;
    return n;
}

TEST_F(IniFileTest, AUsersOwnTempIniIsLeftAlone) {
    writeFile(dir_ / "temp.ini", "mine\r\n");
    readIni({"ini-file for MORVANE"});
    open("D:\\a.xy");
    // The rewrite must still succeed, as the last check shows, so it cannot use this existing file
    // as its working copy.
    EXPECT_EQ(readFile(dir_ / "temp.ini"), "mine\r\n");
    EXPECT_EQ(core::OLDFILE(1), "D:\\a.xy");
    EXPECT_NE(readFile(ini()).find("D:\\a.xy"), std::string::npos);
}

TEST_F(IniFileTest, ALongRecentPathIsKeptWhole) {
    const std::string folder = "D:\\" + std::string(300, 'p') + "\\";
    readIni({"ini-file for MORVANE"});
    open(folder + "a.xy");
    EXPECT_EQ(core::OLDFILE(1), folder + "a.xy");
    // The path has 308 characters; reading again shows that the file, and not just the list in
    // memory, holds all of it.
    app::ReadIniFile();
    EXPECT_EQ(core::OLDFILE(1), folder + "a.xy");
}

// A failed rewrite keeps the old ini whole and says so once.
TEST_F(IniFileTest, AnIniWithoutWriteBitIsKeptWhole) {
    readIni({"ini-file for MORVANE", "COMPANY=Acme"});
    const std::string before = readFile(ini());
    // The folder stays writable, so on a POSIX system renaming a new file over this one would
    // still work; the missing write bit has to stop the update all the same.
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::group_read);
    console_.clear();
    open("D:\\a.xy");
    EXPECT_EQ(readFile(ini()), before);
    EXPECT_EQ(occurrences(console_, "Error updating ini-file"), 1u);
    EXPECT_EQ(occurrences(console_, "temporary"), 0u);
}

TEST_F(IniFileTest, AFullDiskKeepsTheOldIniWhole) {
    testsupport::SmallFileSystem small("morvane_full_ini");
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    const std::string text = crlf({"ini-file for MORVANE", "COMPANY=Acme", std::string(2000, 'x')});
    writeFile(small.path("morvane.ini"), text);
    // Filling comes after the ini file is written, which itself needs room; from here on a second
    // copy no longer fits.
    small.fill();
    core::INIFILE = small.path("morvane.ini");
    console_.clear();
    open("D:\\" + std::string(200, 'p') + "\\a.xy");
    EXPECT_EQ(readFile(small.path("morvane.ini")), text);
    EXPECT_EQ(occurrences(console_, "Error updating ini-file"), 1u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(small.path(""))) names.push_back(e.path().filename().string());
    // Directory order is unspecified, hence the sort. The exact list shows that no partly written
    // working file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "morvane.ini"}));
}

TEST_F(IniFileTest, EntryAlreadyFirstRewritesNothing) {
    // The blanks after "trailing" act as a marker: a rewrite would cut them, so unchanged bytes
    // mean the file was not rewritten.
    const std::string text = crlf({"OLD MORVANE FILES", "D:\\a.xy", "END MORVANE FILES", "trailing   "});
    writeFile(ini(), text);
    app::ReadIniFile();
    open("D:\\a.xy");
    EXPECT_EQ(readFile(ini()), text);
    EXPECT_EQ(core::OLDFILE(1), "D:\\a.xy");
    core::FILENAME.clear();  // a blank file name changes nothing either
    app::UpdateRecentFiles();
    EXPECT_EQ(readFile(ini()), text);
}

TEST_F(IniFileTest, RewriteFailureIsOnlyLogged) {
    app::ReadIniFile();
    // Removed after the read, so INIFILE still holds the path but opening it fails. The list in
    // memory is updated even so, with a console line and no message box.
    fs::remove(ini());
    console_.clear();
    const std::size_t boxes = platform::intercept::Boxes().size();
    open("D:\\a.xy");
    EXPECT_EQ(core::OLDFILE(1), "D:\\a.xy");
    EXPECT_NE(console_.find("Error opening ini-file"), std::string::npos);
    EXPECT_NE(console_.find(core::INIFILE), std::string::npos);
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_EQ(platform::intercept::Boxes().size(), boxes);
}

// An ini file that exists but cannot be read keeps the user's settings: it is
// reported once and never replaced by the default.
TEST_F(IniFileTest, UnreadableIniIsNeverOverwritten) {
    fs::create_directory(ini());  // a name that exists but reads as no file
    const std::size_t before = platform::intercept::Boxes().size();
    // The answer is queued before the call, because the message box is raised inside ReadIniFile.
    platform::intercept::AnswerBox(platform::IDOK);
    app::ReadIniFile();
    const auto& boxes = platform::intercept::Boxes();
    // An assertion that stops the test, since back() below needs at least one box.
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().caption, "File Error");
    EXPECT_EQ(boxes.back().text, "Error opening ini-file");
    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_EQ(core::DIR, "c:\\");
    EXPECT_EQ(core::MINW, 0.02f);
}

// The recent-file items: appended to the File menu on the first call, renamed
// on the later ones.
TEST_F(IniFileTest, RecentFileMenuItems) {
    using namespace platform;
    using testsupport::menuItem;
    const Handle menu = testsupport::loadTestMenu(
        "IniFileTestMenu", {testsupport::menuPopup("&File", {menuItem(587, "E&xit"), menuItem(0, "")})});
    ASSERT_NE(menu, 0);
    window::HMENUMAIN = menu;

    readIni({"ini-file for MORVANE"});
    core::RECENTMENUCOUNT = 0;
    // FILENAME is empty from SetUp, so the list does not change, yet the items are still added:
    // the two from the test menu plus four make 6, at positions 2 to 5 with ids 211 to 214.
    app::UpdateRecentFiles();
    const Handle popup = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(popup), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetMenuItemId(popup, 2 + i), 211 + i);
        EXPECT_EQ(GetMenuItemText(popup, 2 + i, MF_BYPOSITION), "");
    }
    EXPECT_EQ(core::RECENTMENUCOUNT, 4);

    // The count is now 4, so item 211 takes the new path as its text and the popup stays at 6
    // items.
    open("D:\\a.xy");
    EXPECT_EQ(GetMenuItemText(menu, 211, MF_BYCOMMAND), "D:\\a.xy");
    EXPECT_EQ(GetMenuItemText(menu, 212, MF_BYCOMMAND), "");
    EXPECT_EQ(GetMenuItemCount(popup), 6);
}

}  // namespace
