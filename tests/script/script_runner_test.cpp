// Scripts > Run Script over small xy files the tests write: the outputs, the
// summary table, the early end, the guards against overwriting a file still
// to be read, and every error box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "script/script_fixture.h"
#include "script/state.h"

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
// of each file by point number (a shorter file gives zeros), names as listed.
// Expected text written by hand: f8.4 then i9 per file, CR LF line ends.
TEST_F(ScriptRun, SummaryTableByteExact) {
    writeXy("a.xy", 3, 10.0, 0.02, [](int i) { return i == 1 ? 100.4 : i == 2 ? 100.5 : -2.5; });
    writeXy("bb.xy", 2, 20.0, 0.05, [](int i) { return i == 1 ? 200 : 199.5; });
    write("in.mlt", "a.xy\nbb.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(1), (Boxes{"Script/Script done"}));
    EXPECT_EQ(read("sum.txt"),
              "2theta   a.xy     bb.xy\r\n"
              " 10.0000      100      200\r\n"
              " 10.0200      101      200\r\n"
              " 10.0400       -3        0\r\n");
}

TEST_F(ScriptRun, SummaryTableKeepsTenThousandRows) {
    writeXy("a.xy", 12000, 5.0, 0.01, [](int) { return 7; });
    write("in.mlt", "a.xy\n");
    write("run.scr", "in.mlt\nsum.txt\nINFM    2\nUTFM    5\n");
    EXPECT_EQ(run(2), (Boxes{"Pattern Error/More than 10000 data points", "Script/Script done"}));
    const std::string table = read("sum.txt");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10001);
    EXPECT_NE(table.find("\n104.9900        7\r\n"), std::string::npos);  // row 10000: 5 + 9999 * 0.01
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
    EXPECT_EQ(shown[0], "File error/Error opening xy file");  // the refused write over b.xy
    EXPECT_EQ(shown[2], "Script/Script done");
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
        {"in.mlt\nout.mlt\nINFM    2\nZERO       0.20\nUTFM    2\n", "Read Error/Error reading ZERO command"},
        {"in.mlt\nout.mlt\nINFM    2\nZERO *****.****\nUTFM    2\n", "Read Error/Error reading ZERO command"},
        {"in.mlt\nout.mlt\nINFM    7\nUTFM    2\n", "Read Error/Error reading INFM command"},
        {"in.mlt\nout.mlt\nINFM    2\nUTFM    0\n", "Read Error/Error reading UTFM command"},
        {"in.mlt\nout.mlt\nINFM    2\nSCAL    2.0000    1    1    1 x\n", "Read Error/Error reading SCAL command"},
        {"none.mlt\nout.mlt\nINFM    2\nUTFM    2\n", "File Error/Error opening input file list file"},
        {"in.mlt\nnone.mlt\nINFM    2\nUTFM    2\n", "File Error/Error opening output file list file"},
        {"in.mlt\nin.mlt\nINFM    2\nUTFM    5\n", "File Error/Error opening sum file"},
        {"in.mlt\na.xy\nINFM    2\nUTFM    5\n", "File Error/Error opening sum file"},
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

}  // namespace
