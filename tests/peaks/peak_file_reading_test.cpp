// Loading a peak file by path: lines that are no peaks are skipped and
// counted, a line that ends the reading early is named, and the line ends of
// every origin read alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "support/console_capture.h"
#include "support/line_files.h"
#include "support/paths.h"

namespace peakstest {
namespace {

using peaks::PEAKS;

// Six peaks in the written layout (f9.3, f10.1, 4f9.4, 4i5).
const std::vector<std::string> kSixPeaks = {
    "   21.358     812.0   0.0500   0.6000   0.0400   0.7000    1    0    0    6",
    "   30.384    1630.0   0.0600   0.5000   0.0500   0.5000    1    1    0   12",
    "   37.441     540.0   0.0600   0.5000   0.0500   0.5000    1    1    1    8",
    "   43.506     310.0   0.0700   0.5000   0.0600   0.5000    2    0    0    6",
    "   48.957     220.0   0.0700   0.5000   0.0600   0.5000    2    1    0   24",
    "   53.990     190.0   0.0800   0.5000   0.0700   0.5000    2    1    1   24",
};

class PeakFileReading : public ::testing::Test {
protected:
    void SetUp() override { core::InitProgramDefaults(); }
    // The lines joined by `end`, each line ended.
    peaks::PeakFileLoad load(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
        testsupport::writeLines(scratch.path / "run.pks", lines, end);
        return peaks::LoadPeakList(scratch.dir, "run.pks");
    }
    // How often the console shows line, from its line `from` on.
    int count(const std::string& line, std::size_t from = 0) const {
        const std::vector<std::string> shown = console.lines();
        return static_cast<int>(std::count(shown.begin() + static_cast<long>(std::min(from, shown.size())),
                                           shown.end(), line));
    }

    testsupport::ConsoleCapture console;
    const testsupport::ScratchFolder scratch{"morvane_peakreading"};
};

TEST_F(PeakFileReading, ALineWithAWordAmongItsTenValuesIsSkippedAndCounted) {
    // Cleaned, the NaN line would read as intensity 0.1 and FWHM 0.5.
    const peaks::PeakFileLoad result =
        load({kSixPeaks[0], "   25.000       NaN   0.1000   0.5000   0.1000   0.5000    0    0    0    0",
              "   26.000     100.0   0.1000   abc      0.1000   0.5000    0    0    0    0",
              "   27.000     100.0   0.1000   0.5000   0.1000   0.5000    0    0    0    0 LaB6 110",
              kSixPeaks[1]});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.stop, "");
    ASSERT_EQ(peaks::NPEAKS, 3);
    EXPECT_FLOAT_EQ(PEAKS(1, 1), 21.358f);
    // A label behind the tenth number is no value.
    EXPECT_FLOAT_EQ(PEAKS(1, 2), 27.0f);
    EXPECT_FLOAT_EQ(PEAKS(2, 2), 100.0f);
    EXPECT_FLOAT_EQ(PEAKS(3, 2), 0.1f);
    EXPECT_FLOAT_EQ(PEAKS(8, 2), 0.0f);
    EXPECT_FLOAT_EQ(PEAKS(1, 3), 30.384f);
    EXPECT_FLOAT_EQ(PEAKS(2, 3), 1630.0f);
    EXPECT_EQ(count("    2 peak-file lines without a two-theta value were skipped"), 1);
}

// Nine numbers and a word in the tenth place: the multiplicity is no number.
TEST_F(PeakFileReading, AWordAsTheTenthItemSkipsTheLine) {
    const peaks::PeakFileLoad result =
        load({kSixPeaks[0], "   25.000     100.0   0.1000   0.5000   0.1000   0.5000    1    1    0  abc", kSixPeaks[1]});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.stop, "");
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_FLOAT_EQ(PEAKS(1, 2), 30.384f);
    EXPECT_EQ(count("    1 peak-file lines without a two-theta value were skipped"), 1);
}

TEST_F(PeakFileReading, ALineThatStopsTheReadingIsNamed) {
    struct Case {
        const char* what;
        std::string third;
    };
    const Case cases[] = {
        {"intensity beyond a 32-bit real", "   37.441     1e39   0.0600   0.5000   0.0500   0.5000    1    1    1    8"},
        {"an index beyond the packed range", "   37.441     540.0   0.0600   0.5000   0.0500   0.5000  500    1    1    8"},
        {"a blank line", ""},
        {"a line of blanks", "      "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kSixPeaks;
        lines.insert(lines.begin() + 2, c.third);
        const std::size_t shown = console.lines().size();
        const peaks::PeakFileLoad result = load(lines);
        EXPECT_EQ(result.error, "") << c.what;
        const std::string stop = "Peak file: reading stopped at line 3: " + c.third.substr(0, c.third.find_last_not_of(' ') + 1);
        EXPECT_EQ(result.stop, stop) << c.what;
        EXPECT_EQ(count(stop, shown), 1) << c.what;
        EXPECT_EQ(peaks::NPEAKS, 2) << c.what;
        EXPECT_FLOAT_EQ(PEAKS(1, 2), 30.384f) << c.what;
    }
    // Blank lines at the end lose nothing: no word of a stop.
    std::vector<std::string> trailing = kSixPeaks;
    trailing.insert(trailing.end(), {"", "   "});
    const peaks::PeakFileLoad whole = load(trailing);
    EXPECT_EQ(whole.stop, "");
    EXPECT_EQ(peaks::NPEAKS, 6);
    // The first line unreadable: nothing is read, and the console says where.
    std::vector<std::string> first = kSixPeaks;
    first[0] = cases[1].third;
    const peaks::PeakFileLoad none = load(first);
    EXPECT_EQ(none.error, "No peaks read from peak file");
    EXPECT_EQ(count("Peak file: reading stopped at line 1: " + cases[1].third), 1);
    EXPECT_EQ(peaks::NPEAKS, 6);
}

TEST_F(PeakFileReading, LinesEndingInCrLfOrALoneCrOrLfReadAlike) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const peaks::PeakFileLoad result = load(kSixPeaks, end);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.stop, "");
        ASSERT_EQ(peaks::NPEAKS, 6) << int(end[0]) << " " << std::string(end).size();
        EXPECT_FLOAT_EQ(PEAKS(1, 6), 53.99f);
        EXPECT_FLOAT_EQ(PEAKS(8, 6), 24.0f);
        peaks::ClearPeakList();
    }
}

}  // namespace
}  // namespace peakstest
