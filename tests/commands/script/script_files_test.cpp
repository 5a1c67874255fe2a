// Create Script through its dialog, Open and Edit Script, and the summary
// files: their exact text, written by hand, and their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/script.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/state.h"
#include "tests/commands/script/script_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using scripttest::ScriptProgram;
using Boxes = std::vector<std::string>;

// Menu command numbers, as given to the dispatcher. The four summary commands below also serve to
// look up their menu items in grayed().
constexpr int kCreateScript = 661;
constexpr int kOpenScript = 662;
constexpr int kEditScript = 663;
constexpr int kOpenSum = 1160;
constexpr int kAddSum = 1161;
constexpr int kEditSum = 1162;
constexpr int kCloseSum = 1163;

// Drives the menu commands against dialogs, boxes and editor starts that are answered in advance.
// An answer has to be registered before the command that needs it, because the command opens the
// dialog and comes back only when it is over.
class ScriptFiles : public ScriptProgram {
protected:
    // The base class sets DIR to the scratch folder and SCRIPTFILE to "run.scr". Column 1 then
    // holds 500 points from 10.00 to 19.98 with counts 101 to 600, so a test that adds to a
    // summary file without its own pattern still has one.
    void SetUp() override {
        ScriptProgram::SetUp();
        commands::CmdCloseSummaryFile();  // the summary state outlives a test
        setColumn(1, 10.0f, 0.02f, 500, [](int i) { return static_cast<float>(100 + i); });
    }
    static void command(int id) { app::DispatchMenuCommand(id); }
    // Create Script with the fields given (id, text) and the boxes ticked.
    static void create(const std::vector<std::pair<int, std::string>>& fields, const std::vector<int>& ticks) {
        intercept::AnswerDialog(451, [fields, ticks](Handle d) {
            // Boxes are pressed before the texts go in, so the texts given by the test are the
            // last thing written to the fields before OK.
            for (const int box : ticks) PressDlgButton(d, box);
            for (const auto& [id, text] : fields) SetDlgItemText(d, id, text);
            PressDlgButton(d, IDOK);
        });
        command(kCreateScript);
    }
    static bool grayed(int id) {
        // The state is a set of flags, so the grayed bit is masked out instead of comparing the
        // whole value.
        return (GetMenuState(window::HMENUMAIN, static_cast<unsigned>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    // The three names a script needs: 452 is the script itself, 453 the list of inputs and 454 the
    // list of outputs.
    const std::vector<std::pair<int, std::string>> names_{{452, "new.scr"}, {453, "in.mlt"}, {454, "out.mlt"}};
};

TEST_F(ScriptFiles, NothingTickedGivesFourLines) {
    create(names_, {449});  // skip lines changes nothing
    // With no radio button touched both formats come out as 1. The lines end in CR LF, which the
    // comparison includes.
    EXPECT_EQ(read("new.scr"), "in.mlt\r\nout.mlt\r\nINFM    1\r\nUTFM    1\r\n");
    // Creating a script also makes it the current one, in place of the "run.scr" set by the
    // fixture.
    EXPECT_EQ(script::SCRIPTFILE, "new.scr");
}

TEST_F(ScriptFiles, EveryOperationInTheRunnersOrder) {
    auto fields = names_;
    // Number 480 is given 31, but the SAGO line expected below holds 25. The other values reach
    // the script as typed, padded to their field widths and decimals.
    fields.insert(fields.end(), {{475, "-0.05"}, {476, "12"}, {477, "18"}, {478, "1000"}, {479, "5"},
                                 {480, "31"}, {481, "1.5406"}, {482, "1.78897"}, {483, "10"}, {484, "80"},
                                 {485, "0.02"}, {486, "201"}});
    intercept::AnswerDialog(451, [fields](Handle d) {
        // Seven boxes for the seven operation lines between INFM and UTFM. The expected text fixes
        // their order, which the runner depends on.
        for (const int box : {468, 469, 470, 471, 472, 473, 474}) PressDlgButton(d, box);
        for (const auto& [id, text] : fields) SetDlgItemText(d, id, text);
        // These three fields are emptied on purpose: the SCAL line must still end in three whole
        // numbers, each 1.
        SetDlgItemText(d, 487, "");
        SetDlgItemText(d, 488, "");
        SetDlgItemText(d, 489, "");
        // The second button of each group of five is chosen, which gives INFM 2 here and UTFM 2
        // from the next call.
        CheckRadioButton(d, 458, 462, 459);
        CheckRadioButton(d, 463, 467, 464);
        PressDlgButton(d, IDOK);
    });
    command(kCreateScript);
    EXPECT_EQ(read("new.scr"),
              "in.mlt\r\nout.mlt\r\n"
              "INFM    2\r\n"
              "ZERO   -0.0500\r\n"
              "TRUN   12.0000   18.0000\r\n"
              "SCAL 1000.0000    1    1    1\r\n"
              "SMOO    5\r\n"
              "SAGO   25\r\n"
              "BKGR  201\r\n"
              "CONV   1.54060   1.78897  10.00000  80.00000   0.02000\r\n"
              "UTFM    2\r\n");
}

// A created script runs unchanged: a shift of -0.05 and the maximum scaled to
// 1000 give x = 9.95 + 0.02 (i - 1) and nint((100 + i) * 1000 / 600).
TEST_F(ScriptFiles, CreatedScriptRuns) {
    // Counts run from 101 to 600, so the maximum that is scaled to 1000 is the last point, 600.
    writeXy("a.xy", 500, 10.0, 0.02, [](int i) { return 100 + i; });
    write("in.mlt", "a.xy\n");
    write("out.mlt", "a_o.xy\n");
    auto fields = names_;
    fields.insert(fields.end(), {{475, "-0.05"}, {478, "1000"}, {487, "1"}});
    intercept::AnswerDialog(451, [fields](Handle d) {
        for (const int box : {468, 470}) PressDlgButton(d, box);
        for (const auto& [id, text] : fields) SetDlgItemText(d, id, text);
        CheckRadioButton(d, 458, 462, 459);
        CheckRadioButton(d, 463, 467, 464);
        PressDlgButton(d, IDOK);
    });
    command(kCreateScript);
    // run() names no script: the menu command takes the one in SCRIPTFILE.
    script::SCRIPTFILE = "new.scr";
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    const auto p = points("a_o.xy");
    ASSERT_EQ(p.size(), 500u);
    for (int i = 1; i <= 500; ++i) {
        EXPECT_NEAR(p[i - 1].first, 9.95 + 0.02 * (i - 1), 5e-5) << i;
        // The exact value is (100 + i) * 5 / 3, which is never halfway between two integers, so
        // the exact comparison does not depend on how halves are rounded. Point 1 gives 168.33,
        // written as 168, and point 500 gives 1000.
        EXPECT_EQ(p[i - 1].second, std::round((100 + i) * 1000.0 / 600.0)) << i;
    }
}

// A number too wide for its field is written as asterisks, which the runner refuses.
TEST_F(ScriptFiles, TooWideNumberIsRefusedByTheRunner) {
    writeXy("a.xy", 500, 10.0, 0.02, [](int i) { return 100 + i; });
    // No out.mlt is written in this test: the script is refused before the output list could
    // matter.
    write("in.mlt", "a.xy\n");
    auto fields = names_;
    fields.push_back({475, "100000"});
    create(fields, {468});
    // With four decimals 100000.0000 takes eleven characters and the field has ten, so ten
    // asterisks follow the keyword directly.
    EXPECT_EQ(read("new.scr"), "in.mlt\r\nout.mlt\r\nINFM    1\r\nZERO**********\r\nUTFM    1\r\n");
    EXPECT_EQ(run(1), (Boxes{"Read Error/Error reading ZERO command"}));
}

TEST_F(ScriptFiles, CancelEmptyNameAndUnwritableFolder) {
    const std::size_t before = intercept::Boxes().size();
    intercept::AnswerDialog(451, [](Handle d) { PressDlgButton(d, IDCANCEL); });
    command(kCreateScript);
    create({{452, ""}}, {});
    // Cancel and an empty script name both end without a box. Only the folder that does not exist,
    // tried next, is reported.
    EXPECT_EQ(intercept::Boxes().size(), before);
    intercept::AnswerBox(IDOK);
    create({{452, "no/such/folder.scr"}}, {});
    ASSERT_EQ(intercept::Boxes().size(), before + 1);
    EXPECT_EQ(intercept::Boxes().back().caption + "/" + intercept::Boxes().back().text,
              "File Error/Error opening script file");
}

TEST_F(ScriptFiles, OpenAndEditStartTheEditorOnTheScriptInDir) {
    write("x.scr", "in.mlt\nout.mlt\n");
    std::vector<std::string> edited;
    intercept::AnswerOpenFile(path("x.scr"));
    intercept::AnswerEditor([&edited](const std::string& file) { edited.push_back(file); });
    command(kOpenScript);
    // Only the bare file name is kept here. The folder goes into DIR, and Edit Script has to join
    // the two again to reach the full path checked below.
    EXPECT_EQ(script::SCRIPTFILE, "x.scr");
    intercept::AnswerEditor([&edited](const std::string& file) { edited.push_back(file); });
    command(kEditScript);
    EXPECT_EQ(edited, (std::vector<std::string>{path("x.scr"), path("x.scr")}));

    // An empty path stands for a file dialog left without a choice. Besides showing the box, this
    // clears the current script, so the earlier x.scr is no longer selected.
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(IDOK);
    command(kOpenScript);
    EXPECT_EQ(intercept::Boxes().back().text, "No script file");
    EXPECT_EQ(script::SCRIPTFILE, "");
}

// The Browse buttons of Create Script leave the current directory alone (the
// script's Browse sets DIR only); Open Script and Open sum file make the
// chosen folder current, as File > Open does.
TEST_F(ScriptFiles, OnlyTheScriptAndSummaryOpensMoveTheCurrentDirectory) {
    for (const char* sub : {"lists", "scripts", "sums"}) std::filesystem::create_directories(path(sub));
    write("lists/in.mlt", "a.xy\n");
    write("scripts/x.scr", "in.mlt\nout.mlt\n");
    ASSERT_TRUE(SetCurrentDir(dir_.string()));
    // The three file answers are used in the order of the Browse presses below: 456 for the input
    // list, 457 for the output list, then 455 for the script.
    intercept::AnswerOpenFile(path("lists/in.mlt"));
    intercept::AnswerOpenFile(path("lists/in.mlt"));
    intercept::AnswerOpenFile(path("scripts/x.scr"));
    std::vector<std::string> fields;
    intercept::AnswerDialog(451, [&fields](Handle d) {
        for (const int browse : {456, 457, 455}) PressDlgButton(d, browse);
        for (const int field : {453, 454, 452}) fields.push_back(GetDlgItemText(d, field));
        PressDlgButton(d, IDCANCEL);
    });
    command(kCreateScript);
    EXPECT_EQ(fields, (std::vector<std::string>{"in.mlt", "in.mlt", "x.scr"}));
    EXPECT_EQ(GetCurrentDir(), dir_.string());
    // DIR has moved although the dialog was left with Cancel: the script's Browse sets it at once,
    // without waiting for OK.
    EXPECT_EQ(core::DIR, path("scripts") + "/");

    // DIR is put back first, so the next check shows that Open Script sets it by itself and does
    // not pass on the value left by Browse.
    core::DIR = dir_.string() + "/";
    intercept::AnswerOpenFile(path("scripts/x.scr"));
    intercept::AnswerEditor([](const std::string&) {});
    command(kOpenScript);
    EXPECT_EQ(core::DIR, path("scripts") + "/");
    EXPECT_EQ(GetCurrentDir(), path("scripts"));

    intercept::AnswerOpenFile(path("sums/q.sum"));
    command(kOpenSum);
    EXPECT_EQ(GetCurrentDir(), path("sums"));
    // The file did not exist before, so choosing a new name in Open sum file creates it.
    EXPECT_TRUE(std::filesystem::exists(path("sums/q.sum")));
}

// The example file of three points, then a second pattern of two, written by
// hand: "     tth", names right-justified in 8, f8.4 and i9 per column; the
// shorter pattern on the same grid gives 0 to the row it does not reach.
TEST_F(ScriptFiles, SummaryFileGrowsColumnByColumn) {
    EXPECT_FALSE(grayed(kOpenSum));
    EXPECT_TRUE(grayed(kAddSum));
    intercept::AnswerOpenFile(path("q.sum"));
    command(kOpenSum);
    EXPECT_EQ(script::SUMOPEN, 1);
    EXPECT_TRUE(grayed(kOpenSum));
    EXPECT_FALSE(grayed(kAddSum) || grayed(kEditSum) || grayed(kCloseSum));

    // The counts are chosen for the rounding: 100.4 goes down to 100, 100.5 up to 101 and -2.5 to
    // -3, so halves go away from zero.
    setColumn(1, 10.0f, 0.02f, 3, [](int i) { return i == 1 ? 100.4f : i == 2 ? 100.5f : -2.5f; });
    core::FILESTEM = "quartz";
    command(kAddSum);
    EXPECT_EQ(read("q.sum"), "     tth   quartz\r\n 10.0000      100\r\n 10.0200      101\r\n 10.0400       -3\r\n");
    setColumn(1, 10.0f, 0.02f, 2, [](int i) { return 4.0f + i; });
    // Row 3 is cleared by hand, so the 0 expected there does not depend on the -2.5 of the
    // three-point pattern before it.
    core::PATTERN(1, 3) = 0.0f;
    core::FILESTEM = "b";
    command(kAddSum);
    EXPECT_EQ(read("q.sum"),
              "     tth   quartz        b\r\n 10.0000      100        5\r\n 10.0200      101        6\r\n"
              " 10.0400       -3        0\r\n");
    EXPECT_EQ(script::NSUMFILES, 2);

    command(kCloseSum);
    EXPECT_FALSE(grayed(kOpenSum));
    EXPECT_TRUE(grayed(kAddSum) && grayed(kEditSum) && grayed(kCloseSum));
    intercept::AnswerOpenFile(path("q.sum"));
    command(kOpenSum);
    // After closing, the number of columns has to come from the file: the header has 26
    // characters, 8 for the angle and 9 for each column, which gives 2.
    EXPECT_EQ(script::NSUMFILES, 2);
    std::string edited;
    intercept::AnswerEditor([&edited](const std::string& file) { edited = file; });
    command(kEditSum);
    EXPECT_EQ(edited, path("q.sum"));
}

// A script's table with a short last name counts its columns by the rows.
TEST_F(ScriptFiles, ScriptTableIsExtendedWithAllItsColumns) {
    write("t.sum", "2theta   a.xy     bb.xy\r\n 10.0000      100      200\r\n");
    intercept::AnswerOpenFile(path("t.sum"));
    command(kOpenSum);
    // This header has 23 characters, and (23 - 8) / 9 gives only 1 whole column. The data row has
    // 26, so Add finds both columns, pads the header to that width before the new name and ends
    // with 3.
    EXPECT_EQ(script::NSUMFILES, 1);
    setColumn(1, 10.0f, 0.02f, 1, [](int i) { return 100.0f + i; });
    core::FILESTEM = "c";
    command(kAddSum);
    EXPECT_EQ(read("t.sum"), "     tth a.xy     bb.xy           c\r\n 10.0000      100      200      101\r\n");
    EXPECT_EQ(script::NSUMFILES, 3);
}

// What the table cannot take is refused with its reason, the file unchanged:
// rows beyond the 20,000 the table holds, points at other angles than its
// two-theta column, a table left without rows.
TEST_F(ScriptFiles, AddRefusesWhatTheTableCannotTake) {
    // Builds a valid one-column table in the exact layout of a summary file, so each refusal comes
    // from the rows or the angles and not from the format.
    const auto table = [](int rows, float start, float step) {
        std::string text = "     tth        a\r\n";
        char row[32];
        for (int i = 1; i <= rows; ++i) {
            std::snprintf(row, sizeof row, "%8.4f%9d\r\n", start + (i - 1) * step, i);
            text += row;
        }
        return text;
    };
    // The first case matches its table's grid and fails only on the row count. The others differ
    // from a table at 10.00 to 10.18: a wrong step, the same step with more points than rows,
    // which must not be cut instead, a start at 10.1, whose points all lie on table angles but not
    // from the first row on, and a step of 0.0201, which is only 0.0009 off by the tenth row.
    const struct {
        int rows;
        float start, cmin, cdif;
        int points;
        const char* box;
    } cases[] = {
        {20001, 5.0f, 5.0f, 0.005f, 5, "File error/Summary file has more rows than the table holds"},
        {10, 10.0f, 10.0f, 0.05f, 10, "Pattern Error/Pattern grid differs from the summary table"},
        {10, 10.0f, 10.0f, 0.05f, 300, "Pattern Error/Pattern grid differs from the summary table"},
        {10, 10.0f, 10.1f, 0.02f, 5, "Pattern Error/Pattern grid differs from the summary table"},
        {10, 10.0f, 10.0f, 0.0201f, 10, "Pattern Error/Pattern grid differs from the summary table"},
    };
    for (const auto& c : cases) {
        // The long table uses a step of 0.005 to match its pattern; the ten-row tables use 0.02.
        const std::string before = table(c.rows, c.start, c.rows > 10 ? 0.005f : 0.02f);
        write("t.sum", before);
        // Open is grayed while a summary file is open, so the table of the previous case is closed
        // first.
        command(kCloseSum);
        intercept::AnswerOpenFile(path("t.sum"));
        command(kOpenSum);
        setColumn(1, c.cmin, c.cdif, c.points, [](int i) { return static_cast<float>(i); });
        core::FILESTEM = "b";
        intercept::AnswerBox(IDOK);
        const std::size_t boxes = intercept::Boxes().size();
        command(kAddSum);
        ASSERT_EQ(intercept::Boxes().size(), boxes + 1) << c.box;
        EXPECT_EQ(intercept::Boxes().back().caption + "/" + intercept::Boxes().back().text, c.box);
        EXPECT_EQ(read("t.sum"), before) << c.box;
        EXPECT_EQ(script::NSUMFILES, 1) << c.box;
        // The busy flag must be released on the refusal path too, not only after a successful add.
        EXPECT_EQ(core::BUSY, 0);
    }
    // A file emptied in the editor after Open has no rows for the pattern.
    write("t.sum", table(10, 10.0f, 0.02f));
    command(kCloseSum);
    intercept::AnswerOpenFile(path("t.sum"));
    command(kOpenSum);
    // The file is emptied behind the program's back. Add must read it again and not rely on what
    // Open found.
    write("t.sum", "");
    setColumn(1, 10.0f, 0.02f, 10, [](int i) { return static_cast<float>(i); });
    intercept::AnswerBox(IDOK);
    command(kAddSum);
    EXPECT_EQ(intercept::Boxes().back().text, "Pattern has more points than the summary table");
    EXPECT_EQ(read("t.sum"), "");

    // The full table takes a pattern on its own grid.
    command(kCloseSum);
    write("t.sum", table(20000, 5.0f, 0.005f));
    intercept::AnswerOpenFile(path("t.sum"));
    command(kOpenSum);
    setColumn(1, 5.0f, 0.005f, 20000, [](int) { return 3.0f; });
    const std::size_t boxes = intercept::Boxes().size();
    command(kAddSum);
    EXPECT_EQ(intercept::Boxes().size(), boxes);
    EXPECT_EQ(script::NSUMFILES, 2);
    const std::string grown = read("t.sum");
    // The header and 20000 rows, each ending in one line feed.
    EXPECT_EQ(std::count(grown.begin(), grown.end(), '\n'), 20001);
    EXPECT_NE(grown.find("\r\n104.9950    20000        3\r\n"), std::string::npos);  // row 20000: 5 + 19999 * 0.005
}

// Add to sum file with a scan longer than the file on its grid: cut to the
// file's rows and kept, the console naming the file and the points left out;
// no box. Rows written by hand: 10 rows from 10 at 0.02.
TEST_F(ScriptFiles, AddCutsALongerScanToTheRows) {
    std::string before = "     tth        a\r\n";
    std::string after = "     tth        a        b\r\n";
    char row[48];
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(row, sizeof row, "%8.4f%9d", 10.0 + 0.02 * (i - 1), i);
        before += std::string(row) + "\r\n";
        // Right-justifies the count in nine characters without the format used for the first
        // column: 20 gets six blanks, one more blank and its two digits.
        after += std::string(row) + std::string(8 - std::to_string(2 * i).size(), ' ') + " " + std::to_string(2 * i) + "\r\n";
    }
    write("t.sum", before);
    command(kCloseSum);
    intercept::AnswerOpenFile(path("t.sum"));
    command(kOpenSum);
    setColumn(1, 10.0f, 0.02f, 300, [](int i) { return 2.0f * static_cast<float>(i); });
    core::FILESTEM = "b";
    // The two names go to different places: FILESTEM heads the new column, FILENAME appears in the
    // console line.
    core::FILENAME = "b.xy";
    const std::size_t boxes = intercept::Boxes().size();
    command(kAddSum);
    EXPECT_EQ(intercept::Boxes().size(), boxes);
    EXPECT_EQ(read("t.sum"), after);
    EXPECT_EQ(script::NSUMFILES, 2);
    const auto lines = consoleLines();
    // Of 300 points 10 have a row, so 290 are left out, and the console must say so exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b.xy: 290 points beyond the last row of the summary file left out"),
              1);
}

// A table with one column whose header name is short ("2theta   a.xy", 13
// characters, counts no column) opens by its rows, without a box.
TEST_F(ScriptFiles, OneColumnScriptTableOpens) {
    write("t.sum", "2theta   a.xy\r\n 10.0000       10\r\n 10.0200       20\r\n");
    command(kCloseSum);
    intercept::AnswerOpenFile(path("t.sum"));
    const std::size_t boxes = intercept::Boxes().size();
    command(kOpenSum);
    EXPECT_EQ(intercept::Boxes().size(), boxes);
    EXPECT_EQ(script::SUMOPEN, 1);
    EXPECT_TRUE(grayed(kOpenSum));
    // Opening only reads the table. The header keeps its "2theta" form, which an added column
    // would replace by "tth".
    EXPECT_EQ(read("t.sum"), "2theta   a.xy\r\n 10.0000       10\r\n 10.0200       20\r\n");
}

TEST_F(ScriptFiles, SummaryFailuresLeaveTheFileAsItWas) {
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(IDOK);
    command(kOpenSum);
    EXPECT_EQ(intercept::Boxes().back().caption + "/" + intercept::Boxes().back().text,
              "File Error/Invalid file selection");
    // A failed Open leaves the summary closed and its menu item usable, so the user can try again.
    EXPECT_EQ(script::SUMOPEN, 0);
    EXPECT_FALSE(grayed(kOpenSum));

    // The header is sound and only the second row has a bad count, so Open accepts the file and
    // the error appears when Add reads the rows.
    const std::string bad = "     tth        a\r\n 10.0000      100\r\n 10.0200      1x1\r\n";
    write("bad.sum", bad);
    intercept::AnswerOpenFile(path("bad.sum"));
    command(kOpenSum);
    intercept::AnswerBox(IDOK);
    command(kAddSum);
    EXPECT_EQ(intercept::Boxes().back().text, "Error reading summary file");
    // Row 1 could be read before the bad row was met, yet nothing of the new column may reach the
    // file.
    EXPECT_EQ(read("bad.sum"), bad);
    EXPECT_EQ(script::NSUMFILES, 1);

    // 100 columns: the whole 908-character header counts.
    std::string header = "     tth";
    std::string row = " 10.0000";
    // One loop step adds nine characters to both lines, so header and row agree on 100 columns.
    for (int k = 1; k <= 100; ++k) header += "        p", row += "        1";
    write("full.sum", header + "\r\n" + row + "\r\n");
    // The failed Add left bad.sum open, so it has to be closed before the next Open.
    command(kCloseSum);
    intercept::AnswerOpenFile(path("full.sum"));
    command(kOpenSum);
    EXPECT_EQ(script::NSUMFILES, 100);
    intercept::AnswerBox(IDOK);
    // The hundred columns are accepted by Open. The refusal comes only when a further one is
    // added.
    command(kAddSum);
    EXPECT_EQ(intercept::Boxes().back().caption + "/" + intercept::Boxes().back().text,
              "File error/Too many files in summary file");
}

}  // namespace
