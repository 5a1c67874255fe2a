// Opening and saving patterns in the running program: File > Open, the
// recent-file items, File > Save and Save fitted pattern, answered through
// the interception point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/ini_file.h"
#include "core/state.h"
#include "dialogs/pattern_format_dialog.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "files/state.h"
#include "fourier/state.h"
#include "multi/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Six points from 10.00 to 10.10 in steps of 0.02. Their values all differ, so checking the first
// and last point shows whether the data were read in place.
const std::vector<std::string> kPatternLines = {"10.00 100", "10.02 200", "10.04 300",
                                                "10.06 400", "10.08 500", "10.10 600"};

// Gives each test a fresh folder with its own ini file and pattern. A test queues its answers to
// the coming dialogs and boxes first, then chooses the menu item, then compares globals, menu and
// files.
class OpenSaveTest : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        // The base set-up comes first because the menu work further down needs the running
        // program's window and menu.
        StartedProgram::SetUp();
        // Opening a pattern moves the process's current directory, so the old one is kept for
        // TearDown.
        savedCwd_ = GetCurrentDir();
        dir_ = testsupport::scratchPath("morvane_open_save");
        // Removes what an earlier, interrupted run may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        dialogs::RegisterPatternFormatDialogTemplate();
        // Points the program at an ini file in the scratch folder, so recording recent files
        // changes only that copy.
        core::INIFILE = path("morvane.ini");
        write("morvane.ini", {app::DefaultIniFileText()}, false);
        for (int k = 1; k <= core::kRecentFiles; ++k) core::OLDFILE(k).clear();
        // A folder other than the scratch one, so a test can see whether an open or save changed
        // DIR.
        core::DIR = "/";
        core::FILENAME.clear();
        core::DEBUGMODE = 0;
        multi::NMULTI = 0;
        script::SCRIPTMODE = 0;
        // As the main program does: the first call appends the recent items.
        core::RECENTMENUCOUNT = 0;
        app::UpdateRecentFiles();
        patternFile_ = write("a.b.xy", kPatternLines);
        // Boxes recorded up to this point are skipped by newBoxes.
        boxesBefore_ = intercept::Boxes().size();
    }
    void TearDown() override {
        // Leaves the scratch folder before it is deleted, so the process is not left in a
        // directory that no longer exists.
        SetCurrentDir(savedCwd_);
        fs::remove_all(dir_);
        StartedProgram::TearDown();
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Ends in a slash as core::DIR does. GetCurrentDir returns no such slash, which is why the
    // tests add one before comparing.
    std::string folder() const { return dir_.string() + "/"; }
    // With lineEnds false the strings are written as they are, with nothing added; the ini text is
    // passed that way. The full path is returned so it can serve directly as a dialog answer.
    std::string write(const std::string& name, const std::vector<std::string>& lines, bool lineEnds = true) const {
        std::ofstream out(path(name), std::ios::binary);
        for (const std::string& l : lines) out << l << (lineEnds ? "\r\n" : "");
        return path(name);
    }
    // Drops a closing carriage return, so lines can be compared without their ends. A missing file
    // gives an empty list, which the size checks then report.
    static std::vector<std::string> lines(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<std::string> all;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            all.push_back(l);
        }
        return all;
    }
    // Unlike lines, this keeps every byte, as needed for checking that a file was left untouched.
    static std::string readAll(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Chooses the menu item as a click would and lets the loop deliver it.
    static void choose(int id) {
        // A failed ASSERT leaves only this helper, not the calling test, so the checks after the
        // call still run.
        ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, id)) << id;
        // The choice is only queued by the line above; pumping delivers it, and the command's
        // dialogs take their queued answers during this call.
        window::HookPumpMessages();
    }
    // The boxes shown since SetUp, as caption / text.
    std::vector<std::string> newBoxes() const {
        // Collects all boxes since SetUp, not since the last call, so a later expectation must
        // repeat the earlier boxes.
        std::vector<std::string> all;
        for (std::size_t k = boxesBefore_; k < intercept::Boxes().size(); ++k)
            all.push_back(intercept::Boxes()[k].caption + " / " + intercept::Boxes()[k].text);
        return all;
    }
    static std::string statusFileName() { return StatusBarGetText(window::HWNDSTATUS, 0); }
    void openThePattern() {
        // The answer must be queued before the command, since the file dialog asks for it while
        // choose is running.
        intercept::AnswerOpenFile(patternFile_);
        choose(645);
        ASSERT_EQ(core::MSTEP(1), 6);
    }
    // Names as they were, no reset (PLOTSELECT 3 kept), popups still grayed.
    static void expectNoOpenHappened(const std::string& dir, const std::string& filename) {
        EXPECT_EQ(core::DIR, dir);
        EXPECT_EQ(core::FILENAME, filename);
        // Callers set this to 3 beforehand. A successful open puts it back to 1, so a 3 here shows
        // that the reset did not run.
        EXPECT_EQ(display::PLOTSELECT, 3);
        EXPECT_EQ(core::BUSY, 0);
        EXPECT_TRUE(grayed(637));
    }
    static void confirmFormat() {
        // Presses OK without touching the fields, so the save uses the range the dialog offers.
        // Tests call this again before each save that should get past the dialog.
        intercept::AnswerDialog(290, [](Handle d) { PressDlgButton(d, IDOK); });
    }

    fs::path dir_;
    std::string savedCwd_;
    std::string patternFile_;
    std::size_t boxesBefore_ = 0;
};

TEST_F(OpenSaveTest, OpenXyFileReadsItAndPutsTheProgramInOrder) {
    multi::NMULTI = 0;
    // Enabled by hand while NMULTI is 0, to show further down that an open without extra patterns
    // leaves this item alone.
    EnableMenuItem(window::HMENUMAIN, 932, MF_BYCOMMAND | MF_ENABLED);
    // Leftovers of an earlier pattern: peaks, a Fourier state, an output name and a header text.
    // The open must clear each of them.
    peaks::NPEAKS = 5;
    fourier::FOURIERSTATE = 1;
    core::OUTFILE(2) = "old.xy";
    files::GDFINFO(3) = "old header";
    openThePattern();

    const intercept::FileRequestRecord& request = intercept::FileRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Open Pattern File");
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Open pattern file (*.xy)|*.xy", "All Files (*.*)|*.*"}));

    EXPECT_EQ(core::DIR, folder());
    EXPECT_EQ(GetCurrentDir() + "/", folder());
    EXPECT_EQ(core::FILENAME, "a.b.xy");
    // The name is cut at its first dot, not its last: "a.b.xy" gives "a" and not "a.b".
    EXPECT_EQ(core::FILESTEM, "a");
    EXPECT_EQ(core::FILEBASE, "a");
    EXPECT_EQ(statusFileName(), "a.b.xy");
    EXPECT_EQ(StatusBarGetStyle(window::HWNDSTATUS, 0), SBT_NOBORDERS);
    for (unsigned id : {637u, 616u, 924u, 590u, 625u, 680u, 670u}) EXPECT_FALSE(grayed(id)) << id;
    for (unsigned id : {595u, 589u, 596u, 640u}) EXPECT_TRUE(grayed(id)) << id;
    EXPECT_FALSE(grayed(932));  // no extra patterns were loaded: their items stay

    EXPECT_EQ(core::PATTERN(1, 1), 100.0f);
    EXPECT_EQ(core::PATTERN(1, 6), 600.0f);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    // Column 3 holds the same points as column 1 after an open; the failed-open test watches both.
    EXPECT_EQ(core::PATTERN(3, 6), 600.0f);
    EXPECT_TRUE(core::OUTFILE(2).empty());
    EXPECT_TRUE(files::GDFINFO(3).empty());
    EXPECT_EQ(core::PXAXIS(1, 1), 10.0f);  // axis tables computed
    EXPECT_GT(core::DMAX(1), 0.0f);
    EXPECT_EQ(core::BUSY, 0);
    EXPECT_EQ(peaks::NPEAKS, 0);
    EXPECT_EQ(fourier::FOURIERSTATE, 0);
    EXPECT_EQ(display::PLOTMODE, 1);  // the redraw request after the reset's 0
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);

    EXPECT_EQ(core::OLDFILE(1), path("a.b.xy"));
    EXPECT_EQ(GetMenuItemText(window::HMENUMAIN, 211, MF_BYCOMMAND), path("a.b.xy"));
    // The path must also reach the ini file on disk, not just the list in memory and the menu.
    EXPECT_NE(readAll(path("morvane.ini")).find(path("a.b.xy")), std::string::npos);
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(OpenSaveTest, CancelledOpenShowsInvalidFileSelectionAndChangesNothing) {
    core::FILENAME = "before.xy";
    display::PLOTSELECT = 3;
    // An empty name stands for a cancelled file dialog. The box answer after it is for the message
    // that follows.
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(IDOK);
    choose(645);
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"File Error / Invalid file selection"}));
    expectNoOpenHappened("/", "before.xy");
}

// What a person sees of the open pattern, to compare before and after.
struct ShownState {
    std::vector<float> points;
    int mstep;
    float cmin, cdif, cmax;
    std::string filename, filestem, filebase, status, recent, recentItem;
    std::vector<unsigned> menuStates;
    int plotselect, plotmode, smoothing, xaxis;
    // Compares member by member and floats exactly. That suits a before and after check, where
    // nothing may be recomputed even slightly differently.
    bool operator==(const ShownState&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print both states
// when a comparison fails, so it must stay in the same namespace as ShownState.
void PrintTo(const ShownState& s, std::ostream* os) {
    for (float v : s.points) *os << v << " ";
    *os << "| " << s.mstep << " " << s.cmin << " " << s.cdif << " " << s.cmax << " | " << s.filename << " "
        << s.filestem << " " << s.filebase << " " << s.status << " " << s.recent << " " << s.recentItem << " | ";
    for (unsigned m : s.menuStates) *os << m << " ";
    *os << "| " << s.plotselect << " " << s.plotmode << " " << s.smoothing << " " << s.xaxis;
}

ShownState shownState() {
    ShownState s;
    // Reads eight points although the pattern has six, so values that a failed read leaves just
    // past the end are noticed too.
    for (int i = 1; i <= 8; ++i) s.points.push_back(core::PATTERN(1, i));
    for (int i = 1; i <= 8; ++i) s.points.push_back(core::PATTERN(3, i));
    s.mstep = core::MSTEP(1);
    s.cmin = core::CMIN(1);
    s.cdif = core::CDIF(1);
    s.cmax = core::CMAX(1);
    s.filename = core::FILENAME;
    s.filestem = core::FILESTEM;
    s.filebase = core::FILEBASE;
    s.status = StatusBarGetText(window::HWNDSTATUS, 0);
    s.recent = core::OLDFILE(1);
    s.recentItem = GetMenuItemText(window::HMENUMAIN, 211, MF_BYCOMMAND);
    // Pattern popups, background items, the axis and scale checks, show profiles.
    for (unsigned id : {637u, 616u, 924u, 590u, 625u, 680u, 670u, 595u, 589u, 596u, 640u, 1052u, 1053u, 1054u,
                        1056u, 1057u, 715u})
        s.menuStates.push_back(GetMenuState(window::HMENUMAIN, id, MF_BYCOMMAND));
    s.plotselect = display::PLOTSELECT;
    s.plotmode = display::PLOTMODE;
    s.smoothing = peaks::SRCHSMOOTH;
    s.xaxis = core::XAXISMODE;
    return s;
}

TEST_F(OpenSaveTest, FailedOpenLeavesTheOpenPatternAsItWas) {
    struct FailedOpen {
        const char* what;
        int menuId;
        std::string file;
        // Null accepts whatever box appears; the check that exactly one was shown still applies.
        const char* box;
    };
    fs::create_directories(dir_ / "folder.xy");
    const std::string randomBytes = [] {
        std::string bytes;
        // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
        std::uint32_t x = 12345;
        for (int i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;  // the C standard's example generator
            // Takes the top eight bits, because the low bits of such a generator repeat in short
            // cycles.
            bytes += static_cast<char>(x >> 24);
        }
        return bytes;
    }();
    {
        std::ofstream out(path("random.gdf"), std::ios::binary);
        out << randomBytes;
    }
    const FailedOpen cases[] = {
        {"missing file", 645, path("missing.xy"), "File error / Error opening xy file"},
        {"a directory", 645, path("folder.xy"), "File error / Error opening xy file"},
        {"header error", 647, write("short.chi", {"title", "2-Theta"}), "File error / Error reading chi file"},
        {"nothing read", 645, write("empty.xy", {"", "10.00 100"}), "File error / Nothing read from xy file"},
        {"random bytes", 643, path("random.gdf"), nullptr},
    };
    openThePattern();
    // Options and plot choices the start-value reset would clear.
    peaks::SRCHSMOOTH = 7;
    display::PLOTSELECT = 3;
    choose(1053);  // x axis in d
    const ShownState before = shownState();
    // Confirms that the menu choice took effect; otherwise the snapshot would hold the start value
    // and could not reveal a reset.
    ASSERT_EQ(before.xaxis, 2);
    const std::string iniBefore = readAll(path("morvane.ini"));
    for (const FailedOpen& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerOpenFile(c.file);
        intercept::AnswerBox(IDOK);
        choose(c.menuId);
        // Demands exactly one box per failure and also makes the back() calls below valid.
        ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
        if (c.box != nullptr) {
            EXPECT_EQ(intercept::Boxes().back().caption + " / " + intercept::Boxes().back().text, c.box);
        }
        EXPECT_EQ(shownState(), before);
        EXPECT_EQ(core::BUSY, 0);
        // A file that could not be opened must not enter the recent list, so the ini file keeps
        // its bytes.
        EXPECT_EQ(readAll(path("morvane.ini")), iniBefore);
    }
}

TEST_F(OpenSaveTest, OpeningDropsLoadedExtraPatterns) {
    // Imitates two loaded extra patterns by setting the counters and menu states directly, without
    // loading any file.
    multi::NMULTI = 2;
    multi::PATTSLOT = 2;
    for (unsigned id : {932u, 934u, 937u, 938u, 939u, 940u, 1196u})
        EnableMenuItem(window::HMENUMAIN, id, MF_BYCOMMAND | MF_ENABLED);
    // This item runs opposite to the others: grayed here while extra patterns count as loaded, and
    // available again once the open has dropped them.
    EnableMenuItem(window::HMENUMAIN, 925, MF_BYCOMMAND | MF_GRAYED);
    openThePattern();
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(multi::PATTSLOT, 0);
    EXPECT_FALSE(grayed(925));
    for (unsigned id : {932u, 934u, 935u, 936u, 937u, 938u, 939u, 940u, 1196u}) EXPECT_TRUE(grayed(id)) << id;
}

TEST_F(OpenSaveTest, LongFileNamesShowTheirFirstTwentyCharacters) {
    // Twenty-six letters before the extension. The status bar and FILEBASE stop at "t", the
    // twentieth, while FILESTEM keeps all twenty-six.
    write("abcdefghijklmnopqrstuvwxyz.xy", kPatternLines);
    intercept::AnswerOpenFile(path("abcdefghijklmnopqrstuvwxyz.xy"));
    choose(645);
    EXPECT_EQ(statusFileName(), "abcdefghijklmnopqrst");
    EXPECT_EQ(core::FILESTEM, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(core::FILEBASE, "abcdefghijklmnopqrst");
}

TEST_F(OpenSaveTest, ScriptModeOpensFilenameWithoutDialogAndStillRecordsIt) {
    // No dialog will supply a folder here, so the current directory, DIR and FILENAME are all set
    // up by hand.
    SetCurrentDir(dir_.string());
    core::DIR = folder();
    core::FILENAME = "a.b.xy";
    script::SCRIPTMODE = 1;
    const std::size_t requests = intercept::FileRequests().size();
    int id = 645;
    EXPECT_EQ(app::DispatchMenuCommand(id), 1);
    // An unchanged count shows that no file dialog was asked for, although the same command shows
    // one from the menu.
    EXPECT_EQ(intercept::FileRequests().size(), requests);
    EXPECT_EQ(core::MSTEP(1), 6);
    EXPECT_EQ(core::DIR, folder());
    EXPECT_EQ(core::OLDFILE(1), path("a.b.xy"));
}

TEST_F(OpenSaveTest, RecentItemReopensTheFileByItsFullPath) {
    openThePattern();
    // Wiped so that the 100 expected later can only come from reading the file again.
    core::PATTERN(1, 1) = 0.0f;
    // Both the current directory and DIR now point elsewhere, so the file can be found only
    // through the full path stored in the recent list.
    SetCurrentDir("/");
    core::DIR = "/";
    EnableMenuItem(window::HMENUMAIN, 1196, MF_BYCOMMAND | MF_ENABLED);
    // Zeroed so that the 1 expected later proves a new redraw request rather than one left from
    // the first open.
    display::PLOTMODE = 0;
    choose(211);
    EXPECT_EQ(core::RECENTINDEX, 1);
    EXPECT_EQ(core::PATTERN(1, 1), 100.0f);
    EXPECT_EQ(core::DIR, folder());
    EXPECT_EQ(core::FILENAME, "a.b.xy");
    EXPECT_EQ(core::FILESTEM, "a");
    EXPECT_EQ(GetCurrentDir(), "/");  // the current directory stays
    EXPECT_TRUE(grayed(1196));
    EXPECT_EQ(display::PLOTMODE, 1);
    EXPECT_EQ(core::BUSY, 0);
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(OpenSaveTest, RecentFileReaderFollowsTheExtensionsCase) {
    write("UPPER.XY", kPatternLines);
    write("total.sum", kPatternLines);
    // An all-capitals extension and "sum" are both read as pattern files and keep their spelling
    // in FILENAME. The mixed-case "a.Gdf" in the next test is refused.
    for (const std::string& name : {std::string("UPPER.XY"), std::string("total.sum")}) {
        SCOPED_TRACE(name);
        // Cleared on each round, so 6 points prove that this file was read and not the one before
        // it.
        core::MSTEP(1) = 0;
        core::OLDFILE(2) = path(name);
        choose(212);
        EXPECT_EQ(core::MSTEP(1), 6);
        EXPECT_EQ(core::FILENAME, name);
    }
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(OpenSaveTest, RecentEntryWithUnknownExtensionIsRefusedBeforeAnythingChanges) {
    // These two files exist and hold valid points, so the refusal comes from the name alone. The
    // third entry, an empty string, covers an unused recent item.
    write("a.Gdf", kPatternLines);
    write("noext", kPatternLines);
    for (const std::string& entry : {path("a.Gdf"), path("noext"), std::string()}) {
        SCOPED_TRACE(entry);
        core::OLDFILE(3) = entry;
        // Set again on each round, so every entry is checked against untouched values.
        core::DIR = "/kept/";
        core::FILENAME = "kept.xy";
        display::PLOTSELECT = 3;
        intercept::AnswerBox(IDOK);
        choose(213);
        EXPECT_EQ(intercept::Boxes().back().caption, "File Error");
        EXPECT_EQ(intercept::Boxes().back().text, "Unrecognized extension");
        expectNoOpenHappened("/kept/", "kept.xy");
    }
}

TEST_F(OpenSaveTest, SaveXyWritesTheCurrentColumnOnItsOwnGrid) {
    openThePattern();
    std::vector<std::string> shown;
    intercept::AnswerDialog(290, [&shown](Handle d) {
        // Reads the offered start, stop and step before pressing OK. For six points these are 10,
        // 10 + 5 * 0.02 = 10.1, and .02, which is shown without a leading zero.
        for (int id : {294, 295, 296}) shown.push_back(GetDlgItemText(d, id));
        PressDlgButton(d, IDOK);
    });
    intercept::AnswerSaveFile(path("out.xy"));
    choose(650);

    EXPECT_EQ(shown, (std::vector<std::string>{"10", "10.1", ".02"}));
    const intercept::FileRequestRecord& request = intercept::FileRequests().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save Pattern File As");
    EXPECT_EQ(request.initialFile, "a.xy");
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Pattern file (*.xy)|*.xy", "All Files (*.*)|*.*"}));
    EXPECT_EQ(core::OUTFILE(1), path("out.xy"));
    EXPECT_EQ(core::DIR, folder());
    EXPECT_EQ(core::BUSY, 0);
    const std::vector<std::string> written = lines(path("out.xy"));
    ASSERT_EQ(written.size(), 6u);
    // The angle fills 8 characters with four decimals and the value the next 9, so the spaces are
    // part of the expected text.
    EXPECT_EQ(written[0], " 10.0000      100");
    EXPECT_EQ(written[5], " 10.1000      600");

    // Read back, the saved file is the same pattern.
    intercept::AnswerOpenFile(path("out.xy"));
    choose(645);
    EXPECT_EQ(core::MSTEP(1), 6);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::PATTERN(1, 6), 600.0f);
    EXPECT_TRUE(newBoxes().empty());
}

// The xy file carries the curve the plot shows: the calculated pattern while
// it is shown, else the current column; the xyw file always the current one.
TEST_F(OpenSaveTest, SaveXyCarriesTheCalculatedCurveWhileItIsShown) {
    openThePattern();
    // Column 4 gets 1001 to 1006, far from the measured 100 to 600, so the first line of a saved
    // file tells which curve was written.
    for (int i = 1; i <= 6; ++i) core::PATTERN(4, i) = 1000.0f + static_cast<float>(i);
    struct Case {
        int curve, id;
        const char* file;
        const char* first;
    };
    // Curve 4 saved as xy must start with 1001. Curve 3 saved as xy, and curve 4 saved as xyw,
    // must both start with the measured 100.
    for (const Case c : {Case{4, 650, "calc.xy", " 10.0000     1001"}, Case{3, 650, "diff.xy", " 10.0000      100"},
                         Case{4, 651, "calc.xyw", " 10.0000      100      100"}}) {
        display::PLOTSELECT = c.curve;
        confirmFormat();
        intercept::AnswerSaveFile(path(c.file));
        choose(c.id);
        const std::vector<std::string> written = lines(path(c.file));
        ASSERT_EQ(written.size(), 6u) << c.file;
        EXPECT_EQ(written[0], c.first) << c.file;
    }
    EXPECT_TRUE(newBoxes().empty());
}

// Only File > Open moves the current directory: saves into another folder set
// DIR there and leave the current directory where the open put it, so
// treor.out, ito.out and %refine.out stay beside the opened pattern.
TEST_F(OpenSaveTest, SavesLeaveTheCurrentDirectoryWhereTheOpenPutIt) {
    openThePattern();
    ASSERT_EQ(GetCurrentDir() + "/", folder());
    fs::create_directories(dir_ / "elsewhere");
    const struct {
        int command;
        const char* file;
    } saves[] = {{650, "elsewhere/out.xy"}, {651, "elsewhere/out.xyw"}, {578, "elsewhere/fit.xy"}};
    for (const auto& save : saves) {
        // The previous save moved DIR to the other folder. Putting it back makes the check below
        // depend on this save alone.
        core::DIR = folder();
        confirmFormat();
        intercept::AnswerSaveFile(path(save.file));
        choose(save.command);
        EXPECT_TRUE(fs::exists(path(save.file))) << save.file;
        EXPECT_EQ(core::DIR, path("elsewhere") + "/") << save.file;
        EXPECT_EQ(GetCurrentDir() + "/", folder()) << save.file;
    }
    // The peak list saved there too, then TREOR90's input written: it reads
    // the peak file from its folder and writes treor90.tre beside the pattern.
    peaks::NPEAKS = 3;
    const float angles[] = {21.357f, 30.384f, 37.441f};
    for (int k = 1; k <= 3; ++k) {
        peaks::PEAKS(1, k) = angles[k - 1];
        peaks::PEAKS(2, k) = 100.0f * static_cast<float>(k);
    }
    intercept::AnswerSaveFile(path("elsewhere/lab6.pks"));
    choose(631);
    ASSERT_TRUE(fs::exists(path("elsewhere/lab6.pks")));
    EXPECT_EQ(GetCurrentDir() + "/", folder());
    intercept::AnswerDialog(330, [](Handle d) { PressDlgButton(d, 336); });
    choose(671);
    // DIR points to the other folder by now, so this shows that the TREOR90 input follows the
    // current directory instead.
    EXPECT_FALSE(fs::exists(path("elsewhere/treor90.tre")));
    const std::vector<std::string> treor = lines(path("treor90.tre"));
    // The checks below reach index 3, so at least four lines are needed.
    ASSERT_GE(treor.size(), 4u);
    // The peaks start on the second line. An angle takes 10 characters with four decimals, then a
    // space: 21.357 becomes three spaces, 21.3570 and a space, 11 in all.
    EXPECT_EQ(treor[1].substr(0, 11), "   21.3570 ");
    EXPECT_EQ(treor[3].substr(0, 11), "   37.4410 ");

    // The next menu open makes its folder current.
    write("elsewhere/b.xy", kPatternLines);
    intercept::AnswerOpenFile(path("elsewhere/b.xy"));
    choose(645);
    EXPECT_EQ(GetCurrentDir(), path("elsewhere"));
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(OpenSaveTest, SavedNameWithAnotherExtensionKeepsItAndOneWithoutGetsTheFormats) {
    openThePattern();
    confirmFormat();
    intercept::AnswerSaveFile(path("x.txt"));
    choose(650);
    EXPECT_EQ(core::OUTFILE(1), path("x.txt"));
    EXPECT_EQ(lines(path("x.txt")).size(), 6u);
    confirmFormat();
    intercept::AnswerSaveFile(path("plain"));
    choose(651);
    EXPECT_EQ(intercept::FileRequests().back().initialFile, "a.xyw");
    // The xyw save completes "plain" to "plain.xyw", whereas "x.txt" above kept its own extension
    // even though xy data were written into it.
    EXPECT_EQ(core::OUTFILE(1), path("plain.xyw"));
    EXPECT_TRUE(fs::exists(path("plain.xyw")));
}

TEST_F(OpenSaveTest, PatternFormatCancelShowsNoFileDialogAndNegativeEntriesBecomeZero) {
    openThePattern();
    const std::size_t requests = intercept::FileRequests().size();
    // Starts at -1, so a dialog that never ran cannot be mistaken for one that saw BUSY at 0.
    int busyInDialog = -1;
    intercept::AnswerDialog(290, [&busyInDialog](Handle d) {
        busyInDialog = core::BUSY;
        PressDlgButton(d, IDCANCEL);
    });
    choose(650);
    EXPECT_EQ(busyInDialog, 0);
    EXPECT_EQ(dialogs::FORMATOK, 0);
    EXPECT_EQ(intercept::FileRequests().size(), requests);

    intercept::AnswerDialog(290, [](Handle d) {
        // The start of -5 and the step of -0.02 are both stored as 0, while the valid stop of 12.5
        // is kept.
        SetDlgItemText(d, 294, "-5");
        SetDlgItemText(d, 295, "12.5");
        SetDlgItemText(d, 296, "-0.02");
        PressDlgButton(d, IDOK);
    });
    // Cancels the file dialog after the format was accepted: the grid values stay stored, but no
    // file is written.
    intercept::AnswerSaveFile("");
    intercept::AnswerBox(IDOK);
    choose(650);
    EXPECT_EQ(dialogs::FORMATOK, 1);
    EXPECT_EQ(files::GRIDSTART, 0.0f);
    EXPECT_EQ(files::GRIDSTOP, 12.5f);
    EXPECT_EQ(files::GRIDSTEP, 0.0f);
    // One box in the whole test, so cancelling the format dialog earlier showed none.
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"File Error / Invalid file selection"}));
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(OpenSaveTest, DebugModeReportsTheSaveFileDialog) {
    openThePattern();
    core::DEBUGMODE = 1;
    confirmFormat();
    // Answers are queued in the order they are needed: the starting box, the file name, then the
    // ended box.
    intercept::AnswerBox(IDOK);
    intercept::AnswerSaveFile(path("debug.xy"));
    intercept::AnswerBox(IDOK);
    choose(650);
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"Progress / Save file starting", "Progress / Save file ended"}));

    confirmFormat();
    intercept::AnswerBox(IDOK);
    intercept::AnswerSaveFile("");
    intercept::AnswerBox(IDOK);
    choose(650);
    // The list still begins with the two boxes of the first save. The cancelled one adds its
    // starting box and the error, but no ended box.
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"Progress / Save file starting", "Progress / Save file ended",
                                                    "Progress / Save file starting",
                                                    "File Error / Invalid file selection"}));
}

TEST_F(OpenSaveTest, SaveFittedPatternAsksForAnXyFile) {
    openThePattern();
    confirmFormat();
    intercept::AnswerSaveFile(path("fit.xy"));
    choose(578);
    const intercept::FileRequestRecord& request = intercept::FileRequests().back();
    EXPECT_EQ(request.title, "Save Fitted Pattern As");
    // The suggested name is the opened pattern's "a" with the xy extension, the same as for a
    // plain xy save.
    EXPECT_EQ(request.initialFile, "a.xy");
    EXPECT_EQ(request.filters,
              (std::vector<std::string>{"Fitted Pattern File (*.xy)|*.xy", "All Files (*.*)|*.*"}));
    EXPECT_EQ(core::OUTFILE(1), path("fit.xy"));
    EXPECT_EQ(core::BUSY, 0);
}

// A save with no point to write keeps the file it was aimed at: with an
// interval beside the data, every format's save, and the fitted pattern's,
// shows the box and writes nothing.
TEST_F(OpenSaveTest, SaveWithNoPointKeepsTheChosenFileAndSaysWhy) {
    openThePattern();
    const struct {
        int id;
        const char* file;
    } saves[] = {{649, "kept.gdf"}, {650, "kept.xy"}, {651, "kept.xyw"}, {652, "kept.dat"},
                 {1372, "kept.cif"}, {578, "kept_fit.xy"}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.id);
        // Fills the target beforehand, so a save that empties or creates the file before finding
        // that it has no points would change these bytes.
        const std::string target = write(save.file, kPatternLines);
        const std::string before = readAll(target);
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerDialog(290, [](Handle d) {
            // The data cover 10.00 to 10.10, so no point falls between 50 and 60. The step keeps
            // the value the dialog offers.
            SetDlgItemText(d, 294, "50");
            SetDlgItemText(d, 295, "60");
            PressDlgButton(d, IDOK);
        });
        intercept::AnswerSaveFile(target);
        intercept::AnswerBox(IDOK);
        choose(save.id);
        ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
        EXPECT_EQ(intercept::Boxes().back().caption + " / " + intercept::Boxes().back().text,
                  "File Error / No pattern to save");
        EXPECT_EQ(readAll(target), before);
        // The early exit must release BUSY as well; each round checks it before the next save
        // starts.
        EXPECT_EQ(core::BUSY, 0);
    }
}

}  // namespace
