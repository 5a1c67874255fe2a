// The peak file: its 75-column line, the reader's rules, and its writing and
// reading by path.
#include "peaks/peak_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "lib/laue.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "support/console_capture.h"
#include "support/paths.h"
#include "tests/peaks/peak_entries.h"

namespace peakstest {
namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;
using peaks::PEAKS;

// An entry's eight rows become ten fields: rows 1 to 6 take 9 + 10 + 4 x 9 = 55 columns, row 7 is
// one packed index that spreads over three i5 fields, and row 8 takes the last i5, which gives 75.
TEST(PeakFileLine, SeventyFiveColumnsReadBackAsWritten) {
    setEntry(1,
             {25.123f, 1234.5f, 0.1234f, 0.5f, 0.1111f, 0.4444f, static_cast<float>(packed(1, -2, 3)), 6.0f});
    // f9.3, f10.1, 4f9.4, 4i5 by hand.
    const std::string line = peaks::PeakFileLine(1);
    EXPECT_EQ(line, "   25.123    1234.5   0.1234   0.5000   0.1111   0.4444    1   -2    3    6");
    EXPECT_EQ(line.size(), 75u);
    peaks::PeakEntry e{};
    ASSERT_TRUE(peaks::ReadPeakFileLine(line, e));
    // Equality within float rounding can be asked because no value set above has more decimals
    // than its field prints.
    for (int r = 1; r <= peaks::kPeakRows; ++r) EXPECT_FLOAT_EQ(e[r - 1], PEAKS(r, 1)) << r;
}

// Row 7 must keep two cases apart: 0 means no index at all, while the index 0 0 0 packs to the
// nonzero 4020100. The line shows them as -100 three times and as 0 three times, and both must
// survive the round trip.
TEST(PeakFileLine, NoIndexIsWrittenAsMinusHundredAndReadsBackAsNone) {
    setEntry(1, {30.0f, 335.0f, 0.21f, 0, 0, 0, 0, 0});
    const std::string line = peaks::PeakFileLine(1);
    // Column 55 is where the first of the four i5 fields starts, after 9 + 10 + 36 columns.
    EXPECT_EQ(line.substr(55), " -100 -100 -100    0");
    peaks::PeakEntry e{};
    ASSERT_TRUE(peaks::ReadPeakFileLine(line, e));
    EXPECT_EQ(e[6], 0.0f);
    setEntry(1, {30.0f, 335.0f, 0.21f, 0, 0, 0, static_cast<float>(lib::kPackedHkl000), 0});
    EXPECT_EQ(peaks::PeakFileLine(1).substr(55), "    0    0    0    0");
    ASSERT_TRUE(peaks::ReadPeakFileLine(peaks::PeakFileLine(1), e));
    // 4020100 is below 2^24, so a float row holds the packed index exactly.
    EXPECT_EQ(e[6], 4020100.0f);
}

// Numbers 1 to 6 fill rows 1 to 6, numbers 7 to 9 are packed together into row 7, and the tenth
// goes to row 8. Numbers missing at the end of the line count as 0.
TEST(PeakFileLine, ReaderTakesTheFirstTenNumbersWhateverTheSeparators) {
    struct Case {
        const char* line;
        peaks::PeakEntry entry;
    };
    // A line that stops before its indices gets h = k = l = 0, which packs to this value and not
    // to the 0 that stands for no index.
    const float none = 4020100.0f;
    // A comma with a blank before it is one separator, so "0.5 ,0.2" gives two neighbouring rows;
    // only a second comma makes an empty field, as in "25,,3", where row 2 becomes 0 and 3 lands
    // in row 3.
    const Case cases[] = {
        {"25.3", {25.3f, 0, 0, 0, 0, 0, none, 0}},
        {"  25.3\t100;0.1   0.5 ,0.2,0.4  1 1 0 12",
         {25.3f, 100, 0.1f, 0.5f, 0.2f, 0.4f, float(packed(1, 1, 0)), 12}},
        {"ab cd", {0, 0, 0, 0, 0, 0, none, 0}},  // nothing kept, yet not blank
        {"2.5e1 7", {25.0f, 7, 0, 0, 0, 0, none, 0}},
        {"25,,3", {25.0f, 0, 3, 0, 0, 0, none, 0}},                     // two commas: an empty field
        {"25 1 0 0 0 0 99 -99 99 4", {25.0f, 1, 0, 0, 0, 0, float(packed(99, -99, 99)), 4}},  // the widest index
        {"123456789012.5", {123456789012.5f, 0, 0, 0, 0, 0, none, 0}},  // never cut inside a number
    };
    for (const Case& c : cases) {
        peaks::PeakEntry e{};
        ASSERT_TRUE(peaks::ReadPeakFileLine(c.line, e)) << c.line;
        for (int r = 0; r < peaks::kPeakRows; ++r)
            EXPECT_FLOAT_EQ(e[r], c.entry[r]) << c.line << " row " << r + 1;
    }
}

// Besides blank lines, the reader refuses a malformed number (12..5), an index that is not whole
// (1.5), an index beyond 99 either as h (150) or as k (100), and a number too large for a float
// (1e99).
TEST(PeakFileLine, UnreadableLinesStopTheReading) {
    for (const char* line : {"", "    ", "12..5", "25.3 1 2 3 4 5 1.5", "25 0 0 0 0 0 150 0 0", "25 0 0 0 0 0 0 100 0", "1e99"}) {
        peaks::PeakEntry e{};
        // The -1 is a marker no line here could produce: finding it afterwards shows that a
        // refused line left the first row alone.
        e[0] = -1.0f;
        EXPECT_FALSE(peaks::ReadPeakFileLine(line, e)) << line;
        EXPECT_EQ(e[0], -1.0f) << line;
    }
}

// This check looks at the first item only and accepts a two-theta above 0 and up to 180 inclusive,
// so 180 passes while 0, -5 and 180.001 are skipped. It is stricter than ReadPeakFileLine, which
// takes "ab cd" as an entry of zeros.
TEST(PeakFileLine, ALineWhoseFirstItemIsNoTwoThetaIsSkipped) {
    using Start = peaks::PeakLineStart;
    struct Case {
        std::string line;
        Start start;
        float twoTheta;
    };
    const Case cases[] = {
        {"", Start::Blank, 0},
        {"     ", Start::Blank, 0},
        {"   25.123    1234.5   0.1234", Start::TwoTheta, 25.123f},
        {"\t21.3573;812", Start::TwoTheta, 21.3573f},
        {",2.5e1 7", Start::TwoTheta, 25.0f},
        {"180 1", Start::TwoTheta, 180.0f},
        {"nan 100", Start::Skipped, 0},  // cleaning alone would read 100
        {"inf 100", Start::Skipped, 0},
        {"NaN", Start::Skipped, 0},
        {"2theta intensity", Start::Skipped, 0},
        {"Angle   Counts", Start::Skipped, 0},
        {std::string("\x01\x7f\xff\xfe 30 5", 9), Start::Skipped, 0},
        {"0 100", Start::Skipped, 0},
        {"-5 100", Start::Skipped, 0},
        {"180.001 1", Start::Skipped, 0},
        {"1e99 1", Start::Skipped, 0},
        {"25.3a 100", Start::Skipped, 0},
        {"12..5", Start::Skipped, 0},
    };
    for (const Case& c : cases) {
        float v = -1.0f;
        EXPECT_EQ(peaks::ReadPeakLineStart(c.line, v), c.start) << c.line;
        // The value is compared only for a line that starts with a two-theta; for the other two
        // results the test asks nothing of v.
        if (c.start == Start::TwoTheta) {
            EXPECT_FLOAT_EQ(v, c.twoTheta) << c.line;
        }
    }
}

TEST(PeakFileLine, ValuesThatWouldFillTheirFieldGoInExponentFormAfterABlank) {
    // Fixed text without a blank in front (10000000.0 fills f10.1) would join
    // the number before it; the exponent form keeps the blank and the most
    // significant digits the field holds (Fortran Ew.dEe, rounded by hand).
    struct Case {
        int row;
        float value;
        std::size_t column, width;  // of the field, from 0
        const char* text;
        double readBack;
    };
    // 9999999.0 is nine characters and leaves one blank in f10.1, so it stays fixed, while
    // 10000000.0 needs all ten. A minus sign costs one digit: 12345678 keeps five (.12346E+8, read
    // back as 12346000), but -1234567 keeps four (-.1235E+7, read back as -1235000).
    const Case cases[] = {
        {2, 12345678.0f, 9, 10, " .12346E+8", 12346000.0},
        {2, 1.0e8f, 9, 10, " .10000E+9", 1.0e8},
        {2, 10000000.0f, 9, 10, " .10000E+8", 1.0e7},
        {2, 9999999.0f, 9, 10, " 9999999.0", 9999999.0},  // still a blank in front
        {2, -1234567.0f, 9, 10, " -.1235E+7", -1235000.0},
        {1, 123456.0f, 0, 9, " .1235E+6", 123500.0},
        {3, 12346.0f, 19, 9, " .1235E+5", 12350.0},
    };
    for (const Case& c : cases) {
        peaks::PeakEntry written = {25.123f, 1234.5f, 0.1234f, 0.5f, 0.1111f, 0.4444f,
                                    static_cast<float>(packed(1, -2, 3)), 6.0f};
        written[c.row - 1] = c.value;
        setEntry(1, written);
        const std::string line = peaks::PeakFileLine(1);
        // The exponent form must not widen the line, or the fields after it would leave their
        // columns.
        EXPECT_EQ(line.size(), 75u) << c.value;
        EXPECT_EQ(line.substr(c.column, c.width), c.text) << c.value;
        peaks::PeakEntry e{};
        ASSERT_TRUE(peaks::ReadPeakFileLine(line, e)) << line;
        for (int r = 1; r <= peaks::kPeakRows; ++r) {
            // Only the changed row may lose digits, as 123456 does in coming back as 123500. The
            // other rows must return as written, which shows that the long number did not run into
            // its neighbour.
            const double expected = r == c.row ? c.readBack : written[r - 1];
            EXPECT_NEAR(e[r - 1], expected, 1e-6 * std::fabs(expected)) << c.value << " row " << r;
        }
    }
}

// The peak file written and read by path, as a test or a script gives it:
// no started program, no dialog, no box.
class PeakFileByPath : public ::testing::Test {
protected:
    // The list lives in globals that outlast a test, so it is filled anew each time, and after the
    // defaults, so that every test starts with these two peaks whatever the defaults set.
    void SetUp() override {
        core::InitProgramDefaults();
        setTwoPeaks();
    }
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the \r\n of the text as given, and the temporary stream closes at the
        // end of the statement, so the file is complete before a test loads it.
        std::ofstream(scratch.path / name, std::ios::binary) << text;
    }

    testsupport::ConsoleCapture console;
    // Must stay declared before folder and dir, which are references into it; members are
    // initialised in the order of their declaration.
    const testsupport::ScratchFolder scratch{"morvane_peakpath"};
    const fs::path& folder = scratch.path;
    const std::string& dir = scratch.dir;
};

TEST_F(PeakFileByPath, SavedListLoadsBackAndNamesTheFile) {
    // A different folder is set first, so that the check after saving proves that the save itself
    // changed DIR.
    core::DIR = "/elsewhere/";
    ASSERT_EQ(peaks::SavePeakList(dir, "run.pks"), "");
    EXPECT_EQ(core::DIR, dir);
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
    // Read as binary so that the comparison sees the \r\n line ends that the save writes.
    std::ifstream in(folder / "run.pks", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // f9.3, f10.1, 4f9.4, 4i5 by hand.
    EXPECT_EQ(text.str(),
              "   21.358     812.0   0.0500   0.6000   0.0400   0.7000    1    0    0    6\r\n"
              "   30.384    1630.0   0.0600   0.5000   0.0500   0.5000    1    1    0   12\r\n");

    // List, count, folder and name are all overwritten, so the checks after the load cannot pass
    // on what the save left behind.
    PEAKS.fill(0.0f);
    peaks::NPEAKS = 0;
    core::DIR = "/elsewhere/";
    peaks::PEAKFILE = "other.pks";
    ASSERT_EQ(peaks::LoadPeakList(dir, "run.pks").error, "");
    expectTwoPeaks();
    EXPECT_EQ(core::DIR, dir);
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
}

TEST_F(PeakFileByPath, RefusedFilesKeepTheListAndItsName) {
    // The blank first line ends the reading, so the good line "20 1" after it is never reached and
    // the file yields no peaks.
    write("blank.pks", "\r\n20 1\r\n");
    write("headers.pks", "2theta intensity\r\nnan 5\r\n");
    struct Case {
        const char* file;
        const char* text;
    };
    // headers.pks has to come last: the check after the loop looks at the latest console line,
    // which must be the one from this file.
    for (const Case& c : {Case{"absent.pks", "Error opening peak info file"},
                          Case{"blank.pks", "No peaks read from peak file"},
                          Case{"headers.pks", "No peaks read from peak file"}}) {
        // Set again for each file, so that every refusal is tested against known values.
        core::DIR = "/elsewhere/";
        peaks::PEAKFILE = "kept.pks";
        EXPECT_EQ(peaks::LoadPeakList(dir, c.file).error, c.text) << c.file;
        EXPECT_EQ(peaks::NPEAKS, 2) << c.file;
        EXPECT_FLOAT_EQ(PEAKS(1, 2), 30.384f) << c.file;
        EXPECT_EQ(core::DIR, "/elsewhere/") << c.file;
        EXPECT_EQ(peaks::PEAKFILE, "kept.pks") << c.file;
    }
    // Both lines of headers.pks count: "2theta intensity" does not start with a number, and "nan"
    // is not accepted as one.
    EXPECT_EQ(console.lines().back(), "    2 peak-file lines without a two-theta value were skipped");
    // A folder that is not there: the name is taken, the file is not written.
    EXPECT_EQ(peaks::SavePeakList(dir + "missing/", "run.pks"), "Error opening output file");
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
    // The failed save must not create the folder either.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace peakstest
