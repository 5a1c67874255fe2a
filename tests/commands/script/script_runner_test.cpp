// Scripts > Run Script over small xy files the tests write: the outputs, the
// summary table, the early end, the guards against overwriting a file still
// to be read, and every error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "script/state.h"
#include "tests/commands/script/script_fixture.h"

namespace {

using scripttest::ScriptProgram;
using Boxes = std::vector<std::string>;

constexpr int kPoints = 500;  // 10.00 .. 19.98 at 0.02

class ScriptRun : public ScriptProgram {
protected:
    void SetUp() override {
        ScriptProgram::SetUp();
        writeXy("a.xy", kPoints, 10.0, 0.02, [](int i) { return 100 + i; });
        writeXy("b.xy", kPoints, 10.0, 0.02, [](int i) { return 1000 + 2 * i; });
        writeXy("c.xy", kPoints, 10.0, 0.02, [](int i) { return 50 + i % 7; });
        write("in.mlt", "a.xy\nb.xy\nc.xy\n");
        write("out.mlt", "a_o.xy\nb_o.xy\nc_o.xy\n");
    }
    static bool consoleHas(const std::string& line) {
        const auto lines = consoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // An xy output: kPoints points from start at 0.02 with the counts f(i).
    void expectXy(const std::string& name, double start, const std::function<double(int)>& f) const {
        const auto p = points(name);
        ASSERT_EQ(p.size(), static_cast<std::size_t>(kPoints)) << name;
        for (int i = 1; i <= kPoints; ++i) {
            EXPECT_NEAR(p[i - 1].first, start + (i - 1) * 0.02, 5e-5) << name << " point " << i;
            EXPECT_EQ(p[i - 1].second, f(i)) << name << " point " << i;
        }
    }
};

// Both ZERO entries take the last value, 0.2: every file moves by 0.4, and the
// output grid with it, so all 500 points are written from 10.40 on.
TEST_F(ScriptRun, ThreeFilesShiftedTwiceByTheLastZeroValue) {
    corrections::ZEROMODE = 2;  // a resampling choice of the dialog does not reach a script
    write("run.scr", "in.mlt\r\nout.mlt\r\ninfm    2\r\nZERO    0.1000\r\nZerO    0.2000\r\n\r\nUTFM    2\r\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectXy("a_o.xy", 10.4, [](int i) { return 100 + i; });
    expectXy("b_o.xy", 10.4, [](int i) { return 1000 + 2 * i; });
    expectXy("c_o.xy", 10.4, [](int i) { return 50 + i % 7; });
    EXPECT_EQ(script::SCRIPTMODE, 0);
    EXPECT_EQ(script::INLISTFILE, "in.mlt");
    EXPECT_EQ(corrections::ZEROADD, 0.2f);
    EXPECT_EQ(core::FILEBASE, "c");
    EXPECT_EQ(consoleLines().front(), core::DIR + "run.scr");
}

// UTFM 5: the table of the two-theta of the first file and the rounded counts
// of each file (a shorter file on the same grid gives zeros), names as listed.
// Expected text written by hand: f8.4 then i9 per file, CR LF line ends.
TEST_F(ScriptRun, SummaryTableByteExact) {
    writeXy("a.xy", 3, 10.0, 0.02, [](int i) { return i == 1 ? 100.4 : i == 2 ? 100.5 : -2.5; });
    writeXy("bb.xy", 2, 10.0, 0.02, [](int i) { return i == 1 ? 200 : 199.5; });
    write("in.mlt", "a.xy\nbb.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(read("sum.txt"),
              "2theta   a.xy     bb.xy\r\n"
              " 10.0000      100      200\r\n"
              " 10.0200      101      200\r\n"
              " 10.0400       -3        0\r\n");
}

// Three laboratory scans of 12,000 points on one grid: the first fixes
// 10,000 rows (its box), every file is cut to them and kept, each with its
// console line of 2,000 points left out; none fails.
TEST_F(ScriptRun, SummaryTableKeepsTenThousandRows) {
    writeXy("a.xy", 12000, 5.0, 0.01, [](int) { return 7; });
    writeXy("b.xy", 12000, 5.0, 0.01, [](int) { return 8; });
    writeXy("c.xy", 12000, 5.0, 0.01, [](int i) { return i; });
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(2), (Boxes{"Pattern Error/More than 10000 data points", "Script/Script done"}));
    const std::string table = read("sum.txt");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10001);
    EXPECT_EQ(table.substr(0, table.find('\r')), "2theta   a.xy     b.xy     c.xy");
    EXPECT_NE(table.find("\n104.9900        7        8    10000\r\n"), std::string::npos);  // row 10000: 5 + 9999 * 0.01
    const auto lines = consoleLines();
    for (const char* name : {"1 (a.xy)", "2 (b.xy)", "3 (c.xy)"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             std::string("Input ") + name + ": 2000 points beyond the last row of the summary table left out"),
                  1)
            << name;
}

// A BKGR entry makes the difference column the one written.
TEST_F(ScriptRun, BackgroundBeforeTheOutputWritesTheDifference) {
    writeXy("a.xy", kPoints, 10.0, 0.02, [](int) { return 300; });
    write("in.mlt", "a.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nBKGR  201\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(core::ICUR, 3);
    // A flat pattern is its own background: the difference is 0 everywhere.
    expectXy("a_o.xy", 10.0, [](int) { return 0; });
}

// Two names for three files: outputs 1 and 2 are written, pass 3 ends the run
// and opens c.xy as File > Open does.
TEST_F(ScriptRun, ExhaustedOutputListOpensThatPassFile) {
    write("out.mlt", "a_o.xy\nb_o.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Output file list exhausted"}));
    EXPECT_TRUE(exists("a_o.xy"));
    EXPECT_TRUE(exists("b_o.xy"));
    EXPECT_EQ(script::SCRIPTMODE, 0);
    EXPECT_EQ(core::MSTEP(1), kPoints);
    EXPECT_EQ(core::PATTERN(1, 1), 51.0f);  // c.xy: 50 + 1 % 7
    EXPECT_EQ(core::OLDFILE(1), path("c.xy"));
}

// A file that cannot be read is skipped but keeps its output name; an output
// naming a later pass's input is refused and that input stays whole.
TEST_F(ScriptRun, SkippedAndRefusedPassesKeepTheOtherNames) {
    const std::string bBefore = read("b.xy");
    write("in.mlt", "a.xy\nmissing.xy\nb.xy\n\nc.xy\n");
    write("out.mlt", "b.xy\nm_o.xy\nb_o.xy\nblank_o.xy\nc_o.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n");
    const Boxes shown = run(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "File error/Output file b.xy is an input of this script");
    // The unreadable file and the refused output fail; the blank entry has no output.
    EXPECT_EQ(shown[2], "Script/Script done: 2 of 4 outputs failed, see the Input/Output window");
    EXPECT_EQ(read("b.xy"), bBefore);
    EXPECT_FALSE(exists("m_o.xy"));
    EXPECT_FALSE(exists("blank_o.xy"));
    expectXy("b_o.xy", 10.0, [](int i) { return 1000 + 2 * i; });
    expectXy("c_o.xy", 10.0, [](int i) { return 50 + i % 7; });
    const auto lines = consoleLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Input 2 skipped"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Input 4 skipped"), lines.end());
}

// Writing over the current pass's own input is allowed.
TEST_F(ScriptRun, WritesOverItsOwnInput) {
    write("in.mlt", "a.xy\n");
    write("out.mlt", "a.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nZERO    1.0000\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectXy("a.xy", 11.0, [](int i) { return 100 + i; });
}

// Every failure before the first file: its box, and no output.
TEST_F(ScriptRun, ErrorsBeforeAnyFileIsTouched) {
    const struct {
        std::string script;  // blank: no script file
        std::string box;
    } cases[] = {
        {"", "File error/Error opening script file"},
        {"in.mlt\nout.mlt\nINFM    2\nzero  abc\nUTFM    2\n", "Read Error/Error reading ZERO command"},
        {"in.mlt\nout.mlt\nINFM    2\nTRUN 10 80\nUTFM    2\n", "Read Error/Error reading TRUN command"},
        // An empty or reversed interval would leave nothing to write.
        {"in.mlt\nout.mlt\nINFM    2\nTRUN   50.0000   10.0000\nUTFM    2\n", "Read Error/Error reading TRUN command"},
        {"in.mlt\nout.mlt\nINFM    2\nTRUN   10.0000   10.0000\nUTFM    2\n", "Read Error/Error reading TRUN command"},
        {"in.mlt\nout.mlt\nINFM    2\nTRUN\nUTFM    2\n", "Read Error/Error reading TRUN command"},
        {"in.mlt\nout.mlt\nINFM    2\nZERO       0.20\nUTFM    2\n", "Read Error/Error reading ZERO command"},
        {"in.mlt\nout.mlt\nINFM    2\nZERO *****.****\nUTFM    2\n", "Read Error/Error reading ZERO command"},
        {"in.mlt\nout.mlt\nINFM    7\nUTFM    2\n", "Read Error/Error reading INFM command"},
        {"in.mlt\nout.mlt\nINFM    2\nUTFM    0\n", "Read Error/Error reading UTFM command"},
        {"in.mlt\nout.mlt\nINFM    2\nSCAL    2.0000    1    1    1 x\n", "Read Error/Error reading SCAL command"},
        {"none.mlt\nout.mlt\nINFM    2\nUTFM    2\n", "File Error/Error opening input file list file"},
        {"in.mlt\nnone.mlt\nINFM    2\nUTFM    2\n", "File Error/Error opening output file list file"},
        {"in.mlt\nin.mlt\nINFM    2\nUTFM    5\n", "File Error/Output file in.mlt is an input of this script"},
        {"in.mlt\na.xy\nINFM    2\nUTFM    5\n", "File Error/Output file a.xy is an input of this script"},
        {"in.mlt\nrun.scr\nINFM    2\nUTFM    5\n", "File Error/Output file run.scr is an input of this script"},
    };
    const std::string listBefore = read("in.mlt");
    const std::string aBefore = read("a.xy");
    for (const auto& c : cases) {
        std::filesystem::remove(path("run.scr"));
        if (!c.script.empty()) write("run.scr", c.script);
        EXPECT_EQ(run(1), (Boxes{c.box})) << c.script;
        EXPECT_FALSE(exists("a_o.xy")) << c.script;
        EXPECT_EQ(script::SCRIPTMODE, 0);
    }
    EXPECT_EQ(read("in.mlt"), listBefore);
    EXPECT_EQ(read("a.xy"), aBefore);
}

// A one-line script ends without a message; a keyword after blanks is no keyword.
TEST_F(ScriptRun, ShortScriptAndIndentedKeyword) {
    write("run.scr", "in.mlt\n");
    EXPECT_EQ(run(0), Boxes{});
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\n ZERO   5.0\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectXy("a_o.xy", 10.0, [](int i) { return 100 + i; });
}

// Every line without a keyword is named once per run, by its line in the
// script, with its first 60 printable characters; three files, one note each.
TEST_F(ScriptRun, IgnoredLinesAreNamedOncePerRun) {
    const std::string longComment = "* " + std::string(70, 'c');
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\n\nTRNU   10   50\n ZERO   5.0\n" + longComment +
                         "\nRem \x01\tbell\x7f and \xff junk\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    std::vector<std::string> notes;
    for (const std::string& line : consoleLines())
        if (line.find(" ignored: ") != std::string::npos) notes.push_back(line);
    EXPECT_EQ(notes, (std::vector<std::string>{"Line 5 ignored: TRNU   10   50", "Line 6 ignored:  ZERO   5.0",
                                               "Line 7 ignored: * " + std::string(58, 'c'),
                                               "Line 8 ignored: Rem bell and  junk"}));
    expectXy("c_o.xy", 10.0, [](int i) { return 50 + i % 7; });  // the misspelt TRUN cut nothing
}

// The runner holds 500 command lines: a 501st, here the UTFM, refuses the
// script before any file is read or written; 500 lines run whole.
TEST_F(ScriptRun, MoreCommandLinesThanTheRunnerHoldsAreRefused) {
    const auto script = [](int comments) {
        std::string text = "in.mlt\nout.mlt\nINFM    2\n";
        for (int k = 0; k < comments; ++k) text += "* comment\n\n";  // blank lines do not count
        return text + "UTFM    2\n";
    };
    write("run.scr", script(499));
    EXPECT_EQ(run(1), (Boxes{"Read Error/Script has more than 500 command lines"}));
    EXPECT_FALSE(exists("a_o.xy"));
    for (const std::string& line : consoleLines()) EXPECT_EQ(line.find(" ignored: "), std::string::npos) << line;

    write("run.scr", script(498));
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectXy("c_o.xy", 10.0, [](int i) { return 50 + i % 7; });
}

// Each output naming an input of the script (another pass's file, the
// script, either list) is refused and says so; the named file stays whole.
TEST_F(ScriptRun, OutputsNamingAnInputSayWhy) {
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n");
    const std::string before[] = {read("c.xy"), read("run.scr"), read("in.mlt")};
    write("out.mlt", "c.xy\nrun.scr\nin.mlt\n");
    const std::string outList = read("out.mlt");
    EXPECT_EQ(run(4), (Boxes{"File error/Output file c.xy is an input of this script",
                             "File error/Output file run.scr is an input of this script",
                             "File error/Output file in.mlt is an input of this script",
                             "Script/Script done: 3 of 3 outputs failed, see the Input/Output window"}));
    EXPECT_EQ(read("c.xy"), before[0]);
    EXPECT_EQ(read("run.scr"), before[1]);
    EXPECT_EQ(read("in.mlt"), before[2]);

    write("out.mlt", "a_o.xy\nout.mlt\nc_o.xy\n");
    EXPECT_EQ(run(2), (Boxes{"File error/Output file out.mlt is an input of this script",
                             "Script/Script done: 1 of 3 outputs failed, see the Input/Output window"}));
    EXPECT_EQ(read("out.mlt"), "a_o.xy\nout.mlt\nc_o.xy\n");
    expectXy("c_o.xy", 10.0, [](int i) { return 50 + i % 7; });
}

// CONV lines on 10..80 at 0.02 measured at 1.5406: the grid of the written
// file against tools/conv_grid_reference.py. 10 80 0.02 (the file's own
// grid): the first converted angle 11.6173, the last one not above 80,
// 79.9983, 3420 points. 20 60 0.05 (another grid, grouped in pairs): 20.0000
// to the last angle not above 60, 59.9890, 801 points.
TEST_F(ScriptRun, ConvLineWritesTheConvertedGrid) {
    const struct {
        const char* grid;  // start, stop, step in columns 25-54
        std::size_t points;
        double first, last, step;
    } cases[] = {
        {"  10.00000  80.00000   0.02000", 3420, 11.6173, 79.9983, 0.02000029},
        {"  20.00000  60.00000   0.05000", 801, 20.0000, 59.9890, 0.04998621},
    };
    writeXy("wide.xy", 3501, 10.0, 0.02, [](int i) { return 1000 + i % 50; });
    write("in.mlt", "wide.xy\n");
    write("out.mlt", "wide_co.xy\n");
    for (const auto& c : cases) {
        write("run.scr", std::string("in.mlt\nout.mlt\nINFM    2\nCONV   1.54060   1.78897") + c.grid +
                             "\nUTFM    2\n");
        EXPECT_EQ(run(1), (Boxes{"Script/Script done"})) << c.grid;
        const auto p = points("wide_co.xy");
        ASSERT_EQ(p.size(), c.points) << c.grid;
        EXPECT_NEAR(p.front().first, c.first, 1e-4) << c.grid;
        EXPECT_NEAR(p.back().first, c.last, 1e-4) << c.grid;
        for (std::size_t i = 1; i < p.size(); ++i)
            ASSERT_NEAR(p[i].first - p[i - 1].first, c.step, 1.1e-4) << c.grid << " point " << i + 1;
        EXPECT_NEAR(p.back().first - p.front().first, static_cast<double>(c.points - 1) * c.step, 1e-4) << c.grid;
        EXPECT_FLOAT_EQ(core::CWAV(1), 1.78897f);
    }
}

// Summary-table cases, each written by hand. b.xy (9.96 .. 10.02, counts
// 1 .. 4) cut by TRUN 9.99 10.05 keeps 10.00 and 10.02: its row 10.04 is 0,
// not the 3 left behind the cut in the pattern store.
TEST_F(ScriptRun, TableRowsBeyondACutFileAreZero) {
    writeXy("a.xy", 3, 10.0, 0.02, [](int i) { return 10 * i; });
    writeXy("b.xy", 4, 9.96, 0.02, [](int i) { return i; });
    write("in.mlt", "a.xy\nb.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nTRUN    9.9900   10.0500\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(read("sum.txt"),
              "2theta   a.xy     b.xy\r\n"
              " 10.0000       10        3\r\n"
              " 10.0200       20        4\r\n"
              " 10.0400       30        0\r\n");
}

// A second UTFM 5 of one file fills that file's column again (20/40/60 after
// SCAL 2), it adds none; UTFM 5 before any file is read adds nothing, and a
// run that read no file writes no table: the box says why, the old table
// keeps its bytes and no temporary file stays.
TEST_F(ScriptRun, TableColumnsAreFilesRead) {
    writeXy("a.xy", 3, 10.0, 0.02, [](int i) { return 10 * i; });
    write("in.mlt", "a.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\nSCAL    2.0000    0    1    1\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(read("sum.txt"), "2theta   a.xy\r\n 10.0000       20\r\n 10.0200       40\r\n 10.0400       60\r\n");
    const std::string table = read("sum.txt");
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(path("")), std::filesystem::directory_iterator());
    };
    const auto before = files();
    write("run.scr", "in.mlt\nsum.txt\nUTFM    5\n");
    EXPECT_EQ(run(2), (Boxes{"File Error/No pattern to save", "Script/Script done"}));
    EXPECT_EQ(read("sum.txt"), table);
    EXPECT_EQ(files(), before);
}

// The table holds 100 files: the 101st of 101 two-point files is counted as
// failed and named on the console; the header has 100 names.
TEST_F(ScriptRun, TableHoldsAHundredFiles) {
    std::string list;
    for (int k = 1; k <= 101; ++k) {
        writeXy("f" + std::to_string(k) + ".xy", 2, 10.0, 0.02, [k](int) { return k; });
        list += "f" + std::to_string(k) + ".xy\n";
    }
    write("in.mlt", list);
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done: 1 of 101 outputs failed, see the Input/Output window"}));
    const std::string table = read("sum.txt");
    const std::string header = table.substr(0, table.find('\r'));
    EXPECT_EQ(header.size(), 8u + 1u + 9u * 99u + 7u);  // a8, 1x, 99 of (a8, 1x), then f100.xy
    EXPECT_EQ(header.substr(header.size() - 7), "f100.xy");
    const auto lines = consoleLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Input 101 (f101.xy): not in the summary table, which holds 100 files"),
              1);
}

// A pattern lost by TRUN stays lost for the rest of its pass (the console
// names TRUN, not the CONV after it) and is found again by the next INFM: the
// second output of the pass is written whole.
TEST_F(ScriptRun, LostPatternUntilTheNextRead) {
    write("in.mlt", "a.xy\n");
    write("out.mlt", "a_o.xy\n");
    write("run.scr",
          "in.mlt\nout.mlt\nINFM    2\nTRUN   50.0000   60.0000\nCONV   1.54060   1.54060  10.00000  80.00000   0.02000\n"
          "UTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done: 1 of 1 outputs failed, see the Input/Output window"}));
    EXPECT_TRUE(consoleHas("Input 1 (a.xy): a_o.xy not written: TRUN leaves no points"));

    write("out.mlt", "a_o.xy\na_p.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nTRUN   50.0000   60.0000\nUTFM    2\nINFM    2\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done: 1 of 2 outputs failed, see the Input/Output window"}));
    EXPECT_FALSE(exists("a_o.xy"));
    expectXy("a_p.xy", 10.0, [](int i) { return 100 + i; });
}

// CONV 10 .. 120 at 0.005 on data 10 .. 109.97 keeps 10 .. 109.97: exactly
// (109.97 - 10) / 0.005 + 1 = 19,995 points, all the conversion holds, so
// nothing is cut.
TEST_F(ScriptRun, ConversionOfExactlyThePointLimitIsWhole) {
    writeXy("long.xy", 9998, 10.0, 0.01, [](int i) { return 100 + i % 13; });
    write("in.mlt", "long.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nCONV   1.54060   1.54060  10.00000 120.00000   0.00500\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectGrid("a_o.xy", 19995, 10.0, 109.97);
}

// After the run the plot shows the last file read on its own axes, whatever
// was open before: ramp.xy on 10 .. 80, then a script over 20.00 .. 21.99 at
// 0.01. d at 20 degrees: 0.5 x 1.5406 / sin(10 degrees) = 4.43598 (Python).
TEST_F(ScriptRun, LastFileReadIsShownOnItsOwnAxes) {
    platform::intercept::AnswerOpenFile(pattern_);
    choose(645);
    ASSERT_EQ(core::MSTEP(1), 3501);
    writeXy("d.xy", 200, 20.0, 0.01, [](int) { return 40; });
    write("in.mlt", "d.xy\n");
    write("out.mlt", "d_o.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    ASSERT_EQ(core::MSTEP(1), 200);
    EXPECT_NEAR(core::PXAXIS(1, 1), 20.0f, 1e-5);
    EXPECT_NEAR(core::PXAXIS(1, 200), 21.99f, 1e-4);
    EXPECT_NEAR(core::PXAXIS(2, 1), 4.43598f, 1e-4);
    EXPECT_NEAR(core::DMAX(1), 4.43598f, 1e-4);
}

}  // namespace
