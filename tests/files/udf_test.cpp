/*
 * Checks the reading of udf files: keyword lines up to RawScan, then comma-separated counts, eight
 * to a line, until a slash or the end of the data. Most tests join a header and data lines into a
 * scratch file, read it and compare the global grid, counts and texts. Read into column 1, a file
 * also sets wavelengths, sample texts and exposure; read into column 2 or 5, it may change only
 * that column. The last test compares a real file with reference values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "instrument_reference.h"
#include "pattern_fixture.h"

namespace filestest {
namespace {

// Ends with RawScan, so data lines can be appended directly. The range of 5 to 80 degrees at step
// 0.02 promises 3751 points, far more than the tests supply, which separates values taken from the
// header from those taken from the counts.
const std::vector<std::string> kHeader = {
    "SampleIdent,Quartz standard,/",    "Title1,Philips Analytical,/",      "DiffrType,PW1710,/",
    "LabdaAlpha1, 1.54060,/",           "LabdaAlpha2, 1.54439,/",           "RatioAlpha21, 0.50000,/",
    "FileDateTime,12/05/2003 10:15,/",  "DataAngleRange,   5.0000,  80.0000,/", "ScanStepSize,    0.020,/",
    "ScanStepTime,    1.00,/",          "RawScan"};

const std::string kFullLine = "     100,     101,     102,     103,     104,     105,     106,     107";

// Takes the header by value, so the shared kHeader is never changed.
std::vector<std::string> withData(std::vector<std::string> lines, const std::vector<std::string>& data) {
    lines.insert(lines.end(), data.begin(), data.end());
    return lines;
}

class UdfTest : public InstrumentReaderTest {};

// Two full lines and three counts give 19 points, so the end is 5 + 18 x 0.02 = 5.36 degrees. The
// exposure, in contrast, uses the range of the header: (80 - 5) / 0.02 + 1 points at 1 s each.
// Column 3 receives the pattern too.
TEST_F(UdfTest, HeaderGivesGridWavelengthsTextsAndExposure) {
    const std::string name = file("a.udf", withData(kHeader, {kFullLine, kFullLine, "      66,      56,      45,/"}));
    ASSERT_EQ(files::ReadUdfPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(CMIN(1), 5.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(MSTEP(1), 19);
    EXPECT_EQ(CMAX(1), files::gridPoint(5.0f, 0.02f, 19));  // from the counts, not the 80
    EXPECT_EQ(PATTERN(1, 9), 100.0f);
    EXPECT_EQ(PATTERN(1, 19), 45.0f);
    EXPECT_EQ(PATTERN(3, 19), 45.0f);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54439f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "      3751");  // 3751 points of the range x 1 s
    EXPECT_EQ(core::SAMPLE, "Quartz standard");
    EXPECT_EQ(core::COLLDATE, "12/05/2003 10:15");  // the date's "/" does not end the text
    EXPECT_EQ(core::DIFFRACTOMETER, "Philips PW1710");
    EXPECT_EQ(core::ORIFILE(1), name);
}

// Header lines and their effect; the data are two full lines.
struct HeaderCase {
    const char* what;
    std::vector<std::string> header;
    float cmin, cdif;
    const char* sample;
};

TEST_F(UdfTest, HeaderForms) {
    // Keys count only in their exact case and from the first column, so the indented and
    // lower-case steps of 0.05 leave 0.02 in force. Each case expects "stem", the file stem set by
    // the fixture, because none holds a complete SampleIdent text that is accepted.
    const HeaderCase cases[] = {
        {"step read to its comma", {"DataAngleRange,   5.0000,  80.0000,/", "ScanStepSize,   0.0167,/"}, 5.0f, 0.0167f, "stem"},
        {"other case and indented keys skipped",
         {"DataAngleRange,   5.0000,  80.0000,/", "ScanStepSize,0.02,/", " ScanStepSize,0.05,/", "scanstepsize,0.05,/",
          " SampleIdent,x,/"},
         5.0f, 0.02f, "stem"},
        {"last occurrence wins", {"DataAngleRange,1,2,/", "DataAngleRange,   3.0,  9.0,/", "ScanStepSize,0.1,/"}, 3.0f, 0.1f, "stem"},
        {"unreadable keeps the previous", {"DataAngleRange,   3.0,  9.0,/", "ScanStepSize,0.1,/", "ScanStepSize,abc,/"}, 3.0f, 0.1f, "stem"},
        {"text without its ,/ is blank", {"DataAngleRange,1,2,/", "ScanStepSize,0.1,/", "SampleIdent,open"}, 1.0f, 0.1f, "stem"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "stem" of the case before would satisfy the check even if the reader
        // set nothing.
        core::SAMPLE.clear();
        std::vector<std::string> lines = c.header;
        lines.push_back("RawScan");
        ASSERT_EQ(files::ReadUdfPattern(1, file("h.udf", withData(lines, {kFullLine, kFullLine}))), 1);
        EXPECT_FLOAT_EQ(CMIN(1), c.cmin);
        EXPECT_FLOAT_EQ(CDIF(1), c.cdif);
        EXPECT_EQ(MSTEP(1), 16);
        EXPECT_EQ(core::SAMPLE, c.sample);
    }
    checkNoBox();
}

struct DataCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<float> values;
    // Points up to the last count that is not a trailing zero.
    int mstep;
};

// A short or blank line still takes eight places: the blank line between two full ones gives 8 + 8
// + 8 = 24 points. After the x in field 3 only two fields per line are read, so the next line adds
// 100 and 101 at points 9 and 10 and MSTEP is 10. Fields end at their comma and not at a fixed
// width, which lets 1234567890.5 through whole.
TEST_F(UdfTest, DataLines) {
    const DataCase cases[] = {
        {"count glued to the closing slash ends the data",
         {"     120,     130,     140/", kFullLine},
         {120, 130, 140, 0, 0, 0, 0, 0, 0, 0},
         3},
        {"unreadable field lowers the fields for good",
         {"     120,     130,       x", kFullLine},
         {120, 130, 0, 0, 0, 0, 0, 0, 100, 101, 0, 0, 0, 0, 0, 0},
         10},
        {"counts read whole", {"  1234567890.5,  2"}, {1234567890.5f, 2}, 2},
        {"slash alone ends", {kFullLine, "/", kFullLine}, {100, 101, 102, 103, 104, 105, 106, 107, 0, 0}, 8},
        {"three counts and five zeros", {kFullLine, "     1,     2,     3"}, {100, 101, 102, 103, 104, 105, 106, 107, 1, 2, 3, 0}, 11},
        {"blank line is eight zeros", {kFullLine, "", kFullLine}, {100, 101, 102, 103, 104, 105, 106, 107, 0, 0, 0, 0, 0, 0, 0, 0, 100}, 24},
        {"DOS end-of-file byte", {kFullLine, "\x1A"}, {100, 101, 102, 103, 104, 105, 106, 107}, 8},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 9 so that each expected 0 proves that the reader wrote or cleared that
        // point.
        PATTERN.fill(9.0f);
        ASSERT_EQ(files::ReadUdfPattern(1, file("d.udf", withData(kHeader, c.lines))), 1);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), c.values[i]) << i;
        EXPECT_EQ(MSTEP(1), c.mstep);
    }
    checkNoBox();
}

TEST_F(UdfTest, StopsOncePast19990Points) {
    std::vector<std::string> data(2500, kFullLine);
    data.push_back(kFullLine);
    expectBox();
    ASSERT_EQ(files::ReadUdfPattern(1, file("big.udf", withData(kHeader, data))), 1);
    EXPECT_EQ(MSTEP(1), 19992);
    EXPECT_EQ(PATTERN(1, 19993), 0.0f);
    checkOneBox("File Error", "Only the first 19992 of 20008 points were read");
}

// Without RawScan the header has no end, which is an error in reading. Once it is found, a file
// with no count above 0 is reported as having nothing to read, whether the data are absent or only
// zero and negative.
TEST_F(UdfTest, Failures) {
    const std::vector<FailureCase> cases = {
        {"no RawScan", {"DataAngleRange,1,2,/", kFullLine}, "Error reading udf file"},
        {"nothing after RawScan", {"DataAngleRange,1,2,/", "RawScan"}, "Nothing read from udf file"},
        {"no count above 0", {"DataAngleRange,1,2,/", "ScanStepSize,0.1,/", "RawScan", "0,-1,0"}, "Nothing read from udf file"},
    };
    expectFailures(files::ReadUdfPattern, cases, "Error opening udf file");
}

// The preset values all differ from those in kHeader, so a value taken over from the file would
// show. The 42 in column 3 checks that these slots do not copy their pattern there, as a read into
// column 1 does.
TEST_F(UdfTest, BackgroundOrExtraPatternTakesOnlyItsGrid) {
    core::LAMBDA1 = 1.7890f;
    core::LAMBDA2 = 1.7929f;
    core::ALPHA2RATIO = 0.25f;
    core::SAMPLE = "main";
    core::COLLDATE = "old date";
    core::DIFFRACTOMETER = "main";
    files::GDFINFO(files::kExposureLine) = "        60";
    PATTERN(3, 1) = 42.0f;
    for (int slot : {2, 5}) {
        ASSERT_EQ(files::ReadUdfPattern(slot, file("x.udf", withData(kHeader, {kFullLine}))), 1);
        EXPECT_EQ(CMIN(slot), 5.0f);
        EXPECT_EQ(MSTEP(slot), 8);
        EXPECT_EQ(CWAV(slot), 1.7890f);  // the current wavelength
    }
    EXPECT_EQ(core::LAMBDA1, 1.7890f);
    EXPECT_EQ(core::LAMBDA2, 1.7929f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.25f);
    EXPECT_EQ(core::SAMPLE, "main");
    EXPECT_EQ(core::COLLDATE, "old date");
    EXPECT_EQ(core::DIFFRACTOMETER, "main");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "        60");
    EXPECT_EQ(PATTERN(3, 1), 42.0f);
}

// The expected counts come from a separate conversion of the same file, so they do not rest on
// this reader's own rules. The test is skipped where the shared folder is not present.
TEST_F(UdfTest, RealFileReadsToItsEndOfFileByte) {
    const auto file = sharedPattern("udf/xylib_gsoc_ZEOLITE.UDF");
    if (file.empty()) GTEST_SKIP() << "shared data folder missing";
    ASSERT_EQ(files::ReadUdfPattern(1, file.string()), 1);
    checkNoBox();
    EXPECT_EQ(CMIN(1), 2.0f);
    EXPECT_EQ(CDIF(1), 0.04f);
    EXPECT_EQ(core::SAMPLE, "zeolite 15.3.95");
    EXPECT_EQ(core::COLLDATE, "15-Mar-1995  9:38");
    EXPECT_EQ(core::DIFFRACTOMETER, "Philips PW3710");
    expectColumnMatches(firstReferenceBlock(file.string() + ".xyconv.tsv"), 1e-4);
}

}  // namespace
}  // namespace filestest
