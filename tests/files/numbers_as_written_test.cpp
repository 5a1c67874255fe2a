// Numbers read whole and in their own place by every reader, the even grid
// that uneven angle columns are put on, and the files too large to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "pattern_fixture.h"
#include "script/state.h"

namespace filestest {
namespace {

using core::CDIF;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;
using Reader = int (*)(int, const std::string&);

class NumbersAsWrittenTest : public PatternFilesTest {
protected:
    // Reads the lines into column 1 without a box; the points as (angle, value).
    void read(Reader reader, const std::string& name, const std::vector<std::string>& lines) {
        ASSERT_EQ(reader(1, file(name, lines)), 1);
        checkNoBox();
    }
    static float angle(int i) { return CMIN(1) + static_cast<float>(i - 1) * CDIF(1); }
};

TEST_F(NumbersAsWrittenTest, PairLinesTakeTheirFirstTwoNumbersWhole) {
    read(files::ReadXyPattern, "long.xy", {"10.123456789012345 5", "10.223456789012345 6"});
    EXPECT_EQ(CMIN(1), 10.1234568f);
    EXPECT_EQ(PATTERN(1, 1), 5.0f);  // not 345, the 16th to 18th characters
    EXPECT_EQ(PATTERN(1, 2), 6.0f);

    read(files::ReadUxdPattern, "long.uxd", {"_2THETACOUNTS", "10.12345678901234 5", "10.22345678901234 6"});
    EXPECT_EQ(PATTERN(1, 1), 5.0f);  // not 34
    EXPECT_EQ(CMIN(1), 10.1234568f);

    // A number across column 40 of a uxd pair line is read whole.
    read(files::ReadUxdPattern, "wide.uxd",
         {"_2THETACOUNTS", "10.0" + std::string(32, ' ') + "123456", "10.1" + std::string(32, ' ') + "123457"});
    EXPECT_EQ(PATTERN(1, 1), 123456.0f);
}

TEST_F(NumbersAsWrittenTest, NonFiniteTokensKeepTheirPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<float> values;  // at 10, 11, 12
    };
    const Case cases[] = {
        {"nan angle skipped, not read as the point (100, 0)", {"10 1", "nan 100", "11 2", "12 3"}, {1, 2, 3}},
        {"signed infinities in any case", {"10 1", "-INFINITY 7", "+Inf 8", "11 2", "12 3"}, {1, 2, 3}},
        {"non-finite intensity reads 0", {"10 1", "11 NaN 9", "12 3"}, {1, 0, 3}},
        {"beyond the float range", {"10 1", "11 1e39", "1e400 5", "12 3"}, {1, 0, 3}},
        {"a word that only holds inf is text", {"10 1", "11 2 info", "12 3"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(files::ReadXyPattern, "n.xy", c.lines);
        EXPECT_EQ(MSTEP(1), 3);
        EXPECT_EQ(CMIN(1), 10.0f);
        EXPECT_EQ(CDIF(1), 1.0f);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(PATTERN(1, i), c.values[static_cast<std::size_t>(i - 1)]) << i;
    }
    read(files::ReadUxdPattern, "n.uxd", {"_2THETACOUNTS", "10 1", "nan 100", "11 inf", "12 3"});
    EXPECT_EQ(PATTERN(1, 2), 0.0f);
    EXPECT_EQ(CMIN(1), 10.0f);
}

TEST_F(NumbersAsWrittenTest, HeaderValuesSpelledNanOrInfAreRefused) {
    struct Case {
        Reader reader;
        const char* name;
        std::vector<std::string> lines;
        const char* box;
    };
    const Case cases[] = {
        {files::ReadUxdPattern, "h.uxd", {"_START=nan", "_2THETACOUNTS", "10 1", "11 2"}, "Error reading uxd file"},
        {files::ReadBrukerTxtPattern, "h.txt", {"Increment=-inf", "[Data]", "x", "1,5"}, "Error reading txt file"},
        {files::ReadUdfPattern, "h.udf", {"ScanStepSize,Infinity,/", "RawScan", "1,2,3/"}, "Error reading udf file"},
        {files::ReadCifPattern, "h.cif", {"_pd_meas_2theta_range_inc nan", "loop_", "_pd_meas_counts_total", "1", "2"},
         "Error reading cif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        intercept::Off();
        intercept::On();
        expectBox();
        EXPECT_EQ(c.reader(1, file(c.name, c.lines)), 0);
        checkOneBox("File Error", c.box);
    }
}

TEST_F(NumbersAsWrittenTest, AUdfCountGluedToTheClosingSlashIsRead) {
    read(files::ReadUdfPattern, "g.udf",
         {"DataAngleRange,   5.0000,  80.0000,/", "ScanStepSize,    0.020,/", "RawScan",
          "       5,       6,       7,       8,       9/"});
    EXPECT_EQ(MSTEP(1), 5);
    EXPECT_EQ(PATTERN(1, 5), 9.0f);
}

TEST_F(NumbersAsWrittenTest, PowderCifGridFromTheLoopsAnglesOrTheIntensitiesOwnRange) {
    // The measured range belongs to other intensities: the loop's corrected angles hold.
    read(files::ReadCifPattern, "a.cif",
         {"data_x", "_pd_meas_2theta_range_min 0.153", "_pd_meas_2theta_range_inc 0.015", "loop_",
          "_pd_proc_2theta_corrected", "_pd_proc_intensity_total", "5.0692 100", "5.0842 200"});
    EXPECT_EQ(CMIN(1), 5.0692f);
    EXPECT_NEAR(CDIF(1), 0.015, 1e-6);
    read(files::ReadCifPattern, "b.cif",
         {"data_x", "loop_", "_pd_meas_angle_2theta", "_pd_meas_counts_total", "20.0 1", "20.5 2", "21.0 3"});
    EXPECT_EQ(CMIN(1), 20.0f);
    EXPECT_EQ(CDIF(1), 0.5f);
    // No angle column: each kind of intensity takes its own range.
    read(files::ReadCifPattern, "c.cif",
         {"_pd_meas_2theta_range_min 3", "_pd_meas_2theta_range_inc 0.1", "_pd_proc_2theta_range_min 4",
          "_pd_proc_2theta_range_inc 0.2", "loop_", "_pd_proc_intensity_total", "1", "2"});
    EXPECT_EQ(CMIN(1), 4.0f);
    EXPECT_EQ(CDIF(1), 0.2f);
    read(files::ReadCifPattern, "d.cif",
         {"_pd_meas_2theta_range_min 3", "_pd_meas_2theta_range_inc 0.1", "_pd_proc_2theta_range_min 4",
          "_pd_proc_2theta_range_inc 0.2", "loop_", "_pd_meas_intensity_total", "1", "2"});
    EXPECT_EQ(CMIN(1), 3.0f);
    EXPECT_EQ(CDIF(1), 0.1f);
}

TEST_F(NumbersAsWrittenTest, UnevenAnglesAreInterpolatedOntoAnEvenGrid) {
    testsupport::ConsoleCapture console;
    read(files::ReadXyPattern, "u.xy", {"1 10", "2 20", "3 30", "10 100"});
    ASSERT_EQ(MSTEP(1), 10);
    EXPECT_EQ(CMIN(1), 1.0f);
    EXPECT_EQ(CDIF(1), 1.0f);
    for (int i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(PATTERN(1, i), 10.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(PATTERN(1, 11), 0.0f);
    EXPECT_EQ(console.records,
              (std::vector<std::string>{"Angles not equidistant: intensities interpolated onto an even grid\r\n"}));

    // Equal angles are one point of their mean; the median step (the lower
    // middle one of 1 and 3) sets the grid: 15, 30, 40, 50, 60 at 1..5.
    read(files::ReadXyPattern, "e.xy", {"1 10", "1 20", "2 30", "5 60"});
    ASSERT_EQ(MSTEP(1), 5);
    const float expected[] = {15, 30, 40, 50, 60};
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(PATTERN(1, i), expected[i - 1]) << i;

    // A chi file's masked region: a gap in the angles.
    read(files::ReadChiPattern, "m.chi", {"t", "x", "y", "6", "5.0 1", "5.1 2", "5.2 3", "6.0 11", "6.1 12", "6.2 13"});
    EXPECT_EQ(MSTEP(1), 13);
    EXPECT_NEAR(CDIF(1), 0.1, 1e-6);
    EXPECT_NEAR(PATTERN(1, 4), 4.0f, 1e-4);  // 5.3 on the line from (5.2, 3) to (6.0, 11)
}

// The even grid never holds more points than the reader takes: its step grows.
TEST_F(NumbersAsWrittenTest, TheEvenGridKeepsToThePointLimit) {
    read(files::ReadXyPattern, "l.xy", {"0 1", "0.0001 2", "0.0002 3", "100 4"});
    EXPECT_EQ(MSTEP(1), 19998);
    EXPECT_FLOAT_EQ(CDIF(1), 100.0f / 19997.0f);
    EXPECT_FLOAT_EQ(PATTERN(1, 19998), 4.0f);
}

TEST_F(NumbersAsWrittenTest, AnglesWithinTheirPrintedResolutionStay) {
    // 10 + k * 0.00833 printed with 2 decimals, as python's round() gives them.
    read(files::ReadXyPattern, "r.xy",
         {"10.00 1", "10.01 1", "10.02 1", "10.02 1", "10.03 1", "10.04 1", "10.05 1", "10.06 1", "10.07 1",
          "10.07 1", "10.08 1", "10.09 1", "10.10 1"});
    EXPECT_EQ(MSTEP(1), 13);
    EXPECT_EQ(CDIF(1), (10.10f - 10.0f) / 12.0f);
}

TEST_F(NumbersAsWrittenTest, AColumnGoingBothWaysIsRefused) {
    expectBox();
    EXPECT_EQ(files::ReadXyPattern(1, file("b.xy", {"1 10", "5 50", "2 20", "6 60"})), 0);
    checkOneBox("File error", "Two-theta falls at line 3");
    EXPECT_EQ(PATTERN(1, 1), 0.0f);
}

TEST_F(NumbersAsWrittenTest, InAScriptTheWarningOfPointsLeftOutIsALogLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20005; ++i) lines.push_back(std::to_string(10 + i) + " 5");
    const std::string name = file("long.xy", lines);
    testsupport::ConsoleCapture console;
    script::SCRIPTMODE = 1;
    ASSERT_EQ(files::ReadXyPattern(1, name), 1);
    script::SCRIPTMODE = 0;
    checkNoBox();
    EXPECT_EQ(console.records, (std::vector<std::string>{"Only the first 19998 of 20005 points were read\r\n"}));
}

// A path longer than 260 characters is opened and named whole.
TEST_F(NumbersAsWrittenTest, ALongPathIsReadWhole) {
    std::string folder = path("");
    for (int i = 0; i < 4; ++i) folder += std::string(80, static_cast<char>('a' + i)) + "/";
    std::filesystem::create_directories(folder);
    const std::string name = folder + "p.xy";
    {
        std::ofstream out(name);
        out << "10 1\n11 2\n";
    }
    ASSERT_GT(name.size(), 330u);
    ASSERT_EQ(files::ReadXyPattern(1, name), 1);
    EXPECT_EQ(core::ORIFILE(1), name);
    EXPECT_EQ(MSTEP(1), 2);
}

// A read stops at 512 MB, also where the file reports no size.
TEST_F(NumbersAsWrittenTest, AnEndlessFileIsRefusedAsUnopenable) {
    expectBox();
    EXPECT_EQ(files::ReadXyPattern(1, "/dev/zero"), 0);
    checkOneBox("File error", "Error opening xy file");
}

}  // namespace
}  // namespace filestest
