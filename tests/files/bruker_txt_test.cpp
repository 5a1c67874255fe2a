/*
 * Writes Bruker text exports, reads them with ReadBrukerTxtPattern and checks the column and the
 * shared measurement data. The lines before [Data] give the grid, wavelengths, date and exposure;
 * the line after it is a heading, and the lines from there on are points whose angles follow from
 * the header's start and increment. Column 1 also updates the shared values, while an extra column
 * takes just its own grid and wavelength.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "instrument_reference.h"
#include "pattern_fixture.h"

namespace filestest {
namespace {

// Time= stands here three times: the first is the clock time, the second the seconds per step, and
// the third must change nothing. The declared 301 points do not bind the reader, as another test
// puts two data lines under this header and gets two points.
const std::vector<std::string> kHeader = {
    ";RAW4.00",          "[RawHeader]",         "Date=03/26/2008",   "Time=13:41:51",
    "[HardwareConfiguration]", "Alpha1=1.5406", "Alpha2=1.54439",   "AlphaAverage=1.54184",
    "AlphaRatio=0.5",    "[RangeHeader]",       "Increment=0.02",    "NumberOfCompleteData=301",
    "Start=10",          "Time=1.5",            "Time=99",           "[Data]",
    "     Angle,       PSD,"};

// The header is taken by value, so the shared constant stays as it is for the next test.
std::vector<std::string> withData(std::vector<std::string> lines, const std::vector<std::string>& data) {
    lines.insert(lines.end(), data.begin(), data.end());
    return lines;
}

class BrukerTxtTest : public InstrumentReaderTest {};

TEST_F(BrukerTxtTest, HeaderGivesGridWavelengthsDateAndExposure) {
    std::vector<std::string> data;
    // The last line is 10 + 300 x 0.02 = 16 degrees with the count 152 + 300 = 452.
    for (int i = 0; i < 301; ++i) data.push_back("   " + std::to_string(10.0 + 0.02 * i) + ",   " + std::to_string(152 + i));
    const std::string name = file("a.txt", withData(kHeader, data));
    ASSERT_EQ(files::ReadBrukerTxtPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(CMIN(1), 10.0f);  // free form: no implied decimals
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(CWAV(1), 1.54184f);
    EXPECT_EQ(MSTEP(1), 301);
    EXPECT_NEAR(CMAX(1), 16.0f, 1e-5);
    EXPECT_EQ(PATTERN(1, 1), 152.0f);  // the heading line is no point
    EXPECT_EQ(PATTERN(1, 301), 452.0f);
    EXPECT_EQ(PATTERN(3, 301), 452.0f);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54439f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    // The date is turned from month/day/year to year first, and the clock time is appended after
    // three blanks.
    EXPECT_EQ(core::COLLDATE, "2008-03-26   13:41:51");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "       452");  // second Time=: 301 x 1.5
    EXPECT_EQ(core::DIFFRACTOMETER, "Bruker D8 Advance");
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(core::ORIFILE(1), name);
}

TEST_F(BrukerTxtTest, NumbersReadAsWritten) {
    // The data angles 1 and 2 contradict Start=10 on purpose: the grid must come from the header.
    // Whole numbers without a decimal point are to be taken at face value.
    const std::string name = file("i.txt", {"Increment=2", "Start=10", "AlphaAverage=abc", "[Data]", "x", "1,5", "2,6"});
    CWAV(1) = 1.7f;
    ASSERT_EQ(files::ReadBrukerTxtPattern(1, name), 1);
    EXPECT_EQ(CDIF(1), 2.0f);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CWAV(1), 1.7f);  // unreadable: the previous value stays
}

// The values may run past mstep, to check what the column holds behind its last point.
struct DataCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<float> values;
    int mstep;
};

TEST_F(BrukerTxtTest, DataLines) {
    // Blank lines inside the data hold their place as 0, but zeros at the end are dropped: five
    // lines with counts 5, 0, 7, 0, 0 give three points. A line of text ends the data for good, so
    // the 8 after "end" is not read.
    const DataCase cases[] = {
        {"comma", {"10.000,   152", "10.02,153"}, {152, 153}, 2},
        {"blanks", {"10.000    152", "10.02 153"}, {152, 153}, 2},
        {"tab", {"10.000\t152", "10.02\t\t153"}, {152, 153}, 2},
        {"decimals and exponents", {"66.0451,1.3418e+006,", "66.0655,152.5"}, {1341800.0f, 152.5f}, 2},
        {"blank line is a point", {"10,5", "", "10.04,7", "", ""}, {5, 0, 7, 0, 0}, 3},
        {"text ends", {"10,5", "10.02,6", "end", "10.06,8"}, {5, 6, 0}, 2},
        {"angle only", {"10,5", "10.02", "10.04,7"}, {5, 0, 7}, 3},
        {"a blank count field reads 0", {"10, 1", "11,,", "12, 3"}, {1, 0, 3}, 3},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects a 9, so a point the reader neither set nor cleared shows up as a
        // mismatch.
        PATTERN.fill(9.0f);
        const std::string name = file("d.txt", withData({"Start=10", "Increment=0.02", "[Data]", "Angle,PSD"}, c.lines));
        ASSERT_EQ(files::ReadBrukerTxtPattern(1, name), 1);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), c.values[i]) << i;
        EXPECT_EQ(MSTEP(1), c.mstep);
    }
    checkNoBox();
}

// Too many points is no failure: the reader returns 1 with a full column and tells the user in a
// box how many lines were left out.
TEST_F(BrukerTxtTest, StopsAtTheColumnsSize) {
    const std::string name = file("big.txt", withData({"Start=10", "Increment=0.001", "[Data]", "Angle,PSD"},
                                                     std::vector<std::string>(25000, "10,5")));
    expectBox();
    ASSERT_EQ(files::ReadBrukerTxtPattern(1, name), 1);
    EXPECT_EQ(MSTEP(1), core::kPoints);
    checkOneBox("File Error", "Only the first 20000 of 25000 points were read");
}

TEST_F(BrukerTxtTest, Failures) {
    // The heading line decides between the two messages. If the file ends before it, reading has
    // failed; once it is passed, data without a positive count means that nothing was read. Zero
    // and negative counts alike do not qualify.
    const std::vector<FailureCase> cases = {
        {"no [Data]", {"Start=10", "10,5"}, "Error reading txt file"},
        {"nothing after [Data]", {"Start=10", "[Data]"}, "Error reading txt file"},
        {"heading then end", {"Start=10", "Increment=0.02", "[Data]", "Angle,PSD"}, "Nothing read from txt file"},
        {"no positive count", {"Start=10", "Increment=0.02", "[Data]", "Angle,PSD", "10,0", "10.02,-1"},
         "Nothing read from txt file"},
    };
    expectFailures(files::ReadBrukerTxtPattern, cases, "Error opening txt file");
}

// The header carries its own wavelengths, ratio, date and exposure, so the different values set
// here would be overwritten if column 5 were treated like column 1.
TEST_F(BrukerTxtTest, ExtraPatternTakesOnlyItsGridAndWavelength) {
    core::LAMBDA1 = 1.7890f;
    core::LAMBDA2 = 1.7929f;
    core::ALPHA2RATIO = 0.25f;
    core::COLLDATE = "old date";
    files::GDFINFO(files::kExposureLine) = "        60";
    core::DIFFRACTOMETER = "main";
    const std::string name = file("x.txt", withData(kHeader, {"10,5", "10.02,6"}));
    ASSERT_EQ(files::ReadBrukerTxtPattern(5, name), 1);
    EXPECT_EQ(MSTEP(5), 2);
    EXPECT_EQ(CMIN(5), 10.0f);
    EXPECT_EQ(CWAV(5), 1.54184f);
    EXPECT_EQ(core::LAMBDA1, 1.7890f);
    EXPECT_EQ(core::LAMBDA2, 1.7929f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.25f);
    EXPECT_EQ(core::COLLDATE, "old date");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "        60");
    EXPECT_EQ(core::DIFFRACTOMETER, "main");
}

TEST_F(BrukerTxtTest, RealExportGivesAllItsPoints) {
    const auto file = sharedPattern("bruker_txt/RSOS262506_DRX_GaAs_non-etched.txt");
    // The measured file lies outside the test's own data, so its absence skips the test instead of
    // failing it.
    if (file.empty()) GTEST_SKIP() << "shared data folder missing";
    ASSERT_EQ(files::ReadBrukerTxtPattern(1, file.string()), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 3178);
    EXPECT_EQ(CMIN(1), 15.0f);
    EXPECT_EQ(CDIF(1), 0.020459f);
    EXPECT_EQ(CWAV(1), 1.5418f);
    EXPECT_EQ(core::COLLDATE, "2024-05-21   09:06:51");
    // The export writes its angles rounded to 4 decimals, from a finer step.
    expectColumnMatches(firstReferenceBlock(file.string() + ".xyconv.tsv"), 3e-4);
}

}  // namespace
}  // namespace filestest
