/*
 * Checks the reader and writer of gdf files, which have sixteen header lines followed by one count
 * per line. Most reader tests build a file from a standard header with one line changed and some
 * counts, then look at the column, the header texts kept in GDFINFO and the sample, comment and
 * name globals. Writer tests set a column and an output grid, write, and check header and counts.
 * The writer reuses the header texts in GDFINFO, so what was read earlier shapes the file written
 * later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "reader_cases.h"
#include "support/console_capture.h"

namespace filestest {
namespace {

using files::GDFINFO;

// Sixteen header lines: 2 scans, a sample, a date, the measured file's name,
// a comment, a grid of 10 degrees in steps of 0.02 (line 12 disagrees).
std::vector<std::string> header(const std::string& scans = "    2", const std::string& sample = "Quartz",
                                const std::string& comment = "x>My comment<y") {
    return {"Huber G670", "", scans, sample, "Operator", "", "2008-03-26", "     600", "quartz.gdf", comment,
            "10.0", "99.0", "0.02", "", "", "last"};
}

std::vector<std::string> withData(std::vector<std::string> lines, const std::vector<std::string>& data) {
    lines.insert(lines.end(), data.begin(), data.end());
    return lines;
}

class GdfTest : public PatternFilesTest {};

// A count is taken from the first 8 columns, so the text behind 400 does no harm, and a blank line
// counts as 0. "123.0" is not a whole number and ends the data, so the 500 is never stored. MSTEP
// is 4 because the zeros after the last positive count are left out.
TEST_F(GdfTest, ReadsTheHeaderAndCountsIntoColumnOne) {
    core::COLLDATE = "old";
    const std::string name =
        file("a.gdf", withData(header(), {"100", "", "300", "     400 junk after column 8", "0", "", "123.0", "500"}));
    ASSERT_EQ(files::ReadGdfPattern(1, name), 1);
    checkNoBox();
    const float expected[] = {100, 0, 300, 400, 0, 0, 0};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(PATTERN(1, i), expected[i - 1]) << i;
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(CMAX(1), 10.0f + 3.0f * 0.02f);  // line 12 is not kept
    // No header line holds a wavelength: the reader sets 1.5406 by itself, and the two global
    // wavelengths with a ratio of 0.
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(core::SCANS(1), 2);
    EXPECT_EQ(core::SAMPLE, "Quartz");
    EXPECT_EQ(core::COLLDATE, "2008-03-26");
    EXPECT_EQ(core::DIFFRACTOMETER, "Huber G670");
    EXPECT_EQ(core::COMMENT(1), "My comment");
    EXPECT_EQ(core::COMMENT(3), "My comment");
    EXPECT_EQ(core::REMARKS, "My comment");
    EXPECT_EQ(core::ORIFILE(1), "quartz.gdf");  // from line 9, not the path
    EXPECT_EQ(core::ORIFILE(3), "quartz.gdf");
    EXPECT_EQ(core::OUTFILE(1), "quartz.gdf");
    // Column 3 shares the original name and the comment but gets no output name.
    EXPECT_EQ(core::OUTFILE(3), "");
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54433f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    const std::vector<std::string> h = header();
    // GDFINFO counts from 1 and keeps each header line as it was read, for the writer to use
    // again.
    for (int i = 1; i <= files::kGdfHeaderLines; ++i) EXPECT_EQ(GDFINFO(i), h[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(MSTEP(3), 4);
    EXPECT_EQ(PATTERN(3, 4), 400.0f);
    EXPECT_EQ(CMAX(3), CMAX(1));
}

TEST_F(GdfTest, BlankSampleGivesTheStemAndBlankScansZero) {
    ASSERT_EQ(files::ReadGdfPattern(1, file("b.gdf", withData(header("", ""), {"5", "6"}))), 1);
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(core::SCANS(1), 0);
}

struct CommentCase {
    const char* line;
    const char* comment;
};

class GdfCommentTest : public PatternFilesTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(GdfCommentTest, TakesTheTextBetweenTheMarks) {
    ASSERT_EQ(files::ReadGdfPattern(1, file("c.gdf", withData(header("1", "s", GetParam().line), {"5", "6"}))), 1);
    EXPECT_EQ(core::COMMENT(1), GetParam().comment);
}

// The comment runs from behind ">" to "<". Without ">" it starts at the beginning of the line, so
// "text<" gives "text"; without "<" it is empty.
INSTANTIATE_TEST_SUITE_P(Cases, GdfCommentTest,
                         ::testing::Values(CommentCase{"x>My comment<y", "My comment"},
                                           CommentCase{">text without end", ""}, CommentCase{"text<", "text"},
                                           CommentCase{"neither mark", ""}, CommentCase{"><", ""}));

TEST_F(GdfTest, OtherSlotsKeepTheMainPatternsTexts) {
    for (int slot : {2, 5}) {
        SCOPED_TRACE(slot);
        // Set anew for each slot, because the read into slot 2 replaces its comment and name and
        // would spoil the check for slot 5.
        GDFINFO(1) = "kept";
        core::SAMPLE = "old";
        core::LAMBDA1 = 1.0f;
        core::COMMENT(2) = "old";
        core::ORIFILE(2) = "old";
        ASSERT_EQ(files::ReadGdfPattern(slot, file("d.gdf", withData(header(), {"7", "8"}))), 1);
        EXPECT_EQ(PATTERN(slot, 2), 8.0f);
        EXPECT_EQ(MSTEP(slot), 2);
        EXPECT_EQ(CMIN(slot), 10.0f);
        EXPECT_EQ(CWAV(slot), 1.5406f);
        EXPECT_EQ(core::SCANS(slot), 2);
        EXPECT_EQ(GDFINFO(1), "kept");
        EXPECT_EQ(core::SAMPLE, "old");
        EXPECT_EQ(core::LAMBDA1, 1.0f);
        // Slot 2 has a file name and comment of its own, the extra patterns none.
        EXPECT_EQ(core::COMMENT(2), slot == 2 ? "My comment" : "old");
        EXPECT_EQ(core::ORIFILE(2), slot == 2 ? "quartz.gdf" : "old");
    }
}

// As in the cif reader, extra counts are reported in the box and the read still succeeds with the
// first 19991.
TEST_F(GdfTest, TheDataEndAfter19991Counts) {
    std::vector<std::string> data(25000, "7");
    expectBox();
    ASSERT_EQ(files::ReadGdfPattern(1, file("e.gdf", withData(header(), data))), 1);
    EXPECT_EQ(MSTEP(1), 19991);
    EXPECT_EQ(PATTERN(1, 19992), 0.0f);
    checkOneBox("File Error", "Only the first 19991 of 25000 points were read");
}

// A count that is not a whole number ends the data where it stands, and the
// console names its line (the 16 header lines, then the counts) and the
// points read before it.
TEST_F(GdfTest, ACountThatIsNotANumberEndsTheDataAndIsNamed) {
    {
        // The block ends this capture before the next one begins, so each sees only the message of
        // its own read.
        testsupport::ConsoleCapture console;
        ASSERT_EQ(files::ReadGdfPattern(1, file("t.gdf", withData(header(), {"5", "6", "abc", "7"}))), 1);
        checkNoBox();
        EXPECT_EQ(MSTEP(1), 2);
        EXPECT_EQ(PATTERN(1, 3), 0.0f);
        EXPECT_EQ(console.lines(),
                  std::vector<std::string>{"Count not a number in line 19: reading stopped after 2 points"});
    }
    testsupport::ConsoleCapture console;
    expectBox();
    // One point before the bad count is too few for a pattern, so this read fails with a box
    // besides the console message.
    EXPECT_EQ(files::ReadGdfPattern(1, file("n.gdf", withData(header(), {"5", "nan", "7"}))), 0);
    checkOneBox("File Error", "Nothing read from gdf file");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Count not a number in line 18: reading stopped after 1 point"});
}

class GdfRefusedTest : public ReaderCasesTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(GdfRefusedTest, ShowsItsBox) { expectRefused(files::ReadGdfPattern, GetParam(), "gdf"); }

const std::string kRawBytesBox = "???" + std::string(57, 'z');

// Gives the standard header with line i, counted from 1, replaced.
std::vector<std::string> withLine(int i, const std::string& text) {
    std::vector<std::string> h = header();
    h[static_cast<std::size_t>(i - 1)] = text;
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GdfRefusedTest,
    ::testing::Values(RefusedFile{"missing", {}, "File error", "Error opening gdf file"},
                      RefusedFile{"15 lines", std::vector<std::string>(15, "1"), "File Error", "Error reading gdf file"},
                      RefusedFile{"16 lines", header(), "File Error", "Nothing read from gdf file"},
                      RefusedFile{"letters in line 3", withData(withLine(3, "two scans  "), {"5", "6"}), "File Error",
                                 "two scans"},
                      // The box shows 60 printable characters, never raw bytes.
                      RefusedFile{"raw bytes in line 3",
                                  withData(withLine(3, "\x01\x7f\xe9" + std::string(97, 'z')), {"5"}), "File Error",
                                  kRawBytesBox.c_str()},
                      RefusedFile{"line 11", withData(withLine(11, "ten"), {"5"}), "File Error", "Error reading gdf file2"},
                      RefusedFile{"line 12", withData(withLine(12, "x"), {"5"}), "File Error", "Error reading gdf file3"},
                      RefusedFile{"line 13", withData(withLine(13, "0.02x"), {"5"}), "File Error",
                                 "Error reading gdf file4"},
                      RefusedFile{"no positive count", withData(header(), {"0", "-5", ""}), "File Error",
                                 "Nothing read from gdf file"}),
    caseIndex<RefusedFile>);

// A failed read is not undone. By the time the counts turn out to be useless, the wavelength, the
// grid and the header texts have been stored, and MSTEP drops from 7 to 0.
TEST_F(GdfTest, NothingReadLeavesTheHeaderValuesAndTheWavelength) {
    CWAV(1) = 1.0f;
    MSTEP(1) = 7;
    expectBox();
    EXPECT_EQ(files::ReadGdfPattern(1, file("g.gdf", withData(header(), {"0"}))), 0);
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(MSTEP(1), 0);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(GDFINFO(4), "Quartz");
}

// ---------------------------------------------------------------- writer

class GdfWriterTest : public PatternFilesTest {
protected:
    // Reading a gdf file replaces OUTFILE(1) with the name in its header, so a test that reads
    // before it writes has to set the path again.
    void SetUp() override {
        PatternFilesTest::SetUp();
        core::ICUR = 1;
        core::OUTFILE(1) = path("out.gdf");
    }
};

// The 501 points from 10 to 20 are resampled from steps of 0.02 to 0.025. That makes 10 / 0.025 =
// 400 intervals, so 401 counts follow the 16 header lines. No gdf file was read before, so only
// the three grid lines hold text.
TEST_F(GdfWriterTest, AfterAnotherFormatWritesBlankLinesAroundTheResampledGrid) {
    std::vector<float> values(501);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 100.0f + static_cast<float>(i % 7);
    setColumn(1, 10.0f, 0.02f, values);
    files::GRIDSTART = 10.0f;
    files::GRIDSTOP = 20.0f;
    files::GRIDSTEP = 0.025f;
    ASSERT_EQ(files::WriteGdfPattern(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    ASSERT_EQ(out.size(), 16u + 401u);
    for (int i = 1; i <= 16; ++i) {
        const std::string& l = out[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(l.size(), 80u) << i;
        const std::string text = l.substr(0, l.find_last_not_of(' ') + 1);
        const char* expected = i == 11 ? "10.000" : i == 12 ? "20.000" : i == 13 ? "0.025" : "";
        EXPECT_EQ(text, expected) << i;
    }
    // The writer puts its grid into GDFINFO too, so the kept header agrees with the file.
    EXPECT_EQ(GDFINFO(11), "10.000");
    EXPECT_EQ(GDFINFO(13), "0.025");
    EXPECT_EQ(out[16], "100");

    // Read back: no scans, no comment, the stem as sample, the written grid.
    ASSERT_EQ(files::ReadGdfPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(core::SCANS(1), 0);
    EXPECT_EQ(core::COMMENT(1), "");
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(MSTEP(1), 401);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.025f);
}

TEST_F(GdfWriterTest, KeepsTheHeaderReadAndStatesTheGridOfThePointsWritten) {
    ASSERT_EQ(files::ReadGdfPattern(1, file("in.gdf", withData(header(), {"1", "2"}))), 1);
    core::OUTFILE(1) = path("out.gdf");  // line 9 named "quartz.gdf", in the current folder
    // Counts rounded halves away from zero; a nine-digit count written whole.
    setColumn(1, 10.0f, 0.0167f, {1.0f, 2.5f, -2.5f, 123456784.0f, 4.0f});
    files::GRIDSTART = 10.01f;  // between points: the first written is 10.0167
    files::GRIDSTOP = CMAX(1);
    files::GRIDSTEP = 0.0167f;
    ASSERT_EQ(files::WriteGdfPattern(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    // The start of 10.01 leaves out the first of five points, so 16 + 4 lines remain. The header
    // gives the points really written, from 10.0167 to 10 + 4 * 0.0167 = 10.0668, and not the grid
    // asked for.
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out[3].substr(0, 7), "Quartz ");
    EXPECT_EQ(out[10].substr(0, 8), "10.0167 ");
    EXPECT_EQ(out[11].substr(0, 8), "10.0668 ");
    EXPECT_EQ(out[12].substr(0, 7), "0.0167 ");
    const std::vector<std::string> counts(out.begin() + 16, out.end());
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "-3", "123456784", "4"}));

    ASSERT_EQ(files::ReadGdfPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(core::SAMPLE, "Quartz");
    EXPECT_EQ(CMIN(1), files::gridPoint(10.0f, 0.0167f, 2));
    EXPECT_EQ(CDIF(1), 0.0167f);
    // The value is a multiple of 8, the spacing of floats of this size, so it is held exactly and
    // the comparison can be exact.
    EXPECT_EQ(PATTERN(1, 3), 123456784.0f);  // the nine-digit count reads back whole
}

TEST_F(GdfWriterTest, UnopenableFileLeavesTheHeaderAlone) {
    setColumn(1, 10.0f, 0.02f, {1, 2, 3});
    files::GRIDSTART = 10.0f;
    files::GRIDSTOP = 10.04f;
    files::GRIDSTEP = 0.02f;
    GDFINFO(11) = "old";
    core::OUTFILE(1) = path("");  // the scratch folder itself
    expectBox();
    EXPECT_EQ(files::WriteGdfPattern(), 0);
    checkOneBox("File error", "Error opening gdf file");
    // The header texts may change only once the file is open; otherwise a failed write would leave
    // a grid in them that was never written.
    EXPECT_EQ(GDFINFO(11), "old");
}

}  // namespace
}  // namespace filestest
