/*
 * Tests three readers of two-column text, ReadXyPattern, ReadXUnderscoreYPattern and
 * ReadChiPattern, mainly on how they differ in what else they change. The single tests fill the
 * global tables with junk, read a short file and check both what was written and what still holds
 * junk. Two parameterised suites follow: one runs many line forms through ReadXyPattern, the other
 * runs failing files through all three readers. The grid is worked out from the angles: first
 * angle, and (last - first) / (points - 1) as step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "files/pattern_files.h"
#include "pattern_fixture.h"

namespace filestest {
namespace {

// Points 1..5 of a pattern, a trailing zero, and a second block behind a
// blank line that must not be read.
const std::vector<std::string> kExampleLines = {"; c",       "10.00 100", "10.02 200", "10.04 0",
                                                "10.06 300", "10.08 0",   "",          "10.10 999"};

// A filler other than 0, so a cell that a reader clears can be told from one that it leaves alone.
constexpr float kJunk = 7.0f;

class XyReadersTest : public PatternFilesTest {
protected:
    // Every column holds junk, and the slot-1 texts and wavelengths other values.
    void fillJunk() {
        PATTERN.fill(kJunk);
        core::MSTEP.fill(7);
        core::CMIN.fill(kJunk);
        core::CDIF.fill(kJunk);
        core::CWAV.fill(kJunk);
        core::ORIFILE(1) = "old";
        core::ORIFILE(3) = "old";
        core::OUTFILE(3) = "old";
        core::COMMENT(1) = "old";
        core::COMMENT(3) = "old";
        core::SAMPLE = "old";
        core::LAMBDA1 = 1.0f;
        core::LAMBDA2 = 1.0f;
        core::ALPHA2RATIO = 0.5f;
        core::COLLDATE = "date";
    }
    // Needs fillJunk before the read, since most of the values here must replace "old" or 1. The
    // collection date is the exception: "date" must survive, as these readers do not touch it. The
    // wavelengths are fixed values set by the reader, because the files carry none.
    void expectSlotOneTexts(const std::string& name) {
        EXPECT_EQ(core::ORIFILE(1), name);
        EXPECT_EQ(core::ORIFILE(3), name);
        EXPECT_EQ(core::OUTFILE(3), "");
        EXPECT_EQ(core::COMMENT(1), "");
        EXPECT_EQ(core::COMMENT(3), "");
        EXPECT_EQ(core::SAMPLE, "stem");
        EXPECT_EQ(core::LAMBDA1, 1.5406f);
        EXPECT_EQ(core::LAMBDA2, 1.54433f);
        EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
        EXPECT_EQ(core::COLLDATE, "date");
        // Slot 3 must have the same grid and wavelength as slot 1 after a read into slot 1.
        for (auto* table : {&CMIN, &CDIF, &CMAX, &CWAV}) EXPECT_EQ((*table)(3), (*table)(1));
        EXPECT_EQ(MSTEP(3), MSTEP(1));
    }
};

TEST_F(XyReadersTest, XyExampleReadsTheFirstBlockAndClearsTheOtherColumns) {
    fillJunk();
    const std::string name = file("a.xy", kExampleLines);
    ASSERT_EQ(files::ReadXyPattern(1, name), 1);
    checkNoBox();
    const float expected[] = {100, 200, 0, 300, 0, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PATTERN(1, i), expected[i - 1]) << i;
    // The last positive intensity is at point 4, so the zero at 10.08 is no point. The value 999
    // behind the blank line is not reached.
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    // Written with the same float operations as the mean step, because 0.02f would differ in the
    // last digits.
    EXPECT_EQ(CDIF(1), (10.06f - 10.0f) / 3.0f);  // 0.02 as the float angles give it
    EXPECT_FLOAT_EQ(CMAX(1), 10.06f);
    EXPECT_EQ(CMAX(1), CMIN(1) + 3.0f * CDIF(1));
    EXPECT_EQ(CWAV(1), 1.5406f);
    expectSlotOneTexts(name);
    // ReadXyPattern clears columns 2 and 4 to 8 over their full length and copies column 1 to 3
    // and 9, zeros included. ASSERT stops at the first wrong cell, which avoids thousands of
    // messages.
    for (int i = 1; i <= core::kPoints; ++i) {
        for (int k : {2, 4, 5, 6, 7, 8}) ASSERT_EQ(PATTERN(k, i), 0.0f) << k << "," << i;
        ASSERT_EQ(PATTERN(3, i), PATTERN(1, i)) << i;
        ASSERT_EQ(PATTERN(9, i), PATTERN(1, i)) << i;
    }
}

TEST_F(XyReadersTest, XUnderscoreYReadsTheCommentAsAPointAndTouchesNoOtherColumn) {
    fillJunk();
    const std::string name = file("a.x_y", kExampleLines);
    ASSERT_EQ(files::ReadXUnderscoreYPattern(1, name), 1);
    checkNoBox();
    // The comment's point (0, 0) puts the angles off the grid from 0: they
    // are laid on an even grid from 10.00, the comment's point left out.
    const float expected[] = {100, 200, 0, 300, 0, 0, 0};
    // (The float angles lie up to 1e-6 degrees off the grid.)
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(PATTERN(1, i), expected[i - 1], 0.01) << i;
    // The comment line and the trailing zero are both left out, so the same four points remain as
    // with ReadXyPattern.
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_NEAR(CDIF(1), 0.02f, 1e-6);
    expectSlotOneTexts(name);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(3, i), PATTERN(1, i));
    // Only points 1 to 4 are copied to column 3, and columns 2, 4 and 9 keep their junk.
    // ReadXyPattern overwrites them.
    EXPECT_EQ(PATTERN(3, 5), kJunk);
    for (int k : {2, 4, 9}) EXPECT_EQ(PATTERN(k, 1), kJunk);
}

TEST_F(XyReadersTest, ChiSkipsFourHeaderLinesThenReadsAsXy) {
    fillJunk();
    // The fourth header line says 5, yet MSTEP becomes 4: the number of points comes from the
    // data.
    std::vector<std::string> lines = {"title", "2-Theta Angle (Degrees)", "Intensity", "       5"};
    lines.insert(lines.end(), kExampleLines.begin(), kExampleLines.end());
    const std::string name = file("a.chi", lines);
    ASSERT_EQ(files::ReadChiPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(PATTERN(1, 4), 300.0f);
    expectSlotOneTexts(name);
    EXPECT_EQ(PATTERN(3, 4), 300.0f);
    EXPECT_EQ(PATTERN(3, 5), kJunk);  // only 1..MSTEP copied
    // This reader does not clear the other columns either, though it reads its lines as
    // ReadXyPattern does.
    EXPECT_EQ(PATTERN(2, 1), kJunk);
}

TEST_F(XyReadersTest, OtherSlotsChangeOnlyTheirColumnAndGrid) {
    for (int slot : {2, 5, 9}) {
        SCOPED_TRACE(slot);
        // Filled again for each slot, because the read before has changed its own column and grid.
        fillJunk();
        ASSERT_EQ(files::ReadXyPattern(slot, file("b.xy", {"20 5", "20.5 6", "21 7"})), 1);
        EXPECT_EQ(PATTERN(slot, 3), 7.0f);
        // The cell behind the last point is cleared from 7 to 0, even in an extra slot.
        EXPECT_EQ(PATTERN(slot, 4), 0.0f);
        EXPECT_EQ(MSTEP(slot), 3);
        EXPECT_EQ(CMIN(slot), 20.0f);
        EXPECT_EQ(CDIF(slot), 0.5f);
        EXPECT_EQ(CMAX(slot), 21.0f);
        // The slot gets the fixed wavelength, not the current LAMBDA1, which is 1 here and must
        // stay so.
        EXPECT_EQ(CWAV(slot), 1.5406f);
        EXPECT_EQ(core::ORIFILE(1), "old");
        EXPECT_EQ(core::SAMPLE, "old");
        EXPECT_EQ(core::LAMBDA1, 1.0f);
        EXPECT_EQ(core::LAMBDA2, 1.0f);
        EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
        EXPECT_EQ(PATTERN(3, 1), kJunk);
        EXPECT_EQ(MSTEP(3), 7);
        // Looks at a column other than the one just read: 5 when the slot is 2, otherwise 2.
        EXPECT_EQ(PATTERN(slot == 2 ? 5 : 2, 1), kJunk);
    }
}

// ---------------------------------------------------------------- line forms

struct LineCase {
    const char* what;
    std::vector<std::string> lines;
    int mstep;
    float cmin;
    float cdif;
    // May be longer than mstep; the extra value is what must stand behind the last point.
    std::vector<float> values;  // PATTERN(1, 1..)
};

// Takes its file helpers from the fixture and its case from WithParamInterface, so each LineCase
// runs as a test of its own.
class XyLineFormsTest : public PatternFilesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(XyLineFormsTest, Reads) {
    const LineCase& c = GetParam();
    ASSERT_EQ(files::ReadXyPattern(1, file("c.xy", c.lines)), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), c.mstep);
    EXPECT_EQ(CMIN(1), c.cmin);
    // Compared exactly, so a case with a step that is not a round float has to spell out the same
    // float division.
    EXPECT_EQ(CDIF(1), c.cdif);
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(PATTERN(1, static_cast<long>(i + 1)), c.values[i]) << i;
}

// With tab stops at eight columns, "11" and ten tabs reach column 80, so the "2" behind them lands
// in column 81 and is cut off.
const std::string kTabs(10, '\t');

// Uneven angles keep their counts in order and only the step is averaged: 0.09 / 4 = 0.0225.
// Falling angles are turned round, so the 3 measured at 19.96 comes first. A word reads as angle
// 0, which makes the grid 0, 10, 20. "12 3/4" ends the data, so the line with 13 is not read. The
// tests are named by index because the descriptions contain blanks and commas, which GoogleTest
// does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, XyLineFormsTest,
    ::testing::Values(
        LineCase{"uneven steps spread evenly",
                 {"10 1", "10.02 2", "10.04 3", "10.07 4", "10.09 5"},
                 5,
                 10,
                 (10.09f - 10.0f) / 4.0f,
                 {1, 2, 3, 4, 5}},
        LineCase{"descending angles are read in reverse",
                 {"20 1", "19.98 2", "19.96 3"},
                 3,
                 19.96f,
                 (20.0f - 19.96f) / 2.0f,
                 {3, 2, 1}},
        LineCase{"a word is the point (0, 0)", {"Counts", "10 5", "20 6"}, 3, 0, 10, {0, 5, 6}},
        LineCase{"a single number has intensity 0, a third is ignored",
                 {"9", "10 5 77", "11 6,88"},
                 3,
                 9,
                 1,
                 {0, 5, 6}},
        LineCase{"comments anywhere",
                 {"; a", "_b", "# 2theta e", "  ! note 1 2", "10 1", "; x", "11 2", "#", "12 3"},
                 3,
                 10,
                 1,
                 {1, 2, 3}},
        LineCase{"tabs, commas, exponents and signs",
                 {"1.0E+01\t1", "1.1e1,2", "+12   +3.0", "13;4", "14 -5", "15 0"},
                 5,
                 10,
                 1,
                 {1, 2, 3, 4, -5, 0}},
        LineCase{
            "an unreadable field ends the data", {"10 1", "11 2", "12 3/4", "13 5"}, 2, 10, 1, {1, 2, 0}},
        LineCase{
            "a trailing zero inside stays a point", {"10 1", "11 0", "12 3", "13 0"}, 3, 10, 1, {1, 0, 3, 0}},
        LineCase{"a line is cut at 80 columns after tab expansion",
                 {"10 1", "11" + kTabs + "2", "12 " + std::string(80, ' ') + "3", "13 4"},
                 4,
                 10,
                 1,
                 {1, 0, 0, 4}},
        LineCase{"a byte-order mark before the first line",
                 {"\xEF\xBB\xBF# header", "10 1", "11 2"},
                 2,
                 10,
                 1,
                 {1, 2}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::to_string(info.index); });

// Count i + 1 stands at angle 10 + i, so the value of a point is its number. The last point kept
// is 19998, at 10 + 19997 degrees, and the cell behind it must be 0. Cutting the data shows a box,
// but the read still succeeds.
TEST_F(XyReadersTest, TheDataEndAfter19998Points) {
    std::vector<std::string> lines;
    for (int i = 0; i < 25000; ++i) lines.push_back(std::to_string(10 + i) + " " + std::to_string(i + 1));
    expectBox();
    ASSERT_EQ(files::ReadXyPattern(1, file("long.xy", lines)), 1);
    checkOneBox("File error", "Only the first 19998 of 25000 points were read");
    EXPECT_EQ(MSTEP(1), 19998);
    EXPECT_EQ(PATTERN(1, 19998), 19998.0f);
    EXPECT_EQ(PATTERN(1, 19999), 0.0f);
    EXPECT_EQ(CMAX(1), 10.0f + 19997.0f);
}

// ---------------------------------------------------------------- failures

struct FailureCase {
    const char* what;
    // One of the three readers, so a single test body serves them all.
    Reader reader;
    std::vector<std::string> lines;  // empty: the file does not exist
    const char* text;
    int mstep;    // MSTEP(1) afterwards (7 before)
    float first;  // PATTERN(1, 1) afterwards
};

class XyFailuresTest : public PatternFilesTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed read returns 0 and shows one box. It may clear and fill the column of its own slot, but
// the grid, the wavelength, the sample name and slot 3 must stay as set here.
TEST_P(XyFailuresTest, ShowsItsBoxAndLeavesTheState) {
    const FailureCase& c = GetParam();
    PATTERN.fill(kJunk);
    MSTEP(1) = 7;
    CMIN(1) = 1.0f;
    CDIF(1) = 2.0f;
    CMAX(1) = 13.0f;
    CWAV(1) = 1.0f;
    core::SAMPLE = "old";
    // An empty list stands for a file that does not exist. A file with one blank line is written
    // as {""} and does exist.
    const std::string name = c.lines.empty() ? path("missing.xy") : file("f.xy", c.lines);
    expectBox();
    EXPECT_EQ(c.reader(1, name), 0);
    checkOneBox("File error", c.text);
    // 7 stays if the reader stops before the data, when the file does not open or ends in its
    // header. Once it has looked for data and found nothing usable, MSTEP is 0.
    EXPECT_EQ(MSTEP(1), c.mstep);
    EXPECT_EQ(PATTERN(1, 1), c.first);
    EXPECT_EQ(PATTERN(1, 20000), 0.0f);  // the column is cleared first
    EXPECT_EQ(CMIN(1), 1.0f);
    EXPECT_EQ(CDIF(1), 2.0f);
    EXPECT_EQ(CMAX(1), 13.0f);
    EXPECT_EQ(CWAV(1), 1.0f);
    EXPECT_EQ(core::SAMPLE, "old");
    EXPECT_EQ(PATTERN(3, 1), kJunk);
}

// One line short of the four that the chi reader skips, so the file ends inside its header.
const std::vector<std::string> kThreeLines = {"header", "2-Theta", "Intensity"};

// A blank first line ends the block before it begins, so the points behind it do not count. "10 5"
// and "11 0" leave one point once the trailing zero is dropped, and one point has no step. Angles
// 10, 11, 10 have equal ends, which would make the step 0. In these last two cases the first
// intensity, 5, stays in the column although the read fails, as does the -5 of the x_y case.
INSTANTIATE_TEST_SUITE_P(
    Cases, XyFailuresTest,
    ::testing::Values(
        FailureCase{"missing xy", files::ReadXyPattern, {}, "Error opening xy file", 7, 0},
        FailureCase{"missing x_y", files::ReadXUnderscoreYPattern, {}, "Error opening xy file", 7, 0},
        FailureCase{"missing chi", files::ReadChiPattern, {}, "Error opening chi file", 7, 0},
        FailureCase{"chi ends in its header", files::ReadChiPattern, kThreeLines, "Error reading chi file", 7,
                    0},
        FailureCase{"first line blank",
                    files::ReadXyPattern,
                    {"", "10 1", "11 2"},
                    "Nothing read from xy file",
                    0,
                    0},
        FailureCase{"only comments", files::ReadXyPattern, {"# a", "; b"}, "Nothing read from xy file", 0, 0},
        FailureCase{
            "x_y nothing read", files::ReadXUnderscoreYPattern, {""}, "Nothing read from xy file", 0, 0},
        FailureCase{"chi nothing read",
                    files::ReadChiPattern,
                    {"a", "b", "c", "d"},
                    "Nothing read from chi file",
                    0,
                    0},
        FailureCase{
            "all intensities 0", files::ReadXyPattern, {"10 0", "11 0"}, "Nothing read from xy file", 0, 0},
        FailureCase{"x_y: none positive, the values stay",
                    files::ReadXUnderscoreYPattern,
                    {"10 -5", "11 0"},
                    "Nothing read from xy file",
                    0,
                    -5},
        FailureCase{"one point has no step",
                    files::ReadXyPattern,
                    {"10 5", "11 0"},
                    "Nothing read from xy file",
                    0,
                    5},
        FailureCase{"equal first and last angles",
                    files::ReadChiPattern,
                    {"a", "b", "c", "d", "10 5", "11 6", "10 7"},
                    "Nothing read from chi file",
                    0,
                    5}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace filestest
