// Two-theta that falls: every reader whose grid comes from the angles it
// reads turns a falling file round and refuses one that turns back midway
// with the line; every reader whose grid comes from the header turns a scan
// with a negative step round alike. Counts that are not numbers (nan, inf,
// beyond 1e30) read 0 and are counted.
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

// Column 1 and its copy, column 3, as the points 37 up to 40 degrees holding
// the counts 1 to 4, and the console saying the file was read in reverse.
void expectRisingFrom37(const testsupport::ConsoleCapture& console) {
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 37.0f);
    EXPECT_EQ(CDIF(1), 1.0f);
    EXPECT_EQ(CMAX(1), 40.0f);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), static_cast<float>(i)) << i;
    EXPECT_EQ(PATTERN(1, 5), 0.0f);
    EXPECT_EQ(MSTEP(3), 4);
    EXPECT_EQ(CMIN(3), 37.0f);
    EXPECT_EQ(CDIF(3), 1.0f);
    EXPECT_EQ(PATTERN(3, 1), 1.0f);
    EXPECT_EQ(console.lines(),
              std::vector<std::string>{"Two-theta falls in the file: the points are read in reverse order"});
}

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
    expectRisingFrom37(console);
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

// Equal angles and steps of several sizes: the line named is the first one
// whose angle goes back against the file's direction.
TEST_P(AngleDirectionTest, TheLineNamedIsTheFirstThatTurnsBack) {
    expectBox();
    EXPECT_EQ(GetParam().reader(1, write({"10.10 1", "10.08 2", "10.06 3", "10.07 4", "10.02 5", "10.00 6"})), 0);
    checkOneBox(GetParam().caption, "Two-theta rises at line " + std::to_string(headLines() + 4));
    intercept::Off();
    intercept::On();
    expectBox();
    EXPECT_EQ(GetParam().reader(1, write({"10.00 1", "10.02 2", "10.02 3", "10.04 4", "10.01 5"})), 0);
    checkOneBox(GetParam().caption, "Two-theta falls at line " + std::to_string(headLines() + 5));
}

// 3.4e38 fits a float but overflows every sum it enters.
TEST_P(AngleDirectionTest, CountsBeyond1e30ReadZeroAndAreCounted) {
    testsupport::ConsoleCapture console;
    ASSERT_EQ(GetParam().reader(1, write({"10.0 1", "11.0 3.4e38", "12.0 -2e30", "13.0 1e30", "14.0 4"})), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 5);
    const std::vector<float> expected = {1, 0, 0, 1e30f, 4};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(PATTERN(1, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Counts beyond 1E30 read as 0: 2"});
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

// The formats whose grid comes from the header, each with a scan from 40
// down to 37 degrees in steps of -1 holding the counts 4, 3, 2, 1: read
// rising from 37, the counts 1 to 4, as the column readers read a falling
// file (by hand: point i at 37 + (i - 1) lies at file position 5 - i).
struct HeaderFormat {
    const char* name;
    Reader reader;
    std::vector<std::string> lines;
};

std::vector<std::string> gdfLines(const std::string& start, const std::string& step,
                                  const std::vector<std::string>& counts) {
    std::vector<std::string> lines(16, "");
    lines[10] = start;
    lines[11] = "37.000";
    lines[12] = step;
    lines.insert(lines.end(), counts.begin(), counts.end());
    return lines;
}

const std::vector<HeaderFormat> kHeaderFormats = {
    {"xrdml", files::ReadXrdmlPattern,
     {"<positions axis=\"2Theta\" unit=\"deg\">", "<startPosition>40.00</startPosition>",
      "<endPosition>37.00</endPosition>", "</positions>", "<intensities unit=\"counts\">4 3 2 1</intensities>"}},
    {"gdf", files::ReadGdfPattern, gdfLines("40.000", "-1.000", {"4", "3", "2", "1"})},
    {"udf", files::ReadUdfPattern,
     {"DataAngleRange,  40.0000,  37.0000,/", "ScanStepSize,  -1.000,/", "RawScan",
      "        4,       3,       2,       1/"}},
    {"txt", files::ReadBrukerTxtPattern,
     {"Start=40", "Increment=-1.0", "[Data]", "Angle, PSD,", "40, 4", "39, 3", "38, 2", "37, 1"}},
    {"cif", files::ReadCifPattern,
     {"data_scan", "_pd_meas_2theta_range_min 40.0", "_pd_meas_2theta_range_max 37.0",
      "_pd_meas_2theta_range_inc -1.0", "loop_", "_pd_meas_intensity_total", "4", "3", "2", "1"}},
    {"uxd", files::ReadUxdPattern, {"_START=40.0", "_STEPSIZE=-1.0", "_COUNTS", "4 3 2 1"}},
    {"uxd pairs", files::ReadUxdPattern,
     {"_START=40.0", "_STEPSIZE=-1.0", "_2THETACOUNTS", "40 4", "39 3", "38 2", "37 1"}},
};

void PrintTo(const HeaderFormat& f, std::ostream* os) { *os << f.name; }

class HeaderDirectionTest : public PatternFilesTest, public ::testing::WithParamInterface<HeaderFormat> {};

TEST_P(HeaderDirectionTest, ANegativeStepIsReadRising) {
    testsupport::ConsoleCapture console;
    const std::string name = std::string(GetParam().name);
    ASSERT_EQ(GetParam().reader(1, file("down." + name.substr(0, name.find(' ')), GetParam().lines)), 1);
    checkNoBox();
    expectRisingFrom37(console);
}

INSTANTIATE_TEST_SUITE_P(Readers, HeaderDirectionTest, ::testing::ValuesIn(kHeaderFormats),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// Zeros at the file's end (the low angles) are points once the scan is
// turned round; a scan whose only positive count is its lowest is one point.
TEST_F(PatternFilesTest, AFallingHeaderGridKeepsItsLowAngleZeros) {
    testsupport::ConsoleCapture console;
    ASSERT_EQ(files::ReadGdfPattern(1, file("z.gdf", gdfLines("40.000", "-1.000", {"4", "3", "0", "0"}))), 1);
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_FLOAT_EQ(CMIN(1), 37.0f);
    const std::vector<float> expected = {0, 0, 3, 4};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    expectBox();
    EXPECT_EQ(files::ReadGdfPattern(1, file("o.gdf", gdfLines("40.000", "-1.000", {"0", "0", "0", "5"}))), 0);
    checkOneBox("File Error", "Nothing read from gdf file");
    EXPECT_EQ(MSTEP(1), 0);
}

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

// The txt export and udf files read a count beyond 1e30, and udf one spelled
// nan, as 0 and count them.
TEST_F(PatternFilesTest, TxtAndUdfCountCountsThatAreNotNumbers) {
    {
        testsupport::ConsoleCapture console;
        ASSERT_EQ(files::ReadBrukerTxtPattern(
                      1, file("c.txt", {"Start=10", "Increment=1.0", "[Data]", "Angle, PSD,", "10, 1", "11, 3.4e38",
                                        "12, 3"})),
                  1);
        EXPECT_EQ(PATTERN(1, 2), 0.0f);
        EXPECT_EQ(console.lines(), std::vector<std::string>{"Counts beyond 1E30 read as 0: 1"});
    }
    testsupport::ConsoleCapture console;
    ASSERT_EQ(files::ReadUdfPattern(1, file("c.udf", {"DataAngleRange,  10.0000,  14.0000,/", "ScanStepSize,  1.000,/",
                                                       "RawScan", "      100,     nan,  3.4e38,     400/"})),
              1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 4);
    const std::vector<float> expected = {100, 0, 0, 400};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Counts spelled nan or inf read as 0: 1",
                                                         "Counts beyond 1E30 read as 0: 1"}));
}

}  // namespace
}  // namespace filestest
