/*
 * Checks reading and writing of std files, which hold a grid line followed by ten counts per line.
 * The reader tests write lines to a scratch file, read it into column 1 and compare the global
 * grid, counts and texts; plain cases run through the shared table checks. The writer tests fill
 * column 1, save it on the grid held in the GRID variables and mostly read the file back, which
 * ties both formats together. A box has to be announced with expectBox before the call that shows
 * it, as teardown fails on an answer left over.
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

// Start, step and end, separated by commas. The reader takes the end from the number of counts
// instead: 13 counts end at 10 + 12 x 0.02 = 10.24, not at 80.
const std::string kGridLine = "10.0000,0.0200,80.0000";
// Ten fields of 8 columns each, filling 80 columns without a separator.
const std::string kFullLine = "    101.    102.    103.    104.    105.    106.    107.    108.    109.    110.";

class StdTest : public PatternFilesTest {};

// Ten counts and three more give MSTEP 13; the blank rest of the last line reads as zeros and is
// not counted. The wavelength is replaced by 1.5406 and the sample name by the file stem, while
// date and diffractometer keep their values since the format has no place for them. Column 3
// receives the same pattern as column 1.
TEST_F(StdTest, ReadsTheGridLineAndTenCountsPerLine) {
    core::COLLDATE = "date";
    core::DIFFRACTOMETER = "kept";
    CWAV(1) = 1.0f;
    const std::string name = file("a.dat", {kGridLine, kFullLine, "   1,2,3"});
    ASSERT_EQ(files::ReadStdPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 13);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(CMAX(1), files::gridPoint(10.0f, 0.02f, 13));
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(PATTERN(1, 1), 101.0f);
    EXPECT_EQ(PATTERN(1, 10), 110.0f);
    EXPECT_EQ(PATTERN(1, 13), 3.0f);
    EXPECT_EQ(PATTERN(1, 14), 0.0f);
    EXPECT_EQ(core::ORIFILE(1), name);
    EXPECT_EQ(core::ORIFILE(3), name);
    EXPECT_EQ(core::COMMENT(1), "");
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(core::COLLDATE, "date");
    EXPECT_EQ(core::DIFFRACTOMETER, "kept");
    EXPECT_EQ(PATTERN(3, 13), 3.0f);
    EXPECT_EQ(MSTEP(3), 13);
}

class StdLinesTest : public ReaderCasesTest, public ::testing::WithParamInterface<ReadFile> {};

TEST_P(StdLinesTest, Reads) { expectRead(files::ReadStdPattern, GetParam(), "dat"); }

// The list ends in 0, so expectRead compares the values but leaves MSTEP unchecked.
std::vector<float> lowered() {
    // A letter in field 6 of line 1: five values there and on every later line.
    std::vector<float> v = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0};
    return v;
}

// The grid line is tried in 8-column fields first. "  1.00E+01  2.00E-02" cuts into "  1.00E+" and
// "01  2.00", which do not read, so 10-column fields are used. In "100.0000,0.0200,140.0000" the
// start fills all 8 columns and the second field begins at the comma: it is blank, gives step 0
// and again leads to 10 columns. In the last case the short line and the blank line each take ten
// places, so the 4 lands on point 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, StdLinesTest,
    ::testing::Values(
        ReadFile{"a letter lowers the count for good",
                {"1,1", "1,2,3,4,5,x,7,8,9,10", "11,12,13,14,15,16,17,18,19,20"}, 1, 1, lowered()},
        ReadFile{"a line with a bad first field only ends the data", {"1,1", "1,2", "x", "3"}, 1, 1, {1, 2, 0}},
        ReadFile{"8-column fields that read are taken as read", {"  10.000    0.02", "5,6"}, 10.0f, 0.02f, {5, 6}},
        ReadFile{"10-column fields when the 8-column ones fail", {"  1.00E+01  2.00E-02", "5,6"}, 10.0f, 0.02f,
                {5, 6}},
        ReadFile{"10-column fields when the 8-column step is 0", {"100.0000,0.0200,140.0000", "5,6"}, 100.0f, 0.02f,
                {5, 6}},
        ReadFile{"blank fields read 0 inside", {"1,1", "1,,3", "", "4"}, 1, 1,
                {1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}}),
    caseIndex<ReadFile>);

// The fields read as the lowering of the field count gives them, and the
// console says which counts of which line were read as 0, or where the
// data ended. nan and a count beyond 1e30 are no numbers.
TEST_F(StdTest, CountsThatAreNotNumbersAreNamedWithTheirLine) {
    struct Case {
        const char* what;
        std::vector<std::string> data;
        std::vector<float> values;
        // Empty when nothing may be printed.
        std::string console;
    };
    const Case cases[] = {
        {"nan third",
         {"     100     200     nan     400", "     110     120     130"},
         {100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 110, 120},
         "Count not a number in line 2: counts 3 to 10 of this and every later line read as 0"},
        {"a word among the counts",
         {"     100     200     abc     400     500", "1,2,3,4,5,6,7,8,9,10"},
         {100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0},
         "Count not a number in line 2: counts 3 to 10 of this and every later line read as 0"},
        {"beyond 1e30",
         {"     100 3.4E+38     300", "     110     120"},
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 110, 0},
         "Count not a number in line 2: counts 2 to 10 of this and every later line read as 0"},
        {"1e30 itself is a count", {"     100    1E30     300"}, {100, 1e30f, 300}, ""},
        {"a first field that does not read", {"1,2", "x", "3"}, {1, 2, 0},
         "Count not a number in line 3: reading stopped after 10 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case keeps the message of one case out of the comparison of the
        // next.
        testsupport::ConsoleCapture console;
        std::vector<std::string> lines = {"1,1"};
        lines.insert(lines.end(), c.data.begin(), c.data.end());
        ASSERT_EQ(files::ReadStdPattern(1, file("n.dat", lines)), 1);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<long>(i + 1)), c.values[i]) << i;
        EXPECT_EQ(console.lines(), c.console.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.console});
    }
    // Bad counts are reported on the console alone; a box would stop the user for a file that
    // still opens.
    checkNoBox();
}

TEST_F(StdTest, TheDataEndAt19990Points) {
    std::vector<std::string> lines(2501, kFullLine);
    lines[0] = "10.0000,0.0050,110.0000";  // 19,990 points end at 109.945 degrees
    expectBox();
    ASSERT_EQ(files::ReadStdPattern(1, file("c.dat", lines)), 1);
    EXPECT_EQ(MSTEP(1), 19990);
    EXPECT_EQ(PATTERN(1, 19991), 0.0f);
    checkOneBox("File Error", "Only the first 19990 of 25000 points were read");
}

class StdRefusedTest : public ReaderCasesTest, public ::testing::WithParamInterface<RefusedFile> {};

// The wavelength starts at a value other than the reader's 1.5406, so setting it before the file
// is accepted would show.
TEST_P(StdRefusedTest, ShowsItsBoxAndKeepsTheWavelength) {
    CWAV(1) = 1.0f;
    expectRefused(files::ReadStdPattern, GetParam(), "dat");
    EXPECT_EQ(CWAV(1), 1.0f);
}

// The cases follow the stages of a read: opening the file, reading a usable grid line, and finding
// a count above 0. Each stage has its own text, and the caption for opening is spelled "File
// error", unlike the "File Error" of the other two.
INSTANTIATE_TEST_SUITE_P(
    Cases, StdRefusedTest,
    ::testing::Values(RefusedFile{"missing", {}, "File error", "Error opening std file"},
                      RefusedFile{"empty", {kEmptyFile}, "File Error", "Error reading std file"},
                      RefusedFile{"a title line", {"Quartz scan", "1,2"}, "File Error", "Error reading std file"},
                      RefusedFile{"no positive value", {kGridLine, "0,-1,0"}, "File Error",
                                 "Nothing read from std file"},
                      RefusedFile{"grid line alone", {kGridLine}, "File Error", "Nothing read from std file"},
                      // The start runs into the step's 8 columns: a step of 280381 degrees.
                      RefusedFile{"grid past 180 degrees", {"10.023430280 3819.0", "    100.    200.    300."},
                                  "File Error", "Error reading std file"},
                      RefusedFile{"8-column fields past 180 degrees", {"1234567890", "5,6"}, "File Error",
                                  "Error reading std file"},
                      RefusedFile{"negative step", {"20.0,-0.02", "5,6"}, "File Error", "Error reading std file"}),
    caseIndex<RefusedFile>);

// ---------------------------------------------------------------- writer

class StdWriterTest : public PatternFilesTest {
protected:
    void SetUp() override {
        PatternFilesTest::SetUp();
        core::ICUR = 1;
        core::OUTFILE(1) = path("out.dat");
    }
    // Saves column 1 on its own grid.
    std::vector<std::string> saveOwnGrid() {
        // The writer takes its grid from these three variables and not from the column, so they
        // are set anew before each save. The result check is an EXPECT because gtest's ASSERT
        // macros work only in functions returning void.
        files::GRIDSTART = CMIN(1);
        files::GRIDSTOP = CMAX(1);
        files::GRIDSTEP = CDIF(1);
        EXPECT_EQ(files::WriteStdPattern(), 1);
        return lines(core::OUTFILE(1));
    }
};

// Removes the blank padding of a written line. A line of blanks gives an empty string, as npos + 1
// wraps to 0.
std::string trimmed(const std::string& l) { return l.substr(0, l.find_last_not_of(' ') + 1); }

// 3501 points make 350 full lines and one line with a single count; the grid line brings the total
// to 352. Counts are written without decimals, so 1234.5 becomes 1235 and the last point, 1000.4,
// reads back as 1000.
TEST_F(StdWriterTest, OwnGridOf3501PointsGives351DataLines) {
    std::vector<float> values(3501);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1000.0f + static_cast<float>(i % 50) + 0.4f;
    values[1] = -1234.0f;
    values[2] = 1234.5f;
    setColumn(1, 10.0f, 0.02f, values);
    files::GRIDSTOP = 0.0f;
    const std::vector<std::string> out = saveOwnGrid();
    ASSERT_EQ(out.size(), 352u);
    for (const std::string& l : out) ASSERT_EQ(l.size(), 260u);
    EXPECT_EQ(trimmed(out[0]), "10.0000,0.0200,80.0000");
    EXPECT_EQ(files::GRIDSTOP, files::gridPoint(10.0f, 0.02f, 3501));
    EXPECT_EQ(out[1].substr(0, 24), "   1000.  -1234.   1235.");
    EXPECT_EQ(trimmed(out[1]).size(), 80u);
    EXPECT_EQ(trimmed(out[351]), "   1000.");

    ASSERT_EQ(files::ReadStdPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(MSTEP(1), 3501);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(PATTERN(1, 2), -1234.0f);
    EXPECT_EQ(PATTERN(1, 3501), 1000.0f);
}

// 25 points leave 5 counts, or 40 columns, on the last line and 7 points leave 56. The n % 10
// formula holds only for sizes that are not multiples of ten.
TEST_F(StdWriterTest, LastLineHoldsTheRest) {
    for (int n : {25, 7}) {
        SCOPED_TRACE(n);
        setColumn(1, 10.0f, 0.02f, std::vector<float>(static_cast<std::size_t>(n), 5.0f));
        const std::vector<std::string> out = saveOwnGrid();
        ASSERT_EQ(out.size(), n == 25 ? 4u : 2u);
        EXPECT_EQ(trimmed(out.back()).size(), static_cast<std::size_t>(8 * (n % 10)));
    }
}

// Reading back depends on the 10-column fallback of the reader: the start takes all 8 columns, so
// the 8-column step is blank and reads 0.
TEST_F(StdWriterTest, StepsAndStartsKeepTheirDigits) {
    // 0.00333 would be 0.0033 at four decimals, a start of 100 fills its field.
    setColumn(1, 100.0f, 0.00333f, {5, 6, 7});
    const std::vector<std::string> out = saveOwnGrid();
    EXPECT_EQ(trimmed(out[0]), "100.0000,0.00333,100.0067");
    ASSERT_EQ(files::ReadStdPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(CMIN(1), 100.0f);
    EXPECT_EQ(CDIF(1), 0.00333f);
}

// With its decimal point a count has 8 columns: 9999999. just fits, 12345678. does not. A minus
// sign costs one more digit of the mantissa. Reading back cuts the unseparated fields by column
// and returns the shortened values, such as 12346000.
TEST_F(StdWriterTest, CountsTooWideForTheFieldGoInExponentForm) {
    // 99999992 is a float below 1e8 whose 4-decimal mantissa 9.99999992
    // rounds up to 10: the carry gives 1.0000E8 (python: "%.4e" % 99999992).
    setColumn(1, 10.0f, 0.02f, {12345678.0f, -2345678.0f, 99999992.0f, 9999999.0f});
    const std::vector<std::string> out = saveOwnGrid();
    EXPECT_EQ(trimmed(out[1]), "1.2346E7-2.346E61.0000E89999999.");
    ASSERT_EQ(files::ReadStdPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(PATTERN(1, 1), 12346000.0f);
    EXPECT_EQ(PATTERN(1, 2), -2346000.0f);
    EXPECT_EQ(PATTERN(1, 3), 100000000.0f);
}

// A stop of 99 differs from the column's own end of 10.04, so a failed save that updated GRIDSTOP
// would be noticed.
TEST_F(StdWriterTest, UnopenableFileKeepsGridStop) {
    setColumn(1, 10.0f, 0.02f, {1, 2, 3});
    files::GRIDSTART = 10.0f;
    files::GRIDSTOP = 99.0f;
    files::GRIDSTEP = 0.02f;
    core::OUTFILE(1) = path("");
    expectBox();
    EXPECT_EQ(files::WriteStdPattern(), 0);
    checkOneBox("File error", "Error opening std file");
    EXPECT_EQ(files::GRIDSTOP, 99.0f);
}

}  // namespace
}  // namespace filestest
