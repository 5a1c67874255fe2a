// The summary file's engine without the program: the grid check that Add and
// a script's table share, what Add refuses, and the zeros beyond a shorter
// pattern. Expected texts written by hand: f8.4 two-theta, i9 counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "script/state.h"
#include "script/summary_files.h"
#include "support/console_capture.h"
#include "support/paths.h"
#include "tests/script/text_files.h"

namespace {

// The 10 rows of a table at 0.02 from 10, as f8.4 gives them back.
std::vector<float> tableAngles() {
    std::vector<float> angles;
    for (int i = 0; i < 10; ++i) angles.push_back(10.0f + 0.02f * static_cast<float>(i));
    return angles;
}

// Points against rows, the last one included: with step 0.020012 point 9 lies
// at 10.160096 (9.6e-5 from its row, within the f8.4 unit of 1e-4) and point
// 10 at 10.180108 (1.08e-4 from 10.18), so only the last angle is off.
TEST(TableRefusal, PointsAgainstTheRows) {
    const struct {
        int points;
        float start, step;
        const char* refusal;
    } cases[] = {
        {10, 10.0f, 0.02f, ""},
        {4, 10.0f, 0.02f, ""},  // shorter: the rows it does not reach take 0
        {0, 10.0f, 0.02f, ""},
        {11, 10.0f, 0.02f, ""},     // longer on the grid: cut to the rows
        {3000, 10.0f, 0.02f, ""},
        {11, 10.0f, 0.05f, "Pattern grid differs from the summary table"},
        {10, 10.0f, 0.020012f, "Pattern grid differs from the summary table"},
        {9, 10.0f, 0.020012f, ""},
        {3, 10.02f, 0.02f, "Pattern grid differs from the summary table"},
        {10, 10.0f, 0.05f, "Pattern grid differs from the summary table"},
    };
    const std::vector<float> angles = tableAngles();
    for (const auto& c : cases)
        EXPECT_EQ(script::TableRefusal(angles, c.points, c.start, c.step), c.refusal)
            << c.points << " from " << c.start << " at " << c.step;
    // Points 9.98 and 10.02 against rows 10.00 and 10.02: the first is off
    // although the second lies on its row.
    const std::vector<float> three = {10.00f, 10.02f, 10.04f};
    EXPECT_EQ(script::TableRefusal(three, 2, 9.98f, 0.04f), "Pattern grid differs from the summary table");
    // A table without rows keeps no point of any pattern.
    EXPECT_EQ(script::TableRefusal({}, 3, 10.0f, 0.02f), "Pattern has more points than the summary table");
    EXPECT_EQ(script::TableRefusal({}, 0, 10.0f, 0.02f), "");
}

class SummaryEngine : public ::testing::Test {
protected:
    void SetUp() override {
        core::InitProgramDefaults();
        for (int k = 1; k <= core::kColumns; ++k) core::MSTEP(k) = 0;  // no pattern open, as at start
        script::CloseSummaryFile();
    }
    void TearDown() override { script::CloseSummaryFile(); }
    std::string path(const std::string& name) const { return (scratch_.path / name).string(); }
    void write(const std::string& name, const std::string& text) const { scripttest::writeText(path(name), text); }
    std::string read(const std::string& name) const { return scripttest::readText(path(name)); }
    static void setMain(float cmin, float cdif, int n, float value) {
        core::CMIN(1) = cmin;
        core::CDIF(1) = cdif;
        core::MSTEP(1) = n;
        core::CMAX(1) = cmin + static_cast<float>(n - 1) * cdif;
        for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = value;
    }
    static std::string boxOf(const script::SummaryRefusal& r) { return r.caption + "/" + r.text; }

    testsupport::ConsoleCapture console_;
    testsupport::ScratchFolder scratch_{"morvane_summary"};
};

// Before any pattern is open there are no points: no 20,000 rows of zeros.
TEST_F(SummaryEngine, AddWithoutAPatternIsRefused) {
    EXPECT_EQ(boxOf(script::OpenSummaryFile(path("new.sum"))), "/");
    EXPECT_EQ(boxOf(script::AddToSummaryFile()), "Pattern Error/No pattern to add");
    EXPECT_EQ(read("new.sum"), "");
    EXPECT_EQ(script::NSUMFILES, 0);
}

// A text file chosen as the summary file is refused on Open and stays as it
// is; one written in its place after Open is refused by Add.
TEST_F(SummaryEngine, TextThatIsNoTableIsNeverReplaced) {
    write("notes.sum", "hello\nworld\n");
    EXPECT_EQ(boxOf(script::OpenSummaryFile(path("notes.sum"))), "File Error/notes.sum is not a summary file");
    EXPECT_EQ(script::SUMOPEN, 0);
    EXPECT_EQ(read("notes.sum"), "hello\nworld\n");

    setMain(10.0f, 0.02f, 3, 5.0f);
    EXPECT_EQ(boxOf(script::OpenSummaryFile(path("late.sum"))), "/");
    write("late.sum", "hello\nworld\n");
    EXPECT_EQ(boxOf(script::AddToSummaryFile()), "File Error/late.sum is not a summary file");
    EXPECT_EQ(read("late.sum"), "hello\nworld\n");
    EXPECT_EQ(script::NSUMFILES, 0);
}

// A pattern on the table's grid but off at its last angle only is refused and
// the file is left byte for byte.
TEST_F(SummaryEngine, GridOffAtTheLastAngleLeavesTheFile) {
    std::string table = "     tth        a\r\n";
    char row[32];
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(row, sizeof row, "%8.4f%9d\r\n", 10.0 + 0.02 * (i - 1), i);
        table += row;
    }
    write("t.sum", table);
    script::OpenSummaryFile(path("t.sum"));
    ASSERT_EQ(script::NSUMFILES, 1);
    setMain(10.0f, 0.020012f, 10, 7.0f);
    EXPECT_EQ(boxOf(script::AddToSummaryFile()), "Pattern Error/Pattern grid differs from the summary table");
    EXPECT_EQ(read("t.sum"), table);
    EXPECT_EQ(script::NSUMFILES, 1);
}

// A longer pattern on the file's grid is cut to its rows and kept, with one
// console line naming the file and the points left out.
TEST_F(SummaryEngine, LongerPatternIsCutToTheRows) {
    write("t.sum", "     tth        a\r\n 10.0000        1\r\n 10.0200        2\r\n");
    script::OpenSummaryFile(path("t.sum"));
    setMain(10.0f, 0.02f, 5, 9.0f);
    core::FILESTEM = "b";
    core::FILENAME = "b.xy";
    EXPECT_EQ(boxOf(script::AddToSummaryFile()), "/");
    EXPECT_EQ(read("t.sum"), "     tth        a        b\r\n 10.0000        1        9\r\n 10.0200        2        9\r\n");
    EXPECT_EQ(script::NSUMFILES, 2);
    EXPECT_EQ(console_.lines(), (std::vector<std::string>{"b.xy: 3 points beyond the last row of the summary file left out"}));
}

// A shorter pattern on the same grid gives 0 to the rows beyond its points,
// whatever the column still holds there from an earlier pattern.
TEST_F(SummaryEngine, RowsBeyondAShorterPatternAreZero) {
    write("t.sum", "     tth        a\r\n 10.0000        1\r\n 10.0200        2\r\n 10.0400        3\r\n");
    script::OpenSummaryFile(path("t.sum"));
    setMain(10.0f, 0.02f, 3, 77.0f);
    core::MSTEP(1) = 2;  // point 3 is left over
    core::FILESTEM = "b";
    EXPECT_EQ(boxOf(script::AddToSummaryFile()), "/");
    EXPECT_EQ(read("t.sum"),
              "     tth        a        b\r\n 10.0000        1       77\r\n 10.0200        2       77\r\n"
              " 10.0400        3        0\r\n");
}

}  // namespace
