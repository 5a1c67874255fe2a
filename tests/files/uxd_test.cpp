/*
 * Writes small text files, reads them with files::ReadUxdPattern and compares the tables and
 * header values that the read leaves behind. Helper functions build header lines and data lines; a
 * test joins them, saves them through the fixture, reads them into a numbered slot and then looks
 * at PATTERN, MSTEP, CMIN, CDIF, CMAX and CWAV for that slot. These tables are global, so tests
 * that loop over cases put known values in the cells that could hide a stale result. A read that
 * should show a message box stands between expectBox and checkOneBox. The last test reads real
 * files and compares them with reference tables, and skips itself without the shared data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "instrument_reference.h"
#include "pattern_fixture.h"
#include "support/console_capture.h"

namespace filestest {
namespace {

// n pair lines from 10 degrees, count 100 + i.
std::vector<std::string> pairLines(int n) {
    // std::to_string writes a double with six decimals, so the second line is "10.020000", a tab
    // and "101". With n = 301 the last line holds 16 degrees and count 400.
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(std::to_string(10.0 + 0.02 * i) + "\t" + std::to_string(100 + i));
    return lines;
}

// The header is taken by value and the data are appended to that copy, so the shared kHeader stays
// unchanged for the next test.
std::vector<std::string> withHeader(std::vector<std::string> header, const std::vector<std::string>& data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// The data key has to stay last, because withHeader puts the pair lines directly behind it.
const std::vector<std::string> kHeader = {
    "; converted by XCH V1.0",        "_FILEVERSION=2",     "_DATEMEASURED='04-Mar-2010 20:59:14'",
    "_WL1=1.540600",                  "_WL2=1.544390",      "_WLRATIO=0.500000",
    "_STEPTIME=1.500000",             "_STEPSIZE=0.020000", "_START=10.000000",
    "_2THETACOUNTS"};

class UxdTest : public InstrumentReaderTest {};

TEST_F(UxdTest, HeaderGivesGridWavelengthsDateAndExposure) {
    const std::string name = file("a.uxd", withHeader(kHeader, pairLines(301)));
    // ASSERT rather than EXPECT: after a failed read the checks below would only compare what was
    // in the tables before.
    ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(CMIN(1), 10.0f);
    // Exact equality holds only if the step comes from _STEPSIZE and is rounded once to float.
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(MSTEP(1), 301);
    // Point numbers start at 1, so point 301 lies 300 steps up: 10 + 300 x 0.02 = 16. The exact
    // check asks for the same float arithmetic as gridPoint; the next one checks the plain number.
    EXPECT_EQ(CMAX(1), files::gridPoint(10.0f, 0.02f, 301));
    EXPECT_NEAR(CMAX(1), 16.0f, 1e-5);
    EXPECT_EQ(PATTERN(1, 1), 100.0f);
    EXPECT_EQ(PATTERN(1, 301), 400.0f);
    // A read into slot 1 also fills slot 3, both the counts and the number of points.
    EXPECT_EQ(PATTERN(3, 301), 400.0f);
    EXPECT_EQ(MSTEP(3), 301);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54439f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(core::COLLDATE, "04-Mar-2010 20:59:14");
    // The exposure is kept as text, a whole number set to the right in ten columns, so the blanks
    // belong to the expected value.
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "       452");  // 301 x 1.5 = 451.5, away from zero
    // No header line names the instrument; the reader supplies this text itself.
    EXPECT_EQ(core::DIFFRACTOMETER, "Bruker D8 Advance");
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(core::REMARKS, "");
    EXPECT_EQ(core::ORIFILE(1), name);
}

// Key lines and what they leave in CMIN(1) and CDIF(1) (previous 7 and 0.5).
struct KeyCase {
    const char* start;
    const char* step;
    float cmin;
    float cdif;
};

// Runs different spellings of the two grid keys against the same eleven data lines. These lines
// run from 10.00 to 10.20, so a key that is not accepted falls back to first angle 10 and mean
// step 0.20 / 10 = 0.02.
TEST_F(UxdTest, KeyForms) {
    const KeyCase cases[] = {
        {"_START=10", "_STEPSIZE=0.02", 10.0f, 0.02f},             // a whole number as written
        {"_START=10.0000000000000001", "_STEPSIZE=0.0200000000000001", 10.0f, 0.02f},  // past 10 columns
        {"_START  =10.5", "_STEPSIZE = 0.020000", 10.5f, 0.02f},    // blanks before "=" count
        {"_START=      12.25", "_STEPSIZE=0.02", 12.25f, 0.02f},    // the field starts at the value
        {" _START=10.0", "_stepsize=0.03", 10.0f, 0.02f},           // not keys: first angle, mean step
        {"_START=abc", "_STEPSIZE=", 10.0f, 0.02f},                 // unreadable: as if absent
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.start);
        // 7 and 0.5 match no expected result, so a grid left over from the case before cannot
        // pass.
        CMIN(1) = 7.0f;
        CDIF(1) = 0.5f;
        const std::string name = file("k.uxd", withHeader({c.start, c.step, "_2THETACOUNTS"}, pairLines(11)));
        ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
        EXPECT_NEAR(CMIN(1), c.cmin, 1e-6);
        // A small tolerance, because the fallback step is worked out from the angles and need not
        // hit the last float digit. The lower-case key asks for 0.03, so accepting it would still
        // show clearly.
        EXPECT_NEAR(CDIF(1), c.cdif, 1e-6);
        EXPECT_EQ(MSTEP(1), 11);
    }
    checkNoBox();
}

// Data sections and the points they give.
struct DataCase {
    const char* what;
    std::vector<std::string> lines;
    // The list may be one longer than mstep. The extra 0 then checks that the cell behind the last
    // point was cleared.
    std::vector<float> values;  // PATTERN(1, 1..), MSTEP the last positive one
    int mstep;
};

TEST_F(UxdTest, DataBlocks) {
    // "10.00" and 35 blanks fill columns 1 to 40, so the count starts in column 41 and the line
    // reads as a point with count 0.
    const std::string fifty = "10.00" + std::string(35, ' ') + "1234567890";
    // In the trailing-zero case the counts 5, 0, 3, 0 give three points: the inner zero stays a
    // point because a positive count follows it, the last one does not. In the cases that end
    // early, the line "10.04 7" behind the stop must leave no trace.
    const DataCase cases[] = {
        {"blank line ends", {"10.00 5", "10.02 6", "", "10.04 7"}, {5, 6, 0}, 2},
        {"single number: count 0", {"10.00 5", "10.02", "10.04 7"}, {5, 0, 7}, 3},
        {"beyond column 40 lost", {"10.00 5", fifty, "10.04 7"}, {5, 0, 7}, 3},
        {"trailing zeros not counted", {"10.00 5", "10.02 0", "10.04 3", "10.06 0"}, {5, 0, 3, 0}, 3},
        {"next range ends", {"10.00 5", "10.02 6", "; (Data for Range number 2)", "10.04 7"}, {5, 6, 0}, 2},
        {"key line ends", {"10.00 5", "10.02 6", "_DRIVE='PHI'", "10.04 7"}, {5, 6, 0}, 2},
        {"comma separated", {"10.00, 5", "10.02,6"}, {5, 6}, 2},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the table with 9 before the read, so that an expected 0 proves that the reader
        // wrote the cell.
        PATTERN.fill(9.0f);
        const std::string name = file("d.uxd", withHeader({"_START=10.0", "_STEPSIZE=0.02", "_2THETACOUNTS"}, c.lines));
        ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), c.values[i]) << i;
        EXPECT_EQ(MSTEP(1), c.mstep);
    }
    checkNoBox();
}

// With these keys a line holds only counts, four on the first line and two on the second here, and
// the points run on across line ends. Angles come from _START and _STEPSIZE, given here in the
// opposite order to kHeader.
TEST_F(UxdTest, ValuesOnlyBlocksTakeTheirAnglesFromTheHeader) {
    for (const char* key : {"_COUNTS", "_CPS"}) {
        SCOPED_TRACE(key);
        const std::string name =
            file("v.uxd", {"_STEPSIZE=0.050000", "_START=20.000000", key, "  100  200  300  400", "500 600", "", "700"});
        ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
        EXPECT_EQ(MSTEP(1), 6);
        EXPECT_EQ(CMIN(1), 20.0f);
        EXPECT_EQ(CDIF(1), 0.05f);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(PATTERN(1, i), 100.0f * static_cast<float>(i));
        // The blank line ends the block, so 700 must not become point 7.
        EXPECT_EQ(PATTERN(1, 7), 0.0f);
    }
    // Counts per second with their angles.
    const std::string name = file("c.uxd", {"_STEPSIZE=5.0", "_START=0.0", "_2THETACPS", "   0.0000    351.67",
                                            "   5.0000    345.17"});
    // With _2THETACPS the lines are angle and rate pairs again, and the rates keep their decimals.
    ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
    EXPECT_EQ(PATTERN(1, 1), 351.67f);
    EXPECT_EQ(PATTERN(1, 2), 345.17f);
    checkNoBox();
}

// Values with decimals, several to a line and one on the next, each in its place.
TEST_F(UxdTest, ValuesOnlyLinesKeepEveryValueAsWritten) {
    ASSERT_EQ(files::ReadUxdPattern(1, file("d.uxd", {"_START=10.0", "_STEPSIZE=0.02", "_CPS", "12.5 13.25 14.75",
                                                       "15.5"})),
              1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 4);
    // These decimals are exact in binary, so the values can be compared without a tolerance.
    const std::vector<float> expected = {12.5f, 13.25f, 14.75f, 15.5f};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PATTERN(1, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(PATTERN(1, 5), 0.0f);
}

// A count spelled nan or inf in a values-only block is one point in its place,
// read 0 and counted; empty fields (",,", a trailing comma) stay no points.
// Points and counts by hand from the lines.
TEST_F(UxdTest, ValuesOnlyBlocksKeepNonFiniteCountsInPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<float> values;
        int nonFinite;
    };
    // In the comma case the first line gives 100, 0, 300 and the second 400, 500: five points,
    // with the fields left empty adding none. The lists end in a positive count, so MSTEP is not
    // shortened by trailing zeros.
    const Case cases[] = {
        {"blank separated", {"100 nan 300", "400"}, {100, 0, 300, 400}, 1},
        {"comma separated", {"100,NaN,300,", "400,,500"}, {100, 0, 300, 400, 500}, 1},
        {"signed and long forms", {"-inf 200", "Infinity", "+INF 300"}, {0, 200, 0, 0, 300}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PATTERN.fill(9.0f);
        // The capture starts before the read and lives for one pass of the loop, so the lines of
        // one case do not mix with the next.
        testsupport::ConsoleCapture console;
        std::vector<std::string> lines = {"_STEPSIZE=0.050000", "_START=20.000000", "_COUNTS"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        ASSERT_EQ(files::ReadUxdPattern(1, file("n.uxd", lines)), 1);
        const int n = static_cast<int>(c.values.size());
        EXPECT_EQ(MSTEP(1), n);
        for (int i = 1; i <= n; ++i) EXPECT_EQ(PATTERN(1, i), c.values[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(PATTERN(1, n + 1), 0.0f);
        // Comparing the whole list also fails if the reader prints anything besides this one line.
        EXPECT_EQ(console.lines(),
                  std::vector<std::string>{"Counts spelled nan or inf read as 0: " + std::to_string(c.nonFinite)});
    }
    checkNoBox();
}

// More lines than the reader keeps are no failure: it returns 1, keeps the first 19991 points and
// says so in a box. The angle is the same on all lines, which does no harm because the grid comes
// from the header.
TEST_F(UxdTest, PointLimit) {
    const std::string name = file("big.uxd", withHeader({"_START=10.0", "_STEPSIZE=0.001", "_2THETACOUNTS"},
                                                       std::vector<std::string>(25000, "10.0 5")));
    expectBox();
    ASSERT_EQ(files::ReadUxdPattern(1, name), 1);
    EXPECT_EQ(MSTEP(1), 19991);
    // The first cell past the limit must be 0, not the 5 of the dropped lines.
    EXPECT_EQ(PATTERN(1, 19992), 0.0f);
    checkOneBox("File Error", "Only the first 19991 of 25000 points were read");
}

TEST_F(UxdTest, Failures) {
    // The texts separate two stages. Without a recognised data key the file counts as unreadable;
    // with the key but no positive count behind it, nothing was read. Keys are case-sensitive, so
    // the lower-case one falls in the first group.
    const std::vector<FailureCase> cases = {
        {"no data key", {"_START=10.0", "10.0 5"}, "Error reading uxd file"},
        {"key then end", {"_START=10.0", "_2THETACOUNTS"}, "Nothing read from uxd file"},
        {"no positive count", {"_START=10.0", "_STEPSIZE=0.02", "_2THETACOUNTS", "10.0 0", "10.02 -3"},
         "Nothing read from uxd file"},
        {"lower-case data key", {"_START=10.0", "_2thetacounts", "10.0 5"}, "Error reading uxd file"},
    };
    expectFailures(files::ReadUxdPattern, cases, "Error opening uxd file");
}

TEST_F(UxdTest, ExtraPatternTakesOnlyItsGridAndWavelength) {
    // The values set here differ from those in kHeader, so anything that a read into slot 5 copies
    // to the main pattern shows up below.
    core::LAMBDA1 = 1.7890f;
    core::LAMBDA2 = 1.7929f;
    core::ALPHA2RATIO = 0.25f;
    core::COLLDATE = "old date";
    files::GDFINFO(files::kExposureLine) = "        60";
    core::SAMPLE = "main";
    core::DIFFRACTOMETER = "main";
    // Slot 3 follows slot 1 only; this mark must survive a read into another slot.
    PATTERN(3, 1) = 42.0f;
    const std::string name = file("x.uxd", withHeader(kHeader, pairLines(5)));
    ASSERT_EQ(files::ReadUxdPattern(5, name), 1);
    EXPECT_EQ(MSTEP(5), 5);
    EXPECT_EQ(CMIN(5), 10.0f);
    EXPECT_EQ(CWAV(5), 1.5406f);  // the file's _WL1
    EXPECT_EQ(core::LAMBDA1, 1.7890f);
    EXPECT_EQ(core::LAMBDA2, 1.7929f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.25f);
    EXPECT_EQ(core::COLLDATE, "old date");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "        60");
    EXPECT_EQ(core::SAMPLE, "main");
    EXPECT_EQ(core::DIFFRACTOMETER, "main");
    EXPECT_EQ(PATTERN(3, 1), 42.0f);
    // Without _WL1 the column gets the current wavelength.
    ASSERT_EQ(files::ReadUxdPattern(6, file("y.uxd", {"_START=1.0", "_STEPSIZE=0.1", "_2THETACOUNTS", "1 1", "2 2"})), 1);
    EXPECT_EQ(CWAV(6), 1.7890f);
}

TEST_F(UxdTest, RealFilesReadTheirFirstRange) {
    struct RealFile {
        const char* name;
        float cmin, cdif;
        double angleTolerance;  // the files write their angles rounded (BT86 to 4 digits)
    };
    for (const RealFile& f : {RealFile{"uxd/xylib_BT86_.UXD", 3.0f, 0.015592f, 6e-3},
                              RealFile{"uxd/mtex_ZnCuTi_Wal_50_5x5_PF_002_R.UXD", 0.0f, 5.0f, 1e-4}}) {
        SCOPED_TRACE(f.name);
        const auto file = sharedPattern(f.name);
        // GTEST_SKIP leaves the whole test, not just this pass of the loop.
        if (file.empty()) GTEST_SKIP() << "shared data folder missing";
        ASSERT_EQ(files::ReadUxdPattern(1, file.string()), 1);
        checkNoBox();
        EXPECT_EQ(CMIN(1), f.cmin);
        EXPECT_EQ(CDIF(1), f.cdif);
        EXPECT_EQ(core::LAMBDA1, 1.5406f);
        EXPECT_EQ(core::LAMBDA2, 1.54439f);
        // The reference lies beside the pattern under the same name with an added suffix. Only its
        // first block is compared, as the reader takes only the first range.
        expectColumnMatches(firstReferenceBlock(file.string() + ".xyconv.tsv"), f.angleTolerance);
    }
}

}  // namespace
}  // namespace filestest
