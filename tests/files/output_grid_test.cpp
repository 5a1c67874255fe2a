/*
 * Checks how the points of a save are chosen from column 1, and that the writers refuse a save
 * that would have none. A test fills the column, sets GRIDSTART, GRIDSTOP and GRIDSTEP, and then
 * calls prepareOutputGrid, which returns the points and can change GRIDSTEP, so the grid is set
 * before the run. The requested step over the data step decides the result: a whole ratio gives
 * group means, a fractional one a spline on the new grid, and a step finer than the data leaves
 * the selected points as they are.
 */
#include "files/output_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "files/state.h"
#include "pattern_fixture.h"

namespace filestest {
namespace {

using files::GRIDSTART;
using files::GRIDSTEP;
using files::GRIDSTOP;

// The ramp's values equal their point numbers, so a value in the output tells which point, or
// which mean of points, it came from.
class OutputGridTest : public PatternFilesTest {
protected:
    // Column 1 with n points from cmin, value i at point i.
    static void ramp(float cmin, float cdif, int n) {
        std::vector<float> v;
        for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
        setColumn(1, cmin, cdif, v);
    }
    static void grid(float start, float stop, float step) {
        GRIDSTART = start;
        GRIDSTOP = stop;
        GRIDSTEP = step;
    }
    // The argument lists the columns to write, and `values` follows that list: values[0] is column
    // 1.
    static files::OutputPoints run() { return files::prepareOutputGrid({1}); }
};

TEST_F(OutputGridTest, OwnGridKeepsEveryPointAndBothEnds) {
    ramp(10.0f, 0.02f, 51);
    // Start and stop are the column's own floats, so rounding at the last of the 51 points must
    // not drop it.
    grid(core::CMIN(1), core::CMAX(1), core::CDIF(1));
    const files::OutputPoints p = run();
    ASSERT_EQ(p.n, 51);
    EXPECT_EQ(p.x.front(), 10.0f);
    EXPECT_EQ(p.x.back(), core::CMAX(1));
    EXPECT_EQ(p.values[0].back(), 51.0f);
    EXPECT_EQ(p.step, 0.02f);
    EXPECT_EQ(GRIDSTEP, 0.02f);
}

TEST_F(OutputGridTest, SelectionSkipsBelowStartAndStopsAboveStop) {
    setColumn(1, 10.0f, 1.0f, {1, 2, 3, 4, 5, 6});
    // Both ends belong to the interval: of the angles 10 to 15, those at 11, 12 and 13 stay, with
    // values 2, 3 and 4.
    grid(11.0f, 13.0f, 1.0f);
    const files::OutputPoints p = run();
    ASSERT_EQ(p.n, 3);
    EXPECT_EQ(p.values[0], (std::vector<float>{2, 3, 4}));
    grid(20.0f, 30.0f, 1.0f);
    EXPECT_EQ(run().n, 0);
}

struct GroupCase {
    int points;
    int m;
    // Equals (points - 1) / m in whole numbers: 99 / 2 gives 49, 8 / 3 gives 2 and 9 / 3 gives 3.
    int groups;
};

class GroupMeansTest : public OutputGridTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupMeansTest, AveragesWholeGroupsAndDropsTheRest) {
    const GroupCase c = GetParam();
    ramp(10.0f, 0.02f, c.points);
    grid(core::CMIN(1), core::CMAX(1), static_cast<float>(c.m) * 0.02f);
    const files::OutputPoints p = run();
    ASSERT_EQ(p.n, c.groups);
    // For m = 3, group 1 holds points 4, 5 and 6: the mean is 3 + 0.5 * 4 = 5, at 10 + 0.06 + 0.02
    // = 10.08, where point 5 lies.
    for (int g = 0; g < p.n; ++g) {
        // mean of points g*m+1 .. g*m+m of the ramp, at the group's centre
        const float mean = static_cast<float>(g * c.m) + 0.5f * static_cast<float>(c.m + 1);
        EXPECT_FLOAT_EQ(p.values[0][static_cast<std::size_t>(g)], mean) << g;
        EXPECT_FLOAT_EQ(p.x[static_cast<std::size_t>(g)], 10.0f + static_cast<float>(g * c.m) * 0.02f +
                                                              0.5f * static_cast<float>(c.m - 1) * 0.02f);
    }
    EXPECT_FLOAT_EQ(p.step, static_cast<float>(c.m) * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupMeansTest,
                         ::testing::Values(GroupCase{100, 2, 49}, GroupCase{9, 3, 2}, GroupCase{10, 3, 3},
                                           GroupCase{1, 2, 0}, GroupCase{2, 2, 0}));

TEST_F(OutputGridTest, ResamplesAFractionalStepOntoTheRequestedGrid) {
    // a straight line: the natural spline reproduces it
    std::vector<float> v;
    for (int i = 0; i < 501; ++i) v.push_back(100.0f + 2.0f * static_cast<float>(i));
    setColumn(1, 10.0f, 0.02f, v);
    // 0.025 / 0.02 is 1.25, too little for groups, so the points are interpolated. From 10 to 20
    // that makes 10 / 0.025 + 1 = 401 points.
    grid(10.0f, 20.0f, 0.025f);
    const files::OutputPoints p = run();
    ASSERT_EQ(p.n, 401);
    EXPECT_EQ(p.x.front(), 10.0f);
    EXPECT_FLOAT_EQ(p.x.back(), 20.0f);
    EXPECT_EQ(GRIDSTEP, 0.025f);
    EXPECT_EQ(p.step, 0.025f);
    // 10.025 lies 1.25 data steps from the start, so the line gives 100 + 2 * 1.25 = 102.5.
    EXPECT_NEAR(p.values[0][1], 102.5f, 1e-3f);
    EXPECT_NEAR(p.values[0][400], 1100.0f, 1e-2f);
}

TEST_F(OutputGridTest, ResamplingIsCappedAndTheStepWidened) {
    ramp(0.0f, 0.004f, 20000);
    // 200 / 0.005 asks for 40001 points. The output stops at 19995, so the step becomes 200 /
    // 19994, about 0.01, and the last point still falls on 200.
    grid(0.0f, 200.0f, 0.005f);
    const files::OutputPoints p = run();
    EXPECT_EQ(p.n, 19995);
    // The widened step is written back to the global, so a later run would start from it unless
    // the grid is set again.
    EXPECT_EQ(GRIDSTEP, 200.0f / 19994.0f);
    EXPECT_FLOAT_EQ(p.x.back(), 200.0f);
}

TEST_F(OutputGridTest, MeansThenResampling) {
    ramp(10.0f, 0.02f, 501);
    grid(10.0f, 20.0f, 0.05f);
    const files::OutputPoints p = run();
    EXPECT_EQ(p.n, 201);
    // The output begins at the requested start, although the first mean, of points 1 to 3, is
    // centred at 10.02.
    EXPECT_EQ(p.x.front(), 10.0f);
    EXPECT_EQ(GRIDSTEP, 0.05f);
    // the means of 1-3, 4-6, ... lie on the ramp, so does the spline
    EXPECT_NEAR(p.values[0][1], 1.0f + 0.05f / 0.02f, 1e-3f);
}

TEST_F(OutputGridTest, ANearlyWholeQuotientCountsAsWhole) {
    // 0.02f / 0.004f is 4.9999995 in floats: still groups of 5, no spline
    ramp(10.0f, 0.004f, 101);
    grid(core::CMIN(1), core::CMAX(1), 0.02f);
    const files::OutputPoints p = run();
    // (101 - 1) / 5 = 20 groups, and the first is the mean of 1 to 5, which is 3.
    EXPECT_EQ(p.n, 20);
    EXPECT_FLOAT_EQ(p.values[0][0], 3.0f);
    EXPECT_EQ(GRIDSTEP, 0.02f);
}

struct UnchangedCase {
    const char* what;
    int points;
    float cdif;
    float start, stop, step;
    int written;
    float first;  // value of the first point written (point i holds i)
};

class WrittenAsSelectedTest : public OutputGridTest, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(WrittenAsSelectedTest, KeepsTheDataStep) {
    const UnchangedCase c = GetParam();
    ramp(10.0f, c.cdif, c.points);
    grid(c.start, c.stop, c.step);
    const files::OutputPoints p = run();
    ASSERT_EQ(p.n, c.written);
    // Consecutive whole values show that points were neither averaged nor interpolated.
    for (int k = 0; k < p.n; ++k)
        EXPECT_EQ(p.values[0][static_cast<std::size_t>(k)], c.first + static_cast<float>(k));
    // The requested step stays in the global even though the points keep the data's own step.
    EXPECT_EQ(GRIDSTEP, c.step);
}

// From 10.01 to 10.035 only point 2, at 10.02, is inside, and one point cannot carry a spline.
// With a data step of 0 all three points lie at 10.0 and all are kept. Tests are named by index
// because a test name cannot hold the spaces in `what`.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenAsSelectedTest,
    ::testing::Values(UnchangedCase{"finer step than the data", 11, 0.02f, 10.0f, 10.2f, 0.01f, 11, 1},
                      UnchangedCase{"zero step", 11, 0.02f, 10.0f, 10.2f, 0.0f, 11, 1},
                      UnchangedCase{"one point to resample", 11, 0.02f, 10.01f, 10.035f, 0.025f, 1, 2},
                      UnchangedCase{"stop equal to start", 11, 0.02f, 10.0f, 10.0f, 0.025f, 1, 1},
                      UnchangedCase{"zero data step", 3, 0.0f, 10.0f, 10.0f, 0.025f, 3, 1}),
    [](const ::testing::TestParamInfo<UnchangedCase>& info) { return std::to_string(info.index); });

// A save with no point to write (no pattern, an interval beside the data, a
// falling grid, a single point to average) writes nothing: every writer
// refuses with its box, and the file already there keeps its bytes.
TEST_F(OutputGridTest, EveryWriterRefusesOutputOfNoPointsAndKeepsTheOldFile) {
    struct Writer {
        const char* name;
        // The writers take no arguments: column, grid and target file all come from globals set
        // before the call.
        int (*write)();
    };
    const Writer writers[] = {{"gdf", files::WriteGdfPattern},   {"xy", files::WriteXyPattern},
                              {"xyw", files::WriteXywPattern},   {"std", files::WriteStdPattern},
                              {"cif", files::WritePowderCif},    {"fitted", files::WriteFittedPattern}};
    struct Situation {
        const char* what;
        std::vector<float> counts;
        float cmin, cdif;
        float start, stop, step;
    };
    // In the last situation one point is selected, at 10.0, and 0.04 / 0.02 asks for groups of
    // two, so no group is complete.
    const Situation situations[] = {
        {"no pattern", {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"interval above the data", {1, 2, 3}, 10.0f, 0.02f, 30.0f, 40.0f, 0.02f},
        {"falling grid", {1, 2, 3}, 10.04f, -0.02f, 10.04f, 10.0f, -0.02f},
        {"one point in groups of two", {1, 2, 3}, 10.0f, 0.02f, 10.0f, 10.0f, 0.04f},
    };
    const std::string old = "10.00 5\r\n10.02 6\r\n";
    for (const Writer& w : writers)
        for (const Situation& s : situations) {
            SCOPED_TRACE(std::string(w.name) + ", " + s.what);
            intercept::Off();
            intercept::On();
            // Empties every column first, so that only column 1 can hold points, and none in the
            // first situation.
            core::MSTEP.fill(0);
            setColumn(1, s.cmin, s.cdif, s.counts);
            core::ICUR = 1;
            grid(s.start, s.stop, s.step);
            const std::string target = path(std::string("kept.") + w.name);
            // The temporary stream closes at the end of this statement, so the old bytes are in
            // the file before the writer runs.
            std::ofstream(target, std::ios::binary) << old;
            core::OUTFILE(1) = target;
            expectBox();
            EXPECT_EQ(w.write(), 0);
            checkOneBox("File Error", "No pattern to save");
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
            // The target must be the only entry in the folder, so a refused save may not leave a
            // second file behind. This count relies on the removal at the end of each round.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("")), {}), 1);
            std::filesystem::remove(target);
        }
}

}  // namespace
}  // namespace filestest
