// The background computations on their own: no program started, no window.
// What they would tell the user comes back to the caller, or goes through a
// recording notice sink; a box shown here would be an unanswered interaction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/background.h"
#include "corrections/modifications.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "lib/notices.h"
#include "lib/state.h"
#include "support/paths.h"

namespace {

namespace fs = std::filesystem;

struct StatusLine {
    int part = 0;
    int style = 0;
    std::string text;
};
// Kept outside the fixture because the sink's lambda captures nothing. SetUp empties it, so a test
// sees only its own lines.
std::vector<StatusLine> statusLines;

class BackgroundEngine : public ::testing::Test {
protected:
    // The notice sink is shared by the whole program, so it is saved before being replaced and
    // TearDown puts it back. Only the status entry is filled in; the others stay at their
    // defaults. The scratch directory is removed before it is created, so files left by an aborted
    // run cannot disturb a test that counts directory entries.
    void SetUp() override {
        core::InitProgramDefaults();
        saved_ = lib::UPWARDCALLS.notices;
        lib::UPWARDCALLS.notices = {};
        lib::UPWARDCALLS.notices.status = [](int part, int style, const std::string& text) {
            statusLines.push_back({part, style, text});
        };
        statusLines.clear();
        dir_ = testsupport::scratchPath("morvane_background_engine");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        lib::UPWARDCALLS.notices = saved_;
        fs::remove_all(dir_);
    }
    // CMAX follows from the other three and must agree with them: 10, 0.02 and 3501 points end at
    // 80. With n = 0 it falls one step below CMIN, which is how a column without points is set up.
    static void setColumn(int k, float cmin, float cdif, int n) {
        core::CMIN(k) = cmin;
        core::CDIF(k) = cdif;
        core::MSTEP(k) = n;
        core::CMAX(k) = cmin + static_cast<float>(n - 1) * cdif;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode here and in read keeps the CR LF line ends as they are, so the tests can compare
    // exact bytes and sizes.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    lib::NoticeSink saved_;
    fs::path dir_;
};

TEST_F(BackgroundEngine, CalibrationRefusalsComeBackAsTheirTexts) {
    setColumn(1, 10.0f, 0.02f, 3501);
    core::ICUR = 1;
    const struct {
        const char* file;
        const char* text;  // nullptr: no file
        const char* error;
    } cases[] = {
        {"missing.cal", nullptr, "Error opening calibration data file"},
        {"one.cal", "10 10.02\n", "No calibration data read"},
        {"down.cal", "80 80.02\n10 10.02\n", "Calibration angles not ascending"},
        {"line.cal", "      10.000      10.020\r\n      80.000      80.020\r\n", ""},
    };
    for (const auto& c : cases) {
        corrections::CALFILE = c.text != nullptr ? write(c.file, c.text) : path(c.file);
        // The old text must be replaced on success too: the row for line.cal expects an empty
        // error.
        std::string error = "left from before";
        const auto result = corrections::CalibratePattern(error);
        EXPECT_EQ(error, c.error) << c.file;
        // A result comes back exactly when the error text is empty.
        EXPECT_EQ(result.has_value(), *c.error == '\0') << c.file;
    }
    // The straight curve moves every angle by 0.02: 10.02 onwards by 0.02.
    std::string error;
    // CALFILE still names line.cal from the last row of the loop, so that row has to stay last.
    const auto line = corrections::CalibratePattern(error);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->start, 10.02f);
    EXPECT_EQ(line->step, 0.02f);
    EXPECT_EQ(core::CMIN(1), 10.0f) << "nothing applied yet";
}

TEST_F(BackgroundEngine, ChebyshevFitShowsItsCyclesThroughTheSinkAndFailsWithoutABox) {
    // 501 points 10..60 by 0.1; y = 200 + 80 sin(x/6) + 0.05 (x-30)^2, five
    // terms: the last refining cycle has Rw 0.0651 by numpy
    // (tools/physical_corrections_reference.py).
    setColumn(1, 10.0f, 0.1f, 501);
    for (int i = 1; i <= 501; ++i) {
        // The angle is formed in float, as the column's grid is, and only then widened for the
        // sine.
        const double x = 10.0f + static_cast<float>(i - 1) * 0.1f;
        core::PATTERN(1, i) = static_cast<float>(200 + 80 * std::sin(x / 6) + 0.05 * (x - 30) * (x - 30));
    }
    core::ICUR = 1;
    corrections::CHEBORDER = 5;
    ASSERT_TRUE(corrections::FitChebyshevBackground());
    // This has to stop the test on a mismatch, since front and back of an empty vector are
    // undefined.
    ASSERT_EQ(statusLines.size(), 24u) << "cycles 1 to 24 refine, the 25th only evaluates";
    EXPECT_EQ(statusLines.front().part, 2);
    EXPECT_EQ(statusLines.front().style, 1);
    // The cycle number is right-aligned in four places, so 1 follows three blanks and 24 follows
    // two.
    EXPECT_EQ(statusLines.front().text.substr(0, 10), "Cycle   1 ");
    EXPECT_EQ(statusLines.back().text, "Cycle  24  Rw 0.0651");
    // Point 251 is the middle of the grid, x = 10 + 250 * 0.1 = 35. The data there are about
    // 166.5; five terms do not follow the sine exactly.
    EXPECT_NEAR(core::PATTERN(2, 251), 169.780119f, 2e-3f);

    // One point maps onto no interval: refused, column 2 and its grid kept.
    setColumn(1, 10.0f, 0.1f, 1);
    // Marker values for column 2: with a single point CMIN equals CMAX, and the refusal must come
    // before either is overwritten.
    core::PATTERN(2, 1) = 42.0f;
    core::MSTEP(2) = 7;
    EXPECT_FALSE(corrections::FitChebyshevBackground());
    EXPECT_EQ(core::PATTERN(2, 1), 42.0f);
    EXPECT_EQ(core::MSTEP(2), 7);
}

TEST_F(BackgroundEngine, PatternAndBackgroundAreSavedOverTheGivenRange) {
    setColumn(1, 10.0f, 0.1f, 10);
    setColumn(2, 10.0f, 0.1f, 10);
    for (int i = 1; i <= 10; ++i) {
        // Point 4 holds 400.4 and 40.6, saved as 400 and 41, so the two columns show rounding to
        // the nearest whole count in both directions.
        core::PATTERN(1, i) = 100.0f * static_cast<float>(i) + 0.4f;  // rounds down
        core::PATTERN(2, i) = 10.0f * static_cast<float>(i) + 0.6f;   // rounds up
    }
    const std::string file = path("pattern.bxy");
    // Points 4 to 6 (10.3, 10.4, 10.5) lie in 10.25 .. 10.55.
    EXPECT_EQ(corrections::SavePatternAndBackground(file, 10.25f, 10.55f), "");
    EXPECT_EQ(read(file), "  10.300     400      41\r\n  10.400     500      51\r\n  10.500     600      61\r\n");
    // Infinite bounds select all ten points. A row is three fields of eight characters plus CR LF,
    // 26 bytes, hence 260 for the file.
    const float all = std::numeric_limits<float>::infinity();
    EXPECT_EQ(corrections::SavePatternAndBackground(file, -all, all), "");
    const std::string whole = read(file);
    EXPECT_EQ(whole.substr(0, 26), "  10.000     100      11\r\n");
    EXPECT_EQ(whole.size(), 10u * 26u);
    EXPECT_EQ(corrections::SavePatternAndBackground(path("missing/x.bxy"), -all, all), "File open error");
    EXPECT_EQ(read(file), whole) << "a refused file leaves the other alone";
}

// With no point in the range (no pattern, a range beside the data, a range
// between two points) nothing is written: the old file keeps its bytes and
// no temporary file stays beside it.
TEST_F(BackgroundEngine, PatternAndBackgroundOfNoPointKeepTheOldFile) {
    // Three points from 10 by 0.1 lie at 10.0, 10.1 and 10.2, so 10.03 to 10.07 falls between the
    // first two.
    const struct {
        const char* what;
        int points;
        float lo, hi;
    } cases[] = {{"no pattern", 0, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
                 {"range above the data", 3, 30.0f, 40.0f},
                 {"range between two points", 3, 10.03f, 10.07f}};
    const std::string old = "  10.000       5       1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setColumn(1, 10.0f, 0.1f, c.points);
        setColumn(2, 10.0f, 0.1f, c.points);
        const std::string file = write("kept.bxy", old);
        EXPECT_EQ(corrections::SavePatternAndBackground(file, c.lo, c.hi), "No pattern to save");
        EXPECT_EQ(read(file), old);
        // The old file must be the only entry; a temporary file left behind would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

}  // namespace
