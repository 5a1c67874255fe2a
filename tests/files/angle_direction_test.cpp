// Two-theta columns that fall: every reader whose grid comes from the angles
// it reads turns a falling file round, refuses one that turns back midway
// with the line, and counts the counts spelled nan or inf.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "pattern_fixture.h"
#include "support/console_capture.h"

namespace filestest {
namespace {

// A reader with the lines it wants before and after a block of
// "angle count" data lines.
struct AngleFormat {
    const char* name;
    Reader reader;
    const char* caption;  // of its read-error boxes
    std::vector<std::string> head;
};

const std::vector<AngleFormat> kFormats = {
    {"xy", files::ReadXyPattern, "File error", {}},
    {"x_y", files::ReadXUnderscoreYPattern, "File error", {}},
    {"chi", files::ReadChiPattern, "File error", {"title", "2-Theta Angle (Degrees)", "Intensity", "5"}},
    {"cif", files::ReadCifPattern, "File Error", {"data_scan", "loop_", "_pd_meas_2theta_scan", "_pd_meas_counts_total"}},
    {"uxd", files::ReadUxdPattern, "File Error", {"_2THETACOUNTS"}},
};

void PrintTo(const AngleFormat& f, std::ostream* os) { *os << f.name; }

class AngleDirectionTest : public PatternFilesTest, public ::testing::WithParamInterface<AngleFormat> {
protected:
    std::string write(const std::vector<std::string>& data) const {
        std::vector<std::string> lines = GetParam().head;
        lines.insert(lines.end(), data.begin(), data.end());
        return file(std::string("p.") + GetParam().name, lines);
    }
    int headLines() const { return static_cast<int>(GetParam().head.size()); }
};

// 40 down to 37 in whole degrees: read as 37 up to 40, the point at 37
// included although it came last (a trailing point in file order).
TEST_P(AngleDirectionTest, AFallingFileIsReadInReverse) {
    testsupport::ConsoleCapture console;
    ASSERT_EQ(GetParam().reader(1, write({"40.0 4", "39.0 3", "38.0 2", "37.0 1"})), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 37.0f);
    EXPECT_EQ(CDIF(1), 1.0f);
    EXPECT_EQ(CMAX(1), 40.0f);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), static_cast<float>(i)) << i;
    EXPECT_EQ(CMIN(3), 37.0f);
    EXPECT_EQ(PATTERN(3, 1), 1.0f);
    EXPECT_EQ(console.lines(),
              std::vector<std::string>{"Two-theta falls in the file: the points are read in reverse order"});
}

// Rising to 10.2, back to 10.1, on to 10.4: the fourth data line turns back.
TEST_P(AngleDirectionTest, ARisingFileThatFallsOnceNamesTheLine) {
    expectBox();
    EXPECT_EQ(GetParam().reader(1, write({"10.0 1", "10.1 2", "10.2 3", "10.1 4", "10.4 5"})), 0);
    checkOneBox(GetParam().caption, "Two-theta falls at line " + std::to_string(headLines() + 4));
    EXPECT_EQ(MSTEP(1), 0);
    EXPECT_EQ(PATTERN(1, 1), 0.0f);
}

// Falling from 10.4, up again at the fourth data line.
TEST_P(AngleDirectionTest, AFallingFileThatRisesOnceNamesTheLine) {
    expectBox();
    EXPECT_EQ(GetParam().reader(1, write({"10.4 1", "10.3 2", "10.2 3", "10.3 4", "10.0 5"})), 0);
    checkOneBox(GetParam().caption, "Two-theta rises at line " + std::to_string(headLines() + 4));
    EXPECT_EQ(PATTERN(1, 1), 0.0f);
}

TEST_P(AngleDirectionTest, CountsSpelledNanOrInfReadZeroAndAreCounted) {
    testsupport::ConsoleCapture console;
    ASSERT_EQ(GetParam().reader(1, write({"10.0 1", "11.0 nan", "12.0 -inf", "13.0 4"})), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 4);
    const std::vector<float> expected = {1, 0, 0, 4};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Counts spelled nan or inf read as 0: 2"});
}

INSTANTIATE_TEST_SUITE_P(Readers, AngleDirectionTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The Bruker txt export: a count spelled inf no longer ends its data.
TEST_F(PatternFilesTest, BrukerTxtCountsInfAsZero) {
    testsupport::ConsoleCapture console;
    const std::string txt = file("c.txt", {"Start=10", "Increment=1.0", "[Data]", "Angle, PSD,", "10, 1", "11, inf",
                                           "12, 3"});
    ASSERT_EQ(files::ReadBrukerTxtPattern(1, txt), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 3);
    EXPECT_EQ(PATTERN(1, 2), 0.0f);
    EXPECT_EQ(PATTERN(1, 3), 3.0f);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Counts spelled nan or inf read as 0: 1"});
}

}  // namespace
}  // namespace filestest
