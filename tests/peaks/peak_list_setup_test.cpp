// The peak list made ready for a fit: range test, sort, merge of close
// neighbours, fit range and intensity floor.
#include "peaks/peak_list_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "support/console_capture.h"

namespace peakstest {
namespace {

using peaks::NPEAKS;
using peaks::PEAKS;

struct Peak {
    float twoTheta;
    float intensity;
};

class PeakListSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        core::InitProgramDefaults();
        // The merge cases are spaced around this value: peaks 0.04 apart, two of these, must merge
        // and peaks 0.05 apart must not.
        core::CDIF(1) = 0.02f;
        patternfit::LSMIN2TH = 5.0f;
        patternfit::LSMAX2TH = 150.0f;
        // Mode 2 leaves row 7 as set; the tests that need mode 1 switch to it in their own body,
        // and this line undoes that for the next test.
        patternfit::FITPOSMODE = 2;
    }
    // The list; row 3 numbers the peaks in their input order, row 7 holds 5.
    static void set(std::initializer_list<Peak> list) {
        // Counting restarts at entry 1, so one test can load several lists in turn; rows 4, 5, 6
        // and 8 keep what they held before.
        NPEAKS = 0;
        for (const Peak& p : list) {
            ++NPEAKS;
            PEAKS(1, NPEAKS) = p.twoTheta;
            PEAKS(2, NPEAKS) = p.intensity;
            PEAKS(3, NPEAKS) = static_cast<float>(NPEAKS);
            PEAKS(7, NPEAKS) = 5.0f;
        }
    }
    // Input numbers of the peaks left, in their order.
    static std::vector<int> left() {
        std::vector<int> order;
        // Row 3 serves as a tag that travels with its entry: {40, 20, 30} sorted reads back as 2,
        // 3, 1.
        for (int j = 1; j <= NPEAKS; ++j) order.push_back(static_cast<int>(PEAKS(3, j)));
        return order;
    }
};

TEST_F(PeakListSetUp, EmptyListIsNotTouched) {
    // Mode 1 overwrites row 7 of listed peaks, so the 5 surviving in entry 1 shows that nothing is
    // written beyond a count of zero.
    patternfit::FITPOSMODE = 1;
    PEAKS(7, 1) = 5.0f;
    NPEAKS = 0;
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(NPEAKS, 0);
    EXPECT_EQ(PEAKS(7, 1), 5.0f);
}

TEST_F(PeakListSetUp, EachStepOnItsCases) {
    struct Case {
        const char* what;
        std::initializer_list<Peak> list;
        std::vector<int> left;
    };
    // The number of peaks left after the range test decides what follows. With {3.0, 200} only 3.0
    // is left, and it stays although it lies below 5 degrees and its intensity 0.5 is below 0.99.
    // With {3.0, 4.0} two are left, so the fit range applies and removes both.
    const Case cases[] = {
        {"0.5 and 0.8 degrees go, the lone 20 stays", {{0.5f, 10}, {0.8f, 10}, {20, 10}}, {3}},
        {"1.0 goes, 170.0 stays", {{1.0f, 10}, {170.0f, 10}, {170.01f, 10}}, {2}},
        {"a lone peak escapes the fit range", {{3.0f, 0.5f}, {200, 10}}, {1}},
        {"two such peaks do not", {{3.0f, 0.5f}, {4.0f, 10}}, {}},
        {"sorted", {{40, 10}, {20, 10}, {30, 10}}, {2, 3, 1}},
        {"0.04 apart merged, 0.05 not", {{20.0f, 10}, {20.04f, 10}, {30.0f, 10}, {30.05f, 10}}, {1, 3, 4}},
        {"three 0.02 apart collapse to the first",
         {{20.0f, 10}, {20.02f, 10}, {20.04f, 10}, {30, 10}},
         {1, 4}},
        {"limits and 0.99 included",
         {{5.0f, 0.99f}, {150.0f, 10}, {4.9f, 10}, {150.1f, 10}, {20, 0.98f}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        set(c.list);
        peaks::SetUpPeakListForFit();
        EXPECT_EQ(left(), c.left) << c.what;
    }
    set({{1.0f, 10}, {20, 10}});
    peaks::SetUpPeakListForFit();  // one left after the range test: the sort and merge do not run
    EXPECT_EQ(left(), std::vector<int>{2});
}

TEST_F(PeakListSetUp, MergedPeakKeepsTheLowerOneWhole) {
    set({{20.03f, 900}, {20.0f, 100}});
    // Entry 2 is the lower peak and sorts to place 1; its 0.7 must come along, and its intensity
    // stays 100, neither the other's 900 nor the sum 1000.
    PEAKS(4, 2) = 0.7f;
    peaks::SetUpPeakListForFit();
    ASSERT_EQ(NPEAKS, 1);
    EXPECT_EQ(PEAKS(1, 1), 20.0f);
    EXPECT_EQ(PEAKS(2, 1), 100.0f);
    EXPECT_EQ(PEAKS(4, 1), 0.7f);
}

TEST_F(PeakListSetUp, IndividualPositionsGetTheIndexZeroZeroZero) {
    set({{20, 10}, {30, 10}});
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(PEAKS(7, 1), 5.0f);  // unit-cell mode keeps the indices
    patternfit::FITPOSMODE = 1;
    peaks::SetUpPeakListForFit();
    // Exact comparison works because a float holds whole numbers up to 16777216 without rounding.
    EXPECT_EQ(PEAKS(7, 1), 4020100.0f);
    EXPECT_EQ(PEAKS(7, 2), 4020100.0f);
}

// A NaN makes every ordered comparison false: a test that drops intensities below 0.99 lets it
// through, while a test that keeps only angles within limits drops it.
TEST_F(PeakListSetUp, AnIntensityThatIsNotANumberPassesATwoThetaDoesNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    set({{20, 10}, {30, nan}});
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(NPEAKS, 2);
    set({{nan, 10}, {25, 10}, {nan, 10}});
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(left(), std::vector<int>{2});
}

// The log lines go to the console, which the capture keeps: no program needed.
class PeakListSetUpLog : public ::testing::Test {
protected:
    testsupport::ConsoleCapture console;
};

TEST_F(PeakListSetUpLog, RemovalsForTheFitRangeAndIntensityAreLogged) {
    // This fixture has no SetUp of its own, and the limits 5.000 and 150.000 in the expected line
    // are those in force after this call.
    core::InitProgramDefaults();
    core::CDIF(1) = 0.02f;
    NPEAKS = 4;
    // 4 and 160 degrees count as the two outside, 20 degrees with intensity 0.5 as the one too
    // weak, and 30 degrees remains.
    const float list[][2] = {{4, 10}, {20, 0.5f}, {30, 10}, {160, 10}};
    for (int j = 1; j <= 4; ++j) {
        PEAKS(1, j) = list[j - 1][0];
        PEAKS(2, j) = list[j - 1][1];
    }
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(NPEAKS, 1);
    const auto shown = console.lines();
    int logged = 0;
    for (const auto& l : shown)
        logged += l ==
                  " Peaks removed for the fit:    2 outside    5.000 to  150.000 degrees,    1 with "
                  "intensity below 0.99";
    // Whole lines are compared, so column widths matter too, and a line logged twice fails as
    // well.
    EXPECT_EQ(logged, 1);
    NPEAKS = 2;
    PEAKS(1, 1) = 20;
    PEAKS(2, 1) = 10;
    PEAKS(1, 2) = 30;
    PEAKS(2, 2) = 10;
    // Taken after the first call, so that its log line is not counted against the second.
    const std::size_t before = console.lines().size();
    peaks::SetUpPeakListForFit();
    EXPECT_EQ(console.lines().size(), before);  // nothing removed, nothing said
}

}  // namespace
}  // namespace peakstest
