/*
 * Checks the listing of a fitted pattern, in which each output point has its angle, observed,
 * calculated and background values and a peak mark. The fixture fills the three curves and an
 * output grid equal to their own. Tests then add peaks, write, and compare the lines, where 10
 * marks a point with a peak and 0 one without. Peaks and grid are global, so both must be set
 * before the write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "pattern_fixture.h"
#include "peaks/state.h"

namespace filestest {
namespace {

class FittedListingTest : public PatternFilesTest {
protected:
    void SetUp() override {
        PatternFilesTest::SetUp();
        core::ICUR = 1;
        core::OUTFILE(1) = path("fit.xy");
        peaks::NPEAKS = 0;
        // Observed, background and calculated curves on 10 .. 10.18, step 0.02.
        std::vector<float> observed, background, calculated;
        for (int i = 0; i < 10; ++i) {
            observed.push_back(1234.6f + static_cast<float>(i));
            background.push_back(100.0f);
            calculated.push_back(1200.0f);
        }
        // One negative background value, to show that it is listed as -3 and not cut to 0.
        background[9] = -3.0f;
        setColumn(1, 10.0f, 0.02f, observed);
        setColumn(2, 10.0f, 0.02f, background);
        setColumn(4, 10.0f, 0.02f, calculated);
        files::GRIDSTART = CMIN(1);
        files::GRIDSTOP = CMAX(1);
        files::GRIDSTEP = CDIF(1);
    }
    static void addPeak(float twoTheta) {
        // Peaks count from 1, so the counter goes up before it serves as the index.
        ++peaks::NPEAKS;
        peaks::PEAKS(1, peaks::NPEAKS) = twoTheta;
    }
    std::vector<std::string> marks() const {
        std::vector<std::string> out;
        // The angle takes 8 columns and the three values 9 each, so the mark starts at index 35
        // and fills the last 3 of 38.
        for (const std::string& l : lines(core::OUTFILE(1))) out.push_back(l.substr(35));
        return out;
    }
};

TEST_F(FittedListingTest, OwnGridListsEveryPointWithItsPeakMarks) {
    addPeak(10.0f);
    addPeak(files::gridPoint(10.0f, 0.02f, 4));
    addPeak(files::gridPoint(10.0f, 0.02f, 4));  // two peaks, one mark
    ASSERT_EQ(files::WriteFittedPattern(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    ASSERT_EQ(out.size(), 10u);
    for (const std::string& l : out) ASSERT_EQ(l.size(), 38u);
    EXPECT_EQ(out[0], " 10.0000     1235     1200      100 10");
    EXPECT_EQ(out[1], " 10.0200     1236     1200      100  0");
    EXPECT_EQ(out[9], " 10.1800     1244     1200       -3  0");
    EXPECT_EQ(marks(), (std::vector<std::string>{" 10", "  0", "  0", " 10", "  0", "  0", "  0", "  0", "  0", "  0"}));
}

TEST_F(FittedListingTest, MarksTheNearestOutputPointOnlyForPeaksInTheRange) {
    // Means of two points: output at 10.01, 10.05, ..., a step of 0.04.
    files::GRIDSTEP = 0.04f;
    addPeak(10.048f);  // nearest to the second output point
    addPeak(9.995f);   // within half a step before the first
    addPeak(9.9f);     // outside
    addPeak(50.0f);    // outside, far beyond the column's points
    addPeak(-1.0e30f);
    addPeak(1.0e30f);
    ASSERT_EQ(files::WriteFittedPattern(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].substr(0, 8), " 10.0100");
    EXPECT_EQ(marks(), (std::vector<std::string>{" 10", " 10", "  0", "  0"}));
}

TEST_F(FittedListingTest, UnopenableFile) {
    core::OUTFILE(1) = path("");
    expectBox();
    EXPECT_EQ(files::WriteFittedPattern(), 0);
    checkOneBox("File error", "Error opening fitted pattern file");
}

}  // namespace
}  // namespace filestest
