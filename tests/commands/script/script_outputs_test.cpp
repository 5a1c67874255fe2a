// Scripts > Run Script: values that no pattern can use are refused when the
// script is read; outputs that fail, come out empty or are cut on a given
// file are counted in the closing box; a summary table takes only patterns on
// its grid. Then Add to sum file without a pattern and Open of a file that is
// no summary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "commands/script.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/small_filesystem.h"
#include "tests/commands/script/script_fixture.h"
#include "window/state.h"

namespace {

namespace intercept = platform::intercept;
using scripttest::ScriptProgram;
using Boxes = std::vector<std::string>;

constexpr int kOpenSum = 1160;
constexpr int kAddSum = 1161;
constexpr int kCloseSum = 1163;

std::string failed(int n, int of) {
    return "Script/Script done: " + std::to_string(n) + " of " + std::to_string(of) +
           " outputs failed, see the Input/Output window";
}

class ScriptOutputs : public ScriptProgram {
protected:
    void SetUp() override {
        ScriptProgram::SetUp();
        commands::CmdCloseSummaryFile();  // the summary state outlives a test
        writeXy("a.xy", 500, 10.0, 0.02, [](int i) { return 100 + i; });  // 10.00 .. 19.98
        write("in.mlt", "a.xy\n");
        write("out.mlt", "a_o.xy\n");
    }
    bool console(const std::string& line) const {
        const auto lines = consoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string box(const std::string& caption, const std::string& text) { return caption + "/" + text; }
    // The menu command with OK to `boxes` boxes; the boxes it showed.
    static Boxes command(int id, int boxes) {
        for (int k = 0; k < boxes; ++k) intercept::AnswerBox(platform::IDOK);
        const std::size_t before = intercept::Boxes().size();
        app::DispatchMenuCommand(id);
        Boxes shown;
        for (std::size_t k = before; k < intercept::Boxes().size(); ++k)
            shown.push_back(box(intercept::Boxes()[k].caption, intercept::Boxes()[k].text));
        return shown;
    }
};

// Values that cannot work on any pattern: the read box names the keyword and
// no file is read or written.
TEST_F(ScriptOutputs, ValuesNoPatternCanUseAreRefusedOnReading) {
    const struct {
        const char* line;
        const char* key;
    } cases[] = {
        {"CONV   1.54060   1.78897  10.00000  80.00000   0.00000", "CONV"},   // step 0
        {"CONV   1.54060   1.78897  10.00000  80.00000  -0.02000", "CONV"},   // negative step
        {"CONV   1.54060   0.00000  10.00000  80.00000   0.02000", "CONV"},   // new wavelength 0
        {"CONV   1.54060  -1.78897  10.00000  80.00000   0.02000", "CONV"},   // negative new wavelength
        {"CONV   0.00000   1.78897  10.00000  80.00000   0.02000", "CONV"},   // old wavelength 0
        {"CONV   1.54060   1.78897  80.00000  10.00000   0.02000", "CONV"},   // start above stop
        {"CONV   1.54060   1.78897  10.00000  10.00000   0.02000", "CONV"},   // a grid of one point
        {"CONV   1.54060   1.78897  -5.00000  80.00000   0.02000", "CONV"},   // start below 0
        {"CONV   1.54060   1.54060   0.00000  80.00000   0.02000", "CONV"},   // start 0: d infinite there
        {"ZERO      1e30", "ZERO"},
        {"ZERO  180.0000", "ZERO"},
        {"ZERO -180.0000", "ZERO"},
        {"TRUN   10.000050.0000", "TRUN"},  // the numbers run across their fields
        {"SCAL      1e39    0    1    1", "SCAL"},
    };
    for (const auto& c : cases) {
        write("run.scr", std::string("in.mlt\nout.mlt\nINFM    2\n") + c.line + "\nUTFM    2\n");
        EXPECT_EQ(run(1), (Boxes{box("Read Error", std::string("Error reading ") + c.key + " command")})) << c.line;
        EXPECT_FALSE(exists("a_o.xy")) << c.line;
        EXPECT_EQ(core::MSTEP(1), 0) << c.line;  // no file was read
    }
    // INFM 6 names no reader; 5 (chi) is the last one.
    write("run.scr", "in.mlt\nout.mlt\nINFM    6\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Read Error/Error reading INFM command"}));
    EXPECT_FALSE(exists("a_o.xy"));
    // An upper limit beyond the reals limits nothing: every point from 10 on stays.
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nTRUN   10.0000      1e39\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(points("a_o.xy").size(), 500u);
    // The largest shift this file takes: 160 moves 10.00 .. 19.98 to 170.00 .. 179.98.
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nZERO  160.0000\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    expectGrid("a_o.xy", 500, 170.0, 179.98);
}

// Values that run but would write another pattern than the script asks for:
// counts the output cannot hold (the xy file rounds to 32-bit integers, gdf
// and the summary table hold nine characters; 1e37 overflows the reals and
// would leave the pattern unscaled) and angles shifted beyond 0 to 180. The
// output is not written, an old file stays, and the box counts it. Counts
// 100, 460, 200: 460 x 4e6 = 1.84e9 fits 2^31 - 1, 460 x 1e7 = 4.6e9 does
// not; 460 x 2e6 = 9.2e8 fits nine digits, 460 x 3e6 = 1.38e9 does not.
TEST_F(ScriptOutputs, OutputsBeyondWhatTheWriterHoldsAreCounted) {
    write("s.xy", "10.00 100\r\n10.02 460\r\n10.04 200\r\n");
    write("in.mlt", "s.xy\n");
    const struct {
        const char* line;
        int utfm;
        const char* why;  // empty: written
    } cases[] = {
        {"SCAL 4000000.0    0    1    1", 2, ""},
        {"SCAL 1.00000e7    0    1    1", 2, "SCAL leaves counts beyond what the xy file holds"},
        {"SCAL 1.00000e7    0    1    1", 4, "SCAL leaves counts beyond what the std file holds"},
        {"SCAL      1e30    0    1    1", 2, "SCAL leaves counts beyond what the xy file holds"},
        {"SCAL      1e37    0    1    1", 3, "SCAL leaves counts beyond what the xyw file holds"},
        {"SCAL 3000000.0    0    1    1", 1, "SCAL leaves counts beyond what the gdf file holds"},
        {"SCAL 2000000.0    0    1    1", 1, ""},
        {"SCAL    4.60e9    1    1    1", 2, "SCAL leaves counts beyond what the xy file holds"},  // maximum to 4.6e9
        {"ZERO  170.0000", 2, "ZERO leaves angles outside 0 to 180 degrees"},  // 180.00 .. 180.04
        {"ZERO  169.9600", 2, ""},  // 179.96 .. 180.00
        {"ZERO  179.9900", 2, "ZERO leaves angles outside 0 to 180 degrees"},
        {"ZERO  -50.0000", 2, "ZERO leaves angles outside 0 to 180 degrees"},
        {"ZERO  -10.0000", 2, ""},  // 0.00 .. 0.04
    };
    for (const auto& c : cases) {
        const bool written = c.why[0] == '\0';
        write("out.mlt", "s_o.out\n");
        write("s_o.out", "old\r\n");
        write("run.scr", std::string("in.mlt\nout.mlt\nINFM    2\n") + c.line + "\nUTFM    " + std::to_string(c.utfm) +
                             "\n");
        if (written) {
            EXPECT_EQ(run(1), (Boxes{"Script/Script done"})) << c.line;
            EXPECT_NE(read("s_o.out"), "old\r\n") << c.line;
            continue;
        }
        EXPECT_EQ(run(1), (Boxes{failed(1, 1)})) << c.line;
        EXPECT_EQ(read("s_o.out"), "old\r\n") << c.line;
        EXPECT_TRUE(console(std::string("Input 1 (s.xy): s_o.out not written: ") + c.why)) << c.line;
    }
    // The summary table holds nine characters too; a table left without its
    // one file is not written.
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nSCAL 3000000.0    0    1    1\nUTFM    5\n");
    EXPECT_EQ(run(2), (Boxes{"File Error/No pattern to save", failed(1, 1)}));
    EXPECT_FALSE(exists("sum.txt"));
    EXPECT_TRUE(console("Input 1 (s.xy): not in the summary table: SCAL leaves counts beyond what the summary table holds"));
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nSCAL 2000000.0    0    1    1\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(read("sum.txt"), "2theta   s.xy\r\n 10.0000200000000\r\n 10.0200920000000\r\n 10.0400400000000\r\n");
}

// TRUN outside one file's data and a CONV grid the data do not reach leave
// that file no pattern: its output is not written and the box counts it.
TEST_F(ScriptOutputs, EmptyOutputsAreCountedAndNotWritten) {
    writeXy("d.xy", 500, 30.0, 0.02, [](int i) { return 7 + i; });  // 30.00 .. 39.98
    write("in.mlt", "a.xy\nd.xy\n");
    write("out.mlt", "a_o.xy\nd_o.xy\n");
    write("d_o.xy", "old\r\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nTRUN   12.0000   18.0000\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{failed(1, 2)}));
    EXPECT_EQ(points("a_o.xy").size(), 301u);  // 12.00 .. 18.00 at 0.02
    EXPECT_EQ(read("d_o.xy"), "old\r\n");
    EXPECT_TRUE(console("Input 2 (d.xy): d_o.xy not written: TRUN leaves no points"));

    // Same wavelength, grid 50..80: no angle of 10..19.98 or 30..39.98 reaches it.
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nCONV   1.54060   1.54060  50.00000  80.00000   0.02000\nUTFM    2\n");
    std::filesystem::remove(path("a_o.xy"));
    EXPECT_EQ(run(1), (Boxes{failed(2, 2)}));
    EXPECT_FALSE(exists("a_o.xy"));
    EXPECT_EQ(read("d_o.xy"), "old\r\n");
    EXPECT_TRUE(console("Input 1 (a.xy): a_o.xy not written: CONV leaves fewer than two points"));
}

// A CONV step of 0.00001 on 10..80 asks for 7,000,001 points; the conversion
// holds 19,995 and takes the step 70 / 19994 = 0.0035011 instead: the output is
// written on that step and counted as cut.
TEST_F(ScriptOutputs, ConversionHeldAtItsPointLimitIsCounted) {
    writeXy("wide.xy", 3501, 10.0, 0.02, [](int i) { return 1000 + i % 50; });
    write("in.mlt", "wide.xy\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nCONV   1.54060   1.54060  10.00000  80.00000   0.00001\nUTFM    2\n");
    EXPECT_EQ(run(1), (Boxes{failed(1, 1)}));
    EXPECT_TRUE(console("Input 1 (wide.xy): a_o.xy written cut: CONV holds 19995 points: step 0.003501 instead of "
                        "0.000010"));
    const auto p = points("a_o.xy");
    ASSERT_GE(p.size(), 19994u);
    EXPECT_NEAR(p[1].first - p[0].first, 70.0 / 19994.0, 1e-4);
}

// A full disk: the writer's box, then the count instead of "Script done".
TEST_F(ScriptOutputs, FullDiskIsCounted) {
    testsupport::SmallFileSystem small("morvane_script_full");
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    small.fill();
    write("out.mlt", small.path("a_o.xy") + "\n");
    write("run.scr", "in.mlt\nout.mlt\nINFM    2\nUTFM    2\n");
    EXPECT_EQ(run(2), (Boxes{"File Error/Error writing xy file", failed(1, 1)}));
    EXPECT_TRUE(console("Input 1 (a.xy): " + small.path("a_o.xy") + " not written"));
    EXPECT_FALSE(std::filesystem::exists(small.path("a_o.xy")));
}

// UTFM 5 over files on 10..19.98 at 0.02: another range is refused with the
// box of Add to sum file and the run goes on; a longer file on the grid is
// cut to the rows and kept with a console line; a shorter one gives zeros
// beyond its end. Table written by hand.
TEST_F(ScriptOutputs, SummaryTableTakesOnlyItsGrid) {
    writeXy("a.xy", 3, 10.0, 0.02, [](int i) { return 10 * i; });
    writeXy("other.xy", 3, 20.0, 0.02, [](int) { return 5; });
    writeXy("long.xy", 4, 10.0, 0.02, [](int) { return 6; });
    writeXy("short.xy", 2, 10.0, 0.02, [](int i) { return i; });
    write("in.mlt", "a.xy\nother.xy\nlong.xy\nshort.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(2), (Boxes{"Pattern Error/Pattern grid differs from the summary table", failed(1, 4)}));
    EXPECT_EQ(read("sum.txt"),
              "2theta   a.xy     long.xy  short.xy\r\n"
              " 10.0000       10        6        1\r\n"
              " 10.0200       20        6        2\r\n"
              " 10.0400       30        6        0\r\n");
    EXPECT_TRUE(console("Input 2 (other.xy): not in the summary table: Pattern grid differs from the summary table"));
    EXPECT_TRUE(console("Input 3 (long.xy): 1 point beyond the last row of the summary table left out"));
}

// The table holds 10,000 rows: a first file of 10,000 points fills it, one of
// 10,001 gets the box and is kept cut, not failed.
TEST_F(ScriptOutputs, SummaryTableRowLimit) {
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    writeXy("a.xy", 10000, 5.0, 0.01, [](int) { return 7; });
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    const auto lines = consoleLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("left out") != std::string::npos; }));
    writeXy("a.xy", 10001, 5.0, 0.01, [](int) { return 7; });
    EXPECT_EQ(run(2), (Boxes{"Pattern Error/More than 10000 data points", "Script/Script done"}));
    const std::string table = read("sum.txt");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10001);
    EXPECT_TRUE(console("Input 1 (a.xy): 1 point beyond the last row of the summary table left out"));
}

// Add to sum file before any pattern is open writes nothing.
TEST_F(ScriptOutputs, AddWithoutAPatternIsRefused) {
    intercept::AnswerOpenFile(path("q.sum"));
    EXPECT_EQ(command(kOpenSum, 0), Boxes{});
    EXPECT_EQ(command(kAddSum, 1), (Boxes{"Pattern Error/No pattern to add"}));
    EXPECT_EQ(read("q.sum").size(), 0u);
    EXPECT_EQ(script::NSUMFILES, 0);
    command(kCloseSum, 0);
}

// A text file chosen as the summary file is refused and kept; the summary
// state and the menus stay as they were.
TEST_F(ScriptOutputs, OpenRefusesAFileThatIsNoSummaryFile) {
    write("notes.sum", "hello\nworld\n");
    intercept::AnswerOpenFile(path("notes.sum"));
    EXPECT_EQ(command(kOpenSum, 1), (Boxes{"File Error/notes.sum is not a summary file"}));
    EXPECT_EQ(script::SUMOPEN, 0);
    EXPECT_EQ(read("notes.sum"), "hello\nworld\n");
    const unsigned addState = platform::GetMenuState(window::HMENUMAIN, kAddSum, platform::MF_BYCOMMAND);
    EXPECT_NE(addState & platform::MF_GRAYED, 0u);
}

}  // namespace
