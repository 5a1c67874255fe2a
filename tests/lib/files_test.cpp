/*
 * Runs the lib helpers for browsing, copying, deleting, appending and changing directory against a
 * real scratch folder, with dialog answers set in advance and console text captured. A dialog test
 * hands its answer to intercept, calls the helper, then reads the last recorded request to see
 * what the dialog was given. The current directory and the fmt hooks belong to the whole process,
 * so the fixture saves both before a test and puts both back after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/files.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "support/paths.h"
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace fmt = platform::fmt;
namespace intercept = platform::intercept;

// Binary mode keeps CR LF pairs as they are, so expected strings can spell out the line ends. A
// file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Old contents are replaced. The stream closes on return, so the bytes are in the file before the
// helper under test opens it.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A fresh folder for the test; the current directory is restored afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd = fs::current_path();
        dir = testsupport::scratchPath("morvane_lib_files");
        // A run that broke off may have left files here, which would upset the checks for missing
        // files. Removing a folder that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        saved = fmt::GetHooks();
        fmt::Hooks hooks = saved;
        // The lambda holds this fixture's address, so TearDown has to put the saved hooks back
        // before the fixture is destroyed.
        hooks.writeConsoleText = [this](int, std::string_view text) { console.emplace_back(text); };
        fmt::SetHooks(hooks);
    }
    void TearDown() override {
        fmt::SetHooks(saved);
        // Go back before deleting: a test may have made the scratch folder current, and some
        // platforms refuse to remove the current directory.
        fs::current_path(savedCwd);
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    bool consoleHas(const std::string& text) const {
        for (const std::string& r : console) {
            if (r.find(text) != std::string::npos) return true;
        }
        return false;
    }

    fs::path savedCwd;
    fs::path dir;
    fmt::Hooks saved;
    std::vector<std::string> console;
};

TEST_F(FilesTest, BrowseOpenFileSplitsTheChosenPath) {
    intercept::AnswerOpenFile("D:\\data\\run1\\sample.xy");
    std::string dir = "C:\\old\\";
    std::string name = "x";
    // The blanks behind "xy" and behind the title are padding and do not reach the dialog. The
    // answer is split behind its last backslash, so the folder keeps its separator.
    EXPECT_EQ(lib::BrowseOpenFile(dir, "Open pattern file (*.xy)", "xy   ", "Open Pattern File  ", name), 1);
    EXPECT_EQ(name, "sample.xy");
    EXPECT_EQ(dir, "D:\\data\\run1\\");
    const intercept::FileRequestRecord& req = intercept::FileRequests().back();
    EXPECT_FALSE(req.save);
    EXPECT_EQ(req.title, "Open Pattern File");
    // The dialog starts from the old folder joined with the extension pattern; the old name "x" is
    // not proposed.
    EXPECT_EQ(req.initialFile, "C:\\old\\*.xy");
    EXPECT_EQ(req.filters, (std::vector<std::string>{"Open pattern file (*.xy)|*.xy", "All Files (*.*)|*.*"}));
}

TEST_F(FilesTest, BrowseOpenFileOnThisFileSystem) {
    writeAll(dir / "scan.xy", "1 2\n");
    intercept::AnswerOpenFile(path("scan.xy"));
    std::string folder;  // blank: the dialog starts where the platform chooses
    std::string name;
    EXPECT_EQ(lib::BrowseOpenFile(folder, "Open pattern file (*.xy)", "xy", "Open Pattern File", name), 1);
    EXPECT_EQ(intercept::FileRequests().back().initialFile, "*.xy");
    EXPECT_EQ(name, "scan.xy");
    EXPECT_EQ(folder, dir.string() + "/");
    EXPECT_EQ(fs::current_path(), savedCwd);  // the dialog leaves the current directory alone
}

TEST_F(FilesTest, CancelLeavesTheDirectoryAndBlanksTheName) {
    // An empty answer stands for Cancel. The call then returns 0 and empties the name, but the
    // folder argument keeps its value.
    intercept::AnswerOpenFile("");
    std::string dir = "C:\\old\\";
    std::string name = "keep?";
    EXPECT_EQ(lib::BrowseOpenFile(dir, "Open pattern file (*.xy)", "xy", "Open Pattern File", name), 0);
    EXPECT_EQ(dir, "C:\\old\\");
    EXPECT_EQ(name, "");

    intercept::AnswerSaveFile("");
    std::string where = "run1.xy";
    EXPECT_EQ(lib::BrowseSaveFile(where, "Save xy file (*.xy)", "xy", "Save Pattern", name), 0);
    EXPECT_EQ(where, "run1.xy");
    EXPECT_EQ(name, "");
}

TEST_F(FilesTest, BrowseSaveFileProposesTheBareNameAndCutsTheExtension) {
    intercept::AnswerSaveFile(path("out.xrdml"));
    // This argument changes its role: it goes in as the proposed file name and comes back as the
    // chosen folder.
    std::string where = "run1.xrdml";
    std::string name;
    EXPECT_EQ(lib::BrowseSaveFile(where, "Save xrdml file", "xrdml", "Save Pattern File", name), 1);
    const intercept::FileRequestRecord& req = intercept::FileRequests().back();
    EXPECT_TRUE(req.save);
    EXPECT_EQ(req.initialFile, "run1.xrdml");
    // The filter pattern takes four characters of the extension, so "xrdml" becomes "*.xrdm",
    // while the chosen name keeps its full extension.
    EXPECT_EQ(req.filters, (std::vector<std::string>{"Save xrdml file|*.xrdm", "All Files (*.*)|*.*"}));
    EXPECT_EQ(name, "out.xrdml");
    EXPECT_EQ(where, dir.string() + "/");

    intercept::AnswerSaveFile(path("b.xy"));
    where = "a.xy";
    lib::BrowseSaveFile(where, "Save xy file", "xy", "Save", name);
    EXPECT_EQ(intercept::FileRequests().back().filters.front(), "Save xy file|*.xy");
}

TEST_F(FilesTest, CopyReplacesAndDeleteReportsMissingFiles) {
    writeAll(dir / "a.txt", "new\r\n");
    writeAll(dir / "b.txt", "old contents");
    // The blanks behind the target name must be dropped, or b.txt would keep its old text. That
    // text is longer than the new one, so a leftover tail would show as well.
    EXPECT_EQ(lib::CopyFileByName(path("a.txt"), path("b.txt") + "   "), 1);
    EXPECT_EQ(readAll(dir / "b.txt"), "new\r\n");
    EXPECT_EQ(lib::CopyFileByName(path("missing.txt"), path("c.txt")), 0);

    EXPECT_EQ(lib::DeleteFileByName(path("b.txt")), 1);
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_EQ(lib::DeleteFileByName(path("b.txt")), 0);
    EXPECT_TRUE(console.empty());  // no message
}

TEST_F(FilesTest, CurrentDirectoryRoundTripAndErrors) {
    EXPECT_EQ(lib::SetCurrentDirectoryName(dir.string() + "  "), 1);
    std::string cwd = "x";
    EXPECT_EQ(lib::GetCurrentDirectoryName(cwd), 1);
    // Both sides are resolved because the scratch path may run through a symbolic link that the
    // reported directory no longer shows.
    EXPECT_EQ(fs::canonical(cwd), fs::canonical(dir));
    EXPECT_NE(cwd.back(), '/');

    EXPECT_EQ(lib::SetCurrentDirectoryName(path("no such folder")), 0);
    EXPECT_TRUE(consoleHas("     Error setting current directory"));
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir));
}

TEST_F(FilesTest, AppendFileToFileCopiesLinesWithoutTrailingBlanks) {
    // The source has trailing blanks, an empty line and a last line without a line end. The empty
    // line counts, giving 4, and "four" gains a CR LF in the target.
    writeAll(dir / "src.txt", "one   \r\ntwo\r\n\r\nfour");
    writeAll(dir / "dst.txt", "head\r\n");
    EXPECT_EQ(lib::AppendFileToFile(path("src.txt"), path("dst.txt")), 4);
    EXPECT_EQ(readAll(dir / "dst.txt"), "head\r\none\r\ntwo\r\n\r\nfour\r\n");
    EXPECT_FALSE(fmt::IsOpen(1));
    EXPECT_FALSE(fmt::IsOpen(2));

    EXPECT_EQ(lib::AppendFileToFile(path("none.txt"), path("dst.txt")), 0);
    EXPECT_TRUE(consoleHas(" error opening " + path("none.txt")));
    EXPECT_EQ(lib::AppendFileToFile(path("src.txt"), path("none.txt")), 0);  // the target must exist
    EXPECT_TRUE(consoleHas(" error opening " + path("none.txt")));
    EXPECT_FALSE(fs::exists(dir / "none.txt"));
    // Unit 1 has to be closed after a failed append too, so that a later call can open it again.
    EXPECT_FALSE(fmt::IsOpen(1));
}

}  // namespace
