/*
 * Saves small patterns through the xy and xyw writers and compares the files with the expected
 * text, down to blanks and line ends. A test fills a column, calls target to point the global
 * output name and grid at it, then runs a writer, which returns 1 on success and 0 on failure. The
 * column must be set before target is called, because target copies its limits. Failures are
 * provoked with a missing folder and a file-size limit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/pattern_files.h"
#include "files/state.h"
#include "pattern_fixture.h"

namespace filestest {
namespace {

using core::PATTERN;

class XyWritersTest : public PatternFilesTest {
protected:
    // Own grid of column ICUR, output to out.xy in the scratch folder.
    std::string target(const std::string& name) {
        // Everything here follows ICUR, so a test that saves another column sets ICUR first. One
        // that wants a different grid overwrites the GRID values afterwards.
        const std::string p = path(name);
        core::OUTFILE(core::ICUR) = p;
        files::GRIDSTART = core::CMIN(core::ICUR);
        files::GRIDSTOP = core::CMAX(core::ICUR);
        files::GRIDSTEP = core::CDIF(core::ICUR);
        return p;
    }
    // Binary mode keeps the "\r\n" line ends, which the exact comparisons include. A file that
    // cannot be opened reads as an empty string.
    static std::string bytes(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The directory order is unspecified, so a comparison with a fixed list holds only for a
    // single expected name.
    static std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
};

struct LineCase {
    float twoTheta;
    float intensity;
    const char* line;
};

class XyLineTest : public XyWritersTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(XyLineTest, WritesTheFixedFields) {
    const LineCase c = GetParam();
    setColumn(1, c.twoTheta, 0.02f, {c.intensity});
    const std::string p = target("one.xy");
    ASSERT_EQ(files::WriteXyPattern(), 1);
    checkNoBox();
    EXPECT_EQ(bytes(p), std::string(c.line) + "\r\n");
}

// The intensity is rounded to a whole number, halves away from zero (2.5 gives 3, -0.5 gives -1),
// and -0.4 loses its sign. After one blank it has eight characters: 99999992 just fits, while
// -12345678 needs nine with its sign and turns into -1.235E7.
INSTANTIATE_TEST_SUITE_P(Cases, XyLineTest,
                         ::testing::Values(LineCase{10.0f, 1234.6f, " 10.0000     1235"},
                                           LineCase{5.0f, 1.0f, "  5.0000        1"},
                                           LineCase{0.5f, 1.0f, "   .5000        1"},
                                           LineCase{100.5f, 1.0f, "100.5000        1"},
                                           LineCase{10.0f, -0.5f, " 10.0000       -1"},
                                           LineCase{10.0f, -0.4f, " 10.0000        0"},
                                           LineCase{10.0f, 2.5f, " 10.0000        3"},
                                           LineCase{10.0f, 99999992.0f, " 10.0000 99999992"},
                                           // Nine digits keep their blank before them.
                                           LineCase{10.0f, 123456792.0f, " 10.0000 1.2346E8"},
                                           LineCase{10.0f, -12345678.0f, " 10.0000 -1.235E7"}));

TEST_F(XyWritersTest, XywAddsTheObservedColumn) {
    // Column 1 is the observed one and comes last in each row; the saved column 3 comes before it.
    setColumn(1, 10.0f, 0.02f, {1500.2f, 7.0f});
    setColumn(3, 10.0f, 0.02f, {1234.6f, 3.0f});
    core::ICUR = 3;
    const std::string p = target("a.xyw");
    ASSERT_EQ(files::WriteXywPattern(), 1);
    checkNoBox();
    EXPECT_EQ(bytes(p), " 10.0000     1235     1500\r\n 10.0200        3        7\r\n");
}

TEST_F(XyWritersTest, TheCalculatedCurveGoesToXyButNotToXyw) {
    setColumn(1, 10.0f, 0.5f, {1, 2});
    PATTERN(4, 1) = 40.0f;
    PATTERN(4, 2) = 41.0f;
    // With curve 4 shown, the xy file takes its intensities from column 4. The xyw file ignores it
    // and shows column 1 in both intensity fields.
    files::SHOWNCURVE = 4;
    const std::string xy = target("calc.xy");
    ASSERT_EQ(files::WriteXyPattern(), 1);
    EXPECT_EQ(lines(xy), (std::vector<std::string>{" 10.0000       40", " 10.5000       41"}));
    const std::string xyw = target("calc.xyw");
    ASSERT_EQ(files::WriteXywPattern(), 1);
    EXPECT_EQ(lines(xyw),
              (std::vector<std::string>{" 10.0000        1        1", " 10.5000        2        2"}));
}

TEST_F(XyWritersTest, ResampledSaveHas401Lines) {
    std::vector<float> v(501, 10.0f);
    setColumn(1, 10.0f, 0.02f, v);
    const std::string p = target("r.xy");
    // Set after target, which would overwrite these. From 10 to 20 in steps of 0.025 is 400 steps,
    // hence 401 lines. The flat intensity makes every resampled value 10, so only the count and
    // the positions are tested.
    files::GRIDSTART = 10.0f;
    files::GRIDSTOP = 20.0f;
    files::GRIDSTEP = 0.025f;
    ASSERT_EQ(files::WriteXyPattern(), 1);
    const std::vector<std::string> l = lines(p);
    ASSERT_EQ(l.size(), 401u);
    EXPECT_EQ(l.front(), " 10.0000       10");
    EXPECT_EQ(l[1], " 10.0250       10");
    EXPECT_EQ(l.back(), " 20.0000       10");
}

TEST_F(XyWritersTest, ASavedXyReadsBackOnTheSameGrid) {
    std::vector<float> v;
    // Whole numbers from 1 to 1000 survive the writer's rounding unchanged. Neighbours differ (1,
    // 38, 75, ...), so a shift by one point would show.
    for (int i = 0; i < 3001; ++i) v.push_back(static_cast<float>((i * 37) % 1000 + 1));
    setColumn(1, 10.0f, 0.02f, v);
    const std::string p = target("round.xy");
    ASSERT_EQ(files::WriteXyPattern(), 1);
    // Kept now because reading the file back overwrites column 1, grid included.
    const float cdif = core::CDIF(1);
    const float cmax = core::CMAX(1);
    ASSERT_EQ(files::ReadXyPattern(1, p), 1);
    checkNoBox();
    EXPECT_EQ(core::MSTEP(1), 3001);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_FLOAT_EQ(core::CDIF(1), cdif);
    EXPECT_FLOAT_EQ(core::CMAX(1), cmax);
    for (int i = 1; i <= 3001; ++i) ASSERT_EQ(PATTERN(1, i), v[static_cast<std::size_t>(i - 1)]) << i;
}

TEST_F(XyWritersTest, ASuccessfulSaveReplacesTheTargetAndLeavesNoTemporaryFile) {
    setColumn(1, 10.0f, 0.02f, {5});
    const std::string p = file("old.xy", {"old contents", "more"});
    target("old.xy");
    ASSERT_EQ(files::WriteXyPattern(), 1);
    EXPECT_EQ(bytes(p), " 10.0000        5\r\n");
    EXPECT_EQ(entries(path("")), std::vector<std::string>{"old.xy"});
}

TEST_F(XyWritersTest, AFileThatCannotBeOpenedShowsTheOpenBox) {
    setColumn(1, 10.0f, 0.02f, {5});
    struct Case {
        int (*writer)();
        const char* text;
    };
    for (const Case& c : {Case{files::WriteXyPattern, "Error opening xy file"},
                          Case{files::WriteXywPattern, "Error opening xyw file"}}) {
        // Turning interception off and on drops the box recorded for the previous writer, so
        // checkOneBox counts only the current one.
        intercept::Off();
        intercept::On();
        target("no such folder/a.xy");
        expectBox();
        EXPECT_EQ(c.writer(), 0);
        checkOneBox("File error", c.text);
    }
}

// A file-size limit makes the writes fail part way, as a full disk does.
class FileSizeLimit {
public:
    // SIGXFSZ would end the process by default; ignored, it lets the oversized write fail with an
    // error instead. Only the soft limit is lowered, so the destructor may raise it again without
    // privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so the default action is not restored
        // while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(XyWritersTest, AFailedWriteKeepsTheOldFile) {
    // A row takes 28 bytes, so 2000 rows need 56000, far beyond the limit of 1000.
    setColumn(1, 10.0f, 0.02f, std::vector<float>(2000, 3.0f));
    const std::string p = file("kept.xyw", {"old contents"});
    target("kept.xyw");
    expectBox();
    {
        // The limit applies to the whole process, so this block ends it before the checks run.
        FileSizeLimit limit(1000);
        EXPECT_EQ(files::WriteXywPattern(), 0);
    }
    checkOneBox("File Error", "Error writing xyw file");
    EXPECT_EQ(bytes(p), "old contents\r\n");
    EXPECT_EQ(entries(path("")), std::vector<std::string>{"kept.xyw"});
}

}  // namespace
}  // namespace filestest
