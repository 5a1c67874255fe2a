// The program after start-up, as a person finds it: the ini file, the menu,
// the graphics window, and the Debug mode, Info and pattern-popup routines.
#include "app/main_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/dispatcher.h"
#include "app/ini_file.h"
#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/resources.h"
#include "display/state.h"
#include "support/main_program_fixture.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/command_ids.h"
#include "window/state.h"

namespace {

using testsupport::homeFolder;

using namespace platform;

// Start-up leaves these menu ids grayed, and SetPatternMenusEnabled switches them as one group.
// The popup test compares the whole menu, so this list must name exactly the ids that the group
// switch touches.
constexpr unsigned kPatternPopups[] = {637, 616, 924, 590, 625, 680, 670};
constexpr unsigned kDebugMode = 1206;

// Binary mode keeps every "\r\n" as it stands on disk, so comparisons cover the line ends too. A
// file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gray and check state of every item and popup the menu bar knows by id.
std::map<unsigned, unsigned> menuStates() {
    std::map<unsigned, unsigned> states;
    // Probes each id in turn and leaves out the unknown ones, so an item that appears or vanishes
    // also makes two maps differ.
    for (unsigned id = 1; id <= testsupport::kLastCommandId; ++id) {
        const unsigned s = GetMenuState(window::HMENUMAIN, id, MF_BYCOMMAND);
        if (s != MENU_NOT_FOUND) states[id] = s & (MF_GRAYED | MF_CHECKED);
    }
    return states;
}

bool checked(unsigned id) {
    return (GetMenuState(window::HMENUMAIN, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// SendMessage returns only after the frame has handled the message, so a test can check the
// outcome on its next line. With the high word zero, WM_COMMAND reads as a menu choice.
void command(int id) {
    SendMessage(window::HWNDFRAME, WM_COMMAND, static_cast<WParam>(id), 0);
}

using MainProgramTest = windowtest::StartedMainProgram;

TEST_F(MainProgramTest, FirstStartWritesTheDefaultIniFileAndReadsItBack) {
    // The whole text is compared byte for byte, blank lines and line ends included. Only the DIR
    // line depends on the machine.
    const std::string expected =
        "ini-file for MORVANE\r\n\r\n! Starting directory\r\n\r\nDIR=" + homeFolder() + "\r\n\r\n! Editor\r\n\r\n"
        "EDT=C:\\WINDOWS\\NOTEPAD.EXE\r\n\r\n! Minimum Cagliotti parameters\r\n\r\nMINU=0.\r\nMINV=0.\r\n"
        "MINW=0.02\r\n! Your coordinates\r\n\r\nOPERATOR=\r\nDEPARTMENT=\r\nCOMPANY=\r\nADDRESS=\r\n";
    EXPECT_EQ(readFile(folder / "morvane.ini"), expected);
    EXPECT_EQ(core::DIR, homeFolder());
    EXPECT_EQ(core::EDITOR, "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(core::MINU, 0.0f);
    EXPECT_EQ(core::MINV, 0.0f);
    EXPECT_EQ(core::MINW, 0.02f);
    for (int k = 1; k <= core::kRecentFiles; ++k) EXPECT_EQ(core::OLDFILE(k), "") << k;
    // The ini file's path is the first thing the program writes.
    const std::vector<std::string> log = lines(window::HWNDIO);
    // Stops the test here on an empty log, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), core::INIFILE);
    EXPECT_EQ(std::filesystem::path(core::INIFILE), folder / "morvane.ini");
}

TEST_F(MainProgramTest, StartUpShowsTheMaximizedGraphicsWindowAndTheStartMenu) {
    // Graphics window: the only one, maximized, painted by the pattern plot.
    ASSERT_TRUE(IsWindow(window::HWNDGRAPH));
    EXPECT_EQ(GetClassName(window::HWNDGRAPH), "MDIGRAPH");
    EXPECT_EQ(GetWindowText(window::HWNDGRAPH), "MORVANE Graphics");
    EXPECT_TRUE(IsZoomed(window::HWNDGRAPH));
    EXPECT_EQ(window::GRAPHMAPMODE, MM_HIMETRIC);
    EXPECT_EQ(display::PLOTMODE, 1);
    EXPECT_EQ(display::XPLOTMIN, 0.0f);
    EXPECT_EQ(display::XPLOTMAX, 0.0f);
    // One paint is the least that start-up must cause; further paints are allowed.
    EXPECT_GE(windowtest::patternPlotPaints, 1);

    // Start state of the names, debug mode and the summary file.
    EXPECT_EQ(core::FILENAME, "");
    EXPECT_EQ(script::SUMFILE, "");
    EXPECT_EQ(core::DEBUGMODE, 0);
    EXPECT_EQ(script::NSUMFILES, 0);
    EXPECT_EQ(script::SUMOPEN, 0);
    EXPECT_EQ(core::RECENTMENUCOUNT, 4);

    // Of all the program's items only the x unit and the y scale are checked.
    std::vector<unsigned> checkedIds;
    // The map runs through its ids in ascending order, so the collected list is already sorted
    // like the expected one.
    for (const auto& [id, state] : menuStates())
        if (id >= testsupport::kFirstCommandId && (state & MF_CHECKED) != 0) checkedIds.push_back(id);
    EXPECT_EQ(checkedIds, (std::vector<unsigned>{1052, 1056}));
    for (unsigned id : kPatternPopups) EXPECT_TRUE(grayed(id)) << id;

    // The File menu ends with the four recent-file items, empty, no separator.
    const Handle file = GetSubMenu(window::HMENUMAIN, 0);
    // The template holds the File menu without its recent files. Its item count n is therefore the
    // position of the first appended item, and the four take positions n to n + 3.
    const int n = static_cast<int>(dialogs::MainMenuTemplate().popups.at(0).items.size());
    ASSERT_EQ(GetMenuItemCount(file), n + 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(GetMenuItemId(file, n + k), testsupport::kFirstRecentFileId + k);
        EXPECT_EQ(GetMenuItemText(file, n + k, MF_BYPOSITION), "");
    }
}

TEST_F(MainProgramTest, SecondCreationOnlyRepaintsTheWindow) {
    // A second window would show up as a new handle or a higher child count, so both are noted
    // before the call.
    const Handle graph = window::HWNDGRAPH;
    const int children = window::CHILDCOUNT;
    EXPECT_EQ(paintsDuring(app::CreatePlotWindow), 1);
    EXPECT_EQ(window::HWNDGRAPH, graph);
    EXPECT_EQ(window::CHILDCOUNT, children);
}

// A user's ini file: read, never rewritten at start-up; the recent items
// carry its paths.
class ExistingIniFile : public windowtest::StartedMainProgram {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the hook returns and the program can read it.
    void beforeMainProgram() override { std::ofstream(folder / "morvane.ini", std::ios::binary) << kIni; }
    // DIR has no closing backslash and a blank line separates the two old paths, so the test also
    // covers how the reader treats both.
    static constexpr const char* kIni =
        "DIR=D:\\data\r\nEDT=vi\r\nMINW=0.03\r\nDEPARTMENT=Crystallography\r\n"
        "OLD MORVANE FILES\r\nD:\\data\\a.xy\r\n\r\nE:\\b.gdf\r\nEND MORVANE FILES\r\n";
};

TEST_F(ExistingIniFile, IsReadAndLeftAsItWas) {
    EXPECT_EQ(readFile(folder / "morvane.ini"), kIni);
    // The reader adds the missing separator: "D:\data" in the file becomes "D:\data\" in memory,
    // while the file itself keeps the short form.
    EXPECT_EQ(core::DIR, "D:\\data\\");
    EXPECT_EQ(core::EDITOR, "vi");
    EXPECT_EQ(core::MINW, 0.03f);
    EXPECT_EQ(core::DEPARTMENT, "Crystallography");
    const Handle file = GetSubMenu(window::HMENUMAIN, 0);
    EXPECT_EQ(GetMenuItemText(file, 211, MF_BYCOMMAND), "D:\\data\\a.xy");
    // The blank line between the paths takes no slot, so the second path lands in item 212 and not
    // in 213.
    EXPECT_EQ(GetMenuItemText(file, 212, MF_BYCOMMAND), "E:\\b.gdf");
    EXPECT_EQ(GetMenuItemText(file, 213, MF_BYCOMMAND), "");
    EXPECT_EQ(GetMenuItemText(file, 214, MF_BYCOMMAND), "");
}

TEST_F(MainProgramTest, ResetTwiceEqualsOnceAndKeepsDebugModeDirAndRecentFiles) {
    // Debug mode, the folder and the first recent file are moved off their start values so that
    // the reset could be caught clearing them. The axis mode, grid and two check marks are set so
    // that it has something to undo.
    command(kDebugMode);
    core::DIR = "D:\\data\\";
    core::OLDFILE(1) = "D:\\data\\a.xy";
    core::XAXISMODE = 3;
    core::XGRID = 1;
    CheckMenuItem(window::HMENUMAIN, 1054, MF_BYCOMMAND | MF_CHECKED);
    CheckMenuItem(window::HMENUMAIN, 1355, MF_BYCOMMAND | MF_CHECKED);

    // A few values the reset sets, next to every menu state.
    const auto values = [] {
        // make_tuple stores copies, so a result kept from one call does not follow the globals
        // when they change later.
        return std::make_tuple(core::CWAV(1), core::LAMBDA2, display::XPLOTMAX, core::XAXISMODE, core::XGRID,
                               display::PLOTMODE);
    };
    core::InitProgramDefaults();
    const auto onceMenu = menuStates();
    const auto onceValues = values();
    core::InitProgramDefaults();
    EXPECT_EQ(menuStates(), onceMenu);
    EXPECT_EQ(values(), onceValues);
    // Equality after two resets would also hold if the reset did nothing; these three checks show
    // that it really undid the changes made above.
    EXPECT_EQ(core::XAXISMODE, 1);
    EXPECT_FALSE(checked(1054));
    EXPECT_FALSE(checked(1355));

    EXPECT_EQ(core::DEBUGMODE, 1);
    EXPECT_TRUE(checked(kDebugMode));
    EXPECT_EQ(core::DIR, "D:\\data\\");
    EXPECT_EQ(core::OLDFILE(1), "D:\\data\\a.xy");
}

TEST_F(MainProgramTest, DebugModeTogglesItsCheckMarkAndRepaints) {
    // The first toggle goes through the frame's WM_COMMAND handling and the second calls the
    // routine directly; each must cause exactly one repaint.
    EXPECT_EQ(paintsDuring([] { command(kDebugMode); }), 1);
    EXPECT_EQ(core::DEBUGMODE, 1);
    EXPECT_TRUE(checked(kDebugMode));
    EXPECT_EQ(paintsDuring(app::CmdToggleDebugMode), 1);
    EXPECT_EQ(core::DEBUGMODE, 0);
    EXPECT_FALSE(checked(kDebugMode));
    core::DEBUGMODE = 5;  // any nonzero value counts as on
    app::CmdToggleDebugMode();
    EXPECT_EQ(core::DEBUGMODE, 0);
    EXPECT_FALSE(checked(kDebugMode));
}

// Runs the Info dialog against six text globals. setTexts, texts, the edits in answer and the
// expected lists share one field order, so a change to one of them must be made in all.
class InformationCommand : public MainProgramTest {
protected:
    // Needs at least six entries in t; the indexing is unchecked.
    static void setTexts(const std::vector<std::string>& t) {
        core::SAMPLE = t[0];
        core::DEPARTMENT = t[1];
        core::COMPANY = t[2];
        core::ADDRESS = t[3];
        core::DIFFRACTOMETER = t[4];
        core::REMARKS = t[5];
    }
    static std::vector<std::string> texts() {
        return {core::SAMPLE,  core::DEPARTMENT,     core::COMPANY,
                core::ADDRESS, core::DIFFRACTOMETER, core::REMARKS};
    }
    // Answers dialog 1220 with new texts in all six fields (the second one
    // emptied) and presses `button`; returns what the fields showed.
    static std::vector<std::string> answer(int button) {
        // The handler holds a shared pointer, so the vector stays valid even if the handler
        // outlives this call. If the dialog never opens, the result is empty and the comparison in
        // the OK test fails.
        auto shown = std::make_shared<std::vector<std::string>>();
        intercept::AnswerDialog(1220, [button, shown](Handle d) {
            // Ids run in the order of texts() and skip 1222, so the shown texts can be compared
            // with the stored ones entry by entry.
            const std::pair<int, const char*> edits[] = {{1221, "Quartz"},  {1223, ""},
                                                         {1224, "Lab Co"},  {1225, "Street 1"},
                                                         {1226, "Theta-2"}, {1227, "dry"}};
            for (const auto& [id, text] : edits) {
                // The old text must be read before the next line replaces it.
                shown->push_back(GetDlgItemText(d, id));
                SetDlgItemText(d, id, text);
            }
            PressDlgButton(d, button);
        });
        // The answer has to be registered first, because this call runs the dialog to its end
        // before it returns.
        command(1201);
        return *shown;
    }
    // Six different strings, so two fields swapped by mistake cannot pass unnoticed.
    const std::vector<std::string> before = {"S", "Dept", "Co", "Addr", "D8", "R"};
};

TEST_F(InformationCommand, CancelChangesNothing) {
    setTexts(before);
    EXPECT_EQ(paintsDuring([] { answer(IDCANCEL); }), 0);
    // All six edits were changed before Cancel was pressed, so equality here means that none of
    // them was stored.
    EXPECT_EQ(texts(), before);
}

TEST_F(InformationCommand, OkStoresTheSixTextsWithoutRedrawing) {
    setTexts(before);
    std::vector<std::string> shown;
    EXPECT_EQ(paintsDuring([&] { shown = answer(IDOK); }), 0);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Quartz", "", "Lab Co", "Street 1", "Theta-2", "dry"}));
}

TEST_F(MainProgramTest, PatternMenusChangeExactlyTheSevenPopups) {
    const auto start = menuStates();
    for (int flag : {1, 0}) {
        app::SetPatternMenusEnabled(flag);
        // Each round starts from the start-up states again, so any item outside the group that
        // changes is reported.
        auto expected = start;
        for (unsigned id : kPatternPopups) {
            // Without this check the indexing below would insert a missing id as a new entry.
            ASSERT_TRUE(expected.count(id)) << id;
            // Clears the gray bit and sets it again only for flag 0; a check mark passes through
            // unchanged.
            expected[id] = (expected[id] & ~MF_GRAYED) | (flag != 0 ? 0u : MF_GRAYED);
        }
        EXPECT_EQ(menuStates(), expected) << flag;
    }
}

// The graphics window class cannot be found: the MDI client refuses the child.
class GraphicsWindowRefused : public windowtest::StartedMainProgram {
protected:
    void beforeMainProgram() override {
        // Start-up uses this entry as the graphics child's class name, so it must be replaced
        // before the main program runs.
        window::CLASSCHILD(2) = "NOGRAPHCLASS";
        // The box record can hold entries from before this test, so only the growth since here is
        // counted.
        boxesBefore = intercept::Boxes().size();
        intercept::AnswerBox(IDOK);
    }
    std::size_t boxesBefore = 0;
};

TEST_F(GraphicsWindowRefused, ShowsTheBoxAndGoesOnWithoutTheWindow) {
    const auto& boxes = intercept::Boxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back().caption, "Initialization Error");
    EXPECT_EQ(boxes.back().text, "Error initializing graphics window");
    EXPECT_EQ(window::HWNDGRAPH, 0);
    // Values set by the rest of start-up show that it carried on after the failed creation.
    EXPECT_EQ(display::PLOTMODE, 1);
    EXPECT_EQ(core::RECENTMENUCOUNT, 4);
    // Commands that repaint the window still work without it.
    app::CmdToggleDebugMode();
    EXPECT_EQ(core::DEBUGMODE, 1);
    app::CmdToggleDebugMode();
    app::CreatePlotWindow();
    EXPECT_EQ(window::HWNDGRAPH, 0);
}

}  // namespace
